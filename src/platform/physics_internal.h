// What the physics components and the world share and game code never sees: the registries of
// live bodies and colliders, and the geometry a collider keeps between steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "platform/physics_geometry.h"

namespace rf {

struct ColliderCache {
    // Local geometry (box corners or mesh vertices, in the collider's own space) and the index
    // triples that passed validation. Rebuilt when its source changes.
    MeshRef mesh;  // held so a freed mesh's address can never pass for the one cached
    uint64_t meshVersion = 0;
    Vec3 boxCenter{0.0f}, boxSize{-1.0f};
    bool localValid = false;
    std::vector<Vec3> localVertices;
    std::vector<int> localTriangles;
    Vec3 localLo{0.0f}, localHi{0.0f};
    bool localEmpty = true;

    // World triangles for `worldMatrix`; rebuilt when the matrix or the local geometry changes.
    Mat4 worldMatrix{0.0f};
    bool worldValid = false;
    std::vector<geom::Triangle> triangles;

    // This step's pose, written by the broad phase.
    Mat4 stepMatrix{1.0f};
    Vec3 lo{0.0f}, hi{0.0f};
    Vec3 sphereCentre{0.0f};
    float sphereRadius = 0.0f;
};

namespace physics_detail {
std::vector<Collider*>& colliders();
std::vector<Rigidbody*>& bodies();
}  // namespace physics_detail

}  // namespace rf
