// Bad data never stops the game: a damaged table cell behind a button abandons that action, a
// damaged stored value is read inside its range, and play at the highest level numbers never
// overflows a counter.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "data/Config.h"
#include "framework/Debug.h"
#include "gameplay/run_fixture.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "profile/TiliUpdate.h"

namespace rf {
namespace {

using test::RunFixture;

// The shipped GradeSet.csv with one cell of row 1 replaced.
std::string gradeSetWith(const std::string& column, const std::string& value) {
    std::ifstream in(std::string(RINGFALL_SOURCE_ASSETS) + "/data/GradeSet.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    auto cells = [](const std::string& line) {
        std::vector<std::string> c;
        size_t s = 0;
        for (size_t comma; (comma = line.find(',', s)) != std::string::npos; s = comma + 1)
            c.push_back(line.substr(s, comma - s));
        c.push_back(line.substr(s));
        return c;
    };
    const std::vector<std::string> header = cells(lines[0]);
    std::vector<std::string> row = cells(lines[1]);
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == column) row[i] = value;
    }
    std::string joined;
    for (size_t i = 0; i < row.size(); ++i)
        joined += (i ? "," : "") + row[i];
    lines[1] = joined;
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

class BadData : public RunFixture {
  protected:
    void TearDown() override {
        Resources::clearOverrides();
        Config::resetStatics();
    }
    Button* playButton() {
        GameObject* play = h.scene().find("Canvas/SafeArea/mainScence/MM/play");
        return play ? play->getComponent<Button>() : nullptr;
    }
};

// A cell the play button's action reads cannot be parsed: that action is abandoned and logged,
// and the game goes on (it aborted at TAP TO PLAY).
TEST_F(BadData, AFailingButtonActionIsLoggedAndPlayGoesOn) {
    for (const char* column : {"type", "color"}) {
        SCOPED_TRACE(column);
        Resources::overrideText("GradeSet", gradeSetWith(column, "x"));
        Config::resetStatics();
        launch(0);
        Button* play = playButton();
        ASSERT_NE(play, nullptr);
        EXPECT_NO_THROW(play->click());
        bool logged = false;
        for (const std::string& line : Debug::logList())
            logged = logged || line.find("click failed") != std::string::npos;
        EXPECT_TRUE(logged);
        h.step(30);
        h.relaunch();
    }
}

// Stored values outside their ranges (a damaged or hand-edited profile) are read inside them.
struct StoredCase {
    const char* key;
    int stored;
};

class StoredValues : public BadData, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, AreReadInsideTheirRanges) {
    const StoredCase c = GetParam();
    Prefs::SetInt(c.key, c.stored);
    launch(std::string(c.key) == "currentLevel" ? c.stored : 0,
           std::string(c.key) == "currentSpirit" ? c.stored : 5);
    for (int v : {Base::currentLevel, Base::currentSpirit, Base::currentCoin, Base::currentDiamond,
                  Base::currentCrown, Base::currentReverseMoney, Base::currentTickets}) {
        EXPECT_GE(v, 0);
    }
    EXPECT_GE(Base::currentSkin, 0);
    EXPECT_LT(Base::currentSkin, 20);
    if (std::string(c.key) == "currentSpirit") {
        // Regeneration makes up for the damage: one period later there is stamina to play.
        h.clock().advanceSeconds(Config::var(Config::RespiritTime) + 1.0);
        h.step(2);
        EXPECT_GE(Base::currentSpirit, 1);
    }
    startRun();
    EXPECT_EQ(mc::stat, mc::PLAYING);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(StoredCase{"currentLevel", -1},
                      StoredCase{"currentLevel", std::numeric_limits<int>::min()},
                      StoredCase{"currentSpirit", -11}, StoredCase{"currentSkin", -3},
                      StoredCase{"currentSkin", 99}, StoredCase{"revivemoney", -5},
                      StoredCase{"currentTickets", -2}));

// The highest level numbers: ring values, streaks, the score, the level counter and the HUD's
// level numbers all stay inside int (each overflowed at one of these levels).
class HighLevels : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HighLevels, ARunAndItsWinNeverOverflow) {
    const int level = GetParam();
    startFrozenRun(level);
    for (int i = 0; i < 12 && ball().currentPlayformId < layerCount() - 2; ++i)
        passCurrentLayer();
    EXPECT_GE(mc::score, 0);
    EXPECT_GE(ball().scoreInRow, 0);
    const int last = layerCount() - 1;
    ball().currentPlayformId = last;
    touch(pieceOf(layer(last), "Finish"));
    ASSERT_EQ(mc::stat, mc::EVENT);
    EXPECT_GE(Base::currentLevel, level);
    h.relaunch();
    EXPECT_GE(Base::currentLevel, level);
}

INSTANTIATE_TEST_SUITE_P(Levels, HighLevels,
                         ::testing::Values(100000000, 715827882, 2147483646,
                                           std::numeric_limits<int>::max()));

}  // namespace
}  // namespace rf
