// The browser page the game runs in: its canvas with a WebGL 2 context, the page's pointer events
// as the pointer model, and the page going hidden or losing focus as the pause.
// What the port supports and does not is listed at the top of page_web.cpp.
#pragma once

#include <memory>

#include "platform/input.h"
#include "platform/window_state.h"

namespace rf {

class PageInput;

class BrowserPage {
  public:
    // Creates the WebGL 2 context on the page's canvas and listens to its events; null (with a log
    // line) when the browser has no WebGL 2.
    static std::unique_ptr<BrowserPage> open();
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // Once per animation frame: sizes the canvas to its place on the page at the device pixel
    // ratio (Screen::width/height follow) and applies the pause.
    void beginFrame();
    bool paused() const { return pause_.paused(); }
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    std::shared_ptr<InputSource> input() const;

  private:
    BrowserPage() = default;

    int context_ = 0;
    int width_ = 1;
    int height_ = 1;
    std::shared_ptr<PageInput> input_;
    FocusPause pause_;
};

}  // namespace rf
