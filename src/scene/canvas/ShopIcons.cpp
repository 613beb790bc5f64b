#include "scene/canvas/ShopIcons.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/math.h"
#include "scene/canvas/Icons.h"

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
    // Currencies and rewards use the canvas's painted icons, so a coin in the shop is the coin of
    // the menu and the HUD; the states the icon set has no picture for keep a plain token.
    switch (icon) {
        case ShopIcon::Coin:
            return iconSprite(Icon::Coin);
        case ShopIcon::Crown:
            return iconSprite(Icon::Crown);
        case ShopIcon::Stamina:
            return iconSprite(Icon::Stamina);
        case ShopIcon::Revive:
            return iconSprite(Icon::ReviveMoney);
        case ShopIcon::Lock:
            return iconSprite(Icon::Lock);
        case ShopIcon::Boost:
            return iconSprite(Icon::Boost);
        case ShopIcon::Flash:
            return iconSprite(Icon::Flash);
        default:
            break;
    }
    static const std::array<SpriteRef, 3> tokens = {
        token("noads", Color::hex(0x8d99ae)),
        token("advert", Color::hex(0x4361ee)),
        token("fireworks", Color::hex(0xf72585)),
    };
    switch (icon) {
        case ShopIcon::NoAds:
            return tokens[0];
        case ShopIcon::Advert:
            return tokens[1];
        default:
            return tokens[2];
    }
}

}  // namespace rf::canvas
