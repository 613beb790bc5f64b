/*
 * Supplies what the panel builders share: button callbacks, text lookup, small per-frame
 * behaviours and styled widgets. The widget functions unpack a style and pass it to the rf::ui
 * builders, then apply what those do not cover, such as outline, corner radius or the tap shield.
 * Callbacks hold handles and resolve them at each press, so a button may outlive its target and
 * then does nothing.
 */
#include "scene/canvas/CanvasKit.h"

#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/input.h"
#include "platform/time.h"

namespace rf::canvas {

// The closure captures neither this object nor the UI reference, only a handle and `f`, so it
// stays usable after the CanvasRefs is gone.
std::function<void()> CanvasRefs::onUi(std::function<void(UI&)> f) const {
    Handle<UI> h(&ui);
    return [h, f = std::move(f)] {
        if (UI* x = h.get()) f(*x);
    };
}

std::function<void()> CanvasRefs::onBall(std::function<void(mc&)> f) const {
    Handle<mc> h(&ball);
    return [h, f = std::move(f)] {
        if (mc* m = h.get()) f(*m);
    };
}

// `starter` is read when the callback is made, not when it is pressed. The play control must
// therefore be set first; one assigned later is not picked up.
std::function<void()> CanvasRefs::startRun(int mode) const {
    Handle<startGameWithAnimation> h(starter);
    return [h, mode] {
        if (startGameWithAnimation* st = h.get()) st->StartAnimation(mode);
    };
}

std::string tr(const std::string& key) {
    return playerText(key);
}
std::string tr(const std::string& key, const std::string& x) {
    return playerText(key, x);
}
std::string tr(const std::string& key, const std::string& x, const std::string& y) {
    return playerText(key, x, y);
}

// Insets are in screen pixels while the layout uses canvas units, so they are divided by the scale
// of the nearest CanvasScaler above, or by 1 if there is none.
void SafeAreaFitter::fit() {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    float scale = 1.0f;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* scaler = t->gameObject()->getComponent<CanvasScaler>()) {
            scale = scaler->scaleFactor(Screen::width, Screen::height);
            break;
        }
    }
    const ScreenInsets& in = Screen::safeInsets;
    const float l = in.left / scale, r = in.right / scale, t = in.top / scale,
                b = in.bottom / scale;
    // With a scale of 1.5, insets of 120 px at the top and 60 px at the bottom become 80 and 40
    // units: the height shrinks by 120 and the centre moves down by 20. This relies on the centred
    // pivot that layer() gives.
    rt->setAnchors({0, 0}, {1, 1});
    rt->sizeDelta = {-(l + r), -(t + b)};
    rt->anchoredPosition = {(l - r) * 0.5f, (b - t) * 0.5f};
}

// `source` runs every frame, so it should be cheap; the text is written only when it differs.
void LiveLabel::refresh() {
    if (!source) return;
    auto* t = gameObject()->getComponent<Text>();
    if (!t) return;
    std::string now = source();
    if (now != t->text) t->text = std::move(now);
}

void BannerFade::onEnable() {
    age_ = 0.0f;
    if (auto* t = gameObject()->getComponent<Text>()) {
        // The negative start value means "not captured yet". The alpha is taken once only, because
        // on a later enable the text still carries the faded value, and capturing that would leave
        // the banner invisible.
        if (baseAlpha_ < 0) baseAlpha_ = t->color.a;
        t->color.a = baseAlpha_;
    }
}

void BannerFade::update() {
    // Real time: the banner also leaves while the run is paused or slowed.
    age_ += Time::unscaledDeltaTime;
    auto* t = gameObject()->getComponent<Text>();
    if (t && baseAlpha_ >= 0) {
        // With hold 1 and fade 0.5, an age of 1.25 gives half the base alpha. The lower bound on
        // the divisor covers a fade of 0.
        const float k =
            age_ <= hold ? 1.0f : std::max(0.0f, 1.0f - (age_ - hold) / std::max(fade, 1e-3f));
        t->color.a = baseAlpha_ * k;
    }
    if (age_ >= hold + fade) gameObject()->setActive(false);
}

GameObject* layer(const CanvasRefs& c, Transform* parent, const std::string& name) {
    return ui::panel(c.scene, parent, name, {.size = {0, 0}, .stretch = true});
}

Text* label(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
            const std::string& text, const LabelStyle& st) {
    Text* t = ui::label(c.scene, parent, name, box, text, st.size, st.color, st.align, st.bold);
    t->outline = st.outline;
    return t;
}

Button* button(const CanvasRefs& c, Transform* parent, const std::string& name, const Box& box,
               const std::string& text, const ButtonStyle& st, std::function<void()> onClick) {
    Button* b =
        ui::button(c.scene, parent, name, box, text, st.size, st.fill, std::move(onClick), st.text);
    // A negative radius keeps the rounded ends from ui::button; 0 is a real value and gives square
    // corners.
    if (st.radius >= 0) {
        if (auto* img = b->gameObject()->getComponent<Image>()) img->cornerRadius = st.radius;
    }
    return b;
}

Modal modal(const CanvasRefs& c, const std::string& name, Vec2 cardSize, const CardStyle& st,
            Vec2 anchor) {
    Modal m;
    m.root = ui::panel(c.scene, c.root, name, {.size = {0, 0}, .stretch = true}, st.backdrop);
    // ui::panel adds an Image only when alpha is above 0, so the root gets exactly one on either
    // path.
    if (st.backdrop.a <= 0) {
        // Still a tap shield: nothing under an open box reacts.
        auto* img = m.root->addComponent<Image>();
        img->color = Color::clear();
    }
    m.card = ui::panel(c.scene, &m.root->transform(), "card", {.anchor = anchor, .size = cardSize},
                       st.fill, st.radius);
    return m;
}

}  // namespace rf::canvas
