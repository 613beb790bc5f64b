// Themes and colour schemes as content: sixteen theme slots with two or more empty, a boss theme
// that reads differently, backdrops and effects that build, ten coherent palettes whose deadly
// colour always stands apart, stripes on every deadly material, and shared references that
// recolour the pieces built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "level/ChangeThemes.h"
#include "level/Theme.h"
#include "level/colorManager.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "scene/RingRecipe.h"
#include "scene/SharedMaterials.h"
#include "scene/ThemeContent.h"
#include "scene/scene_checks.h"

namespace rf {
namespace {

// Checks the themes and colour schemes that installThemes and installColorSchemes put into a
// scene. The fixture builds a camera and a ChangeThemes, and its tests walk the theme slots,
// instantiate backdrops and effects, and switch themes. The ColorSchemes tests need no fixture:
// they read the palettes directly or install them into a colorManager. Both halves meet in the
// shared materials, whose references are held by built pieces and the manager alike, so applying a
// scheme changes objects that already exist. Colour rules are measured with the three small
// helpers that come first.
float distance(const Color& a, const Color& b) {
    // Straight-line distance in RGB, ignoring alpha. Black to white gives about 1.73, the largest
    // value for channels from 0 to 1, which is the scale for the 0.3 and 0.45 limits below.
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}
// The gap between strongest and weakest channel, not divided by the strongest as in HSV. A colour
// of (0.8, 0.5, 0.2) gives 0.6 and a pure grey gives 0.
float saturation(const Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Brightness spread of a texture's pixels: stripes show as a wide spread.
float brightnessSpread(const Texture* t) {
    // A missing texture counts as flat. That lets a safe material go without one, while a deadly
    // material without one fails its stripe check.
    if (!t || t->rgba.empty()) return 0.0f;
    // Starting from the opposite ends of the brightness range lets the first pixel set both
    // values.
    float lo = 1, hi = 0;
    // Steps over RGBA pixels of four bytes and leaves alpha out. The i + 3 bound keeps an
    // incomplete last pixel from being read past the end.
    for (size_t i = 0; i + 3 < t->rgba.size(); i += 4) {
        const Color c(t->rgba[i] / 255.0f, t->rgba[i + 1] / 255.0f, t->rgba[i + 2] / 255.0f);
        lo = std::min(lo, luminance(c));
        hi = std::max(hi, luminance(c));
    }
    return hi - lo;
}

class ThemeContentTest : public ::testing::Test {
  protected:
    // The order matters: statics are cleared first, then the scene becomes current, and the camera
    // exists before installThemes, which must place the backdrop parent under it although it is
    // handed only the scene and the themes.
    void SetUp() override {
        Statics::resetAll();
        Scene::setCurrent(&scene);
        GameObject* cam = scene.createObject("Main Camera");
        camera = &cam->transform();
        GameObject* holder = scene.createObject("colorScheme");
        themes = holder->addComponent<ChangeThemes>();
        installThemes(scene, *themes);
    }
    // The scene is a fixture member and is destroyed after TearDown, so the current-scene pointer
    // has to be cleared here or it would dangle.
    void TearDown() override { Scene::setCurrent(nullptr); }

    // Empty slots are skipped, so positions in this list do not match slot numbers. Use m_Themes
    // directly where the slot matters.
    std::vector<Theme*> levelThemes() const {
        std::vector<Theme*> out;
        for (const auto& h : themes->m_Themes) {
            if (GameObject* o = h.get()) out.push_back(o->getComponent<Theme>());
        }
        return out;
    }
    Theme* boss() const {
        return themes->m_BossTheme.get() ? themes->m_BossTheme->getComponent<Theme>() : nullptr;
    }
    // A theme light with all four components zero means that the theme brings none, and the base
    // light applies. Opaque black has alpha 1 and therefore counts as a light of its own.
    static Color effectiveLight(const Theme& t) {
        return t.m_ThemeLight == Color{0, 0, 0, 0} ? t.m_baseLight : t.m_ThemeLight;
    }

    Scene scene;
    Transform* camera = nullptr;
    ChangeThemes* themes = nullptr;
};

TEST_F(ThemeContentTest, SixteenSlotsWithSomeLeftToTheBossTheme) {
    int empty = 0;
    std::set<ThemeType> types;
    for (const auto& h : themes->m_Themes) {
        GameObject* o = h.get();
        if (!o) {
            ++empty;
            continue;
        }
        Theme* t = o->getComponent<Theme>();
        ASSERT_TRUE(t) << o->name();
        types.insert(t->m_ThemeType);
        EXPECT_TRUE(t->m_BackGround) << o->name();
        EXPECT_TRUE(t->m_Effect) << o->name();
    }
    EXPECT_EQ(themes->m_Themes.size(), 16u);
    // With 16 slots, two or three empty ones leave 13 or 14 themes of their own.
    EXPECT_GE(empty, 2);
    EXPECT_LE(empty, 3);
    EXPECT_EQ(types.size(), 7u) << "every theme type appears";
    ASSERT_TRUE(boss());
    for (Theme* t : levelThemes())
        EXPECT_NE(t, boss());
    EXPECT_TRUE(themes->m_BackGroundParent.get());
    EXPECT_TRUE(themes->m_EffectParent.get());
    ASSERT_TRUE(themes->m_BackGroundBase.get());
    EXPECT_EQ(themes->m_BackGroundParent->transform().parent(), camera)
        << "the backdrop follows the view";
    // The plain backdrop must hold the shared reference itself, the one colorManager is also
    // given, and not a copy of it.
    EXPECT_EQ(themes->m_BackGroundBase->getComponent<MeshRenderer>()->sharedMaterial(),
              sharedMaterials().backgroundRef);
}

TEST_F(ThemeContentTest, ThemesVaryInWhatTheyBring) {
    int panzi = 0, die = 0, x = 0, column = 0, ownLight = 0;
    const auto all = levelThemes();
    for (Theme* t : all) {
        // Each comparison adds 0 or 1, so the sums count the themes that bring that part.
        panzi += t->m_Panzi != nullptr;
        die += t->m_DiePanzi != nullptr;
        x += t->x_Panzi != nullptr;
        column += t->m_ClinderMat != nullptr;
        ownLight += !(t->m_ThemeLight == Color{0, 0, 0, 0});
        // Both or neither: a theme with only one of the two would set its colour against whichever
        // scheme happens to be active.
        EXPECT_EQ(t->m_Panzi != nullptr, t->m_DiePanzi != nullptr)
            << "a theme's deadly colour is chosen against its own safe colour";
        if (t->x_Panzi) {
            EXPECT_EQ(t->m_ThemeType, ThemeType::TaiKong) << "third-kind pieces only show in space";
        }
    }
    const int n = static_cast<int>(all.size());
    // Each count must lie strictly between none and all. With 14 themes, 1 to 13 pass, so each
    // optional part is both present and absent somewhere.
    for (int count : {panzi, die, x, column, ownLight}) {
        EXPECT_GT(count, 0);
        EXPECT_LT(count, n);
    }
}

TEST_F(ThemeContentTest, BossThemeIsDarkAndRed) {
    Theme* b = boss();
    ASSERT_TRUE(b);
    const Color light = effectiveLight(*b);
    // Red must be more than double green and blue separately. A light of (0.5, 0.2, 0.2) passes,
    // while (0.5, 0.3, 0.1) fails on green.
    EXPECT_GT(light.r, 2.0f * light.g);
    EXPECT_GT(light.r, 2.0f * light.b);
    for (Theme* t : levelThemes())
        EXPECT_LT(luminance(light), luminance(effectiveLight(*t)));
    ASSERT_TRUE(b->m_Panzi);
    EXPECT_LT(luminance(b->m_Panzi->color()), 0.2f);
    // Its backdrop has its own ground rather than the scheme's colour.
    GameObject* back = scene.instantiate(b->m_BackGround, nullptr);
    ASSERT_TRUE(back);
    // The shared background material follows the colour scheme, so using it anywhere in this
    // backdrop would let a scheme tint the boss scene. BackdropsAndEffectsBuild checks that there
    // are renderers to look at.
    for (MeshRenderer* r : back->getComponentsInChildren<MeshRenderer>()) {
        EXPECT_NE(r->sharedMaterial(), sharedMaterials().backgroundRef);
    }
}

TEST_F(ThemeContentTest, BackdropsAndEffectsBuild) {
    std::vector<Theme*> all = levelThemes();
    all.push_back(boss());
    for (Theme* t : all) {
        SCOPED_TRACE(t->gameObject()->name());
        GameObject* back = scene.instantiate(t->m_BackGround, nullptr);
        ASSERT_TRUE(back);
        const auto renderers = back->getComponentsInChildren<MeshRenderer>();
        ASSERT_FALSE(renderers.empty());
        for (MeshRenderer* r : renderers) {
            ASSERT_TRUE(r->sharedMaterial());
            EXPECT_TRUE(r->sharedMaterial()->unlit) << "backdrops ignore the lights";
            const Mesh* m = test::meshOf(r->gameObject());
            ASSERT_TRUE(m);
            EXPECT_GT(m->bounds.center.z, 100.0f) << "far behind the tower, in front of the view";
            // Extents are half sizes. A 60 degree view shows a half height of distance times tan
            // 30°, so 86 fills it out to about 149 units; a backdrop placed further away needs a
            // taller mesh and a higher limit.
            EXPECT_GT(m->bounds.extents.y, 86.0f) << "fills a 60 degree view at its distance";
        }
        GameObject* fx = scene.instantiate(t->m_Effect, nullptr);
        ASSERT_TRUE(fx);
        const auto systems = fx->getComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        for (ParticleSystem* p : systems) {
            // Nothing steps the scene here, so the effect must already be playing when
            // instantiated. Looping with a positive rate then keeps it emitting.
            EXPECT_TRUE(p->isPlaying());
            EXPECT_TRUE(p->emission.loop);
            EXPECT_GT(p->emission.rate, 0.0f);
            EXPECT_TRUE(p->material);
        }
    }
}

TEST_F(ThemeContentTest, ChoosingAThemeShowsItsBackdropAndEmptySlotsFallBackToTheBoss) {
    for (int i = 0; i < ChangeThemes::kThemeCount; ++i) {
        SCOPED_TRACE(i);
        themes->change(0, i);
        Theme* chosen = ChangeThemes::m_chooseTheme();
        ASSERT_TRUE(chosen);
        GameObject* slot = themes->m_Themes[static_cast<size_t>(i)].get();
        // The expected theme comes from the slot itself, so the test holds whichever slots are
        // left empty.
        EXPECT_EQ(chosen, slot ? slot->getComponent<Theme>() : boss());
        EXPECT_FALSE(themes->m_BackGroundBase->activeSelf());
        int shown = 0;
        // Themes are switched repeatedly on one fixture, so a backdrop left active by the previous
        // choice would make this count 2.
        for (Transform* c : themes->m_BackGroundParent->transform().children())
            shown += c->gameObject()->activeSelf();
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(ThemeContentTest, DeadlyMaterialsAreStripedAndSafeOnesAreNot) {
    const SharedMaterials& m = sharedMaterials();
    // The limits leave a wide band between 0.1 and 0.4, so a faint pattern passes neither as
    // striped nor as plain.
    EXPECT_GT(brightnessSpread(m.badassRef->texture().get()), 0.4f);
    EXPECT_LT(brightnessSpread(m.platformRef->texture().get()), 0.1f);
    std::vector<Theme*> all = levelThemes();
    all.push_back(boss());
    for (Theme* t : all) {
        // Themes without their own ring materials are skipped, as the shared pair above covers
        // them.
        if (t->m_DiePanzi) {
            EXPECT_GT(brightnessSpread(t->m_DiePanzi->texture().get()), 0.4f)
                << t->gameObject()->name();
        }
        if (t->m_Panzi) {
            EXPECT_LT(brightnessSpread(t->m_Panzi->texture().get()), 0.1f)
                << t->gameObject()->name();
        }
    }
}

// Deadly against safe, for every scheme, with no theme and under every theme that brings its
// own ring materials.
TEST_F(ThemeContentTest, DeadlyStandsOutInEverySchemeAndTheme) {
    std::vector<Theme*> all = levelThemes();
    all.push_back(boss());
    all.push_back(nullptr);  // no theme chosen
    for (size_t k = 0; k < colorPalettes().size(); ++k) {
        const Palette& p = colorPalettes()[k];
        for (Theme* t : all) {
            // A theme's own material wins over the scheme's colour, and the null entry falls
            // through to the palette. As level themes bring both colours or neither, their pairs
            // are never mixed with a palette's.
            const Color safe = t && t->m_Panzi ? t->m_Panzi->color() : p.ring;
            const Color deadly = t && t->m_DiePanzi ? t->m_DiePanzi->color() : p.deadly;
            EXPECT_GT(distance(safe, deadly), 0.45f)
                << "scheme " << p.name << ", theme " << (t ? t->gameObject()->name() : "none");
        }
    }
}

TEST(ColorSchemes, PalettesAreCoherentAndNeverGreyOnGrey) {
    for (const Palette& p : colorPalettes()) {
        SCOPED_TRACE(p.name);
        // One strong colour of the two is enough: a grey ring is accepted on a vivid background,
        // but two greys fail.
        EXPECT_GT(std::max(saturation(p.ring), saturation(p.background)), 0.3f);
        EXPECT_GT(distance(p.ring, p.background), 0.3f) << "rings against the backdrop";
        EXPECT_GT(distance(p.deadly, p.ring), 0.45f) << "deadly against safe";
        EXPECT_GT(distance(p.column, p.background), 0.3f) << "column against the backdrop";
        EXPECT_GT(distance(p.ball, p.background), 0.3f) << "ball against the backdrop";
        EXPECT_GT(distance(p.ball, p.ring), 0.3f) << "ball against the ring it lands on";
    }
}

TEST(ColorSchemes, InstallFillsEveryListAndSharesTheContentReferences) {
    Statics::resetAll();
    Scene scene;
    auto* colors = scene.createObject("Ball")->addComponent<colorManager>();
    installColorSchemes(*colors);
    // Pointers avoid copying the lists and let one loop check five members. They all need an entry
    // per scheme, since one scheme number selects from them.
    for (const auto* list : {&colors->mcC, &colors->platform, &colors->baseCylinder,
                             &colors->BadassRefList, &colors->background}) {
        ASSERT_EQ(list->size(), 10u);
        for (const MaterialRef& m : *list) {
            ASSERT_TRUE(m);
            EXPECT_TRUE(m->hasColor("_Color"));
            EXPECT_TRUE(m->hasColor("_SpecColor"));
        }
    }
    const SharedMaterials& s = sharedMaterials();
    // These compare identity. If the manager held its own copies, recolouring them would leave
    // pieces built from the shared materials unchanged.
    EXPECT_EQ(colors->mcRef, s.mcRef);
    EXPECT_EQ(colors->mcRefSuper, s.mcRefSuper);
    EXPECT_EQ(colors->mcRefTransp, s.mcRefTransp);
    EXPECT_TRUE(colors->mcRefTransp->transparent);
    EXPECT_EQ(colors->platformRef, s.platformRef);
    EXPECT_EQ(colors->baseCylinderRef, s.baseCylinderRef);
    EXPECT_EQ(colors->badassRef, s.badassRef);
    EXPECT_EQ(colors->backgroundRef, s.backgroundRef);
    EXPECT_EQ(colors->trailRef, s.trailRef);
    EXPECT_EQ(colors->trailGlobal, s.trailGlobal);
}

TEST(ColorSchemes, ApplyingASchemeRecoloursBuiltPieces) {
    Statics::resetAll();
    Scene scene;
    auto* colors = scene.createObject("Ball")->addComponent<colorManager>();
    installColorSchemes(*colors);
    // The ring is built once, before any scheme is applied, so the loop below can only pass if
    // existing pieces pick up the new colours.
    GameObject* layer = makeRing(scene, {.sectors = "SF__"});
    const auto pieces = test::childrenOf(layer);
    ASSERT_EQ(pieces.size(), 2u);
    for (int k = 0; k < kPaletteCount; ++k) {
        SCOPED_TRACE(k);
        // The index is set first because ChangeColor takes no argument and reads the scheme from
        // this field.
        colors->color = k;
        colors->ChangeColor();
        const Palette& p = colorPalettes()[static_cast<size_t>(k)];
        EXPECT_EQ(pieces[0]->getComponent<MeshRenderer>()->sharedMaterial()->color(), p.ring);
        EXPECT_EQ(pieces[1]->getComponent<MeshRenderer>()->sharedMaterial()->color(), p.deadly);
    }
    // A new process starts from the first palette again.
    Statics::resetAll();
    // The loop ended on the last palette, so its ring colour would show up here if the reset had
    // kept the old materials.
    EXPECT_EQ(sharedMaterials().platformRef->color(), colorPalettes()[0].ring);
}

}  // namespace
}  // namespace rf
