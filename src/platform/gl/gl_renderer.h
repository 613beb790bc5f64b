// The OpenGL back end: draws the scene's render state into the current GL context.
//
// Supports: OpenGL 3.3 core and OpenGL ES 3.0 (the shaders are written in their common subset and
// get the matching #version line); lit meshes with "_Color", "_SpecColor" and "_MainTex", one
// directional light plus RenderSettings::ambientLight, per-vertex colours; unlit, transparent and
// additive materials (drawn after opaque ones, back to front); sprite renderers; particles
// simulated from ParticleSystem state as camera-facing quads; the main camera's field of view,
// clip planes, background colour and viewport rectangle (offsets included); every canvas scaled
// from its reference resolution and centred; images with sprite, colour, fill (horizontal,
// vertical, radial 360) and rounded corners; text with fallback fonts, alignment, wrapping,
// bold, outline and colour tags; immediate-mode labels.
// Does not support: shadows, more than one camera or light, sub-meshes (a renderer's first
// material draws the whole mesh), 9-sliced sprites, masks, mesh trails.
#pragma once

#include <memory>

#include "platform/render_backend.h"

namespace rf {

class ParticleSimulator;

class GlRenderer : public RenderBackend {
public:
    // Needs a current GL context; check ok() before drawing.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const;
    void drawFrame(Scene& scene, int width, int height) override;
    long framesDrawn() const override;
    const char* name() const override { return "gl"; }

    const ParticleSimulator& particles() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
