// The materials every piece of scene content shares, and the ten colour palettes that recolour
// them. Ring pieces, column segments and backdrops use the shared references here, and the
// colour schemes copy a palette's colours into those same objects, so one recolour reaches
// every piece at once. Also the procedural textures the content is painted with.
#pragma once

#include <array>
#include <string>

#include "platform/render.h"

namespace rf {

// One colour scheme: a coherent palette, the deadly colour always well apart from the ring's.
struct Palette {
    const char* name;
    Color background;
    Color ring;
    Color ringSpec;
    Color deadly;
    Color deadlySpec;
    Color column;
    Color ball;
    Color ballSpec;  // also the trails' first colour and the shadow spot's
};
inline constexpr int kPaletteCount = 10;
const std::array<Palette, kPaletteCount>& colorPalettes();

struct SharedMaterials {
    // Recoloured by the colour scheme (colorManager's references).
    MaterialRef mcRef;            // the ball
    MaterialRef mcRefSuper;       // the ball's colours while glowing
    MaterialRef mcRefTransp;      // the ball's transparent variant
    MaterialRef platformRef;      // safe ring pieces ("Untagged")
    MaterialRef baseCylinderRef;  // column segments
    MaterialRef badassRef;        // deadly ring pieces ("Fail"), striped
    MaterialRef backgroundRef;    // the default backdrop and the base layer of theme backdrops
    MaterialRef trailRef;
    MaterialRef trailGlobal;

    // Fixed content materials.
    MaterialRef chenshi;  // third-kind pieces until a theme gives them x_Panzi
    MaterialRef finish;   // the finish ring, chequered
    MaterialRef coin, diamond, crown, boost, flash, pumpin;
    MaterialRef wall, window, fence, label, candy, lamp, spider, dragonfruit, spike;

    TextureRef hatch;  // the deadly stripes: white and dark grey, multiplied by the colour
};

// Created on first use; the objects live for the process. Statics::resetAll puts their colours
// back to palette 0 (it does not replace them, so content that holds them stays connected).
const SharedMaterials& sharedMaterials();
void resetSharedMaterials();

// ---- procedural textures (deterministic; they never draw from the game's random stream) ----

// Diagonal stripes of colours `a` and `b`, `period` pixels apart, on a square of `size` pixels;
// tiles seamlessly when `size` is a multiple of `period`.
TextureRef makeStripeTexture(const std::string& name, Color a, Color b, int size = 64,
                             int period = 16);
// `t` marked as a backdrop's picture: drawn only magnified, so without levels of detail.
TextureRef backdropPicture(TextureRef t);
// A vertical gradient from `top` to `bottom`, one pixel wide.
TextureRef makeGradientTexture(const std::string& name, Color top, Color bottom, int height = 128);
// A chequerboard of `cells` × `cells` squares.
TextureRef makeCheckerTexture(const std::string& name, Color a, Color b, int size = 64,
                              int cells = 8);
// Soft round dots of `dot` on a transparent ground (stars, bubbles, sprinkles); `seed` places them.
TextureRef makeDotsTexture(const std::string& name, Color dot, int count, unsigned seed,
                           int size = 256, float maxRadius = 4.0f);

// Perceived brightness of a colour, 0..1.
float luminance(const Color& c);

}  // namespace rf
