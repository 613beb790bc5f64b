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
// Curve. Twelve anchors give a target tower length and a mix over the grades 1..6 (begin, easy,
// mid, hard, harder, hell); rows in between are interpolated. Level 1 is eight to ten layers of
// grade 1; grade 2 comes in at level 4, grade 3 at 7, grade 4 at 15, grade 5 at 34 (40 outside
// the challenge levels) and hell layers at 80. Grades 7..10 stay empty: in a random row they are
// more hard layers placed below the hell layers, which reads as a let-down at the bottom of the
// tower.
//
// The builder's bonuses. A random row also gets min(50, (n - 50) / 5) extra grade-4 layers from
// level number n = 51 on and min(30, (n - 150) / 10) extra grade-5 layers from 151 on, and its
// layer budget grows by the same amount. The generator therefore writes the curve's count minus
// the bonus. Where the bonus alone is larger than the curve's share it takes the difference out
// of the warm-up grades (keeping two), then the table's own grade-5 and grade-4 layers, and
// last up to half of the hell layers. From about level 230 on the bonus sets the length: at level
// 300 it is 63 layers by itself, so the last rows build 66 to 72 layers; a shorter end of the
// curve would need a change to the bonus rule, not to the table.
//
// Sawtooth. Every 5th level is 8 % longer with 6 % of every grade moved one grade harder, every
// 10th 15 % longer with 12 % moved; the level after each of them is a breather, 12 % shorter with
// 10 % moved one grade easier. The 5th levels are also the pumpkin levels, so the harder tower
// carries the skin materials. Ordinary rows get a jitter of up to one layer.
//
// Challenge levels (type 1: boss theme, white texts, "CHALLENGE" label) on level 10 and every
// 12th after it (10, 22, ..., 298): 10 % longer, 15 % moved harder, an explicit colour scheme
// cycling through 1..9.
//
// Depth levels (type 2) on 31, 101, 181 and 261 only: 40 % longer and 20 % easier, since a deadly
// contact ends them with a win and every broken layer counts for the dig skins. Winning one does
// not advance the level number, so as the rules stand the player replays that row; the four rows
// are kept deliberately few and are listed in kDepthLevels.
//
// Hand-made levels (18 rows, ignored by the bonuses): teaching levels 2, 3, 6, 8, 13 and 19, and
// set pieces 37 ... 299. Within one run the template stays the same, so equal yaws stack the gaps
// into a shaft, a constant step makes a staircase or a helix, and two alternating yaws a zigzag,
// whatever a template looks like. Level 2: a five-layer shaft then a 45-degree staircase (falling
// needs no swipe, then small swipes). Level 3: a staircase one way then back. Level 6: half turns.
// Level 8: four lined-up layers charge the ball, and the offset layer below is smashed, twice.
// Levels 13 and 19: longer staircases and the first mid layers. The set pieces use the same
// words at the harder grades: shafts broken by a hell layer (smash chains), helices, zigzags, a
// five-point spiral (72-degree steps). Their degree cells mirror the hand-made grades, which is
// what the level falls back to if its "manual" cell ever drops below six entries. Template
// indices stay within 0..7 of every pool.
//
// Colour. 0 (the scheme follows the level number) except on challenge rows and set pieces.
//
// Boosts. Stage items already give a boost from level 5, a flash from level 49 and pumpkins on
// every 5th level. Extra boosts ("0#0#n", the first two fields are not read): none before level
// 20 or on depth levels, 1 on towers of 36 layers or more, 2 from 56 layers.
//
// Every row from level 10 on builds at least 11 layers so that the stage items have room
// (boosts and flashes go on layers 6 to count - 7).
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
    const std::filesystem::path dir =
        argc == 2 ? std::filesystem::path(argv[1])
                  : std::filesystem::path(RINGFALL_SOURCE_ASSETS) / "data";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ok = writeFile(dir / "GradeSet.csv", rf::generateGradeSet()) &&
                    writeFile(dir / "GradeSetHell.csv", rf::generateGradeSetHell());
    return ok ? 0 : 1;
}
