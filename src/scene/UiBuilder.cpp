/*
 * Each builder here follows the same path: create an object under the parent, place it through
 * setBox, then add the graphic. A button is an image with a Button component and a stretched label
 * on top, so changes to image or label reach buttons too.
 */
#include "scene/UiBuilder.h"

namespace rf::ui {

void setBox(RectTransform& rt, const Box& b) {
    if (b.stretch) {
        rt.setAnchors({0, 0}, {1, 1});
        rt.anchoredPosition = b.pos;
        // With the anchors at the parent's corners, sizeDelta is the difference from the parent's
        // size, so the inset is negated. A size of {6, 6} makes the box 6 units smaller on each
        // axis, 3 per side. The box's own anchor and pivot are ignored here.
        rt.sizeDelta = -b.size;
        rt.pivot = {0.5f, 0.5f};
        return;
    }
    rt.setAnchors(b.anchor, b.anchor);
    rt.anchoredPosition = b.pos;
    rt.sizeDelta = b.size;
    rt.pivot = b.pivot;
}

GameObject* panel(Scene& s, Transform* parent, const std::string& name, const Box& box, Color color,
                  float cornerRadius) {
    GameObject* go = s.createObject(name, parent);
    setBox(*go->addComponent<RectTransform>(), box);
    // A fully transparent panel gets no Image and is a pure layout node; cornerRadius then has no
    // effect.
    if (color.a > 0) {
        auto* img = go->addComponent<Image>();
        img->color = color;
        img->cornerRadius = cornerRadius;
    }
    return go;
}

Text* label(Scene& s, Transform* parent, const std::string& name, const Box& box,
            const std::string& text, int fontSize, Color color, TextAnchor align, bool bold) {
    GameObject* go = s.createObject(name, parent);
    setBox(*go->addComponent<RectTransform>(), box);
    auto* t = go->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->bold = bold;
    // Text is kept out of hit testing so that a label lying over a button does not take the tap.
    t->raycastTarget = false;
    return t;
}

Image* image(Scene& s, Transform* parent, const std::string& name, const Box& box, Color color,
             float cornerRadius) {
    GameObject* go = s.createObject(name, parent);
    setBox(*go->addComponent<RectTransform>(), box);
    auto* img = go->addComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    return img;
}

Button* button(Scene& s, Transform* parent, const std::string& name, const Box& box,
               const std::string& text, int fontSize, Color color, std::function<void()> onClick,
               Color textColor) {
    // Half the shorter side rounds the ends completely: a 380 × 130 button gets a radius of 65.
    Image* bg = image(s, parent, name, box, color, std::min(box.size.x, box.size.y) * 0.5f);
    auto* b = bg->gameObject()->addComponent<Button>();
    if (onClick) b->addPersistentListener(std::move(onClick));
    label(s, &bg->transform(), "label", {.size = {0, 0}, .stretch = true}, text, fontSize,
          textColor, TextAnchor::MiddleCenter, true);
    return b;
}

}  // namespace rf::ui
