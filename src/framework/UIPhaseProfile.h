// The frame's phases in the debug overlay, under the frame-rate counter: every _updateInterval
// real seconds, the mean milliseconds per frame of each phase over that interval
// ("input 0.01 start 0.00 physics 0.21 update 0.35 routines 0.01 late 0.02 destroy 0.03
// render 4.10 ms").
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/frame_profile.h"
#include "platform/ui.h"

namespace rf {

class UIPhaseProfile : public Behaviour {
  public:
    Handle<Text> _text;
    float _updateInterval = 1.0f;  // real seconds between refreshes
    float _leftTime = 0.0f;        // real seconds until the next refresh

    // Uses the object's text widget, or adds the overlay's own small green one.
    void awake() override;
    void update() override;

    // The line for the means of `profile` since the totals in `since` at `sinceFrames` frames.
    static std::string line(const FrameProfile& profile,
                            const std::array<double, kFramePhaseCount>& since, long sinceFrames);

  private:
    std::array<double, kFramePhaseCount> seen_{};  // the profile's totals at the last refresh
    long seenFrames_ = 0;
};

}  // namespace rf
