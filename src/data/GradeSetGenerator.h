// The level tables as data: the 300 rows of GradeSet.csv (a difficulty curve with hand-made set
// pieces, challenge and depth levels) and the hell stages of GradeSetHell.csv. The generator is
// pure: no clock, no global random state, so the same build always writes the same bytes, and
// the committed tables can be checked against it. tools/gen_gradeset.cpp explains the choices.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace rf {

// One hand-made layer: "grade:index:angle" in a "manual" cell.
struct ManualEntry {
    int grade = 1;  // 1..6: begin, easy, mid, hard, harder, hell
    int index = 0;  // template within the grade's pool
    int angle = 0;  // yaw in degrees, absolute, 0..359
};

struct GradeSetRow {
    int level = 0;                    // row number 1..300, also the level number shown
    std::vector<ManualEntry> manual;  // empty, or at least 6 entries
    std::array<int, 10> degree{};     // layers per grade 1..10 as written in the table
    int type = 0;                     // 0 normal, 1 challenge, 2 depth
    int color = 0;                    // 0: scheme follows the level number; else 1..9
    int extraBoosts = 0;              // third field of "boost"
};

struct HellStageRow {
    int stage = 0;  // 1..19
    std::string name;
    std::string desc;
    std::vector<ManualEntry> manual;
    int type = 1;
    int color = 0;  // theme index 0..15
    int extraBoosts = 0;
};

inline constexpr int kGradeSetRows = 300;
inline constexpr int kHellStageLimit = 19;

// Layers the level builder adds on its own to a random-layout level, by grade (index 1..10),
// for the player's level number `currentLevel` (0-based: row r is first played as r - 1).
std::array<int, 11> levelBonus(int currentLevel);

// Layers a row builds when first played: the hand-made entries, or the degree cells plus the
// builder's bonus.
int towerLayers(const GradeSetRow& row);

std::vector<GradeSetRow> gradeSetRows();
std::vector<HellStageRow> hellStageRows();

// "grade:index:angle#..." as the builder reads it.
std::string formatManual(const std::vector<ManualEntry>& entries);

// The complete files, header included, LF line ends.
std::string generateGradeSet();
std::string generateGradeSetHell();

}  // namespace rf
