// The canvas: the main menu, the in-run HUD, the fail and finish panels, the message box, the
// settings box, the hell-mode box, the advert box, the swipe hint, the reward pop-ups, and the
// bindings of every button to the operations it calls. Each panel has its own builder under
// scene/canvas/; this runs them in drawing order.
#pragma once

#include "platform/scene.h"

namespace rf {

class mc;
class Base;
class UI;

// Builds "Canvas" with its UI controller and panels, and fills the UI and ball fields that point
// at them. `ball` and `base` are the scene's ball controller and tower root.
UI* buildCanvas(Scene& scene, mc& ball, Base& base);

}  // namespace rf
