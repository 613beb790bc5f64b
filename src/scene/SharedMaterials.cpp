/*
 * Builds one process-wide set of materials on first request, paints small procedural textures for
 * some of them, and holds the colour palettes as constant data. sharedMaterials() and
 * resetSharedMaterials() both go through instance(), which runs makeShared() once. That creates
 * the materials, attaches textures and calls paintDefaults(), the same routine a reset runs later.
 * Colours are changed inside the existing materials, so whoever holds a reference sees the change.
 * The stripe, gradient and checker makers fill their pixels at once through blank() and put(),
 * while the dots maker stores a painter to run later.
 */
#include "scene/SharedMaterials.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/statics.h"

namespace rf {
namespace {

constexpr Color hex(unsigned rgb) {
    return Color::hex(rgb);
}

// Background, ring, ring highlight, deadly, deadly highlight, column, ball, ball highlight.
constexpr std::array<Palette, kPaletteCount> kPalettes = {{
    {"sunset", hex(0xFFB88C), hex(0xFFF1D6), hex(0xFFFFFF), hex(0xD62839), hex(0xFF8A8A),
     hex(0x6C4A9E), hex(0x2EC4B6), hex(0xB8FFF7)},
    {"ocean", hex(0x0E3B5C), hex(0x4CC9F0), hex(0xE0F7FF), hex(0xF72585), hex(0xFFB3D9),
     hex(0xF1FAEE), hex(0xFFD166), hex(0xFFF2C4)},
    {"mint", hex(0xD8F3DC), hex(0x52B788), hex(0xD8FFE8), hex(0x1B1B3A), hex(0x6C6C9A),
     hex(0x2D6A4F), hex(0xC9184A), hex(0xFFD0D0)},
    {"candy", hex(0xFFD6E8), hex(0xFF5D8F), hex(0xFFE0EA), hex(0x2B0A6B), hex(0x8060C0),
     hex(0x9B5DE5), hex(0x00BBF9), hex(0xC0F0FF)},
    {"night lemon", hex(0x2B2D42), hex(0xFFD60A), hex(0xFFF6B0), hex(0xEF233C), hex(0xFF9AA6),
     hex(0x4361EE), hex(0xFF4D8D), hex(0xFFD0E0)},
    {"forest", hex(0x1F3B2C), hex(0xA7C957), hex(0xF0FFD0), hex(0xBC2F3C), hex(0xFF9AA0),
     hex(0xF2E8CF), hex(0xE63946), hex(0xFFD29A)},
    {"lavender", hex(0xE0D7FF), hex(0x7B2CBF), hex(0xE6CCFF), hex(0xFF9F1C), hex(0xFFE0A8),
     hex(0x3C096C), hex(0x06D6A0), hex(0xB0FFE8)},
    {"ember", hex(0x240046), hex(0xFF7B00), hex(0xFFD0A0), hex(0x00F5D4), hex(0xB0FFF4),
     hex(0xFFBA08), hex(0xFFFFFF), hex(0xFFD0EC)},
    {"ice", hex(0xCAF0F8), hex(0x0077B6), hex(0xBFE9FF), hex(0xFF006E), hex(0xFF9CC6),
     hex(0x03045E), hex(0xFFBE0B), hex(0xFFEBA8)},
    {"desert", hex(0xF4A261), hex(0x2A9D8F), hex(0xC0FFF6), hex(0x1A1423), hex(0x5A506A),
     hex(0x264653), hex(0xFFFFFF), hex(0xFFE6D0)},
}};

uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Rows are stored one after another, four bytes per pixel: x = 3, y = 2 in a texture 64 wide
// starts at (2 × 64 + 3) × 4 = 524. There is no bounds check, so the caller keeps x and y inside
// the texture.
void put(Texture& t, int x, int y, const Color& c) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    t.rgba[i] = byte(c.r);
    t.rgba[i + 1] = byte(c.g);
    t.rgba[i + 2] = byte(c.b);
    t.rgba[i + 3] = byte(c.a);
}

// Zero-filled, so a pixel the caller does not paint stays fully transparent.
TextureRef blank(const std::string& name, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    t->version = 1;
    return t;
}

MaterialRef material(const std::string& name, Color c, Color spec) {
    auto m = std::make_shared<Material>(name);
    m->setColor("_Color", c);
    m->setColor("_SpecColor", spec);
    return m;
}

// Writes only the scheme-driven materials, which must already exist because each is dereferenced
// here; the fixed content materials are left alone. Textures and render flags are not touched
// either, so a reset restores colours only.
void paintDefaults(SharedMaterials& s) {
    const Palette& p = kPalettes[0];
    s.mcRef->setColor("_Color", p.ball);
    s.mcRef->setColor("_SpecColor", p.ballSpec);
    // The glowing and transparent variants share one fixed pair of colours, independent of the
    // palette.
    s.mcRefSuper->setColor("_Color", hex(0xFFF3B0));
    s.mcRefSuper->setColor("_SpecColor", hex(0xFF5400));
    s.mcRefTransp->setColor("_Color", hex(0xFFF3B0));
    s.mcRefTransp->setColor("_SpecColor", hex(0xFF5400));
    s.platformRef->setColor("_Color", p.ring);
    s.platformRef->setColor("_SpecColor", p.ringSpec);
    s.badassRef->setColor("_Color", p.deadly);
    s.badassRef->setColor("_SpecColor", p.deadlySpec);
    s.baseCylinderRef->setColor("_Color", p.column);
    s.baseCylinderRef->setColor("_SpecColor", Color::white());
    s.backgroundRef->setColor("_Color", p.background);
    s.backgroundRef->setColor("_SpecColor", p.background);
    s.trailRef->setColor("_Color", p.ball);
    s.trailGlobal->setColor("_Color", p.ball);
}

std::unique_ptr<SharedMaterials> makeShared() {
    auto s = std::make_unique<SharedMaterials>();
    const Color white = Color::white();
    s->mcRef = material("mcRef", white, white);
    s->mcRefSuper = material("mcRefSuper", white, white);
    s->mcRefTransp = material("mcRefTransp", white, white);
    // The material() helper sets just the two colours, so flags such as this one have to follow
    // each creation.
    s->mcRefTransp->transparent = true;
    s->platformRef = material("platformRef", white, white);
    s->baseCylinderRef = material("baseCylinderRef", white, white);
    s->badassRef = material("badassRef", white, white);
    s->backgroundRef = material("backgroundRef", white, white);
    s->backgroundRef->unlit = true;
    s->trailRef = material("trailRef", white, white);
    s->trailRef->transparent = true;
    s->trailRef->unlit = true;
    s->trailGlobal = material("trailGlobal", white, white);
    s->trailGlobal->transparent = true;
    s->trailGlobal->additive = true;
    s->trailGlobal->unlit = true;

    // Deadly pieces carry stripes of full and a third brightness: multiplied by any colour they
    // stay visible without telling hues apart.
    s->hatch = makeStripeTexture("hatch", white, Color(0.3f, 0.3f, 0.3f, 1.0f), 64, 16);
    // One texture object serves both the deadly pieces and, further down, the spikes, so
    // repainting it would change both.
    s->badassRef->setTexture("_MainTex", s->hatch);
    // The backdrop fades downwards so the tower stands out against a lighter top.
    s->backgroundRef->setTexture(
        "_MainTex",
        backdropPicture(makeGradientTexture("backdrop", white, Color(0.62f, 0.62f, 0.66f, 1))));
    // Has to come after the scheme-driven materials are created. It replaces their placeholder
    // white; the materials created below have their final colours set here instead.
    paintDefaults(*s);

    s->chenshi = material("chenshi", hex(0x9AD1FF), white);
    s->chenshi->setTexture(
        "_MainTex", makeCheckerTexture("chenshiTiles", white, Color(0.8f, 0.85f, 1.0f, 1), 64, 4));
    // White as the base colour lets the checks show exactly as painted, since the texture is
    // multiplied by it; the warning label relies on the same.
    s->finish = material("finish", white, white);
    s->finish->setTexture("_MainTex", makeCheckerTexture("finishChecks", white,
                                                         Color(0.15f, 0.15f, 0.18f, 1), 64, 4));
    s->coin = material("coin", hex(0xFFC83D), hex(0xFFF4C0));
    s->diamond = material("diamond", hex(0x7DF9FF), white);
    s->crown = material("crown", hex(0xFFB000), hex(0xFFF0A0));
    s->boost = material("boost", hex(0xFF3D00), hex(0xFFE0B0));
    s->flash = material("flash", hex(0x40C4FF), white);
    s->pumpin = material("pumpin", hex(0xFF7518), hex(0xFFD8A0));
    s->wall = material("wall", hex(0xC9B79C), white);
    s->window = material("window", hex(0x8FD3FF), white);
    s->window->transparent = true;
    // Sets the same light blue again, now with an alpha of 0.6 so that the transparent pane lets
    // the background through.
    s->window->setColor("_Color", Color(0.56f, 0.83f, 1.0f, 0.6f));
    s->fence = material("fence", hex(0x8D6E63), white);
    s->label = material("warning label", white, white);
    s->label->setTexture("_MainTex",
                         makeStripeTexture("warningStripes", hex(0xFFD000), hex(0x151515), 64, 16));
    s->candy = material("candy", hex(0xFF6FB5), white);
    s->candy->setTexture("_MainTex",
                         makeStripeTexture("candyStripes", white, hex(0xFF9BCB), 64, 16));
    s->lamp = material("miner lamp", hex(0xFFE066), white);
    s->spider = material("zhizhu", hex(0x2A2A35), hex(0x9090B0));
    s->dragonfruit = material("dragonfruit", hex(0xE4007C), hex(0xFFC0E0));
    s->spike = material("spikes", hex(0x3A3F47), white);
    s->spike->setTexture("_MainTex", s->hatch);
    return s;
}

// The function-local static is built on the first call, so start-up order between source files
// does not matter, and the language guarantees a single construction even with concurrent first
// calls.
SharedMaterials& instance() {
    static std::unique_ptr<SharedMaterials> s = makeShared();
    return *s;
}

}  // namespace

RF_STATIC_RESET(resetSharedMaterials)

const std::array<Palette, kPaletteCount>& colorPalettes() {
    return kPalettes;
}

// The const covers the set of references, not the materials behind them: a caller cannot swap a
// material but can still recolour it.
const SharedMaterials& sharedMaterials() {
    return instance();
}

// If nothing has asked for the materials yet, this call creates them; painting the defaults a
// second time changes nothing.
void resetSharedMaterials() {
    paintDefaults(instance());
}

// The weights add up to 1, so white gives 1 and pure green 0.7152. Components are used as stored,
// without gamma conversion, and alpha is ignored.
float luminance(const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// With period 16, pixel (5, 2) has sum 7 and takes `a`, while (5, 3) has sum 8 and takes `b`. The
// period is measured along a row or column, not across the slanted band. An odd period gives `b`
// the extra pixel: 5 splits into 2 and 3.
TextureRef makeStripeTexture(const std::string& name, Color a, Color b, int size, int period) {
    size = std::max(size, 2);
    period = std::clamp(period, 2, size);
    TextureRef t = blank(name, size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Diagonal bands; (x + y) mod period keeps the tile seamless.
            put(*t, x, y, ((x + y) % period) < period / 2 ? a : b);
        }
    }
    return t;
}

// Changes the texture passed in and returns that same object, so the call can wrap a maker.
TextureRef backdropPicture(TextureRef t) {
    t->mipmapped = false;
    return t;
}

TextureRef makeGradientTexture(const std::string& name, Color top, Color bottom, int height) {
    // At least two rows, or the division by height − 1 below would be by zero. Row 0 is exactly
    // `top` and the last row exactly `bottom`.
    height = std::max(height, 2);
    TextureRef t = blank(name, 1, height);
    for (int y = 0; y < height; ++y) {
        put(*t, 0, y, lerp(top, bottom, static_cast<float>(y) / static_cast<float>(height - 1)));
    }
    return t;
}

TextureRef makeCheckerTexture(const std::string& name, Color a, Color b, int size, int cells) {
    size = std::max(size, 2);
    cells = std::clamp(cells, 1, size);
    TextureRef t = blank(name, size, size);
    // 64 pixels in 4 cells gives squares of 16, so pixel (20, 5) falls in cell (1, 0) and takes
    // `b`. When the division leaves a remainder, a narrower extra cell fills the edge: 64 in 6
    // cells gives squares of 10 and a last strip of 4. Repeats join without a doubled colour only
    // for an even number of equal cells.
    const int cell = std::max(1, size / cells);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            put(*t, x, y, ((x / cell + y / cell) % 2) == 0 ? a : b);
    }
    return t;
}

TextureRef makeDotsTexture(const std::string& name, Color dot, int count, unsigned seed, int size,
                           float maxRadius) {
    size = std::max(size, 8);
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = size;
    t->version = 1;
    // Painted when first drawn: every theme's backdrop has one, and one theme shows at a time.
    t->paint = [dot, count, seed, size, maxRadius](Texture& out) {
        // The painter uses its captured values and writes only the pixels of `out`. It therefore
        // works after this function has returned, and on a separate Texture, as the skin pictures
        // do from a copied painter.
        out.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
        uint32_t state = seed * 2654435761u + 1u;
        auto next = [&state] {  // a small LCG of our own
            // Unsigned arithmetic wraps, so a seed gives the same sequence on each run. The top 24
            // bits fit a float exactly, which keeps the result at or above 0 and below 1.
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            // Each dot draws x, then y, then radius; changing that order or adding a draw moves
            // the dots for existing seeds.
            const float cx = next() * static_cast<float>(size),
                        cy = next() * static_cast<float>(size);
            const float r = 1.0f + next() * (maxRadius - 1.0f);
            // The margin covers the whole radius: r = 2.5 gives a reach of 4, and pixels at or
            // beyond r are skipped below.
            const int reach = static_cast<int>(std::ceil(r)) + 1;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Opacity falls linearly from the centre: with r = 2.5, a pixel at distance 1
                    // gets 0.6.
                    const float alpha = std::clamp(1.0f - d / r, 0.0f, 1.0f);
                    if (alpha <= 0.0f) continue;
                    // Wrap so the texture tiles.
                    const int x = ((static_cast<int>(cx) + dx) % size + size) % size;
                    // The remainder of a negative number is negative in C++, hence the added size:
                    // −2 in 256 becomes 254.
                    const int y = ((static_cast<int>(cy) + dy) % size + size) % size;
                    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(size) +
                                       static_cast<size_t>(x)) *
                                      4;
                    const uint8_t a = byte(alpha * dot.a);
                    // Where dots overlap the stronger alpha wins, so they neither add up nor
                    // depend on drawing order.
                    if (a > out.rgba[at + 3]) {
                        out.rgba[at] = byte(dot.r);
                        out.rgba[at + 1] = byte(dot.g);
                        out.rgba[at + 2] = byte(dot.b);
                        out.rgba[at + 3] = a;
                    }
                }
            }
        }
    };
    return t;
}

}  // namespace rf
