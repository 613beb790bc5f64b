/*
 * Builds the look of each ball skin, a painted surface texture plus effect and mark colours, and
 * attaches the extra meshes a few skins wear. skinLook is the entry: on the first request for an
 * id it calls make, keeps the result for the life of the process and returns a reference to it.
 * make hands a paint function to paintSurface, which stores it in the texture and runs it per
 * texel only when the pixels are needed. The paint functions draw on the noise, distance and dot
 * helpers, which depend on nothing but their arguments, so a skin looks the same every run.
 * addSkinParts works separately, from the id alone.
 */
#include "scene/SkinLooks.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "scene/MeshShapes.h"

namespace rf {
namespace {

// Twice as wide as high because u spans a full circumference and t only half of one, so a texel is
// about square at the equator. Pebble and galaxy multiply by these sizes to address single texels.
constexpr int kW = 256, kH = 128;

// Surfaces are painted as functions of (u around the ball 0..1, t from the top pole 0..1); the
// front of the ball, as the camera sees it, is u = 0.75, t = 0.5.
using Paint = std::function<Color(float u, float t)>;

// The arithmetic is unsigned on purpose: it wraps on overflow, and a negative coordinate still
// converts to a defined value.
uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits because a float holds that many exactly; both 0 and 1 can come out.
float rand01(int x, int y, uint32_t seed) {
    return static_cast<float>(hash2(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Smooth value noise that wraps around the ball (period `cells` in u).
float noise(float u, float t, int cells, uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = t * static_cast<float>(cells / 2);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) { return rand01(((i % cells) + cells) % cells, j, seed); };
    // Eases the blend so its slope is zero at the lattice lines; a straight blend would show
    // creases there.
    auto s = [](float v) { return v * v * (3 - 2 * v); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Bilinear blend written out: at fx = fy = 1 the terms cancel to d, at 0 they leave a.
    return a + (b - a) * s(fx) + (c - a) * s(fy) + (a - b - c + d) * s(fx) * s(fy);
}
// Three octaves, each twice as fine as the last and with its own seed so their lattices don't line
// up. The weights sum to 1, which keeps the result in 0..1, and the paints' thresholds count on
// that range.
float fbm(float u, float t, uint32_t seed) {
    return 0.5f * noise(u, t, 8, seed) + 0.3f * noise(u, t, 16, seed + 1) +
           0.2f * noise(u, t, 32, seed + 2);
}

Color mix(Color a, Color b, float k) {
    return lerp(a, b, k);
}
// Eased step: 0 up to e0, 1 from e1 on, 0.5 halfway. e0 and e1 must differ, since their difference
// is the divisor.
float smooth(float e0, float e1, float x) {
    const float k = clamp01((x - e0) / (e1 - e0));
    return k * k * (3 - 2 * k);
}

// Distance on the ball's surface from (u, t) to the front point shifted by (du, dt), in t units
// (u is scaled by the circumference at that latitude).
float frontDistance(float u, float t, float du, float dt) {
    const float lat = std::sin(t * kPi);
    const float x = (u - 0.75f - du) * 2.0f * lat, y = t - 0.5f - dt;
    return std::sqrt(x * x + y * y);
}

// A dot grid on the surface: returns 0..1 coverage of round dots of `radius` (cell units).
float dots(float u, float t, int across, float radius, uint32_t seed, float jitter,
           int* which = nullptr) {
    const int rows = across / 2;
    const float x = u * static_cast<float>(across), y = t * static_cast<float>(rows);
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    const float ox = 0.5f + (rand01(cx, cy, seed) - 0.5f) * jitter,
                oy = 0.5f + (rand01(cx, cy, seed + 7) - 0.5f) * jitter;
    // The floor of 0.2 stops the narrowing near the poles, where the sine runs to 0 and would
    // smear each dot right across its cell.
    const float lat = std::max(0.2f, std::sin(t * kPi));
    const float dx = (x - static_cast<float>(cx) - ox) * lat, dy = y - static_cast<float>(cy) - oy;
    // Picks 0..4 per cell, not per point, so a whole dot gets one colour. It is written even where
    // the coverage is 0.
    if (which) *which = static_cast<int>(hash2(cx, cy, seed + 3) % 5);
    // The edge fades over 0.12 of a cell, and coverage is exactly one half at `radius`.
    return 1.0f - smooth(radius - 0.06f, radius + 0.06f, std::sqrt(dx * dx + dy * dy));
}

// Returns at once with a texture that has a size but no pixels. The paint function is copied into
// the closure, because it has to outlive this call.
TextureRef paintSurface(const std::string& name, const Paint& f) {
    auto tex = std::make_shared<Texture>();
    tex->name = "skin." + name;
    tex->keepPixels = true;  // the shop's portraits sample it long after it is uploaded
    tex->width = kW;
    tex->height = kH;
    // Painted when first drawn or sampled: twenty skins painted up front held up the start.
    tex->paint = [f](Texture& t) {
        t.rgba.resize(static_cast<size_t>(kW * kH * 4));
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Samples at texel centres, so u and t stay strictly between 0 and 1; the last
                // column is 255.5 / 256. That is why int(u * 12) in a paint never reaches 12.
                const Color c =
                    f((static_cast<float>(x) + 0.5f) / kW, (static_cast<float>(y) + 0.5f) / kH);
                uint8_t* p = &t.rgba[static_cast<size_t>((y * kW + x) * 4)];
                // Clamping comes before the conversion, so paints may overshoot 0..1, as pebble's
                // specks and miner's grit can. Adding 0.5 rounds to the nearest byte, and 1.0
                // gives 255.
                p[0] = static_cast<uint8_t>(clamp01(c.r) * 255.0f + 0.5f);
                p[1] = static_cast<uint8_t>(clamp01(c.g) * 255.0f + 0.5f);
                p[2] = static_cast<uint8_t>(clamp01(c.b) * 255.0f + 0.5f);
                p[3] = static_cast<uint8_t>(clamp01(c.a) * 255.0f + 0.5f);
            }
        }
    };
    tex->version = 1;
    return tex;
}

// At namespace scope so that the paint lambdas can use them without capturing anything.
const Color kOrange = Color::hex(0xf77f00), kBlack = Color::hex(0x111111);

// Builds a fresh look on each call; skinLook does the caching. Set the name before calling
// paintSurface, which puts it in the texture's name. Id 0 assigns no surface, and an id without
// its own case ends up as mystery. Any pattern that repeats in u needs a whole number of repeats,
// or it breaks at the seam.
SkinLook make(int id) {
    SkinLook k;
    switch (id) {
        case 0:
            k.name = "classic";
            k.fxMain = Color::white();
            k.fxAccent = Color::hex(0xffd166);
            k.mark = Color::white();
            return k;
        case 1:  // Ember: dark rock split by glowing cracks
            k.name = "ember";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float n = fbm(u, t, 11);
                // Traces the contour where the noise crosses 0.5: n = 0.5 is full crack, 0.53 is
                // half, and 0.56 or more is plain rock. Contours of smooth noise form the thin
                // winding lines.
                const float crack = 1.0f - smooth(0.0f, 0.06f, std::fabs(n - 0.5f));
                return mix(Color::hex(0x2b0f0a), Color::hex(0xffb703), crack);
            });
            k.spec = Color::hex(0xff9f1c);
            k.fxMain = Color::hex(0xff7b00);
            k.fxAccent = Color::hex(0xffd000);
            k.mark = Color::hex(0xe85d04);
            return k;
        case 2:  // Pebble: speckled river stone
            k.name = "pebble";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float n = fbm(u, t, 21);
                // A raw random value per texel with no smoothing, so specks are single texels,
                // about 7 in 100. The darkening may push a channel below 0, which paintSurface
                // clamps.
                const float speck =
                    rand01(static_cast<int>(u * kW), static_cast<int>(t * kH), 5) > 0.93f ? 0.25f
                                                                                          : 0.0f;
                const Color c = mix(Color::hex(0x8d99ae), Color::hex(0xd8dde4), n);
                return Color{c.r - speck, c.g - speck, c.b - speck, 1};
            });
            k.spec = Color{0.35f, 0.35f, 0.35f, 1};
            k.fxMain = Color::hex(0xadb5bd);
            k.fxAccent = Color::hex(0xe9ecef);
            k.mark = Color::hex(0x6c757d);
            return k;
        case 3:  // Bubble: a clear shell with rainbow swirls
            k.name = "bubble";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // The three waves round the ball close at the seam. Adding 1 keeps the sum
                // positive, as fmod would otherwise return a negative remainder.
                const float h =
                    std::fmod(t * 1.6f + 0.25f * std::sin(u * 2 * kPi * 3) + 1.0f, 1.0f);
                // Three cosines a third of a cycle apart give red, green and blue their peaks in
                // turn, so h runs through the rainbow.
                const Color c{0.5f + 0.5f * std::cos(2 * kPi * h),
                              0.5f + 0.5f * std::cos(2 * kPi * (h - 0.33f)),
                              0.5f + 0.5f * std::cos(2 * kPi * (h - 0.67f)), 0.55f};
                return mix(Color{0.85f, 0.95f, 1, 0.45f}, c, 0.55f);
            });
            k.transparent = true;
            k.fxMain = Color::hex(0x9bf6ff);
            k.fxAccent = Color::hex(0xffc6ff);
            k.mark = Color::hex(0xbde0fe);
            return k;
        case 4:  // Comet: icy blue, a white streak sweeping back
            k.name = "comet";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // The streak follows t = 0.5 + 0.18 * sin(2 * pi * u), solid within 0.02 of that
                // line and gone by 0.09. At the front, u = 0.75, the sine is -1 and the streak
                // passes at t = 0.32, above the middle.
                const float streak =
                    1.0f -
                    smooth(0.02f, 0.09f, std::fabs(t - 0.5f - 0.18f * std::sin(u * 2 * kPi)));
                return mix(mix(Color::hex(0x023e8a), Color::hex(0x48cae4), t), Color::white(),
                           streak);
            });
            k.spec = Color::hex(0xcaf0f8);
            k.fxMain = Color::hex(0x90e0ef);
            k.fxAccent = Color::white();
            k.mark = Color::hex(0x00b4d8);
            return k;
        case 5:  // Driller: yellow and black hazard stripes
            k.name = "driller";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // Ten stripe pairs round the ball, slanted by the t term. The front point gives
                // 7.5 + 1.5 = 9.0, so s = 0 and it is yellow.
                const float s = std::fmod(u * 10.0f + t * 3.0f, 1.0f);
                return s < 0.5f ? Color::hex(0xffd60a) : Color::hex(0x1b1b1b);
            });
            k.spec = Color{0.6f, 0.6f, 0.5f, 1};
            k.fxMain = Color::hex(0xffd60a);
            k.fxAccent = Color::hex(0xff8800);
            k.mark = Color::hex(0x3a3a3a);
            return k;
        case 6:  // Patchwork: the pumpkin, ribbed, with a carved grin
            k.name = "pumpkin";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float rib = 0.5f + 0.5f * std::cos(u * 2 * kPi * 8);
                // The exponent below 1 widens the bright part of each rib: a rib value of 0.5
                // becomes about 0.66, leaving narrow dark grooves.
                Color c = mix(Color::hex(0xc94f00), kOrange, std::pow(rib, 0.6f));
                const float eyeL = frontDistance(u, t, -0.05f, -0.08f),
                            eyeR = frontDistance(u, t, 0.05f, -0.08f);
                // The centre line is t = 0.62 - 0.15 * distance from the front, so it climbs as it
                // leaves the middle: about 0.604 at u = 0.75 and 0.591 at the corners. As t grows
                // downwards, that turns the corners up into a grin.
                const bool mouth =
                    std::fabs(t - 0.62f + 0.25f * (frontDistance(u, t, 0, 0) * 0.6f)) < 0.035f &&
                    std::fabs(u - 0.75f) < 0.09f;
                if (eyeL < 0.06f || eyeR < 0.06f || mouth) c = Color::hex(0xffe066);
                return c;
            });
            k.spec = Color{0.5f, 0.35f, 0.2f, 1};
            k.fxMain = Color::hex(0xff9e00);
            k.fxAccent = Color::hex(0x70e000);
            k.mark = Color::hex(0xe36414);
            return k;
        case 7:  // Nightwing: midnight purple with a bat emblem
            k.name = "nightwing";
            k.surface = paintSurface(k.name, [](float u, float t) {
                Color c = mix(Color::hex(0x240046), Color::hex(0x10002b), t);
                const float x = (u - 0.75f) * 2.0f * std::sin(t * kPi), y = t - 0.5f;
                // An ellipse with half-axes 0.2 across and about 0.077 down; below 1 is inside.
                const float body = std::sqrt(x * x / 0.04f + y * y / 0.006f);
                // y grows downwards, so the first bound on y is the wing's top edge, which drops
                // towards the tips. The second is the lower edge, scalloped between 0.05 and -0.01
                // by the sine.
                const float wing = std::fabs(x) < 0.22f && y > -0.06f + 0.5f * x * x &&
                                   y < 0.05f - 0.2f * std::fabs(std::sin(x * 30.0f)) * 0.3f;
                if (body < 1.0f || wing) c = Color::hex(0xffd60a);
                return c;
            });
            k.spec = Color::hex(0x9d4edd);
            k.fxMain = Color::hex(0x7b2cbf);
            k.fxAccent = Color::hex(0xe0aaff);
            k.mark = Color::hex(0x3c096c);
            return k;
        case 8:  // Marble: white stone with grey veins
            k.name = "marble";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // Veins run where the sum is a whole number and the sine crosses 0; the noise
                // bends them. The absolute sine repeats with every 1 added, so six steps in u
                // close at the seam.
                const float v =
                    std::fabs(std::sin((u * 6.0f + t * 4.0f + 2.5f * fbm(u, t, 31)) * kPi));
                return mix(Color::hex(0x6c757d), Color::hex(0xf8f9fa), smooth(0.0f, 0.35f, v));
            });
            k.spec = Color::white();
            k.fxMain = Color::hex(0xe9ecef);
            k.fxAccent = Color::hex(0xadb5bd);
            k.mark = Color::hex(0xced4da);
            return k;
        case 9:  // Lantern: paper bands over a warm light
            k.name = "lantern";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float band = 0.5f + 0.5f * std::cos(u * 2 * kPi * 12);
                Color c = mix(Color::hex(0xd00000), Color::hex(0xffba08), 0.35f + 0.4f * band);
                // Runs last so the dark caps at both poles cover the bands.
                if (t < 0.12f || t > 0.88f) c = Color::hex(0x3d2b1f);
                return c;
            });
            k.spec = Color::hex(0xffea00);
            k.fxMain = Color::hex(0xffba08);
            k.fxAccent = Color::hex(0xff4800);
            k.mark = Color::hex(0xf48c06);
            return k;
        case 10:  // Miner: rust and iron checks
            k.name = "miner";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // Twelve columns, an even count, so odd column 11 meets even column 0 at the seam
                // and the checks keep alternating. Six rows make them square at the equator.
                const int a = static_cast<int>(u * 12), b = static_cast<int>(t * 6);
                const float grit = 0.15f * fbm(u, t, 41);
                const Color c = (a + b) % 2 ? Color::hex(0x9c4a1a) : Color::hex(0x3d405b);
                return Color{c.r + grit, c.g + grit, c.b + grit, 1};
            });
            k.spec = Color{0.55f, 0.5f, 0.45f, 1};
            k.fxMain = Color::hex(0xbc6c25);
            k.fxAccent = Color::hex(0xdda15e);
            k.mark = Color::hex(0x603808);
            return k;
        case 11:  // Planet: banded gas giant (the ring is a part)
            k.name = "planet";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // About four light and dark cycles from pole to pole. The noise shifts the phase
                // by up to 2 radians, which makes the bands wavy.
                const float b = std::sin(t * 26.0f + 2.0f * fbm(u, t, 51));
                Color c = mix(Color::hex(0xe9c46a), Color::hex(0xe76f51), 0.5f + 0.5f * b);
                const float spot = frontDistance(u, t, 0.06f, 0.12f);
                // Full dark red at the spot's centre, fading to the band colour at 0.07, so the
                // spot has no hard rim.
                if (spot < 0.07f) c = mix(Color::hex(0x9d0208), c, spot / 0.07f);
                return c;
            });
            k.spec = Color{0.4f, 0.35f, 0.3f, 1};
            k.fxMain = Color::hex(0xf4a261);
            k.fxAccent = Color::hex(0x2a9d8f);
            k.mark = Color::hex(0xe76f51);
            return k;
        case 12:  // Crystal: faceted cyan with bright edges
            k.name = "crystal";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float fu = std::fmod(u * 10.0f, 1.0f), ft = std::fmod(t * 5.0f, 1.0f);
                // Distance to the nearest of the cell's four sides or its diagonal fu = ft, which
                // splits each cell into two triangular facets.
                const float edge = std::min({fu, 1 - fu, ft, 1 - ft, std::fabs(fu - ft)});
                // Doubling the row leaves room for the facet bit: row 2 gives 4 or 5, so the two
                // triangles of a cell get separate shades and never share one with the next row.
                const float shade =
                    rand01(static_cast<int>(u * 10), static_cast<int>(t * 5) * 2 + (fu > ft), 61);
                Color c = mix(Color::hex(0x0077b6), Color::hex(0x90e0ef), shade);
                if (edge < 0.05f) c = Color::white();
                return c;
            });
            k.spec = Color::white();
            k.fxMain = Color::hex(0x48cae4);
            k.fxAccent = Color::white();
            k.mark = Color::hex(0x00b4d8);
            return k;
        case 13:  // Eclipse: black disc, burning rim (the halo is a part)
            k.name = "eclipse";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float d = frontDistance(u, t, 0, 0);
                // A quarter turn from the front the distance is 0.5, where the blend is about 0.42
                // orange. The face stays black up to 0.42 and the fire gathers at the ball's
                // outline.
                return mix(Color::hex(0x050505), Color::hex(0xff6d00), smooth(0.42f, 0.6f, d));
            });
            k.spec = Color::hex(0xffb703);
            k.fxMain = Color::hex(0xff6d00);
            k.fxAccent = Color::hex(0xffea00);
            k.mark = Color::hex(0x370617);
            return k;
        case 14:  // Sunrise: dawn gradient with a rising sun
            k.name = "sunrise";
            k.surface = paintSurface(k.name, [](float u, float t) {
                Color c =
                    mix(Color::hex(0xff006e), Color::hex(0xffbe0b), smooth(0.2f, 0.8f, 1.0f - t));
                if (frontDistance(u, t, 0, 0.1f) < 0.16f) c = Color::hex(0xfff3b0);
                // Comes after the sun so the stripes cross its lower part. They repeat every 0.05
                // in t, each 0.0175 thick, the first starting at 0.65; the sun reaches down to
                // 0.76.
                if (t > 0.62f && std::fmod(t * 20.0f, 1.0f) < 0.35f) c = Color::hex(0x8338ec);
                return c;
            });
            k.spec = Color::hex(0xffd6a5);
            k.fxMain = Color::hex(0xfb5607);
            k.fxAccent = Color::hex(0xffbe0b);
            k.mark = Color::hex(0xff006e);
            return k;
        case 15:  // Core: polished steel over a glowing red grid
            k.name = "core";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float sheen = 0.5f + 0.5f * std::cos((t * 3.0f + 0.3f) * kPi);
                Color c = mix(Color::hex(0x495057), Color::hex(0xf1f3f5), sheen);
                // Cells are 16 texels each way. Only the first texel centre, 0.5 / 16 = 0.031,
                // falls below 0.08, so the red lines are one texel wide.
                const float gu = std::fmod(u * 16.0f, 1.0f), gt = std::fmod(t * 8.0f, 1.0f);
                if (gu < 0.08f || gt < 0.08f) c = Color::hex(0xff0054);
                return c;
            });
            k.spec = Color::white();
            k.fxMain = Color::hex(0xff0054);
            k.fxAccent = Color::hex(0xdee2e6);
            k.mark = Color::hex(0x9d0208);
            return k;
        case 16:  // Galaxy: deep blue, purple nebula, scattered stars
            k.name = "galaxy";
            k.surface = paintSurface(k.name, [](float u, float t) {
                Color c = mix(Color::hex(0x03045e), Color::hex(0x7209b7),
                              smooth(0.45f, 0.8f, fbm(u, t, 71)));
                // One random draw per texel, with about 15 in 1000 turning into stars. It follows
                // the nebula so that stars show on top of it.
                if (rand01(static_cast<int>(u * kW), static_cast<int>(t * kH), 73) > 0.985f)
                    c = Color::white();
                return c;
            });
            k.spec = Color::hex(0xb5179e);
            k.fxMain = Color::hex(0x4cc9f0);
            k.fxAccent = Color::hex(0xf72585);
            k.mark = Color::hex(0x3a0ca3);
            return k;
        case 17:  // Royal: gold with ruby studs (the crown is a part)
            k.name = "royal";
            k.surface = paintSurface(k.name, [](float u, float t) {
                const float sheen = 0.5f + 0.5f * std::cos((t * 2.2f - 0.2f) * kPi);
                Color c = mix(Color::hex(0x9c6f00), Color::hex(0xffe169), sheen);
                // Comparing with 0.5 gives a hard edge exactly at the dot radius. Twelve across
                // means six rows, and the limit on t keeps the middle four, leaving the narrowing
                // poles plain.
                if (dots(u, t, 12, 0.18f, 81, 0.0f) > 0.5f && std::fabs(t - 0.5f) < 0.3f)
                    c = Color::hex(0xd00000);
                return c;
            });
            k.spec = Color::hex(0xfff3b0);
            k.fxMain = Color::hex(0xffd60a);
            k.fxAccent = Color::hex(0xd00000);
            k.mark = Color::hex(0xb08900);
            return k;
        case 18:  // Jubilee: confetti on white
            k.name = "jubilee";
            k.surface = paintSurface(k.name, [](float u, float t) {
                // The size must match the 0..4 that dots writes to `which`, as the index isn't
                // checked here. Being static, the table is built once, not for every texel.
                static const std::array<Color, 5> confetti = {
                    Color::hex(0xff595e), Color::hex(0xffca3a), Color::hex(0x8ac926),
                    Color::hex(0x1982c4), Color::hex(0x6a4c93)};
                int which = 0;
                const float d = dots(u, t, 20, 0.26f, 91, 0.5f, &which);
                return mix(Color::hex(0xfdfcdc), confetti[static_cast<size_t>(which)], d);
            });
            k.spec = Color{0.6f, 0.6f, 0.6f, 1};
            k.fxMain = Color::hex(0xff595e);
            k.fxAccent = Color::hex(0x1982c4);
            k.mark = Color::hex(0xffca3a);
            return k;
        default:  // Mystery: a grinning face under a question-mark cap colour
            k.name = "mystery";
            k.surface = paintSurface(k.name, [](float u, float t) {
                Color c = mix(Color::hex(0x2ec4b6), Color::hex(0x0f6e66), t);
                const float eyeL = frontDistance(u, t, -0.045f, -0.07f),
                            eyeR = frontDistance(u, t, 0.045f, -0.07f);
                if (eyeL < 0.045f || eyeR < 0.045f) c = kBlack;
                // The grin is the lower part of a circle of radius 0.17 centred at t = 0.48, its
                // lowest point at t = 0.65. The test on t cuts away the upper part, which would
                // otherwise close the ring around the eyes.
                const float r = frontDistance(u, t, 0, -0.02f);
                if (t > 0.5f && std::fabs(r - 0.17f) < 0.022f) c = kBlack;
                return c;
            });
            k.spec = Color::white();
            k.fxMain = Color::hex(0x2ec4b6);
            k.fxAccent = Color::hex(0xcbf3f0);
            k.mark = Color::hex(0x0f6e66);
            return k;
    }
}

// Makes a new material on every call, so recolouring one part leaves the others alone. An additive
// part is also marked transparent and unlit, as it stands for light and not for a lit surface.
MaterialRef partMaterial(const std::string& name, Color c, Color spec, bool additive = false) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    m->setColor("_SpecColor", spec);
    if (additive) {
        m->transparent = true;
        m->additive = true;
        m->unlit = true;
    }
    return m;
}

// Hangs one mesh with its material under `parent` as a child object, so it moves with the model.
void part(Scene& s, Transform& parent, const std::string& name, MeshRef mesh, MaterialRef mat) {
    GameObject* o = s.createObject(name, &parent);
    o->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
}

}  // namespace

// An id out of range gets the classic look. Each slot is filled once and never replaced, so the
// returned reference stays valid and callers may keep it. Filling a slot takes no lock, so call
// this from one thread.
const SkinLook& skinLook(int id) {
    static std::array<std::unique_ptr<SkinLook>, kSkinModels> looks;
    if (id < 0 || id >= kSkinModels) id = 0;
    auto& slot = looks[static_cast<size_t>(id)];
    if (!slot) slot = std::make_unique<SkinLook>(make(id));
    return *slot;
}

// `r` is the ball's radius, and nearly all sizes scale with it. Ids without a case add nothing.
// Each call creates new objects, so call it once per model or the parts double up.
void addSkinParts(Scene& s, Transform& model, int id, float r) {
    MeshBuilder b;
    switch (id) {
        case 6:  // pumpkin stem
            // Placed at 0.9 r, below the ball's top, so the stem's foot is sunk in the surface and
            // no gap shows.
            b.cylinder({0, r * 0.9f, 0}, r * 0.12f, r * 0.35f, 8);
            part(s, model, "stem", b.finish("pumpkin.stem"),
                 partMaterial("pumpkin.stem", Color::hex(0x386641), Color{0.2f, 0.3f, 0.2f, 1}));
            break;
        case 11:  // planet ring, tilted
            // The right-hand rotation acts first: 12 degrees about x, then -18 about z. Swapping
            // them would tilt the ring differently.
            b.placement =
                glm::mat4_cast(angleAxis(-18.0f, {0, 0, 1}) * angleAxis(12.0f, {1, 0, 0}));
            // The inner radius of 1.3 r leaves a clear gap around the ball. The thickness is fixed
            // and doesn't scale with r.
            b.annulusSector(0, 360, r * 1.3f, r * 1.75f, -0.015f, 0.015f, 48, 1.0f);
            part(s, model, "ring", b.finish("planet.ring"),
                 partMaterial("planet.ring", Color::hex(0xe9d8a6), Color::white()));
            break;
        case 9:   // lantern glow
        case 13:  // eclipse corona
            // A flat ring facing the camera just behind the ball: the ball never turns to face
            // elsewhere, so the glow reads as a halo from every height.
            b.placement = glm::translate(Mat4(1.0f), Vec3{0, 0, r * 0.2f}) *
                          glm::mat4_cast(angleAxis(90.0f, {1, 0, 0}));
            // The ball's cross-section 0.2 r behind its centre has radius sqrt(1 - 0.04) = 0.98 r,
            // so the inner edge meets the surface there with no gap.
            b.annulusSector(0, 360, r * 0.98f, r * (id == 13 ? 1.5f : 1.35f), -0.01f, 0.01f, 48,
                            1.0f);
            part(s, model, "halo", b.finish("skin.halo"),
                 partMaterial(
                     "skin.halo." + std::to_string(id),
                     id == 13 ? Color{1.0f, 0.5f, 0.05f, 0.6f} : Color{1.0f, 0.75f, 0.2f, 0.35f},
                     Color::white(), true));
            break;
        case 17: {  // crown
            // Five spikes 72 degrees apart on a circle of 0.38 r. The ball's surface is about
            // 0.925 r high there, so bases at 0.86 r are sunk into it.
            for (int k = 0; k < 5; ++k) {
                const float a = static_cast<float>(k) / 5.0f * 2.0f * kPi;
                b.cone({std::cos(a) * r * 0.38f, r * 0.86f, std::sin(a) * r * 0.38f}, r * 0.14f,
                       r * 0.4f, 6);
            }
            // The band goes into the same builder as the spikes, before finish, so the whole crown
            // is one mesh with one material.
            b.cylinder({0, r * 0.8f, 0}, r * 0.45f, r * 0.14f, 16);
            part(s, model, "crown", b.finish("royal.crown"),
                 partMaterial("royal.crown", Color::hex(0xffd60a), Color::white()));
            break;
        }
        default:
            break;
    }
}

}  // namespace rf
