/*
 * Builds the start screen: a layer stored in the UI as mainScence, a child layer MM with the
 * title, the level and the buttons, and the objects used to start a run. Positions are fixed
 * offsets from the top or bottom middle of the parent. The buttons get their callbacks from the
 * canvas refs, while the level text and the camera clip look up their data when they run, not
 * while the menu is being built.
 */
#include "ads/AdmobScript.h"
#include "frontend/M_7dayShowCheck.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/animation.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildMenu(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* menu = layer(c, c.safe, "mainScence");
    u.mainScence = menu;
    GameObject* mm = layer(c, &menu->transform(), "MM");
    u.MM = mm;
    Transform* m = &mm->transform();
    label(c, m, "title", {.anchor = {0.5f, 1}, .pos = {0, -300}, .size = {1000, 200}},
          tr("GAME_TITLE"), {.size = 150, .bold = true, .outline = true});
    label(c, m, "tagline", {.anchor = {0.5f, 1}, .pos = {0, -430}, .size = {1000, 80}},
          tr("TAGLINE"), {.size = 44, .color = Color::white(), .outline = true});
    // The saved level is read after the canvas is built (and again after a data wipe), so the
    // label follows it instead of keeping the value from build time.
    Text* level =
        label(c, m, "menuLevel", {.anchor = {0.5f, 0}, .pos = {0, 600}, .size = {900, 100}}, "",
              {.size = 64, .color = kAccent, .bold = true, .outline = true});
    level->gameObject()->addComponent<LiveLabel>()->source = [] {
        // The stored level counts from zero, so 0 shows as 1. Adding 1LL does the sum in a wide
        // type, so even the largest int would not overflow.
        return tr("LEVEL_XXX", std::to_string(Base::currentLevel + 1LL));
    };

    GameObject* mainstart = c.scene.createObject("mainstart", m);
    auto* starter = mainstart->addComponent<startGameWithAnimation>();
    auto* anim = mainstart->addComponent<Animation>();
    // The camera tilts from the menu's view down to the play view.
    anim->clips["MainCameraTap"] = {"MainCameraTap", 0.45f, false, [](GameObject&, float t) {
                                        // Scene and camera are looked up at each step rather than
                                        // captured, so the clip holds no pointer that could go
                                        // stale; if either is missing, the step does nothing.
                                        if (Scene* sc = Scene::current()) {
                                            if (GameObject* cam = sc->find("Main Camera")) {
                                                // Eases out, fast at first and slow at the end: at t
                                                // = 0.5, e is 0.75, so three quarters of the tilt is
                                                // done by half time.
                                                const float e = 1.0f - (1.0f - t) * (1.0f - t);
                                                cam->transform().setLocalRotation(euler(
                                                    kMenuTilt + (kPlayTilt - kMenuTilt) * e, 0, 0));
                                            }
                                        }
                                    }};
    starter->anim = anim;
    c.starter = starter;

    button(c, m, "play", {.anchor = {0.5f, 0}, .pos = {0, 430}, .size = {640, 170}},
           tr("TAP_TO_PLAY"), {.fill = kAccent, .text = kInk, .size = 68}, c.startRun(0));
    struct RoundButton {
        const char* name;
        Icon icon;
        const char* caption;
        Color color;
        std::function<void(UI&)> action;
    };
    const RoundButton row[] = {
        {"settings", Icon::Gear, "SETTINGS", Color::hex(0x577590),
         [](UI& x) { x.OpenNewSettingBox(); }},
        {"skins", Icon::Skin, "SKINS", Color::hex(0x43aa8b), [](UI& x) { x.OpenSkinBox(); }},
        {"hell", Icon::Flame, "HELL_MODE", Color::hex(0xd62828),
         [](UI& x) { x.showHellModeBox(); }},
        {"leaderboard", Icon::Podium, "LEADERBOARD", Color::hex(0xf3722c),
         [](UI& x) { x.ShowGC(); }},
        {"privacy", Icon::Info, "PRIVACY", Color::hex(0x6d597a), [](UI& x) { x.OpenPrivacyBox(); }},
    };
    // The count has to match the entries in row. The x offsets run -416, -208, 0, 208, 416, which
    // centres the five buttons and leaves 58 between them.
    for (int i = 0; i < 5; ++i) {
        iconButton(c, m, row[i].name,
                   {.anchor = {0.5f, 0},
                    .pos = {-416.0f + 208.0f * static_cast<float>(i), 230},
                    .size = {150, 150}},
                   row[i].icon, row[i].color, c.onUi(row[i].action), tr(row[i].caption));
    }
    // This object hangs from menu and the adverts from c.root, so neither belongs to MM's subtree.
    c.scene.createObject("dailyGrant", &menu->transform())->addComponent<M_7dayShowCheck>();
    c.scene.createObject("adverts", c.root)->addComponent<AdmobScript>();
}

}  // namespace rf::canvas
