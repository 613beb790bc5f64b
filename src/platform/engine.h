// The engine: one fixed step of the whole game, phase by phase, over the one scene. It owns the
// scene, the physics world and the canvas pointer router, reads the input source, and times each
// phase into its frame profile. Session (session.h) drives it; nothing else calls step().
//
// One step (Time::kStep game seconds):
//   input        the pointer sample of this frame, then canvas routing (a tap on a button is
//                the button's, the game never sees it)
//   start        start() of behaviours created since the last frame
//   physics      the ball's step, contacts and triggers
//   update       update() by executionOrder then creation
//   routines     routines whose wait is over resume
//   late update  lateUpdate()
//   destroy      deferred and due delayed destruction, then a pending scene reload
// Render follows the step in a window (FrameLoop) and is skipped headless.
#pragma once

#include <memory>

#include "platform/frame_profile.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_input.h"

namespace rf {

class Engine {
  public:
    explicit Engine(std::shared_ptr<InputSource> input);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the current scene (the latest made and not yet gone), for overlays.
    static Engine* current();

    Scene& scene() { return scene_; }
    InputSource& input() { return *input_; }
    // Replaces where pointer samples come from (a bot's script, a replay, a recorder).
    void setInput(std::shared_ptr<InputSource> input) { input_ = std::move(input); }
    PhysicsWorld& physics() { return physics_; }
    UiPointerRouter& router() { return router_; }
    FrameProfile& profile() { return profile_; }
    const FrameProfile& profile() const { return profile_; }

    // One frame of Time::kStep game seconds. `realSeconds` < 0 means "the same as the step"
    // (headless, recordings); a window passes the wall-clock time of the frame.
    void step(double realSeconds = -1.0);
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step();
    }

  private:
    void readInput();
    void routePointer();
    void stepPhysics();

    std::shared_ptr<InputSource> input_;
    Scene scene_;
    PhysicsWorld physics_;
    UiPointerRouter router_;
    FrameProfile profile_;
};

}  // namespace rf
