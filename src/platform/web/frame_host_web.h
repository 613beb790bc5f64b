// The browser frame host: the page's canvas, a renderer and the Web Audio mixer, for FrameLoop.
// The browser calls FrameLoop::frame() once per animation frame (emscripten_set_main_loop).
#pragma once

#include "platform/frame_loop.h"

namespace rf {

class BrowserPage;
class RenderBackend;
class WebAudioMixer;

class BrowserFrameHost : public FrameHost {
  public:
    // `mixer` may be null (no sound). All three must outlive the host.
    BrowserFrameHost(BrowserPage& page, RenderBackend& renderer, WebAudioMixer* mixer);

    bool pumpEvents()
        override;  // sizes the canvas and applies the pause; events arrive by themselves
    double seconds() override;
    void draw(Scene& scene) override;
    void swap() override {}  // the browser shows the frame when the callback returns
    bool vsync() const override { return true; }  // animation frames follow the display
    void sleep(double) override {}

  private:
    BrowserPage& page_;
    RenderBackend& renderer_;
    WebAudioMixer* mixer_;
};

}  // namespace rf
