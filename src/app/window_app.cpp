#include "app/window_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/GameSession.h"
#include "app/autoplay/Replay.h"
#include "frontend/Activity7day.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/ResourceShop.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/device.h"
#include "platform/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot_gl.h"
#include "platform/house_adverts.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/process_memory.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/frame_host_sdl.h"
#include "platform/sdl/window_sdl.h"
#include "platform/services.h"
#include "platform/synth.h"
#include "platform/time.h"
#include "profile/ReviveOffers.h"
#include "scene/SkinPortrait.h"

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
    if (run.since != Steady::time_point{}) mark("command line");

    // Before any thread: the driver starts one per core, and each would keep a heap of its own.
    shareOneHeap();
    // Adverts in a window behave like an advert network's: they take their time, and only one
    // watched to the end earns its reward.
    Services::setAds(std::make_shared<HouseAdverts>());
    // The profile is opened and the scene built on a worker while the window and its GL context
    // come up (the driver's start is the longest step of either). Until the worker is done this
    // thread touches only the window and GL, and the window tells the game its size only after
    // that (publish). The scene's sounds are made on a thread of their own, started here: once
    // the driver library is loading, starting a thread waits until the load is done.
    Synth::startClipsInBackground();
    Steady::time_point workerStart{}, profileOpen{}, sceneBuilt{};
    std::promise<std::unique_ptr<Session>> made;
    std::future<std::unique_ptr<Session>> built = made.get_future();
    // Joined when this function returns; the session is handed over as soon as it is built.
    std::future<void> worker = std::async(std::launch::async, [&] {
        try {
            workerStart = Steady::now();
            if (run.openProfile) run.openProfile();
            profileOpen = Steady::now();
            auto session = startGameSession({.seed = run.seed, .beforeLoad = run.beforeLoad});
            sceneBuilt = Steady::now();
            made.set_value(std::move(session));
        } catch (...) {
            made.set_exception(std::current_exception());
        }
        // Faulting fresh heap in from here for the driver's first frame was tried: 4 ms less
        // to the first frame, but about 4 MiB more resident for the whole run.
    });
    WindowConfig config;
    config.fullscreen = run.fullscreen;
    config.publish = false;
    config.controllers = false;  // started once the first frame is up
    auto window = Window::open(config);
    mark("window");
    std::unique_ptr<GlRenderer> renderer;
    if (window) {
        renderer = std::make_unique<GlRenderer>(run.programFile);
        renderer->releaseUploadedPixels(true);  // the only renderer this process makes
    }
    mark("renderer");
    std::unique_ptr<Session> session = built.get();
    if (!window || !renderer->ok()) return 1;
    window->publish();
    session->setInput(window->input());
    // Watching the bot: it plays through the same pointer a thumb would use.
    if (run.autoplay) session->setPlayer(std::make_unique<Autoplay>());
    mark("scene");
    // The sound device opens once the first frame is up, on a worker thread: a slow or missing
    // device never holds up the picture.
    AudioMixer mixer;
    SdlFrameHost host(*window, *renderer, &mixer);
    FrameLoop loop(*session, host);
    if (!loop.frame()) return 0;
    mark("first frame");
    mixer.openInBackground();
    // The shop's skin pictures are drawn while the player looks at the menu.
    drawSkinPicturesInBackground();
    if (run.timings) {
        std::string line = "start:";
        Steady::time_point from = t0;
        for (const auto& [phase, at] : phases) {
            char part[64];
            std::snprintf(part, sizeof part, " %s %.1f ms,", phase,
                          std::chrono::duration<double, std::milli>(at - from).count());
            line += part;
            from = at;
        }
        auto ms = [](Steady::time_point a, Steady::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        char total[128];
        std::snprintf(total, sizeof total,
                      " in all %.1f ms; meanwhile on a worker: profile %.1f ms, scene %.1f ms",
                      ms(t0, from), ms(workerStart, profileOpen), ms(profileOpen, sceneBuilt));
        std::puts((line + total).c_str());
        std::fflush(stdout);
    }
    window->openControllers();
    // Once a second the pages freed since go back: a frame's passing allocations and a level
    // build's leave holes in the heap that would otherwise stay resident.
    Steady::time_point trimmed = Steady::now();
    while (run.seconds < 0 ||
           std::chrono::duration<double>(Steady::now() - t0).count() < run.seconds) {
        if (!loop.frame()) break;
        if (Steady::now() - trimmed >= std::chrono::seconds(1)) {
            returnFreeMemory();
            trimmed = Steady::now();
        }
    }
    return 0;
}

int runWindowReplay(const ReplayFile& replay, bool fullscreen) {
    WindowConfig config;
    config.fullscreen = fullscreen;
    auto window = Window::open(config);
    if (!window) return 1;
    GlRenderer renderer;
    if (!renderer.ok()) return 1;
    AudioMixer mixer;
    mixer.open();
    auto session = startReplaySession(replay, window->input());
    SdlFrameHost host(*window, renderer, &mixer);
    FrameLoop loop(*session, host);
    while (session->frame() < replay.lastFrame() && loop.frame()) {
    }
    return 0;
}

namespace {

// The boxes around the menu of a player twenty levels in: the timed offer as it opens by itself,
// the hell stage list with some records, the seven-day panel on the third day and a house
// advert under way. Returns how many pictures it asked for.
template <class Frames>
int writeOfferScreenshots(Frames& frames) {
    mc::go2Next = false;  // back to the menu, not into the next level
    Prefs::SetInt("currentLevel", 19);
    const int records[][2] = {{1, 100}, {2, 100}, {3, 72}, {4, 40}, {5, 25}, {6, 9}, {9, 4}};
    for (const auto& r : records)
        Base::setHellData(r[0], r[1]);
    seeAdGetRevive::RegisterTime();  // the hourly offer waits; one box at a time
    if (Scene* s = Scene::current()) s->reload();
    frames(90, false, "offer.png");
    Scene* s = Scene::current();
    if (GameObject* o = s ? s->findIncludingInactive("giftOffer") : nullptr) o->setActive(false);
    if (UI* ui = UI::Instance()) ui->showHellModeBox();
    frames(20, false, "hell.png");
    if (UI* ui = UI::Instance()) ui->closeHellModeBox();
    Base::rewardsTimes = 3;
    if (SevenDayPanel* p = SevenDayPanel::find()) p->Open();
    frames(20, false, "sevenday.png");
    if (SevenDayPanel* p = SevenDayPanel::find()) p->Close();
    Services::setAds(std::make_shared<HouseAdverts>());
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(5, 0);
    frames(60 * 4, false, "advert.png");
    if (auto* house = dynamic_cast<HouseAdverts*>(&Services::ads())) house->close();
    frames(2, false);
    return 4;
}

}  // namespace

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
    auto session = startGameSession({.seed = seed});
    auto owned = std::make_unique<Autoplay>();
    Autoplay& bot = *owned;
    bot.holdPanels = true;
    session->setPlayer(std::move(owned));

    int written = 0;
    std::string shot;  // the picture the next frame writes, if any
    SdlFrameHost host(*window, renderer, nullptr);
    LoopOptions options;
    options.fixedPace = true;  // the same pictures however fast the machine draws
    options.afterRender = [&](long) {
        if (shot.empty()) return;
        const std::string path = dir + "/" + shot;
        if (saveScreenshotPNG(path)) {
            std::printf("wrote %s\n", path.c_str());
            ++written;
        }
        shot.clear();
    };
    FrameLoop loop(*session, host, options);
    auto frames = [&](int n, bool think, const char* lastShot = nullptr) {
        bot.paused = !think;
        for (int i = 0; i < n; ++i) {
            if (lastShot && i == n - 1) shot = lastShot;
            loop.frame();
        }
    };
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
        bot.paused = false;
        for (int i = 0; i < maxFrames && !done(); ++i)
            loop.frame();
        return done();
    };
    auto shown = [](const Handle<GameObject>& h) { return h && h->activeInHierarchy(); };

    // The menu as a new player first sees it.
    frames(45, false, "menu.png");
    // The shop as a new player opens it: the skin list, the gift packs, the stamina shop.
    if (UI* ui = UI::Instance()) {
        ui->OpenSkinBox();
        frames(12, false, "skins.png");
        if (ShopShowControll* shop = ui->shopShowControll.get()) shop->ShowShop(-1);
        frames(12, false, "gifts.png");
        Scene& scene = session->engine().scene();
        GameObject* box = scene.findIncludingInactive("ResourceBox");
        if (auto* resources = box ? box->getComponent<TiliAddChild>() : nullptr) {
            resources->ShowType(0);
            frames(12, false, "resource.png");
            resources->Close();
        }
        frames(6, false);
    }
    // A run: the bot taps play and steers; the picture is taken a moment into the fall.
    runUntil([] { return mc::stat == mc::PLAYING; }, 600);
    frames(75, true, "run.png");
    // That run, steered into a deadly piece, and its fail panel once the restart control shows.
    mc* ball = mc::Instance();
    bot.suicidal = true;
    runUntil([&] { return (ball = mc::Instance()) && shown(ball->restartBTN); }, 60 * 60);
    frames(30, false, "fail.png");
    // Restart, play the level through and show its finish panel. The first level is the one
    // a new player meets, and it is short, so this stays quick.
    bot.suicidal = false;
    bot.holdPanels = false;
    runUntil([] { return mc::stat == mc::PLAYING; }, 60 * 20);
    bot.holdPanels = true;
    runUntil([&] { return (ball = mc::Instance()) && shown(ball->finishMenu); }, 60 * 60);
    frames(100, false, "finish.png");
    const int offers = writeOfferScreenshots(frames);
    // The cards of the menu row, with the score of that run on the board.
    UI* ui = UI::Instance();
    if (ui) ui->OpenLeaderboardBox();
    frames(10, false, "leaderboard.png");
    if ((ui = UI::Instance())) {
        ui->CloseLeaderboardBox();
        ui->OpenPrivacyBox();
    }
    frames(10, false, "privacy.png");
    // Back to the menu, then the other window shapes: a tablet, and a run on a wide desktop.
    auto toMenu = [&] {
        mc::stat = mc::WAITTING;
        mc::go2Next = false;
        mc::score = 0;
        if (Scene* sc = Scene::current()) sc->reload();
        frames(5, false);
    };
    toMenu();
    window->setSize(768, 1024);
    frames(40, false, "tablet.png");
    window->setSize(960, 540);
    frames(10, false);
    runUntil([] { return mc::stat == mc::PLAYING; }, 600);
    frames(75, true, "landscape.png");
    // A run paused from the keyboard.
    AppEvents::post(AppEvent::PauseKey);
    window->setSize(540, 960);
    frames(10, false, "pause.png");
    // The menu in Chinese: the table is read again for the new language.
    DeviceInfo zh = Device::info();
    zh.language = SystemLanguage::ChineseSimplified;
    Device::setInfo(zh);
    if (LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance())
        loc->LoadLocalization();
    Time::timeScale = 1.0f;
    toMenu();
    frames(45, false, "menu_zh.png");
    const int kPictures = 13 + offers;
    PlatformLog::info("screenshots: " + std::to_string(written) + " of " +
                      std::to_string(kPictures) + " written to " + dir);
    return written == kPictures ? 0 : 1;
}

}  // namespace rf
