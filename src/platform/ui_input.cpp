/*
 * Maps screen points onto canvases, finds the graphic under a point and turns presses on buttons
 * into clicks. UiPointerRouter::update asks buttonAt, which asks graphicAt, which collects the
 * layers afresh and walks them backwards, so hit order is the reverse of drawing order. No layer
 * or placement is kept between calls; the captured gesture is the only state that lasts across
 * frames. A click therefore needs two updates: one that captures the press and a later one that
 * finds the pointer up.
 */
#include "platform/ui_input.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace rf {

// With screenHeight 1000, scale 2 and origin (100, 0), the screen point (300, 200) is 800 from the
// bottom and lands on (100, 400).
Vec2 CanvasPlacement::toCanvas(Vec2 screen, int screenHeight) const {
    float fromBottom = static_cast<float>(screenHeight) - screen.y;
    return {(screen.x - origin.x) / scale, (fromBottom - origin.y) / scale};
}

Rect CanvasPlacement::toScreenFromBottom(const Rect& r) const {
    return {origin.x + r.x * scale, origin.y + r.y * scale, r.width * scale, r.height * scale};
}

CanvasPlacement placeCanvas(const Canvas& canvas, int screenWidth, int screenHeight) {
    CanvasPlacement p;
    Vec2 screen(static_cast<float>(std::max(screenWidth, 1)),
                static_cast<float>(std::max(screenHeight, 1)));
    const auto* scaler = canvas.gameObject()->getComponent<CanvasScaler>();
    if (!scaler || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0) {
        p.scale = 1.0f;
        p.size = screen;
        return p;
    }
    p.scale = scaler->scaleFactor(screenWidth, screenHeight);
    // The negated test also catches NaN; toCanvas divides by this value.
    if (!(p.scale > 0.0f)) p.scale = 1.0f;
    p.size = scaler->layoutSize(screenWidth, screenHeight);
    // Half the leftover goes on each side: a 400 x 900 layout at scale 2 on a 1000 x 2000 screen
    // gets the origin (100, 100).
    p.origin = (screen - p.size * p.scale) * 0.5f;
    return p;
}

namespace {

bool hasCanvasAncestor(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent()) {
        if (t->gameObject()->getComponent<Canvas>()) return true;
    }
    return false;
}

void collectGraphics(const GameObject& go, std::vector<Graphic*>& out) {
    // An inactive or dead object cuts off its whole subtree, while a disabled graphic is skipped
    // alone and its children are still visited.
    if (!go.activeSelf() || !go.alive()) return;
    for (Graphic* g : go.getComponents<Graphic>()) {
        if (g->enabled) out.push_back(g);
    }
    for (Transform* c : go.transform().children())
        collectGraphics(*c->gameObject(), out);
}

bool contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

std::vector<CanvasLayer> collectCanvasLayers(const Scene& scene) {
    std::vector<CanvasLayer> layers;
    for (Component* c : scene.componentsOfType<Canvas>()) {
        auto* canvas = static_cast<Canvas*>(c);
        const GameObject* o = canvas->gameObject();
        // An object's first canvas stands for it, as getComponent finds it.
        if (!canvas->alive() || o->getComponent<Canvas>() != canvas || !o->activeInHierarchy() ||
            hasCanvasAncestor(*o)) {
            continue;
        }
        CanvasLayer layer;
        layer.canvas = canvas;
        collectGraphics(*o, layer.graphics);
        layers.push_back(std::move(layer));
    }
    std::stable_sort(layers.begin(), layers.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return layers;
}

Graphic* graphicAt(const Scene& scene, Vec2 screen, int screenWidth, int screenHeight) {
    auto layers = collectCanvasLayers(scene);
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        CanvasPlacement place = placeCanvas(*layer->canvas, screenWidth, screenHeight);
        Vec2 p = place.toCanvas(screen, screenHeight);
        for (auto g = layer->graphics.rbegin(); g != layer->graphics.rend(); ++g) {
            // Graphics that are not raycast targets let the point through to whatever lies behind
            // them.
            if (!(*g)->raycastTarget) continue;
            auto* rt = (*g)->gameObject()->getComponent<RectTransform>();
            if (rt && contains(rt->rect(), p)) return *g;
        }
    }
    return nullptr;
}

Button* buttonAt(const Scene& scene, Vec2 screen, int screenWidth, int screenHeight) {
    Graphic* g = graphicAt(scene, screen, screenWidth, screenHeight);
    if (!g) return nullptr;
    for (Transform* t = &g->transform(); t; t = t->parent()) {
        if (Button* b = t->gameObject()->getComponent<Button>()) {
            // The nearest button ends the search even when it is not interactable, so a tap on it
            // never falls through to an enabled button further up.
            return b->interactable ? b : nullptr;
        }
    }
    return nullptr;
}

void UiPointerRouter::update(Scene& scene) {
    if (capturing_) {
        bool up = !Input::isDown();
        Vec2 at = Input::position();
        // Consumed on the release frame too, so the game never sees the end of a gesture whose
        // start was hidden from it.
        Input::consume();
        if (!up) return;
        // The capture is cleared before click() runs, so a click handler finds the router idle.
        capturing_ = false;
        Button* pressed = button_.get();
        button_.reset();
        // The hit test is repeated at the release point: a button that was covered or disabled, or
        // that the pointer slid off, is not clicked.
        if (pressed && buttonAt(scene, at, Screen::width, Screen::height) == pressed) {
            pressed->click();
        }
        return;
    }
    if (!Input::pressed()) return;
    if (Button* b = buttonAt(scene, Input::position(), Screen::width, Screen::height)) {
        capturing_ = true;
        button_ = b;
        Input::consume();
    }
}

}  // namespace rf
