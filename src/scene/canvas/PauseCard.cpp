/*
 * Builds the pause card with resume, restart, quit and two round toggles for sound and vibration.
 * The card keeps no state: its root and the toggles' "off" markers are stored in UI, and every
 * press calls a UI method. The toggles are built in their "on" look, so UI has to refresh them to
 * show the real settings.
 */
#include "frontend/UI.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

// A round toggle with its "off" look (a dimmed plate and the off icon) laid over it.
GameObject* roundToggle(CanvasRefs& c, Transform* parent, const char* name, float x, Icon on,
                        Icon off, const char* key, std::function<void()> onClick) {
    Button* b =
        iconButton(c, parent, name, {.anchor = {0.5f, 0.5f}, .pos = {x, -240}, .size = {150, 150}},
                   on, kGood, std::move(onClick), tr(key));
    // Stretched over the button with a radius of 75, half its side, so it covers the round button
    // exactly. Switching this one object is enough to change the look, since the "on" icon lies
    // hidden beneath it.
    GameObject* marker = ui::panel(c.scene, &b->transform(), std::string(name) + "Off",
                                   {.size = {0, 0}, .stretch = true}, Color::hex(0x4a4f63), 75);
    iconImage(c, &marker->transform(), "icon", {.anchor = {0.5f, 0.5f}, .size = {87, 87}}, off,
              kSoft);
    marker->setActive(false);
    // The caller must keep this pointer, because the marker is the only part that tells "off" from
    // "on".
    return marker;
}

}  // namespace

void buildPauseCard(CanvasRefs& c) {
    UI& u = c.ui;
    Modal pause = modal(c, "pauseBox", {820, 1000});
    u.pauseBox = pause.root;
    Transform* card = pause.body();
    iconImage(c, card, "icon", {.anchor = {0.5f, 1}, .pos = {0, -90}, .size = {100, 100}},
              Icon::Pause, kSoft);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -200}, .size = {760, 100}},
          tr("PAUSED"), style::title);
    button(c, card, "resume", {.anchor = {0.5f, 1}, .pos = {0, -340}, .size = {600, 140}},
           tr("RESUME"), style::primary, c.onUi([](UI& x) { x.ResumeGame(); }));
    // Restart and quit are 290 wide at -155 and 155, so together they span -300 to 300, the width
    // of the resume button, with a gap of 20.
    button(c, card, "restart", {.anchor = {0.5f, 1}, .pos = {-155, -500}, .size = {290, 120}},
           tr("RESTART"), style::neutral, c.onUi([](UI& x) { x.RestartFromPause(); }));
    button(c, card, "quit", {.anchor = {0.5f, 1}, .pos = {155, -500}, .size = {290, 120}},
           tr("MENU"), {.fill = kWarn, .text = Color::white(), .size = 48},
           c.onUi([](UI& x) { x.AskQuitRun(); }));
    // The setting changes first and the markers are refreshed after it, so that they follow the
    // new value.
    u.pauseSoundOff = roundToggle(c, card, "sound", -110, Icon::SoundOn, Icon::SoundOff, "SOUND",
                                  c.onUi([](UI& x) {
                                      x.SoundsClicked();
                                      x.refreshPauseToggles();
                                  }));
    // Both looks use the same icon, so only the dimmed plate and the softer icon colour show that
    // vibration is off.
    u.pauseVibrateOff = roundToggle(c, card, "vibrate", 110, Icon::Vibrate, Icon::Vibrate,
                                    "VIBRATION", c.onUi([](UI& x) {
                                        x.VibrateClicked();
                                        x.refreshPauseToggles();
                                    }));
    label(c, card, "hint", {.anchor = {0.5f, 0}, .pos = {0, 60}, .size = {760, 50}},
          tr("PAUSE_HINT"), {.size = 30, .color = kSoft});
    pause.root->setActive(false);
}

}  // namespace rf::canvas
