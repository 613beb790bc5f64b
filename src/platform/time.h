// Frame time. The loop advances in fixed steps of 1/60 s; deltaTime is that step times timeScale.
// Real time is the wall clock in a window and the sum of unscaled steps headless, so a headless
// run is a pure function of its seed and input.
#pragma once

#include <cstdint>

namespace rf {

class Time {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    static float deltaTime;              // seconds of scaled game time in this frame
    static float unscaledDeltaTime;      // seconds of this frame, ignoring timeScale
    static double time;                  // scaled seconds since the process started
    static double realtimeSinceStartup;  // real seconds since the process started
    static float timeScale;              // 1 = normal speed, 0 = paused
    static int64_t frameCount;           // frames completed
    static int targetFrameRate;          // set by the game; the window loop honours it

    // Advances the clock by one frame of `step` real seconds (`realStep` when the wall clock is
    // used, else the same step).
    static void advance(double step, double realStep);
    static void resetStatics();
};

}  // namespace rf
