#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "scene/canvas/Panels.h"

namespace rf::canvas {

void buildFailPanel(CanvasRefs& c) {
    UI& u = c.ui;
    mc& ball = c.ball;
    Modal fail = modal(c, "restartMenu", {880, 900}, style::card, {0.5f, 0.55f});
    ball.restartMenu = fail.root;
    Transform* fc = fail.body();
    Text* record = label(c, fc, "newRecord", {.anchor = {0.5f, 1}, .pos = {0, -120}, .size = {800, 170}}, "",
                         {.size = 64, .color = kAccent, .bold = true});
    record->gameObject()->setActive(false);
    ball.newRecord = record;
    ball.nowScore = label(c, fc, "nowScore", {.anchor = {0.5f, 1}, .pos = {0, -320}, .size = {800, 180}}, "0", style::big);
    label(c, fc, "bestCaption", {.anchor = {0.5f, 1}, .pos = {0, -450}, .size = {800, 60}}, "BEST", style::caption);
    ball.bestScore = label(c, fc, "bestScore", {.anchor = {0.5f, 1}, .pos = {0, -510}, .size = {800, 80}}, "0",
                           {.size = 60, .bold = true});
    Button* revive = button(c, fc, "reviveBTN", {.anchor = {0.5f, 0}, .pos = {-200, 220}, .size = {380, 150}}, "REVIVE", style::positive,
                            c.onUi([](UI& x) {
                                // Paid with revive money when there is enough, else an advert for
                                // revive money, which revives once it is affordable.
                                if (Base::currentReverseMoney >= x._reviveMoneyCount) {
                                    x.Revive();
                                } else {
                                    x.OpenNOADBox(2, 0);
                                }
                            }));
    ball.reviveBTN = revive->gameObject();
    u.reviveCountText = label(c, &revive->transform(), "reviveCountText", {.anchor = {0.5f, 0}, .pos = {0, 28}, .size = {300, 44}}, "x1",
                              {.size = 34});
    Button* adRevive = button(c, fc, "restartADBTN", {.anchor = {0.5f, 0}, .pos = {200, 220}, .size = {380, 150}}, "FREE REVIVE",
                              {.fill = Color::hex(0x4361ee), .text = Color::white(), .size = 44},
                              c.onUi([](UI& x) { x.OpenNOADBox(3, 0); }));
    ball.restartADBTN = adRevive->gameObject();
    Button* restart = button(c, &fail.root->transform(), "restartBTN", {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {560, 150}},
                             "RESTART", style::primary, c.onBall([](mc& m) { m.Restart(); }));
    ball.restartBTN = restart->gameObject();
    restart->gameObject()->setActive(false);
    fail.root->setActive(false);
}

void buildFinishPanel(CanvasRefs& c) {
    mc& ball = c.ball;
    Modal finish = modal(c, "finishMenu", {880, 820}, {.backdrop = Color{0, 0, 0, 0.35f}}, {0.5f, 0.55f});
    ball.finishMenu = finish.root;
    Transform* fn = finish.body();
    ball.finishLevelText = label(c, fn, "finishLevelText", {.anchor = {0.5f, 1}, .pos = {0, -130}, .size = {820, 120}}, "Level 1 passed",
                                 {.size = 76, .color = kAccent, .bold = true});
    label(c, fn, "timeCaption", {.anchor = {0.5f, 1}, .pos = {-150, -270}, .size = {300, 60}}, "TIME", style::caption);
    ball.finishTimeText = label(c, fn, "finishTimeText", {.anchor = {0.5f, 1}, .pos = {150, -270}, .size = {300, 70}}, "0", style::value);
    GameObject* reward = ui::panel(c.scene, fn, "finishSpirit", {.anchor = {0.5f, 1}, .pos = {0, -380}, .size = {420, 100}},
                                   Color{1, 1, 1, 0.08f}, 50);
    ball.finishSpirit = reward;
    ui::image(c.scene, &reward->transform(), "icon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}}, kGood, 35);
    ball.finishSpiritText = label(c, fn, "finishSpiritText", {.anchor = {0.5f, 1}, .pos = {40, -380}, .size = {260, 90}}, "+1",
                                  {.size = 60, .color = kGood, .bold = true});
    ball.finishSkinIcon = ui::image(c.scene, fn, "finishSkinIcon", {.anchor = {0.5f, 1}, .pos = {-300, -520}, .size = {120, 120}}, kAccent, 60);
    ball.finishSkinText = label(c, fn, "finishSkinText", {.anchor = {0.5f, 1}, .pos = {60, -490}, .size = {560, 70}}, "", {.size = 44});
    GameObject* skinBar = ui::panel(c.scene, fn, "finishSkinBar", {.anchor = {0.5f, 1}, .pos = {60, -560}, .size = {520, 36}},
                                    Color{1, 1, 1, 0.2f}, 18);
    ball.finishSkinBar = skinBar;
    Image* skinFill = ui::image(c.scene, &skinBar->transform(), "process", {.size = {0, 0}, .stretch = true}, kAccent, 18);
    skinFill->type = ImageType::Filled;
    ball.finishSkinBarProcess = skinFill;
    button(c, &finish.root->transform(), "next", {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {560, 150}}, "NEXT LEVEL", style::primary,
           c.onBall([](mc& m) { m.NextStage(); }));
    finish.root->setActive(false);
}

}  // namespace rf::canvas
