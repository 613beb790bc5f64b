#include "scene/canvas/CanvasKit.h"

#include <set>

#include "framework/Debug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/UI.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"

namespace rf::canvas {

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

std::function<void()> CanvasRefs::startRun(int mode) const {
    Handle<startGameWithAnimation> h(starter);
    return [h, mode] {
        if (startGameWithAnimation* st = h.get()) st->StartAnimation(mode);
    };
}

namespace {

bool known(const std::string& key) {
    LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
    if (loc && loc->HasKey(key)) return true;
    static std::set<std::string> logged;
    if (logged.insert(key).second) Debug::LogWarning("[Canvas] no localisation row for " + key);
    return false;
}

}  // namespace

std::string tr(const std::string& key) {
    return known(key) ? LanguageLocalizationManager::GetInstance()->GetString(key) : key;
}

std::string tr(const std::string& key, const std::string& x) {
    return known(key) ? LanguageLocalizationManager::GetInstance()->GetString(key, x) : key;
}

std::string tr(const std::string& key, const std::string& x, const std::string& y) {
    return known(key) ? LanguageLocalizationManager::GetInstance()->GetString(key, x, y) : key;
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
    Button* b = ui::button(c.scene, parent, name, box, text, st.size, st.fill, std::move(onClick), st.text);
    if (st.radius >= 0) {
        if (auto* img = b->gameObject()->getComponent<Image>()) img->cornerRadius = st.radius;
    }
    return b;
}

Modal modal(const CanvasRefs& c, const std::string& name, Vec2 cardSize, const CardStyle& st, Vec2 anchor) {
    Modal m;
    m.root = ui::panel(c.scene, c.root, name, {.size = {0, 0}, .stretch = true}, st.backdrop);
    if (st.backdrop.a <= 0) {
        // Still a tap shield: nothing under an open box reacts.
        auto* img = m.root->addComponent<Image>();
        img->color = Color::clear();
    }
    m.card = ui::panel(c.scene, &m.root->transform(), "card", {.anchor = anchor, .size = cardSize}, st.fill, st.radius);
    return m;
}

}  // namespace rf::canvas
