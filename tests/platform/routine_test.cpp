/*
 * Steps an engine by hand and checks on which frames coroutine routines resume and when they end.
 * The behaviours write through raw pointers into variables owned by the tests, so those pointers
 * are set before startRoutine, which runs the body to its first wait at once. The tests then
 * compare the recorded frames or ticks, and the scene's routineCount, which falls to zero once
 * routines finish or are stopped. Debug builds also check that misuse aborts with a matching
 * message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/statics.h"

namespace rf {
namespace {

class Runner : public Behaviour {
  public:
    std::vector<int64_t>* marks = nullptr;
    // The number of marks tells how far the body got: one before the first wait and one more after
    // each wait, so four means it ran to its end.
    Routine frames() {
        marks->push_back(Time::frameCount);
        co_await nextFrame();
        marks->push_back(Time::frameCount);
        co_await waitSeconds(0.5);
        marks->push_back(Time::frameCount);
        co_await waitRealSeconds(0.25);
        marks->push_back(Time::frameCount);
    }
    Routine forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await nextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    // The fixture's engine is constructed before SetUp runs; the reset clears what an earlier test
    // left behind, such as a timeScale of zero.
    void SetUp() override { Statics::resetAll(); }
    Engine engine{std::make_shared<ScriptedInput>()};
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnLaterFrames) {
    std::vector<int64_t> marks;
    auto* r = engine.scene().createObject("r")->addComponent<Runner>();
    r->marks = &marks;
    engine.step();  // frame 1
    r->startRoutine(r->frames());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], 1);
    engine.run(120);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[1], 2);       // next frame
    EXPECT_EQ(marks[2], 2 + 30);  // 0.5 s at 60 frames per second
    EXPECT_EQ(marks[3], 2 + 30 + 15);
    EXPECT_EQ(engine.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScale) {
    std::vector<int64_t> marks;
    auto* r = engine.scene().createObject("r")->addComponent<Runner>();
    r->marks = &marks;
    Time::timeScale = 0.0f;  // paused: the scaled wait never ends
    r->startRoutine(r->frames());
    engine.run(200);
    // One mark comes at the start and one after nextFrame. The scaled 0.5 s wait then holds for
    // the remaining frames, so the real-time wait behind it is not reached.
    EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineTest, EndsWithItsOwnerAndWithAReload) {
    int ticks = 0;
    engine.scene().setBuilder([&](Scene& s) {
        auto* r = s.createObject("r")->addComponent<Runner>();
        r->startRoutine(r->forever(&ticks));
    });
    engine.scene().load();
    engine.run(3);
    // One tick when the builder starts the routine, plus one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    engine.scene().reload();
    engine.step();  // the reload builds a new owner with a new routine
    EXPECT_EQ(engine.scene().routineCount(), 1u);
    engine.scene().destroy(engine.scene().find("r"));
    engine.step();
    engine.step();
    EXPECT_EQ(engine.scene().routineCount(), 0u);
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

// A routine that ends its own run while it runs: the rest of it never runs, the frame is freed
// once it has suspended, and play goes on.
class SelfEnder : public Behaviour {
  public:
    enum class How { StopAll, StopById, DestroyObjectAtOnce };
    How how = How::StopAll;
    int* after = nullptr;
    RoutineId id;
    Routine run() {
        // Waiting a frame first lets startRoutine return, so the test has stored id before
        // stopRoutine reads it.
        co_await nextFrame();
        switch (how) {
            case How::StopAll:
                stopAllRoutines();
                break;
            case How::StopById:
                stopRoutine(id);
                break;
            case How::DestroyObjectAtOnce:
                gameObject()->scene().destroyImmediate(gameObject());
                break;
        }
        ++*after;  // the segment runs to its next wait
        co_await nextFrame();
        *after += 100;  // never reached
    }
};

TEST(RoutineSelfStop, EndsAtItsNextWaitWithoutFreeingItselfWhileItRuns) {
    for (SelfEnder::How how :
         {SelfEnder::How::StopAll, SelfEnder::How::StopById, SelfEnder::How::DestroyObjectAtOnce}) {
        Statics::resetAll();
        Engine engine{std::make_shared<ScriptedInput>()};
        int after = 0;
        auto* r = engine.scene().createObject("r")->addComponent<SelfEnder>();
        r->how = how;
        r->after = &after;
        r->id = r->startRoutine(r->run());
        engine.run(4);
        // 0 would mean the segment was cut short at the stop call, and 101 that the routine was
        // resumed after its last wait.
        EXPECT_EQ(after, 1) << static_cast<int>(how);
        EXPECT_EQ(engine.scene().routineCount(), 0u) << static_cast<int>(how);
    }
}

// Misuse stops a debug build with a message that names the fix.
#ifndef NDEBUG
TEST(EngineMisuseDeathTest, NamesTheFix) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            Handle<GameObject> gone;
            (void)gone->name();
        },
        "test the handle");
    // The first start moves the routine out of `moved`, so the second start is handed an emptied
    // Routine and must abort.
    EXPECT_DEATH(
        {
            Statics::resetAll();
            Engine engine{std::make_shared<ScriptedInput>()};
            auto* r = engine.scene().createObject("r")->addComponent<Runner>();
            int ticks = 0;
            Routine once = r->forever(&ticks);
            Routine moved = std::move(once);
            r->startRoutine(std::move(moved));
            r->startRoutine(std::move(moved));
        },
        "a Routine starts once");
    // `loose` was never added to a game object, so it has no scene to run a routine in.
    EXPECT_DEATH(
        {
            Runner loose;
            int ticks = 0;
            loose.startRoutine(loose.forever(&ticks));
        },
        "start routines from awake");
}
#endif

}  // namespace
}  // namespace rf
