/*
 * Averages the frame rate over a time window and draws it on screen. While update counts frames
 * and time for the current window, onGUI shows the figures of the last finished one, so zeros
 * appear until the first window ends.
 */
#include "framework/Fps.h"

#include <cstdio>

#include "framework/PerformanceRecoder.h"
#include "platform/input.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rf {

Handle<Fps> Fps::instance;
RF_STATIC_RESET(Fps::resetStatics)

void Fps::start() {
    instance = Handle<Fps>(this);
    timePassed = 0.0f;
    // Sections timed before the overlay existed belong to loading, not to play.
    PerformanceRecoder::clear();
}

void Fps::update() {
    m_FrameCount += 1;
    timePassed += Time::deltaTime;
    // For example, 120 frames in 2.01 s give 59.70 frames per second and 1000 / 59.70 = 16.75 ms
    // per frame.
    if (timePassed > fpsMeasuringDelta) {
        m_FPS = static_cast<float>(m_FrameCount) / timePassed;
        m_FrameTime = 1000.0f / m_FPS;
        m_FrameCount = 0;
        timePassed = 0.0f;
    }
}

std::string Fps::label() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "FPS: %.2f, %.2f ms", static_cast<double>(m_FPS),
                  static_cast<double>(m_FrameTime));
    return buf;
}

void Fps::onGUI() {
    const Rect r{static_cast<float>(Screen::width) / 2.0f - 40.0f, 0.0f, 200.0f, 200.0f};
    ImmediateGui::label(r, label(), 40, Color(1.0f, 0.5f, 0.0f));
}

}  // namespace rf
