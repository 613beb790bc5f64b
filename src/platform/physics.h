// Rigid-body physics for one kind of game: a few dynamic spheres (the ball) among static
// colliders (ring pieces, pickup volumes) that follow their transforms as the tower turns.
//
// What it does:
//   - integrates every dynamic, non-kinematic Rigidbody: gravity, linear drag, position locks;
//   - moves its sphere in sub-steps with a swept test, so no speed lets it pass a triangle;
//   - stops it on, or bounces it off, mesh, box and sphere colliders (no friction, no spin);
//   - reports contact begins and trigger entries to the Behaviours of both objects after the step.
// What it does not: dynamic-versus-dynamic contacts, non-sphere moving shapes, joints, sleeping,
// rotation of bodies. A collider whose object holds a Rigidbody (or has one above it) belongs to
// that body; every other collider is static and is read from its transform at every step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"

namespace rf {

class Scene;
class Rigidbody;
struct ColliderCache;  // world-space geometry kept between steps (physics_world.cpp)
struct ColliderSlot;   // where a world's index keeps the collider (physics_world.cpp)

// A surface's bounce, shared by every collider that uses it: changing it changes them all.
struct PhysicMaterial {
    std::string name;
    float bounciness = 0.0f;  // 0 = the normal speed is absorbed, 1 = fully reflected; clamped
};
using PhysicMaterialRef = std::shared_ptr<PhysicMaterial>;

// Global settings of the simulation (process state; reset by Statics::resetAll).
class Physics {
  public:
    static Vec3 gravity;  // units/s², applied to bodies with useGravity
    // Approaches slower than this (units/s) do not bounce, so a resting body stays at rest.
    // The step also never bounces an approach slower than twice the speed gravity adds in one
    // step, whatever this is set to.
    static float bounceThreshold;
    // A static collider closer than this gap (units) to a body's sphere counts as touching,
    // so a body resting on it keeps touching it from step to step.
    static float contactOffset;

    static void resetStatics();
};

// The dynamic body. Its position is its object's world position; it never rotates. It collides
// through its first enabled, non-trigger SphereCollider (on its object or below it); all of its
// spheres, that one included, enter triggers. A trigger sphere of a body also reports entering
// non-trigger colliders, as in common engines.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    Vec3 velocity{0.0f};  // units/s, world space
    float mass = 1.0f;    // kept for the game's numbers; contacts are with static colliders only
    // Linear drag per second: each step v *= max(0, 1 − drag·dt). Negative values act as 0.
    float drag = 0.0f;
    bool useGravity = true;
    // A kinematic body is not integrated and keeps its position (and its velocity, untouched);
    // it makes no contacts, but still enters triggers.
    bool isKinematic = false;
    // Locked axes: neither velocity nor contacts move the body along them.
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;

  private:
    friend class PhysicsWorldImpl;
    struct Pair {
        uint64_t self;   // serial of the body's collider
        uint64_t other;  // serial of the touched collider
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    std::vector<Pair> touching_;   // contacts of the previous step, sorted
    std::vector<Pair> inTrigger_;  // trigger overlaps of the previous step, sorted
    size_t registryIndex_;
};

class Collider : public Component {
  public:
    ~Collider() override;

    // A disabled collider, one on an inactive object, or a destroyed one takes no part.
    bool enabled = true;
    // A trigger never blocks; overlapping it is reported as a trigger entry.
    bool isTrigger = false;
    PhysicMaterialRef sharedMaterial;

    // The Rigidbody on this object or the nearest one above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Enabled, alive, and its object active in the hierarchy.
    bool takesPart() const;
    // World-space axis-aligned bounds as of now (reads the transform chain).
    Bounds bounds() const;
    // Creation number, unique in the process; orders contacts so runs are reproducible.
    uint64_t serial() const { return serial_; }

    enum class Shape { Sphere, Box, Mesh };
    Shape shape() const { return shape_; }

  protected:
    explicit Collider(Shape shape);

  private:
    friend class PhysicsWorldImpl;
    // The broad phase reads this for every collider at every step, so it lives here rather than
    // in the cache: ring pieces keep their local pose while the tower turns, and the world maps
    // their parent-space bounds through the parent's matrix without touching anything else.
    struct Pose {
        Vec3 lo{0.0f}, hi{0.0f};              // world bounds this step
        Vec3 parentLo{0.0f}, parentHi{0.0f};  // bounds in the parent's space
        Vec3 position{0.0f}, scale{0.0f};     // the local pose they were made for
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t geometry = 0;  // ColliderCache::geometryVersion they were made from
        bool valid = false;
    };
    Shape shape_;
    uint64_t serial_;
    size_t registryIndex_;
    Pose pose_;
    std::unique_ptr<ColliderCache> cache_;
    ColliderSlot* slot_ = nullptr;  // set by the world that indexes this collider
};

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vec3 center{0.0f};  // local
    // Local radius; the world radius is this times the largest axis scale of the object.
    float radius = 0.5f;
};

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 center{0.0f};  // local
    Vec3 size{1.0f};    // local, full edge lengths
};

// A triangle mesh, double-sided. Its geometry is taken again whenever the mesh in use, or its
// version, changes, so a clipped or replaced mesh collides as it now looks: at once near a body,
// within a few steps far from every body. Any transform works, non-uniform scale included (the
// triangles are moved into the world, not the sphere into the mesh's space).
class MeshCollider final : public Collider {
  public:
    MeshCollider() : Collider(Shape::Mesh) {}
    // When null, the sharedMesh of the object's MeshFilter is used.
    MeshRef sharedMesh;
    // The mesh in use now (may be null).
    const Mesh* currentMesh() const;

  private:
    friend class PhysicsWorldImpl;
    Handle<MeshFilter> filter_;  // found once, looked up again only when it is gone
};

// What a contact-begin handler receives. On the body's side `collider` is the touched collider,
// `normal` points from it toward the body and `relativeVelocity` is the body's velocity just
// before the contact minus the other's (static: zero). The touched side gets the body's collider,
// the opposite normal and the opposite relative velocity. `point` is on the touched surface.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

class PhysicsWorldImpl;

// Runs the simulation of one scene. The engine owns one and steps it in its physics phase with
// Time::deltaTime; tests may step a bare scene with their own.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of `dt` seconds over `scene`: move, resolve, then call the handlers. A step of
    // zero or less (paused game) does nothing.
    void step(Scene& scene, float dt);

    // Sub-steps never move a sphere by more than this fraction of its radius...
    static constexpr float kSubstepFraction = 0.5f;
    // ...up to this many per step; beyond, the swept test alone keeps it from tunnelling.
    static constexpr int kMaxSubsteps = 32;

  private:
    std::shared_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace rf
