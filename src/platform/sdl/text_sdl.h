// Text rasterising through SDL2_ttf with fontconfig fallback fonts.
// What the port supports and does not is listed at the top of text_sdl.cpp.
#pragma once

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
    int wrapWidth = 0;     // pixels; 0 = no wrapping
    int alignment = 1;     // 0 left, 1 centre, 2 right (lines within the block)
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

    // False when SDL_ttf or every font failed to load (text is then skipped, with one log line).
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

}  // namespace rf
