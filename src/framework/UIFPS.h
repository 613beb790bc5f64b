// A frame-rate counter shown in a canvas text: every _updateInterval real seconds it shows the
// mean of the instantaneous frame rates and the mean frame time of that interval.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

namespace rf {

class UIFPS : public Behaviour {
  public:
    Handle<Text> _text;
    float _updateInterval = 1.0f;    // real seconds between refreshes
    float _lastFrameTime = 0.0f;     // real time since start at the last frame
    float _accumultatedTime = 0.0f;  // sum of timeScale / frame time over the interval
    float _maxTime = 0.0f;           // longest frame of the interval, seconds
    float _stepTime = 0.0f;
    float _leftTime = 0.0f;  // real seconds until the next refresh
    int _frames = 60;        // frames counted in the interval

    // Uses the object's text widget, or adds the overlay's own green one.
    void awake() override;
    void update() override;
};

}  // namespace rf
