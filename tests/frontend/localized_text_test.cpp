// The label formatter: replacement, upper case (UTF-8), random colour from a gradient.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/LocalizedText.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/ui.h"

namespace rf {
namespace {

// ---- Upper case -------------------------------------------------------------------------------

struct UpperCase {
    std::string text;
    std::string upper;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the
    // parameter, so a failing row shows its input text instead of a byte dump.
    friend void PrintTo(const UpperCase& c, std::ostream* os) { *os << c.text; }
};

class UpperCaseUtf8 : public ::testing::TestWithParam<UpperCase> {};

// Each row compares whole strings byte for byte, so characters without a case, such as digits,
// punctuation and kana, must come through unchanged.
TEST_P(UpperCaseUtf8, Letters) {
    EXPECT_EQ(upperCaseUtf8(GetParam().text), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UpperCaseUtf8,
    ::testing::Values(UpperCase{"tap to play 3!", "TAP TO PLAY 3!"},
                      UpperCase{"größe straße", "GRÖßE STRAßE"},  // ß has no one-letter capital
                      UpperCase{"café à niño ação", "CAFÉ À NIÑO AÇÃO"},
                      // The micro sign becomes the Greek capital mu.
                      UpperCase{"ÿ þ ø ÷ µ", "Ÿ Þ Ø ÷ \xce\x9c"},
                      UpperCase{"łódź žluťoučký ıi ſ", "ŁÓDŹ ŽLUŤOUČKÝ II S"},
                      UpperCase{"нажмите ёж", "НАЖМИТЕ ЁЖ"},
                      UpperCase{"άλφα ωμέγας", "ΆΛΦΑ ΩΜΈΓΑΣ"},
                      UpperCase{"タップしてプレイ 点击开始", "タップしてプレイ 点击开始"},
                      UpperCase{"АБВ ÀÉ", "АБВ ÀÉ"},
                      // Bytes that are not UTF-8 are copied as they are.
                      UpperCase{"a\xff"
                                "b\xc3",
                                "A\xff"
                                "B\xc3"},
                      UpperCase{"\xc3(x", "\xc3(X"}));

// ---- Gradient ---------------------------------------------------------------------------------

TEST(GradientEvaluate, HoldsTheEndsAndBlendsBetweenKeys) {
    // The two keys differ in alpha as well (1 and 0), so the test also shows that alpha is blended
    // along with the colour channels.
    const Color red(1, 0, 0), blue(0, 0, 1, 0);
    Gradient g{{{0.2f, red}, {0.8f, blue}}};
    struct Row {
        float t;
        Color want;
    };
    // Times outside 0.2 to 0.8 hold the nearer key's colour. Between the keys the blend is linear:
    // 0.5 gives (0.5 - 0.2) / (0.8 - 0.2) = 0.5, so red 1 falls to 0.5, blue rises to 0.5 and
    // alpha falls to 0.5.
    const Row rows[] = {{-1.0f, red}, {0.0f, red},  {0.2f, red}, {0.5f, Color(0.5f, 0, 0.5f, 0.5f)},
                        {0.8f, blue}, {1.0f, blue}, {7.0f, blue}};
    for (const Row& r : rows) {
        const Color c = g.evaluate(r.t);
        EXPECT_NEAR(c.r, r.want.r, 1e-5f) << r.t;
        EXPECT_NEAR(c.g, r.want.g, 1e-5f) << r.t;
        EXPECT_NEAR(c.b, r.want.b, 1e-5f) << r.t;
        EXPECT_NEAR(c.a, r.want.a, 1e-5f) << r.t;
    }
    // A gradient without keys yields white, and one with a single key yields that key's colour
    // even at a time past it.
    EXPECT_EQ(Gradient{}.evaluate(0.3f), Color::white());
    EXPECT_EQ((Gradient{{{0.5f, red}}}).evaluate(0.9f), red);
}

// ---- LocalizedText ----------------------------------------------------------------------------

class LocalizedTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // GoogleTest constructs the fixture's members before it calls SetUp, so the engine already
        // exists when the statics are reset.
        Statics::resetAll();
        PlatformLog::setQuiet(true);
    }
    void TearDown() override { PlatformLog::setQuiet(false); }

    // A label as the scene sets it up: fields first, then it wakes.
    LocalizedText* label(const std::string& textID, const std::string& XXX, bool capitalized,
                         bool randomColor = false, Gradient range = {}) {
        GameObject* go = scene.createObject("label");
        // The label wakes when this scope ends, which is after the return value is taken. The
        // fields below are therefore set before the first formatting, and the caller can check the
        // text at once without stepping a frame.
        Scene::BuildScope scope(scene);
        // Overwrites the fixture's pointer on each call, so the checks after a call look at the
        // newest label only.
        text = go->addComponent<Text>();
        text->color = Color(0.1f, 0.2f, 0.3f);
        auto* l = go->addComponent<LocalizedText>();
        l->textID = textID;
        l->XXX = XXX;
        l->capitalized = capitalized;
        l->randomColor = randomColor;
        l->colorRange = std::move(range);
        return l;
    }

    // Members are initialised in declaration order, so the engine must stay above the reference
    // that is bound to its scene.
    Engine engine{std::make_shared<ScriptedInput>()};
    Scene& scene = engine.scene();
    Text* text = nullptr;
};

TEST_F(LocalizedTextTest, FormatsWhenItBecomesActive) {
    struct Row {
        std::string textID, XXX;
        bool capitalized;
        std::string shown;
    };
    // Every occurrence of the placeholder is replaced, but an empty replacement leaves it
    // standing, as the "Jour" row shows.
    const Row rows[] = {
        {"Level XXX", "12", false, "Level 12"},
        {"Tag XXX von XXX", "3", true, "TAG 3 VON 3"},
        {"Jour XXX", "", false, "Jour XXX"},
        {"day xxx", "5", false, "day xxx"},  // only capital XXX is a placeholder
        {"xXXXx", "ab", true, "XABX"},       // replaced before upper-casing
        {"уровень XXX", "7", true, "УРОВЕНЬ 7"},
    };
    for (const Row& r : rows) {
        label(r.textID, r.XXX, r.capitalized);
        EXPECT_EQ(text->text, r.shown) << r.textID;
        EXPECT_EQ(text->color, Color(0.1f, 0.2f, 0.3f)) << "the colour stays without randomColor";
    }
}

TEST_F(LocalizedTextTest, ReformatsOnEveryActivation) {
    LocalizedText* l = label("Day XXX", "1", false);
    EXPECT_EQ(text->text, "Day 1");
    l->XXX = "2";
    // This overwritten text tells the cases apart: it survives the changed field and the
    // deactivation, so neither of them formats. Only the activation that follows writes "Day 2".
    text->text = "changed by someone";
    l->gameObject()->setActive(false);
    EXPECT_EQ(text->text, "changed by someone");
    l->gameObject()->setActive(true);
    EXPECT_EQ(text->text, "Day 2");
}

TEST_F(LocalizedTextTest, RandomColourIsTheGradientAtAUniformDraw) {
    // Seeding twice with the same number replays the draw: the first pass records it, the second
    // lets the label take it. This needs the colour draw to be the label's first use of Random.
    Random::seed(99);
    const float draw = Random::value();
    Random::seed(99);
    // Black at 0 and white at 1 make each colour channel equal to the time evaluated, so the
    // channels reveal the draw itself.
    label("x", "", false, true, Gradient{{{0.0f, Color::black()}, {1.0f, Color::white()}}});
    EXPECT_NEAR(text->color.r, draw, 1e-5f);
    EXPECT_NEAR(text->color.g, draw, 1e-5f);
    EXPECT_NEAR(text->color.b, draw, 1e-5f);
}

TEST_F(LocalizedTextTest, WithoutTextWidgetNothingBreaks) {
    GameObject* go = scene.createObject("bare");
    auto* l = go->addComponent<LocalizedText>();
    l->UpdateText();
    // The formatter must also not add a widget of its own in order to have something to write to.
    EXPECT_EQ(go->getComponent<Text>(), nullptr);
}

}  // namespace
}  // namespace rf
