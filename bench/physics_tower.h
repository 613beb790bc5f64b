// A tower of rings of mesh pieces for the physics benchmarks (every third ring has a gap), with
// the ball placed over it; the size of a long level by default.
#pragma once

#include <memory>

#include "../tests/platform/ring_mesh.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace rf::bench {

constexpr int kRings = 150;
constexpr int kPieces = 12;
constexpr float kSpacing = 3.0f;
constexpr float kRadius = 0.4f;
constexpr float kStep = 1.0f / 60.0f;

struct Tower {
    Scene scene;
    PhysicsWorld world;
    GameObject* base = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;

    explicit Tower(int rings = kRings) {
        Statics::resetAll();
        Physics::gravity = {0.0f, -30.0f, 0.0f};
        base = scene.createObject("Base");
        for (int r = 0; r < rings; ++r) {
            GameObject* ring = scene.createObject("ring", &base->transform());
            ring->transform().setLocalPosition({0.0f, -kSpacing * static_cast<float>(r), 0.0f});
            for (int p = 0; p < kPieces; ++p) {
                if (r % 3 == 1 && p == 6) continue;  // some rings have a gap
                GameObject* piece = scene.createObject("piece", &ring->transform());
                float from = 360.0f / kPieces * static_cast<float>(p);
                piece->addComponent<MeshFilter>()->sharedMesh = rf::fixtures::makeSector(
                    {.fromDeg = from, .toDeg = from + 360.0f / kPieces, .segments = 4});
                piece->addComponent<MeshRenderer>();
                piece->addComponent<MeshCollider>();
            }
        }
        ball = scene.createObject("ball");
        body = ball->addComponent<Rigidbody>();
        body->freezePositionX = true;
        body->freezePositionZ = true;
        auto* sphere = ball->addComponent<SphereCollider>();
        sphere->radius = kRadius;
        sphere->sharedMaterial = std::make_shared<PhysicMaterial>(PhysicMaterial{"ball", 0.9f});
    }

    void place(float y, float vy) {
        ball->transform().setPosition({0.0f, y, -2.0f});
        body->velocity = {0.0f, vy, 0.0f};
    }
};

// One step of `tower` with the ball resting on the top ring while the tower turns by 2 degrees.
inline void stepRestingTurning(Tower& t, float& angle) {
    t.place(kRadius + 0.001f, 0.0f);
    angle += 2.0f;
    t.base->transform().setLocalRotation(angleAxis(angle, {0, 1, 0}));
    t.world.step(t.scene, kStep);
}

}  // namespace rf::bench
