// Text fonts through SDL2_ttf with fontconfig fallback fonts; the layout is platform/text.cpp.
//
// Supports: the fallback chain the requested family, DejaVu Sans, WenQuanYi Micro Hei, then
// whatever fontconfig offers for zh, ja and ko (a font shipped in assets/fonts/ui.ttf first);
// light hinting; synthetic bold.
// Does not support: fonts that fontconfig does not know, bitmap fonts.

#include "platform/sdl/text_sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/log.h"

namespace rf {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SDL_Color toSdl(const Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

struct TextRasterizer::Impl : FontSet {
    struct Face {
        std::string file;
        int index = 0;
    };
    std::vector<Face> chain;  // fallback order
    // A few open fonts per face, each set to one size and weight: a font resized drops its glyph
    // cache (about 150 us to rebuild for a score), and the run alternates between a couple of
    // sizes, while a font opened for every size held its own face tables, shaper and glyph cache
    // (thirty-odd of them in a few minutes of play, megabytes together; each about 250 KiB).
    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
        bool bold = false;
        long lastUsed = 0;
    };
    static constexpr size_t kSizesPerFace = 3;
    std::map<size_t, std::vector<OpenFont>> fonts;
    long uses = 0;
    bool ok = false;
    bool fcStarted = false;
    // The rest of the chain (fontconfig's matches, the CJK fonts among them) is looked up only
    // when a glyph is missing from every font found so far: asking fontconfig costs more than
    // everything else the first frame does, and Latin text never needs it.
    bool chainComplete = false;
    std::set<std::pair<std::string, int>> seen;

    ~Impl() {
        for (auto& [_, open] : fonts)
            for (OpenFont& f : open)
                if (f.font) TTF_CloseFont(f.font);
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

    TTF_Font* open(size_t face, int size) {
        TTF_Font* f = TTF_OpenFontIndex(chain[face].file.c_str(), size, chain[face].index);
        if (!f) {
            PlatformLog::error("text: cannot open font " + chain[face].file + ": " +
                               TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        return f;
    }

    TTF_Font* font(size_t face, int size, bool bold) {
        std::vector<OpenFont>& open = fonts[face];
        OpenFont* pick = nullptr;
        for (OpenFont& f : open)
            if (f.size == size && f.bold == bold) pick = &f;
        if (!pick && open.size() < kSizesPerFace) {
            // A face that failed to open once is not retried for every glyph.
            if (!open.empty() && !open.front().font) return nullptr;
            open.push_back({this->open(face, size), size, false, 0});
            pick = &open.back();
        }
        if (!pick) {  // the least recently used one is resized
            pick = &*std::min_element(
                open.begin(), open.end(),
                [](const OpenFont& a, const OpenFont& b) { return a.lastUsed < b.lastUsed; });
        }
        pick->lastUsed = ++uses;
        if (!pick->font) return nullptr;
        if (pick->size != size && TTF_SetFontSize(pick->font, size) == 0) pick->size = size;
        if (pick->bold != bold) {
            TTF_SetFontStyle(pick->font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            pick->bold = bold;
        }
        return pick->font;
    }

    // Whether a face has a glyph does not depend on its size: any open font of it answers.
    TTF_Font* anyFont(size_t face, int size) {
        auto it = fonts.find(face);
        if (it != fonts.end() && !it->second.empty()) return it->second.front().font;
        return font(face, size, false);
    }

    size_t faceFor(char32_t cp, int size) override {
        for (size_t i = 0; i < chain.size(); ++i) {
            TTF_Font* f = anyFont(i, size);
            if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return i;
            if (i + 1 == chain.size() && !chainComplete) findFonts("Sans");
        }
        return 0;
    }

    bool usable(size_t face, int size, bool bold) override {
        return font(face, size, bold) != nullptr;
    }
    int advance(size_t face, int size, bool bold, const std::string& utf8) override {
        int w = 0, h = 0;
        TTF_SizeUTF8(font(face, size, bold), utf8.c_str(), &w, &h);
        return w;
    }
    int ascent(size_t face, int size, bool bold) override {
        return TTF_FontAscent(font(face, size, bold));
    }
    int descent(size_t face, int size, bool bold) override {
        return -TTF_FontDescent(font(face, size, bold));
    }
    void draw(size_t face, int size, bool bold, const std::string& utf8, const Color& color,
              TextBitmap& dst, const TextPoint* at, size_t count) override {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font(face, size, bold), utf8.c_str(), toSdl(color));
        if (!s) return;
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
            SDL_LockSurface(rgba);
            blendOver(dst, static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch,
                      at, count);
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(s);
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

bool TextRasterizer::ready() const {
    return impl_->ok && !impl_->chain.empty();
}

std::vector<std::string> TextRasterizer::fontFiles() const {
    std::vector<std::string> out;
    for (const auto& f : impl_->chain)
        out.push_back(f.file);
    return out;
}

TextBitmap TextRasterizer::render(const TextRequest& req) {
    if (!ready()) return {};
    return renderText(*impl_, req);
}

}  // namespace rf
