#include "scene/CanvasContent.h"

#include "data/CSV.h"
#include "data/Config.h"
#include "ads/AdmobScript.h"
#include "frontend/M_7dayShowCheck.h"
#include "frontend/NewAddCoreText.h"
#include "profile/TiliUpdate.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/PicMoveByCruve.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "scene/SoundContent.h"
#include "scene/UiBuilder.h"

namespace rf {

using ui::Box;

namespace {

const Color kPanel{0.06f, 0.07f, 0.12f, 0.86f};
const Color kDim{0, 0, 0, 0.55f};
const Color kAccent = Color::hex(0xffc93c);
const Color kGood = Color::hex(0x2ec4b6);
const Color kWarn = Color::hex(0xef476f);
const Color kSoft{1, 1, 1, 0.85f};

// A pop-up that rises and fades over its clip, then removes itself.
Template popupTemplate(const std::string& name, bool withImage) {
    return Templates::add(name, [name, withImage](Scene& s) {
        GameObject* o = s.createObject(name);
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {220, 110};
        if (withImage) {
            auto* img = o->addComponent<Image>();
            img->raycastTarget = false;
        } else {
            auto* t = o->addComponent<Text>();
            t->fontSize = 72;
            t->bold = true;
            t->outline = true;
            t->color = Color::white();
            t->raycastTarget = false;
        }
        auto* anim = o->addComponent<Animation>();
        // Quick and tall, so pop-ups from gaps passed a quarter second apart do not overlap.
        anim->clips["rise"] = {"rise", 0.7f, false, [withImage](GameObject& g, float t) {
            if (auto* r = g.getComponent<RectTransform>()) r->anchoredPosition = {0, 40 + 300 * t};
            const float a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
            if (withImage) {
                if (auto* i = g.getComponent<Image>()) i->color.a = a;
            } else if (auto* x = g.getComponent<Text>()) {
                x->color.a = a;
            }
        }};
        anim->defaultClip = "rise";
        anim->playOnStart = true;
        auto* hide = o->addComponent<HideOnAnimationEnd>();
        hide->anim = anim;
        hide->strName = "rise";
        return o;
    });
}

GameObject* screen(Scene& s, Transform* parent, const std::string& name) {
    return ui::panel(s, parent, name, {.size = {0, 0}, .stretch = true});
}

}  // namespace

UI* buildCanvas(Scene& s, mc& ball, Base& base) {
    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* scaler = canvas->addComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    Transform* root = &canvas->transform();
    // UI's awake looks up the advert box children, so they exist before it wakes (the whole
    // scene recipe runs inside one build scope).
    auto* u = canvas->addComponent<UI>();
    u->_mc = &ball;
    {
        GameObject* clickObj = s.createObject("click", root);
        auto* a = clickObj->addComponent<AudioSource>();
        a->clip = soundClip("click");
        u->click = a;
    }
    Handle<UI> hu(u);
    Handle<mc> hb(&ball);

    // ---- HUD counters at the top corners: stamina with its countdown, revive money --------
    GameObject* counters = screen(s, root, "Counters");
    GameObject* spiritPill = ui::panel(s, &counters->transform(), "spiritPill",
                                       {.anchor = {0, 1}, .pos = {200, -90}, .size = {300, 110}}, kPanel, 55);
    spiritPill->setTag("spriteTargetPos");
    ui::image(s, &spiritPill->transform(), "spiritIcon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}},
              kGood, 35);
    u->spiritCount = ui::label(s, &spiritPill->transform(), "spiritCount",
                               {.anchor = {0.5f, 0.5f}, .pos = {40, 12}, .size = {180, 60}}, "0", 52, Color::white(),
                               TextAnchor::MiddleCenter, true);
    u->spiritRemainTime = ui::label(s, &spiritPill->transform(), "spiritRemainTime",
                                    {.anchor = {0.5f, 0.5f}, .pos = {40, -30}, .size = {180, 40}}, "", 32, kSoft);
    auto* tili = spiritPill->addComponent<TiliUpdate>();
    tili->timeText = u->spiritRemainTime;
    tili->countText = u->spiritCount;
    GameObject* revivePill = ui::panel(s, &counters->transform(), "revivePill",
                                       {.anchor = {1, 1}, .pos = {-200, -90}, .size = {300, 110}}, kPanel, 55);
    revivePill->setTag("reveiveTargetPos");
    ui::image(s, &revivePill->transform(), "reviveIcon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}},
              kWarn, 35);
    u->ReviveCount = ui::label(s, &revivePill->transform(), "ReviveCount",
                               {.anchor = {0.5f, 0.5f}, .pos = {40, 0}, .size = {180, 70}}, "0", 52, Color::white(),
                               TextAnchor::MiddleCenter, true);

    // ---- main menu ------------------------------------------------------------------------
    GameObject* menu = screen(s, root, "mainScence");
    u->mainScence = menu;
    GameObject* mm = screen(s, &menu->transform(), "MM");
    u->MM = mm;
    ui::label(s, &mm->transform(), "title", {.anchor = {0.5f, 1}, .pos = {0, -430}, .size = {1000, 220}}, "RINGFALL",
              150, Color::white(), TextAnchor::MiddleCenter, true)->outline = true;
    ui::label(s, &mm->transform(), "tagline", {.anchor = {0.5f, 1}, .pos = {0, -570}, .size = {1000, 80}},
              "swipe to turn the tower", 44, kSoft);
    Text* menuLevel = ui::label(s, &mm->transform(), "menuLevel", {.anchor = {0.5f, 0}, .pos = {0, 780}, .size = {800, 100}},
                                "LEVEL " + std::to_string(Base::currentLevel + 1), 64, kAccent, TextAnchor::MiddleCenter, true);
    menuLevel->outline = true;
    GameObject* mainstart = s.createObject("mainstart", &mm->transform());
    auto* starter = mainstart->addComponent<startGameWithAnimation>();
    {
        auto* anim = mainstart->addComponent<Animation>();
        // The camera tilts from the menu's view down to the play view: at 22 degrees the ball
        // rests in the upper third with the next three rings below it.
        anim->clips["MainCameraTap"] = {"MainCameraTap", 0.45f, false, [](GameObject&, float t) {
            if (Scene* sc = Scene::current()) {
                if (GameObject* cam = sc->find("Main Camera")) {
                    const float e = 1.0f - (1.0f - t) * (1.0f - t);
                    cam->transform().setLocalRotation(euler(12.0f + 10.0f * e, 0, 0));
                }
            }
        }};
        starter->anim = anim;
    }
    Handle<startGameWithAnimation> hs(starter);
    ui::button(s, &mm->transform(), "play", {.anchor = {0.5f, 0}, .pos = {0, 600}, .size = {640, 170}},
               "TAP TO PLAY", 72, kAccent, [hs] {
                   if (startGameWithAnimation* st = hs.get()) st->StartAnimation(0);
               }, Color::hex(0x1d1d2c));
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
        auto action = row[i].action;
        ui::button(s, &mm->transform(), row[i].name,
                   {.anchor = {0.5f, 0}, .pos = {-420.0f + 210.0f * static_cast<float>(i), 300}, .size = {170, 170}},
                   row[i].text, 40, row[i].color, [hu, action] {
                       if (UI* x = hu.get()) action(*x);
                   });
    }
    u->privacyPolicyUrl = "https://ringfall.example/privacy";
    s.createObject("dailyGrant", &menu->transform())->addComponent<M_7dayShowCheck>();
    s.createObject("adverts", root)->addComponent<AdmobScript>();

    // ---- in-run screen: progress bar, score, best, hell progress, stage label ---------------
    GameObject* game = screen(s, root, "gameScence");
    u->gameScence = game;
    GameObject* info = screen(s, &game->transform(), "InfoBox");
    u->InfoBox = info;
    ui::image(s, &info->transform(), "progressBack", {.anchor = {0.5f, 1}, .pos = {0, -250}, .size = {640, 44}},
              Color{1, 1, 1, 0.25f}, 22);
    Image* bar = ui::image(s, &info->transform(), "progression", {.anchor = {0.5f, 1}, .pos = {0, -250}, .size = {640, 44}},
                           u->colorStart, 22);
    bar->type = ImageType::Filled;
    bar->fillAmount = 0;
    ball.progression = bar;
    auto levelCircle = [&](const char* name, float x) {
        Image* c = ui::image(s, &info->transform(), std::string(name) + "Circle",
                             {.anchor = {0.5f, 1}, .pos = {x, -250}, .size = {130, 130}}, kAccent, 65);
        return ui::label(s, &c->transform(), name, {.size = {0, 0}, .stretch = true}, "1", 56, Color::hex(0x1d1d2c),
                         TextAnchor::MiddleCenter, true);
    };
    ball.levelFrom = levelCircle("levelFrom", -390);
    ball.levelTo = levelCircle("levelTo", 390);
    ball.scoreText = ui::label(s, &info->transform(), "scoreText", {.anchor = {0.5f, 1}, .pos = {0, -400}, .size = {900, 170}},
                               "0", 140, Color::black(), TextAnchor::MiddleCenter, true);
    GameObject* bestUI = ui::panel(s, &info->transform(), "bestUI", {.anchor = {0.5f, 1}, .pos = {0, -500}, .size = {600, 60}});
    ball.bestUI = bestUI;
    ball.best = ui::label(s, &bestUI->transform(), "best", {.size = {0, 0}, .stretch = true}, "BEST_SCORE 0", 44,
                          Color{0, 0, 0, 0.7f});
    GameObject* hellInfo = screen(s, &game->transform(), "HelInfoBox");
    u->HelInfoBox = hellInfo;
    u->HELLCURRENTTEXT = ui::label(s, &hellInfo->transform(), "HELLCURRENTTEXT",
                                   {.anchor = {0.5f, 1}, .pos = {0, -300}, .size = {800, 150}}, "0", 120, Color::white(),
                                   TextAnchor::MiddleCenter, true);
    u->HELLREMAINTEXT = ui::label(s, &hellInfo->transform(), "HELLREMAINTEXT",
                                  {.anchor = {0.5f, 1}, .pos = {0, -420}, .size = {800, 80}}, "REMAIN: 0", 48, kSoft);
    hellInfo->setActive(false);
    Text* stage = ui::label(s, &game->transform(), "stageText", {.anchor = {0.5f, 1}, .pos = {0, -620}, .size = {1000, 110}},
                            "", 76, kAccent, TextAnchor::MiddleCenter, true);
    stage->outline = true;
    stage->gameObject()->setActive(false);
    u->stageText = stage;
    // "+n" pop-ups rise beside the ball.
    GameObject* scorePops = ui::panel(s, &game->transform(), "scorePops", {.anchor = {0.5f, 0.62f}, .pos = {170, 0}, .size = {240, 120}});
    auto* pops = scorePops->addComponent<NewAddCoreText>();
    pops->m_template = popupTemplate("popup.score", false);
    ball.m_newAddCoreText = pops;
    GameObject* rewardPops = ui::panel(s, &game->transform(), "rewardPops", {.anchor = {0.5f, 0.62f}, .pos = {-170, 0}, .size = {160, 160}});
    auto* rewards = rewardPops->addComponent<NewAddNanGuaReward>();
    rewards->m_template = popupTemplate("popup.reward", true);
    for (Color c : {Color::hex(0xf77f00), Color::hex(0x4cc9f0), kGood, kWarn, Color::hex(0x80b918),
                    Color::hex(0xffd166), Color::hex(0x7209b7)}) {
        auto sp = std::make_shared<Sprite>();
        sp->name = "reward";
        (void)c;
        rewards->m_SpriteList.push_back(sp);
    }
    ball.m_newAddNanGuaReward = rewards;
    // The skin tip of pumpkin materials.
    GameObject* tip = ui::panel(s, &game->transform(), "skinTip", {.anchor = {0.5f, 0}, .pos = {0, 420}, .size = {560, 130}}, kPanel, 40);
    u->skinIcon = ui::image(s, &tip->transform(), "skinIcon", {.anchor = {0, 0.5f}, .pos = {80, 0}, .size = {96, 96}}, kAccent, 48);
    u->skinText = ui::label(s, &tip->transform(), "skinText", {.anchor = {0.5f, 0.5f}, .pos = {50, 0}, .size = {360, 90}}, "0",
                            48, Color::white());
    tip->setActive(false);
    u->skinTip = tip;
    // The first-play swipe hint.
    GameObject* hint = ui::panel(s, &game->transform(), "swipeHint", {.anchor = {0.5f, 0}, .pos = {0, 260}, .size = {760, 140}}, kPanel, 70);
    ui::label(s, &hint->transform(), "text", {.size = {0, 0}, .stretch = true}, "< SWIPE TO TURN >", 56, Color::white(),
              TextAnchor::MiddleCenter, true);
    hint->addComponent<RightLeftBeginerDone>();
    hint->setActive(false);
    base.m_Beginer_RightLeft = hint;
    game->setActive(false);

    // ---- fail panel -----------------------------------------------------------------------
    GameObject* fail = ui::panel(s, root, "restartMenu", {.size = {0, 0}, .stretch = true}, kDim);
    ball.restartMenu = fail;
    GameObject* failCard = ui::panel(s, &fail->transform(), "card", {.anchor = {0.5f, 0.55f}, .size = {880, 900}}, kPanel, 60);
    Transform* fc = &failCard->transform();
    Text* record = ui::label(s, fc, "newRecord", {.anchor = {0.5f, 1}, .pos = {0, -120}, .size = {800, 170}}, "", 64, kAccent,
                             TextAnchor::MiddleCenter, true);
    record->gameObject()->setActive(false);
    ball.newRecord = record;
    ball.nowScore = ui::label(s, fc, "nowScore", {.anchor = {0.5f, 1}, .pos = {0, -320}, .size = {800, 180}}, "0", 150,
                              Color::white(), TextAnchor::MiddleCenter, true);
    ui::label(s, fc, "bestCaption", {.anchor = {0.5f, 1}, .pos = {0, -450}, .size = {800, 60}}, "BEST", 40, kSoft);
    ball.bestScore = ui::label(s, fc, "bestScore", {.anchor = {0.5f, 1}, .pos = {0, -510}, .size = {800, 80}}, "0", 60,
                               Color::white(), TextAnchor::MiddleCenter, true);
    Button* revive = ui::button(s, fc, "reviveBTN", {.anchor = {0.5f, 0}, .pos = {-200, 220}, .size = {380, 150}}, "REVIVE", 50,
                                kGood, [hu] {
                                    UI* x = hu.get();
                                    if (!x) return;
                                    // Paid with revive money when there is enough, else an advert
                                    // for revive money, which revives once it is affordable.
                                    if (Base::currentReverseMoney >= x->_reviveMoneyCount) {
                                        x->Revive();
                                    } else {
                                        x->OpenNOADBox(2, 0);
                                    }
                                });
    ball.reviveBTN = revive->gameObject();
    u->reviveCountText = ui::label(s, &revive->transform(), "reviveCountText",
                                   {.anchor = {0.5f, 0}, .pos = {0, 28}, .size = {300, 44}}, "x1", 34, Color::white());
    Button* adRevive = ui::button(s, fc, "restartADBTN", {.anchor = {0.5f, 0}, .pos = {200, 220}, .size = {380, 150}},
                                  "FREE REVIVE", 44, Color::hex(0x4361ee), [hu] {
                                      if (UI* x = hu.get()) x->OpenNOADBox(3, 0);
                                  });
    ball.restartADBTN = adRevive->gameObject();
    Button* restart = ui::button(s, &fail->transform(), "restartBTN", {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {560, 150}},
                                 "RESTART", 60, kAccent, [hb] {
                                     if (mc* m = hb.get()) m->Restart();
                                 }, Color::hex(0x1d1d2c));
    ball.restartBTN = restart->gameObject();
    restart->gameObject()->setActive(false);
    fail->setActive(false);

    // ---- finish panel ---------------------------------------------------------------------
    GameObject* finish = ui::panel(s, root, "finishMenu", {.size = {0, 0}, .stretch = true}, Color{0, 0, 0, 0.35f});
    ball.finishMenu = finish;
    GameObject* finCard = ui::panel(s, &finish->transform(), "card", {.anchor = {0.5f, 0.55f}, .size = {880, 820}}, kPanel, 60);
    Transform* fn = &finCard->transform();
    ball.finishLevelText = ui::label(s, fn, "finishLevelText", {.anchor = {0.5f, 1}, .pos = {0, -130}, .size = {820, 120}},
                                     "Level 1 passed", 76, kAccent, TextAnchor::MiddleCenter, true);
    ui::label(s, fn, "timeCaption", {.anchor = {0.5f, 1}, .pos = {-150, -270}, .size = {300, 60}}, "TIME", 40, kSoft);
    ball.finishTimeText = ui::label(s, fn, "finishTimeText", {.anchor = {0.5f, 1}, .pos = {150, -270}, .size = {300, 70}}, "0",
                                    56, Color::white(), TextAnchor::MiddleCenter, true);
    GameObject* reward = ui::panel(s, fn, "finishSpirit", {.anchor = {0.5f, 1}, .pos = {0, -380}, .size = {420, 100}}, Color{1, 1, 1, 0.08f}, 50);
    ball.finishSpirit = reward;
    ui::image(s, &reward->transform(), "icon", {.anchor = {0, 0.5f}, .pos = {60, 0}, .size = {70, 70}}, kGood, 35);
    ball.finishSpiritText = ui::label(s, fn, "finishSpiritText", {.anchor = {0.5f, 1}, .pos = {40, -380}, .size = {260, 90}},
                                      "+1", 60, kGood, TextAnchor::MiddleCenter, true);
    Image* skinIcon = ui::image(s, fn, "finishSkinIcon", {.anchor = {0.5f, 1}, .pos = {-300, -520}, .size = {120, 120}}, kAccent, 60);
    ball.finishSkinIcon = skinIcon;
    ball.finishSkinText = ui::label(s, fn, "finishSkinText", {.anchor = {0.5f, 1}, .pos = {60, -490}, .size = {560, 70}}, "", 44,
                                    Color::white());
    GameObject* skinBar = ui::panel(s, fn, "finishSkinBar", {.anchor = {0.5f, 1}, .pos = {60, -560}, .size = {520, 36}},
                                    Color{1, 1, 1, 0.2f}, 18);
    ball.finishSkinBar = skinBar;
    Image* skinFill = ui::image(s, &skinBar->transform(), "process", {.size = {0, 0}, .stretch = true}, kAccent, 18);
    skinFill->type = ImageType::Filled;
    ball.finishSkinBarProcess = skinFill;
    ui::button(s, &finish->transform(), "next", {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {560, 150}}, "NEXT LEVEL", 60,
               kAccent, [hb] {
                   if (mc* m = hb.get()) m->NextStage();
               }, Color::hex(0x1d1d2c));
    finish->setActive(false);

    // ---- hell-mode box ----------------------------------------------------------------------
    GameObject* hellBox = ui::panel(s, root, "hellModeBox", {.size = {0, 0}, .stretch = true}, kDim);
    u->hellModeBox = hellBox;
    GameObject* hellCard = ui::panel(s, &hellBox->transform(), "card", {.anchor = {0.5f, 0.5f}, .size = {940, 1500}}, kPanel, 60);
    ui::label(s, &hellCard->transform(), "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {800, 110}}, "HELL MODE", 80,
              kWarn, TextAnchor::MiddleCenter, true);
    Text* tickets = ui::label(s, &hellCard->transform(), "hellTickets", {.anchor = {0.5f, 1}, .pos = {0, -210}, .size = {400, 80}},
                              "x3", 56, Color::white(), TextAnchor::MiddleCenter, true);
    tickets->gameObject()->setTag("ticketTargerpos");
    u->hellTickets = tickets;
    const CSV* hell = Config::Instance()->helldata();
    for (int n = 1; n < hell->getCount() && n <= 12; ++n) {
        const float x = (n - 1) % 2 == 0 ? -220.0f : 220.0f;
        const float y = -340.0f - 150.0f * static_cast<float>((n - 1) / 2);
        ui::button(s, &hellCard->transform(), "stage" + std::to_string(n), {.anchor = {0.5f, 1}, .pos = {x, y}, .size = {400, 120}},
                   hell->getString(n, "name"), 36, Color::hex(0x9d0208), [hs, n] {
                       if (startGameWithAnimation* st = hs.get()) st->StartAnimation(n);
                   });
    }
    ui::button(s, &hellCard->transform(), "ticketAd", {.anchor = {0.5f, 0}, .pos = {-200, 110}, .size = {380, 130}},
               "+1 TICKET", 44, kGood, [hu] {
                   if (UI* x = hu.get()) x->seeADGetTickets();
               });
    ui::button(s, &hellCard->transform(), "close", {.anchor = {0.5f, 0}, .pos = {200, 110}, .size = {380, 130}}, "CLOSE", 44,
               Color::hex(0x577590), [hu] {
                   if (UI* x = hu.get()) x->closeHellModeBox();
               });
    hellBox->setActive(false);

    // ---- settings box -----------------------------------------------------------------------
    GameObject* settings = ui::panel(s, root, "settingBox", {.size = {0, 0}, .stretch = true}, kDim);
    u->settingBox = settings;
    GameObject* setCard = ui::panel(s, &settings->transform(), "card", {.anchor = {0.5f, 0.5f}, .size = {800, 760}}, kPanel, 60);
    ui::label(s, &setCard->transform(), "title", {.anchor = {0.5f, 1}, .pos = {0, -100}, .size = {700, 100}}, "SETTINGS", 72,
              Color::white(), TextAnchor::MiddleCenter, true);
    Button* sound = ui::button(s, &setCard->transform(), "sound", {.anchor = {0.5f, 1}, .pos = {0, -270}, .size = {560, 140}},
                               "SOUND", 56, kGood, [hu] {
                                   if (UI* x = hu.get()) x->SoundsClicked();
                               });
    u->soundButton = sound->gameObject();
    GameObject* soundOff = ui::panel(s, &sound->transform(), "soundoff", {.size = {0, 0}, .stretch = true}, Color{0.2f, 0.2f, 0.2f, 0.75f}, 70);
    ui::label(s, &soundOff->transform(), "off", {.size = {0, 0}, .stretch = true}, "SOUND OFF", 52, kSoft);
    soundOff->setActive(false);
    u->soundoff = soundOff;
    Button* vib = ui::button(s, &setCard->transform(), "vibrate", {.anchor = {0.5f, 1}, .pos = {0, -440}, .size = {560, 140}},
                             "VIBRATION", 56, kGood, [hu] {
                                 if (UI* x = hu.get()) x->VibrateClicked();
                             });
    GameObject* vibOff = ui::panel(s, &vib->transform(), "vibrateoff", {.size = {0, 0}, .stretch = true}, Color{0.2f, 0.2f, 0.2f, 0.75f}, 70);
    ui::label(s, &vibOff->transform(), "off", {.size = {0, 0}, .stretch = true}, "VIBRATION OFF", 52, kSoft);
    vibOff->setActive(false);
    u->vibrateoff = vibOff;
    ui::button(s, &setCard->transform(), "close", {.anchor = {0.5f, 0}, .pos = {0, 110}, .size = {400, 130}}, "CLOSE", 48,
               Color::hex(0x577590), [hu] {
                   if (UI* x = hu.get()) x->CloseNewSettingBox();
               });
    settings->setActive(false);

    // ---- secondary boxes: the shop window ---------------------------------------------------
    GameObject* second = screen(s, root, "secondFuncBox");
    u->secondFuncBox = second;
    GameObject* shop = ui::panel(s, &second->transform(), "ShopBox", {.size = {0, 0}, .stretch = true}, Color{0.05f, 0.05f, 0.1f, 0.95f});
    u->ShopBox = shop;
    auto* shopCtl = shop->addComponent<ShopShowControll>();
    u->shopShowControll = shopCtl;
    ui::label(s, &shop->transform(), "shopTitle", {.anchor = {0.5f, 1}, .pos = {0, -200}, .size = {800, 120}}, "SHOP", 84,
              Color::white(), TextAnchor::MiddleCenter, true);
    GameObject* packs = ui::panel(s, &shop->transform(), "packs", {.anchor = {0.5f, 0.5f}, .size = {900, 900}}, Color{1, 1, 1, 0.05f}, 40);
    ui::label(s, &packs->transform(), "note", {.size = {0, 0}, .stretch = true}, "Gift packs arrive soon", 52, kSoft);
    shopCtl->shopObj = packs;
    ui::button(s, &shop->transform(), "close", {.anchor = {0.5f, 0}, .pos = {0, 220}, .size = {420, 140}}, "CLOSE", 52,
               Color::hex(0x577590), [hu] {
                   if (UI* x = hu.get()) x->CloseGiftBox();
               });
    shop->setActive(false);

    // ---- advert box ---------------------------------------------------------------------------
    GameObject* adBox = ui::panel(s, root, "ADBox", {.size = {0, 0}, .stretch = true}, kDim);
    u->ADBox = adBox;
    GameObject* rv = ui::panel(s, &adBox->transform(), "revive2", {.anchor = {0.5f, 0.5f}, .size = {700, 400}}, kPanel, 50);
    ui::label(s, &rv->transform(), "ADLOAD", {.anchor = {0.5f, 0.5f}, .pos = {0, 80}, .size = {640, 80}}, "", 44, Color::white());
    Image* circle = ui::image(s, &rv->transform(), "CIRCLE", {.anchor = {0.5f, 0.5f}, .pos = {0, -60}, .size = {140, 140}}, kAccent, 70);
    circle->type = ImageType::Filled;
    circle->fillMethod = FillMethod::Radial360;
    adBox->setActive(false);

    // ---- message box (last, so it draws over every panel) -------------------------------------
    GameObject* box = ui::panel(s, root, "messagebox", {.size = {0, 0}, .stretch = true}, kDim);
    u->messagebox = box;
    GameObject* card = ui::panel(s, &box->transform(), "card", {.anchor = {0.5f, 0.5f}, .size = {860, 640}}, kPanel, 60);
    u->messageBG = ui::panel(s, &card->transform(), "messageBG", {.size = {0, 0}, .stretch = true}, Color{1, 1, 1, 0.04f}, 60);
    Text* title = ui::label(s, &card->transform(), "messageTitle", {.anchor = {0.5f, 1}, .pos = {0, -90}, .size = {760, 90}}, "", 60,
                            kAccent, TextAnchor::MiddleCenter, true);
    title->gameObject()->setActive(false);
    u->messageTitle = title;
    u->messageText = ui::label(s, &card->transform(), "messageText", {.anchor = {0.5f, 0.5f}, .pos = {0, 40}, .size = {760, 260}}, "",
                               52, Color::white());
    Image* icon = ui::image(s, &card->transform(), "messageICON", {.anchor = {0.5f, 1}, .pos = {0, -60}, .size = {140, 140}}, kAccent, 70);
    icon->gameObject()->setActive(false);
    u->messageICON = icon;
    u->messageYes = ui::button(s, &card->transform(), "messageYes", {.anchor = {0.5f, 0}, .pos = {-190, 100}, .size = {340, 130}},
                               "Yes", 52, kGood, nullptr);
    u->messageNo = ui::button(s, &card->transform(), "messageNo", {.anchor = {0.5f, 0}, .pos = {190, 100}, .size = {340, 130}},
                              "No", 52, kWarn, nullptr);
    u->messageYes->gameObject()->setActive(false);
    u->messageNo->gameObject()->setActive(false);
    u->messageClose = ui::button(s, &card->transform(), "messageClose", {.anchor = {0.5f, 0}, .pos = {0, 100}, .size = {380, 130}},
                                 "OK", 52, kAccent, [hu] {
                                     if (UI* x = hu.get()) x->CloseMessageBox(1);
                                 }, Color::hex(0x1d1d2c))->gameObject();
    box->setActive(false);

    // ---- the flying reward icon -----------------------------------------------------------------
    ball.m_PicMoveTemplate = Templates::add("pickup.flyingIcon", [](Scene& sc) {
        GameObject* o = sc.createObject("flyingIcon");
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {90, 90};
        auto* img = o->addComponent<Image>();
        img->color = kAccent;
        img->cornerRadius = 45;
        img->raycastTarget = false;
        o->addComponent<PicMoveByCruve>();
        return o;
    });
    return u;
}

}  // namespace rf
