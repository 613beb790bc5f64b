/*
 * Follows the ball down the tower, jitters the view during a shake and climbs on request. Shakes
 * change only the viewport rectangle, the other moves only the transform, so they can overlap.
 */
#include "gameplay/MainCamera.h"

#include "framework/PerformanceRecoder.h"
#include "platform/random.h"
#include "platform/time.h"

namespace rf {

void MainCamera::awake() {
    selfCamera = gameObject()->getComponent<Camera>();
    changeRect = {0, 0, 1, 1};
}

void MainCamera::start() {
    fps = shakeFps;
    shakeTime = setShakeTime;
    frameTime = 0.03f;
    shakeDelta = 0.005f;
}

void MainCamera::shake(float level, float time) {
    shakeTime = time;
    shakeLevel = level;
    isshakeCamera = true;
}

void MainCamera::update() {
    const float dt = Time::deltaTime;
    if (isshakeCamera && shakeTime > 0) {
        shakeTime -= dt;
        if (shakeTime <= 0) {
            // Without this reset the view would keep its last jitter offset.
            changeRect.x = 0;
            changeRect.y = 0;
            if (Camera* c = selfCamera.get()) c->rect = changeRect;
            isshakeCamera = false;
            fps = shakeFps;
            shakeTime = setShakeTime;
            frameTime = 0.03f;
            shakeDelta = 0.005f;
        } else {
            frameTime += dt;
            if (frameTime > 1.0f / fps) {
                frameTime = 0;
                // With shakeLevel 2, draws of 0.5 and 1 give offsets of 0 and 0.005.
                changeRect.x = shakeDelta * (shakeLevel * Random::value() - 1);
                changeRect.y = shakeDelta * (shakeLevel * Random::value() - 1);
                if (Camera* c = selfCamera.get()) c->rect = changeRect;
            }
        }
    }
    PerformanceSection timing("MainCamera");
    if (isFolloving) {
        if (GameObject* ball = mc.get()) {
            const float by = ball->transform().position().y;
            const float cy = transform().position().y;
            // Following never raises the camera: with Yoffset 5 and the camera at 20, a ball at 18
            // leaves it there, one at 12 lowers it to 17.
            transform().setPosition({0, std::min(by, cy - Yoffset) + Yoffset, -50});
        }
    }
}

void MainCamera::GoUp() {
    // Otherwise update would pull the climbing camera back down towards the ball.
    isFolloving = false;
    startRoutine(goUpRoutine());
}

Routine MainCamera::goUpRoutine() {
    float timer = 1.0f;
    while (timer > 0) {
        timer -= Time::deltaTime;
        // Scaled by frame time, the climb totals about 15 units.
        transform().translate(Vec3(0, 1, 0) * Time::deltaTime * 15.0f, Space::World);
        co_await nextFrame();
    }
}

}  // namespace rf
