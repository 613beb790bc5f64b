#include "data/CSV.h"
#include "data/Config.h"
#include "frontend/UI.h"
#include "profile/HellStage.h"
#include "scene/canvas/OfferPanels.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildHellBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal hell = modal(c, "hellModeBox", {940, 1720});
    u.hellModeBox = hell.root;
    Transform* card = hell.body();
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {800, 110}}, "HELL MODE",
          {.size = 80, .color = kWarn, .bold = true});
    Text* tickets = label(c, card, "hellTickets", {.anchor = {0.5f, 1}, .pos = {0, -210}, .size = {400, 80}}, "x3", style::value);
    tickets->gameObject()->setTag("ticketTargerpos");
    u.hellTickets = tickets;
    label(c, card, "rules", {.anchor = {0.5f, 1}, .pos = {0, -270}, .size = {800, 50}}, tr("HELL_RULES"), style::caption);
    // The stage list: every stage of the hell table, scrolled by dragging.
    GameObject* list = ui::panel(c.scene, card, "stageList", {.anchor = {0.5f, 1}, .pos = {0, -920}, .size = {880, 1200}},
                                 Color{0, 0, 0, 0.25f}, 30);
    GameObject* stages = c.scene.createObject("HellStage", card);
    auto* hs = stages->addComponent<HellStage>();
    hs->itemList = list;
    hs->itemCell = hellStageCell();
    button(c, card, "ticketAd", {.anchor = {0.5f, 0}, .pos = {-200, 110}, .size = {380, 130}}, "+1 TICKET",
           {.fill = kGood, .text = Color::white(), .size = 44}, c.onUi([](UI& x) { x.seeADGetTickets(); }));
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {200, 110}, .size = {380, 130}}, "CLOSE",
           {.fill = kCalm, .text = Color::white(), .size = 44}, c.onUi([](UI& x) { x.closeHellModeBox(); }));
    hell.root->setActive(false);
}

void buildSettingsBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal settings = modal(c, "settingBox", {800, 760});
    u.settingBox = settings.root;
    Transform* card = settings.body();
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {700, 100}}, "SETTINGS", {.size = 72, .bold = true});
    Button* sound = button(c, card, "sound", {.anchor = {0.5f, 1}, .pos = {0, -270}, .size = {560, 140}}, "SOUND",
                           {.fill = kGood, .text = Color::white(), .size = 56}, c.onUi([](UI& x) { x.SoundsClicked(); }));
    u.soundButton = sound->gameObject();
    GameObject* soundOff = ui::panel(c.scene, &sound->transform(), "soundoff", {.size = {0, 0}, .stretch = true},
                                     Color{0.2f, 0.2f, 0.2f, 0.75f}, 70);
    label(c, &soundOff->transform(), "off", {.size = {0, 0}, .stretch = true}, "SOUND OFF", {.size = 52, .color = kSoft});
    soundOff->setActive(false);
    u.soundoff = soundOff;
    Button* vib = button(c, card, "vibrate", {.anchor = {0.5f, 1}, .pos = {0, -440}, .size = {560, 140}}, "VIBRATION",
                         {.fill = kGood, .text = Color::white(), .size = 56}, c.onUi([](UI& x) { x.VibrateClicked(); }));
    GameObject* vibOff = ui::panel(c.scene, &vib->transform(), "vibrateoff", {.size = {0, 0}, .stretch = true},
                                   Color{0.2f, 0.2f, 0.2f, 0.75f}, 70);
    label(c, &vibOff->transform(), "off", {.size = {0, 0}, .stretch = true}, "VIBRATION OFF", {.size = 52, .color = kSoft});
    vibOff->setActive(false);
    u.vibrateoff = vibOff;
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 110}, .size = {400, 130}}, "CLOSE", style::neutral,
           c.onUi([](UI& x) { x.CloseNewSettingBox(); }));
    settings.root->setActive(false);
}

void buildSecondBoxes(CanvasRefs& c) {
    UI& u = c.ui;
    GameObject* second = layer(c, c.root, "secondFuncBox");
    u.secondFuncBox = second;
    c.secondHost = &second->transform();
    // The shop window and the resource shop are built into the host by the shop panels.
}

void buildAdvertBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal ad = modal(c, "ADBox", {700, 400}, {.radius = 50});
    u.ADBox = ad.root;
    ad.card->setName("revive2");
    label(c, ad.body(), "ADLOAD", {.anchor = {0.5f, 0.5f}, .pos = {0, 80}, .size = {640, 80}}, "", {.size = 44});
    Image* circle = ui::image(c.scene, ad.body(), "CIRCLE", {.anchor = {0.5f, 0.5f}, .pos = {0, -60}, .size = {140, 140}}, kAccent, 70);
    circle->type = ImageType::Filled;
    circle->fillMethod = FillMethod::Radial360;
    ad.root->setActive(false);
}

}  // namespace rf::canvas
