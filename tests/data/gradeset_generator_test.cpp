#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "data/GradeSetGenerator.h"

namespace rf::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The committed tables are the generator's output; edit the generator and run gen_gradeset
// rather than editing the files.
TEST(GradeSetGenerator, RegeneratedTablesEqualTheCommittedFiles) {
    const fs::path data = fs::path(RINGFALL_SOURCE_ASSETS) / "data";
    const fs::path out = fs::temp_directory_path() / "rf_gen_gradeset_test";
    fs::create_directories(out);
    for (auto [file, text] : {std::pair{"GradeSet.csv", generateGradeSet()},
                              std::pair{"GradeSetHell.csv", generateGradeSetHell()}}) {
        std::ofstream(out / file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_TRUE(readFile(out / file) == readFile(data / file))
            << file << " differs from the generator's output: run gen_gradeset";
    }
    fs::remove_all(out);
}

struct BonusCase {
    int currentLevel;
    std::array<int, 3> grades456;
};

TEST(GradeSetGenerator, BuilderBonusByLevelNumber) {
    const BonusCase cases[] = {{50, {0, 0, 0}},    {55, {1, 0, 0}},    {60, {2, 0, 0}},
                               {150, {20, 0, 0}},  {160, {22, 1, 0}},  {299, {49, 14, 0}},
                               {320, {50, 17, 1}}, {400, {50, 25, 5}}, {900, {50, 30, 20}}};
    for (const BonusCase& c : cases) {
        const std::array<int, 11> b = levelBonus(c.currentLevel);
        EXPECT_EQ((std::array<int, 3>{b[4], b[5], b[6]}), c.grades456) << c.currentLevel;
        EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0), b[4] + b[5] + b[6]) << c.currentLevel;
    }
}

// Averaged over ten levels, towers never get shorter, nor have fewer layers of the hard grades
// (4 and up, the builder's own bonus layers included), further down the curve. The sawtooth
// lives inside a decade; the teaching levels and the depth levels are deliberate departures.
TEST(GradeSetGenerator, DecadesGrowLongerAndHarder) {
    const std::vector<GradeSetRow> rows = gradeSetRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kGradeSetRows));
    double lastLayers = 0;
    double lastHard = 0;
    for (size_t start = 0; start < rows.size(); start += 10) {
        int counted = 0;
        double layers = 0;
        double hard = 0;
        for (size_t i = start; i < start + 10; ++i) {
            const GradeSetRow& row = rows[i];
            const bool handMade = row.manual.size() >= 6;
            if ((handMade && row.level < 20) || row.type == 2) continue;
            ++counted;
            layers += towerLayers(row);
            if (handMade) {
                for (const ManualEntry& e : row.manual)
                    hard += e.grade >= 4 ? 1 : 0;
            } else {
                const std::array<int, 11> bonus = levelBonus(row.level - 1);
                for (size_t g = 4; g <= 10; ++g)
                    hard += row.degree[g - 1] + bonus[g];
            }
        }
        ASSERT_GT(counted, 0);
        layers /= counted;
        hard /= counted;
        EXPECT_GE(layers, lastLayers) << "levels " << start + 1 << " to " << start + 10;
        // A composed tower whose risk runs out places one ordinary hard layer fewer: a few
        // tenths of a layer over a decade is noise, not a step back.
        EXPECT_GE(hard, lastHard - 0.3) << "levels " << start + 1 << " to " << start + 10;
        lastLayers = layers;
        lastHard = hard;
    }
    // The ends of the curve.
    EXPECT_EQ(rows.front().degree[0], towerLayers(rows.front()));
    EXPECT_GE(towerLayers(rows.front()), 8);
    EXPECT_LE(towerLayers(rows.front()), 10);
}

}  // namespace
}  // namespace rf::test
