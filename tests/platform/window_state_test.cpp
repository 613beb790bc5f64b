// The window's SDL-free bookkeeping: quick taps survive the frame boundary, and the focus pause
// restores exactly what the game had set.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/window_state.h"

namespace rf {
namespace {

TEST(PointerLatchTest, ATapWithinOneFrameShowsAsOneDownSampleThenUp) {
    PointerLatch latch;
    latch.press({10, 20}, 1);
    latch.release({12, 20}, 0);
    PointerSample first = latch.sample();
    EXPECT_TRUE(first.down);
    EXPECT_EQ(first.touchCount, 1);
    PointerSample second = latch.sample();
    EXPECT_FALSE(second.down);
    EXPECT_EQ(second.position, Vec2(12, 20));
}

TEST(PointerLatchTest, AHeldPressStaysDownAndFollowsMoves) {
    PointerLatch latch;
    latch.press({0, 0}, 1);
    EXPECT_TRUE(latch.sample().down);
    latch.move({50, 5});
    PointerSample s = latch.sample();
    EXPECT_TRUE(s.down);
    EXPECT_EQ(s.position, Vec2(50, 5));
    latch.release({60, 5}, 0);
    EXPECT_FALSE(latch.sample().down);
}

TEST(FocusPauseTest, PausingSilencesAndFreezesAndResumingRestoresTheGamesValues) {
    Statics::resetAll();
    Time::timeScale = 0.5f;  // a slowed moment the game had set
    AudioListener::volume = 0.7f;
    FocusPause pause;
    pause.set(true);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    pause.set(true);  // focus lost and minimised: a second pause must not save the zeroes
    pause.set(false);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_EQ(AudioListener::volume, 0.7f);
    pause.set(false);  // resuming twice changes nothing the game set since
    EXPECT_EQ(Time::timeScale, 0.5f);
    Statics::resetAll();
}

}  // namespace
}  // namespace rf
