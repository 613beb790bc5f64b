#include "frontend/NewAddCoreText.h"
#include "gameplay/startGameWithAnimation.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

namespace {

Text* levelCircle(CanvasRefs& c, Transform* parent, const char* name, float x) {
    Image* circle = ui::image(c.scene, parent, std::string(name) + "Circle", {.anchor = {0.5f, 1}, .pos = {x, -250}, .size = {130, 130}},
                              kAccent, 65);
    return label(c, &circle->transform(), name, {.size = {0, 0}, .stretch = true}, "1", {.size = 56, .color = kInk, .bold = true});
}

}  // namespace

void buildRunScreen(CanvasRefs& c) {
    UI& u = c.ui;
    mc& ball = c.ball;
    GameObject* game = layer(c, c.root, "gameScence");
    u.gameScence = game;
    Transform* g = &game->transform();

    GameObject* info = layer(c, g, "InfoBox");
    u.InfoBox = info;
    Transform* in = &info->transform();
    ui::image(c.scene, in, "progressBack", {.anchor = {0.5f, 1}, .pos = {0, -250}, .size = {640, 44}}, Color{1, 1, 1, 0.25f}, 22);
    Image* bar = ui::image(c.scene, in, "progression", {.anchor = {0.5f, 1}, .pos = {0, -250}, .size = {640, 44}}, u.colorStart, 22);
    bar->type = ImageType::Filled;
    bar->fillAmount = 0;
    ball.progression = bar;
    ball.levelFrom = levelCircle(c, in, "levelFrom", -390);
    ball.levelTo = levelCircle(c, in, "levelTo", 390);
    ball.scoreText = label(c, in, "scoreText", {.anchor = {0.5f, 1}, .pos = {0, -400}, .size = {900, 170}}, "0",
                           {.size = 140, .color = Color::black(), .bold = true});
    GameObject* bestUI = ui::panel(c.scene, in, "bestUI", {.anchor = {0.5f, 1}, .pos = {0, -500}, .size = {600, 60}});
    ball.bestUI = bestUI;
    ball.best = label(c, &bestUI->transform(), "best", {.size = {0, 0}, .stretch = true}, "BEST_SCORE 0",
                      {.size = 44, .color = Color{0, 0, 0, 0.7f}});

    GameObject* hellInfo = layer(c, g, "HelInfoBox");
    u.HelInfoBox = hellInfo;
    u.HELLCURRENTTEXT = label(c, &hellInfo->transform(), "HELLCURRENTTEXT", {.anchor = {0.5f, 1}, .pos = {0, -300}, .size = {800, 150}},
                              "0", {.size = 120, .bold = true});
    u.HELLREMAINTEXT = label(c, &hellInfo->transform(), "HELLREMAINTEXT", {.anchor = {0.5f, 1}, .pos = {0, -420}, .size = {800, 80}},
                             "REMAIN: 0", {.size = 48, .color = kSoft});
    hellInfo->setActive(false);

    Text* stage = label(c, g, "stageText", {.anchor = {0.5f, 1}, .pos = {0, -620}, .size = {1000, 110}}, "",
                        {.size = 76, .color = kAccent, .bold = true, .outline = true});
    stage->gameObject()->setActive(false);
    u.stageText = stage;

    // "+n" pop-ups rise beside the ball.
    GameObject* scorePops = ui::panel(c.scene, g, "scorePops", {.anchor = {0.5f, 0.62f}, .pos = {170, 0}, .size = {240, 120}});
    auto* pops = scorePops->addComponent<NewAddCoreText>();
    pops->m_template = popupTemplate("popup.score", false);
    ball.m_newAddCoreText = pops;
    GameObject* rewardPops = ui::panel(c.scene, g, "rewardPops", {.anchor = {0.5f, 0.62f}, .pos = {-170, 0}, .size = {160, 160}});
    auto* rewards = rewardPops->addComponent<NewAddNanGuaReward>();
    rewards->m_template = popupTemplate("popup.reward", true);
    for (int i = 0; i < 7; ++i) {
        auto sp = std::make_shared<Sprite>();
        sp->name = "reward";
        rewards->m_SpriteList.push_back(sp);
    }
    ball.m_newAddNanGuaReward = rewards;

    // The skin tip of pumpkin materials.
    GameObject* tip = ui::panel(c.scene, g, "skinTip", {.anchor = {0.5f, 0}, .pos = {0, 420}, .size = {560, 130}}, kPanel, 40);
    u.skinIcon = ui::image(c.scene, &tip->transform(), "skinIcon", {.anchor = {0, 0.5f}, .pos = {80, 0}, .size = {96, 96}}, kAccent, 48);
    u.skinText = label(c, &tip->transform(), "skinText", {.anchor = {0.5f, 0.5f}, .pos = {50, 0}, .size = {360, 90}}, "0", style::body);
    tip->setActive(false);
    u.skinTip = tip;

    // The first-play swipe hint.
    GameObject* hint = ui::panel(c.scene, g, "swipeHint", {.anchor = {0.5f, 0}, .pos = {0, 260}, .size = {760, 140}}, kPanel, 70);
    label(c, &hint->transform(), "text", {.size = {0, 0}, .stretch = true}, "< SWIPE TO TURN >", {.size = 56, .bold = true});
    hint->addComponent<RightLeftBeginerDone>();
    hint->setActive(false);
    c.base.m_Beginer_RightLeft = hint;
    game->setActive(false);
}

}  // namespace rf::canvas
