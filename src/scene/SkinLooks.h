// The looks of the twenty skins: a surface painted in code at start-up (stripes, checks, dots, a
// face, a planet with its ring, a glowing core, a metal sheen ...), extra parts some skins carry
// (a pumpkin stem, a planet ring, a halo, a crown) and the colours of each skin's effects.
#pragma once

#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace rf {

inline constexpr int kSkinModels = 20;

struct SkinLook {
    std::string name;
    TextureRef surface;           // wraps the ball: u around, rows from the top pole down
    Color tint = Color::white();  // multiplies the surface
    Color spec = Color::white();  // highlight colour; a bright one reads as metal
    bool transparent = false;
    Color fxMain = Color::white();    // splashes, trails
    Color fxAccent = Color::white();  // the charged trail, the smash burst, the finish burst
    Color mark = Color::white();      // the splash mark left on a ring
};

// Skin `id` (0..19); skin 0 follows the colour scheme and has no surface of its own. Painted on
// first use and kept for the process.
const SkinLook& skinLook(int id);

// Adds the extra parts of skin `id` under `model` (the skin's model root, ball-sized at scale 1).
void addSkinParts(Scene& s, Transform& model, int id, float ballRadius);

}  // namespace rf
