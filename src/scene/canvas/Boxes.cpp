/*
 * Builds the hell mode, settings and ad-loading modals, plus the layer that hosts the secondary
 * boxes. Each builder lays its widgets out on the canvas and stores the ones needed later in the
 * UI object's fields. The three modals end up switched off, so the stored roots are the way to
 * show them. Button presses go back to the UI object through c.onUi. c.root must be set before any
 * of these run, and buildSecondBoxes must run before anything that parents to c.secondHost.
 */
#include "data/CSV.h"
#include "data/Config.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "profile/HellStage.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/OfferPanels.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildHellBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal hell = modal(c, "hellModeBox", {940, 1720});
    u.hellModeBox = hell.root;
    Transform* card = hell.body();
    iconImage(c, card, "flame", {.anchor = {0.5f, 1}, .pos = {-300, -100}, .size = {90, 90}},
              Icon::Boost);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {600, 110}},
          tr("HELL_MODE"), {.size = 76, .color = kWarn, .bold = true});
    GameObject* ticketPlate =
        ui::panel(c.scene, card, "ticketPlate",
                  {.anchor = {0.5f, 1}, .pos = {0, -210}, .size = {300, 80}}, kPanelEdge, 40);
    iconImage(c, &ticketPlate->transform(), "icon",
              {.anchor = {0, 0.5f}, .pos = {56, 0}, .size = {72, 72}}, Icon::Ticket);
    Text* tickets =
        label(c, &ticketPlate->transform(), "hellTickets",
              {.anchor = {0.5f, 0.5f}, .pos = {30, 0}, .size = {180, 70}}, "x3", style::value);
    // The tag is plain text, so its spelling has to match wherever the object is looked up by tag.
    tickets->gameObject()->setTag("ticketTargerpos");
    u.hellTickets = tickets;
    label(c, card, "rules", {.anchor = {0.5f, 1}, .pos = {0, -270}, .size = {800, 50}},
          tr("HELL_RULES"), style::caption);
    // The stage list: every stage of the hell table, scrolled by dragging.
    GameObject* list = ui::panel(c.scene, card, "stageList",
                                 {.anchor = {0.5f, 1}, .pos = {0, -920}, .size = {880, 1200}},
                                 Color{0, 0, 0, 0.25f}, 30);
    // The controller sits on its own object beside the list and is handed the container and the
    // row cell. This builder creates no rows itself.
    GameObject* stages = c.scene.createObject("HellStage", card);
    auto* hs = stages->addComponent<HellStage>();
    hs->itemList = list;
    hs->itemCell = hellStageCell();
    // The two buttons cover 45 to 175 units above the card's bottom edge. The list is centred 920
    // below the top of the 1720 card and is 1200 tall, so it ends 200 above the bottom, leaving a
    // gap of 25. Moving or resizing either one has to respect that.
    button(c, card, "ticketAd", {.anchor = {0.5f, 0}, .pos = {-200, 110}, .size = {380, 130}},
           tr("WATCH_AD_FOR_TICKET"), {.fill = kGood, .text = Color::white(), .size = 34},
           c.onUi([](UI& x) { x.seeADGetTickets(); }));
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {200, 110}, .size = {380, 130}},
           tr("CLOSE"), {.fill = kCalm, .text = Color::white(), .size = 44},
           c.onUi([](UI& x) { x.closeHellModeBox(); }));
    hell.root->setActive(false);
}

namespace {

// One row of the settings card: icon, name and an On pill, with the "off" marker (the off icon
// and an Off pill, opaque) laid exactly over them, so the two states never show at once.
Button* toggleRow(CanvasRefs& c, Transform* card, const char* name, float y, Icon on, Icon off,
                  const char* key, std::function<void()> onClick, GameObject*& offMarker) {
    // The whole row is the button, so its own text stays empty and the name is a separate
    // left-aligned label. The explicit radius replaces the fully rounded ends, which would be 70
    // on a row 140 high.
    Button* row = button(c, card, name, {.anchor = {0.5f, 1}, .pos = {0, y}, .size = {680, 140}},
                         "", {.fill = kPanelEdge, .text = Color::white(), .size = 48, .radius = 36},
                         std::move(onClick));
    Transform* r = &row->transform();
    iconImage(c, r, "icon", {.anchor = {0, 0.5f}, .pos = {80, 0}, .size = {84, 84}}, on);
    label(c, r, "name", {.anchor = {0, 0.5f}, .pos = {310, 0}, .size = {300, 80}}, tr(key),
          {.size = 46, .bold = true, .align = TextAnchor::MiddleLeft});
    GameObject* onPill = ui::panel(
        c.scene, r, "on", {.anchor = {1, 0.5f}, .pos = {-110, 0}, .size = {170, 80}}, kGood, 40);
    label(c, &onPill->transform(), "text", {.size = {0, 0}, .stretch = true}, tr("ON"),
          {.size = 38, .bold = true});
    // Created after the icon and the On pill so that it is drawn over them. Switching this one
    // object is enough to change the row's look; the On widgets stay active underneath.
    offMarker = layer(c, r, std::string(name) + "off");
    Transform* o = &offMarker->transform();
    // The plate shares the icon's centre and is 96 against 84 units wide, so it covers the icon
    // with 6 to spare on each side. Its colour is the row's own fill, which makes the covered icon
    // seem to vanish.
    GameObject* iconPlate =
        ui::panel(c.scene, o, "iconPlate", {.anchor = {0, 0.5f}, .pos = {80, 0}, .size = {96, 96}},
                  kPanelEdge, 20);
    iconImage(c, &iconPlate->transform(), "icon", {.size = {6, 6}, .stretch = true}, off, kSoft);
    GameObject* offPill =
        ui::panel(c.scene, o, "off", {.anchor = {1, 0.5f}, .pos = {-110, 0}, .size = {170, 80}},
                  Color::hex(0x4a4f63), 40);
    label(c, &offPill->transform(), "text", {.size = {0, 0}, .stretch = true}, tr("OFF"),
          {.size = 38, .color = kSoft, .bold = true});
    // A fresh row shows the On state until the marker is switched on.
    offMarker->setActive(false);
    return row;
}

}  // namespace

void buildSettingsBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal settings = modal(c, "settingBox", {800, 760});
    u.settingBox = settings.root;
    Transform* card = settings.body();
    iconImage(c, card, "gear", {.anchor = {0.5f, 1}, .pos = {0, -70}, .size = {80, 80}}, Icon::Gear,
              kSoft);
    label(c, card, "title", {.anchor = {0.5f, 1}, .pos = {0, -160}, .size = {700, 90}},
          tr("SETTINGS"), style::title);
    // toggleRow hands its markers back through a reference parameter, so these are filled only
    // once each call has returned.
    GameObject* soundOff = nullptr;
    GameObject* vibOff = nullptr;
    Button* sound = toggleRow(c, card, "sound", -300, Icon::SoundOn, Icon::SoundOff, "SOUND",
                              c.onUi([](UI& x) { x.SoundsClicked(); }), soundOff);
    u.soundButton = sound->gameObject();
    u.soundoff = soundOff;
    // Both states use the same icon, so Off differs only by the soft tint and the pill. The
    // returned button is dropped because just the sound row's button is kept in the UI.
    toggleRow(c, card, "vibrate", -460, Icon::Vibrate, Icon::Vibrate, "VIBRATION",
              c.onUi([](UI& x) { x.VibrateClicked(); }), vibOff);
    u.vibrateoff = vibOff;
    button(c, card, "close", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {420, 130}},
           tr("CLOSE"), style::neutral, c.onUi([](UI& x) { x.CloseNewSettingBox(); }));
    settings.root->setActive(false);
}

void buildSecondBoxes(CanvasRefs& c) {
    UI& u = c.ui;
    // Has no picture of its own and, unlike the modals, is left active.
    GameObject* second = layer(c, c.root, "secondFuncBox");
    u.secondFuncBox = second;
    c.secondHost = &second->transform();
    // The shop window and the resource shop are built into the host by the shop panels.
}

void buildAdvertBox(CanvasRefs& c) {
    UI& u = c.ui;
    Modal ad = modal(c, "ADBox", {700, 400}, {.radius = 50});
    u.ADBox = ad.root;
    // modal() names its card "card"; this one is renamed, so a search by name under this box must
    // use "revive2".
    ad.card->setName("revive2");
    label(c, ad.body(), "ADLOAD", {.anchor = {0.5f, 0.5f}, .pos = {0, 80}, .size = {640, 120}},
          tr("LOADING_ADS"), {.size = 40});
    Image* circle =
        ui::image(c.scene, ad.body(), "CIRCLE",
                  {.anchor = {0.5f, 0.5f}, .pos = {0, -80}, .size = {140, 140}}, kAccent, 70);
    // A radial fill lets the disc (radius 70 on a 140 square) be drawn as a sector that follows
    // the image's fill amount. The amount is not set here.
    circle->type = ImageType::Filled;
    circle->fillMethod = FillMethod::Radial360;
    ad.root->setActive(false);
}

}  // namespace rf::canvas
