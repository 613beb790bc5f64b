#include "scene/canvas/ShopIcons.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/math.h"

namespace rf::canvas {
namespace {

// A round token in the icon's colour with a darker rim.
SpriteRef token(const char* name, Color fill) {
    constexpr int n = 64;
    auto tex = std::make_shared<Texture>();
    tex->name = std::string("shop.") + name;
    tex->width = tex->height = n;
    tex->rgba.resize(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f,
                        dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = clamp01((0.48f - d) * n);
            const float rim = d > 0.38f ? 0.7f : 1.0f;
            uint8_t* p = &tex->rgba[static_cast<size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(fill.r * rim * 255);
            p[1] = static_cast<uint8_t>(fill.g * rim * 255);
            p[2] = static_cast<uint8_t>(fill.b * rim * 255);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    tex->version = 1;
    auto sp = std::make_shared<Sprite>();
    sp->name = tex->name;
    sp->texture = tex;
    return sp;
}

}  // namespace

SpriteRef shopIcon(ShopIcon icon) {
    static const std::array<SpriteRef, 10> icons = {
        token("coin", Color::hex(0xffc93c)),    token("crown", Color::hex(0xf4a261)),
        token("stamina", Color::hex(0x2ec4b6)), token("revive", Color::hex(0xef476f)),
        token("noads", Color::hex(0x8d99ae)),   token("advert", Color::hex(0x4361ee)),
        token("lock", Color::hex(0x6c757d)),    token("boost", Color::hex(0xf77f00)),
        token("flash", Color::hex(0x4cc9f0)),   token("fireworks", Color::hex(0xf72585)),
    };
    return icons[static_cast<size_t>(icon)];
}

}  // namespace rf::canvas
