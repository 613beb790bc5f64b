// The browser page: canvas, WebGL 2 context, pointer events, visibility.
//
// Supports: a WebGL 2 context (antialiased, opaque) on the page's #canvas; the canvas backing
// store kept at its CSS size times devicePixelRatio, so a phone draws at its full resolution; the
// page's pointer events (touch, pen and mouse alike): the first pointer down owns the game's
// pointer until it goes up or is cancelled, every touch on the screen is counted, a mouse counts
// as one touch while its button is down; positions in canvas pixels, top-left origin; the page
// hidden (tab switched, phone locked) or the window blurred pauses the game and its sound, as
// focus loss does on the desktop; no page scrolling, zooming or long-press menu over the canvas.
// Does not support: more than one canvas, keyboard input, a second finger as a pointer.

#include "platform/web/page_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace rf {

// The page's pointers and whether the page is shown and focused.
class PageInput : public PointerOwner {
  public:
    bool visible = true;
    bool focused = true;
};

namespace {

PageInput* activeInput = nullptr;  // the page of this process; there is one

enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

// Installs the page listeners. Coordinates go to the game in canvas pixels; the default actions
// (scrolling, zooming, text selection, the context menu) are stopped over the canvas.
// clang-format off
EM_JS(void, rf_install_page_listeners, (), {
    var canvas = document.getElementById("canvas");
    var send = function(kind, e) {
        var r = canvas.getBoundingClientRect();
        var sx = r.width > 0 ? canvas.width / r.width : 1;
        var sy = r.height > 0 ? canvas.height / r.height : 1;
        var touch = e.pointerType === "mouse" ? 0 : 1;
        _rf_page_pointer(kind, e.pointerId, touch, (e.clientX - r.left) * sx, (e.clientY - r.top) * sy);
    };
    canvas.addEventListener("pointerdown", function(e) {
        if (e.pointerType === "mouse" && e.button !== 0) return;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        send(0, e);
        e.preventDefault();
    }, {passive: false});
    canvas.addEventListener("pointermove", function(e) { send(1, e); e.preventDefault(); }, {passive: false});
    canvas.addEventListener("pointerup", function(e) {
        if (e.pointerType === "mouse" && e.button !== 0) return;
        send(2, e);
        e.preventDefault();
    }, {passive: false});
    canvas.addEventListener("pointercancel", function(e) { send(3, e); }, {passive: false});
    var stop = function(e) { e.preventDefault(); };
    canvas.addEventListener("touchstart", stop, {passive: false});
    canvas.addEventListener("touchmove", stop, {passive: false});
    canvas.addEventListener("contextmenu", stop);
    document.addEventListener("gesturestart", stop);
    document.addEventListener("visibilitychange", function() {
        _rf_page_visibility(document.visibilityState === "visible" ? 1 : 0, -1);
    });
    window.addEventListener("blur", function() { _rf_page_visibility(-1, 0); });
    window.addEventListener("focus", function() { _rf_page_visibility(-1, 1); });
});
// clang-format on

// clang-format off
EM_JS(double, rf_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rf_page_pointer(int kind, int id, int touch, float x, float y) {
    if (!activeInput) return;
    PageInput& in = *activeInput;
    const Vec2 at{x, y};
    switch (kind) {
        case kDown:
            in.down(id, touch != 0, at);
            break;
        case kMove:
            in.moved(id, at);
            break;
        case kUp:
        case kCancel:
            in.up(id, touch != 0, at);
            break;
        default:
            break;
    }
}

// visible / focused: 1 or 0 when that one changed, -1 when it did not.
EMSCRIPTEN_KEEPALIVE void rf_page_visibility(int visible, int focused) {
    if (!activeInput) return;
    if (visible >= 0) activeInput->visible = visible != 0;
    if (focused >= 0) activeInput->focused = focused != 0;
}

}  // extern "C"

std::unique_ptr<BrowserPage> BrowserPage::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) {
        PlatformLog::error("page: this browser gives no WebGL 2 context (" + std::to_string(ctx) +
                           ")");
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx);
    std::unique_ptr<BrowserPage> page(new BrowserPage());
    page->context_ = static_cast<int>(ctx);
    page->input_ = std::make_shared<PageInput>();
    activeInput = page->input_.get();
    rf_install_page_listeners();
    page->beginFrame();
    PlatformLog::info("page: WebGL 2 context, canvas " + std::to_string(page->width_) + " x " +
                      std::to_string(page->height_));
    return page;
}

BrowserPage::~BrowserPage() {
    pause_.set(false);
    if (activeInput == input_.get()) activeInput = nullptr;
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

std::shared_ptr<InputSource> BrowserPage::input() const {
    return input_;
}

void BrowserPage::beginFrame() {
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = rf_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        width_ = w;
        height_ = h;
    }
    Screen::width = width_;
    Screen::height = height_;
    pause_.set(!input_->visible || !input_->focused);
}

}  // namespace rf
