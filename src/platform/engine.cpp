/*
 * Runs one game frame as a fixed sequence of timed phases and keeps track of which engine and
 * scene are current. Input is sampled and routed before any game code runs, and a standard
 * exception from either is reported without ending the frame.
 */
#include "platform/engine.h"

#include <exception>
#include <string>

#include "platform/log.h"

namespace rf {

namespace {
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}
}  // namespace

Engine* Engine::current() {
    return currentEngine();
}

Engine::Engine(std::shared_ptr<InputSource> input) : input_(std::move(input)) {
    Scene::setCurrent(&scene_);
    currentEngine() = this;
}

// Clears the globals only if they still point here, so destroying an older engine leaves a newer
// one registered. This runs before scene_ is destroyed.
Engine::~Engine() {
    if (Scene::current() == &scene_) Scene::setCurrent(nullptr);
    if (currentEngine() == this) currentEngine() = nullptr;
}

void Engine::readInput() {
    // A failing input source loses this frame's sample, not the game.
    try {
        Input::beginFrame(input_->sample());
    } catch (const std::exception& e) {
        reportError(std::string("[Input] reading the pointer failed: ") + e.what());
        // An empty sample still begins the input frame, so the phases after it run as usual.
        Input::beginFrame(PointerSample{});
    }
}

void Engine::routePointer() {
    try {
        router_.update(scene_);
    } catch (const std::exception& e) {
        reportError(std::string("[UiPointerRouter] routing the pointer failed: ") + e.what());
    }
}

void Engine::stepPhysics() {
    physics_.step(scene_, Time::deltaTime);
}

void Engine::step(double realSeconds) {
    // Game time moves by the fixed step whatever realSeconds is; only a negative value is
    // replaced, so 0 is passed on as 0.
    Time::advance(Time::kStep, realSeconds < 0 ? Time::kStep : realSeconds);
    {
        PhaseTimer t(profile_, FramePhase::Input);
        readInput();
        routePointer();
    }
    {
        PhaseTimer t(profile_, FramePhase::Start);
        scene_.runStart();
    }
    {
        PhaseTimer t(profile_, FramePhase::Physics);
        stepPhysics();
    }
    {
        PhaseTimer t(profile_, FramePhase::Update);
        scene_.runUpdate();
    }
    {
        PhaseTimer t(profile_, FramePhase::Routines);
        scene_.runRoutines();
    }
    {
        PhaseTimer t(profile_, FramePhase::LateUpdate);
        scene_.runLateUpdate();
    }
    {
        PhaseTimer t(profile_, FramePhase::Destroy);
        scene_.runDestroy();
    }
    profile_.countFrame();
}

}  // namespace rf
