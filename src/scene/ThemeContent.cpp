/*
 * Turns two tables of constants into the objects and materials that give a level its look. A row
 * of the theme table becomes an object with a Theme component: its colours become materials, and
 * its backdrop and effect become templates registered under names built from the row's name. Those
 * templates are recipes that capture their meshes and materials, so setting up the themes draws no
 * backdrop and starts no emitter by itself. Colour schemes take a second path: they become lists
 * of plain materials beside references to the shared ones. The two paths meet in the shared
 * background material, which the default backdrop and the level themes' backdrops use directly, so
 * a recolour of it reaches them all.
 */
#include "scene/ThemeContent.h"

#include <array>
#include <optional>
#include <string>

#include "level/ChangeThemes.h"
#include "level/Theme.h"
#include "level/colorManager.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "scene/MeshShapes.h"
#include "scene/SharedMaterials.h"

namespace rf {
namespace {

// Negative, so that it can't collide with a colour: 0x000000 stays usable as black.
constexpr int kNone = -1;  // a material the theme leaves to the colour scheme

// A new value needs its own case in effectLook; without one it gets the look of Motes.
enum class Effect {
    Motes,
    Bubbles,
    Snow,
    Petals,
    Stars,
    Dust,
    Leaves,
    Rain,
    Fireflies,
    Sparkles,
    Embers
};

// What effectTemplate needs to build one ambient effect: the emission is copied into each emitter,
// while `additive` goes to the one material the emitters share.
struct EffectLook {
    ParticleEmission emission;
    bool additive;
    float rise;  // emitters start this far above the view's centre (falling effects start high)
};

// Fills the settings common to the effects first, then lets the chosen case supply the rest.
// Effects that fall pair a positive gravity with a positive rise (Snow: 0.6 and 20), those that
// float up pair a negative gravity with a negative rise (Embers: -1.2 and -20).
EffectLook effectLook(Effect e) {
    ParticleEmission p;
    p.loop = true;
    p.burst = 0;
    p.duration = 1.0f;
    // Writes into the captured `p` and returns a copy of it, so loop, burst and duration set above
    // carry over into the result. The arguments are positional, and the order rate, life, speed,
    // size, gravity, spread must be kept in the calls below. Every end colour has alpha 0, so
    // particles fade out instead of vanishing at full strength.
    auto make = [&](float rate, float life, float speed, float size, float gravity, float spread,
                    Color from, Color to, bool additive, float rise) {
        p.rate = rate;
        p.lifetime = life;
        p.speed = speed;
        p.size = size;
        p.gravity = gravity;
        p.spread = spread;
        p.colorStart = from;
        p.colorEnd = to;
        return EffectLook{p, additive, rise};
    };
    switch (e) {
        case Effect::Bubbles:
            return make(2, 6, 0.6f, 0.7f, -0.8f, 1, {0.8f, 0.95f, 1, 0.6f}, {0.8f, 0.95f, 1, 0},
                        false, -10);
        case Effect::Snow:
            return make(4, 7, 0.5f, 0.35f, 0.6f, 1, {1, 1, 1, 0.9f}, {1, 1, 1, 0}, false, 20);
        case Effect::Petals:
            return make(2.5f, 7, 0.6f, 0.45f, 0.5f, 1, {1, 0.6f, 0.8f, 0.9f}, {1, 0.8f, 0.9f, 0},
                        false, 20);
        case Effect::Stars:
            return make(3, 4, 0.1f, 0.3f, 0, 1, {1, 1, 1, 1}, {0.6f, 0.7f, 1, 0}, true, 0);
        case Effect::Dust:
            return make(2, 6, 0.3f, 0.25f, 0.05f, 1, {0.9f, 0.85f, 0.7f, 0.5f},
                        {0.9f, 0.85f, 0.7f, 0}, false, 0);
        case Effect::Leaves:
            return make(1.5f, 8, 0.8f, 0.5f, 0.7f, 1, {0.45f, 0.8f, 0.3f, 0.9f},
                        {0.8f, 0.7f, 0.2f, 0}, false, 20);
        case Effect::Rain:
            return make(12, 1.6f, 0.2f, 0.15f, 25, 0.1f, {0.7f, 0.8f, 1, 0.6f}, {0.7f, 0.8f, 1, 0},
                        false, 25);
        case Effect::Fireflies:
            return make(1.5f, 5, 0.4f, 0.3f, -0.05f, 1, {1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.1f, 0},
                        true, -5);
        case Effect::Sparkles:
            return make(3, 2.5f, 0.2f, 0.3f, 0, 1, {0.8f, 1, 1, 1}, {0.6f, 0.8f, 1, 0}, true, 0);
        case Effect::Embers:
            return make(4, 4, 1.0f, 0.3f, -1.2f, 0.6f, {1, 0.5f, 0.1f, 1}, {0.8f, 0.05f, 0, 0},
                        true, -20);
        // Leaves the switch for the return at the end, which also covers a value outside the enum,
        // so the function returns a usable look on every path.
        case Effect::Motes:
            break;
    }
    return make(1.5f, 6, 0.3f, 0.3f, 0, 1, {1, 1, 1, 0.6f}, {1, 1, 1, 0}, true, 0);
}

// One row of the theme table. Rows are written as positional aggregates, so adding or moving a
// field means changing every row along with it.
struct ThemeLook {
    // Also the key of the theme's templates ("backdrop." and "effect." plus this name). It must be
    // unique across the level table and the boss: a second theme with the same name would be
    // handed the first one's backdrop and effect.
    const char* name;
    ThemeType type;
    // A missing colour ends as a null material in the Theme, not as a default colour. `deadly` is
    // the one that gets the hatch texture.
    int safe, deadly, third, column;  // 0xRRGGBB or kNone
    Color baseLight;
    Color themeLight;  // (0, 0, 0, 0): the base light is used
    // Has to be a real 0xRRGGBB colour; unlike the four above it is not checked against kNone.
    int motif;         // colour of the backdrop's overlay dots
    int motifCount;
    float motifRadius;
    Effect effect;
};

// Copied as it stands into Theme::m_ThemeLight; the switch to the base light is not made in this
// file.
constexpr Color kOwnLight{0, 0, 0, 0};

// Indices 9 and 13 are left empty on purpose: those levels show the boss theme.
const std::array<std::optional<ThemeLook>, ChangeThemes::kThemeCount>& levelThemes() {
    using T = ThemeType;
    // Built on the first call and shared by reference afterwards. The position in the list is the
    // theme index, so the empty entries must stay as place holders: without the one at 9, "dusk"
    // would slide from 10 to 9 and every later theme with it.
    static const std::array<std::optional<ThemeLook>, ChangeThemes::kThemeCount> looks = {{
        ThemeLook{"classic",
                  T::Defualt,
                  kNone,
                  kNone,
                  kNone,
                  kNone,
                  {0.6f, 0.6f, 0.65f, 1},
                  kOwnLight,
                  0xFFFFFF,
                  40,
                  5,
                  Effect::Motes},
        ThemeLook{"glass",
                  T::Boli,
                  0x9FE7FF,
                  0xE0144C,
                  kNone,
                  0x3F8FD2,
                  {0.6f, 0.6f, 0.65f, 1},
                  {0.7f, 0.75f, 0.8f, 1},
                  0xDFF8FF,
                  60,
                  7,
                  Effect::Bubbles},
        ThemeLook{"frost",
                  T::Boli,
                  kNone,
                  kNone,
                  kNone,
                  0xE8F4FF,
                  {0.65f, 0.7f, 0.78f, 1},
                  kOwnLight,
                  0xFFFFFF,
                  120,
                  3,
                  Effect::Snow},
        ThemeLook{"strawberry cake",
                  T::Cake,
                  0xFFF0E0,
                  0x5A2E1A,
                  kNone,
                  0xFF9EC4,
                  {0.6f, 0.6f, 0.6f, 1},
                  {0.8f, 0.7f, 0.72f, 1},
                  0xFF7EB6,
                  90,
                  4,
                  Effect::Petals},
        ThemeLook{"mint cake",
                  T::Cake,
                  kNone,
                  kNone,
                  kNone,
                  0xB8F2E6,
                  {0.7f, 0.72f, 0.7f, 1},
                  kOwnLight,
                  0xFFF7D6,
                  90,
                  4,
                  Effect::Petals},
        ThemeLook{"nebula",
                  T::TaiKong,
                  kNone,
                  kNone,
                  0x7DF9FF,
                  0x3A3F58,
                  {0.35f, 0.35f, 0.5f, 1},
                  {0.4f, 0.38f, 0.55f, 1},
                  0xFFFFFF,
                  200,
                  2.5f,
                  Effect::Stars},
        ThemeLook{"city",
                  T::ChenShi,
                  0x5C6B7A,
                  0xFFB400,
                  kNone,
                  0xB5533C,
                  {0.6f, 0.6f, 0.6f, 1},
                  {0.65f, 0.62f, 0.6f, 1},
                  0xFFD27A,
                  80,
                  3,
                  Effect::Dust},
        ThemeLook{"orchard",
                  T::ShuiGuo,
                  0x9BE564,
                  0x8B1E3F,
                  kNone,
                  0x8D5B3A,
                  {0.7f, 0.7f, 0.62f, 1},
                  kOwnLight,
                  0x6FCF4A,
                  70,
                  6,
                  Effect::Leaves},
        ThemeLook{"dragonfruit",
                  T::ShuiGuo_HuoLongGuo,
                  0xFFF5FA,
                  0xE4007C,
                  kNone,
                  0x6BBF59,
                  {0.6f, 0.6f, 0.6f, 1},
                  {0.75f, 0.65f, 0.75f, 1},
                  0xFF5CA8,
                  80,
                  5,
                  Effect::Motes},
        std::nullopt,
        ThemeLook{"dusk",
                  T::Defualt,
                  kNone,
                  kNone,
                  kNone,
                  0x2E294E,
                  {0.55f, 0.55f, 0.6f, 1},
                  {0.5f, 0.45f, 0.6f, 1},
                  0xFFE9A8,
                  100,
                  2.5f,
                  Effect::Fireflies},
        ThemeLook{"deep space",
                  T::TaiKong,
                  kNone,
                  kNone,
                  0xB388FF,
                  kNone,
                  {0.3f, 0.3f, 0.45f, 1},
                  kOwnLight,
                  0xFFFFFF,
                  220,
                  2,
                  Effect::Stars},
        ThemeLook{"harbour",
                  T::ChenShi,
                  0x2F5D8A,
                  0xFF7A00,
                  kNone,
                  0x8A8F98,
                  {0.55f, 0.6f, 0.65f, 1},
                  {0.6f, 0.65f, 0.7f, 1},
                  0xA8D8FF,
                  90,
                  3,
                  Effect::Rain},
        std::nullopt,
        ThemeLook{"tropical",
                  T::ShuiGuo_HuoLongGuo,
                  kNone,
                  kNone,
                  kNone,
                  0xFF8FB1,
                  {0.75f, 0.7f, 0.7f, 1},
                  kOwnLight,
                  0xFFE066,
                  80,
                  5,
                  Effect::Bubbles},
        ThemeLook{"crystal",
                  T::Boli,
                  0xC8F7FF,
                  0x7A0BC0,
                  kNone,
                  kNone,
                  {0.6f, 0.62f, 0.66f, 1},
                  {0.7f, 0.8f, 0.85f, 1},
                  0xE8FFFF,
                  120,
                  3,
                  Effect::Sparkles},
    }};
    return looks;
}

// Kept outside the level table because it has no index of its own. It sets the safe, deadly and
// column colours itself and leaves only the third to the scheme.
const ThemeLook kBoss{"boss",
                      ThemeType::Defualt,
                      0x4A0E17,
                      0xFF6A00,
                      kNone,
                      0x1A0508,
                      {0.45f, 0.2f, 0.2f, 1},
                      {0.5f, 0.15f, 0.15f, 1},
                      0xFF4020,
                      90,
                      3,
                      Effect::Embers};

// Expects a real colour, since kNone would be cast to 0xFFFFFFFF; optionalMaterial filters it out.
// The highlight is the colour moved 60% of the way to white, so a channel of 0.5 gives 0.8 and a
// channel of 0 gives 0.6.
MaterialRef solid(const std::string& name, int rgb, bool striped) {
    auto m = std::make_shared<Material>(name);
    const Color c = Color::hex(static_cast<unsigned>(rgb));
    m->setColor("_Color", c);
    m->setColor("_SpecColor", lerp(c, Color::white(), 0.6f));
    if (striped) m->setTexture("_MainTex", sharedMaterials().hatch);
    return m;
}

// Null stands for "no colour of its own", so whoever reads the result must be ready for a null
// material.
MaterialRef optionalMaterial(const std::string& name, int rgb, bool striped = false) {
    return rgb == kNone ? nullptr : solid(name, rgb, striped);
}

// A quad facing the view (normal towards −z), `distance` ahead of the anchor, uv 0..tiles.
MeshRef backdropQuad(float distance, float width, float height, float tiles) {
    MeshBuilder b;
    const float x = 0.5f * width, y = 0.5f * height;
    // Corners and uvs run in the same order: bottom left, top left, top right, bottom right. The
    // horizontal repeat is scaled by width / height to keep a tile square: at 360 by 220 with 2
    // tiles it is 2 * 360 / 220, about 3.27 across, each tile being 110 units on a side.
    b.quad({-x, -y, distance}, {-x, y, distance}, {x, y, distance}, {x, -y, distance}, {0, 0, -1},
           {0, 0}, {0, tiles}, {tiles * width / height, tiles}, {tiles * width / height, 0});
    return b.finish("backdrop");
}

// The backdrop sits far behind the tower and is large enough to fill a portrait view from any
// camera height (60° vertical field of view at 150 units is about 173 units tall).
constexpr float kBackdropDistance = 150.0f;
// More than twice the 173 units of visible height, so the sides stay covered until the view is
// over twice as wide as it is tall.
constexpr float kBackdropWidth = 360.0f;
// Leaves about 23 units to spare above and below the 173 that are visible.
constexpr float kBackdropHeight = 220.0f;

// A layer of a backdrop, hung under the view (so the renderer may compose it once).
GameObject* backdropLayer(Scene& s, const std::string& name, Transform* parent, MeshRef mesh,
                          MaterialRef m) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->addComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(m));
    r->backdrop = true;
    return o;
}

// Registers the recipe only when the name is free. With a name already taken the existing template
// wins and the new recipe is dropped, so a changed recipe needs a new name.
Template ensureTemplate(const std::string& name, Template::Recipe recipe) {
    if (Template t = Templates::find(name)) return t;
    return Templates::add(name, std::move(recipe));
}

// A theme's backdrop: the scheme-coloured gradient (or the theme's own, for the boss) with the
// theme's motif over it.
Template backdropTemplate(const ThemeLook& look, bool ownGround) {
    const std::string name = std::string("backdrop.") + look.name;
    // Returns before any texture or mesh is made, so asking again for a known theme costs one
    // lookup. The name alone is the key: `ownGround` counts only on the call that first registers
    // it.
    if (Template t = Templates::find(name)) return t;
    // The shared material itself, not a copy, so that applying a colour scheme recolours this
    // backdrop too. The branch below swaps in a private material, which a scheme therefore can't
    // touch.
    MaterialRef ground = sharedMaterials().backgroundRef;
    if (ownGround) {
        ground = std::make_shared<Material>(name + ".ground");
        ground->unlit = true;
        ground->setTexture("_MainTex", backdropPicture(makeGradientTexture(
                                           name, Color::hex(0x4A0010), Color::hex(0x070001))));
    }
    auto motif = std::make_shared<Material>(name + ".motif");
    motif->unlit = true;
    motif->transparent = true;
    // The argument computed from the name depends on its length alone, so it is the same in every
    // run, and names of equal length share it: "backdrop.glass" and "backdrop.frost" both give 14
    // * 7919 = 110866.
    motif->setTexture("_MainTex",
                      backdropPicture(makeDotsTexture(
                          name, Color::hex(static_cast<unsigned>(look.motif)), look.motifCount,
                          static_cast<unsigned>(name.size()) * 7919u, 256, look.motifRadius)));
    MeshRef groundMesh = backdropQuad(kBackdropDistance, kBackdropWidth, kBackdropHeight, 1.0f);
    // One unit nearer than the ground, at 149 instead of 150, so the dots lie in front of it and
    // the two planes never coincide.
    MeshRef motifMesh =
        backdropQuad(kBackdropDistance - 1.0f, kBackdropWidth, kBackdropHeight, 2.0f);
    // Captures by value because the recipe can run long after this function has returned. `look`
    // is deliberately not used inside, as only a reference to it is held. The captured meshes and
    // materials are shared by all objects built from the template.
    return Templates::add(name, [=](Scene& s) {
        GameObject* root = s.createObject(name);
        backdropLayer(s, "Ground", &root->transform(), groundMesh, ground);
        backdropLayer(s, "Motif", &root->transform(), motifMesh, motif);
        return root;
    });
}

// A few emitters spread over the view, so the effect fills it rather than streaming from a point.
Template effectTemplate(const ThemeLook& look) {
    // Keyed by theme and not by effect, so "nebula" and "deep space" each get a template although
    // both use Stars.
    const std::string name = std::string("effect.") + look.name;
    const EffectLook fx = effectLook(look.effect);
    auto material = std::make_shared<Material>(name);
    material->unlit = true;
    material->transparent = true;
    material->additive = fx.additive;
    return ensureTemplate(name, [=](Scene& s) {
        GameObject* root = s.createObject(name);
        // A grid of three columns and three rows. Columns stand at x = -18, 0 and 18, and rows at
        // rise - 20, rise and rise + 20, so Snow with a rise of 20 emits from y = 0, 20 and 40.
        // The depth follows the column: (i * 2) % 3 gives 0, 2, 1, which puts the columns at z =
        // 35, 45 and 40 so they don't share one plane.
        for (int i = 0; i < 9; ++i) {
            const float x = -18.0f + 18.0f * static_cast<float>(i % 3);
            const float y = fx.rise - 20.0f + 20.0f * static_cast<float>(i / 3);
            const float z = 35.0f + 5.0f * static_cast<float>((i * 2) % 3);
            GameObject* e = s.createObject("Emitter", &root->transform());
            e->transform().setLocalPosition({x, y, z});
            auto* ps = e->addComponent<ParticleSystem>();
            ps->emission = fx.emission;
            ps->material = material;
            ps->play(false);
        }
        return root;
    });
}

// Builds the Theme for one table row under `parent`. Materials are made right away, while the
// backdrop and effect are stored as templates for the theme's user to instantiate. `bossGround`
// gives the backdrop its own dark red gradient in place of the scheme's colour.
GameObject* themeObject(Scene& s, Transform* parent, const std::string& name, const ThemeLook& look,
                        bool bossGround) {
    GameObject* o = s.createObject(name, parent);
    auto* t = o->addComponent<Theme>();
    t->m_ThemeType = look.type;
    // A theme that brings its own ring colours brings both, so its deadly pieces are always set
    // against its own safe ones rather than against a scheme colour it cannot know.
    t->m_Panzi = optionalMaterial(name + ".panzi", look.safe);
    t->m_DiePanzi = optionalMaterial(name + ".diePanzi", look.deadly, true);
    t->x_Panzi = optionalMaterial(name + ".xPanzi", look.third);
    t->m_ClinderMat = optionalMaterial(name + ".column", look.column);
    t->m_baseLight = look.baseLight;
    t->m_ThemeLight = look.themeLight;
    t->m_BackGround = backdropTemplate(look, bossGround);
    t->m_Effect = effectTemplate(look);
    return o;
}

}  // namespace

// `themes` must already sit on a game object, because the theme objects are hung under it, and
// m_Themes must have room for kThemeCount entries.
void installThemes(Scene& scene, ChangeThemes& themes, Transform* viewAnchor) {
    if (!viewAnchor) {
        if (GameObject* cam = scene.find("Main Camera")) viewAnchor = &cam->transform();
    }
    GameObject* back = scene.createObject("BackGround", viewAnchor);
    GameObject* effects = scene.createObject("Effect", viewAnchor);
    themes.m_BackGroundParent = back;
    themes.m_EffectParent = effects;
    // Drawn with the shared background material, so this layer follows the colour scheme without
    // belonging to any theme.
    themes.m_BackGroundBase =
        backdropLayer(scene, "BackGroundBase", &back->transform(),
                      backdropQuad(kBackdropDistance, kBackdropWidth, kBackdropHeight, 1.0f),
                      sharedMaterials().backgroundRef);

    Transform* holder = &themes.gameObject()->transform();
    const auto& looks = levelThemes();
    for (size_t i = 0; i < looks.size(); ++i) {
        if (!looks[i]) {
            // Written explicitly, so an index without a look ends up empty whatever the slot held
            // before.
            themes.m_Themes[i] = Handle<GameObject>();
            continue;
        }
        themes.m_Themes[i] =
            themeObject(scene, holder, "Theme " + std::to_string(i), *looks[i], false);
    }
    themes.m_BossTheme = themeObject(scene, holder, "BossTheme", kBoss, true);
}

// The references must be the very materials the scene's content uses: recolouring works by
// changing those shared objects, and copies would leave the content as it was.
void installColorSchemes(colorManager& colors) {
    const SharedMaterials& m = sharedMaterials();
    colors.mcRef = m.mcRef;
    colors.mcRefSuper = m.mcRefSuper;
    colors.mcRefTransp = m.mcRefTransp;
    colors.platformRef = m.platformRef;
    colors.baseCylinderRef = m.baseCylinderRef;
    colors.badassRef = m.badassRef;
    colors.backgroundRef = m.backgroundRef;
    colors.trailRef = m.trailRef;
    colors.trailGlobal = m.trailGlobal;

    // Makes a material that only carries a scheme's two colours, with no texture set here.
    auto scheme = [](const std::string& name, Color c, Color spec) {
        auto mat = std::make_shared<Material>(name);
        mat->setColor("_Color", c);
        mat->setColor("_SpecColor", spec);
        return mat;
    };
    // Emptied first, so a second call replaces the schemes instead of adding them twice.
    colors.mcC.clear();
    colors.platform.clear();
    colors.baseCylinder.clear();
    colors.BadassRefList.clear();
    colors.background.clear();
    // Each palette adds exactly one entry to each of the five lists, which keeps them parallel:
    // index i means the same palette in all of them. Skipping an entry in one list would pair
    // colours from different palettes.
    for (const Palette& p : colorPalettes()) {
        const std::string n = p.name;
        colors.mcC.push_back(scheme("ball." + n, p.ball, p.ballSpec));
        colors.platform.push_back(scheme("ring." + n, p.ring, p.ringSpec));
        colors.baseCylinder.push_back(scheme("column." + n, p.column, Color::white()));
        colors.BadassRefList.push_back(scheme("deadly." + n, p.deadly, p.deadlySpec));
        colors.background.push_back(scheme("background." + n, p.background, p.background));
    }
}

}  // namespace rf
