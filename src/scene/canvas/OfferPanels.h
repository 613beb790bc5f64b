// Panels of the login rewards, the offers and the adverts: the seven-day sign-in panel, the
// timed gift offer, the hourly revive-money offer, the guided revive over the fail panel, the
// menu's buttons for them, and the house advert card. The hell stage cell template is here too.
#pragma once

#include "platform/templates.h"
#include "scene/canvas/CanvasKit.h"

namespace rf::canvas {

void buildSevenDayPanel(CanvasRefs& c);
void buildTimedOffer(CanvasRefs& c);
void buildReviveOffers(CanvasRefs& c);
void buildHouseAdvert(CanvasRefs& c);
// One hell stage of the list: number badge, name, description, best percentage and its bar.
Template hellStageCell();

}  // namespace rf::canvas
