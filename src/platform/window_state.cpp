/*
 * Turns pointer events into one sample per frame, and freezes game time and sound while paused.
 * PointerOwner filters events by pointer id and passes the owner's on to the PointerLatch it
 * derives from; sample() then reads that state and clears the latch, so a second call in the same
 * frame can miss a short press. FocusPause shares nothing with them and writes the global time
 * scale and volume.
 */
#include "platform/window_state.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/time.h"

namespace rf {

PointerSample PointerLatch::sample() {
    PointerSample s{down_, position_, touches_};
    if (latched_) {
        s.down = true;
        // After a quick tap the release has already set the count to 0, yet a sample that is down
        // must report a touch.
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

void PointerOwner::down(int id, bool touch, Vec2 at) {
    if (touch) {
        touches_.insert(id);
    } else {
        mouseDown_ = true;
    }
    if (owner_ < 0) {
        owner_ = id;
        press(at, count());
    } else {
        setTouches(count());
    }
}

void PointerOwner::moved(int id, Vec2 at) {
    if (id == owner_) move(at);
}

void PointerOwner::up(int id, bool touch, Vec2 at) {
    if (touch) {
        touches_.erase(id);
    } else {
        mouseDown_ = false;
    }
    if (id == owner_) {
        owner_ = -1;
        release(at, count());
    } else {
        setTouches(count());
    }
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
