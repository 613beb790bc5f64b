#include "platform/engine.h"

namespace rf {

Engine::Engine(std::shared_ptr<InputSource> input) : input_(std::move(input)) {
    Scene::setCurrent(&scene_);
}

Engine::~Engine() {
    if (Scene::current() == &scene_) Scene::setCurrent(nullptr);
}

void Engine::step(double realSeconds) {
    Time::advance(Time::kStep, realSeconds < 0 ? Time::kStep : realSeconds);
    Input::beginFrame(input_->sample());
    if (preUpdate_) preUpdate_();
    scene_.tick();
}

}  // namespace rf
