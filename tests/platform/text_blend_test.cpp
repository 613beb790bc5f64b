// The text bitmaps' "over": its shortcuts for opaque sources and empty destinations must give
// the very bytes of the plain float formula, or every outlined text shifts by a level here and
// there, and clipping must keep writes inside the bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace rf {
namespace {

using Pixel = std::array<uint8_t, 4>;

// The formula written out plainly, per pixel, as the pictures were first made.
Pixel plainOver(const Pixel& s, const Pixel& d) {
    Pixel out = d;
    float sa = static_cast<float>(s[3]) / 255.0f;
    if (sa <= 0.0f) return out;
    float da = static_cast<float>(d[3]) / 255.0f;
    float oa = sa + da * (1.0f - sa);
    for (int k = 0; k < 3; ++k) {
        float c =
            (static_cast<float>(s[k]) * sa + static_cast<float>(d[k]) * da * (1.0f - sa)) / oa;
        out[k] = static_cast<uint8_t>(std::clamp(c, 0.0f, 255.0f));
    }
    out[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
    return out;
}

TEST(TextBlend, EveryAlphaPairGivesThePlainFormulasBytes) {
    // Every source alpha over every destination alpha, with colours at the ends and in between
    // (an empty destination still holding a colour too: the outline leaves such pixels behind).
    const uint8_t colours[] = {0, 1, 13, 127, 128, 200, 254, 255};
    TextBitmap dst;
    dst.width = 256;
    dst.height = 256;
    std::vector<uint8_t> src(256 * 256 * 4);
    for (uint8_t sc : colours) {
        for (uint8_t dc : colours) {
            dst.rgba.assign(src.size(), 0);
            for (int sa = 0; sa < 256; ++sa) {
                for (int da = 0; da < 256; ++da) {
                    const size_t i = 4 * (static_cast<size_t>(sa) * 256 + static_cast<size_t>(da));
                    src[i] = sc;
                    src[i + 1] = static_cast<uint8_t>(255 - sc);
                    src[i + 2] = static_cast<uint8_t>(sc / 2);
                    src[i + 3] = static_cast<uint8_t>(sa);
                    dst.rgba[i] = dc;
                    dst.rgba[i + 1] = static_cast<uint8_t>(dc / 3);
                    dst.rgba[i + 2] = static_cast<uint8_t>(255 - dc);
                    dst.rgba[i + 3] = static_cast<uint8_t>(da);
                }
            }
            const std::vector<uint8_t> before = dst.rgba;
            blendOver(dst, src.data(), 256, 256, 256 * 4, 0, 0);
            int wrong = 0;
            for (size_t i = 0; i < src.size() && wrong < 5; i += 4) {
                const Pixel s{src[i], src[i + 1], src[i + 2], src[i + 3]};
                const Pixel d{before[i], before[i + 1], before[i + 2], before[i + 3]};
                const Pixel want = plainOver(s, d);
                const Pixel got{dst.rgba[i], dst.rgba[i + 1], dst.rgba[i + 2], dst.rgba[i + 3]};
                if (got != want) {
                    ++wrong;
                    ADD_FAILURE() << "source " << int(sc) << " alpha " << int(s[3])
                                  << " over destination " << int(dc) << " alpha " << int(d[3]);
                }
            }
        }
    }
}

TEST(TextBlend, ABlockLaidAtManyCornersMatchesLayingItOnceAtEachInTurn) {
    // An outline's shape: a glyph-like block with clear gaps, soft edges and a translucent body,
    // laid at eight offsets around a corner, then the opaque-edged fill over it, partly off the
    // bitmap. The remembered blends and the visible-span walk must not change a byte.
    constexpr int w = 23, h = 17;
    std::vector<uint8_t> dark(w * h * 4), fill(w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = 4 * static_cast<size_t>(y * w + x);
            const bool gap = x % 7 == 3 || y == 0;
            const auto edge = static_cast<uint8_t>((x * 37 + y * 11) % 256);
            dark[i] = 13;
            dark[i + 1] = 13;
            dark[i + 2] = 26;
            dark[i + 3] = gap ? 0 : (x % 7 == 2 || x % 7 == 4) ? edge : 230;
            fill[i] = fill[i + 1] = fill[i + 2] = 255;
            fill[i + 3] = gap ? 0 : (x % 7 == 2 || x % 7 == 4) ? edge : 255;
        }
    }
    std::vector<TextPoint> ring;
    for (int dy : {-2, 0, 2})
        for (int dx : {-2, 0, 2})
            if (dx || dy) ring.push_back({4 + dx, -3 + dy});
    const TextPoint centre{4, -3};

    TextBitmap fast, plain;
    fast.width = plain.width = 24;
    fast.height = plain.height = 15;
    fast.rgba.assign(24 * 15 * 4, 0);
    plain.rgba = fast.rgba;
    blendOver(fast, dark.data(), w, h, w * 4, ring.data(), ring.size());
    blendOver(fast, fill.data(), w, h, w * 4, &centre, 1);
    auto layOnce = [&](const std::vector<uint8_t>& block, TextPoint at) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int dx = at.x + x, dy = at.top + y;
                if (dx < 0 || dy < 0 || dx >= plain.width || dy >= plain.height) continue;
                const size_t si = 4 * static_cast<size_t>(y * w + x);
                const size_t di = 4 * static_cast<size_t>(dy * plain.width + dx);
                const Pixel s{block[si], block[si + 1], block[si + 2], block[si + 3]};
                const Pixel d{plain.rgba[di], plain.rgba[di + 1], plain.rgba[di + 2],
                              plain.rgba[di + 3]};
                const Pixel o = plainOver(s, d);
                std::copy(o.begin(), o.end(), plain.rgba.begin() + static_cast<ptrdiff_t>(di));
            }
        }
    };
    for (const TextPoint& at : ring)
        layOnce(dark, at);
    layOnce(fill, centre);
    EXPECT_EQ(fast.rgba, plain.rgba);
}

TEST(TextBlend, BlocksReachingPastAnyEdgeAreClipped) {
    struct Case {
        const char* name;
        int x0, y0;
        int painted;  // destination pixels the 3 x 3 opaque block lands on
    };
    const Case cases[] = {
        {"inside", 1, 1, 9},          {"over the left and top", -1, -1, 4},
        {"over the right", 3, 0, 6},  {"over the bottom", 0, 3, 3},
        {"past the right", 5, 0, 0},  {"past the left", -3, 0, 0},
        {"past the bottom", 0, 5, 0},
    };
    const std::vector<uint8_t> block(3 * 3 * 4, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextBitmap dst;
        dst.width = 5;
        dst.height = 4;
        dst.rgba.assign(5 * 4 * 4, 0);
        blendOver(dst, block.data(), 3, 3, 3 * 4, c.x0, c.y0);
        int painted = 0;
        for (int y = 0; y < dst.height; ++y) {
            for (int x = 0; x < dst.width; ++x) {
                const bool inBlock = x >= c.x0 && x < c.x0 + 3 && y >= c.y0 && y < c.y0 + 3;
                const uint8_t a = dst.rgba[4 * static_cast<size_t>(y * dst.width + x) + 3];
                EXPECT_EQ(a, inBlock ? 255 : 0) << "at " << x << "," << y;
                painted += a == 255;
            }
        }
        EXPECT_EQ(painted, c.painted);
    }
}

}  // namespace
}  // namespace rf
