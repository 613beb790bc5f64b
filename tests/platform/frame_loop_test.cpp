// The shown game's loop, driven by a fake host: how many game steps each presented frame takes
// from the wall clock, the catch-up cap after a stall, the fixed pace, the end of the loop, and
// the render phase in the profile.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_loop.h"
#include "platform/session.h"
#include "platform/statics.h"

namespace rf {
namespace {

class FakeHost : public FrameHost {
  public:
    std::vector<double> gaps;  // wall seconds before each frame, repeated
    int quitAfter = -1;        // pumpEvents() says quit from this frame on
    int pumped = 0, drawn = 0, swapped = 0;
    double now = 100.0;

    bool pumpEvents() override {
        if (quitAfter >= 0 && pumped >= quitAfter) return false;
        now += gaps[static_cast<size_t>(pumped) % gaps.size()];
        ++pumped;
        return true;
    }
    double seconds() override { return now; }
    void draw(Scene&) override { ++drawn; }
    void swap() override { ++swapped; }
    bool vsync() const override { return true; }
    void sleep(double) override {}
};

TEST(FrameLoop, StepsFollowTheWallClockWithACapAfterAStall) {
    // A hair over one step, so that sums of wall-clock gaps never fall a rounding short.
    const double step = Time::kStep * 1.0001;
    struct Row {
        const char* name;
        std::vector<double> gaps;
        bool fixedPace;
        long frames;
        long steps;
    };
    const Row rows[] = {
        // The first frame always steps once.
        {"OneStepPerDisplayFrame", {step}, false, 60, 60},
        {"TwoStepsAt30Hz", {2 * step}, false, 30, 1 + 29 * 2},
        {"NoStepWhenTheDisplayIsFaster", {step / 2}, false, 61, 1 + 30},
        // A second-long stall counts as a quarter second and catches up four steps at most; at
        // most one step of it is carried into the next frame.
        {"StallCatchesUpFourSteps", {step, 1.0, step, step}, false, 4, 1 + 4 + 2 + 1},
        {"FixedPaceIgnoresTheClock", {1.0, 0.0}, true, 10, 10},
    };
    for (const Row& row : rows) {
        Statics::resetAll();
        Session session;
        FakeHost host;
        host.gaps = row.gaps;
        FrameLoop loop(session, host, {.maxFrames = row.frames, .fixedPace = row.fixedPace});
        loop.run();
        EXPECT_EQ(loop.framesPresented(), row.frames) << row.name;
        EXPECT_EQ(session.frame(), row.steps) << row.name;
        EXPECT_EQ(host.drawn, row.frames) << row.name;
        EXPECT_EQ(host.swapped, row.frames) << row.name;
    }
    Statics::resetAll();
}

TEST(FrameLoop, OneFramePerCallUntilTheHostQuits) {
    Statics::resetAll();
    Session session;
    FakeHost host;
    host.gaps = {Time::kStep * 1.0001};
    host.quitAfter = 5;
    long afterRender = 0;
    FrameLoop loop(session, host, {.afterRender = [&](long) { ++afterRender; }});
    int calls = 0;
    while (loop.frame())
        ++calls;
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(loop.frame()) << "over stays over";
    EXPECT_EQ(afterRender, 5);
    EXPECT_EQ(session.engine().profile().frames(), 5);
    EXPECT_GE(session.engine().profile().totalMs(FramePhase::Render), 0.0);
    Statics::resetAll();
}

}  // namespace
}  // namespace rf
