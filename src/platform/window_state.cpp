#include "platform/window_state.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/time.h"

namespace rf {

PointerSample PointerLatch::sample() {
    PointerSample s{down_, position_, touches_};
    if (latched_) {
        s.down = true;
        s.touchCount = std::max(s.touchCount, 1);
        latched_ = false;
    }
    return s;
}

void PointerLatch::press(Vec2 at, int touches) {
    down_ = true;
    latched_ = true;
    position_ = at;
    touches_ = touches;
}

void PointerLatch::release(Vec2 at, int touches) {
    down_ = false;
    position_ = at;
    touches_ = touches;
}

void FocusPause::set(bool paused) {
    if (paused == paused_) return;  // a second "paused" must not save the zeroes
    paused_ = paused;
    if (paused) {
        savedTimeScale_ = Time::timeScale;
        savedVolume_ = AudioListener::volume;
        Time::timeScale = 0.0f;
        AudioListener::volume = 0.0f;
    } else {
        Time::timeScale = savedTimeScale_;
        AudioListener::volume = savedVolume_;
    }
}

}  // namespace rf
