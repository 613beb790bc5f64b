/*
 * Answers whether an object is active or kept across reloads by walking up its parents on each
 * call, and passes activity changes and new components on to the scene.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

namespace rf {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject()->active_) return false;
    }
    return true;
}

bool GameObject::dontDestroyOnLoad() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject()->dontDestroyOnLoad_) return true;
    }
    return false;
}

uint64_t GameObject::activityChanges = 0;

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    ++activityChanges;
    // Read before and after the flag changes: under an inactive parent both are false, so the
    // scene is not told.
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now) scene_->deliverEnable(this, now);
}

void GameObject::attach(std::unique_ptr<Component> c, bool behaviour, bool collider) {
    // Still valid after the move below, since the vector holds the component by pointer.
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->isBehaviour_ = behaviour;
    raw->isCollider_ = collider;
    // Most objects carry one to three components: one allocation instead of one per doubling.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    scene_->registerComponent(raw, behaviour);
}

}  // namespace rf
