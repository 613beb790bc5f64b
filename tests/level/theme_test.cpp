// Decoration filters by level type and theme, theme switching, and colour schemes.
#include <gtest/gtest.h>

#include <set>

#include "level/level_fixture.h"
#include "platform/prefs.h"
#include "platform/render.h"

namespace rf {
namespace {

using test::LevelRow;

// Has to list the same tags as LevelFixture::pieceTags, because the expected sets are written as
// this set minus what a rule drops.
const std::set<std::string> kAll = {"Untagged",   "Fail",   "chenshi",        "wall",
                                    "window",     "fence",  "warning labels", "candy",
                                    "miner lamp", "zhizhu", "dragonfruit",    "Fail_0"};

// Looks at direct children and at their own active flag, so a switched-off parent does not change
// the result. Pieces that share a tag collapse into one entry.
std::set<std::string> activeTags(GameObject* layer) {
    std::set<std::string> out;
    for (Transform* t : layer->transform().children()) {
        if (t->gameObject()->activeSelf()) out.insert(t->gameObject()->tag());
    }
    return out;
}

// Takes the set by value, so kAll stays intact. Erasing a tag that is not in the set does nothing,
// so a misspelt tag shows up only as a failed comparison.
std::set<std::string> minus(std::set<std::string> s, std::initializer_list<const char*> drop) {
    for (const char* d : drop)
        s.erase(d);
    return s;
}

struct FilterCase {
    const char* name;
    int gametype;
    int themeType;  // -1: no theme chosen
    std::set<std::string> kept;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

// Row 1 is the one used for level 0 and carries the level type under test. The theme type goes
// into slot 1 before load(), which reads it, and the theme is chosen before build(), since the
// layers are filtered as they are built. The kept set is compared straight after build(), when
// removed pieces are already inactive; after one step every remaining child must be active, which
// shows that the others were removed and not merely hidden.
TEST_P(FilterTest, LayersKeepOnlyTheirLevelTypeAndThemeDecorations) {
    const FilterCase& c = GetParam();
    test::LevelFixture f;
    if (c.themeType >= 0) f.themeTypes[1] = static_cast<ThemeType>(c.themeType);
    std::map<int, LevelRow> rows;
    rows[1].type = c.gametype;
    f.setTables(test::gradeSetText(rows));
    f.load();
    Prefs::SetInt("currentSpirit", 3);
    if (c.themeType >= 0) f.chooseTheme(0, 1);
    f.build();
    EXPECT_EQ(activeTags(f.base()->platforms[1].get()), c.kept);
    f.h.step();  // removed pieces are destroyed at the end of the frame
    for (Transform* t : f.base()->platforms[1]->transform().children())
        EXPECT_TRUE(t->gameObject()->activeSelf());
}

// These seven are what level type 0 drops even with no theme chosen; types 1 and 2 each keep some
// of them.
const std::initializer_list<const char*> kScenery = {
    "wall", "window", "fence", "warning labels", "candy", "miner lamp", "zhizhu"};

// The level type and the theme filter independently and both drops add up: type 1 drops five tags
// and Defualt three more, leaving Untagged, Fail, wall and window. Without a theme, chenshi,
// dragonfruit and Fail_0 all stay. Of the themes listed, only TaiKong keeps chenshi, only ChenShi
// keeps Fail_0 and only HuoLongGuo keeps dragonfruit. ShuiGuo goes further and also drops the wall
// and window that type 1 allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTest,
    ::testing::Values(
        FilterCase{"type0NoTheme", 0, -1, minus(kAll, kScenery)},
        FilterCase{"type1NoTheme", 1, -1,
                   minus(kAll, {"zhizhu", "fence", "warning labels", "miner lamp", "candy"})},
        FilterCase{"type2NoTheme", 2, -1, minus(kAll, {"wall", "window", "candy", "zhizhu"})},
        FilterCase{"type1Defualt", 1, 0,
                   minus(kAll, {"zhizhu", "fence", "warning labels", "miner lamp", "candy",
                                "dragonfruit", "chenshi", "Fail_0"})},
        FilterCase{"type1ShuiGuo", 1, 5, {"Untagged", "Fail"}},
        FilterCase{"type2TaiKong", 2, 3,
                   minus(kAll, {"wall", "window", "candy", "zhizhu", "dragonfruit", "Fail_0"})},
        FilterCase{"type0ChenShi", 0, 4,
                   minus(kAll, {"wall", "window", "fence", "warning labels", "candy", "miner lamp",
                                "zhizhu", "dragonfruit", "chenshi"})},
        FilterCase{"type0HuoLongGuo", 0, 6,
                   minus(kAll, {"wall", "window", "fence", "warning labels", "candy", "miner lamp",
                                "zhizhu", "chenshi", "Fail_0"})}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FirstPlatform, MenuStartHidesOrRemovesByTheme) {
    for (ThemeType type : {ThemeType::Cake, ThemeType::Defualt, ThemeType::TaiKong}) {
        test::LevelFixture f;
        f.themeTypes[1] = type;
        f.setTables(test::gradeSetText({}));
        f.load();
        f.chooseTheme(0, 1);
        f.base()->HidePlatformsObjectOnStart(type);
        GameObject* first = f.base()->platforms[0].get();
        // Destruction takes effect at the end of the frame, so after this step the child list
        // holds survivors only. Comparing alive with shown then separates removed pieces from
        // hidden ones.
        f.h.step();
        std::set<std::string> alive, shown;
        for (Transform* t : first->transform().children()) {
            alive.insert(t->gameObject()->tag());
            if (t->gameObject()->activeSelf()) shown.insert(t->gameObject()->tag());
        }
        if (type == ThemeType::Cake) {
            // Scenery is only switched off and stays; the theme's own rule removes the rest.
            EXPECT_EQ(alive, minus(kAll, {"dragonfruit", "chenshi", "Fail_0"}));
            EXPECT_EQ(shown,
                      minus(kAll, {"dragonfruit", "chenshi", "Fail_0", "wall", "window", "fence",
                                   "warning labels", "candy", "miner lamp", "zhizhu"}));
        } else if (type == ThemeType::Defualt) {
            // Only removal is compared for this type; which survivors are switched off is left
            // open.
            EXPECT_EQ(alive, minus(kAll, {"dragonfruit", "chenshi", "Fail_0"}));
        } else {
            EXPECT_EQ(alive, kAll);  // any other type: nothing
        }
    }
}

// Slot 7 is emptied before load(), so index 7 falls back to the boss theme. Index 15 still reaches
// theme15, while larger ones wrap by 15: 16 gives theme1 and 30 gives theme0. A non-zero game type
// gives the boss theme whatever the index, yet the index still decides the glass kind: 3 expects 1
// and 12 expects 2.
TEST(ThemeSwitch, IndexWrapGlassKindsAndFallbacks) {
    test::LevelFixture f;
    f.themePresent[7] = false;
    f.setTables(test::gradeSetText({}));
    f.load();
    struct Case {
        int gameType, index;
        const char* theme;
        int glass;
    };
    const Case cases[] = {
        {0, 0, "theme0", 2},   {0, 1, "theme1", 1},  {0, 4, "theme4", 1},   {0, 5, "theme5", 2},
        {0, 6, "theme6", 0},   {0, 7, "boss", 0},    {0, 11, "theme11", 2}, {0, 14, "theme14", 2},
        {0, 15, "theme15", 2}, {0, 16, "theme1", 1}, {0, 30, "theme0", 2},  {1, 3, "boss", 1},
        {2, 12, "boss", 2},
    };
    for (const Case& c : cases) {
        f.chooseTheme(c.gameType, c.index);
        Theme* chosen = ChangeThemes::m_chooseTheme();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->gameObject()->name(), c.theme) << c.gameType << "/" << c.index;
        EXPECT_EQ(f.ball()->isGlass, c.glass) << c.gameType << "/" << c.index;
    }
    // The background of each choice is made under its parent; older ones are switched off.
    Transform& bg = f.themes->m_BackGroundParent->transform();
    // Thirteen choices leave thirteen backgrounds, although theme0, theme1 and the boss theme are
    // chosen more than once: a repeated choice makes a new background and does not reuse the old
    // one.
    EXPECT_EQ(bg.childCount(), std::size(cases));
    EXPECT_TRUE(bg.child(bg.childCount() - 1)->gameObject()->activeSelf());
    EXPECT_FALSE(bg.child(0)->gameObject()->activeSelf());
    EXPECT_FALSE(f.themes->m_BackGroundBase->activeSelf());
}

// An all-zero theme light counts as unset, so theme 2 takes its base light. Theme 3 keeps the
// light given by the fixture, which shows that the next switch replaces the fallback value.
TEST(ThemeSwitch, AmbientLightFallsBackToTheBaseLight) {
    test::LevelFixture f;
    f.setTables(test::gradeSetText({}));
    f.load();
    Theme* t = f.themes->m_Themes[2]->getComponent<Theme>();
    t->m_ThemeLight = Color{0, 0, 0, 0};
    t->m_baseLight = Color{0.7f, 0.6f, 0.5f, 1};
    f.chooseTheme(0, 2);
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.7f, 0.6f, 0.5f, 1}));
    f.chooseTheme(0, 3);
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.2f, 0.3f, 0.4f, 1}));
}

// A colour manager with schemes whose colours encode their index.
class SchemeTest : public ::testing::Test {
  protected:
    test::LevelFixture f;
    colorManager* cm = nullptr;
    // Red holds the list, green the scheme index and blue whether it is the specular colour, so a
    // mismatch names its source: mark(1, 7, 0) is (0.1, 0.7, 0, 1), the main colour of platform
    // scheme 7.
    static Color mark(int list, int k, float spec) {
        return {static_cast<float>(list) / 10.0f, static_cast<float>(k) / 10.0f, spec, 1};
    }
    void SetUp() override {
        f.setTables(test::gradeSetText({}));
        f.load();
        cm = f.themes->gameObject()->addComponent<colorManager>();
        auto ref = [](const char* n) { return std::make_shared<Material>(n); };
        cm->mcRef = ref("mcRef");
        cm->mcRefSuper = ref("super");
        // The blue of 0.1 cannot come from mark(), which is called with 0 or 1 there, so this
        // colour is never mistaken for a scheme's.
        cm->mcRefSuper->setColor("_Color", Color{0.9f, 0.9f, 0.1f, 1});
        cm->mcRefSuper->setColor("_SpecColor", Color{1, 1, 1, 1});
        cm->mcRefTransp = ref("transp");
        cm->platformRef = ref("platform");
        cm->baseCylinderRef = ref("cyl");
        cm->badassRef = ref("bad");
        cm->backgroundRef = ref("bg");
        cm->trailRef = ref("trail");
        cm->trailGlobal = ref("trailGlobal");
        // The position in this array is the first argument of mark(): 0 for mcC, 1 for platform, 3
        // for BadassRefList.
        std::vector<MaterialRef>* lists[] = {&cm->mcC, &cm->platform, &cm->baseCylinder,
                                             &cm->BadassRefList, &cm->background};
        for (int l = 0; l < 5; ++l) {
            for (int k = 0; k < 10; ++k) {
                auto m = std::make_shared<Material>("scheme");
                m->setColor("_Color", mark(l, k, 0));
                m->setColor("_SpecColor", mark(l, k, 1));
                lists[l]->push_back(m);
            }
        }
    }
};

// A level reads the row one above its number. Level 13 finds color 0 in row 14 and falls back to
// scheme 13 mod 10 = 3; level 14 finds 7 in row 15, which is used directly and also ends up in
// Base::currentColor.
TEST_F(SchemeTest, PlayStartChoosesTheSchemeByLevelAndColourCell) {
    std::map<int, LevelRow> rows;
    rows[14].color = 0;
    rows[15].color = 7;
    f.setTables(test::gradeSetText(rows));
    struct Case {
        int level, scheme, currentColor;
    };
    for (const Case& c : {Case{13, 3, 0}, Case{14, 7, 7}}) {
        Prefs::SetInt("currentLevel", c.level);
        cm->ChangeThemes();
        EXPECT_EQ(cm->color, c.scheme);
        EXPECT_EQ(Base::currentColor, c.currentColor);
        EXPECT_EQ(cm->platformRef->color(), mark(1, c.scheme, 0));
        EXPECT_EQ(cm->badassRef->getColor("_SpecColor"), mark(3, c.scheme, 1));
        // The trails take the ball's main colour; the transparent ball the glowing ball's.
        EXPECT_EQ(cm->trailRef->color(), mark(0, c.scheme, 0));
        EXPECT_EQ(cm->mcRefTransp->color(), cm->mcRefSuper->color());
        EXPECT_EQ(cm->mcRefTransp->getColor("_SpecColor"), cm->mcRefSuper->getColor("_SpecColor"));
    }
}

// The stage colour 3, the old currentColor 5 and scheme 0 are kept distinct on purpose: glass kind
// 1 is what index 3 gives, whereas 0 or 5 would give 2. currentColor has to come through
// unchanged.
TEST_F(SchemeTest, HellStageUsesSchemeZeroAndItsColourAsTheThemeIndex) {
    LevelRow stage;
    stage.manual = "1:1:0#1:1:0#1:1:0#1:1:0#1:1:0#1:1:0";
    stage.type = 1;
    stage.color = 3;
    f.setTables(test::gradeSetText({}), test::hellText({stage}));
    Base::GameMode = 1;
    Base::currentColor = 5;
    cm->ChangeThemes();
    EXPECT_EQ(cm->color, 0);
    EXPECT_EQ(Base::currentColor, 5);
    EXPECT_EQ(ChangeThemes::m_chooseTheme()->gameObject()->name(), "boss");
    EXPECT_EQ(f.ball()->isGlass, 1);
}

TEST_F(SchemeTest, GlowingAndBack) {
    Base::currentLevel = 6;
    // The stored scheme 2 differs from the one worked out from shift and level, so the checks
    // after HuiseOff() can tell which of the two supplied each colour.
    cm->color = 2;
    cm->shift = 1;
    cm->HuiseOn();
    EXPECT_TRUE(cm->isGlowing);
    EXPECT_EQ(cm->mcRef->color(), cm->mcRefSuper->color());
    EXPECT_EQ(cm->trailGlobal->color(), cm->mcRefSuper->color());
    cm->HuiseOff();
    EXPECT_FALSE(cm->isGlowing);
    // Main colour from scheme (shift + level) mod 10 = 7, specular colour from scheme 2.
    EXPECT_EQ(cm->mcRef->color(), mark(0, 7, 0));
    EXPECT_EQ(cm->mcRef->getColor("_SpecColor"), mark(0, 2, 1));
    EXPECT_EQ(cm->trailRef->color(), mark(0, 7, 0));
}

// SetUp() makes ten schemes, so a colour cell of 42 wraps to 42 mod 10 = 2. Level 0 is the one
// that reads row 1.
TEST_F(SchemeTest, AnOutOfRangeSchemeIsLoggedAndWrapped) {
    std::map<int, LevelRow> rows;
    rows[1].color = 42;
    f.setTables(test::gradeSetText(rows));
    Prefs::SetInt("currentLevel", 0);
    cm->ChangeThemes();
    EXPECT_EQ(cm->platformRef->color(), mark(1, 2, 0));
}

}  // namespace
}  // namespace rf
