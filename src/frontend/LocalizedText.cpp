#include "frontend/LocalizedText.h"

#include <algorithm>

#include "framework/Debug.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "platform/utf8.h"

namespace rf {
namespace {

// The single capital of a code point, or the code point itself.
char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1: à..þ except ÷; ÿ -> Ÿ; µ -> Μ.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A: pairs of capital then small, with the odd run 0139..0148 and 0179..017E.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c & 1) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    // Greek: α..ω (final sigma too) and the accented small vowels.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    // Cyrillic: а..я, ѐ..џ, and the pairs of 0460..0481 and 048A..04BF.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return (c & 1) ? c - 1 : c;
    return c;
}

}  // namespace

Color Gradient::evaluate(float t) const {
    if (keys.empty()) return Color::white();
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

std::string upperCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(upperOf(b0));
            ++i;
            continue;
        }
        // Only two-byte sequences hold letters with a mapping here; decode those strictly and
        // copy everything else byte for byte.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            if ((b1 & 0xC0) == 0x80) {
                const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
                appendUtf8(out, upperOf(c));
                i += 2;
                continue;
            }
        }
        out += static_cast<char>(b0);
        ++i;
    }
    return out;
}

void LocalizedText::UpdateText() {
    Text* widget = gameObject()->getComponent<Text>();
    if (!widget) {
        Debug::LogWarning("[LocalizedText] " + gameObject()->name() + " has no text widget");
        return;
    }
    std::string shown = textID;
    if (randomColor) widget->color = colorRange.evaluate(Random::value());
    if (!XXX.empty()) {
        for (size_t at = shown.find("XXX"); at != std::string::npos; at = shown.find("XXX", at)) {
            shown.replace(at, 3, XXX);
            at += XXX.size();
        }
    }
    if (capitalized) shown = upperCaseUtf8(shown);
    widget->text = std::move(shown);
}

}  // namespace rf
