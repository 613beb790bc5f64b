// The window's bookkeeping that needs no SDL, kept apart so tests can drive it: the pointer
// latch that turns events into per-frame samples, and the pause that holds the game while the
// window is away.
#pragma once

#include <set>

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

// Page pointer events (pointer ids; touch, pen or mouse) as the game's one pointer: the first
// pointer down owns it until that pointer goes up or is cancelled, while every touch on the screen
// is counted (a mouse counts as one while its button is down). Presses of other pointers only
// change the count.
class PointerOwner : public PointerLatch {
  public:
    void down(int id, bool touch, Vec2 at);
    void moved(int id, Vec2 at);
    void up(int id, bool touch, Vec2 at);  // also a cancel
    int count() const { return static_cast<int>(touches_.size()) + (mouseDown_ ? 1 : 0); }

  private:
    int owner_ = -1;  // the pointer id that is the game's pointer; -1 when none
    std::set<int> touches_;
    bool mouseDown_ = false;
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
