// Base's part of the run: the start of the scene (menu, or the next run at once), the start of a
// run, and the tower input that turns the tower under the ball.
#include <cmath>

#include "framework/PerformanceRecoder.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/MainCamera.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace rf {

void Base::start() {
    giftOfferUnlock();
    if (mc::go2Next) {
        mc::go2Next = false;
        if (MainCamera* cam = MainCamera::Instance()) cam->isFolloving = true;
        if (UI* ui = UI::Instance()) ui->GamePlay();
        return;
    }
    ThemeChangeFirstPlatform();
    if (Theme* theme = ChangeThemes::m_chooseTheme())
        HidePlatformsObjectOnStart(theme->m_ThemeType);
}

void Base::StartGame() {
    startTime = dateStamp(Clock::localNow());
    Prefs::SetString("startTime", startTime);
    deletePlatforms();
    GetBaseData();
    CreateLevel();
    if (mc* ball = mc::Instance()) ball->setStartUp = true;
    forceCount = 0;
    showADCount = 0;
    // "FailCount" stays: it counts the failures on this level across restarts, so that the
    // builder can ease an early level that keeps beating the player. A win, the next level and
    // the daily grant zero it.
    for (const char* key :
         {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"}) {
        Prefs::SetInt(key, 0);
    }
    mc::startTime = Clock::localNow();
}

void Base::Revive(int /*index*/) {
    currentAngle = 0;
    currentAngle2 = 0;
}

void Base::update() {
    PerformanceSection timing("Base");
    mc* ball = mc::Instance();
    if (!ball || !ball->isActive) return;
    UpdateInput();
    const float dt = Time::deltaTime;
    currentAngleSpeed = lerp(currentAngleSpeed, 0.0f, dt * 5.0f);
    currentAngle += currentAngleSpeed * dt;
    currentAngle2 = currentAngle;
    transform().setLocalRotation(angleAxis(currentAngle, {0, 1, 0}));
}

void Base::UpdateInput() {
    mc* ball = mc::Instance();
    UI* ui = UI::Instance();
    if (mc::stat == mc::ADING) return;
    if (ui && ui->messagebox && ui->messagebox->activeSelf()) return;
    if (ui && ui->ShopBox && ui->ShopBox->activeSelf()) return;
    if (!ball || !ball->isGameStarted) return;
    const float x = Input::position().x;
    if (Input::pressed()) {
        speedHistory.clear();
        currentAngleSpeed = 0;
        startPosX = x;
    } else if (Input::held()) {
        const float d = std::clamp(std::fabs(x - startPosX), 0.0f, maxRotSpeed);
        const float f = d / static_cast<float>(Screen::width);
        const float s = x - startPosX >= 0 ? 1.0f : -1.0f;
        const float delta = f * s;
        currentAngleSpeed = 0;
        speedHistory.push_back(f > minSwipeDistX ? -(delta * rotateSpeed) : 0.0f);
        if (speedHistory.size() >= 5) speedHistory.erase(speedHistory.begin());
        currentAngle -= delta * rotateSpeed;
        currentAngle2 = currentAngle;
        startPosX = x;
    } else if (Input::released()) {
        if (std::fabs(x - startPosX) <= minSwipeDistX) return;
        float sum = 0;
        for (float v : speedHistory)
            sum += v;
        currentAngleSpeed = 6.0f * sum;
        speedHistory.clear();
        startPosX = x;
    }
}

}  // namespace rf
