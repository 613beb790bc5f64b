/*
 * Builds the two currency counters at the top corners of the safe area. pill makes the plate and
 * icon, and buildCounters adds the tags and labels and stores the labels in the UI. The spirit
 * labels are also shared with a TiliUpdate component on the same pill. c.safe must be set
 * beforehand.
 */
#include "frontend/UI.h"
#include "profile/TiliUpdate.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

// A dark pill with a coloured icon on its left: one currency counter.
GameObject* pill(CanvasRefs& c, Transform* parent, const char* name, Vec2 anchor, float x,
                 Icon icon) {
    // `x` is measured from the anchored edge to the pill's centre: 175 puts the 270-wide pill 40
    // units inside the left edge, and -175 mirrors it on the right.
    GameObject* p = ui::panel(c.scene, parent, name,
                              {.anchor = anchor, .pos = {x, -kHudRow1}, .size = {270, 100}},
                              Color{0.06f, 0.07f, 0.12f, 0.82f}, 50);
    iconImage(c, &p->transform(), std::string(name) + "Icon",
              {.anchor = {0, 0.5f}, .pos = {52, 0}, .size = {84, 84}}, icon);
    return p;
}

}  // namespace

void buildCounters(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* counters = layer(c, c.safe, "Counters");
    Transform* ct = &counters->transform();
    GameObject* spirit = pill(c, ct, "spiritPill", {0, 1}, 175, Icon::Stamina);
    spirit->setTag("spriteTargetPos");
    // The count sits above the centre to leave room for the timer line below it, and 40 to the
    // right to make way for the icon.
    u.spiritCount = label(c, &spirit->transform(), "spiritCount",
                          {.anchor = {0.5f, 0.5f}, .pos = {40, 12}, .size = {170, 56}}, "0",
                          {.size = 50, .bold = true});
    u.spiritRemainTime = label(c, &spirit->transform(), "spiritRemainTime",
                               {.anchor = {0.5f, 0.5f}, .pos = {40, -28}, .size = {170, 36}}, "",
                               {.size = 28, .color = kSoft});
    auto* tili = spirit->addComponent<TiliUpdate>();
    // These are the same Text objects the UI holds, so replacing a label means updating both
    // references.
    tili->timeText = u.spiritRemainTime;
    tili->countText = u.spiritCount;

    GameObject* revive = pill(c, ct, "revivePill", {1, 1}, -175, Icon::ReviveMoney);
    revive->setTag("reveiveTargetPos");
    u.ReviveCount = label(c, &revive->transform(), "ReviveCount",
                          {.anchor = {0.5f, 0.5f}, .pos = {40, 0}, .size = {170, 70}}, "0",
                          {.size = 50, .bold = true});
}

}  // namespace rf::canvas
