// The game's icons, painted in code at start-up: the round menu buttons, the counters and
// rewards, and the controls of the cards. Glyph icons are white, so an Image's colour tints them;
// currency and reward icons carry their own colours (leave the Image white).
#pragma once

#include <string>

#include "platform/render.h"
#include "scene/canvas/CanvasKit.h"

namespace rf::canvas {

enum class Icon {
    // glyphs (white, tintable)
    Gear,
    Flame,
    Podium,
    Info,
    Pause,
    Play,
    Restart,
    Home,
    SoundOn,
    SoundOff,
    Vibrate,
    Close,
    Shield,
    Trash,
    Check,
    Lock,
    Clock,
    Star,
    Trophy,
    // currencies and rewards (coloured)
    Stamina,
    ReviveMoney,
    Coin,
    Diamond,
    Crown,
    Ticket,
    Skin,
    Gift,
    Boost,
    Flash,
    Count,
};

// Its name, as in "icon.<name>" (the sprite's and texture's name).
const char* iconName(Icon icon);
// The icon as a sprite; painted on first use and shared for the rest of the process.
SpriteRef iconSprite(Icon icon);

// The picture of skin `id` (the finish panel, the skin tip, the message box of a won skin): the
// one rendered from its model, or a ball painted in its colour before that exists.
SpriteRef skinSprite(int id);

// An image showing `icon`, not a tap target.
Image* iconImage(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
                 Icon icon, Color tint = Color::white());
// A round button with `icon` in its middle (child 0 "icon") and an optional caption below it.
Button* iconButton(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
                   Icon icon, Color fill, std::function<void()> onClick,
                   const std::string& caption = "");

}  // namespace rf::canvas
