// A scene object: a name, a tag, an active flag, a Transform and its components. The scene owns
// every object; code refers to objects it does not own through Handle<GameObject>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace rf {

class Scene;

class GameObject : public Object {
  public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    // Counts whatever may change which behaviours are active and enabled (activation, enabling,
    // waking, a change of parent): the start phase looks again at the ones waiting to start only
    // after a change.
    static uint64_t activityChanges;
    bool activeInHierarchy() const;
    // Shows or hides the object and its subtree; behaviours get onEnable/onDisable.
    void setActive(bool active);

    // Objects marked so (and their subtree) survive scene reloads.
    void setDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }
    bool dontDestroyOnLoad() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from rf::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned), std::is_base_of_v<Behaviour, T>, std::is_base_of_v<Collider, T>);
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (T* t = as<T>(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* t = as<T>(*c)) out.push_back(t);
        }
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c, bool behaviour, bool collider);
    // `c` as a live T, or null. Behaviours and colliders are told apart by their flags first, and
    // a final class by its type: a cast that fails walks the whole class tree, and most
    // components asked are not the one.
    template <class T>
    static T* as(Component& c) {
        if (!c.alive()) return nullptr;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (!c.isBehaviour()) return nullptr;
        } else if constexpr (std::is_base_of_v<Collider, T>) {
            if (!c.isCollider()) return nullptr;
        }
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from T: its exact type answers what the cast would.
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (T* t = as<T>(*c)) out.push_back(t);
        }
        for (Transform* c : transform_.children()) {
            c->gameObject()->collectInChildren<T>(out, includeInactive);
        }
    }

    Scene* scene_;
    uint64_t sequence_ = 0;  // creation order among the scene's objects
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool dontDestroyOnLoad_ = false;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rf
