// The base of everything the scene owns (objects and components), and the handle that refers to
// one without owning it. A handle reads empty once its target is destroyed, so whatever is kept
// across frames (a singleton's cache, a remembered piece, a pending callback's target) can never
// dangle.
#pragma once

#include <memory>

#include "platform/assert.h"

namespace rf {

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (anchor_) *anchor_ = nullptr;
    }

    // False from the moment destruction was requested (end of frame) until the memory goes.
    bool alive() const { return !destroyRequested_; }
    // The shared cell every handle to this object reads first: an address to prefetch (null
    // while no handle was ever made).
    const void* handleTarget() const { return anchor_.get(); }

  protected:
    friend class Scene;
    template <class T>
    friend class Handle;
    // Made by the first handle to the object: most pieces of a tower never get one, and a build
    // makes thousands of them. The scene and its handles live on one thread.
    mutable std::shared_ptr<Object*> anchor_;
    bool destroyRequested_ = false;
    // Scaled time of the earliest delayed destruction waiting for it (infinite: none).
    double destroyDue_ = 1e300;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (!target) return;
        const Object* o = static_cast<const Object*>(target);
        if (!o->anchor_) o->anchor_ = std::make_shared<Object*>(const_cast<Object*>(o));
        anchor_ = o->anchor_;
    }

    // The target, or null once it has been destroyed or marked for destruction.
    T* get() const {
        auto a = anchor_.lock();
        if (!a || !*a || (*a)->destroyRequested_) return nullptr;
        return static_cast<T*>(*a);
    }
    // Dereferencing needs a live target; get() is the way to ask.
    T* operator->() const {
        T* t = get();
        RF_ASSERT(t,
                  "the handle's object is gone (destroyed or never set): test the handle (if (h) "
                  "...) or use get() before reaching through it");
        return t;
    }
    T& operator*() const {
        T* t = get();
        RF_ASSERT(t,
                  "the handle's object is gone (destroyed or never set): test the handle (if (h) "
                  "...) or use get() before reaching through it");
        return *t;
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { anchor_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<Object*> anchor_;
};

}  // namespace rf
