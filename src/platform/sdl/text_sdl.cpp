// Text rasterising through SDL2_ttf with fontconfig fallback fonts.
//
// Supports: Latin, Cyrillic, Chinese and Japanese in one string (each glyph run is drawn with the
// first font of the chain that has its glyphs: the requested family, DejaVu Sans, WenQuanYi Micro
// Hei, then whatever fontconfig offers for zh, ja and ko); "<color=#rrggbb[aa]>...</color>" rich
// text; wrapping at spaces and between CJK characters; left, centre and right line alignment;
// synthetic bold; a dark outline; explicit line breaks.
// Does not support: right-to-left scripts, shaping of complex scripts, <b>/<i>/<size> tags,
// kerning across a font change.

#include "platform/sdl/text_sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "platform/log.h"
#include "platform/utf8.h"

namespace rf {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// UTF-8 decoding that never fails: a bad byte becomes U+FFFD and decoding goes on.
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
            n = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}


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
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

std::vector<ColorRun> parseRichText(const std::string& text, const Color& base, bool rich) {
    std::vector<ColorRun> runs;
    auto add = [&](const std::string& s, const Color& c, bool tagged) {
        if (s.empty()) return;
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
                add(plain, stack.empty() ? base : stack.back(), !stack.empty());
                plain.clear();
                stack.push_back(c);
                i = end + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && !stack.empty()) {
            add(plain, stack.back(), true);
            plain.clear();
            stack.pop_back();
            i += 8;
            continue;
        }
        plain += text[i++];
    }
    add(plain, stack.empty() ? base : stack.back(), !stack.empty());
    return runs;
}

struct TextRasterizer::Impl {
    struct Face {
        std::string file;
        int index = 0;
    };
    std::vector<Face> chain;  // fallback order
    std::map<std::tuple<size_t, int, bool>, TTF_Font*> fonts;
    bool ok = false;
    bool fcStarted = false;
    // The rest of the chain (fontconfig's matches, the CJK fonts among them) is looked up only
    // when a glyph is missing from every font found so far: asking fontconfig costs more than
    // everything else the first frame does, and Latin text never needs it.
    bool chainComplete = false;
    std::set<std::pair<std::string, int>> seen;

    ~Impl() {
        for (auto& [_, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
        if (ok) TTF_Quit();
        if (fcStarted) FcFini();
    }

    // The first fonts: the one shipped with the game, else DejaVu Sans where Debian puts it.
    // Without either, the whole chain at once.
    void findFirstFonts() {
        auto exists = [](const std::string& file) {
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            if (rw) SDL_RWclose(rw);
            return rw != nullptr;
        };
        const std::string shipped = std::string(RINGFALL_SOURCE_ASSETS) + "/fonts/ui.ttf";
        for (const std::string& file : {shipped, std::string(kDejaVuSans)}) {
            if (exists(file) && seen.insert({file, 0}).second) chain.push_back({file, 0});
        }
        if (chain.empty()) findFonts("Sans");
    }

    void findFonts(const std::string& family) {
        if (chainComplete) return;
        chainComplete = true;
        if (!FcInit()) {
            PlatformLog::error("text: fontconfig did not initialise; no fallback fonts");
            return;
        }
        fcStarted = true;
        auto addMatch = [&](const std::string& pattern, bool requireFamily) {
            FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
            if (!p) return;
            FcConfigSubstitute(nullptr, p, FcMatchPattern);
            FcDefaultSubstitute(p);
            FcResult result;
            FcPattern* m = FcFontMatch(nullptr, p, &result);
            FcPatternDestroy(p);
            if (!m) return;
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            int index = 0;
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
                bool familyOk = true;
                if (requireFamily && FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) {
                    std::string want = pattern.substr(0, pattern.find(':'));
                    familyOk = strcasecmp(reinterpret_cast<const char*>(fam), want.c_str()) == 0;
                }
                std::string f(reinterpret_cast<const char*>(file));
                if (familyOk && seen.insert({f, index}).second) chain.push_back({f, index});
            }
            FcPatternDestroy(m);
        };
        addMatch(family == "Sans" || family.empty() ? "DejaVu Sans" : family, false);
        addMatch("DejaVu Sans", true);
        addMatch("WenQuanYi Micro Hei", true);
        addMatch(":lang=zh-cn", false);
        addMatch(":lang=ja", false);
        addMatch(":lang=ko", false);
    }

    TTF_Font* font(size_t face, int size, bool bold) {
        auto key = std::make_tuple(face, size, bold);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(chain[face].file.c_str(), size, chain[face].index);
        if (!f) {
            PlatformLog::error("text: cannot open font " + chain[face].file + ": " + TTF_GetError());
        } else {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        fonts[key] = f;
        return f;
    }

    size_t faceFor(char32_t cp, int size) {
        for (size_t i = 0; i < chain.size(); ++i) {
            TTF_Font* f = font(i, size, false);
            if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return i;
            if (i + 1 == chain.size() && !chainComplete) findFonts("Sans");
        }
        return 0;
    }
};

TextRasterizer::TextRasterizer() : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        PlatformLog::error(std::string("text: SDL_ttf did not initialise: ") + TTF_GetError());
        return;
    }
    impl_->ok = true;
    impl_->findFirstFonts();
    if (impl_->chain.empty()) PlatformLog::error("text: no font found; text will not be drawn");
}

TextRasterizer::~TextRasterizer() = default;

bool TextRasterizer::ready() const { return impl_->ok && !impl_->chain.empty(); }

std::vector<std::string> TextRasterizer::fontFiles() const {
    std::vector<std::string> out;
    for (const auto& f : impl_->chain) out.push_back(f.file);
    return out;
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

// Straight-alpha "over" of an SDL surface (any format) into the RGBA block.
void composite(TextBitmap& dst, SDL_Surface* src, int x0, int y0) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst.height) continue;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* sp = row + 4 * x;
            uint8_t* dp = &dst.rgba[4 * (static_cast<size_t>(dy) * static_cast<size_t>(dst.width) +
                                         static_cast<size_t>(dx))];
            float sa = static_cast<float>(sp[3]) / 255.0f;
            if (sa <= 0.0f) continue;
            float da = static_cast<float>(dp[3]) / 255.0f;
            float oa = sa + da * (1.0f - sa);
            for (int k = 0; k < 3; ++k) {
                float c = (static_cast<float>(sp[k]) * sa +
                           static_cast<float>(dp[k]) * da * (1.0f - sa)) / oa;
                dp[k] = static_cast<uint8_t>(std::clamp(c, 0.0f, 255.0f));
            }
            dp[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

SDL_Color toSdl(const Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

TextBitmap TextRasterizer::render(const TextRequest& req) {
    TextBitmap out;
    if (!ready() || req.text.empty() || req.pixelSize <= 0) return out;
    Impl& im = *impl_;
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
        if (!cur.pieces.empty() || cur.newline) tokens.push_back(std::move(cur));
        cur = Token{};
    };
    auto push = [&](char32_t cp, const Color& color) {
        size_t face = im.faceFor(cp, size);
        if (cur.pieces.empty() || cur.pieces.back().face != face || !(cur.pieces.back().color == color)) {
            cur.pieces.push_back({"", face, color, 0, false});
        }
        appendUtf8(cur.pieces.back().utf8, cp);
    };
    for (const ColorRun& run : parseRichText(req.text, req.baseColor, req.richText)) {
        for (char32_t cp : decodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                flush();
                cur.newline = true;
                flush();
            } else if (cp == ' ' || cp == '\t' || cp == 0x3000) {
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
            TTF_Font* f = im.font(p.face, size, req.bold);
            int w = 0, h = 0;
            if (f) TTF_SizeUTF8(f, p.utf8.c_str(), &w, &h);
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
        if (req.wrapWidth > 0 && line.width > 0 && line.width + t.width > req.wrapWidth && !t.space) {
            while (!line.pieces.empty() && line.pieces.back().space) {
                line.width -= line.pieces.back().width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        Line& target = lines.back();
        if (t.space && target.pieces.empty() && lines.size() > 1) continue;
        for (Piece& p : t.pieces) target.pieces.push_back(std::move(p));
        target.width += t.width;
    }

    TTF_Font* primary = im.font(0, size, req.bold);
    int ascent = primary ? TTF_FontAscent(primary) : size;
    int descent = primary ? -TTF_FontDescent(primary) : size / 4;
    for (const Line& l : lines) {
        for (const Piece& p : l.pieces) {
            if (TTF_Font* f = im.font(p.face, size, req.bold)) {
                ascent = std::max(ascent, TTF_FontAscent(f));
                descent = std::max(descent, -TTF_FontDescent(f));
            }
        }
    }
    const int lineHeight = ascent + descent;
    const int pad = req.outline ? std::max(1, size / 14) : 0;
    int maxWidth = 1;
    for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);
    out.width = maxWidth + 2 * pad;
    out.height = lineHeight * static_cast<int>(lines.size()) + 2 * pad;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);

    // The outline is the run drawn dark at eight offsets under the run itself: the same for
    // every font of the chain, with no outline-metric differences between them.
    static const int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int pass = req.outline ? 0 : 1; pass < 2; ++pass) {
        int y = pad;
        for (const Line& l : lines) {
            int x = pad + (req.alignment == 0 ? 0
                           : req.alignment == 2 ? maxWidth - l.width
                                                : (maxWidth - l.width) / 2);
            for (const Piece& p : l.pieces) {
                TTF_Font* f = im.font(p.face, size, req.bold);
                if (f && !p.space) {
                    Color c = pass == 0 ? Color(0.05f, 0.05f, 0.1f, p.color.a * 0.9f) : p.color;
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.utf8.c_str(), toSdl(c))) {
                        int base = y + ascent - TTF_FontAscent(f);
                        if (pass == 0) {
                            for (const auto& o : kRing) composite(out, s, x + o[0] * pad, base + o[1] * pad);
                        } else {
                            composite(out, s, x, base);
                        }
                        SDL_FreeSurface(s);
                    }
                }
                x += p.width;
            }
            y += lineHeight;
        }
    }
    return out;
}

}  // namespace rf
