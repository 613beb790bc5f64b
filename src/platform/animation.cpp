/*
 * Advances named clips by frame time and hands their pose functions a fraction from 0 to 1. Both
 * players pose the object at 0 as soon as play() finds the clip, without waiting for the next
 * update(). They differ at the end: Animator keeps its state and lets time run on, while Animation
 * wraps a looping clip and stops a finished one.
 */
#include "platform/animation.h"

#include "platform/game_object.h"
#include "platform/time.h"

namespace rf {

void Animator::play(const std::string& state) {
    state_ = state;
    time_ = 0.0f;
    auto it = states.find(state);
    if (it != states.end() && it->second.apply) it->second.apply(*gameObject(), 0.0f);
}

float Animator::normalizedTime() const {
    auto it = states.find(state_);
    float len = it == states.end() ? 1.0f : it->second.length;
    return len > 0 ? time_ / len : 1.0f;
}

void Animator::update() {
    if (!enabledPlayer || state_.empty()) return;
    time_ += Time::deltaTime;
    auto it = states.find(state_);
    if (it == states.end()) return;
    const AnimationClip& c = it->second;
    float t = c.length > 0 ? time_ / c.length : 1.0f;
    // Only the local fraction is wrapped: 5 s into a 2 s loop, 2.5 becomes 0.5, while
    // normalizedTime() still reads 2.5.
    if (c.loop) t -= static_cast<float>(static_cast<int>(t));
    if (c.apply) c.apply(*gameObject(), t > 1.0f ? 1.0f : t);
}

void Animation::play(const std::string& clip) {
    if (clips.find(clip) == clips.end()) return;
    playing_ = clip;
    time_ = 0.0f;
    const AnimationClip& c = clips[clip];
    if (c.apply) c.apply(*gameObject(), 0.0f);
}

void Animation::stop() {
    playing_.clear();
    time_ = 0.0f;
}

float Animation::normalizedTime(const std::string& clip) const {
    if (playing_ != clip) return 0.0f;
    auto it = clips.find(clip);
    if (it == clips.end() || it->second.length <= 0) return 0.0f;
    return time_ / it->second.length;
}

void Animation::start() {
    if (playOnStart && !defaultClip.empty() && playing_.empty()) play(defaultClip);
}

void Animation::update() {
    if (playing_.empty()) return;
    auto it = clips.find(playing_);
    if (it == clips.end()) {
        stop();
        return;
    }
    const AnimationClip& c = it->second;
    time_ += Time::deltaTime;
    float t = c.length > 0 ? time_ / c.length : 1.0f;
    if (t >= 1.0f) {
        if (c.loop) {
            // Whole rounds are taken off and the rest is kept, so a loop does not drift: 4.5 s in
            // a 2 s clip leaves 0.5 s, and t becomes 0.25.
            time_ -= c.length * static_cast<float>(static_cast<int>(t));
            t = c.length > 0 ? time_ / c.length : 0.0f;
        } else {
            if (c.apply) c.apply(*gameObject(), 1.0f);
            stop();  // a finished clip rewinds: its normalised time reads 0 again
            return;
        }
    }
    if (c.apply) c.apply(*gameObject(), t);
}

}  // namespace rf
