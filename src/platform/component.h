// Components: the pieces of behaviour and data attached to a GameObject. Plain components hold
// data (meshes, colliders, widgets); a Behaviour also takes part in the frame (start, update,
// late update, contacts, triggers) and can run routines.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/object.h"
#include "platform/routine.h"

namespace rf {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The short, unqualified class name of a type ("mc", "UIDebug").
std::string shortTypeName(const std::type_info& type);
template <class T>
std::string typeNameOf() {
    return shortTypeName(typeid(T));
}

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    // The short class name ("mc", "UIDebug"), used by logs and by templates named after types.
    std::string typeName() const;

    // Called once, when the component exists and its object is first active.
    virtual void awake() {}
    // Called when the component's object becomes active in the hierarchy (after awake).
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Called just before the component is freed.
    virtual void onDestroy() {}

    // Whether it is a Behaviour, or a Collider: fixed when it is added, so the scene's and the
    // physics' hot paths ask without a cast.
    bool isBehaviour() const { return isBehaviour_; }
    bool isCollider() const { return isCollider_; }

  protected:
    Component() = default;

  protected:
    bool awoken_ = false;
    bool enabledNotified_ = false;  // onEnable delivered and onDisable not yet

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, for a stable update order
    bool isBehaviour_ = false;
    bool isCollider_ = false;
};

class Behaviour : public Component {
  public:
    // Frame hooks. Inactive objects and disabled behaviours receive none of them.
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onCollisionEnter(Collision& /*collision*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // Immediate-mode drawing, once per rendered frame (never headless).
    virtual void onGUI() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lower runs earlier in every phase; equal orders run in creation order. The game's four
    // managers use 0..3 (Base, mc, MainCamera, UI); everything else keeps the default.
    virtual int executionOrder() const { return kDefaultOrder; }
    static constexpr int kDefaultOrder = 1000;

    // Runs `routine` now up to its first wait; it then belongs to this behaviour.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

  private:
    friend class Scene;
    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace rf
