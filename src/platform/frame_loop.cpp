/*
 * Turns wall-clock time into whole game steps and draws once per pass, whether or not a step was
 * due. Each frame() pumps events, measures elapsed time, simulates, presents and may then sleep;
 * once it has returned false it keeps doing so.
 */
#include "platform/frame_loop.h"

#include <algorithm>

#include "platform/frame_profile.h"
#include "platform/session.h"
#include "platform/time.h"

namespace rf {

FrameLoop::FrameLoop(Session& session, FrameHost& host, LoopOptions options)
    : session_(session), host_(host), options_(std::move(options)) {}

bool FrameLoop::pumpEvents() {
    return host_.pumpEvents();
}

void FrameLoop::simulate(int steps, double realSeconds) {
    // Splits the real time evenly, so the steps together account for all of it.
    for (int i = 0; i < steps; ++i)
        session_.step(realSeconds / steps);
}

void FrameLoop::present() {
    PhaseTimer t(session_.engine().profile(), FramePhase::Render);
    Scene& scene = session_.scene();
    scene.runGui();
    host_.draw(scene);
    // Runs after drawing but before the swap, and gets the number of the frame before it is
    // counted.
    if (options_.afterRender) options_.afterRender(presented_);
    host_.swap();
}

int FrameLoop::stepsDue(double elapsed) {
    if (options_.fixedPace) {
        realPending_ = Time::kStep;
        return 1;
    }
    accumulator_ += elapsed;
    int steps = 0;
    while (accumulator_ >= Time::kStep && steps < options_.maxStepsPerFrame) {
        accumulator_ -= Time::kStep;
        ++steps;
    }
    // When the cap is hit, at most one step of backlog is kept: with a cap of 2 and 5.5 steps
    // pending, 2 run and the remaining 3.5 become 1.
    if (steps == options_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, Time::kStep);
    return steps;
}

bool FrameLoop::frame() {
    if (over_ || (options_.maxFrames >= 0 && presented_ >= options_.maxFrames) || !pumpEvents()) {
        over_ = true;
        return false;
    }
    const double now = host_.seconds();
    // The first frame steps once at once; a long stall (a debugger, a dragged window) is not
    // caught up step by step.
    const double elapsed = last_ < 0 ? Time::kStep : std::min(now - last_, 0.25);
    last_ = now;
    // Passes with no step due add up here, so the next step receives their real time too.
    realPending_ += elapsed;
    const int steps = stepsDue(elapsed);
    if (steps > 0) {
        simulate(steps, realPending_);
        realPending_ = 0.0;
    }
    present();
    ++presented_;
    // Without vsync the frame rate the game asked for is kept by sleeping.
    if (Time::targetFrameRate > 0 && !host_.vsync()) {
        const double budget = 1.0 / Time::targetFrameRate;
        const double spent = host_.seconds() - now;
        if (spent < budget) host_.sleep(budget - spent);
    }
    return true;
}

}  // namespace rf
