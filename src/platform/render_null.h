// The headless back end: takes the same calls as the GL renderer and draws nothing. It still
// clears the immediate-mode labels each frame, so a headless loop behaves like a window's.
#pragma once

#include "platform/render_backend.h"

namespace rf {

class NullRenderBackend : public RenderBackend {
  public:
    void drawFrame(Scene& scene, int width, int height) override;
    long framesDrawn() const override { return frames_; }
    const char* name() const override { return "null"; }

    int lastWidth() const { return width_; }
    int lastHeight() const { return height_; }

  private:
    long frames_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rf
