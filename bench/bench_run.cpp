// The cost of one frame of a run on a long tower (the level-300 row), phase by phase, and of a
// headless bot run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay/Autoplay.h"
#include "bench_support.h"

namespace {

void BM_RunFrameLongTower(benchmark::State& state) {
    rf::bench::Game game(299);
    if (!game.startRun()) {
        state.SkipWithError("the run did not start");
        return;
    }
    // Hold the ball above the first layer so every frame is a frame of play.
    rf::mc* ball = rf::mc::Instance();
    ball->body->isKinematic = true;
    game.engine().profile().reset();
    for (auto _ : state)
        game.session->step();
    rf::bench::reportPhases(state, game.engine().profile());
    state.counters["layers"] = static_cast<double>(rf::Base::Instance()->platforms.size());
    state.counters["objects"] = static_cast<double>(game.session->scene().objectCount());
}
BENCHMARK(BM_RunFrameLongTower)->Unit(benchmark::kMicrosecond);

// Frames per second of the bot playing the first ten levels headless.
void BM_BotRunFramesPerSecond(benchmark::State& state) {
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        rf::bench::Game fresh(0);  // a fresh profile for runAutoplay's own engine
        const auto t0 = std::chrono::steady_clock::now();
        rf::AutoplayOptions o;
        o.levels = 10;
        o.seed = 7;
        for (const rf::LevelReport& r : rf::runAutoplay(o))
            frames += static_cast<double>(r.frames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["fps"] = seconds > 0 ? frames / seconds : 0;
}
BENCHMARK(BM_BotRunFramesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
