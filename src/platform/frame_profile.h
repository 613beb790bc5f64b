// Where the time of a frame goes: the engine times each named phase of its step, the frame loop
// times the render, and the FPS overlay and the benchmarks read the result.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace rf {

// The phases of one frame, in the order Engine::step runs them (render comes after the step).
enum class FramePhase {
    Input,
    Start,
    Physics,
    Update,
    Routines,
    LateUpdate,
    Destroy,
    Render,
    Count
};
constexpr size_t kFramePhaseCount = static_cast<size_t>(FramePhase::Count);

// "input", "start", "physics", "update", "routines", "late update", "destroy", "render".
const char* framePhaseName(FramePhase phase);

class FrameProfile {
  public:
    // Milliseconds the phase took in the latest frame that ran it.
    double lastMs(FramePhase p) const { return last_[index(p)]; }
    // Mean milliseconds per frame since the last reset() (0 before any frame).
    double meanMs(FramePhase p) const {
        return frames_ ? total_[index(p)] / static_cast<double>(frames_) : 0.0;
    }
    // Milliseconds the phase took over all frames since the last reset.
    double totalMs(FramePhase p) const { return total_[index(p)]; }
    // Frames counted since the last reset (Engine::step counts one per step).
    long frames() const { return frames_; }

    void record(FramePhase p, double ms) {
        last_[index(p)] = ms;
        total_[index(p)] += ms;
    }
    void countFrame() { ++frames_; }
    void reset() {
        total_ = {};
        frames_ = 0;
    }
    // One line of means, "input 0.01 start 0.00 physics 0.12 ... render 3.40 ms".
    std::string summary() const;

  private:
    static size_t index(FramePhase p) { return static_cast<size_t>(p); }
    std::array<double, kFramePhaseCount> last_{};
    std::array<double, kFramePhaseCount> total_{};
    long frames_ = 0;
};

// Times the enclosing block into `profile` as `phase`.
class PhaseTimer {
  public:
    PhaseTimer(FrameProfile& profile, FramePhase phase)
        : profile_(profile), phase_(phase), start_(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        const auto spent = std::chrono::steady_clock::now() - start_;
        profile_.record(phase_, std::chrono::duration<double, std::milli>(spent).count());
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

  private:
    FrameProfile& profile_;
    FramePhase phase_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace rf
