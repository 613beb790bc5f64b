// The shared text layout: colour runs, fallback faces per character, greedy wrapping, line
// alignment and the outline, over whichever FontSet the back end gives.
//
// Supports: Latin, Cyrillic, Chinese and Japanese in one string (each glyph run is drawn with the
// first face of the chain that has its glyphs); "<color=#rrggbb[aa]>...</color>" rich text;
// wrapping at spaces and between CJK characters; left, centre and right line alignment; a dark
// outline; explicit line breaks.
// Does not support: right-to-left scripts, shaping of complex scripts, <b>/<i>/<size> tags,
// kerning across a font change.

#include "platform/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/utf8.h"

namespace rf {

// Never fails: each byte that cannot start or complete a sequence becomes one U+FFFD, and decoding
// resumes at the next byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t cp = c;
        if (c < 0x80) {
            n = 0;
        } else if ((c >> 5) == 6) {
            // n counts the continuation bytes that must follow, and the mask keeps the payload
            // bits of the lead byte.
            n = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte without a lead (0x80 to 0xBF) and by 0xF8 and above.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string is rejected before anything past the end is
        // read.
        bool ok = i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29, which is U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so a good character behind a broken sequence survives: E2
            // 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

namespace {

// Characters a line may break before or after without a space (CJK ideographs, kana, fullwidth).
bool breaksFreely(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque: #ff8000 gives 1, 0.502, 0, 1.
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a bad colour leaves `out` untouched.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// Open colours form a stack, so a closing tag returns to the enclosing colour, or to `base` at the
// outermost level. A malformed tag stays in the text as ordinary characters.
std::vector<ColorRun> parseRichText(const std::string& text, const Color& base, bool rich) {
    std::vector<ColorRun> runs;
    auto add = [&](const std::string& s, const Color& c, bool tagged) {
        if (s.empty()) return;
        // Adjacent text joins the last run only if `tagged` matches too, so a tag that names the
        // base colour still gets its own run.
        if (!runs.empty() && runs.back().color == c && runs.back().tagged == tagged) {
            runs.back().text += s;
        } else {
            runs.push_back({s, c, tagged});
        }
    };
    if (!rich) {
        add(text, base, false);
        return runs;
    }
    std::vector<Color> stack;
    size_t i = 0;
    std::string plain;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t end = text.find('>', i);
            Color c;
            if (end != std::string::npos && parseHexColor(text.substr(i + 7, end - i - 7), c)) {
                // The text collected so far belongs to the colour in force before this tag, so it
                // is added before the push.
                add(plain, stack.empty() ? base : stack.back(), !stack.empty());
                plain.clear();
                stack.push_back(c);
                i = end + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && !stack.empty()) {
            // A closing tag with no colour open does not get here and is kept as text.
            add(plain, stack.back(), true);
            plain.clear();
            stack.pop_back();
            i += 8;
            continue;
        }
        plain += text[i++];
    }
    // A colour that is never closed lasts to the end of the text.
    add(plain, stack.empty() ? base : stack.back(), !stack.empty());
    return runs;
}

namespace {

// One straight-alpha "over" of a source pixel onto a destination pixel, in the float steps the
// pictures were made with; the shortcuts below reproduce them bit for bit. The three colour
// divisions and the alpha go as one four-lane vector: each lane does the same IEEE steps as
// the plain per-channel formula (the alpha lane is divided by one), so the bytes are equal.
// The four bytes are returned together: written one by one and read back as a word, they
// stalled the store-to-load forwarding of every remembered blend.
uint32_t blendPixel(const uint8_t* sp, const uint8_t* dp) {
    using F4 = float __attribute__((vector_size(16)));
    const float sa = static_cast<float>(sp[3]) / 255.0f;
    const float da = static_cast<float>(dp[3]) / 255.0f;
    const float rest = 1.0f - sa;
    const float oa = sa + da * rest;
    const F4 s = {static_cast<float>(sp[0]), static_cast<float>(sp[1]), static_cast<float>(sp[2]),
                  0.0f};
    const F4 d = {static_cast<float>(dp[0]), static_cast<float>(dp[1]), static_cast<float>(dp[2]),
                  0.0f};
    F4 c = (s * sa + d * da * rest) / F4{oa, oa, oa, 1.0f};
    c[3] = oa * 255.0f;
    uint8_t out[4];
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 255.0f));
    uint32_t word = 0;
    std::memcpy(&word, out, 4);
    return word;
}

// A text's outline is its run laid eight times over itself, so most blended pixels land on an
// empty one, where the result depends only on the source colour and alpha: a table answers
// those without the three divisions (a score's outline took the best part of a millisecond).
struct OntoEmpty {
    uint8_t color[256][256];  // [alpha][channel]
    uint8_t alpha[256];
    OntoEmpty() {
        for (int a = 1; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                const uint8_t src[4] = {static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)};
                const uint8_t empty[4] = {0, 0, 0, 0};
                uint8_t out[4];
                const uint32_t word = blendPixel(src, empty);
                std::memcpy(out, &word, 4);
                color[a][c] = out[0];
                alpha[a] = out[3];
            }
        }
    }
};

}  // namespace

void blendOver(TextBitmap& dst, const uint8_t* src, int width, int height, int pitch,
               const TextPoint* at, size_t count) {
    static const OntoEmpty onto;
    if (width <= 0 || height <= 0 || count == 0) return;
    // Most of a glyph run's pixels are clear, and an outline lays the run eight times: the runs
    // of visible pixels in each row are found once and only they are visited.
    struct Span {
        int from, to;
    };
    std::vector<Span> spans;
    std::vector<size_t> rowStart(static_cast<size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = src + static_cast<ptrdiff_t>(y) * pitch;
        rowStart[static_cast<size_t>(y)] = spans.size();
        for (int x = 0; x < width;) {
            while (x < width && row[4 * x + 3] == 0)
                ++x;
            const int from = x;
            while (x < width && row[4 * x + 3] != 0)
                ++x;
            if (x > from) spans.push_back({from, x});
        }
    }
    rowStart[static_cast<size_t>(height)] = spans.size();
    // A run's pixels meet the same few thousand source-and-destination pairs over and over (its
    // own colour over what its last offset left), so blends are remembered by their eight bytes.
    // No kept key is zero: a source of alpha zero is never blended.
    struct Remembered {
        uint64_t key = 0;
        uint32_t result = 0;
    };
    constexpr int kSlotBits = 11;
    std::vector<Remembered> seen(size_t{1} << kSlotBits);
    for (size_t p = 0; p < count; ++p) {
        const int x0 = at[p].x, y0 = at[p].top;
        const int xFrom = std::max(0, -x0), xTo = std::min(width, dst.width - x0);
        if (xFrom >= xTo) continue;
        for (int y = std::max(0, -y0); y < std::min(height, dst.height - y0); ++y) {
            const auto* row = src + static_cast<ptrdiff_t>(y) * pitch;
            uint8_t* line =
                &dst.rgba[4 * static_cast<size_t>(y0 + y) * static_cast<size_t>(dst.width)];
            for (size_t i = rowStart[static_cast<size_t>(y)];
                 i < rowStart[static_cast<size_t>(y) + 1]; ++i) {
                const int from = std::max(spans[i].from, xFrom), to = std::min(spans[i].to, xTo);
                for (int x = from; x < to; ++x) {
                    const uint8_t* sp = row + 4 * x;
                    uint8_t* out = line + 4 * static_cast<ptrdiff_t>(x0 + x);
                    const uint8_t a = sp[3];
                    if (a == 255) {  // opaque: the source itself, exactly
                        std::copy(sp, sp + 4, out);
                    } else if (out[3] == 0) {
                        // An empty destination's colour is multiplied by zero, whatever it holds.
                        for (int k = 0; k < 3; ++k)
                            out[k] = onto.color[a][sp[k]];
                        out[3] = onto.alpha[a];
                    } else {
                        uint32_t s = 0, d = 0;
                        std::memcpy(&s, sp, 4);
                        std::memcpy(&d, out, 4);
                        const uint64_t key = (static_cast<uint64_t>(s) << 32) | d;
                        Remembered& slot = seen[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
                        if (slot.key != key) {
                            slot.key = key;
                            slot.result = blendPixel(sp, out);
                        }
                        std::memcpy(out, &slot.result, 4);
                    }
                }
            }
        }
    }
}

void blendOver(TextBitmap& dst, const uint8_t* src, int width, int height, int pitch, int x0,
               int y0) {
    const TextPoint at{x0, y0};
    blendOver(dst, src, width, height, pitch, &at, 1);
}

namespace {

struct Piece {  // one glyph run: one font, one colour
    std::string utf8;
    size_t face = 0;
    Color color;
    int width = 0;
    bool space = false;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

}  // namespace

// Works in stages: the coloured runs become tokens, tokens are measured and packed into lines, the
// fonts in use set the line height and bitmap size, and the pieces are drawn last. Empty text or a
// size of zero or less returns the bitmap untouched.
TextBitmap renderText(FontSet& im, const TextRequest& req) {
    TextBitmap out;
    if (req.text.empty() || req.pixelSize <= 0) return out;
    const int size = std::clamp(req.pixelSize, 4, 400);

    // Tokens: words (no break inside), single spaces, single CJK characters, line breaks. Each
    // token is a list of pieces split wherever the font or the colour changes.
    struct Token {
        std::vector<Piece> pieces;
        int width = 0;
        bool space = false;
        bool newline = false;
    };
    std::vector<Token> tokens;
    Token cur;
    auto flush = [&] {
        // A line break has no pieces, so its flag must keep it; any other empty token is dropped,
        // which lets callers flush freely.
        if (!cur.pieces.empty() || cur.newline) tokens.push_back(std::move(cur));
        cur = Token{};
    };
    auto push = [&](char32_t cp, const Color& color) {
        size_t face = im.faceFor(cp, size);
        // A change of face or colour starts a new piece but not a new token, so it never creates a
        // place to wrap.
        if (cur.pieces.empty() || cur.pieces.back().face != face ||
            !(cur.pieces.back().color == color)) {
            cur.pieces.push_back({"", face, color, 0, false});
        }
        appendUtf8(cur.pieces.back().utf8, cp);
    };
    // `cur` carries over from one run to the next, so a word that changes colour halfway still
    // wraps as a whole.
    for (const ColorRun& run : parseRichText(req.text, req.baseColor, req.richText)) {
        for (char32_t cp : decodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                // The first flush ends the pending word, the second stores the break as a token of
                // its own.
                flush();
                cur.newline = true;
                flush();
            } else if (cp == ' ' || cp == '\t' || cp == 0x3000) {
                // U+3000 also lies in the range of breaksFreely, so it must be caught here first;
                // like a tab, it becomes one ordinary space.
                flush();
                push(' ', run.color);
                cur.space = true;
                flush();
            } else if (breaksFreely(cp)) {
                flush();
                push(cp, run.color);
                flush();
            } else {
                push(cp, run.color);
            }
        }
    }
    flush();

    for (Token& t : tokens) {
        for (Piece& p : t.pieces) {
            // A face that is not usable counts as zero width, in step with the drawing below,
            // which skips it.
            const int w =
                im.usable(p.face, size, req.bold) ? im.advance(p.face, size, req.bold, p.utf8) : 0;
            p.width = w;
            p.space = t.space;
            t.width += w;
        }
    }

    // Greedy line filling; spaces at the start of a wrapped line are dropped.
    std::vector<Line> lines(1);
    for (Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        // The test for line.width > 0 lets a token wider than the limit stand on a line of its own
        // instead of leaving an empty line before it. With a limit of 100, a line of 60 plus a
        // space of 10 cannot take a token of 40, so that token wraps.
        if (req.wrapWidth > 0 && line.width > 0 && line.width + t.width > req.wrapWidth &&
            !t.space) {
            // Trailing spaces are removed from the finished line so that centring and right
            // alignment use its visible width.
            while (!line.pieces.empty() && line.pieces.back().space) {
                line.width -= line.pieces.back().width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        // Fetched afresh, because emplace_back may have moved the lines and left `line` dangling.
        Line& target = lines.back();
        // The first line keeps its leading spaces; later lines lose them, also after an explicit
        // break.
        if (t.space && target.pieces.empty() && lines.size() > 1) continue;
        for (Piece& p : t.pieces)
            target.pieces.push_back(std::move(p));
        target.width += t.width;
    }

    const bool primary = im.usable(0, size, req.bold);
    // Without a usable first face the size itself stands in for the metrics, so blank lines still
    // have height.
    int ascent = primary ? im.ascent(0, size, req.bold) : size;
    int descent = primary ? im.descent(0, size, req.bold) : size / 4;
    // The tallest face used anywhere sets the height of all lines, which keeps them evenly spaced.
    for (const Line& l : lines) {
        for (const Piece& p : l.pieces) {
            if (im.usable(p.face, size, req.bold)) {
                ascent = std::max(ascent, im.ascent(p.face, size, req.bold));
                descent = std::max(descent, im.descent(p.face, size, req.bold));
            }
        }
    }
    const int lineHeight = ascent + descent;
    // Room on each side for the shifted outline copies: 2 pixels at size 28, and at least 1.
    const int pad = req.outline ? std::max(1, size / 14) : 0;
    // Starts at 1 so that text with no measurable width still gives a valid bitmap.
    int maxWidth = 1;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, l.width);
    out.width = maxWidth + 2 * pad;
    out.height = lineHeight * static_cast<int>(lines.size()) + 2 * pad;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);

    // The outline is the run drawn dark at eight offsets under the run itself: the same for
    // every font of the chain, with no outline-metric differences between them.
    static const int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                    {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    // All outlines are drawn in pass 0 before any text in pass 1; otherwise the outline of one
    // piece would darken the edge of its neighbour.
    for (int pass = req.outline ? 0 : 1; pass < 2; ++pass) {
        int y = pad;
        for (const Line& l : lines) {
            // For a line of 60 in a width of 100 the offset is 0 for left, 40 for right and 20 for
            // every other value, which centres.
            int x = pad + (req.alignment == 0   ? 0
                           : req.alignment == 2 ? maxWidth - l.width
                                                : (maxWidth - l.width) / 2);
            for (const Piece& p : l.pieces) {
                if (im.usable(p.face, size, req.bold) && !p.space) {
                    // The outline takes its alpha from the text, so the two fade together.
                    Color c = pass == 0 ? Color(0.05f, 0.05f, 0.1f, p.color.a * 0.9f) : p.color;
                    // Puts every face on one baseline: with a line ascent of 20, a face whose
                    // ascent is 16 starts 4 pixels lower.
                    int base = y + ascent - im.ascent(p.face, size, req.bold);
                    if (pass == 0) {
                        TextPoint ring[8];
                        for (size_t k = 0; k < 8; ++k)
                            ring[k] = {x + kRing[k][0] * pad, base + kRing[k][1] * pad};
                        im.draw(p.face, size, req.bold, p.utf8, c, out, ring, 8);
                    } else {
                        const TextPoint at{x, base};
                        im.draw(p.face, size, req.bold, p.utf8, c, out, &at, 1);
                    }
                }
                // Spaces are not drawn but still move x on.
                x += p.width;
            }
            y += lineHeight;
        }
    }
    return out;
}

}  // namespace rf
