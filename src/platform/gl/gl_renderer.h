// The OpenGL back end: draws the scene's render state into the current GL context.
// What the port supports and does not is listed at the top of gl_renderer.cpp.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/render_backend.h"

namespace rf {

class ParticleSimulator;

class GlRenderer : public RenderBackend {
  public:
    // Needs a current GL context; check ok() before drawing. With `programFile`, the linked
    // shader programs are read from that file, or linked and written there for the next run.
    explicit GlRenderer(const std::filesystem::path& programFile = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const;
    void drawFrame(Scene& scene, int width, int height) override;
    long framesDrawn() const override;
    // GL draw calls of the last frame drawn (meshes, particles, canvas).
    long drawCallsLastFrame() const;
    // Gives every texture's pixels back once uploaded (Texture::keepPixels excepted). For a
    // process with one renderer for good: textures are shared process state, and another
    // renderer made later could not upload them again.
    void releaseUploadedPixels(bool release);
    const char* name() const override { return "gl"; }

    const ParticleSimulator& particles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
