// The canvas panel builders, one per panel, grouped in files by screen. buildCanvas (in
// scene/CanvasContent.cpp) runs them in the order of its panel table, which is also the
// drawing order: a later panel draws over an earlier one.
#pragma once

#include "scene/canvas/CanvasKit.h"

namespace rf::canvas {

// Hud.cpp: stamina and revive money counters at the top corners.
void buildCounters(CanvasRefs& c);
// Menu.cpp: title, level label, play control, the row of round buttons.
void buildMenu(CanvasRefs& c);
// RunScreen.cpp: progress bar, score, best, hell progress, stage banner, pop-ups, tips.
void buildRunScreen(CanvasRefs& c);
// RunEnd.cpp: the fail and finish panels.
void buildFailPanel(CanvasRefs& c);
void buildFinishPanel(CanvasRefs& c);
// Boxes.cpp: the hell-mode box, settings, the secondary-box host, the advert box.
void buildHellBox(CanvasRefs& c);
void buildSettingsBox(CanvasRefs& c);
void buildSecondBoxes(CanvasRefs& c);
void buildAdvertBox(CanvasRefs& c);
// MessageBox.cpp: the plain and Yes/No message box, drawn over every other panel.
void buildMessageBox(CanvasRefs& c);
// Templates.cpp: the score and reward pop-ups and the flying reward icon.
Template popupTemplate(const std::string& name, bool withImage);
void buildFlyingIcon(CanvasRefs& c);

}  // namespace rf::canvas
