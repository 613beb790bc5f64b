// The frame driver: one fixed step of the whole game (input, time, scene phases). A window loop
// calls step() from its accumulator and renders after it; headless runs call it back to back.
#pragma once

#include <functional>
#include <memory>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace rf {

class Engine {
public:
    explicit Engine(std::shared_ptr<InputSource> input);
    ~Engine();

    Scene& scene() { return scene_; }
    InputSource& input() { return *input_; }

    // One frame of Time::kStep game seconds. `realSeconds` < 0 means "the same as the step"
    // (headless); a window passes the wall-clock time of the frame.
    void step(double realSeconds = -1.0);
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }

    // Called after input and before the scene phases of every frame (UI hit testing).
    void setPreUpdate(std::function<void()> f) { preUpdate_ = std::move(f); }

private:
    std::shared_ptr<InputSource> input_;
    Scene scene_;
    std::function<void()> preUpdate_;
};

}  // namespace rf
