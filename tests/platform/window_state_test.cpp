// The window's SDL-free bookkeeping: quick taps survive the frame boundary, and the focus pause
// restores exactly what the game had set.
#include <gtest/gtest.h>

#include <string>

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

// Page pointers: which one is the game's pointer, and how many touches the game counts.
TEST(PointerOwnerTest, TheFirstPointerDownOwnsThePointerAndEveryTouchIsCounted) {
    struct Event {
        char kind;  // d down, m move, u up
        int id;
        bool touch;
        Vec2 at;
        bool down;  // the sample after the event
        Vec2 position;
        int touches;
    };
    const Event events[] = {
        {'d', 7, true, {10, 10}, true, {10, 10}, 1},   // first finger: the pointer
        {'d', 9, true, {90, 90}, true, {10, 10}, 2},   // second finger: counted only
        {'m', 9, true, {95, 95}, true, {10, 10}, 2},   // its moves do not steer
        {'m', 7, true, {30, 10}, true, {30, 10}, 2},   // the owner's moves do
        {'u', 9, true, {95, 95}, true, {30, 10}, 1},   // the second lifts: still pressed
        {'u', 7, true, {40, 10}, false, {40, 10}, 0},  // the owner lifts: released
        {'d', 9, true, {50, 50}, true, {50, 50}, 1},   // a later finger owns it anew
        {'u', 9, true, {50, 50}, false, {50, 50}, 0},
        {'d', 1, false, {5, 5}, true, {5, 5}, 1},  // a mouse counts as one touch
        {'u', 1, false, {6, 5}, false, {6, 5}, 0},
    };
    PointerOwner p;
    for (const Event& e : events) {
        SCOPED_TRACE(std::string(1, e.kind) + std::to_string(e.id));
        if (e.kind == 'd') p.down(e.id, e.touch, e.at);
        if (e.kind == 'm') p.moved(e.id, e.at);
        if (e.kind == 'u') p.up(e.id, e.touch, e.at);
        const PointerSample s = p.sample();
        EXPECT_EQ(s.down, e.down);
        EXPECT_EQ(s.position, e.position);
        EXPECT_EQ(s.touchCount, e.touches);
    }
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
