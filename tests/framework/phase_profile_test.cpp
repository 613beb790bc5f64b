// The frame's phase times: the engine counts each step and times its phases, and the overlay line
// shows the means over the interval since its last refresh.
#include <gtest/gtest.h>

#include "framework/UIDebug.h"
#include "framework/UIPhaseProfile.h"
#include "platform/engine.h"
#include "platform/statics.h"

namespace rf {
namespace {

// The overlay mean is the growth of a phase's total since the snapshot, divided by the frames
// counted since then. Render goes from 10 to 16 ms over two frames, so the line shows 3.00.
TEST(PhaseProfile, OverlayLineShowsTheMeansSinceItsLastRefresh) {
    FrameProfile p;
    p.record(FramePhase::Physics, 3.0);
    p.record(FramePhase::Render, 10.0);
    p.countFrame();
    // The totals are copied after the first frame, so this snapshot belongs with a frame count of
    // 1 in the rows below.
    std::array<double, kFramePhaseCount> since{};
    for (size_t i = 0; i < kFramePhaseCount; ++i)
        since[i] = p.totalMs(static_cast<FramePhase>(i));
    p.record(FramePhase::Physics, 1.0);
    p.record(FramePhase::Render, 4.0);
    p.countFrame();
    p.record(FramePhase::Physics, 2.0);
    p.record(FramePhase::Render, 2.0);
    p.countFrame();
    const struct {
        const std::array<double, kFramePhaseCount>* since;
        long frames;
        const char* line;
    } rows[] = {
        {&since, 1,
         "input 0.00 start 0.00 physics 1.50 update 0.00 routines 0.00 late 0.00 destroy 0.00 "
         "render 3.00 ms"},
        {nullptr, 0,
         "input 0.00 start 0.00 physics 2.00 update 0.00 routines 0.00 late 0.00 destroy 0.00 "
         "render 5.33 ms"},
    };
    // A null row stands for an overlay that has not refreshed yet: zero totals and zero frames
    // give the mean over the whole run, for render 16 / 3 = 5.33.
    const std::array<double, kFramePhaseCount> none{};
    for (const auto& row : rows) {
        EXPECT_EQ(UIPhaseProfile::line(p, row.since ? *row.since : none, row.frames), row.line);
    }
    EXPECT_NEAR(p.meanMs(FramePhase::Physics), 2.0, 1e-9);
    EXPECT_EQ(p.lastMs(FramePhase::Render), 2.0);
}

TEST(PhaseProfile, EveryStepIsCountedAndTheOverlayShowsIt) {
    Statics::resetAll();
    Engine engine{std::make_shared<ScriptedInput>()};
    GameObject* debug = engine.scene().createObject("UIDebug");
    debug->addComponent<UIDebug>();
    Transform* phases = debug->transform().find("Phases");
    ASSERT_NE(phases, nullptr);
    engine.run(90);
    EXPECT_EQ(engine.profile().frames(), 90);
    EXPECT_EQ(Engine::current(), &engine);
    const std::string shown = phases->gameObject()->getComponent<UIPhaseProfile>()->_text->text;
    // rfind with start 0 can match only at the front, so this is a prefix test.
    EXPECT_EQ(shown.rfind("input ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" render 0.00 ms"), std::string::npos)
        << "headless frames draw nothing: " << shown;
    // The statics are reset on both sides of the test, so its state does not reach the next one.
    Statics::resetAll();
}

}  // namespace
}  // namespace rf
