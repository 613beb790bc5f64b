#include "support/harness.h"

#include "platform/input.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"

namespace rf::test {

Harness::Harness(HarnessOptions options) : options_(options) {
    Statics::resetAll();
    Resources::clearOverrides();
    Prefs::setCurrent(Prefs::openInMemory());
    clock_ = std::make_shared<FixedClock>(options_.start);
    start();
}

Harness::~Harness() {
    engine_.reset();
    Statics::resetAll();
    Resources::clearOverrides();
    Clock::setCurrent(nullptr);
}

void Harness::start() {
    Clock::setCurrent(clock_);
    Random::seed(options_.seed);
    Screen::width = options_.screenWidth;
    Screen::height = options_.screenHeight;
    input_ = std::make_shared<ScriptedInput>();
    engine_ = std::make_unique<Engine>(input_);
}

void Harness::load(std::function<void(Scene&)> builder) {
    builder_ = std::move(builder);
    scene().setBuilder(builder_);
    scene().load();
}

void Harness::runSeconds(double seconds) {
    int frames = static_cast<int>(seconds / Time::kStep + 0.5);
    step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void Harness::relaunch() {
    engine_.reset();
    Statics::resetAll();
    start();
    if (builder_) load(builder_);
}

void Harness::tap(Vec2 at) {
    input_->press(at);
    input_->release();
}

}  // namespace rf::test
