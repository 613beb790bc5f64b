// The window's bookkeeping that needs no SDL, kept apart so tests can drive it: the pointer
// latch that turns events into per-frame samples, and the pause that holds the game while the
// window is away.
#pragma once

#include "platform/input.h"

namespace rf {

// Pointer samples from press, move and release events. A press shorter than a frame still
// reaches the game: it shows as down in the next sample, and the release in the one after.
class PointerLatch : public InputSource {
public:
    PointerSample sample() override;
    void press(Vec2 at, int touches);
    void move(Vec2 at) { position_ = at; }
    void release(Vec2 at, int touches);
    void setTouches(int touches) { touches_ = touches; }

private:
    bool down_ = false;
    bool latched_ = false;  // a press not yet shown by a sample
    Vec2 position_{0.0f};
    int touches_ = 0;
};

// While the window has lost focus or is minimised the game stands still and is silent:
// Time::timeScale and AudioListener::volume are 0, and the values from before come back after.
class FocusPause {
public:
    void set(bool paused);
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float savedTimeScale_ = 1.0f;
    float savedVolume_ = 1.0f;
};

}  // namespace rf
