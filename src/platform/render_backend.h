// The seam between the engine's drawable state and whatever draws it. The GL back end draws the
// scene into the current GL context; the null back end keeps frame bookkeeping and draws nothing,
// so headless runs and tests go through the same calls as a window.
#pragma once

#include <string>

namespace rf {

class Scene;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // Draws one frame of `scene` into a drawable of `width` x `height` pixels: meshes, sprites
    // and particles through the main camera, then every canvas, then the immediate-mode labels
    // (which it clears). The caller has already run Scene::runGui() for this frame.
    virtual void drawFrame(Scene& scene, int width, int height) = 0;

    // Frames drawn since creation.
    virtual long framesDrawn() const = 0;
    virtual const char* name() const = 0;
};

}  // namespace rf
