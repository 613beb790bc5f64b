// Frame time of drawing the demo scene (tower, ball, sparks, canvas with text in four scripts)
// at 540 x 960 through the GL back end. Without a display it uses SDL's offscreen (EGL) driver;
// when no GL context can be made at all, the benchmark is skipped with a message.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/demo_scene.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/sdl/window_sdl.h"

namespace {

struct Rig {
    std::unique_ptr<rf::Window> window;
    std::unique_ptr<rf::GlRenderer> renderer;
    std::unique_ptr<rf::Engine> engine;

    bool open() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        rf::PlatformLog::setQuiet(true);
        rf::WindowConfig config;
        config.title = "Ringfall render benchmark";
        config.vsync = false;  // measure drawing, not the display's refresh
        window = rf::Window::open(config);
        if (!window) return false;
        renderer = std::make_unique<rf::GlRenderer>();
        if (!renderer->ok()) return false;
        engine = std::make_unique<rf::Engine>(window->input());
        engine->scene().setBuilder(rf::buildDemoScene);
        engine->scene().load();
        return true;
    }
    void frame() {
        window->pumpEvents();
        engine->step();
        engine->scene().runGui();
        renderer->drawFrame(engine->scene(), window->drawableWidth(), window->drawableHeight());
        window->swap();
    }
};

void BM_DrawDemoFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.open()) {
        state.SkipWithError("no display or GL context could be made; render benchmark skipped");
        return;
    }
    for (int i = 0; i < 30; ++i) rig.frame();  // text textures and meshes uploaded
    for (auto _ : state) rig.frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawDemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
