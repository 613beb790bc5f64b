// Pointer routing for the canvas: where each canvas sits on the screen, which widget is under a
// screen point, and the per-frame router that lets buttons take their taps before the game sees
// them. No SDL here: headless runs and tests route the scripted pointer through the same code.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace rf {

class Scene;

// Where a canvas lands on a screen: its reference rectangle scaled by the scaler's factor and
// centred. A canvas without a scaler is the screen itself at one pixel per reference pixel.
struct CanvasPlacement {
    float scale = 1.0f;  // screen pixels per reference pixel, > 0
    Vec2 origin{0.0f};   // screen pixels from the bottom-left corner to the canvas origin
    Vec2 size{0.0f};     // reference pixels

    // Screen pixels (origin top-left, y down) to canvas reference pixels (origin bottom-left).
    Vec2 toCanvas(Vec2 screen, int screenHeight) const;
    // Canvas reference pixels to screen pixels measured from the bottom-left corner (GL's frame).
    Rect toScreenFromBottom(const Rect& canvasRect) const;
};
CanvasPlacement placeCanvas(const Canvas& canvas, int screenWidth, int screenHeight);

// One canvas and its graphics in drawing order: back to front, a parent before its children and
// earlier siblings before later ones. Inactive objects and disabled graphics are left out.
struct CanvasLayer {
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
};
// Every active root canvas of the scene, lowest sortingOrder first (ties in creation order). A
// canvas nested in another is drawn in place as part of its parent.
std::vector<CanvasLayer> collectCanvasLayers(const Scene& scene);

// The topmost raycast-target graphic under a screen point, or null. The topmost one is what a
// tap hits, whether or not it belongs to a button: a panel over a button shields it.
Graphic* graphicAt(const Scene& scene, Vec2 screen, int screenWidth, int screenHeight);
// The interactable button a tap at the point would press: the nearest Button on the topmost hit
// graphic's object or its ancestors. Null when that graphic has none or it is not interactable.
Button* buttonAt(const Scene& scene, Vec2 screen, int screenWidth, int screenHeight);

// The engine runs it in its input phase, after the pointer sample. A press that lands on a button
// captures the whole gesture: the game sees no press, hold or release until the pointer comes up,
// and a release over the same button clicks it. A press anywhere else passes to the game untouched.
class UiPointerRouter {
  public:
    // Routes this frame's pointer (Input, Screen) for `scene`.
    void update(Scene& scene);

    bool capturing() const { return capturing_; }
    Button* capturedButton() const { return button_.get(); }

  private:
    bool capturing_ = false;
    Handle<Button> button_;
};

}  // namespace rf
