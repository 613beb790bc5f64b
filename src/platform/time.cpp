/*
 * Keeps the game's clock in static fields that advance() moves on by one frame and resetStatics()
 * returns to their starting values.
 */
#include "platform/time.h"

#include "platform/statics.h"

namespace rf {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
double Time::time = 0.0;
double Time::realtimeSinceStartup = 0.0;
float Time::timeScale = 1.0f;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = 60;

RF_STATIC_RESET(Time::resetStatics)

void Time::advance(double step, double realStep) {
    unscaledDeltaTime = static_cast<float>(step);
    deltaTime = static_cast<float>(step * timeScale);
    time += step * timeScale;
    realtimeSinceStartup += realStep;
    ++frameCount;
}

// Repeats the initialisers above, so a changed default has to be edited in both places.
void Time::resetStatics() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0;
    realtimeSinceStartup = 0.0;
    timeScale = 1.0f;
    frameCount = 0;
    targetFrameRate = 60;
}

}  // namespace rf
