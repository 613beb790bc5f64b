// The window loop: events, fixed game steps from an accumulator of real time, one render after
// each batch of steps, sound, swap.
// What the port supports and does not is listed at the top of app_loop_sdl.cpp.
#pragma once

#include <functional>

namespace rf {

class AudioMixer;
class Engine;
class RenderBackend;
class UiPointerRouter;
class Window;

struct LoopOptions {
    long maxFrames = -1;       // rendered frames before returning; -1 = until the window closes
    int maxStepsPerFrame = 4;  // game steps one rendered frame may catch up
    bool fixedPace = false;    // one game step per rendered frame whatever the wall clock says
    // After each rendered frame and before the swap (the frame is still in the back buffer).
    std::function<void(long frame)> afterRender;
    // After each swap (the frame is on screen).
    std::function<void(long frame)> afterSwap;
    // Before each game step (a bot steering through scripted input).
    std::function<void()> beforeStep;
    double maxSeconds = -1.0;  // real seconds before returning; -1 = no limit
};

// Runs the engine in `window` until it closes or maxFrames frames are drawn. `mixer` and
// `router` may be null. The engine must have been created with window.input().
void runWindowLoop(Window& window, Engine& engine, RenderBackend& renderer, AudioMixer* mixer,
                   UiPointerRouter* router, const LoopOptions& options = {});

}  // namespace rf
