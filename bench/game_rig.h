// The game in a window for the drawing benchmarks: the default window size (540 x 960) under
// whatever GL the machine has (Mesa llvmpipe here; SDL's offscreen driver without a display), the
// bot playing the tallest tower of the level table at a fixed pace.
#pragma once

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
#include "platform/process_memory.h"
#include "platform/sdl/frame_host_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/time.h"

namespace rf::bench {

struct GameRig {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SdlFrameHost> host;
    std::unique_ptr<FreshProfile> profile;
    std::unique_ptr<Session> session;
    std::unique_ptr<FrameLoop> loop;

    bool openWindow() {
        // The heap as the game's window process sets it up, before the driver starts its
        // threads. With the C library's defaults the top of the heap that the driver frees at
        // each new frame goes back to the system, and is faulted in again while the frame draws.
        shareOneHeap();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        PlatformLog::setQuiet(true);
        WindowConfig config;
        config.vsync = false;
        window = Window::open(config);
        if (!window) return false;
        renderer = std::make_unique<GlRenderer>();
        host = std::make_unique<SdlFrameHost>(*window, *renderer, nullptr);
        return renderer->ok();
    }
    void startGame() {
        const int level = longestTowerLevel();  // before the profile: it plays in one of its own
        profile = std::make_unique<FreshProfile>();
        Prefs::SetInt("currentLevel", level);
        session = startGameSession({.seed = 5});
        session->setPlayer(std::make_unique<Autoplay>());
        loop = std::make_unique<FrameLoop>(*session, *host, LoopOptions{.fixedPace = true});
    }
    void stopGame() {
        loop.reset();
        session.reset();
        profile.reset();
    }
    void simulate() {
        loop->pumpEvents();
        loop->simulate(1, Time::kStep);
    }
    void draw() { loop->present(); }
    // Into a run: the bot taps play and falls a few layers.
    void intoRun() {
        for (int i = 0; i < 600 && mc::stat != mc::PLAYING; ++i)
            loop->frame();
        for (int i = 0; i < 90; ++i)
            loop->frame();
    }
};

}  // namespace rf::bench
