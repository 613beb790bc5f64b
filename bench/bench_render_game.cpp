// The game's own frame at the default window size (540 x 960) under whatever GL the machine has
// (Mesa llvmpipe here), split into simulation (one fixed step with the bot steering) and drawing
// (draw + swap), and the time from start to the first menu frame. Skipped without a GL context.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/autoplay/Autoplay.h"
#include "gameplay/mc.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/sdl/window_sdl.h"
#include "platform/statics.h"
#include "platform/ui_input.h"
#include "scene/GameScene.h"

namespace {

struct GameRig {
    std::unique_ptr<rf::Window> window;
    std::unique_ptr<rf::GlRenderer> renderer;
    std::shared_ptr<rf::ScriptedInput> input = std::make_shared<rf::ScriptedInput>();
    std::unique_ptr<rf::Engine> engine;
    std::unique_ptr<rf::UiPointerRouter> router;
    std::unique_ptr<rf::Autoplay> bot;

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
        return renderer->ok();
    }
    void startGame() {
        rf::Statics::resetAll();
        rf::Prefs::setCurrent(rf::Prefs::openInMemory());
        rf::Prefs::SetInt("currentLevel", 299);  // the longest tower of the table
        rf::Random::seed(5);
        rf::initialiseGame();
        engine = std::make_unique<rf::Engine>(input);
        router = std::make_unique<rf::UiPointerRouter>();
        router->attach(*engine);
        engine->scene().setBuilder(rf::buildGameScene);
        engine->scene().load();
        bot = std::make_unique<rf::Autoplay>(input);
    }
    void simulate() {
        window->pumpEvents();
        bot->think(engine->scene());
        engine->step();
    }
    void draw() {
        engine->scene().runGui();
        renderer->drawFrame(engine->scene(), window->drawableWidth(), window->drawableHeight());
        window->swap();
    }
    // Into a run: the bot taps play and falls a few layers.
    void intoRun() {
        for (int i = 0; i < 600 && rf::mc::stat != rf::mc::PLAYING; ++i) {
            simulate();
            draw();
        }
        for (int i = 0; i < 90; ++i) {
            simulate();
            draw();
        }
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
    for (auto _ : state) {
        rig.simulate();
        state.PauseTiming();
        rig.draw();
        if (rf::mc::stat != rf::mc::PLAYING) rig.intoRun();
        state.ResumeTiming();
    }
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
        rig.bot.reset();
        rig.router.reset();
        rig.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
