// User-interface widgets as state: rectangle layout by anchors, the canvas and its scaler, text,
// images with fill amount, buttons with press handlers, and the immediate-mode label. Layout is
// in reference pixels of a portrait canvas; the GL back end scales it to the window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"

namespace rf {

// Anchored layout: anchors and pivot are fractions of the parent rectangle (0,0 = bottom-left,
// 1,1 = top-right); anchoredPosition is the pivot's offset from the anchor point, in reference
// pixels, y up; sizeDelta is the size beyond the anchors' span.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // This widget's rectangle in canvas reference pixels (origin bottom-left, y up).
    Rect rect() const;
    float height() const { return rect().height; }
    float width() const { return rect().width; }
};

class CanvasScaler final : public Component {
  public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0 = match width, 1 = match height
    // Fit any window shape: the reference rectangle fits inside the screen whole (scale by the
    // smaller ratio) and the canvas grows along the other axis, so widgets anchored to an edge
    // stay on that edge. matchWidthOrHeight is then not used.
    bool expand = false;
    // Pixels per reference pixel on a screen of the given size.
    float scaleFactor(int screenWidth, int screenHeight) const;
    // The rectangle the canvas lays its children out in, in reference pixels: the reference
    // resolution, or with `expand` the whole screen measured in reference pixels.
    Vec2 layoutSize(int screenWidth, int screenHeight) const;
};

class Canvas final : public Component {
  public:
    int sortingOrder = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Base of drawable widgets.
class Graphic : public Component {
  public:
    bool enabled = true;
    Color color = Color::white();
    bool raycastTarget = true;  // can be hit by the pointer
};

class Text final : public Graphic {
  public:
    std::string text;
    std::string font = "Sans";
    int fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;      // horizontal wrapping within the rectangle
    bool richText = true;  // "<color=#rrggbbaa>...</color>" markers
    bool outline = false;  // a dark outline for legibility over the tower
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;    // 0..1, for Filled images
    float cornerRadius = 0.0f;  // reference pixels; rounded panels and buttons
};

// A press handler list. Handlers added in the scene recipe are persistent; those added at run
// time can be removed with removeAllListeners() without touching the scene's own bindings.
class Button final : public Component {
  public:
    bool interactable = true;
    void addPersistentListener(std::function<void()> f) { persistent_.push_back(std::move(f)); }
    void addListener(std::function<void()> f) { runtime_.push_back(std::move(f)); }
    void removeAllListeners() { runtime_.clear(); }
    size_t listenerCount() const { return persistent_.size() + runtime_.size(); }
    // What a tap does: every handler, persistent ones first.
    void click();

  private:
    std::vector<std::function<void()>> persistent_;
    std::vector<std::function<void()>> runtime_;
};

// The immediate-mode label: drawn for one frame at a screen rectangle (pixels, top-left origin).
struct GuiLabel {
    Rect rect;
    std::string text;
    int fontSize = 14;
    Color color = Color::white();
};

class ImmediateGui {
  public:
    static void label(const Rect& r, const std::string& text, int fontSize, const Color& color);
    static const std::vector<GuiLabel>& labels();
    static void clear();  // the renderer clears the list after drawing a frame
};

}  // namespace rf
