// What the physics components and the world share and game code never sees: the registries of
// live bodies and colliders, and the geometry a collider keeps between steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/physics_geometry.h"

namespace rf {

// Local geometry (box corners or mesh vertices, in the collider's own space) and the index
// triples that passed validation. Never changed once made: the colliders of one mesh version
// (every piece of a ring template) share one.
struct LocalShape {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    Vec3 lo{0.0f}, hi{0.0f};  // bounds of the vertices the triangles use; set when there are any
    size_t bad = 0;           // index entries of the mesh left out
};

struct ColliderCache {
    // The local geometry, made again when its source changes; null while there is none.
    std::shared_ptr<const LocalShape> shape;
    MeshRef mesh;  // held so a freed mesh's address can never pass for the one cached
    uint64_t meshVersion = 0;
    Vec3 boxCenter{0.0f}, boxSize{-1.0f};
    bool localValid = false;
    Vec3 localLo{0.0f}, localHi{0.0f};
    bool localEmpty = true;
    uint64_t geometryVersion = 0;  // raised by every rebuild of the local geometry

    // World triangles for `worldMatrix`; rebuilt when the matrix or the local geometry changes,
    // and given back once no body has been near for a while.
    Mat4 worldMatrix{0.0f};
    bool worldValid = false;
    std::vector<geom::Triangle> triangles;
    uint64_t nearStep = 0;  // the last step a body was near (its triangles were used)
    bool holding = false;   // listed by the world as keeping triangles

    // This step's world matrix: set for spheres by the broad phase, for other shapes only when
    // they are near a body (refreshWorld).
    Mat4 stepMatrix{1.0f};
    Vec3 sphereCentre{0.0f};
    float sphereRadius = 0.0f;
    uint64_t posedStep = 0;  // the step whose pose sphereCentre holds (spheres)
};

// A collider as one world's index keeps it: its bounds in the space of the root of its
// transform chain (the tower, for a ring piece), so turning the tower moves none of them.
struct ColliderSlot {
    Collider* collider = nullptr;      // null once the collider is gone
    const void* owner = nullptr;       // the world whose index this is
    const Transform* frame = nullptr;  // root of the chain; null: the collider's own is the root
    Vec3 lo{0.0f}, hi{0.0f};           // bounds in the frame's space, a little larger than exact
    int firstCell = 0, lastCell = -1;
    int list = -1;       // the frame list it is in; -1: none (no geometry yet)
    bool large = false;  // listed once in its frame's long list instead of by cell
    bool dirty = false;  // on the list of slots to bound again
    // Disabled when last bound: listed nowhere (a step never uses it) and bound again once it is
    // enabled. A smashed ring's pieces fly for a second with their colliders off, moving at
    // every step.
    bool parked = false;
    uint64_t seen = 0;  // last query that looked at it
    // Where its next geometry check will read (the collider, its cache, its mesh filter and
    // mesh), noted by the last one: fetched a step ahead, never read through.
    const void* ahead[8] = {};
};

namespace physics_detail {
// Raised by every collider made or gone, so a world knows when to look at the registry again.
uint64_t& registryGeneration();
std::vector<Collider*>& colliders();
std::vector<Rigidbody*>& bodies();
}  // namespace physics_detail

}  // namespace rf
