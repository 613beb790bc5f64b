// The loop of a shown game: events, fixed game steps from an accumulator of real time, one
// presented frame after each batch of steps. Blocking (run) or one frame per call (frame), for
// hosts whose main loop calls back once per display refresh.
//
// Supports: Time::kStep game steps (at most maxStepsPerFrame per presented frame, so a stall
// slows the game instead of freezing it); a cap of Time::targetFrameRate when the host has no
// vsync; a fixed pace (one step per frame whatever the clock says: screenshots, benchmarks); a
// per-frame callback between drawing and the swap; the render phase timed into the profile.
// Does not support: variable game steps, interpolation between steps.
#pragma once

#include <functional>

namespace rf {

class Scene;
class Session;

// What a window back end gives the loop (SdlFrameHost in platform/sdl/; a browser port adds its
// own). No SDL or GL in this header.
class FrameHost {
  public:
    virtual ~FrameHost() = default;
    // Handles pending events; false once the player asked to quit.
    virtual bool pumpEvents() = 0;
    // A monotonic wall clock in seconds.
    virtual double seconds() = 0;
    // Draws `scene` (its onGUI already ran) and feeds the sound device.
    virtual void draw(Scene& scene) = 0;
    virtual void swap() = 0;
    // True when swap() waits for the display (no frame cap needed).
    virtual bool vsync() const = 0;
    virtual void sleep(double seconds) = 0;
};

struct LoopOptions {
    long maxFrames = -1;       // presented frames before the loop ends; -1 = until quit
    int maxStepsPerFrame = 4;  // game steps one presented frame may catch up
    bool fixedPace = false;    // one game step per presented frame whatever the wall clock says
    // After each frame is drawn and before the swap (the picture is still in the back buffer).
    std::function<void(long frame)> afterRender;
};

class FrameLoop {
  public:
    FrameLoop(Session& session, FrameHost& host, LoopOptions options = {});

    // One presented frame: events, the steps due, drawing, swap, the frame cap. False when the
    // loop is over (quit asked or maxFrames presented); then nothing more is done.
    bool frame();
    // Frames until the loop is over.
    void run() {
        while (frame()) {
        }
    }
    long framesPresented() const { return presented_; }

    // The pieces of frame(), for benchmarks that time simulation and drawing apart.
    bool pumpEvents();
    void simulate(int steps, double realSeconds);
    void present();

  private:
    int stepsDue(double elapsed);

    Session& session_;
    FrameHost& host_;
    LoopOptions options_;
    double last_ = -1.0;        // host seconds at the previous frame; < 0 before the first
    double accumulator_ = 0.0;  // game seconds of real time not yet stepped
    double realPending_ = 0.0;  // real seconds since the last step
    long presented_ = 0;
    bool over_ = false;
};

}  // namespace rf
