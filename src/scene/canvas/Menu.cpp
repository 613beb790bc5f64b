#include "ads/AdmobScript.h"
#include "frontend/M_7dayShowCheck.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/animation.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildMenu(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* menu = layer(c, c.root, "mainScence");
    u.mainScence = menu;
    GameObject* mm = layer(c, &menu->transform(), "MM");
    u.MM = mm;
    Transform* m = &mm->transform();
    label(c, m, "title", {.anchor = {0.5f, 1}, .pos = {0, -430}, .size = {1000, 220}}, "RINGFALL",
          {.size = 150, .bold = true, .outline = true});
    label(c, m, "tagline", {.anchor = {0.5f, 1}, .pos = {0, -570}, .size = {1000, 80}}, "swipe to turn the tower",
          {.size = 44, .color = kSoft});
    label(c, m, "menuLevel", {.anchor = {0.5f, 0}, .pos = {0, 780}, .size = {800, 100}},
          "LEVEL " + std::to_string(Base::currentLevel + 1LL), {.size = 64, .color = kAccent, .bold = true, .outline = true});

    GameObject* mainstart = c.scene.createObject("mainstart", m);
    auto* starter = mainstart->addComponent<startGameWithAnimation>();
    auto* anim = mainstart->addComponent<Animation>();
    // The camera tilts from the menu's view down to the play view: at 22 degrees the ball rests
    // in the upper third with the next three rings below it.
    anim->clips["MainCameraTap"] = {"MainCameraTap", 0.45f, false, [](GameObject&, float t) {
        if (Scene* sc = Scene::current()) {
            if (GameObject* cam = sc->find("Main Camera")) {
                const float e = 1.0f - (1.0f - t) * (1.0f - t);
                cam->transform().setLocalRotation(euler(12.0f + 10.0f * e, 0, 0));
            }
        }
    }};
    starter->anim = anim;
    c.starter = starter;

    button(c, m, "play", {.anchor = {0.5f, 0}, .pos = {0, 600}, .size = {640, 170}}, "TAP TO PLAY",
           {.fill = kAccent, .text = kInk, .size = 72}, c.startRun(0));
    struct RoundButton {
        const char* name;
        const char* text;
        Color color;
        std::function<void(UI&)> action;
    };
    const RoundButton row[] = {
        {"settings", "SET", Color::hex(0x577590), [](UI& x) { x.OpenNewSettingBox(); }},
        {"skins", "SKIN", Color::hex(0x43aa8b), [](UI& x) { x.OpenSkinBox(); }},
        {"hell", "HELL", Color::hex(0xd62828), [](UI& x) { x.showHellModeBox(); }},
        {"leaderboard", "TOP", Color::hex(0xf3722c), [](UI& x) { x.ShowGC(); }},
        {"privacy", "i", Color::hex(0x6d597a), [](UI& x) { x.openad(x.privacyPolicyUrl); }},
    };
    for (int i = 0; i < 5; ++i) {
        button(c, m, row[i].name, {.anchor = {0.5f, 0}, .pos = {-420.0f + 210.0f * static_cast<float>(i), 300}, .size = {170, 170}},
               row[i].text, {.fill = row[i].color, .text = Color::white(), .size = 40}, c.onUi(row[i].action));
    }
    u.privacyPolicyUrl = "https://ringfall.example/privacy";
    c.scene.createObject("dailyGrant", &menu->transform())->addComponent<M_7dayShowCheck>();
    c.scene.createObject("adverts", c.root)->addComponent<AdmobScript>();
}

}  // namespace rf::canvas
