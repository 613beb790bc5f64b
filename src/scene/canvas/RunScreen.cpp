/*
 * Builds the screen shown during a run: the normal counters, the counters of a hell run, the pause
 * control, the stage banner, the pop-ups beside the ball and two tips. Everything hangs under one
 * layer, gameScence, so a single switch shows or hides it all. The widgets are handed to UI, mc
 * and Base, which change them during play, while the small behaviours attached here handle ink,
 * fading and pop-ups. Parts that should not appear with the layer are switched off one by one
 * before the layer itself is.
 */
#include "frontend/NewAddCoreText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "scene/canvas/HudInk.h"
#include "scene/canvas/Icons.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

// Makes one of the level badges at the ends of the progress bar and returns its number label, not
// the circle. The corner radius of 55 is half of the 110 side, which turns the square into a
// circle. The label gets the plain name and the image the name plus "Circle", so the two stay
// distinct in the scene.
Text* levelCircle(CanvasRefs& c, Transform* parent, const char* name, float x) {
    Image* circle =
        ui::image(c.scene, parent, std::string(name) + "Circle",
                  {.anchor = {0.5f, 1}, .pos = {x, -kHudRow2}, .size = {110, 110}}, kAccent, 55);
    return label(c, &circle->transform(), name, {.size = {0, 0}, .stretch = true}, "1",
                 {.size = 52, .color = kInk, .bold = true});
}

}  // namespace

// The kHud constants are distances down from the top edge, hence the minus signs. c.safe must
// already exist, as the layer is created inside it.
void buildRunScreen(CanvasRefs& c) {
    UI& u = c.ui;
    mc& ball = c.ball;
    GameObject* game = layer(c, c.safe, "gameScence");
    u.gameScence = game;
    Transform* g = &game->transform();

    GameObject* info = layer(c, g, "InfoBox");
    u.InfoBox = info;
    Transform* in = &info->transform();
    ui::image(c.scene, in, "progressBack",
              {.anchor = {0.5f, 1}, .pos = {0, -kHudRow2}, .size = {640, 40}},
              Color{0.06f, 0.07f, 0.12f, 0.55f}, 20);
    // It shares position and size with progressBack and is added after it, so it covers the track
    // and the unfilled share shows the dark plate beneath.
    Image* bar = ui::image(c.scene, in, "progression",
                           {.anchor = {0.5f, 1}, .pos = {0, -kHudRow2}, .size = {640, 40}},
                           u.colorStart, 20);
    bar->type = ImageType::Filled;
    // Starts empty, so no progress flashes up before mc first writes to ball.progression.
    bar->fillAmount = 0;
    ball.progression = bar;
    ball.levelFrom = levelCircle(c, in, "levelFrom", -390);
    ball.levelTo = levelCircle(c, in, "levelTo", 390);
    ball.scoreText =
        label(c, in, "scoreText", {.anchor = {0.5f, 1}, .pos = {0, -kHudRow3}, .size = {900, 150}},
              "0", {.size = 130, .bold = true, .outline = true});
    GameObject* bestUI = ui::panel(c.scene, in, "bestUI",
                                   {.anchor = {0.5f, 1}, .pos = {0, -kHudBest}, .size = {700, 56}});
    ball.bestUI = bestUI;
    ball.best = label(c, &bestUI->transform(), "best", {.size = {0, 0}, .stretch = true},
                      tr("BEST_SCORE") + " 0", {.size = 42, .bold = true, .outline = true});
    // One HudInk looks after the texts in its list; a label added to this box gets no ink
    // treatment unless it is listed too.
    auto* ink = info->addComponent<HudInk>();
    ink->texts = {ball.scoreText, ball.best};

    // The hell counters reuse the space of InfoBox: HELLREMAINTEXT sits on the same kHudBest row
    // as the best score. The two boxes would overlap if both were active, so whoever turns this
    // one on through UI must turn InfoBox off.
    GameObject* hellInfo = layer(c, g, "HelInfoBox");
    u.HelInfoBox = hellInfo;
    u.HELLCURRENTTEXT = label(c, &hellInfo->transform(), "HELLCURRENTTEXT",
                              {.anchor = {0.5f, 1}, .pos = {0, -kHudRow3 + 80}, .size = {800, 140}},
                              "0", {.size = 110, .bold = true, .outline = true});
    u.HELLREMAINTEXT = label(c, &hellInfo->transform(), "HELLREMAINTEXT",
                             {.anchor = {0.5f, 1}, .pos = {0, -kHudBest}, .size = {800, 70}},
                             tr("REMAIN_XXX", "0"), {.size = 44, .bold = true, .outline = true});
    auto* hellInk = hellInfo->addComponent<HudInk>();
    hellInk->texts = {u.HELLCURRENTTEXT, u.HELLREMAINTEXT};
    // Off by default, so a normal run shows InfoBox alone.
    hellInfo->setActive(false);

    // The pause control sits between the counters, out of the ball's way.
    iconButton(c, g, "pause", {.anchor = {0.5f, 1}, .pos = {0, -kHudRow1}, .size = {100, 100}},
               Icon::Pause, Color{0.06f, 0.07f, 0.12f, 0.82f},
               c.onUi([](UI& x) { x.PauseGame(); }));

    // The stage name of a hell run or a challenge: a banner under the HUD that leaves quickly, so
    // it never hides the ring the ball is on.
    Text* stage = label(c, g, "stageText",
                        {.anchor = {0.5f, 1}, .pos = {0, -kHudBottom - 60}, .size = {1000, 100}},
                        "", {.size = 72, .color = kAccent, .bold = true, .outline = true});
    // The banner holds for 1.1 and then fades for 0.4, 1.5 in all. Its object starts off and has
    // to be activated with a text for each announcement.
    auto* fade = stage->gameObject()->addComponent<BannerFade>();
    fade->hold = 1.1f;
    fade->fade = 0.4f;
    stage->gameObject()->setActive(false);
    u.stageText = stage;

    // "+n" pop-ups rise beside the ball.
    GameObject* scorePops = ui::panel(
        c.scene, g, "scorePops", {.anchor = {0.5f, 0.5f}, .pos = {170, 0}, .size = {240, 120}});
    auto* pops = scorePops->addComponent<NewAddCoreText>();
    pops->m_template = popupTemplate("popup.score", false);
    ball.m_newAddCoreText = pops;
    // Rewards rise on the left of the centre and scores on the right, so both can be on screen
    // together without covering each other.
    GameObject* rewardPops = ui::panel(
        c.scene, g, "rewardPops", {.anchor = {0.5f, 0.5f}, .pos = {-170, 0}, .size = {140, 140}});
    auto* rewards = rewardPops->addComponent<NewAddNanGuaReward>();
    rewards->m_template = popupTemplate("popup.reward", true);
    // In the order of NewAddNanGuaReward::spriteIndex: boost, flash, stamina, revive money, the
    // pumpkin skin's material, fireworks, the bat skin's material.
    for (SpriteRef sp :
         {iconSprite(Icon::Boost), iconSprite(Icon::Flash), iconSprite(Icon::Stamina),
          iconSprite(Icon::ReviveMoney), skinSprite(6), iconSprite(Icon::Star), skinSprite(7)}) {
        // The position in this list is the meaning: index 4 is skin 6 and index 5 the star. A
        // picture put in the middle shifts all those after it, and spriteIndex has to follow.
        rewards->m_SpriteList.push_back(sp);
    }
    ball.m_newAddNanGuaReward = rewards;

    // The skin tip of pumpkin materials: the skin and how many materials are still missing.
    GameObject* tip =
        ui::panel(c.scene, g, "skinTip", {.anchor = {0.5f, 0}, .pos = {0, 420}, .size = {600, 130}},
                  kPanel, 40);
    u.skinIcon = iconImage(c, &tip->transform(), "skinIcon",
                           {.anchor = {0, 0.5f}, .pos = {80, 0}, .size = {100, 100}}, Icon::Skin);
    label(c, &tip->transform(), "caption",
          {.anchor = {0.5f, 0.5f}, .pos = {60, 24}, .size = {400, 50}}, tr("NEXT_SKIN"),
          style::caption);
    u.skinText =
        label(c, &tip->transform(), "skinText",
              {.anchor = {0.5f, 0.5f}, .pos = {60, -22}, .size = {400, 60}}, "0", style::value);
    // The tip stands 160 above the swipe hint, more than either is high, so the two can show at
    // once.
    tip->setActive(false);
    u.skinTip = tip;

    // The first-play swipe hint.
    GameObject* hint =
        ui::panel(c.scene, g, "swipeHint",
                  {.anchor = {0.5f, 0}, .pos = {0, 260}, .size = {800, 140}}, kPanel, 70);
    label(c, &hint->transform(), "text", {.size = {0, 0}, .stretch = true}, tr("SWIPE_HINT"),
          {.size = 52, .bold = true});
    // The behaviour sits on the hint itself, which goes to Base and not to UI; the hint stays off
    // until it is activated through m_Beginer_RightLeft.
    hint->addComponent<RightLeftBeginerDone>();
    hint->setActive(false);
    c.base.m_Beginer_RightLeft = hint;
    // Only the layer's own state changes here. When it is activated later, InfoBox and the pause
    // control appear with it, while the parts switched off above stay hidden.
    game->setActive(false);
}

}  // namespace rf::canvas
