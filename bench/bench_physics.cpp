// One physics step with the ball over a tower of 150 rings × 12 mesh pieces (the size of a long
// level), in the situations a run goes through: resting on a ring, falling between rings, a fast
// fall onto a ring, and all of it while the tower turns under the ball.
//
//   cmake --preset release && cmake --build --preset release
//   ./build/release/bench/bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/platform/ring_mesh.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace rf {
namespace {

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
                piece->addComponent<MeshFilter>()->sharedMesh = fixtures::makeSector(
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

void run(benchmark::State& state, float y, float vy, bool turning, int rings = kRings) {
    Tower t(rings);
    float angle = 0.0f;
    for (auto _ : state) {
        t.place(y, vy);
        if (turning) {
            angle += 2.0f;
            t.base->transform().setLocalRotation(angleAxis(angle, {0, 1, 0}));
        }
        t.world.step(t.scene, kStep);
    }
}

// Resting on the top ring (the step after a landing).
void BM_StepResting(benchmark::State& s) { run(s, kRadius + 0.001f, 0.0f, false); }
// Halfway between two rings in the middle of the tower.
void BM_StepFalling(benchmark::State& s) { run(s, -kSpacing * 75.5f, -20.0f, false); }
// 300 units/s onto the top ring: the most sub-steps.
void BM_StepFastLanding(benchmark::State& s) { run(s, 4.0f, -300.0f, false); }
// Resting while the tower turns: every nearby piece's triangles are transformed again.
void BM_StepRestingTurning(benchmark::State& s) { run(s, kRadius + 0.001f, 0.0f, true); }
void BM_StepFastLandingTurning(benchmark::State& s) { run(s, 4.0f, -300.0f, true); }

// The same step over a short and a long tower: the ball rests on the top ring while the tower
// turns (the step a run makes most), so only the rings near the ball may cost anything.
void BM_StepTowerOfRings(benchmark::State& s) {
    run(s, kRadius + 0.001f, 0.0f, true, static_cast<int>(s.range(0)));
}
BENCHMARK(BM_StepTowerOfRings)->Arg(10)->Arg(600);

BENCHMARK(BM_StepResting);
BENCHMARK(BM_StepFalling);
BENCHMARK(BM_StepFastLanding);
BENCHMARK(BM_StepRestingTurning);
BENCHMARK(BM_StepFastLandingTurning);

}  // namespace
}  // namespace rf
