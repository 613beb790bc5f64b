/*
 * Builds the fail panel and the finish panel that close a run, both left hidden. Each builder
 * makes a modal, fills its card from top to bottom and stores the widgets that change later in mc,
 * with the revive price label going to UI, so that game code can reach them without searching the
 * scene. Taps travel the other way: c.onUi and c.onBall hand the listener the UI or the mc to act
 * on. The builders decide nothing about when a panel is shown.
 */
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

// Rows are placed by anchor plus offset, with y pointing up: anchor y 1 and a negative offset hang
// a row below the card's top edge, anchor y 0 and a positive offset stand it above the bottom
// edge. A new card height therefore moves the two groups relative to each other, and the rows in
// the middle must be checked for overlap.
void buildFailPanel(CanvasRefs& c) {
    UI& u = c.ui;
    mc& ball = c.ball;
    Modal fail = modal(c, "restartMenu", {880, 940}, style::card, {0.5f, 0.56f});
    ball.restartMenu = fail.root;
    Transform* fc = fail.body();
    label(c, fc, "title", {.anchor = {0.5f, 1}, .pos = {0, -80}, .size = {800, 90}},
          tr("GAME_OVER"), style::title);
    // Built with an empty text and switched off, so a run without a record leaves a gap here; both
    // the text and the active state have to be set through ball.newRecord.
    Text* record =
        label(c, fc, "newRecord", {.anchor = {0.5f, 1}, .pos = {0, -200}, .size = {800, 140}}, "",
              {.size = 56, .color = kAccent, .bold = true});
    record->gameObject()->setActive(false);
    ball.newRecord = record;
    ball.nowScore =
        label(c, fc, "nowScore", {.anchor = {0.5f, 1}, .pos = {0, -340}, .size = {800, 170}}, "0",
              style::big);
    GameObject* bestPlate =
        ui::panel(c.scene, fc, "bestPlate",
                  {.anchor = {0.5f, 1}, .pos = {0, -490}, .size = {560, 90}}, kPanelEdge, 45);
    iconImage(c, &bestPlate->transform(), "icon",
              {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {64, 64}}, Icon::Trophy, kAccent);
    label(c, &bestPlate->transform(), "bestCaption",
          {.anchor = {0.5f, 0.5f}, .pos = {-40, 0}, .size = {240, 70}}, tr("BEST"), style::caption);
    ball.bestScore = label(c, &bestPlate->transform(), "bestScore",
                           {.anchor = {0.5f, 0.5f}, .pos = {140, 0}, .size = {200, 70}}, "0",
                           {.size = 56, .bold = true});
    // The balance is compared at the moment of the tap, and an exact match is enough: at a price
    // of 3, holding 3 calls Revive, while holding 2 opens the advert box.
    Button* revive =
        button(c, fc, "reviveBTN", {.anchor = {0.5f, 0}, .pos = {-205, 130}, .size = {390, 150}},
               tr("REVIVE"), {.fill = kGood, .text = Color::white(), .size = 46}, c.onUi([](UI& x) {
                   // Paid with revive money when there is enough, else an advert for
                   // revive money, which revives once it is affordable.
                   if (Base::currentReverseMoney >= x._reviveMoneyCount) {
                       x.Revive();
                   } else {
                       x.OpenNOADBox(2, 0);
                   }
               }));
    ball.reviveBTN = revive->gameObject();
    // Child 0 is taken to be the caption that button() made. It is raised by 20 to leave room for
    // the price plate along the lower edge; the null test covers a button without children.
    if (Transform* l = revive->transform().child(0))
        l->gameObject()->getComponent<RectTransform>()->anchoredPosition = {0, 20};
    // The plate is a child of the button, so switching reviveBTN off takes the price away with it.
    GameObject* price = ui::panel(c.scene, &revive->transform(), "price",
                                  {.anchor = {0.5f, 0}, .pos = {0, 30}, .size = {160, 44}});
    iconImage(c, &price->transform(), "icon",
              {.anchor = {0, 0.5f}, .pos = {22, 0}, .size = {44, 44}}, Icon::ReviveMoney);
    // This text is display only: the tap compares against _reviveMoneyCount, so a changed price
    // has to be written to both.
    u.reviveCountText = label(c, &price->transform(), "reviveCountText",
                              {.anchor = {0.5f, 0.5f}, .pos = {24, 0}, .size = {110, 44}}, "x1",
                              {.size = 34, .bold = true});
    // An advert revive: nothing is paid.
    Button* adRevive = button(
        c, fc, "restartADBTN", {.anchor = {0.5f, 0}, .pos = {205, 130}, .size = {390, 150}},
        tr("FREE_REVIVE"), {.fill = Color::hex(0x4361ee), .text = Color::white(), .size = 42},
        c.onUi([](UI& x) { x.OpenNOADBox(3, 0); }));
    // The same lift as on the revive button keeps the two captions level. The buttons stand at
    // -205 and 205 and are 390 wide, which leaves a gap of 20 between them.
    if (Transform* l = adRevive->transform().child(0))
        l->gameObject()->getComponent<RectTransform>()->anchoredPosition = {0, 20};
    label(c, &adRevive->transform(), "hint",
          {.anchor = {0.5f, 0}, .pos = {0, 30}, .size = {360, 40}}, tr("WATCH_AD_SHORT"),
          {.size = 28, .color = kSoft});
    ball.restartADBTN = adRevive->gameObject();
    // Parented to the modal's root and not to the card, so its offset of 220 counts from the
    // bottom of the root and it does not move when the card is resized.
    Button* restart = button(c, &fail.root->transform(), "restartBTN",
                             {.anchor = {0.5f, 0}, .pos = {0, 220}, .size = {600, 150}},
                             tr("RESTART"), style::primary, c.onBall([](mc& m) { m.Restart(); }));
    ball.restartBTN = restart->gameObject();
    // Hidden separately from the panel: showing the fail panel alone does not bring the restart
    // button up, it must be activated through ball.restartBTN.
    restart->gameObject()->setActive(false);
    // Hidden last, once the whole tree exists; ball.restartMenu is the handle that shows it.
    fail.root->setActive(false);
}

// Fills the finish card with the passed level, score and time, the reward and the progress to the
// next skin. The texts given here are starting values; apart from the score, which updates itself,
// they change only when something writes through the fields stored in ball.
void buildFinishPanel(CanvasRefs& c) {
    mc& ball = c.ball;
    Modal finish = modal(c, "finishMenu", {880, 900}, style::card, {0.5f, 0.56f});
    ball.finishMenu = finish.root;
    Transform* fn = finish.body();
    // The offset is positive from a top anchor, unlike the rows below it, so the crown sits on the
    // card's upper edge and sticks out over it.
    iconImage(c, fn, "crown", {.anchor = {0.5f, 1}, .pos = {0, 10}, .size = {170, 170}},
              Icon::Crown);
    ball.finishLevelText =
        label(c, fn, "finishLevelText", {.anchor = {0.5f, 1}, .pos = {0, -140}, .size = {820, 110}},
              tr("LEVEL_PASSED", "1"), {.size = 70, .color = kAccent, .bold = true});
    // Score and time of the run, side by side on plates.
    GameObject* scorePlate =
        ui::panel(c.scene, fn, "scorePlate",
                  {.anchor = {0.5f, 1}, .pos = {-200, -290}, .size = {360, 130}}, kPanelEdge, 30);
    label(c, &scorePlate->transform(), "caption",
          {.anchor = {0.5f, 1}, .pos = {0, -30}, .size = {340, 44}}, tr("SCORE"), style::caption);
    Text* score =
        label(c, &scorePlate->transform(), "value",
              {.anchor = {0.5f, 0}, .pos = {0, 38}, .size = {340, 64}}, "0", style::value);
    // The score is not stored in ball like the other values. The label pulls it from the static
    // mc::score through this function, which captures nothing and so cannot outlive anything it
    // needs.
    score->gameObject()->addComponent<LiveLabel>()->source = [] {
        return std::to_string(mc::score);
    };
    GameObject* timePlate =
        ui::panel(c.scene, fn, "timePlate",
                  {.anchor = {0.5f, 1}, .pos = {200, -290}, .size = {360, 130}}, kPanelEdge, 30);
    iconImage(c, &timePlate->transform(), "icon",
              {.anchor = {0.5f, 1}, .pos = {0, -30}, .size = {44, 44}}, Icon::Clock, kSoft);
    ball.finishTimeText = label(c, &timePlate->transform(), "finishTimeText",
                                {.anchor = {0.5f, 0}, .pos = {0, 38}, .size = {340, 64}},
                                tr("TIME_XXX", "0"), {.size = 48, .bold = true});
    // The stamina reward.
    GameObject* reward =
        ui::panel(c.scene, fn, "finishSpirit",
                  {.anchor = {0.5f, 1}, .pos = {0, -440}, .size = {740, 100}}, kPanelEdge, 50);
    // The whole plate is kept as well as its text, so the reward row can be hidden as one piece.
    ball.finishSpirit = reward;
    label(c, &reward->transform(), "caption",
          {.anchor = {0, 0.5f}, .pos = {170, 0}, .size = {300, 70}}, tr("REWARD"), style::caption);
    iconImage(c, &reward->transform(), "icon",
              {.anchor = {1, 0.5f}, .pos = {-210, 0}, .size = {76, 76}}, Icon::Stamina);
    ball.finishSpiritText = label(c, &reward->transform(), "finishSpiritText",
                                  {.anchor = {1, 0.5f}, .pos = {-100, 0}, .size = {140, 80}}, "+1",
                                  {.size = 56, .color = kGood, .bold = true});
    // The next skin: its icon, how far away it is, and a bar.
    GameObject* skinPlate =
        ui::panel(c.scene, fn, "skinPlate",
                  {.anchor = {0.5f, 1}, .pos = {0, -600}, .size = {740, 170}}, kPanelEdge, 40);
    Transform* sp = &skinPlate->transform();
    ball.finishSkinIcon =
        iconImage(c, sp, "finishSkinIcon",
                  {.anchor = {0, 0.5f}, .pos = {90, 0}, .size = {120, 120}}, Icon::Skin);
    label(c, sp, "caption", {.anchor = {0, 1}, .pos = {400, -36}, .size = {440, 44}},
          tr("NEXT_SKIN"), {.size = 36, .color = kSoft, .align = TextAnchor::MiddleLeft});
    ball.finishSkinText =
        label(c, sp, "finishSkinText", {.anchor = {0, 0.5f}, .pos = {400, 0}, .size = {440, 56}},
              "", {.size = 42, .bold = true, .align = TextAnchor::MiddleLeft});
    GameObject* skinBar = ui::panel(c.scene, sp, "finishSkinBar",
                                    {.anchor = {0, 0}, .pos = {400, 40}, .size = {440, 30}},
                                    Color{1, 1, 1, 0.15f}, 15);
    // The bar and its fill are stored separately: the bar to show or hide the row, the fill to set
    // how far it reaches.
    ball.finishSkinBar = skinBar;
    Image* skinFill = ui::image(c.scene, &skinBar->transform(), "process",
                                {.size = {0, 0}, .stretch = true}, kAccent, 15);
    // Filled makes the image draw only the share given by fillAmount, so progress is one number
    // and the rectangle keeps its size.
    skinFill->type = ImageType::Filled;
    ball.finishSkinBarProcess = skinFill;
    // Like the restart button, it hangs on the root at the same place and size, so the main button
    // is found in the same spot on both panels. It has no hidden state of its own and appears with
    // the panel.
    button(c, &finish.root->transform(), "next",
           {.anchor = {0.5f, 0}, .pos = {0, 220}, .size = {600, 150}}, tr("NEXT_LEVEL"),
           style::primary, c.onBall([](mc& m) { m.NextStage(); }));
    finish.root->setActive(false);
}

}  // namespace rf::canvas
