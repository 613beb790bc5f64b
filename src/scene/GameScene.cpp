#include "scene/GameScene.h"

#include "framework/Debug.h"
#include "frontend/UI.h"
#include "scene/framework_templates.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace rf {

namespace {

Text* makeText(Scene& s, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos,
               Vec2 size, int fontSize, const std::string& text) {
    GameObject* go = s.createObject(name, parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    auto* t = go->addComponent<Text>();
    t->fontSize = fontSize;
    t->text = text;
    return t;
}

}  // namespace

void initialiseGame() {
    setErrorReporter([](const std::string& e) { Debug::LogError(e); });
    registerFrameworkTemplates();
}

void buildGameScene(Scene& s) {
    GameObject* cameraObj = s.createObject("Main Camera");
    cameraObj->setTag("MainCamera");
    cameraObj->transform().setLocalPosition({0, 20, -50});
    cameraObj->addComponent<Camera>();

    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<CanvasScaler>();
    Transform* ct = &canvas->transform();
    auto* ui = canvas->addComponent<UI>();
    ui->spiritCount = makeText(s, ct, "spiritCount", {0, 1}, {200, -80}, {200, 80}, 48, "0");
    ui->spiritRemainTime =
        makeText(s, ct, "spiritRemainTime", {0, 1}, {200, -150}, {240, 60}, 40, "");
    ui->ReviveCount = makeText(s, ct, "ReviveCount", {1, 1}, {-200, -80}, {200, 80}, 48, "0");
    Text* stage = makeText(s, ct, "stageText", {0.5f, 1}, {0, -320}, {800, 90}, 64, "");
    stage->gameObject()->setActive(false);
    ui->stageText = stage;
    ui->hellTickets = makeText(s, ct, "hellTickets", {0.5f, 0.5f}, {0, 300}, {300, 80}, 48, "x3");

    GameObject* tower = s.createObject("Tower");
    auto* base = tower->addComponent<Base>();
    GameObject* first = s.createObject("FirstPlatform", &tower->transform());
    base->platforms = {Handle<GameObject>(first)};
    base->firstPlatform = first;

    GameObject* ball = s.createObject("Ball");
    ball->setTag("mc");
    ball->transform().setLocalPosition({0, 5, -4});
    auto* m = ball->addComponent<mc>();
    m->scoreText = makeText(s, ct, "scoreText", {0.5f, 1}, {0, -220}, {600, 120}, 96, "0");
    m->levelFrom = makeText(s, ct, "levelFrom", {0.5f, 1}, {-380, -90}, {120, 120}, 48, "1");
    m->levelTo = makeText(s, ct, "levelTo", {0.5f, 1}, {380, -90}, {120, 120}, 48, "2");
}

}  // namespace rf
