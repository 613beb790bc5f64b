// Text fonts through stb_truetype, from the fonts packed with the browser build; the layout is
// platform/text.cpp.
//
// Supports: the chain assets/fonts/ui.ttf (DejaVu Sans, Latin and Cyrillic), cjk.ttf (WenQuanYi
// Micro Hei, Chinese and Japanese), each subset at build time to the characters the game shows;
// bold from ui-bold.ttf, and for the CJK face a one-pixel double strike; kerning within a face;
// anti-aliased glyphs at any pixel size.
// Does not support: hinting, colour fonts, characters outside the packed subset (they are drawn
// as the face's missing-glyph box).

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/text.h"

namespace rf {

namespace {

// info keeps a pointer into data, so the bytes must stay in place while info is in use, and a
// copied Face needs stbtt_InitFont again.
struct Face {
    std::string file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Fails on a file that is missing, empty or not accepted by stb_truetype. The constructor then
// drops a regular face, or falls back to the double strike for a bold one.
bool loadFace(Face& f) {
    std::ifstream in(f.file, std::ios::binary);
    if (!in) return false;
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.data.empty()) return false;
    f.ok =
        stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0)) != 0;
    return f.ok;
}

}  // namespace

struct TextRasterizer::Impl : FontSet {
    // Faces in fallback order; each has a bold face (the same one when there is no bold file).
    std::vector<Face> regular;
    // Entry i belongs to regular[i]. The lists must grow together, since face(), advance() and
    // draw() index them without a check.
    std::vector<Face> bold;
    std::vector<bool> fakeBold;  // no bold file: strike twice
    // Scratch bitmap of the glyph being drawn, reused from glyph to glyph, so two draws must not
    // run on one Impl at once.
    std::vector<unsigned char> coverage;

    const Face& face(size_t i, bool b) const { return b ? bold[i] : regular[i]; }
    // size is the em height in pixels, not ascent plus descent. A face of 2048 units per em at
    // size 32 has the scale 1/64, so an advance of 1024 units is 16 pixels.
    float scale(size_t i, int size, bool b) const {
        return stbtt_ScaleForMappingEmToPixels(&face(i, b).info, static_cast<float>(size));
    }

    // Only the regular faces are searched, and the index found serves bold text too. Glyph index 0
    // means missing; when every face lacks the character, face 0 draws its box.
    size_t faceFor(char32_t cp, int /*size*/) override {
        for (size_t i = 0; i < regular.size(); ++i) {
            if (stbtt_FindGlyphIndex(&regular[i].info, static_cast<int>(cp)) != 0) return i;
        }
        return 0;
    }
    bool usable(size_t i, int size, bool /*bold*/) override {
        return i < regular.size() && size > 0;
    }

    int advance(size_t i, int size, bool b, const std::string& utf8) override {
        const Face& f = face(i, b);
        const float s = scale(i, size, b);
        float x = 0;
        char32_t prev = 0;
        for (char32_t cp : decodeUtf8(utf8)) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &adv, &lsb);
            if (prev)
                x += s * static_cast<float>(stbtt_GetCodepointKernAdvance(
                             &f.info, static_cast<int>(prev), static_cast<int>(cp)));
            x += s * static_cast<float>(adv);
            prev = cp;
        }
        // Widths add up as fractions and are rounded up once, so errors do not grow with the
        // length of the string. A sum of 10.2 gives 11, or 12 when the second strike needs its
        // extra pixel.
        return static_cast<int>(std::ceil(x)) + (b && fakeBold[i] ? 1 : 0);
    }
    int ascent(size_t i, int size, bool b) override {
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&face(i, b).info, &asc, &desc, &gap);
        return static_cast<int>(std::ceil(static_cast<float>(asc) * scale(i, size, b)));
    }
    int descent(size_t i, int size, bool b) override {
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&face(i, b).info, &asc, &desc, &gap);
        // Font descent is normally negative, below the baseline, and is returned as a positive
        // distance: -480 units at scale 1/64 give 7.5, rounded up to 8.
        return static_cast<int>(std::ceil(static_cast<float>(-desc) * scale(i, size, b)));
    }

    // Each glyph is rasterised once and then blended at all count points, so further copies of the
    // string cost only the blending. The pen moves exactly as in advance(); change kerning or
    // advances in both, or measured and drawn widths part.
    void draw(size_t i, int size, bool b, const std::string& utf8, const Color& color,
              TextBitmap& dst, const TextPoint* at, size_t count) override {
        const Face& f = face(i, b);
        const float s = scale(i, size, b);
        const int rise = ascent(i, size, b);
        const auto c8 = [](float v) {
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        const uint8_t rgb[3] = {c8(color.r), c8(color.g), c8(color.b)};
        const float alpha = std::clamp(color.a, 0.0f, 1.0f);
        const int strikes = b && fakeBold[i] ? 2 : 1;
        float pen = 0.0f;
        char32_t prev = 0;
        std::vector<uint8_t> rgba;
        std::vector<TextPoint> corners;
        for (char32_t cp : decodeUtf8(utf8)) {
            const int g = static_cast<int>(cp);
            if (prev)
                pen += s * static_cast<float>(
                               stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(prev), g));
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&f.info, g, &adv, &lsb);
            // The fraction of the pen goes into the rasterised shape and the whole part into the
            // corner below: a pen at 12.75 draws with shift 0.75 at column 12.
            const float shift = pen - std::floor(pen);
            int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&f.info, g, s, s, shift, 0, &bx0, &by0, &bx1, &by1);
            const int w = bx1 - bx0, h = by1 - by0;
            // A space has an empty box: nothing is blended, but the pen still advances.
            if (w > 0 && h > 0) {
                coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
                stbtt_MakeCodepointBitmapSubpixel(&f.info, coverage.data(), w, h, w, s, s, shift, 0,
                                                  g);
                rgba.assign(coverage.size() * 4, 0);
                for (size_t k = 0; k < coverage.size(); ++k) {
                    rgba[4 * k] = rgb[0];
                    rgba[4 * k + 1] = rgb[1];
                    rgba[4 * k + 2] = rgb[2];
                    // Colour stays unmultiplied and coverage scales only the alpha: coverage 128
                    // at alpha 0.5 gives 64.
                    rgba[4 * k + 3] =
                        static_cast<uint8_t>(static_cast<float>(coverage[k]) * alpha + 0.5f);
                }
                corners.clear();
                for (size_t p = 0; p < count; ++p) {
                    for (int k = 0; k < strikes; ++k) {
                        // The box is relative to the baseline, so by0 is usually negative. With x
                        // 10, pen 12.75 and bx0 1 the glyph starts at column 23, and a second
                        // strike at 24; with top 5, rise 20 and by0 -14 it starts at row 11.
                        corners.push_back({at[p].x + static_cast<int>(std::floor(pen)) + bx0 + k,
                                           at[p].top + rise + by0});
                    }
                }
                blendOver(dst, rgba.data(), w, h, w * 4, corners.data(), corners.size());
            }
            pen += s * static_cast<float>(adv);
            prev = cp;
        }
    }
};

TextRasterizer::TextRasterizer() : impl_(std::make_unique<Impl>()) {
    const std::string dir = Resources::assetsDir().string() + "/fonts/";
    struct Pair {
        const char* regular;
        const char* bold;
    };
    // This order is the fallback order. A face that fails to load is left out and the next one
    // takes its index.
    for (const Pair& p : {Pair{"ui.ttf", "ui-bold.ttf"}, Pair{"cjk.ttf", nullptr}}) {
        Face r{dir + p.regular};
        if (!loadFace(r)) {
            PlatformLog::error("text: cannot load the font " + r.file);
            continue;
        }
        Face b{p.bold ? dir + p.bold : r.file};
        const bool ownBold = p.bold && loadFace(b);
        // Also reached when a named bold file fails to load. The copy has to be taken before r is
        // moved from below.
        if (!ownBold) b = r;
        impl_->regular.push_back(std::move(r));
        impl_->bold.push_back(std::move(b));
        impl_->fakeBold.push_back(!ownBold);
    }
    // The font info points into its data; the vectors above moved, so point again.
    for (auto* list : {&impl_->regular, &impl_->bold}) {
        for (Face& f : *list) {
            // Needed above all for a bold face copied from the regular one, whose info still
            // points at the other face's bytes. It runs after the last push_back, when the faces
            // no longer move.
            stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0));
        }
    }
    if (impl_->regular.empty()) PlatformLog::error("text: no font loaded; text will not be drawn");
}

TextRasterizer::~TextRasterizer() = default;

bool TextRasterizer::ready() const {
    return !impl_->regular.empty();
}

std::vector<std::string> TextRasterizer::fontFiles() const {
    std::vector<std::string> out;
    for (const Face& f : impl_->regular)
        out.push_back(f.file);
    return out;
}

TextBitmap TextRasterizer::render(const TextRequest& req) {
    // Stops here with an empty bitmap when no face was loaded, because faceFor() would still
    // answer 0 and there would be no face at that index.
    if (!ready()) return {};
    return renderText(*impl_, req);
}

}  // namespace rf
