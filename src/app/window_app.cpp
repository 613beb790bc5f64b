#include "app/window_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/autoplay/Autoplay.h"
#include "frontend/UI.h"
#include "gameplay/mc.h"
#include "platform/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot_gl.h"
#include "platform/house_adverts.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/app_loop_sdl.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/services.h"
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

int runWindowGame(bool fullscreen, bool /*autoplay*/) {
    WindowConfig config;
    config.fullscreen = fullscreen;
    auto window = Window::open(config);
    if (!window) return 1;
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    AudioMixer mixer;
    mixer.open();
    // Adverts in a window behave like an advert network's: they take their time, and only one
    // watched to the end earns its reward.
    Services::setAds(std::make_shared<HouseAdverts>());
    Engine engine(window->input());
    engine.scene().setBuilder(buildGameScene);
    engine.scene().load();
    UiPointerRouter router;
    runWindowLoop(*window, engine, renderer, &mixer, &router);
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
