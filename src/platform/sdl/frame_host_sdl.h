// The desktop frame host: an SDL window with its GL context, a renderer, and the sound mixer,
// for FrameLoop. What the port supports and does not is listed at the top of frame_host_sdl.cpp.
#pragma once

#include "platform/frame_loop.h"

namespace rf {

class AudioMixer;
class RenderBackend;
class Window;

class SdlFrameHost : public FrameHost {
  public:
    // `mixer` may be null (no sound). All three must outlive the host.
    SdlFrameHost(Window& window, RenderBackend& renderer, AudioMixer* mixer);

    bool pumpEvents() override;
    double seconds() override;
    void draw(Scene& scene) override;
    void swap() override;
    bool vsync() const override;
    void sleep(double seconds) override;

  private:
    Window& window_;
    RenderBackend& renderer_;
    AudioMixer* mixer_;
};

}  // namespace rf
