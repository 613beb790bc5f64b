#include "frontend/UI.h"
#include "profile/TiliUpdate.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildCounters(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* counters = layer(c, c.root, "Counters");
    Transform* ct = &counters->transform();
    GameObject* spiritPill = ui::panel(c.scene, ct, "spiritPill", {.anchor = {0, 1}, .pos = {200, -90}, .size = {300, 110}}, kPanel, 55);
    spiritPill->setTag("spriteTargetPos");
    ui::image(c.scene, &spiritPill->transform(), "spiritIcon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}}, kGood, 35);
    u.spiritCount = label(c, &spiritPill->transform(), "spiritCount", {.anchor = {0.5f, 0.5f}, .pos = {40, 12}, .size = {180, 60}}, "0",
                          {.size = 52, .bold = true});
    u.spiritRemainTime = label(c, &spiritPill->transform(), "spiritRemainTime",
                               {.anchor = {0.5f, 0.5f}, .pos = {40, -30}, .size = {180, 40}}, "", {.size = 32, .color = kSoft});
    auto* tili = spiritPill->addComponent<TiliUpdate>();
    tili->timeText = u.spiritRemainTime;
    tili->countText = u.spiritCount;

    GameObject* revivePill = ui::panel(c.scene, ct, "revivePill", {.anchor = {1, 1}, .pos = {-200, -90}, .size = {300, 110}}, kPanel, 55);
    revivePill->setTag("reveiveTargetPos");
    ui::image(c.scene, &revivePill->transform(), "reviveIcon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}}, kWarn, 35);
    u.ReviveCount = label(c, &revivePill->transform(), "ReviveCount", {.anchor = {0.5f, 0.5f}, .pos = {40, 0}, .size = {180, 70}}, "0",
                          {.size = 52, .bold = true});
}

}  // namespace rf::canvas
