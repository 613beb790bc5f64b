#include "scene/GameScene.h"

#include "framework/Debug.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/MainCamera.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "level/colorManager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scene/BallContent.h"
#include "scene/CanvasContent.h"
#include "scene/LevelContent.h"
#include "scene/SharedMaterials.h"
#include "scene/ThemeContent.h"
#include "scene/framework_templates.h"

namespace rf {

void initialiseGame() {
    setErrorReporter([](const std::string& e) { Debug::LogError(e); });
    registerFrameworkTemplates();
}

void buildGameScene(Scene& s) {
    // A bounce of 60 units/s rises about 10 units against this pull and the drag schedule
    // (8 to 11 wanted: two thirds of a 15-unit layer step), and lasts about 0.8 s.
    Physics::gravity = {0, -120, 0};

    GameObject* cameraObj = s.createObject("Main Camera");
    cameraObj->setTag("MainCamera");
    cameraObj->transform().setLocalPosition({0, kBallStart.y + 8.0f, -50});
    // The menu looks at the tower from nearly level; play tilts down 22 degrees (the start
    // animation swings between them). A run that starts at once after a won level skips the
    // animation, so it starts at the play tilt.
    cameraObj->transform().setLocalRotation(euler(mc::go2Next ? 22.0f : 12.0f, 0, 0));
    auto* camera = cameraObj->addComponent<Camera>();
    camera->fieldOfView = 60;
    auto* follow = cameraObj->addComponent<MainCamera>();
    follow->Yoffset = 8.0f;

    GameObject* tower = s.createObject("Tower");
    auto* base = tower->addComponent<Base>();
    base->minSwipeDistX = 0.003f;
    base->rotateSpeed = 360.0f;
    base->maxRotSpeed = 140.0f;
    base->currentYOffset = -15.0f;
    base->constructAngle = 0.0f;
    installLevelContent(s, *base);

    const SharedMaterials& mats = sharedMaterials();
    mc* ball = buildBall(s, &tower->transform(), {mats.mcRef, mats.trailRef, mats.trailGlobal});
    follow->mc = ball->gameObject();

    GameObject* scheme = s.createObject("colorScheme");
    auto* themes = scheme->addComponent<ChangeThemes>();
    installThemes(s, *themes, &cameraObj->transform());
    auto* colors = scheme->addComponent<colorManager>();
    installColorSchemes(*colors);
    ball->colorSchemen = colors;

    buildCanvas(s, *ball, *base);
}

}  // namespace rf
