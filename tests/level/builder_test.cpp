// The level builder: which row, how many layers of which grade, hand-made layouts, the finish,
// the column, the extra boosts and the stage items.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Config.h"
#include "data/TableLimits.h"
#include "framework/Debug.h"
#include "framework/MeshClipFunctions.h"
#include "frontend/ShopShowControll.h"
#include "level/level_fixture.h"
#include "platform/prefs.h"

namespace rf {
namespace {

using test::LevelRow;

// Fixture for building one tower at a time. A test describes table rows by number, passes them
// with setTables(), calls load(), and then at() builds the tower of a level and leaves it in
// f.base() to be looked at. at() may be called repeatedly on the same tables.
class BuilderTest : public ::testing::Test {
  protected:
    test::LevelFixture f;
    // A build needs stamina: with currentSpirit at 0 the shop opens instead of a tower being
    // built.
    void SetUp() override { Prefs::SetInt("currentSpirit", 5); }
    // Levels count from 0 and rows from 1, so at(0) builds from row 1.
    void at(int level) {
        Prefs::SetInt("currentLevel", level);
        f.build();
    }
    // Counts layers by the start of their name. Callers include the dot, because "hard" alone
    // would also match "harder.0".
    int count(const std::string& prefix) {
        int n = 0;
        for (const auto& name : f.layerNames())
            n += name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(BuilderTest, LevelNumberWrapsOverThreeHundredRows) {
    std::map<int, LevelRow> rows;
    rows[1].color = 1;
    rows[2].color = 2;
    rows[300].color = 3;
    f.setTables(test::gradeSetText(rows));
    f.load();
    // The row is level % 300 + 1: level 299 uses row 300, and level 300 starts again at row 1.
    const std::pair<int, int> cases[] = {{0, 1}, {299, 3}, {300, 1}, {301, 2}};
    for (auto [level, color] : cases) {
        at(level);
        EXPECT_EQ(Base::currentColor, color) << "level " << level;
    }
}

// Damaged counts never size the tower: the builder clamps them to the sane bounds, warns, and
// builds a tower of at most the bounded size (unbounded, these rows took minutes and gigabytes).
TEST_F(BuilderTest, HugeCountsAreClampedNotBuilt) {
    std::map<int, LevelRow> rows;
    rows[1].degrees = {3000000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The two counts add up to 4,000,000,000, more than a 32-bit int can hold, so clamping only
    // the sum would come too late.
    rows[2].degrees = {2000000000, 2000000000, 0, 0, 0, 0, 0, 0, 0, 0};
    // The third number is the count of extra boosts.
    rows[3].boost = "0#0#100000000";
    rows[4].manual = std::string("1:0:0");
    // Makes 5001 hand-made entries, to show that this way of sizing a tower is bounded too.
    for (int i = 0; i < 5000; ++i)
        rows[4].manual += "#1:0:0";
    f.setTables(test::gradeSetText(rows));
    f.load();
    for (int level : {0, 1, 2, 3}) {
        at(level);
        const size_t layers = f.base()->platforms.size();
        // The 2 allows for the first ring and the finish, which stand in the list beside the
        // layers.
        EXPECT_LE(layers, static_cast<size_t>(limits::kMaxTowerLayers) + 2) << "level " << level;
        EXPECT_LE(f.base()->extraBoostsPlaced, limits::kMaxExtraBoosts) << "level " << level;
        bool warned = false;
        for (const std::string& line : Debug::logList())
            warned = warned || line.rfind("[Warning] [Base] GradeSet.csv row", 0) == 0;
        EXPECT_TRUE(warned) << "level " << level;
    }
}

TEST_F(BuilderTest, BeyondLevelThreeHundredTheBudgetComesFromRowThreeHundred) {
    std::map<int, LevelRow> rows;
    // Row 300 holds two layers, fewer than the three of row 2, so the layer total shows which of
    // the rows gave the budget.
    rows[300].degrees = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    f.setTables(test::gradeSetText(rows));
    f.load();
    at(301);  // counts: row 2 (3 of grade 1) + bonuses 50 and 15; budget: 2 + 65
    EXPECT_EQ(f.base()->GradeCount[1], 3);
    EXPECT_EQ(f.base()->GradeCount[4], 50);
    EXPECT_EQ(f.base()->GradeCount[5], 15);
    EXPECT_EQ(f.base()->platforms.size(), 1u + 67u + 1u);  // first, layers, finish
    EXPECT_EQ(count("begin."), 3);
    EXPECT_EQ(count("hard."), 50);
    // One fewer than its GradeCount of 15: the counts add up to 3 + 50 + 15 = 68, but the budget
    // is 67, and the last grade goes short.
    EXPECT_EQ(count("harder."), 14);
}

TEST_F(BuilderTest, LevelBonusesByLevelNumber) {
    f.setTables(test::gradeSetText({}));
    f.load();
    struct Case {
        int level, g4, g5, g6;
    };
    // Nothing is added at level 50, and the higher grades join one after another. Grade 4 is at 50
    // here at level 400, as it already is at level 301 in the test above.
    for (const Case& c :
         {Case{50, 0, 0, 0}, Case{60, 2, 0, 0}, Case{160, 22, 1, 0}, Case{400, 50, 25, 5}}) {
        at(c.level);
        EXPECT_EQ(f.base()->GradeCount[4], c.g4) << c.level;
        EXPECT_EQ(f.base()->GradeCount[5], c.g5) << c.level;
        EXPECT_EQ(f.base()->GradeCount[6], c.g6) << c.level;
    }
}

TEST_F(BuilderTest, EasingAfterFailuresMovesLayersToEasierGrades) {
    // The cases below are worked out for a value of 3; with another one their expected counts
    // would not hold.
    ASSERT_EQ(Config::var(Config::FailBlessCount), 3);
    std::map<int, LevelRow> rows;
    for (int r : {11, 51})
        rows[r].degrees = {0, 0, 1, 0, 0, 0, 0, 0, 2, 0};
    f.setTables(test::gradeSetText(rows));
    f.load();
    struct Case {
        int level, fails;
        std::array<int, 4> g2_g3_g8_g9;
    };
    // The number of passes is the fails minus twice the blessing count: 7 gives 1, 6 gives 0 and 4
    // gives -2. One pass leaves the total at three layers; in the end grade 9 has lost one and
    // grade 2 has gained one.
    const Case cases[] = {
        {10, 7, {1, 1, 0, 1}},  // one pass (7 - 2 * 3)
        {10, 6, {0, 1, 0, 2}},  // no pass
        {10, 4, {0, 1, 0, 2}},  // above the blessing count, but the pass count is negative
        {50, 9, {0, 1, 0, 2}},  // no easing from level 50 on
    };
    for (const Case& c : cases) {
        Prefs::SetInt("FailCount", c.fails);
        at(c.level);
        const auto& g = f.base()->GradeCount;
        EXPECT_EQ((std::array<int, 4>{g[2], g[3], g[8], g[9]}), c.g2_g3_g8_g9)
            << "level " << c.level << " fails " << c.fails;
    }
}

TEST_F(BuilderTest, HandMadeEntries) {
    std::map<int, LevelRow> rows;
    // Row 1: a first short entry, an index past the pool, repeats, clamped grades.
    rows[1].manual = "1#2:7:45#2#0:2:30#9:1:10#3:3:-20";
    rows[2].manual = "1:1:0#1:2:0#1:3:0#2:1:0#2:2:0";  // five entries: not hand-made
    f.setTables(test::gradeSetText(rows));
    f.load();
    at(0);
    // Entries read grade:index:angle. Index 7 is past the easy pool and falls back to 0, grade 0
    // is clamped up to begin and grade 9 down to hell.
    std::vector<std::string> want = {"first",   "begin.1", "easy.0", "easy.0",
                                     "begin.2", "hell.1",  "mid.3",  "finish"};
    EXPECT_EQ(f.layerNames(), want);
    // Index 0 is the first ring, so entry n of the list is platforms[n].
    auto y = [&](size_t i) { return f.base()->platforms[i]->transform().position().y; };
    auto yaw = [&](size_t i) { return yawOf(f.base()->platforms[i]->transform().rotation()); };
    EXPECT_FLOAT_EQ(y(1), 0.0f);  // the first short entry has no step yet
    EXPECT_FLOAT_EQ(y(2), 0.0f);
    EXPECT_FLOAT_EQ(y(3), -15.0f);  // easy steps 15
    EXPECT_NEAR(yaw(2), 45.0f, 1e-3);
    EXPECT_NEAR(yaw(3), 45.0f, 1e-3);  // a short entry repeats pool, index and angle
    EXPECT_NEAR(yaw(6), -20.0f, 1e-3);
    // Each step is set by the layer above, so this comes to -45 - 18 = -63.
    EXPECT_FLOAT_EQ(y(6), -15.0f * 3 - 18.0f);  // after easy, easy, begin, hell (18)

    at(1);  // five entries: the random layout of three begin layers
    EXPECT_EQ(count("begin."), 3);
    // The first ring, three layers and the finish.
    EXPECT_EQ(f.base()->platforms.size(), 5u);
}

TEST_F(BuilderTest, HandMadeEntryThatDoesNotParseStopsTheBuildThere) {
    std::map<int, LevelRow> rows;
    // Six entries, enough to count as hand-made; the third has a grade that is no number.
    rows[1].manual = "1:1:0#1:2:0#x:1:0#1:1:0#1:1:0#1:1:0";
    f.setTables(test::gradeSetText(rows));
    f.load();
    EXPECT_THROW(at(0), std::runtime_error);
    // The two layers before the bad entry stay in the tower, and no finish is added.
    EXPECT_EQ(f.layerNames(), (std::vector<std::string>{"first", "begin.1", "begin.2"}));
}

TEST_F(BuilderTest, HellStageWithoutAHandMadeListGetsThreeBeginLayers) {
    LevelRow stage;
    // Two entries are too few for a hand-made list, so the stage falls back to its default layers.
    stage.manual = "1:1:0#2:2:0";
    stage.type = 1;
    f.setTables(test::gradeSetText({}), test::hellText({stage}));
    f.load();
    // Switches to the hell stages, so build() is called directly: at() would set a level number,
    // which this stage does not need.
    Base::GameMode = 1;
    f.build();
    std::vector<std::string> want = {"first", "begin.1", "begin.1", "begin.1", "finish"};
    EXPECT_EQ(f.layerNames(), want);
    // The three fallback layers get no vertical step and all lie at height 0.
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(f.base()->platforms[i]->transform().position().y, 0.0f);
    UI* ui = UI::Instance();
    EXPECT_EQ(ui->stageText->text, "Stage 1");
    EXPECT_TRUE(ui->HelInfoBox->activeSelf());
    EXPECT_FALSE(ui->InfoBox->activeSelf());
}

TEST_F(BuilderTest, BoostCellGivesTheExtraBoosts) {
    std::map<int, LevelRow> rows;
    // Only two numbers, so the third, which gives the count, is missing and no boost is placed.
    // Row 2 has a third number, 3, and gets three.
    rows[1].boost = "1#2";
    rows[2].boost = "0#0#3";
    rows[3].boost = "";
    // The same twenty layers in each row, so only the boost cell differs between the levels.
    for (int r = 1; r <= 3; ++r)
        rows[r].degrees = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    f.setTables(test::gradeSetText(rows));
    f.load();
    for (auto [level, boosts] : {std::pair{0, 0}, {1, 3}, {2, 0}}) {
        at(level);
        EXPECT_EQ(f.base()->extraBoostsPlaced, boosts) << "level " << level;
    }
}

TEST_F(BuilderTest, GradesSetTheVerticalStepAndTheTurnBetweenLayers) {
    std::map<int, LevelRow> rows;
    rows[1].degrees = {2, 2, 2, 2, 0, 0, 0, 0, 0, 0};
    f.setTables(test::gradeSetText(rows));
    f.load();
    at(0);
    const auto& p = f.base()->platforms;
    // Eight layers, two of each grade from 1 to 4, have seven gaps. Each gap takes the step of its
    // upper layer, so the change to 17.5 comes after the first mid layer and not before it.
    const float steps[] = {15, 15, 15, 15, 17.5f, 17.5f, 18};
    // Starts below the first ring and stops at the last layer, leaving out the gap to the finish:
    // with 10 entries i runs from 1 to 7.
    for (size_t i = 1; i + 1 < p.size() - 1; ++i) {
        float dy = p[i]->transform().position().y - p[i + 1]->transform().position().y;
        EXPECT_FLOAT_EQ(dy, steps[i - 1]) << "between layers " << i << " and " << i + 1;
        // Takes the angle from the relative rotation; subtracting two yaws would go wrong where
        // they wrap around.
        float turn = std::fabs(
            yawOf(glm::inverse(p[i]->transform().rotation()) * p[i + 1]->transform().rotation()));
        EXPECT_GE(turn, 19.9f);
    }
}

TEST_F(BuilderTest, NoStaminaOpensTheShopAndBuildsNothing) {
    f.setTables(test::gradeSetText({}));
    f.load();
    // Replaces the 5 that SetUp gave.
    Prefs::SetInt("currentSpirit", 0);
    at(0);
    EXPECT_EQ(f.base()->platforms.size(), 1u);
    EXPECT_EQ(UI::Instance()->shopShowControll->lastShown, 1);
    // currentSpirit is still 0, so it is this setting alone that lets the build go ahead.
    Prefs::SetInt("inifiteSpirite", 1);
    at(0);
    EXPECT_GT(f.base()->platforms.size(), 1u);
}

TEST_F(BuilderTest, ColumnReachesTheFinishAndItsLastSegmentIsCut) {
    f.setTables(test::gradeSetText({}));
    f.load();
    at(0);
    EXPECT_EQ(f.base()->mainBranch->transform().childCount(), 0u);  // no theme chosen yet
    f.chooseTheme(0, 1);
    at(0);
    const float finishY = f.base()->platforms.back()->transform().position().y;
    // Segments are 15 high and start at 60, four above height 0. With the finish at -50, k is 4,
    // giving 9 segments, the last at 60 - 15 * 8 = -60, at or below the finish.
    const int k = static_cast<int>(std::ceil(std::fabs(finishY / 15.0f)));
    Transform& branch = f.base()->mainBranch->transform();
    ASSERT_EQ(branch.childCount(), static_cast<size_t>(k + 5));
    for (size_t i = 0; i < branch.childCount(); ++i) {
        EXPECT_FLOAT_EQ(branch.child(i)->position().y, 60.0f - 15.0f * static_cast<float>(i));
        // Only the last segment carries the clip component; the ones above it stay whole.
        EXPECT_EQ(branch.child(i)->gameObject()->getComponent<MeshClipFunctions>() != nullptr,
                  i + 1 == branch.childCount());
    }
    EXPECT_EQ(branch.child(0)->gameObject()->getComponent<MeshRenderer>()->sharedMaterial(),
              f.themeColumn);
}

TEST_F(BuilderTest, ThemeMaterialsByTag) {
    f.setTables(test::gradeSetText({}));
    f.load();
    f.chooseTheme(0, 1);
    at(0);
    // Index 1 is the first layer from the table, below the first ring.
    GameObject* layer = f.base()->platforms[1].get();
    // Gives the material of the first active child with the tag. Inactive children are passed
    // over, and an empty reference comes back if none matches.
    auto mat = [&](const std::string& tag) {
        for (Transform* t : layer->transform().children())
            if (t->gameObject()->tag() == tag && t->gameObject()->activeSelf())
                return t->gameObject()->getComponent<MeshRenderer>()->sharedMaterial();
        return MaterialRef();
    };
    EXPECT_EQ(mat("Untagged"), f.themePanzi);
    EXPECT_EQ(mat("Fail"), f.themeDie);
}

class StageItemsTest : public BuilderTest {
  protected:
    void SetUp() override {
        // Must be called by hand, as the override hides it; without it the stamina would not be
        // set.
        BuilderTest::SetUp();
        std::map<int, LevelRow> rows;
        // Twenty layers make 22 entries, long enough for items to be drawn from [6, 16).
        for (int r = 1; r <= 300; ++r)
            rows[r].degrees = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        rows[11].degrees = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // a short tower: 5 entries
        rows[12].degrees = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // 8 entries: draws from [6, 2)
        f.setTables(test::gradeSetText(rows));
        f.load();
    }
    // Pairs each item with the index of the ring it hangs on. Only direct children of a ring are
    // searched.
    std::vector<std::pair<int, GameObject*>> items(const std::string& name) {
        std::vector<std::pair<int, GameObject*>> out;
        const auto& p = f.base()->platforms;
        for (size_t i = 0; i < p.size(); ++i)
            for (Transform* c : p[i]->transform().children())
                if (c->gameObject()->name() == name)
                    out.emplace_back(static_cast<int>(i), c->gameObject());
        return out;
    }
};

TEST_F(StageItemsTest, BoostAndFlashByLevelNumber) {
    struct Case {
        int level;
        int boostLayer;  // -1 none, 0 anywhere in [6, count - 6)
        bool flash;
    };
    // The boost has a fixed ring at levels 4 and 8 and a random one from level 9 on; the flash is
    // there at 48 but not yet at 47.
    const Case cases[] = {{3, -1, false}, {4, 1, false},  {8, 5, false},
                          {9, 0, false},  {47, 0, false}, {48, 0, true}};
    for (const Case& c : cases) {
        at(c.level);
        auto boosts = items("boost");
        const int n = static_cast<int>(f.base()->platforms.size());
        if (c.boostLayer < 0) {
            EXPECT_TRUE(boosts.empty()) << c.level;
        } else {
            ASSERT_EQ(boosts.size(), 1u) << c.level;
            if (c.boostLayer > 0) {
                EXPECT_EQ(boosts[0].first, c.boostLayer);
                // Angle 270 is the ball's own line: straight above where the ball stands.
                Vec3 p = boosts[0].second->transform().position();
                // Angle 270 on a circle of radius 4 is x = 4 * cos 270 = 0 and z = 4 * sin 270 =
                // -4.
                EXPECT_NEAR(p.x, 0.0f, 1e-4);
                EXPECT_NEAR(p.z, -4.0f, 1e-4);
                EXPECT_NEAR(p.y,
                            f.base()->platforms[static_cast<size_t>(c.boostLayer)]
                                    ->transform()
                                    .position()
                                    .y +
                                5,
                            1e-4);
            } else {
                EXPECT_GE(boosts[0].first, 6);
                EXPECT_LT(boosts[0].first, n - 6);
            }
        }
        EXPECT_EQ(items("flash").size(), c.flash ? 1u : 0u) << c.level;
    }
}

TEST_F(StageItemsTest, RandomPickupsLieOnTheCircleTheBallTraces) {
    // Starts at 48, where the flash first appears, and takes in 49, 54 and 59, which are pumpkin
    // levels.
    for (int level = 48; level < 60; ++level) {
        at(level);
        for (const char* kind : {"boost", "flash", "pumpin"}) {
            for (auto& [layer, item] : items(kind)) {
                Vec3 p = item->transform().position();
                // The angle is random, so only the distance from the axis can be checked, along
                // with the height of 5 above the item's own ring.
                EXPECT_NEAR(std::hypot(p.x, p.z), 4.0f, 1e-3) << kind << " at level " << level;
                EXPECT_NEAR(
                    p.y,
                    f.base()->platforms[static_cast<size_t>(layer)]->transform().position().y + 5,
                    1e-3);
            }
        }
    }
}

TEST_F(StageItemsTest, PumpkinsOnEveryFifthLevelWhileTheirSkinsAreMissing) {
    const int p = Config::var(Config::PumpinBoxCount);
    // With a count of 1 the case further down, with one pumpkin already collected, would expect
    // none and look the same as all collected.
    ASSERT_GT(p, 1);
    // Counting from 0, levels 4 and 9 are the fifth and the tenth.
    at(4);
    EXPECT_EQ(items("pumpin").size(), static_cast<size_t>(p));
    for (auto& [layer, item] : items("pumpin")) {
        EXPECT_GE(layer, 2);
        EXPECT_LT(layer, static_cast<int>(f.base()->platforms.size()) - 2);
    }
    at(5);
    EXPECT_TRUE(items("pumpin").empty());
    Prefs::SetInt("GotPumpinCount", 1);
    at(9);
    EXPECT_EQ(items("pumpin").size(), static_cast<size_t>(p - 1));
    Prefs::SetInt("GotPumpinCount", p);
    at(9);
    EXPECT_TRUE(items("pumpin").empty());
    // Back to none collected, so that owning both skins is the only reason left for no pumpkins to
    // appear.
    Prefs::SetInt("GotPumpinCount", 0);
    Base::SetSkinData(6, true);
    Base::SetSkinData(7, true);
    at(9);
    EXPECT_TRUE(items("pumpin").empty());
}

TEST_F(StageItemsTest, ShortTowersResolveEmptyDrawsToADefinedLayer) {
    at(10);  // row 11: five entries, nothing is placed at all
    EXPECT_EQ(f.base()->platforms.size(), 5u);
    EXPECT_TRUE(items("boost").empty());
    EXPECT_TRUE(items("pumpin").empty());
    at(11);  // row 12: eight entries; [6, 2) is reversed and resolves to layer 6
    ASSERT_EQ(f.base()->platforms.size(), 8u);
    auto boosts = items("boost");
    ASSERT_EQ(boosts.size(), 1u);
    EXPECT_EQ(boosts[0].first, 6);  // the ring above the finish
}

}  // namespace
}  // namespace rf
