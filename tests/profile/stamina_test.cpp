// Stamina: the regeneration clock of TiliUpdate and its display, the restart that a grant on an
// empty bar triggers, the charge of a restart, and the first launch with the daily grant.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "data/Config.h"
#include "framework/Debug.h"
#include "frontend/M_7dayShowCheck.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "profile/TiliUpdate.h"
#include "scene/GameScene.h"
#include "support/fakes.h"
#include "support/harness.h"

namespace rf {
namespace {

Text* addText(Scene& s, GameObject* parent, const std::string& name) {
    GameObject* go = s.createObject(name, &parent->transform());
    return go->addComponent<Text>();
}

// The smallest scene the clock needs: the menu counters of UI, a ball, and the stamina widget.
void buildStaminaScene(Scene& s) {
    GameObject* canvas = s.createObject("Canvas");
    auto* ui = canvas->addComponent<UI>();
    ui->spiritCount = addText(s, canvas, "spiritCount");
    ui->spiritRemainTime = addText(s, canvas, "spiritRemainTime");
    ui->ReviveCount = addText(s, canvas, "ReviveCount");
    GameObject* ball = s.createObject("Ball");
    ball->setTag("mc");
    ball->addComponent<mc>();
    GameObject* widget = s.createObject("Tili", &canvas->transform());
    auto* tili = widget->addComponent<TiliUpdate>();
    Text* time = addText(s, widget, "time");
    time->gameObject()->setActive(false);  // shown by the first frame
    tili->timeText = time;
    tili->countText = addText(s, widget, "count");
}

int warningsContaining(const std::string& part) {
    const auto& log = Debug::logList();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.rfind("[Warning] ", 0) == 0 && line.find(part) != std::string::npos;
    }));
}

class StaminaTest : public ::testing::Test {
  protected:
    test::Harness h;
    std::shared_ptr<test::FakeAds> ads = test::FakeAds::install();

    Prefs& prefs() { return h.prefs(); }
    TiliUpdate* tili() { return h.scene().findObjectOfType<TiliUpdate>(); }
    std::string timeText() { return tili()->timeText->text; }
    std::string countText() { return tili()->countText->text; }
    std::string storedClock() { return prefs().getString(TiliUpdate::kClockKey, "<absent>"); }
    std::string clockAgo(double seconds) {
        return h.clock().now().addSeconds(-seconds).toClockText();
    }
    std::string nowText() { return h.clock().now().toClockText(); }

    void storeStamina(int n) { prefs().setInt("currentSpirit", n); }
    void load() { h.load(buildStaminaScene); }
};

// ---- the clock, one frame from a stored state ----------------------------------------------

struct ClockCase {
    const char* name;
    int spiritMax;
    int respiritTime;
    int stamina;
    std::optional<double> startAgo;  // seconds before now; nothing: the key holds `storedText`
    const char* storedText;          // used when startAgo is empty; null: key absent
    int wantStamina;
    const char* wantTime;
    enum Clock { Restarted, Kept, Full } wantClock;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

class StaminaClock : public StaminaTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(StaminaClock, OneFrame) {
    const ClockCase& c = GetParam();
    test::overrideVariables({{"SpiritMax", c.spiritMax}, {"RespiritTime", c.respiritTime}});
    storeStamina(c.stamina);
    std::string start;
    if (c.startAgo) {
        start = clockAgo(*c.startAgo);
        prefs().setString(TiliUpdate::kClockKey, start);
    } else if (c.storedText) {
        prefs().setString(TiliUpdate::kClockKey, c.storedText);
    }
    load();
    h.step();

    EXPECT_EQ(Base::currentSpirit, c.wantStamina);
    EXPECT_EQ(prefs().getInt("currentSpirit", -1), c.wantStamina);
    EXPECT_EQ(countText(), std::to_string(c.wantStamina));
    EXPECT_EQ(timeText(), c.wantTime);
    EXPECT_TRUE(tili()->timeText->gameObject()->activeSelf());
    switch (c.wantClock) {
        case ClockCase::Restarted:
            EXPECT_EQ(storedClock(), nowText());
            EXPECT_EQ(tili()->_timeLastAdd, h.clock().now());
            break;
        case ClockCase::Kept:
            EXPECT_EQ(storedClock(), start);
            break;
        case ClockCase::Full:
            EXPECT_EQ(storedClock(), "null");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaminaClock,
    ::testing::Values(
        // 650 / 300 = 2 points; the 50 leftover seconds are lost with the restart of the period.
        ClockCase{"TwoPeriodsFromThree", 5, 300, 3, 650, nullptr, 5, "00:00", ClockCase::Restarted},
        // The same two periods, capped at the maximum.
        ClockCase{"TwoPeriodsFromFourCapped", 5, 300, 4, 650, nullptr, 5, "00:00",
                  ClockCase::Restarted},
        // A grant needs strictly more than one period.
        ClockCase{"ExactlyOnePeriod", 10, 600, 3, 600, nullptr, 3, "00:00", ClockCase::Kept},
        ClockCase{"OneSecondPastAPeriod", 10, 600, 3, 601, nullptr, 4, "00:00",
                  ClockCase::Restarted},
        ClockCase{"CountdownMinutesAndSeconds", 5, 300, 2, 53, nullptr, 2, "04:07",
                  ClockCase::Kept},
        ClockCase{"CountdownUnderAMinute", 5, 300, 2, 291, nullptr, 2, "00:09", ClockCase::Kept},
        // Device clock moved back: no time has passed, the full period shows.
        ClockCase{"StartInTheFuture", 5, 300, 2, -100, nullptr, 2, "05:00", ClockCase::Kept},
        ClockCase{"StartYearsInTheFuture", 5, 300, 2, -3.0e9, nullptr, 2, "05:00", ClockCase::Kept},
        // Years away fill the bar and nothing more.
        ClockCase{"StartYearsAgo", 5, 300, 1, 3.0e9, nullptr, 5, "00:00", ClockCase::Restarted},
        // Above the maximum after uncapped grants: full, whatever the clock held.
        ClockCase{"AboveMaxIsFull", 5, 300, 12, 650, nullptr, 12, "MAX", ClockCase::Full},
        ClockCase{"AtMaxIsFull", 5, 300, 5, std::nullopt, nullptr, 5, "MAX", ClockCase::Full},
        // Full before, spent since: the first frame below the maximum starts the period.
        ClockCase{"NullStartsAPeriod", 5, 300, 4, std::nullopt, "null", 4, "05:00",
                  ClockCase::Restarted},
        ClockCase{"AbsentStartsAPeriod", 5, 300, 4, std::nullopt, nullptr, 4, "05:00",
                  ClockCase::Restarted},
        // A damaged store starts a fresh period instead of failing.
        ClockCase{"DamagedStartsAPeriod", 5, 300, 4, std::nullopt, "yesterday", 4, "05:00",
                  ClockCase::Restarted},
        ClockCase{"ImpossibleDateStartsAPeriod", 5, 300, 4, std::nullopt, "2026-02-30   10:00:00",
                  4, "05:00", ClockCase::Restarted}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StaminaTest, AGrantUpToTheMaximumTurnsTheClockFullOnTheNextFrame) {
    test::overrideVariables({{"SpiritMax", 5}, {"RespiritTime", 300}});
    storeStamina(3);
    prefs().setString(TiliUpdate::kClockKey, clockAgo(650));
    load();
    h.step();
    ASSERT_EQ(Base::currentSpirit, 5);
    UI* ui = UI::Instance();
    EXPECT_EQ(ui->spiritCount->text, "5");
    EXPECT_EQ(ui->spiritRemainTime->text, "MAX");
    h.step();
    EXPECT_EQ(timeText(), "MAX");
    EXPECT_EQ(storedClock(), "null");
}

TEST_F(StaminaTest, TheClockRunsOnWhileTheGameIsClosed) {
    test::overrideVariables({{"SpiritMax", 5}, {"RespiritTime", 300}});
    storeStamina(1);
    load();
    h.step();
    const std::string start = storedClock();
    ASSERT_EQ(start, nowText());
    h.clock().advanceSeconds(120);
    h.step();
    EXPECT_EQ(timeText(), "03:00");

    // Closed for 11 minutes: two whole periods since the stored start.
    h.clock().advanceSeconds(540);
    h.relaunch();
    ads = test::FakeAds::install();
    h.step();
    EXPECT_EQ(Base::currentSpirit, 3);
    EXPECT_EQ(storedClock(), nowText());
}

TEST_F(StaminaTest, ACappedGrantKeepsWhatUncappedGrantsAddedAboveTheMaximum) {
    test::overrideVariables({{"SpiritMax", 5}});
    load();
    struct Row {
        int before, count, after;
    };
    const Row rows[] = {{12, 3, 12}, {4, 3, 5}, {0, 2, 2}, {5, 0, 5}, {6, 1, 6}};
    for (const Row& r : rows) {
        Base::currentSpirit = r.before;
        Base::AddUserSprite(r.count, true);
        EXPECT_EQ(Base::currentSpirit, r.after) << r.before << " + " << r.count;
        EXPECT_EQ(prefs().getInt("currentSpirit", -1), r.after);
    }
}

TEST_F(StaminaTest, ADamagedClockIsReportedOnceAndRepaired) {
    test::overrideVariables({{"SpiritMax", 5}, {"RespiritTime", 300}});
    storeStamina(2);
    prefs().setString(TiliUpdate::kClockKey, "12:00 yesterday");
    load();
    h.step(30);
    EXPECT_EQ(warningsContaining("[TiliUpdate] damaged LastSpiritAddTime"), 1);
    EXPECT_TRUE(DateTime::parseClockText(storedClock()).has_value()) << storedClock();
    EXPECT_EQ(Base::currentSpirit, 2);
}

TEST_F(StaminaTest, NoRegenerationPeriodLeavesStaminaAloneAndSaysSoOnce) {
    test::overrideVariables({{"SpiritMax", 5}, {"RespiritTime", 0}});
    storeStamina(2);
    prefs().setString(TiliUpdate::kClockKey, clockAgo(650));
    load();
    h.step(30);
    EXPECT_EQ(Base::currentSpirit, 2);
    EXPECT_EQ(countText(), "2");
    EXPECT_EQ(warningsContaining("[TiliUpdate] RespiritTime 0"), 1);
}

// ---- a grant on an empty bar restarts the run -----------------------------------------------

struct EmptyBarCase {
    const char* name;
    int periods;  // whole periods elapsed since the stored start
    bool ballActive;
    int wantStored;  // stamina stored once the frame is done
    bool wantRestart;
    friend void PrintTo(const EmptyBarCase& c, std::ostream* os) { *os << c.name; }
};

class StaminaEmptyBar : public StaminaTest, public ::testing::WithParamInterface<EmptyBarCase> {};

TEST_P(StaminaEmptyBar, GrantThenRestart) {
    const EmptyBarCase& c = GetParam();
    storeStamina(0);
    prefs().setInt("ReviveCount", 2);
    prefs().setString(TiliUpdate::kClockKey, clockAgo(600.0 * c.periods + 1));
    load();
    mc* ball = mc::Instance();
    ASSERT_NE(ball, nullptr);
    ball->isActive = c.ballActive;
    mc::stat = c.ballActive ? mc::PLAYING : mc::DEAD;
    const int loads = h.scene().loadCount();
    h.step();

    EXPECT_EQ(prefs().getInt("currentSpirit", -1), c.wantStored);
    if (c.wantRestart) {
        // The restart of a normal run: an interstitial, the per-level counters zeroed, a charge
        // of EnterUseSpirit from the new point, then the scene reloads.
        EXPECT_EQ(ads->count(test::FakeAds::Call::Interstitial), 1);
        EXPECT_EQ(prefs().getInt("ReviveCount", -1), 0);
        EXPECT_EQ(mc::stat, mc::WAITTING);
        EXPECT_EQ(countText(), std::to_string(c.wantStored));
        h.runSeconds(0.5);
        EXPECT_EQ(h.scene().loadCount(), loads + 1);
    } else {
        EXPECT_EQ(ads->count(test::FakeAds::Call::Interstitial), 0);
        EXPECT_EQ(prefs().getInt("ReviveCount", -1), 2);
        EXPECT_EQ(mc::stat, mc::PLAYING);
        h.runSeconds(0.5);
        EXPECT_EQ(h.scene().loadCount(), loads);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaminaEmptyBar,
    ::testing::Values(EmptyBarCase{"OnePointThenTheChargeOfTheRestart", 1, false, 0, true},
                      EmptyBarCase{"TwoPointsThenTheChargeOfTheRestart", 2, false, 1, true},
                      EmptyBarCase{"BallStillInPlayOnlyGrants", 1, true, 1, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StaminaTest, AnEmptyBarWithoutACompletedPeriodDoesNotRestart) {
    storeStamina(0);
    prefs().setString(TiliUpdate::kClockKey, clockAgo(599));
    load();
    mc::Instance()->isActive = false;
    mc::stat = mc::DEAD;
    h.runSeconds(0.5);
    EXPECT_EQ(mc::stat, mc::DEAD);
    EXPECT_EQ(ads->count(test::FakeAds::Call::Interstitial), 0);
    EXPECT_EQ(timeText(), "00:01");
}

// ---- the charge of a restart ------------------------------------------------------------------

struct ChargeCase {
    int stamina;
    int enterUseSpirit;
    int wantStored;
    friend void PrintTo(const ChargeCase& c, std::ostream* os) {
        *os << "stamina " << c.stamina << ", charge " << c.enterUseSpirit;
    }
};

class StaminaRestartCharge : public StaminaTest,
                             public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(StaminaRestartCharge, AfterAFailure) {
    const ChargeCase& c = GetParam();
    test::overrideVariables({{"EnterUseSpirit", c.enterUseSpirit}});
    storeStamina(c.stamina);
    prefs().setString(TiliUpdate::kClockKey, nowText());
    load();
    h.step();
    mc::stat = mc::DEAD;
    mc::Instance()->Restart();
    EXPECT_EQ(prefs().getInt("currentSpirit", -1), c.wantStored);
    // The next frame of the widget shows the stored value again.
    h.step();
    EXPECT_EQ(Base::currentSpirit, c.wantStored);
    EXPECT_EQ(countText(), std::to_string(c.wantStored));
}

INSTANTIATE_TEST_SUITE_P(Cases, StaminaRestartCharge,
                         ::testing::Values(ChargeCase{3, 1, 2}, ChargeCase{3, 2, 1},
                                           ChargeCase{2, 2, 0},
                                           // The charge exceeds the stamina: the negative
                                           // result is not stored.
                                           ChargeCase{1, 2, 1},
                                           // Nothing to charge.
                                           ChargeCase{0, 2, 0}));

TEST_F(StaminaTest, HellModeRestartChargesNothing) {
    storeStamina(3);
    load();
    h.step();
    Base::GameMode = 2;
    mc::Instance()->Restart();
    EXPECT_EQ(prefs().getInt("currentSpirit", -1), 3);
    EXPECT_EQ(Base::GameMode, 0);
}

// ---- first launch -----------------------------------------------------------------------------

// The real scene with the daily grant and the stamina widget added to its canvas.
void buildMenuScene(Scene& s) {
    buildGameScene(s);
    GameObject* canvas = s.find("Canvas");
    s.createObject("7dayCheck", &canvas->transform())->addComponent<M_7dayShowCheck>();
    GameObject* widget = s.createObject("Tili", &canvas->transform());
    auto* tili = widget->addComponent<TiliUpdate>();
    tili->timeText = addText(s, widget, "time");
    tili->countText = addText(s, widget, "count");
}

TEST_F(StaminaTest, FirstLaunchAtTheMaximumStoresAFullClock) {
    initialiseGame();
    h.load(buildMenuScene);
    h.step();
    EXPECT_EQ(Base::currentSpirit, 10);  // the daily grant; the shipped SpiritMax is 10
    EXPECT_EQ(timeText(), "MAX");
    EXPECT_EQ(countText(), "10");
    EXPECT_EQ(storedClock(), "null");
}

TEST_F(StaminaTest, FirstLaunchBelowTheMaximumStartsTheClock) {
    test::overrideVariables({{"SpiritMax", 15}});
    initialiseGame();
    h.load(buildMenuScene);
    h.step();
    EXPECT_EQ(Base::currentSpirit, 10);
    EXPECT_EQ(timeText(), "10:00");
    EXPECT_EQ(storedClock(), nowText());
    h.clock().advanceSeconds(601);
    h.step();
    EXPECT_EQ(Base::currentSpirit, 11);
}

}  // namespace
}  // namespace rf
