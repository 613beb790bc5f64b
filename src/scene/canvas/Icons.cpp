/*
 * Draws the icons from shapes and hands them out as cached sprites, along with the images and
 * buttons that show them. A request for a sprite makes only a texture with a name, a size and a
 * paint callback; the pixels are made when that callback runs, through a temporary Painter.
 * paintIcon holds the drawing for each Icon, skinBall the one for a skin without a picture. The
 * caches are static, so callers asking for the same icon share one Sprite, and a change made to it
 * shows wherever it is used.
 */
#include "scene/canvas/Icons.h"

#include <array>
#include <cmath>
#include <map>

#include "scene/SkinLooks.h"
#include "scene/SkinPortrait.h"
#include "scene/canvas/IconPainter.h"

namespace rf::canvas {

using namespace paint;

namespace {

// Used for both the Painter and the declared texture size, which have to agree or the byte count
// would not match width and height.
constexpr int kIconPixels = 192;
const Color W = Color::white();

// Alpha is left alone. A factor above 1 may push a channel past 1; Painter::texture clamps it when
// it writes the bytes.
Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The lightning bolt shared by the stamina and flash icons.
Sdf bolt() {
    return polygon({{0.56f, 0.12f},
                    {0.28f, 0.55f},
                    {0.47f, 0.55f},
                    {0.42f, 0.88f},
                    {0.73f, 0.44f},
                    {0.53f, 0.44f}});
}

void gear(Painter& p) {
    // Eight copies of one upright tooth are turned about the centre in steps of 45 degrees. A
    // tooth spans 0.2 to 0.4 from the centre, so its foot is buried in the 0.27 disc and no gap
    // shows. Uniting first and filling once keeps soft edges from being blended over one another.
    Sdf body = circle({0.5f, 0.5f}, 0.27f);
    for (int i = 0; i < 8; ++i) {
        body = unite(body, rotated(roundRect({0.435f, 0.1f}, {0.565f, 0.3f}, 0.03f), {0.5f, 0.5f},
                                   45.0f * static_cast<float>(i)));
    }
    p.fill(subtract(body, circle({0.5f, 0.5f}, 0.11f)), W);
}

void flame(Painter& p, Color outer, Color inner) {
    // A round bottom with a pointed tip. The triangle's base sits 0.2 r above the centre, where
    // the circle reaches about 0.98 r to each side; at 0.97 r the base corners stay just inside it
    // and the outline has no step.
    auto drop = [](float cx, float cy, float r, float tipY) {
        return unite(circle({cx, cy}, r), polygon({{cx - r * 0.97f, cy - r * 0.2f},
                                                   {cx, tipY},
                                                   {cx + r * 0.97f, cy - r * 0.2f}}));
    };
    p.fill(unite(drop(0.5f, 0.62f, 0.27f, 0.06f), drop(0.33f, 0.6f, 0.12f, 0.3f)), outer);
    // A clear inner colour skips the second drop; the Flame icon uses this and cuts its own hole
    // instead.
    if (inner.a > 0) p.fill(drop(0.52f, 0.7f, 0.14f, 0.36f), inner);
}

void podium(Painter& p) {
    p.fill(roundRect({0.37f, 0.42f}, {0.63f, 0.88f}, 0.03f), W);
    p.fill(roundRect({0.09f, 0.58f}, {0.35f, 0.88f}, 0.03f), shade(W, 0.82f));
    p.fill(roundRect({0.65f, 0.66f}, {0.91f, 0.88f}, 0.03f), shade(W, 0.7f));
    // a star over the winner's step
    std::vector<Vec2> star;
    // Ten points, a tenth of a turn apart, alternate between the outer and inner radius. Starting
    // at -90 degrees puts the first tip straight up: i = 0 gives (0.5, 0.09).
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * static_cast<float>(i) / 5.0f - kPi / 2;
        const float r = i % 2 == 0 ? 0.15f : 0.065f;
        star.push_back({0.5f + r * std::cos(a), 0.24f + r * std::sin(a)});
    }
    p.fill(polygon(star), W);
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * static_cast<float>(i) / 5.0f - kPi / 2;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

void speaker(Painter& p) {
    p.fill(polygon({{0.12f, 0.38f},
                    {0.3f, 0.38f},
                    {0.52f, 0.18f},
                    {0.52f, 0.82f},
                    {0.3f, 0.62f},
                    {0.12f, 0.62f}}),
           W);
}

void heart(Painter& p, Color c) {
    const Sdf h = unite(unite(circle({0.33f, 0.38f}, 0.2f), circle({0.67f, 0.38f}, 0.2f)),
                        polygon({{0.14f, 0.45f}, {0.5f, 0.88f}, {0.86f, 0.45f}, {0.5f, 0.3f}}));
    p.fill(h, c);
}

// A ball in a fresh coat: its colour with a light stripe, a darker underside and a shine.
void skinBall(Painter& p, Color body) {
    // Later layers cover earlier ones, so the order matters: the opaque underside hides the stripe
    // where the two meet on the left, and the shine goes on last. Stripe and underside are
    // intersected with the ball to keep them within its outline.
    const Sdf ball = circle({0.5f, 0.5f}, 0.42f);
    p.fill(ball, body);
    p.fill(
        intersect(ball, rotated(roundRect({0.0f, 0.44f}, {1.0f, 0.56f}, 0.0f), {0.5f, 0.5f}, -30)),
        Color{1, 1, 1, 0.45f});
    p.fill(intersect(ball, halfPlane({1.0f, 0.9f}, {0.0f, 0.72f})), shade(body, 0.75f));
    p.fill(circle({0.36f, 0.32f}, 0.08f), Color{1, 1, 1, 0.8f});
}

// Expects a fresh Painter, since fills go over whatever is there and a cut removes all the layers
// under it. Within a case the cuts come after the fills they open up; moved earlier, they would be
// painted shut.
void paintIcon(Icon icon, Painter& p) {
    switch (icon) {
        case Icon::Gear:
            gear(p);
            break;
        case Icon::Flame:
            flame(p, W, Color::clear());
            // The hole is cut rather than painted so that whatever lies behind the icon shows
            // through the white flame.
            p.cut(unite(circle({0.52f, 0.72f}, 0.1f),
                        polygon({{0.43f, 0.7f}, {0.52f, 0.45f}, {0.61f, 0.7f}})));
            break;
        case Icon::Podium:
            podium(p);
            break;
        case Icon::Info:
            p.fill(subtract(circle({0.5f, 0.5f}, 0.4f), circle({0.5f, 0.5f}, 0.32f)), W);
            p.fill(circle({0.5f, 0.32f}, 0.055f), W);
            p.fill(roundRect({0.455f, 0.43f}, {0.545f, 0.72f}, 0.03f), W);
            break;
        case Icon::Pause:
            p.fill(roundRect({0.24f, 0.18f}, {0.42f, 0.82f}, 0.05f), W);
            p.fill(roundRect({0.58f, 0.18f}, {0.76f, 0.82f}, 0.05f), W);
            break;
        case Icon::Play:
            p.fill(polygon({{0.3f, 0.16f}, {0.84f, 0.5f}, {0.3f, 0.84f}}), W);
            break;
        case Icon::Restart:
            // The wedge opens the ring from twelve o'clock towards the right, and the arrowhead
            // below is placed at that gap.
            p.fill(subtract(ring({0.5f, 0.53f}, 0.28f, 0.1f),
                            polygon({{0.5f, 0.53f}, {0.5f, 0.0f}, {0.9f, 0.0f}})),
                   W);
            p.fill(polygon({{0.44f, 0.1f}, {0.66f, 0.25f}, {0.44f, 0.4f}}), W);
            break;
        case Icon::Home:
            p.fill(polygon({{0.1f, 0.5f},
                            {0.5f, 0.14f},
                            {0.9f, 0.5f},
                            {0.8f, 0.5f},
                            {0.8f, 0.86f},
                            {0.2f, 0.86f},
                            {0.2f, 0.5f}}),
                   W);
            p.cut(roundRect({0.42f, 0.6f}, {0.58f, 0.86f}, 0.02f));
            break;
        case Icon::SoundOn:
            speaker(p);
            // Each half plane runs downwards and keeps the larger x, turning the ring into an arc.
            // Starting at x 0.56, the near arc stays clear of the speaker, whose mouth ends at
            // 0.52.
            p.fill(intersect(ring({0.5f, 0.5f}, 0.18f, 0.07f), halfPlane({0.56f, 0}, {0.56f, 1})),
                   W);
            p.fill(intersect(ring({0.5f, 0.5f}, 0.33f, 0.07f), halfPlane({0.6f, 0}, {0.6f, 1})), W);
            break;
        case Icon::SoundOff:
            speaker(p);
            p.fill(capsule({0.62f, 0.36f}, {0.88f, 0.64f}, 0.04f), W);
            p.fill(capsule({0.62f, 0.64f}, {0.88f, 0.36f}, 0.04f), W);
            break;
        case Icon::Vibrate:
            p.fill(subtract(roundRect({0.33f, 0.14f}, {0.67f, 0.86f}, 0.07f),
                            roundRect({0.39f, 0.22f}, {0.61f, 0.74f}, 0.02f)),
                   W);
            // Mirrors two bars to each side: x 0.24 and 0.12 for s = -1, 0.76 and 0.88 for s = 1,
            // clear of the body between 0.33 and 0.67.
            for (float s : {-1.0f, 1.0f}) {
                p.fill(capsule({0.5f + s * 0.26f, 0.34f}, {0.5f + s * 0.26f, 0.66f}, 0.028f), W);
                p.fill(capsule({0.5f + s * 0.38f, 0.4f}, {0.5f + s * 0.38f, 0.6f}, 0.028f), W);
            }
            break;
        case Icon::Close:
            p.fill(capsule({0.24f, 0.24f}, {0.76f, 0.76f}, 0.07f), W);
            p.fill(capsule({0.24f, 0.76f}, {0.76f, 0.24f}, 0.07f), W);
            break;
        case Icon::Shield:
            p.fill(polygon({{0.5f, 0.08f},
                            {0.86f, 0.2f},
                            {0.82f, 0.55f},
                            {0.5f, 0.92f},
                            {0.18f, 0.55f},
                            {0.14f, 0.2f}}),
                   W);
            // The two strokes share the point (0.46, 0.63), where their round caps close the
            // corner of the tick.
            p.cut(unite(capsule({0.33f, 0.5f}, {0.46f, 0.63f}, 0.045f),
                        capsule({0.46f, 0.63f}, {0.68f, 0.36f}, 0.045f)));
            break;
        case Icon::Trash:
            p.fill(roundRect({0.2f, 0.2f}, {0.8f, 0.3f}, 0.03f), W);
            p.fill(roundRect({0.4f, 0.12f}, {0.6f, 0.22f}, 0.03f), W);
            p.fill(polygon({{0.25f, 0.34f}, {0.75f, 0.34f}, {0.7f, 0.88f}, {0.3f, 0.88f}}), W);
            for (float x : {0.4f, 0.5f, 0.6f})
                p.cut(capsule({x, 0.45f}, {x, 0.77f}, 0.022f));
            break;
        case Icon::Check:
            p.fill(unite(capsule({0.2f, 0.52f}, {0.42f, 0.74f}, 0.075f),
                         capsule({0.42f, 0.74f}, {0.82f, 0.28f}, 0.075f)),
                   W);
            break;
        case Icon::Lock:
            p.fill(ring({0.5f, 0.38f}, 0.17f, 0.08f), W);
            p.fill(roundRect({0.22f, 0.42f}, {0.78f, 0.88f}, 0.07f), W);
            p.cut(unite(circle({0.5f, 0.6f}, 0.06f),
                        roundRect({0.475f, 0.6f}, {0.525f, 0.75f}, 0.02f)));
            break;
        case Icon::Clock:
            p.fill(ring({0.5f, 0.5f}, 0.36f, 0.08f), W);
            p.fill(capsule({0.5f, 0.5f}, {0.5f, 0.27f}, 0.04f), W);
            p.fill(capsule({0.5f, 0.5f}, {0.67f, 0.6f}, 0.04f), W);
            break;
        case Icon::Star:
            p.fill(polygon(starPoints({0.5f, 0.53f}, 0.42f, 0.18f)), W);
            break;
        case Icon::Trophy:
            p.fill(ring({0.25f, 0.34f}, 0.11f, 0.05f), W);
            p.fill(ring({0.75f, 0.34f}, 0.11f, 0.05f), W);
            // This half plane runs right to left and keeps the larger y, leaving a bowl with a
            // flat rim at 0.14. The bowl reaches down to 0.56, past the stem's top at 0.5, so the
            // two join.
            p.fill(intersect(circle({0.5f, 0.2f}, 0.36f), halfPlane({1, 0.14f}, {0, 0.14f})), W);
            p.fill(roundRect({0.45f, 0.5f}, {0.55f, 0.74f}, 0.02f), W);
            p.fill(roundRect({0.28f, 0.74f}, {0.72f, 0.88f}, 0.03f), W);
            break;
        case Icon::Stamina: {
            const Color g = Color::hex(0x3ddc97);
            p.fill(circle({0.5f, 0.5f}, 0.45f), shade(g, 0.55f));
            p.fill(circle({0.5f, 0.5f}, 0.39f), g);
            p.fill(bolt(), Color::hex(0xfff3b0));
            break;
        }
        case Icon::ReviveMoney: {
            const Color r = Color::hex(0xff4d6d);
            heart(p, shade(r, 0.7f));
            p.fill(unite(unite(circle({0.36f, 0.39f}, 0.16f), circle({0.64f, 0.39f}, 0.16f)),
                         polygon({{0.2f, 0.45f}, {0.5f, 0.8f}, {0.8f, 0.45f}, {0.5f, 0.33f}})),
                   r);
            p.fill(roundRect({0.455f, 0.35f}, {0.545f, 0.65f}, 0.02f), W);
            p.fill(roundRect({0.35f, 0.455f}, {0.65f, 0.545f}, 0.02f), W);
            break;
        }
        case Icon::Coin: {
            const Color gold = Color::hex(0xffc93c);
            // The two discs touch at the top (0.5 - 0.44 and 0.47 - 0.41 are both 0.06), while the
            // dark one reaches 0.06 lower at the bottom and shows there as the coin's thickness.
            p.fill(circle({0.5f, 0.5f}, 0.44f), Color::hex(0xc98a0b));
            p.fill(circle({0.5f, 0.47f}, 0.41f), gold);
            p.fill(ring({0.5f, 0.47f}, 0.31f, 0.04f), Color::hex(0xe0a213));
            p.fill(polygon(starPoints({0.5f, 0.48f}, 0.2f, 0.09f)), Color::hex(0xfff1b8));
            break;
        }
        case Icon::Diamond: {
            const Vec2 top[] = {
                {0.24f, 0.2f}, {0.76f, 0.2f}, {0.92f, 0.4f}, {0.5f, 0.9f}, {0.08f, 0.4f}};
            // The full outline goes down first; the facets after it leave this colour visible only
            // in the middle and right of the top.
            p.fill(polygon({top[0], top[1], top[2], top[3], top[4]}), Color::hex(0x4cc9f0));
            p.fill(polygon({{0.08f, 0.4f}, {0.92f, 0.4f}, {0.5f, 0.9f}}), Color::hex(0x3a9fd6));
            p.fill(polygon({{0.3f, 0.4f}, {0.7f, 0.4f}, {0.5f, 0.9f}}), Color::hex(0x56d6ff));
            p.fill(polygon({{0.24f, 0.2f}, {0.5f, 0.2f}, {0.3f, 0.4f}, {0.08f, 0.4f}}),
                   Color::hex(0xa9ecff));
            break;
        }
        case Icon::Crown: {
            const Color gold = Color::hex(0xffc93c);
            const Sdf body = polygon({{0.12f, 0.32f},
                                      {0.32f, 0.55f},
                                      {0.5f, 0.22f},
                                      {0.68f, 0.55f},
                                      {0.88f, 0.32f},
                                      {0.8f, 0.78f},
                                      {0.2f, 0.78f}});
            p.fill(body, gold);
            p.fill(roundRect({0.2f, 0.7f}, {0.8f, 0.84f}, 0.03f), Color::hex(0xe09b0b));
            for (Vec2 c : {Vec2{0.12f, 0.3f}, Vec2{0.5f, 0.19f}, Vec2{0.88f, 0.3f}})
                p.fill(circle(c, 0.06f), gold);
            p.fill(circle({0.5f, 0.58f}, 0.06f), Color::hex(0xef476f));
            break;
        }
        case Icon::Ticket: {
            // Body, notches, slots and star are each laid out on an upright ticket and turned by
            // the same -20 degrees about the same centre, which keeps them lined up.
            const Sdf body =
                rotated(roundRect({0.1f, 0.28f}, {0.9f, 0.72f}, 0.06f), {0.5f, 0.5f}, -20);
            const Sdf notches = rotated(
                unite(circle({0.1f, 0.5f}, 0.08f), circle({0.9f, 0.5f}, 0.08f)), {0.5f, 0.5f}, -20);
            p.fill(subtract(body, notches), Color::hex(0xff6b6b));
            for (float y : {0.33f, 0.43f, 0.53f, 0.63f}) {
                p.cut(
                    rotated(roundRect({0.655f, y}, {0.685f, y + 0.05f}, 0.01f), {0.5f, 0.5f}, -20));
            }
            p.fill(rotated(polygon(starPoints({0.42f, 0.5f}, 0.14f, 0.06f)), {0.5f, 0.5f}, -20),
                   Color::hex(0xfff1b8));
            break;
        }
        case Icon::Skin:
            skinBall(p, Color::hex(0x7b5cff));
            break;
        case Icon::Boost:
            flame(p, Color::hex(0xff7b00), Color::hex(0xffd166));
            break;
        case Icon::Flash:
            p.fill(circle({0.5f, 0.5f}, 0.44f), Color::hex(0x1b4b8f));
            p.fill(bolt(), Color::hex(0x7fe7ff));
            break;
        case Icon::Gift: {
            const Color box = Color::hex(0xef476f), band = Color::hex(0xffd166);
            p.fill(roundRect({0.16f, 0.42f}, {0.84f, 0.88f}, 0.04f), box);
            // The lid overlaps the box from 0.42 to 0.46. Its factor takes red over the top, 0xef
            // * 1.15 being about 275, so that channel ends up at 255.
            p.fill(roundRect({0.1f, 0.3f}, {0.9f, 0.46f}, 0.04f), shade(box, 1.15f));
            p.fill(roundRect({0.44f, 0.3f}, {0.56f, 0.88f}, 0.0f), band);
            p.fill(ring({0.39f, 0.22f}, 0.08f, 0.05f), band);
            p.fill(ring({0.61f, 0.22f}, 0.08f, 0.05f), band);
            break;
        }
        case Icon::Count:
            break;
    }
}

// The icon's texture, painted when a back end first draws it.
TextureRef lazyTexture(const std::string& name, std::function<void(Painter&)> paint) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = kIconPixels;
    t->height = kIconPixels;
    // Runs after lazyTexture has returned, so it owns `paint`; the callers likewise capture the
    // icon or the colour by value.
    t->paint = [paint = std::move(paint)](Texture& out) {
        Painter p(kIconPixels);
        paint(p);
        TextureRef painted = p.texture(out.name);
        // The temporary texture is dropped after this, so its bytes are moved rather than copied.
        // The version goes up because the contents changed.
        out.rgba = std::move(painted->rgba);
        ++out.version;
    };
    return t;
}

}  // namespace

const char* iconName(Icon icon) {
    // The order has to match the enum, as the value is the index. The array length comes from
    // Icon::Count: a name too many does not compile, while one too few leaves a null pointer at
    // the end.
    static constexpr std::array<const char*, static_cast<size_t>(Icon::Count)> names = {
        "gear",    "flame",    "podium",  "info",    "pause",       "play",  "restart", "home",
        "soundOn", "soundOff", "vibrate", "close",   "shield",      "trash", "check",   "lock",
        "clock",   "star",     "trophy",  "stamina", "reviveMoney", "coin",  "diamond", "crown",
        "ticket",  "skin",     "gift",    "boost",   "flash",
    };
    const auto i = static_cast<size_t>(icon);
    return i < names.size() ? names[i] : "none";
}

SpriteRef iconSprite(Icon icon) {
    static std::array<SpriteRef, static_cast<size_t>(Icon::Count)> cache;
    const auto i = static_cast<size_t>(icon);
    // Rejects Count and anything beyond it; a negative value turns into a huge index and is caught
    // too.
    if (i >= cache.size()) return nullptr;
    if (!cache[i]) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::string("icon.") + iconName(icon);
        sprite->texture = lazyTexture(sprite->name, [icon](Painter& p) { paintIcon(icon, p); });
        cache[i] = sprite;
    }
    return cache[i];
}

SpriteRef skinSprite(int id) {
    // The picture rendered from the skin's model where there is one; a painted ball otherwise.
    if (SpriteRef picture = skinPicture(id)) return picture;
    static std::map<int, SpriteRef> cache;
    SpriteRef& slot = cache[id];
    if (!slot) {
        slot = std::make_shared<Sprite>();
        slot->name = "icon.skin" + std::to_string(id);
        // Ids of 0 and below take kGood and are not passed to skinLook.
        const Color body = id <= 0 ? kGood : skinLook(id).fxMain;
        slot->texture = lazyTexture(slot->name, [body](Painter& p) { skinBall(p, body); });
    }
    return slot;
}

Image* iconImage(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
                 Icon icon, Color tint) {
    Image* img = ui::image(c.scene, parent, name, box, tint);
    img->sprite = iconSprite(icon);
    // Keeps the picture from catching taps meant for the button it sits on.
    img->raycastTarget = false;
    return img;
}

Button* iconButton(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
                   Icon icon, Color fill, std::function<void()> onClick,
                   const std::string& caption) {
    // Half the shorter side as corner radius makes a square box a circle, 75 for 150 by 150; a
    // longer box gets rounded ends.
    Image* bg =
        ui::image(c.scene, parent, name, box, fill, std::min(box.size.x, box.size.y) * 0.5f);
    auto* b = bg->gameObject()->addComponent<Button>();
    if (onClick) b->addPersistentListener(std::move(onClick));
    const float side = std::min(box.size.x, box.size.y) * 0.58f;
    // Added before the caption, which keeps the icon at child index 0. For a 150 by 150 button its
    // side is 87.
    iconImage(c, &bg->transform(), "icon", {.anchor = {0.5f, 0.5f}, .size = {side, side}}, icon);
    if (!caption.empty()) {
        // Anchored to the button's bottom middle, with the negative y placing it below; the extra
        // 80 of width leaves room for words wider than the button.
        label(c, &bg->transform(), "caption",
              {.anchor = {0.5f, 0}, .pos = {0, -34}, .size = {box.size.x + 80, 50}}, caption,
              {.size = 32, .color = kSoft, .bold = true});
    }
    return b;
}

}  // namespace rf::canvas
