/*
 * Runs one demo scene in two ways, watched live or captured as a picture. Both entry points open a
 * window, create a GL renderer, give the engine the window's input, load the scene and hand
 * everything to runWindowLoop, which blocks until the run ends. The live run adds sound and
 * command-line options, while the capture runs silently at a fixed pace.
 */
#include "app/window_demo.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/demo_scene.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot_gl.h"
#include "platform/log.h"
#include "platform/sdl/app_loop_sdl.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/ui_input.h"

namespace rf {

int runWindowDemo(int argc, char** argv) {
    WindowConfig config;
    config.title = "Ringfall demo";
    LoopOptions loop;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0) config.fullscreen = true;
        if (std::strcmp(argv[i], "--no-vsync") == 0) config.vsync = false;
        // The value is consumed together with the option, so it is not examined as an option
        // itself. A trailing --frames with no value is ignored, and atol turns text that is not a
        // number into 0.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) loop.maxFrames = std::atol(argv[++i]);
    }
    auto window = Window::open(config);
    if (!window) return 1;
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    AudioMixer mixer;
    mixer.open();
    Engine engine(window->input());
    engine.scene().setBuilder(buildDemoScene);
    engine.scene().load();
    UiPointerRouter router;
    runWindowLoop(*window, engine, renderer, &mixer, &router, loop);
    return 0;
}

int screenshotDemo(const std::string& dir) {
    WindowConfig config;
    config.title = "Ringfall demo";
    config.vsync = false;
    auto window = Window::open(config);
    if (!window) return 1;
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    Engine engine(window->input());
    engine.scene().setBuilder(buildDemoScene);
    engine.scene().load();
    UiPointerRouter router;
    bool saved = false;
    LoopOptions loop;
    loop.maxFrames = 40;
    loop.fixedPace = true;  // the same picture however fast the machine draws
    loop.afterRender = [&](long frame) {
        // With maxFrames at 40 the picture is taken at frame 39. If the loop stops before that,
        // saved stays false and the function returns 1.
        if (frame == loop.maxFrames - 1) saved = saveScreenshotPNG(dir + "/demo.png");
    };
    runWindowLoop(*window, engine, renderer, nullptr, &router, loop);
    if (saved) PlatformLog::info("demo: wrote " + dir + "/demo.png");
    return saved ? 0 : 1;
}

}  // namespace rf
