// gen_gradeset: writes the level tables GradeSet.csv (300 rows) and GradeSetHell.csv.
//
//   gen_gradeset [DATA_DIR]      default: the source tree's assets/data
//
// The output depends on nothing but the code (no clock, no random device; the little variety
// there is comes from a fixed-seed splitmix sequence drawn once per row), so running it again
// gives the same bytes and the data test compares the committed files against it.
//
// How the levels are made
// -----------------------
// Row r is the level shown as "r"; it is first played with the level number r - 1, which is
// what the builder's own bonuses look at.
//
// Curve. The levels are made for people, not for the bot: the difficulty report's casual player
// (a quarter second to react, a thumb that turns the tower at 400 degrees a second, a few degrees
// off its aim) dies on a layer with a chance that depends on its grade, measured on towers of one
// grade. Eleven anchors give the chance that this player clears a level at the first try (85 %
// at level 1, 52 % at 50, 34 % at 150, 18 % at 300) and a tower length (9 layers at level 1, 22
// at 50, 35 at 150, 50 at 300); each row raises layers one grade at a time from grade 1 until
// the tower costs what its chance allows. Grade 2 comes in at level 4, grade 3 at 7 and ordinary
// grade-4 layers at 30 (at most one or two before level 50).
//
// Random and composed towers. Levels up to 50 keep the builder's random layout, with its
// random turns and its easing after failures. From level 51 on every tower is composed here and
// written to the "manual" cell, which also leaves out the builder's bonus layers (at level 300
// they alone would be 63 layers of the hard grades, which no thumb on a phone gets through). A
// composed tower has the ordinary layers turned the way the builder turns them and, spread among
// them, one chain per nine layers: a shaft of four lined-up layers of one template, which
// charges the ball, and a ring of grade 4 to 6 below it that the charged ball smashes. Every
// ordinary layer and every shaft is drawn again until its drop is fair: the spot under the
// middle of each gap above holds nothing deadly within 24 degrees (the ring layouts are shared
// with the scene in data/RingSectors.h). Ordinary hard layers, where the thumb must be exact,
// come in only after level 150, one more every 75 levels.
//
// Redrawn rows. A composed tower can still hide a spot where a late thumb lands on a deadly
// piece; the report shows it as a spike (a level needing three times the tries of its ten
// neighbours). Such rows are listed in kRedrawn with the round of their new draw.
//
// Sawtooth. Every 5th level is 6 % longer and 10 % riskier, every 10th 12 % longer and 20 %
// riskier; the level after each of them is a breather, 8 % shorter and 15 % safer. The 5th
// levels are also the pumpkin levels. Ordinary rows get a jitter of up to one layer.
//
// Challenge levels (type 1: boss theme, white texts, "CHALLENGE" label) on level 10 and every
// 12th after it (10, 22, ..., 298): 10 % longer, 20 % riskier, an explicit colour scheme cycling
// through 1..9.
//
// Depth levels (type 2) on 31, 101, 181 and 261 only: a deadly contact ends them with a win, so
// anyone who plays wins them; what skill buys there is score and time. Their towers are composed
// and 80 % longer than the curve, with a chain of a hell ring every six layers and ordinary
// layers up to grade 4: a player who threads the gaps and strings the shafts together smashes
// ring after ring and gets down fast, one who does not bounces and waits. Winning one advances
// the level number like any other level.
//
// Teaching levels (hand-made, ignored by the bonuses): 2, 3, 6, 8 and 13. Within one run the
// template stays the same, so equal yaws stack the gaps into a shaft, a constant step makes a
// staircase, and two alternating yaws a zigzag. Level 2: a five-layer shaft then a 45-degree
// staircase (falling needs no swipe, then small swipes). Level 3: a staircase one way then back.
// Level 6: half turns. Level 8: four lined-up layers charge the ball, and the offset layer below
// is smashed, twice. Level 13: a longer staircase of easy layers.
//
// Colour. 0 (the scheme follows the level number) except on challenge rows.
//
// Boosts. Stage items already give a boost from level 5, a flash from level 49 and pumpkins on
// every 5th level. Extra boosts ("0#0#n", the first two fields are not read): none before level
// 20 or on depth levels, 1 on towers of 36 layers or more, 2 from 56 layers.
//
// Hell stages: 15 hand-made stages from a 20-layer spiral to a 48-layer fall, mostly with the
// boss theme (type 1); three use a level theme (type 0) picked by their colour value, which is
// the theme index there.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "data/GradeSetGenerator.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "gen_gradeset: cannot write " << path.string() << "\n";
        return false;
    }
    std::cout << "wrote " << path.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind('-', 0) == 0)) {
        std::cerr << "usage: gen_gradeset [DATA_DIR]\n";
        return 2;
    }
    const std::filesystem::path dir = argc == 2
                                          ? std::filesystem::path(argv[1])
                                          : std::filesystem::path(RINGFALL_SOURCE_ASSETS) / "data";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ok = writeFile(dir / "GradeSet.csv", rf::generateGradeSet()) &&
                    writeFile(dir / "GradeSetHell.csv", rf::generateGradeSetHell());
    return ok ? 0 : 1;
}
