// Small helpers that build canvas widgets in reference pixels (a 1080 × 1920 portrait canvas):
// anchored panels, labels and buttons, so the scene's screens read as layout tables.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace rf::ui {

struct Box {
    Vec2 anchor{0.5f, 0.5f};  // where in the parent (0,0 bottom-left .. 1,1 top-right)
    Vec2 pos{0, 0};           // offset of the pivot from the anchor, y up
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    bool stretch = false;  // fill the parent (anchors 0..1, size is the inset)
};

GameObject* panel(Scene& s, Transform* parent, const std::string& name, const Box& box,
                  Color color = Color::clear(), float cornerRadius = 0.0f);
Text* label(Scene& s, Transform* parent, const std::string& name, const Box& box,
            const std::string& text, int fontSize, Color color = Color::white(),
            TextAnchor align = TextAnchor::MiddleCenter, bool bold = false);
// A rounded button with a centred label as child 0, calling `onClick` on a tap.
Button* button(Scene& s, Transform* parent, const std::string& name, const Box& box,
               const std::string& text, int fontSize, Color color, std::function<void()> onClick,
               Color textColor = Color::white());
Image* image(Scene& s, Transform* parent, const std::string& name, const Box& box, Color color,
             float cornerRadius = 0.0f);
void setBox(RectTransform& rt, const Box& box);

}  // namespace rf::ui
