/*
 * Turns the engine's running phase totals into a line of per-frame means at each refresh. It keeps
 * the totals and frame count of the last refresh and subtracts them from the current ones, so
 * update() must build the line before it stores the new totals.
 */
#include "framework/UIPhaseProfile.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace rf {

void UIPhaseProfile::awake() {
    Text* text = gameObject()->getComponent<Text>();
    if (!text) {
        text = gameObject()->addComponent<Text>();
        text->font = "Arial";
        text->fontSize = 24;
        text->alignment = TextAnchor::MiddleLeft;
        text->color = Color(0.0f, 1.0f, 0.0f);
        text->wrap = false;
    }
    _text = Handle<Text>(text);
    // A full interval passes before the first line, so that it has frames to average.
    _leftTime = _updateInterval;
}

std::string UIPhaseProfile::line(const FrameProfile& profile,
                                 const std::array<double, kFramePhaseCount>& since,
                                 long sinceFrames) {
    // A phase at 250 ms now and 100 ms at the last refresh, over 50 frames, shows 3.00; with no
    // new frames it shows 0.00 instead of dividing by zero.
    const long frames = profile.frames() - sinceFrames;
    std::string out;
    char buf[48];
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        const double ms =
            frames > 0 ? (profile.totalMs(phase) - since[i]) / static_cast<double>(frames) : 0.0;
        // "late update" is shortened so that the line fits a phone's width.
        const char* name = phase == FramePhase::LateUpdate ? "late" : framePhaseName(phase);
        std::snprintf(buf, sizeof buf, "%s%s %.2f", i ? " " : "", name, ms);
        out += buf;
    }
    return out + " ms";
}

void UIPhaseProfile::update() {
    _leftTime -= Time::unscaledDeltaTime;
    if (_leftTime > 0.0f) return;
    _leftTime = _updateInterval;
    Engine* engine = Engine::current();
    if (!engine) return;
    const FrameProfile& profile = engine->profile();
    // Old totals would make the differences wrong, even negative, so the next line averages from
    // zero.
    if (profile.frames() < seenFrames_) seenFrames_ = 0, seen_ = {};  // the profile was reset
    if (Text* text = _text.get()) text->text = line(profile, seen_, seenFrames_);
    for (size_t i = 0; i < kFramePhaseCount; ++i)
        seen_[i] = profile.totalMs(static_cast<FramePhase>(i));
    seenFrames_ = profile.frames();
}

}  // namespace rf
