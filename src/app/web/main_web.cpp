// Ringfall in a browser page: the same game session and frame loop as the window, on the browser
// back end; the browser calls one frame per animation frame (fixed 1/60 s game steps inside).
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/autoplay/GameSession.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/engine.h"
#include "platform/frame_loop.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/session.h"
#include "platform/ui_input.h"
#include "platform/web/audio_web.h"
#include "platform/web/frame_host_web.h"
#include "platform/web/page_web.h"
#include "platform/web/storage_web.h"

namespace {

struct WebGame {
    std::unique_ptr<rf::BrowserPage> page;
    std::unique_ptr<rf::GlRenderer> renderer;
    rf::WebAudioMixer mixer;
    std::unique_ptr<rf::Session> session;
    std::unique_ptr<rf::BrowserFrameHost> host;
    std::unique_ptr<rf::FrameLoop> loop;
    double last = 0.0;  // ms, emscripten_get_now() at the previous animation frame
    long frames = 0;
    double workMs = 0.0;      // frame work, averaged
    double intervalMs = 0.0;  // time between animation frames, averaged
};

WebGame* game = nullptr;

// clang-format off
EM_JS(void, rf_mark_first_frame, (), {
    if (!Module.rfFirstFrameMs) Module.rfFirstFrameMs = performance.now();
    var s = document.getElementById("status");
    if (s) s.style.display = "none";
});
// clang-format on

// clang-format off
EM_JS(void, rf_show_failure, (const char* text), {
    var s = document.getElementById("status");
    if (s) { s.textContent = UTF8ToString(text); s.style.display = "block"; }
});
// clang-format on

void frame(void*) {
    WebGame& g = *game;
    const double now = emscripten_get_now();
    if (g.last > 0)
        g.intervalMs = g.frames < 2 ? now - g.last : g.intervalMs * 0.95 + (now - g.last) * 0.05;
    g.last = now;
    g.loop->frame();
    if (g.frames++ == 0) rf_mark_first_frame();
    const double work = emscripten_get_now() - now;
    g.workMs = g.frames < 2 ? work : g.workMs * 0.95 + work * 0.05;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

// The page's view of the game, for the browser test and for anyone debugging in the console:
// state, score, level, best score, frame times, and where each visible widget of the canvas is
// (in canvas pixels, top-left origin).
extern "C" EMSCRIPTEN_KEEPALIVE const char* rf_status() {
    static std::string out;
    if (!game || !game->session) return "{}";
    WebGame& g = *game;
    char head[512];
    std::snprintf(
        head, sizeof head,
        "{\"frames\":%ld,\"state\":%d,\"score\":%d,\"level\":%d,\"best\":%d,\"paused\":%s,"
        "\"workMs\":%.3f,\"intervalMs\":%.3f,\"width\":%d,\"height\":%d,\"widgets\":[",
        g.frames, static_cast<int>(rf::mc::stat), rf::mc::score, rf::Base::currentLevel,
        rf::Prefs::GetInt("bestScore", 0), g.page->paused() ? "true" : "false", g.workMs,
        g.intervalMs, g.page->drawableWidth(), g.page->drawableHeight());
    out = head;
    const int w = g.page->drawableWidth(), h = g.page->drawableHeight();
    bool first = true;
    for (const rf::CanvasLayer& layer : rf::collectCanvasLayers(g.session->engine().scene())) {
        const rf::CanvasPlacement place = rf::placeCanvas(*layer.canvas, w, h);
        for (rf::Graphic* gr : layer.graphics) {
            auto* rt = gr->gameObject()->getComponent<rf::RectTransform>();
            if (!rt) continue;
            const rf::Rect r = place.toScreenFromBottom(rt->rect());
            char item[256];
            std::snprintf(item, sizeof item,
                          "%s{\"name\":%s,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}",
                          first ? "" : ",", jsonString(gr->gameObject()->name()).c_str(),
                          static_cast<double>(r.x),
                          static_cast<double>(static_cast<float>(h) - r.y - r.height),
                          static_cast<double>(r.width), static_cast<double>(r.height));
            out += item;
            first = false;
        }
    }
    out += "]}";
    return out.c_str();
}

int main() {
    rf::Resources::setAssetsDir("/assets");
    rf::Prefs::setCurrent(rf::openBrowserPrefs());
    rf::installBrowserServices();

    game = new WebGame();  // lives as long as the page
    game->page = rf::BrowserPage::open();
    if (!game->page) {
        rf_show_failure("This browser cannot show the game: it needs WebGL 2.");
        return 1;
    }
    game->renderer = std::make_unique<rf::GlRenderer>();
    if (!game->renderer->ok()) {
        rf_show_failure("The game could not start its renderer.");
        return 1;
    }
    game->mixer.open();
    const auto seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    game->session = rf::startGameSession({.seed = seed, .input = game->page->input()});
    game->host = std::make_unique<rf::BrowserFrameHost>(*game->page, *game->renderer, &game->mixer);
    game->loop = std::make_unique<rf::FrameLoop>(*game->session, *game->host);
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
