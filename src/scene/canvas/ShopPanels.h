// The shop's panels: the shop window (skin tab and gift-pack tab) and the resource shop, both
// secondary boxes; the skin show, skin-chance and skill-info boxes; the pictures of UI.icons.
#pragma once

#include "scene/canvas/CanvasKit.h"

namespace rf::canvas {

// The shop window and the resource shop under the secondary-box host (after buildSecondBoxes).
void buildShopPanels(CanvasRefs& c);
// The skin show, skin-chance and skill-info boxes, over the shop.
void buildSkinBoxes(CanvasRefs& c);

}  // namespace rf::canvas
