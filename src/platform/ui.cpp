#include "platform/ui.h"

#include "platform/hook_guard.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input.h"

namespace rf {
namespace {
std::vector<GuiLabel>& guiLabels() {
    static std::vector<GuiLabel> l;
    return l;
}
}  // namespace

Rect RectTransform::rect() const {
    // The parent's rectangle, or the canvas reference rectangle at the root of a canvas.
    Rect parent{0, 0, 1080, 1920};
    Transform* p = transform().parent();
    if (p) {
        if (auto* prt = p->gameObject()->getComponent<RectTransform>()) {
            parent = prt->rect();
        } else if (auto* scaler = p->gameObject()->getComponent<CanvasScaler>()) {
            const Vec2 size = scaler->layoutSize(Screen::width, Screen::height);
            parent = {0, 0, size.x, size.y};
        }
    }
    if (auto* scaler = gameObject()->getComponent<CanvasScaler>()) {
        const Vec2 size = scaler->layoutSize(Screen::width, Screen::height);
        return {0, 0, size.x, size.y};
    }
    float ax0 = parent.x + parent.width * anchorMin.x;
    float ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x;
    float ay1 = parent.y + parent.height * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x;
    float h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchors' reference point (interpolated by the pivot) plus the offset.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

float CanvasScaler::scaleFactor(int screenWidth, int screenHeight) const {
    float sw = static_cast<float>(screenWidth) / referenceResolution.x;
    float sh = static_cast<float>(screenHeight) / referenceResolution.y;
    if (expand) return std::max(std::min(sw, sh), 1e-6f);
    // Logarithmic blend between matching width and matching height.
    float lw = std::log2(std::max(sw, 1e-6f));
    float lh = std::log2(std::max(sh, 1e-6f));
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 CanvasScaler::layoutSize(int screenWidth, int screenHeight) const {
    if (!expand || screenWidth <= 0 || screenHeight <= 0) return referenceResolution;
    const float scale = scaleFactor(screenWidth, screenHeight);
    return {std::max(referenceResolution.x, static_cast<float>(screenWidth) / scale),
            std::max(referenceResolution.y, static_cast<float>(screenHeight) / scale)};
}

void Button::click() {
    if (!interactable) return;
    // Copies: a handler may change the lists (a Yes/No box rebinds its buttons).
    auto p = persistent_;
    auto r = runtime_;
    // Each handler is one action: a failure abandons it, is reported, and play goes on.
    for (auto& f : p)
        guarded(this, "click", f);
    for (auto& f : r)
        guarded(this, "click", f);
}

void ImmediateGui::label(const Rect& r, const std::string& text, int fontSize, const Color& color) {
    guiLabels().push_back({r, text, fontSize, color});
}
const std::vector<GuiLabel>& ImmediateGui::labels() {
    return guiLabels();
}
void ImmediateGui::clear() {
    guiLabels().clear();
}

}  // namespace rf
