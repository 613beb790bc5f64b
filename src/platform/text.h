// Text as the renderer asks for it: one request (string, size, style, wrapping, alignment) in, one
// RGBA bitmap out. The layout (rich-text colour runs, fallback fonts per character, wrapping,
// alignment, the outline) is shared; a back end only supplies the fonts: SDL2_ttf with fontconfig
// on the desktop, stb_truetype with the fonts packed into the build in a browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace rf {

struct TextRequest {
    std::string text;
    std::string family = "Sans";
    int pixelSize = 20;
    bool bold = false;
    bool outline = false;
    bool richText = true;
    int wrapWidth = 0;                 // pixels; 0 = no wrapping
    int alignment = 1;                 // 0 left, 1 centre, 2 right (lines within the block)
    Color baseColor = Color::white();  // colour of text outside colour tags
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

class TextRasterizer {
  public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False when the font library or every font failed to load (text is then skipped, with one
    // log line).
    bool ready() const;
    TextBitmap render(const TextRequest& request);
    // Paths of the fonts in the fallback chain, for diagnostics.
    std::vector<std::string> fontFiles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Splits rich text into runs of one colour. Malformed tags are kept as plain text.
struct ColorRun {
    std::string text;
    Color color;
    bool tagged = false;  // inside a colour tag
};
std::vector<ColorRun> parseRichText(const std::string& text, const Color& base, bool rich);

struct TextPoint {
    int x = 0;
    int top = 0;
};

// The fonts of a back end, as the shared layout uses them. A face is an index into the fallback
// chain; sizes are pixel sizes; metrics are whole pixels.
class FontSet {
  public:
    virtual ~FontSet() = default;
    // The first face of the chain that has a glyph for `cp` (0 when none has).
    virtual size_t faceFor(char32_t cp, int size) = 0;
    // False when the face cannot be used at this size (it is then skipped).
    virtual bool usable(size_t face, int size, bool bold) = 0;
    virtual int advance(size_t face, int size, bool bold, const std::string& utf8) = 0;
    virtual int ascent(size_t face, int size, bool bold) = 0;
    virtual int descent(size_t face, int size, bool bold) = 0;  // below the baseline, positive
    // Draws `utf8` in `color` over `dst` with the top of the face's ascent at each of the
    // `count` points of `at` (x, top): once for plain text, at eight offsets for an outline.
    virtual void draw(size_t face, int size, bool bold, const std::string& utf8, const Color& color,
                      TextBitmap& dst, const TextPoint* at, size_t count) = 0;
};

// Lays out and draws a request with `fonts`.
TextBitmap renderText(FontSet& fonts, const TextRequest& request);

// Straight-alpha "over" of an RGBA block (rows top to bottom, `pitch` bytes apart) into `dst`
// with its top-left corner at (x0, y0); what falls outside is clipped.
void blendOver(TextBitmap& dst, const uint8_t* src, int width, int height, int pitch, int x0,
               int y0);
// The same block laid at each of `count` corners in turn, as an outline lays a run.
void blendOver(TextBitmap& dst, const uint8_t* src, int width, int height, int pitch,
               const TextPoint* at, size_t count);

// UTF-8 decoding that never fails: a bad byte becomes U+FFFD and decoding goes on.
std::vector<char32_t> decodeUtf8(const std::string& s);

}  // namespace rf
