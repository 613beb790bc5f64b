// Hell mode around its runs in the real scene: opening the box, the ticket and stamina checks of
// a hell start, records on failure and on clearing, the way back to the box, and a start that
// is already under way. Also the question box that may open mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/Config.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/run_fixture.h"
#include "platform/time.h"

namespace rf {
namespace {

using test::RunFixture;

class Hell : public RunFixture {
  protected:
    startGameWithAnimation& starter() {
        return *h.scene()
                    .findIncludingInactive("mainstart")
                    ->getComponent<startGameWithAnimation>();
    }
    UI& ui() { return *UI::Instance(); }
    bool boxOpen() { return ui().hellModeBox->activeSelf(); }
    std::string message() {
        return ui().messagebox->activeSelf() ? ui().messageText->text : "<none>";
    }

    // Kills the ball of the running hell stage at layer `id` and restarts to the menu.
    void failAt(int id) {
        h.step();
        freeze();
        GameObject* deadly = currentPieceTagged("Fail");
        ASSERT_NE(deadly, nullptr);
        ball().currentPlayformId = id;
        touch(deadly);
        ASSERT_EQ(mc::stat, mc::DEAD);
    }
    void restartToMenu() {
        const int loads = h.scene().loadCount();
        ball().Restart();
        ASSERT_TRUE(
            h.stepUntil([&] { return h.scene().loadCount() > loads && UI::Instance(); }, 600));
        h.step(2);
    }
};

struct BoxCase {
    int level;
    bool opens;
};
class HellBox : public Hell, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(HellBox, OpensOnceNineteenLevelsAreCleared) {
    launch(GetParam().level);
    ui().showHellModeBox();
    EXPECT_EQ(boxOpen(), GetParam().opens);
    if (GetParam().opens) {
        EXPECT_EQ(ui().hellTickets->text, "x3");
    } else {
        EXPECT_EQ(message(), playerText("NEED PASS LEVEL 20"));
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, HellBox, ::testing::Values(BoxCase{18, false}, BoxCase{19, true}));

TEST_F(Hell, OneTicketAndNoStaminaSpendsTheTicketThenRefuses) {
    launch(20);
    mc::setPrefs("spirit", 0);
    mc::setPrefs("currentTickets", 1);
    starter().StartAnimation(4);
    EXPECT_EQ(Base::currentTickets, 0);
    EXPECT_EQ(h.prefs().getInt("currentTickets", -1), 0);
    EXPECT_EQ(message(), playerText("NOSPIRIT"));
    EXPECT_FALSE(starter().starting());
    ui().CloseMessageBox(1);
    starter().StartAnimation(4);
    EXPECT_NE(message().find("ticket"), std::string::npos) << message();
    EXPECT_EQ(Base::currentTickets, 0);
}

// A tap on the play control (or a second stage) while the camera tilts into a hell run must
// neither spend another ticket nor turn the run into a normal level.
TEST_F(Hell, AStartUnderWayIgnoresFurtherStarts) {
    launch(20);
    starter().StartAnimation(15);
    ASSERT_TRUE(starter().starting());
    h.step(3);
    starter().StartAnimation(0);
    starter().StartAnimation(3);
    ASSERT_TRUE(h.stepUntil([] { return mc::stat == mc::PLAYING; }, 600));
    EXPECT_EQ(Base::GameMode, 15);
    EXPECT_EQ(Base::currentTickets, 2);
    EXPECT_EQ(Base::crazyStat, 1);
    EXPECT_EQ(ui().stageText->text, Config::Instance()->helldata()->getString(15, "name"));
}

struct RecordCase {
    const char* name;
    int stored;
    int failPercent;  // < 0: the stage is cleared
    bool newRecordShown;
};
class HellRecord : public Hell, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(HellRecord, RecordsOnlyGrowAndAClearSetsOneHundred) {
    const RecordCase& c = GetParam();
    launch(20);
    Base::setHellData(2, c.stored);
    startRun(2);
    if (c.failPercent >= 0) {
        h.step();
        freeze();
        const int n = layerCount();
        // The first layer at or past the share wanted; p is what the game makes of it.
        const int id = (c.failPercent * (n - 1) + 99) / 100;
        const int p = id * 100 / (n - 1);
        const int want = std::max(c.stored, p);
        GameObject* deadly = currentPieceTagged("Fail");
        ASSERT_NE(deadly, nullptr);
        ball().currentPlayformId = id;
        touch(deadly);
        ASSERT_EQ(mc::stat, mc::DEAD);
        EXPECT_EQ(ball().nowScore->text, std::to_string(p) + "%");
        EXPECT_EQ(ball().bestScore->text, std::to_string(want) + "%");
        EXPECT_EQ(ball().newRecord->gameObject()->activeSelf(), c.newRecordShown);
        EXPECT_EQ(Base::getHellData(2), want);
    } else {
        ball().Win();
        h.stepUntil([] { return Base::getHellData(2) == 100; }, 600);
        EXPECT_EQ(Base::getHellData(2), 100);
    }
    EXPECT_EQ(Base::currentLevel, 20);
}
INSTANTIATE_TEST_SUITE_P(Cases, HellRecord,
                         ::testing::Values(RecordCase{"FortyFailedAtTwentyFive", 40, 25, false},
                                           RecordCase{"TwentyFailedAtFifty", 20, 50, true},
                                           RecordCase{"ClearAtSixty", 60, -1, false},
                                           RecordCase{"ClearAtHundred", 100, -1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Hell, ThreeRunsInARowEachReturnToTheBox) {
    launch(20);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        startRun(run);
        EXPECT_EQ(h.prefs().getInt("crazyStat", -1), 1);
        failAt(1);
        restartToMenu();
        EXPECT_EQ(Base::GameMode, 0);
        EXPECT_TRUE(boxOpen());
        EXPECT_EQ(Base::crazyStat, 0);
        EXPECT_EQ(h.prefs().getInt("crazyStat", -1), 0);
        EXPECT_EQ(Base::currentTickets, 3 - run);
    }
}

// A skin won from pumpkin pieces mid-run asks Yes or No; the run holds until it is answered.
TEST_F(Hell, AQuestionMidRunHoldsTheRunUntilAnswered) {
    launch(3);
    startRun();
    h.step(20);
    Base::setMaterialData(6, 8);
    ball().getSkinMarerial(6);
    ASSERT_TRUE(ui().messagebox->activeSelf());
    const float y = ball().transform().position().y;
    h.step(60);
    EXPECT_FLOAT_EQ(ball().transform().position().y, y);
    EXPECT_EQ(mc::stat, mc::PLAYING);
    ui().messageNo->click();
    EXPECT_FALSE(ui().messagebox->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    h.step(30);
    EXPECT_NE(ball().transform().position().y, y);
}

}  // namespace
}  // namespace rf
