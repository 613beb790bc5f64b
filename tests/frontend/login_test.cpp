// The daily login grant: once per local calendar day, 10 stamina uncapped, the per-day counters
// zeroed, and 3 revive money with the very first grant of the profile.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/M_7dayShowCheck.h"
#include "gameplay/Base.h"
#include "platform/prefs.h"
#include "scene/GameScene.h"
#include "support/harness.h"

namespace rf {
namespace {

// The real scene (its Base loads the profile) with the grant's object added.
void buildLoginScene(Scene& s) {
    buildGameScene(s);
    s.createObject("7dayCheck")->addComponent<M_7dayShowCheck>();
}

class LoginTest : public ::testing::Test {
  protected:
    test::Harness h;
    Prefs& prefs() { return h.prefs(); }
    void launch() {
        initialiseGame();
        h.load(buildLoginScene);
        h.step();
    }
    void relaunch() {
        h.relaunch();
        h.step();
    }
    void setDayCounters(int fails, int revives) {
        prefs().setInt("FailCount", fails);
        prefs().setInt("ReviveCount", revives);
    }
};

TEST_F(LoginTest, FirstLaunchGrantsStaminaAndReviveMoney) {
    launch();
    EXPECT_EQ(prefs().getInt("rewardsTimes"), 1);
    EXPECT_EQ(Base::rewardsTimes, 1);
    EXPECT_EQ(prefs().getInt("currentSpirit"), 10);
    EXPECT_EQ(prefs().getInt("revivemoney"), 3);
    EXPECT_EQ(Base::currentReverseMoney, 3);
    EXPECT_EQ(prefs().getInt("rewardsGot"), 1);
    EXPECT_EQ(Base::rewardsGot, 1);
    // 2026-06-15 09:30:00: year#month#day#minute#second.
    EXPECT_EQ(prefs().getString("lastrewards"), "2026#6#15#30#0");
    EXPECT_EQ(Base::lastrewards, "2026#6#15#30#0");
    EXPECT_EQ(prefs().getInt("FailCount", -1), 0);
    EXPECT_EQ(prefs().getInt("ReviveCount", -1), 0);
}

TEST_F(LoginTest, ASecondStartTheSameDayGrantsNothing) {
    launch();
    setDayCounters(2, 1);
    h.clock().advanceSeconds(14 * 3600 - 1);  // 23:29:59, still the 15th
    relaunch();
    EXPECT_EQ(prefs().getInt("rewardsTimes"), 1);
    EXPECT_EQ(Base::currentSpirit, 10);
    EXPECT_EQ(Base::currentReverseMoney, 3);
    EXPECT_EQ(prefs().getString("lastrewards"), "2026#6#15#30#0");
    EXPECT_EQ(prefs().getInt("FailCount"), 2);
    EXPECT_EQ(prefs().getInt("ReviveCount"), 1);
}

TEST_F(LoginTest, TheNextDayGrantsStaminaOnlyAndZeroesTheDayCounters) {
    launch();
    setDayCounters(4, 2);
    h.clock().advanceSeconds(14 * 3600 + 30 * 60);  // 00:00:00 on the 16th
    relaunch();
    EXPECT_EQ(prefs().getInt("rewardsTimes"), 2);
    // Uncapped: the shipped SpiritMax is 10.
    EXPECT_EQ(Base::currentSpirit, 20);
    EXPECT_EQ(prefs().getInt("currentSpirit"), 20);
    EXPECT_EQ(Base::currentReverseMoney, 3);
    EXPECT_EQ(prefs().getInt("FailCount", -1), 0);
    EXPECT_EQ(prefs().getInt("ReviveCount", -1), 0);
    EXPECT_EQ(prefs().getString("lastrewards"), "2026#6#16#0#0");
}

TEST_F(LoginTest, TheDateMovedBackIsAnotherDayToo) {
    launch();
    h.clock().advanceDays(-3);
    relaunch();
    EXPECT_EQ(prefs().getInt("rewardsTimes"), 2);
    EXPECT_EQ(prefs().getString("lastrewards"), "2026#6#12#30#0");
}

// ---- stored stamps --------------------------------------------------------------------------

struct StampCase {
    const char* name;
    const char* stamp;
    bool grants;
    friend void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }
};

class LoginStamp : public LoginTest, public ::testing::WithParamInterface<StampCase> {};

// A returning player (four grants so far) whose stored stamp is as in the row.
TEST_P(LoginStamp, GrantsUnlessTheStampIsToday) {
    const StampCase& c = GetParam();
    prefs().setInt("rewardsTimes", 4);
    prefs().setString("lastrewards", c.stamp);
    prefs().setInt("currentSpirit", 2);
    prefs().setInt("revivemoney", 1);
    setDayCounters(3, 3);
    launch();
    EXPECT_EQ(prefs().getInt("rewardsTimes"), c.grants ? 5 : 4);
    EXPECT_EQ(Base::currentSpirit, c.grants ? 12 : 2);
    EXPECT_EQ(prefs().getInt("FailCount"), c.grants ? 0 : 3);
    EXPECT_EQ(prefs().getString("lastrewards"), c.grants ? "2026#6#15#30#0" : c.stamp);
    // Not the first grant of the profile: no revive money either way.
    EXPECT_EQ(Base::currentReverseMoney, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginStamp,
    ::testing::Values(StampCase{"TodayEarlier", "2026#6#15#0#0", false},
                      // The time fields do not matter, only the date.
                      StampCase{"TodayLater", "2026#6#15#59#59", false},
                      StampCase{"TodayWithExtraFields", "2026#6#15#1#2#3", false},
                      StampCase{"Yesterday", "2026#6#14#30#0", true},
                      StampCase{"SameDayLastMonth", "2026#5#15#30#0", true},
                      StampCase{"SameDayLastYear", "2025#6#15#30#0", true},
                      // Fewer than five parts is malformed, even with today's date.
                      StampCase{"TodayWithTooFewParts", "2026#6#15", true},
                      StampCase{"Empty", "", true}, StampCase{"NotAStamp", "garbage", true},
                      StampCase{"Separators", "####", true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace rf
