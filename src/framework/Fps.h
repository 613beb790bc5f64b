// A frame-rate overlay drawn with the immediate-mode label: frames per second and milliseconds
// per frame, measured over windows of fpsMeasuringDelta seconds of scaled time.
#pragma once

#include <string>

#include "platform/component.h"

namespace rf {

class Fps : public Behaviour {
  public:
    float fpsMeasuringDelta = 2.0f;  // seconds per measurement window
    float timePassed = 0.0f;         // seconds accumulated in the current window
    int m_FrameCount = 0;            // frames in the current window
    float m_FPS = 0.0f;              // of the last finished window
    float m_FrameTime = 0.0f;        // milliseconds per frame of the last finished window

    // The most recently started overlay; reads empty once it is destroyed.
    static Handle<Fps> instance;

    void start() override;
    void update() override;
    void onGUI() override;

    // "FPS: 59.70, 16.75 ms"
    std::string label() const;

    static void resetStatics() { instance.reset(); }
};

}  // namespace rf
