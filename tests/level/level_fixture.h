// A small tower scene for builder tests: fixture ring templates whose layer names tell which
// pool and index they came from, level tables written by the test, and a chosen theme on demand.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "level/ChangeThemes.h"
#include "level/colorManager.h"
#include "platform/resources.h"
#include "support/harness.h"

namespace rf::test {

// A GradeSet.csv text: 300 rows of `degree1` = 3 and nothing else, with some rows replaced.
struct LevelRow {
    std::string manual;
    std::array<int, 10> degrees{3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int type = 0;
    int color = 0;
    std::string boost;
};
std::string gradeSetText(const std::map<int, LevelRow>& rows, int rowCount = 300);
std::string hellText(const std::vector<LevelRow>& stages);

class LevelFixture {
  public:
    // Pool sizes per grade 1..6; every template's layer is named "<pool>.<index>" and carries
    // one piece of each tag in `pieceTags`.
    explicit LevelFixture(std::array<int, 6> poolSizes = {4, 4, 4, 4, 4, 4});

    void setTables(const std::string& gradeSet, const std::string& hell = "");
    // Builds the scene (Base, ball, UI, theme switcher) and steps one frame.
    void load();
    // Chooses level theme `index` or the boss theme through the switcher.
    void chooseTheme(int gameType, int index);
    // deletePlatforms + CreateLevel, as a run start does.
    void build();
    std::vector<std::string> layerNames() const;

    Harness h;
    std::vector<std::string> pieceTags = {"Untagged",   "Fail",   "chenshi",        "wall",
                                          "window",     "fence",  "warning labels", "candy",
                                          "miner lamp", "zhizhu", "dragonfruit",    "Fail_0"};
    std::array<int, 6> poolSizes;
    std::array<ThemeType, 16> themeTypes{};
    std::array<bool, 16> themePresent{};
    MaterialRef themePanzi = std::make_shared<Material>("themePanzi");
    MaterialRef themeDie = std::make_shared<Material>("themeDie");
    MaterialRef themeX = std::make_shared<Material>("themeX");
    MaterialRef themeColumn = std::make_shared<Material>("themeColumn");
    MaterialRef templateMat = std::make_shared<Material>("templateMat");

    Base* base() const { return Base::Instance(); }
    mc* ball() const { return mc::Instance(); }
    ChangeThemes* themes = nullptr;
};

}  // namespace rf::test
