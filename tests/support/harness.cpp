/*
 * Sets up the global state a session reads, then drives it frame by frame. Preferences and clock
 * are made once in the constructor, while start() holds what a relaunch repeats.
 */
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
    // The session goes first, while the statics its objects may use are still intact.
    session_.reset();
    Statics::resetAll();
    Resources::clearOverrides();
    Clock::setCurrent(nullptr);
}

void Harness::start() {
    Clock::setCurrent(clock_);
    // A relaunch seeds again, so the random sequence restarts from the same point.
    Random::seed(options_.seed);
    Screen::width = options_.screenWidth;
    Screen::height = options_.screenHeight;
    session_ = std::make_unique<Session>();
}

void Harness::load(std::function<void(Scene&)> builder) {
    builder_ = std::move(builder);
    session_->load(builder_);
}

void Harness::runSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 59.9999 gives 60, not 59.
    int frames = static_cast<int>(seconds / Time::kStep + 0.5);
    step(frames);
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    return session_->runUntil(done, maxFrames);
}

void Harness::relaunch() {
    session_.reset();
    // Resource overrides are not cleared here, unlike in the constructor.
    Statics::resetAll();
    start();
    if (builder_) load(builder_);
}

void Harness::tap(Vec2 at) {
    // No frame runs between press and release; the caller steps afterwards.
    input().press(at);
    input().release();
}

}  // namespace rf::test
