// The bot's player models and the difficulty report: each model is deterministic, the report's
// numbers are sane on a small range whether it plays in one process or several, and the shipped
// tables hold the curve for people on a sample of levels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/DifficultyReport.h"
#include "app/autoplay/GameSession.h"
#include "gameplay/Base.h"
#include "platform/prefs.h"

namespace rf {
namespace {

std::vector<PlayerModel> allModels() {
    return {PlayerModel::expert(), PlayerModel::casual(), PlayerModel::novice(),
            PlayerModel::swiper()};
}

TEST(PlayerModels, KnownByNameAndDeterministic) {
    for (const PlayerModel& m : allModels()) {
        PlayerModel named;
        ASSERT_TRUE(PlayerModel::byName(m.name, named)) << m.name;
        EXPECT_EQ(named.name, m.name);
        const TryResult a = playTry(12, m, 99);
        const TryResult b = playTry(12, m, 99);
        EXPECT_EQ(a.won, b.won) << m.name;
        EXPECT_EQ(a.frames, b.frames) << m.name;
        EXPECT_EQ(a.reachedLayer, b.reachedLayer) << m.name;
        EXPECT_GT(a.layers, 8) << m.name;
    }
    PlayerModel none;
    EXPECT_FALSE(PlayerModel::byName("pro", none));
}

// The same range measured in one process and in three gives the same table; the numbers add up.
TEST(DifficultyReport, SmallRangeIsSaneAndTheSameOverWorkers) {
    ReportOptions o;
    o.models = {PlayerModel::expert(), PlayerModel::swiper()};
    o.tries = 2;
    o.from = 30;
    o.to = 32;
    o.seed = 5;
    const std::vector<LevelStats> one = measureDifficulty(o);
    o.workers = 3;
    const std::vector<LevelStats> three = measureDifficulty(o);
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(difficultyCsv(one), difficultyCsv(three));
    for (const LevelStats& s : one) {
        EXPECT_EQ(s.tries, 2);
        EXPECT_LE(s.clears, s.tries);
        int deaths = 0;
        for (int d : s.deathsByTenth)
            deaths += d;
        EXPECT_EQ(deaths, s.tries - s.clears) << s.model << " " << s.level;
        EXPECT_GT(s.meanFrames, 0);
        EXPECT_EQ(s.type, s.level == 31 ? 2 : 0) << s.level;
    }
    // Level 31 is a depth level: a deadly contact ends it with a win, whoever plays.
    EXPECT_EQ(one[1].level, 31);
    EXPECT_EQ(one[1].clears, 2);

    const std::string csv = difficultyCsv(one);
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "level,model,type,tries,clears,clear_rate,mean_frames,deaths_by_tenth");
    const std::string svg = difficultySvg(one);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(">expert</text>"), std::string::npos);
    EXPECT_NE(svg.find(">random</text>"), std::string::npos);
    EXPECT_NE(svg.find("depth level"), std::string::npos);
}

// The curve for people on the shipped tables: a casual player needs at most 3 tries on levels
// 1-50, 6 on 51-150 and 12 on 151-300; a random swiper clears almost nothing past level 20
// (depth levels aside: any deadly contact ends them with a win); the expert clears them all.
struct SampleCase {
    int level;
    double casualMaxTries;
};

TEST(PlayerModelsSlow, CasualAndRandomTargetsOnASampleOfLevels) {
    const SampleCase cases[] = {{3, 3},   {9, 3},    {20, 3},   {46, 3},   {75, 6}, {120, 6},
                                {150, 6}, {200, 12}, {250, 12}, {300, 12}, {31, 3}, {101, 6}};
    constexpr int kTries = 16;
    int randomTries = 0, randomClears = 0;
    for (const SampleCase& c : cases) {
        int casual = 0, expert = 0;
        for (int t = 0; t < kTries; ++t) {
            const uint64_t seed = 1000u * static_cast<uint64_t>(c.level) + static_cast<uint64_t>(t);
            casual += playTry(c.level, PlayerModel::casual(), seed).won;
            if (t < 2) expert += playTry(c.level, PlayerModel::expert(), seed).won;
            if (t < 8 && c.level > 20 && c.level != 31 && c.level != 101) {
                ++randomTries;
                randomClears += playTry(c.level, PlayerModel::swiper(), seed).won;
            }
        }
        EXPECT_GE(expert, 1) << "level " << c.level;
        ASSERT_GT(casual, 0) << "level " << c.level;
        EXPECT_LE(static_cast<double>(kTries) / casual, c.casualMaxTries) << "level " << c.level;
    }
    EXPECT_LE(randomClears * 10, randomTries) << randomClears << " of " << randomTries;
}

}  // namespace
}  // namespace rf
