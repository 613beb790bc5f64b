// One physics step with the ball over a tower of 150 rings × 12 mesh pieces (the size of a long
// level), in the situations a run goes through: resting on a ring, falling between rings, a fast
// fall onto a ring, and all of it while the tower turns under the ball.
//
//   cmake --preset release && cmake --build --preset release
//   ./build/release/bench/bench_physics --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "physics_tower.h"

namespace rf {
namespace {

using bench::kRadius;
using bench::kRings;
using bench::kSpacing;
using bench::kStep;
using bench::Tower;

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
void BM_StepResting(benchmark::State& s) {
    run(s, kRadius + 0.001f, 0.0f, false);
}
// Halfway between two rings in the middle of the tower.
void BM_StepFalling(benchmark::State& s) {
    run(s, -kSpacing * 75.5f, -20.0f, false);
}
// 300 units/s onto the top ring: the most sub-steps.
void BM_StepFastLanding(benchmark::State& s) {
    run(s, 4.0f, -300.0f, false);
}
// Resting while the tower turns: every nearby piece's triangles are transformed again.
void BM_StepRestingTurning(benchmark::State& s) {
    run(s, kRadius + 0.001f, 0.0f, true);
}
void BM_StepFastLandingTurning(benchmark::State& s) {
    run(s, 4.0f, -300.0f, true);
}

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
