// The HUD's ink: the score and best are drawn in white or in a dark ink, whichever stands out
// more against what lies behind the HUD (the theme's backdrop in the colour scheme), with a dark
// outline for the column and rings that pass behind them.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace rf {
class Scene;
}

namespace rf::canvas {

inline constexpr Color kDarkInk{0.06f, 0.07f, 0.12f, 1};

// The relative luminance of an sRGB colour and the contrast ratio of two colours, as web
// accessibility guidelines define them (1 .. 21; 4.5 is the bar for ordinary text).
float relativeLuminance(Color c);
float contrastRatio(Color a, Color b);

// White or kDarkInk: the one whose weakest contrast against `backdrop` is higher.
Color chooseInk(const std::vector<Color>& backdrop);

// The colours behind the HUD rows now: the active backdrop's colour over the top part of the
// view (its gradient sampled there).
std::vector<Color> hudBackdrop(const Scene& scene);

class HudInk : public Behaviour {
  public:
    std::vector<Handle<Text>> texts;
    void update() override;
};

}  // namespace rf::canvas
