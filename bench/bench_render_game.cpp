// The game's own frame of the tallest tower at the default window size (540 x 960) under
// whatever GL the machine has (Mesa llvmpipe here), split into simulation (one fixed step with
// the bot steering) and drawing (draw + swap), and the time from start to the first menu frame.
// Skipped without a GL context.
#include <benchmark/benchmark.h>

#include "game_rig.h"

namespace {

using rf::bench::GameRig;

void BM_RunFrameSimulation(benchmark::State& state) {
    GameRig rig;
    if (!rig.openWindow()) {
        state.SkipWithError("no display or GL context could be made; skipped");
        return;
    }
    rig.startGame();
    rig.intoRun();
    rig.session->engine().profile().reset();
    for (auto _ : state) {
        rig.simulate();
        state.PauseTiming();
        rig.draw();
        if (rf::mc::stat != rf::mc::PLAYING) rig.intoRun();
        state.ResumeTiming();
    }
    rf::bench::reportPhases(state, rig.session->engine().profile());
}
BENCHMARK(BM_RunFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_RunFrameDrawing(benchmark::State& state) {
    GameRig rig;
    if (!rig.openWindow()) {
        state.SkipWithError("no display or GL context could be made; skipped");
        return;
    }
    rig.startGame();
    rig.intoRun();
    for (auto _ : state) {
        state.PauseTiming();
        rig.simulate();
        if (rf::mc::stat != rf::mc::PLAYING) rig.intoRun();
        state.ResumeTiming();
        rig.draw();
    }
}
BENCHMARK(BM_RunFrameDrawing)->Unit(benchmark::kMillisecond)->Iterations(300);

// From nothing to the first drawn menu frame: tables, profile, the scene build, one step, one
// draw (the window and GL context exist already; their creation is the platform's, not ours).
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    GameRig rig;
    if (!rig.openWindow()) {
        state.SkipWithError("no display or GL context could be made; skipped");
        return;
    }
    for (auto _ : state) {
        rig.startGame();
        rig.simulate();
        rig.draw();
        state.PauseTiming();
        rig.stopGame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
