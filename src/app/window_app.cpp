#include "app/window_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "frontend/UI.h"
#include "gameplay/mc.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot_gl.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/app_loop_sdl.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/ui_input.h"
#include "scene/GameScene.h"

namespace rf {

bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER")) return true;
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int runWindowGame(const WindowRun& run) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point t0 = run.since == Steady::time_point{} ? Steady::now() : run.since;
    std::vector<std::pair<const char*, Steady::time_point>> phases;
    auto mark = [&](const char* phase) { phases.emplace_back(phase, Steady::now()); };
    if (run.since != Steady::time_point{}) mark("profile and tables");

    WindowConfig config;
    config.fullscreen = run.fullscreen;
    auto window = Window::open(config);
    if (!window) return 1;
    mark("window");
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    mark("renderer");
    // The sound device opens once the first frame is up, on a worker thread: a slow or missing
    // device never holds up the picture.
    AudioMixer mixer;
    std::shared_ptr<ScriptedInput> scripted;
    std::unique_ptr<Autoplay> bot;
    if (run.autoplay) {
        scripted = std::make_shared<ScriptedInput>();
        bot = std::make_unique<Autoplay>(scripted);
    }
    Engine engine(scripted ? std::static_pointer_cast<InputSource>(scripted) : window->input());
    engine.scene().setBuilder(buildGameScene);
    engine.scene().load();
    mark("scene");
    UiPointerRouter router;
    LoopOptions loop;
    loop.maxSeconds = run.seconds;
    if (bot) loop.beforeStep = [&] { bot->think(engine.scene()); };
    loop.afterSwap = [&](long frame) {
        if (frame != 0) return;
        mark("first frame");
        mixer.openInBackground();
        if (!run.timings) return;
        std::string line = "start:";
        Steady::time_point from = t0;
        for (const auto& [phase, at] : phases) {
            char part[64];
            std::snprintf(part, sizeof part, " %s %.1f ms,", phase,
                          std::chrono::duration<double, std::milli>(at - from).count());
            line += part;
            from = at;
        }
        char total[64];
        std::snprintf(total, sizeof total, " in all %.1f ms",
                      std::chrono::duration<double, std::milli>(from - t0).count());
        std::puts((line + total).c_str());
        std::fflush(stdout);
    };
    runWindowLoop(*window, engine, renderer, &mixer, &router, loop);
    return 0;
}

int writeScreenshots(const std::string& dir, uint64_t seed) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    WindowConfig config;
    config.vsync = false;
    config.resizable = false;
    auto window = Window::open(config);
    if (!window) return 1;
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    Random::seed(seed);
    auto input = std::make_shared<ScriptedInput>();
    Engine engine(input);
    UiPointerRouter router;
    router.attach(engine);
    engine.scene().setBuilder(buildGameScene);
    engine.scene().load();
    Autoplay bot(input);
    bot.holdPanels = true;

    int written = 0;
    auto frame = [&](bool think, const std::string& shot) {
        window->pumpEvents();
        if (think) bot.think(engine.scene());
        engine.step();
        engine.scene().runGui();
        renderer.drawFrame(engine.scene(), window->drawableWidth(), window->drawableHeight());
        if (!shot.empty()) {
            const std::string path = dir + "/" + shot;
            if (saveScreenshotPNG(path)) {
                std::printf("wrote %s\n", path.c_str());
                ++written;
            }
        }
        window->swap();
    };
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames, bool think) {
        for (int i = 0; i < maxFrames && !done(); ++i) frame(think, "");
        return done();
    };
    auto shown = [](const Handle<GameObject>& h) { return h && h->activeInHierarchy(); };

    // The menu as a new player first sees it.
    for (int i = 0; i < 45; ++i) frame(false, i == 44 ? "menu.png" : "");
    // A run: the bot taps play and steers; the picture is taken a moment into the fall.
    runUntil([] { return mc::stat == mc::PLAYING; }, 600, true);
    for (int i = 0; i < 75; ++i) frame(true, i == 74 ? "run.png" : "");
    // That run, steered into a deadly piece, and its fail panel once the restart control shows.
    mc* ball = mc::Instance();
    bot.suicidal = true;
    runUntil([&] { return (ball = mc::Instance()) && shown(ball->restartBTN); }, 60 * 60, true);
    for (int i = 0; i < 30; ++i) frame(false, i == 29 ? "fail.png" : "");
    // Restart, play the level through and show its finish panel. The first level is the one
    // a new player meets, and it is short, so this stays quick.
    bot.suicidal = false;
    bot.holdPanels = false;
    runUntil([] { return mc::stat == mc::PLAYING; }, 60 * 20, true);
    bot.holdPanels = true;
    runUntil([&] { return (ball = mc::Instance()) && shown(ball->finishMenu); }, 60 * 60, true);
    for (int i = 0; i < 100; ++i) frame(false, i == 99 ? "finish.png" : "");
    PlatformLog::info("screenshots: " + std::to_string(written) + " of 4 written to " + dir);
    return written == 4 ? 0 : 1;
}

}  // namespace rf
