// The camera follows the ball down, never up; it can shake its viewport and lift for a second.
#pragma once

#include "framework/SingletonManager.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"

namespace rf {

class MainCamera : public SingletonManager<MainCamera> {
  public:
    int executionOrder() const override { return 2; }
    void awake() override;
    void start() override;
    void update() override;

    bool isFolloving = true;
    Handle<GameObject> mc;  // the ball
    float Yoffset = 12.0f;  // height of the camera above the ball while following
    bool isshakeCamera = false;
    float shakeLevel = 3.0f;
    float setShakeTime = 0.2f;
    float shakeFps = 45.0f;
    float fps = 45.0f;
    float shakeTime = 0.2f;
    float frameTime = 0.03f;
    float shakeDelta = 0.005f;
    Handle<Camera> selfCamera;
    Rect changeRect{0, 0, 1, 1};

    void shake(float level, float time);
    void GoUp();

  private:
    Routine goUpRoutine();
};

}  // namespace rf
