/*
 * Turns one pointer sample per frame into pressed, held and released by comparing it with the
 * frame before, and keeps the screen size and a queue of app events beside it. This state is
 * static, so each of the three classes has a resetStatics() that puts the starting values back.
 * ScriptedInput plays queued samples in place of a real pointer.
 */
#include "platform/input.h"

#include "platform/statics.h"

namespace rf {

bool Input::pressed_ = false;
bool Input::held_ = false;
bool Input::released_ = false;
bool Input::down_ = false;
Vec2 Input::position_{0};
int Input::touchCount_ = 0;
int Screen::width = 540;
int Screen::height = 960;
ScreenInsets Screen::safeInsets;
std::vector<AppEvent> AppEvents::pending_;
bool AppEvents::quit_ = false;

RF_STATIC_RESET(Input::resetStatics)
RF_STATIC_RESET(Screen::resetStatics)
RF_STATIC_RESET(AppEvents::resetStatics)

void AppEvents::post(AppEvent e) {
    pending_.push_back(e);
}

std::vector<AppEvent> AppEvents::take() {
    std::vector<AppEvent> out;
    // The swap empties the queue, so an event is handed out once.
    out.swap(pending_);
    return out;
}

void AppEvents::resetStatics() {
    pending_.clear();
    quit_ = false;
}

void Input::beginFrame(const PointerSample& s) {
    // Read before down_ is overwritten; at most one of the three events is then true.
    bool was = down_;
    down_ = s.down;
    pressed_ = s.down && !was;
    held_ = s.down && was;
    released_ = !s.down && was;
    position_ = s.position;
    touchCount_ = s.touchCount;
}

// Leaves down_ alone, so a finger still down gives held in the next frame, not a second pressed.
void Input::consume() {
    pressed_ = false;
    held_ = false;
    released_ = false;
}

void Input::resetStatics() {
    pressed_ = held_ = released_ = down_ = false;
    position_ = Vec2(0);
    touchCount_ = 0;
}

void Screen::resetStatics() {
    width = 540;
    height = 960;
    safeInsets = {};
}

PointerSample ScriptedInput::sample() {
    if (!queue_.empty()) {
        last_ = queue_.front();
        queue_.pop_front();
    }
    return last_;
}

void ScriptedInput::press(Vec2 at) {
    push({true, at, 1});
}
void ScriptedInput::moveTo(Vec2 at) {
    push({true, at, 1});
}
void ScriptedInput::release() {
    // Taken from the newest queued sample, so the release lands where the pointer will be by then.
    PointerSample s = queue_.empty() ? last_ : queue_.back();
    push({false, s.position, 0});
}

void ScriptedInput::drag(Vec2 from, Vec2 to, int frames) {
    // Two is the least that keeps the divisor frames - 1 above zero. With 3, the moves fall at t =
    // 0.5 and t = 1.
    if (frames < 2) frames = 2;
    press(from);
    for (int i = 1; i < frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        moveTo(from + (to - from) * t);
    }
    push({false, to, 0});
}

void ScriptedInput::idle(int frames) {
    PointerSample s = queue_.empty() ? last_ : queue_.back();
    s.down = false;
    s.touchCount = 0;
    for (int i = 0; i < frames; ++i)
        push(s);
}

}  // namespace rf
