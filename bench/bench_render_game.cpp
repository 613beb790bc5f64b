// The game's own frame at the default window size (540 x 960) under whatever GL the machine has
// (Mesa llvmpipe here), split into simulation (one fixed step with the bot steering) and drawing
// (draw + swap), and the time from start to the first menu frame. Skipped without a GL context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/GameSession.h"
#include "bench_support.h"
#include "gameplay/mc.h"
#include "platform/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/frame_host_sdl.h"
#include "platform/sdl/window_sdl.h"

namespace {

struct GameRig {
    std::unique_ptr<rf::Window> window;
    std::unique_ptr<rf::GlRenderer> renderer;
    std::unique_ptr<rf::SdlFrameHost> host;
    std::unique_ptr<rf::FreshProfile> profile;
    std::unique_ptr<rf::Session> session;
    std::unique_ptr<rf::FrameLoop> loop;

    bool openWindow() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        rf::PlatformLog::setQuiet(true);
        rf::WindowConfig config;
        config.vsync = false;
        window = rf::Window::open(config);
        if (!window) return false;
        renderer = std::make_unique<rf::GlRenderer>();
        host = std::make_unique<rf::SdlFrameHost>(*window, *renderer, nullptr);
        return renderer->ok();
    }
    void startGame() {
        profile = std::make_unique<rf::FreshProfile>();
        rf::Prefs::SetInt("currentLevel", 299);  // the longest tower of the table
        session = rf::startGameSession({.seed = 5});
        session->setPlayer(std::make_unique<rf::Autoplay>());
        loop = std::make_unique<rf::FrameLoop>(*session, *host, rf::LoopOptions{.fixedPace = true});
    }
    void stopGame() {
        loop.reset();
        session.reset();
        profile.reset();
    }
    void simulate() {
        loop->pumpEvents();
        loop->simulate(1, rf::Time::kStep);
    }
    void draw() { loop->present(); }
    // Into a run: the bot taps play and falls a few layers.
    void intoRun() {
        for (int i = 0; i < 600 && rf::mc::stat != rf::mc::PLAYING; ++i) loop->frame();
        for (int i = 0; i < 90; ++i) loop->frame();
    }
};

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
