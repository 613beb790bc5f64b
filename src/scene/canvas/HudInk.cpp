/*
 * Keeps the listed texts readable over the current background. Each update gathers a few colours
 * from the active grounds, scores white and kDarkInk by their lowest contrast against those
 * colours, and writes the winner into the texts. Nothing is remembered between updates, so a
 * change of ground or material shows up at the next one. When no ground colour is found, the texts
 * keep the colours they have.
 */
#include "scene/canvas/HudInk.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/scene.h"

namespace rf::canvas {

namespace {

float linear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Starts at 21, the highest ratio contrastRatio can give (1.05 / 0.05), so an empty backdrop would
// score as perfect; chooseInk handles that case first.
float weakest(Color ink, const std::vector<Color>& backdrop) {
    float least = 21.0f;
    for (const Color& b : backdrop)
        least = std::min(least, contrastRatio(ink, b));
    return least;
}

// The material's colour times its texture over the texture's top `share` (the backdrop's
// gradient runs down the view; the HUD sits in its upper part).
void sample(const Material& m, float share, std::vector<Color>& out) {
    const Color base = m.color();
    TextureRef tex = m.texture();
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<size_t>(tex->width * tex->height * 4)) {
        out.push_back(base);
        return;
    }
    // A height of 256 with share 0.4 gives 102 rows, read at 0, 51 and 101 in the first column. A
    // one-row texture is read three times, which leaves the lowest contrast unchanged.
    const int rows = std::max(1, static_cast<int>(static_cast<float>(tex->height) * share));
    for (int y : {0, rows / 2, rows - 1}) {
        const size_t i = static_cast<size_t>(y * tex->width) * 4;
        out.push_back({base.r * tex->rgba[i] / 255.0f, base.g * tex->rgba[i + 1] / 255.0f,
                       base.b * tex->rgba[i + 2] / 255.0f, 1});
    }
}

}  // namespace

float relativeLuminance(Color c) {
    return 0.2126f * linear(std::clamp(c.r, 0.0f, 1.0f)) +
           0.7152f * linear(std::clamp(c.g, 0.0f, 1.0f)) +
           0.0722f * linear(std::clamp(c.b, 0.0f, 1.0f));
}

float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color chooseInk(const std::vector<Color>& backdrop) {
    if (backdrop.empty()) return Color::white();
    // Ties go to white. Over a white backdrop white scores 1 and kDarkInk about 18.6, so the dark
    // ink wins.
    return weakest(Color::white(), backdrop) >= weakest(kDarkInk, backdrop) ? Color::white()
                                                                            : kDarkInk;
}

std::vector<Color> hudBackdrop(const Scene& scene) {
    std::vector<Color> out;
    const GameObject* parent = scene.find("BackGround");
    if (!parent) return out;
    // The quad is much taller than the view; the HUD covers about the top third of what shows.
    constexpr float kShare = 0.4f;
    for (Transform* child : parent->transform().children()) {
        const GameObject* g = child->gameObject();
        if (!g->activeSelf()) continue;
        const GameObject* ground = g->getComponent<MeshRenderer>() ? g : nullptr;
        if (!ground) {
            if (Transform* t = g->transform().find("Ground")) ground = t->gameObject();
        }
        if (!ground) continue;
        if (auto* r = ground->getComponent<MeshRenderer>()) {
            if (MaterialRef m = r->sharedMaterial()) sample(*m, kShare, out);
        }
    }
    return out;
}

void HudInk::update() {
    const std::vector<Color> behind = hudBackdrop(gameObject()->scene());
    if (behind.empty()) return;
    const Color ink = chooseInk(behind);
    for (const Handle<Text>& h : texts) {
        // The text's own alpha is kept, so a fade on it carries on.
        if (Text* t = h.get()) t->color = {ink.r, ink.g, ink.b, t->color.a};
    }
}

}  // namespace rf::canvas
