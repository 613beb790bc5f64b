// The headless test harness: the real frame loop with in-memory preferences, a fixed clock, a
// fixed seed and a scripted pointer. relaunch() stands for quitting and starting the game again.
#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/session.h"

namespace rf::test {

struct HarnessOptions {
    uint64_t seed = 1;
    DateTime start = DateTime::fromParts(2026, 6, 15, 9, 30, 0);
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Session& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    Scene& scene() { return session_->scene(); }
    ScriptedInput& input() { return session_->script(); }
    FixedClock& clock() { return *clock_; }
    Prefs& prefs() { return Prefs::current(); }

    // Builds a scene with `builder` (first load); reloads use the same builder.
    void load(std::function<void(Scene&)> builder);
    void step(int frames = 1) { session_->run(frames); }
    void runSeconds(double seconds);
    // Steps until `done` holds or `maxFrames` pass; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);

    // Quits and starts again: every static is reset, the scene is built anew, the preference
    // store keeps its contents and the clock keeps its time.
    void relaunch();

    // Pointer helpers in screen pixels.
    void tap(Vec2 at);

  private:
    void start();

    HarnessOptions options_;
    std::shared_ptr<FixedClock> clock_;
    std::unique_ptr<Session> session_;
    std::function<void(Scene&)> builder_;
};

}  // namespace rf::test
