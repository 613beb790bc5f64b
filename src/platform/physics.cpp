// The physics components and settings; the step itself is in physics_world.cpp.
#include "platform/physics.h"

#include "platform/game_object.h"
#include "platform/physics_internal.h"
#include "platform/statics.h"

namespace rf {

Vec3 Physics::gravity{0.0f, -9.81f, 0.0f};
float Physics::bounceThreshold = 2.0f;
float Physics::contactOffset = 0.01f;

void Physics::resetStatics() {
    // These repeat the initial values above; a default changed in one place only would differ
    // after a reset.
    gravity = Vec3(0.0f, -9.81f, 0.0f);
    bounceThreshold = 2.0f;
    contactOffset = 0.01f;
}

RF_STATIC_RESET(Physics::resetStatics)

namespace physics_detail {
uint64_t& registryGeneration() {
    // A function-local static is initialised on first use, so a collider constructed during static
    // initialisation finds it ready.
    static uint64_t generation = 0;
    return generation;
}
// Never freed: objects of a scene that outlives main's statics may still unregister.
std::vector<Collider*>& colliders() {
    static auto* list = new std::vector<Collider*>();
    return *list;
}
std::vector<Rigidbody*>& bodies() {
    static auto* list = new std::vector<Rigidbody*>();
    return *list;
}
}  // namespace physics_detail

namespace {
// Only ever counts up, so the pairs a Rigidbody remembers from its previous step cannot match a
// newer collider.
uint64_t nextSerial = 1;
}

Collider::Collider(Shape shape)
    : shape_(shape), serial_(nextSerial++), cache_(std::make_unique<ColliderCache>()) {
    auto& list = physics_detail::colliders();
    registryIndex_ = list.size();
    list.push_back(this);
    ++physics_detail::registryGeneration();
}

Collider::~Collider() {
    ++physics_detail::registryGeneration();
    // The slot belongs to a world and outlives this collider. The null, with the raised
    // generation, makes that world unlist and free the slot at its next step.
    if (slot_) slot_->collider = nullptr;
    auto& list = physics_detail::colliders();
    if (registryIndex_ < list.size() && list[registryIndex_] == this) {
        // Removal without shifting: the last entry fills the hole and takes over its index.
        // Removing entry 1 of 4 moves entry 3 to place 1, so registry order is not creation order.
        list[registryIndex_] = list.back();
        list[registryIndex_]->registryIndex_ = registryIndex_;
        list.pop_back();
    }
}

Rigidbody::Rigidbody() {
    auto& list = physics_detail::bodies();
    registryIndex_ = list.size();
    list.push_back(this);
}

Rigidbody::~Rigidbody() {
    auto& list = physics_detail::bodies();
    if (registryIndex_ < list.size() && list[registryIndex_] == this) {
        list[registryIndex_] = list.back();
        list[registryIndex_]->registryIndex_ = registryIndex_;
        list.pop_back();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The search starts at the collider's own object, so a body there wins over one higher up.
        if (auto* rb = t->gameObject()->getComponent<Rigidbody>()) return rb;
    }
    return nullptr;
}

bool Collider::takesPart() const {
    return enabled && alive() && gameObject() && gameObject()->alive() &&
           gameObject()->activeInHierarchy();
}

const Mesh* MeshCollider::currentMesh() const {
    // An assigned mesh wins over the filter's. PhysicsWorldImpl::refreshLocal makes the same
    // choice through its cached filter, so the two must change together.
    if (sharedMesh) return sharedMesh.get();
    auto* filter = gameObject() ? gameObject()->getComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh.get() : nullptr;
}

}  // namespace rf
