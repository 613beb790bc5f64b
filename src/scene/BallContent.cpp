/*
 * Assembles the ball in code: physics, sounds, particle effects and one model per skin, hung on a
 * single object whose mc component receives the references. The helpers in the unnamed namespace
 * make meshes, materials and effects, and buildBall calls them in dependency order, materials
 * before the effects that keep them. Effects come in two kinds: templates, whose functions create
 * a new object when run, and live objects under the ball that are shown and hidden. The BallLooks
 * materials are shared, not cloned, so recolouring them later reaches skin 0's body, marks and
 * trails.
 */
#include "scene/BallContent.h"

#include <cmath>

#include "gameplay/mc.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "profile/Skins.h"
#include "scene/SkinLooks.h"
#include "scene/SkinPortrait.h"
#include "scene/SoundContent.h"

namespace rf {
namespace {

// Built on the first call and returned by reference afterwards, so the skin bodies, the flash aura
// and the shields share one mesh. An edit to its vertices would change them all; differences in
// size belong in each object's scale.
MeshRef sphereMesh() {
    static MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "ball";
        const int rings = 16, segments = 24;
        for (int r = 0; r <= rings; ++r) {
            const float v = static_cast<float>(r) / rings;
            const float phi = v * kPi;
            // Both bounds are inclusive: 17 rows of 25 vertices, 425 in all. The last column lies
            // on the first but carries u = 1 instead of 0; without it the closing strip would run
            // the texture backwards from 23/24 to 0.
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / segments;
                const float theta = u * 2.0f * kPi;
                Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                       std::sin(phi) * std::sin(theta)};
                m->vertices.push_back(n * kBallMeshRadius);
                m->normals.push_back(n);
                // Row 0 is the top pole, so v is flipped to put the top edge of the texture there.
                m->uv.push_back({u, 1.0f - v});
            }
        }
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // A row holds segments + 1 vertices, hence the stride of 25. For r = 1, s = 2: a =
                // 27 and b = 52, giving triangles 27, 28, 52 and 28, 53, 52. In the first and last
                // rings one triangle of each pair collapses at the pole, which draws nothing.
                const int a = r * (segments + 1) + s, b = a + segments + 1;
                // Clockwise seen from outside in the left-handed frame.
                m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        }
        m->recalculateBounds();
        // Seen only from outside (the camera never enters the ball), so the opaque pass skips
        // the far half: about a third of the ball's drawing time in a software driver.
        m->closed = true;
        return m;
    }();
    return mesh;
}

// A flat disc in the XZ plane facing up, made anew on each call because the radius varies. Vertex
// 0 is the centre and 1 to 21 are the rim, whose last vertex repeats the position of the first.
MeshRef discMesh(float radius) {
    auto m = std::make_shared<Mesh>();
    m->name = "disc";
    const int segments = 20;
    m->vertices.push_back({0, 0, 0});
    m->normals.push_back({0, 1, 0});
    m->uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2.0f * kPi;
        m->vertices.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        m->normals.push_back({0, 1, 0});
        m->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Starts at 1 to skip the centre; at s = 20 the fan reaches vertex 21, which closes the circle
    // without wrapping the index.
    for (int s = 1; s <= segments; ++s)
        m->triangles.insert(m->triangles.end(), {0, s + 1, s});
    m->recalculateBounds();
    return m;
}

// Unlit and transparent, so the colour shows regardless of the scene's lights. Additive blending
// can only brighten what lies behind it, so dark colours need `additive` false.
MaterialRef effectMaterial(const char* name, Color c, bool additive) {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    m->setColor("_SpecColor", c);
    m->transparent = true;
    m->additive = additive;
    m->unlit = true;
    return m;
}

// The surface of skin `id` other than 0: its painted texture under a white colour, so the
// picture on the surface is what shows; its own highlight colour.
MaterialRef skinMaterial(int id) {
    const SkinLook& look = skinLook(id);
    auto m = std::make_shared<Material>("skin." + look.name);
    m->setColor(look.tint);
    m->setColor("_SpecColor", look.spec);
    m->setTexture("_MainTex", look.surface);
    m->transparent = look.transparent;
    return m;
}

// Mesh and material are taken by value and moved on, so a caller that passes a named reference,
// such as the wing material, keeps its own and can pass it again.
GameObject* meshObject(Scene& s, const std::string& name, Transform* parent, MeshRef mesh,
                       MaterialRef mat) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

// A one-shot burst that removes itself after its particles have died out.
Template burst(const std::string& name, ParticleEmission e, MaterialRef mat) {
    // Only registers the function; no object is made yet. The captures are by value because the
    // function outlives this call.
    return Templates::add(name, [name, e, mat](Scene& s) {
        GameObject* o = s.createObject(name);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->emission = e;
        ps->material = mat;
        ps->play();
        // The last particle can be born at the end of the emission and then lives a full lifetime;
        // half a second is margin. A lifetime of 0.8 with the usual duration of 0.1 gives 1.4.
        s.destroy(o, e.duration + e.lifetime + 0.5f);
        return o;
    });
}

// The decal is a child of an empty root, so the root can be placed and turned without touching the
// decal's own transform. Unlike a burst, no removal is scheduled here.
Template splashMark(const std::string& name, const MaterialRef& mat) {
    return Templates::add(name, [mat](Scene& s) {
        GameObject* o = s.createObject("splashMark");
        meshObject(s, "decal", &o->transform(), discMesh(0.55f), mat);
        return o;
    });
}

// Fills the settings of a short burst. `loop` and `rate` keep their defaults, so a continuous
// effect must set both afterwards, as the glow does.
ParticleEmission emission(int burstCount, float speed, float size, float life, Color c0, Color c1,
                          float gravity = 0.0f) {
    ParticleEmission e;
    e.burst = burstCount;
    e.speed = speed;
    e.size = size;
    e.lifetime = life;
    e.colorStart = c0;
    e.colorEnd = c1;
    e.gravity = gravity;
    e.duration = 0.1f;
    return e;
}

// A trail: a looping emitter the ball shows and hides.
GameObject* trail(Scene& s, Transform* parent, const std::string& name, const MaterialRef& mat,
                  float size, float rate) {
    // Particles alive at once settle near rate times lifetime: 40 x 0.45 = 18 for the small trail
    // and about 31 for the big one. Raising either number raises the drawing cost of the trail.
    GameObject* o = s.createObject(name, parent);
    auto* ps = o->addComponent<ParticleSystem>();
    ps->emission.loop = true;
    ps->emission.rate = rate;
    ps->emission.burst = 0;
    ps->emission.speed = 0.6f;
    ps->emission.size = size;
    ps->emission.lifetime = 0.45f;
    ps->emission.spread = 0.2f;
    ps->material = mat;
    // Started while the object is still active, then hidden, so the trail is returned inactive.
    ps->play();
    o->setActive(false);
    return o;
}

}  // namespace

// Creates everything in `s` and returns the ball's mc component. `tower` becomes the parent of the
// one effect holder that must turn with it.
mc* buildBall(Scene& s, Transform* tower, const BallLooks& looks) {
    GameObject* ball = s.createObject("Ball");
    ball->setTag("mc");
    ball->transform().setLocalPosition(kBallStart);
    ball->transform().setLocalScale(Vec3(kBallScale));
    auto* rb = ball->addComponent<Rigidbody>();
    // The ball moves only up and down; sideways motion relative to the platforms has to come from
    // the tower turning.
    rb->freezePositionX = true;
    rb->freezePositionZ = true;
    auto* sphere = ball->addComponent<SphereCollider>();
    // The same radius as the body mesh, so what is seen and what collides agree. Change both
    // through the constant.
    sphere->radius = kBallMeshRadius;
    // One material object goes to both the collider and m->mat, so a change made through m->mat
    // acts on the collider as well.
    auto bounce = std::make_shared<PhysicMaterial>();
    bounce->name = "ballBounce";
    bounce->bounciness = 0.9f;
    sphere->sharedMaterial = bounce;
    auto* m = ball->addComponent<mc>();
    m->mat = bounce;
    m->body = rb;
    m->startDrag = 1.6f;
    m->finalDrag = 2.2f;
    m->mcMat = looks.ball;

    // Effect holders: marks and bursts that stay where they were made, and effects that turn
    // with the tower.
    m->wEffS = s.createObject("wEffS");
    m->wEffM = s.createObject("wEffM", tower);
    m->wPlatforms = s.createObject("wPlatforms");

    // Sounds.
    auto source = [&](const char* name, const char* clip, float volume = 1.0f) {
        // Each sound gets its own object and source, so clips and volumes stay independent. The
        // object is named after the field, not the clip: "gold" becomes "sound.gold" and plays the
        // clip "coin".
        GameObject* o = s.createObject(std::string("sound.") + name, &ball->transform());
        auto* a = o->addComponent<AudioSource>();
        a->clip = soundClip(clip);
        a->volume = volume;
        return Handle<AudioSource>(a);
    };
    m->splash = source("splash", "bounce", 0.8f);
    m->pass = source("pass", "pass", 0.7f);
    m->death = source("death", "death");
    m->openg = source("openg", "finish");
    m->gold = source("gold", "coin");
    m->diamond = source("diamond", "diamond");
    m->crown = source("crown", "crown");
    m->gbreak = source("gbreak", "glass");
    m->sbreak = source("sbreak", "stone");
    m->fireworks = source("fireworks", "fireworks");

    // Effect materials follow the ball's colours (the scheme sets mcRef and the trails).
    const Color white = Color::white();
    // White leaves the colouring to each emission. The bursts hold this same object, so a change
    // to it reaches them all.
    MaterialRef spark = effectMaterial("spark", white, true);
    MaterialRef glow = effectMaterial("glow", Color{1, 0.85f, 0.4f, 0.8f}, true);

    // Particle systems of the ball itself.
    auto ballSystem = [&](const char* name, ParticleEmission e, MaterialRef mat) {
        // Unlike burst and trail, this neither calls play() nor schedules removal: the system
        // stays with the ball and is started through the pointer stored in mc.
        GameObject* o = s.createObject(name, &ball->transform());
        auto* ps = o->addComponent<ParticleSystem>();
        ps->emission = e;
        ps->material = std::move(mat);
        return ps;
    };
    m->psSplash =
        ballSystem("psSplash", emission(10, 5, 0.25f, 0.35f, white, Color{1, 1, 1, 0}), spark);
    // A burst count of 0 leaves emission to the loop: 30 per second living 0.3 gives about 9 large
    // particles at a time.
    ParticleEmission glowE =
        emission(0, 0.2f, 2.4f, 0.3f, Color{1, 0.8f, 0.3f, 0.6f}, Color{1, 0.5f, 0.1f, 0});
    glowE.loop = true;
    glowE.rate = 30;
    m->psGlow = ballSystem("psGlow", glowE, glow);
    m->extraSplash =
        ballSystem("extraSplash", emission(24, 9, 0.35f, 0.5f, white, Color{1, 1, 1, 0}), spark);
    m->psFlash = s.createObject("psFlash", &ball->transform());
    meshObject(s, "flashAura", &m->psFlash->transform(), sphereMesh(),
               effectMaterial("flashAura", Color{0.5f, 0.9f, 1.0f, 0.35f}, true))
        ->transform()
        .setLocalScale(Vec3(1.6f));
    m->psFlash->setActive(false);
    m->wBatEffect = ballSystem(
        "wBatEffect", emission(30, 6, 0.4f, 0.6f, Color{0.3f, 0.1f, 0.4f, 1}, Color{0, 0, 0, 0}),
        spark);
    m->wFireworks = nullptr;
    {
        GameObject* fw = s.createObject("wFireworks", &ball->transform());
        // The offset is in the ball's local units, so the distance in the scene is 3 times
        // kBallScale.
        fw->transform().setLocalPosition({0, 3, 0});
        auto* ps = fw->addComponent<ParticleSystem>();
        ps->emission =
            emission(60, 14, 0.35f, 1.2f, Color{1, 0.9f, 0.3f, 1}, Color{1, 0.2f, 0.5f, 0}, 12.0f);
        ps->material = spark;
        m->wFireworks = ps;
    }

    // Scene effects: 1 boost, 2 flash, 3 coin, 4 diamond, 5 crown; end and random ones per level
    // type 0, 1, 2.
    m->psPickup =
        burst("effect.pickup",
              emission(16, 7, 0.3f, 0.45f, Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0}), spark);
    // The empty entry at 0 keeps each index equal to its effect number, coin at 3 for instance.
    // New effects go at the end, or the numbers shift.
    m->wScenceEffect = {
        Template(),
        burst("effect.boost",
              emission(40, 12, 0.4f, 0.6f, Color{1, 0.5f, 0.1f, 1}, Color{1, 0.1f, 0, 0}), spark),
        burst("effect.flash",
              emission(40, 10, 0.4f, 0.7f, Color{0.4f, 0.9f, 1, 1}, Color{0.2f, 0.4f, 1, 0}),
              spark),
        burst("effect.coin",
              emission(14, 6, 0.3f, 0.5f, Color{1, 0.85f, 0.2f, 1}, Color{1, 0.7f, 0, 0}), spark),
        burst("effect.diamond",
              emission(14, 6, 0.3f, 0.5f, Color{0.5f, 0.9f, 1, 1}, Color{0.3f, 0.6f, 1, 0}), spark),
        burst("effect.crown",
              emission(18, 7, 0.35f, 0.6f, Color{1, 0.8f, 0.3f, 1}, Color{1, 0.4f, 0.6f, 0}),
              spark),
    };
    m->endScenceEffect = {
        burst("effect.end.0",
              emission(30, 8, 0.4f, 0.8f, Color{1, 0.3f, 0.3f, 1}, Color{0.3f, 0, 0, 0}, 8.0f),
              spark),
        burst("effect.end.1",
              emission(40, 10, 0.4f, 0.9f, Color{1, 0.6f, 0.1f, 1}, Color{0.4f, 0, 0, 0}, 8.0f),
              spark),
        burst("effect.end.2",
              emission(40, 9, 0.45f, 1.0f, Color{0.7f, 0.5f, 0.3f, 1}, Color{0.2f, 0.1f, 0, 0},
                       10.0f),
              spark),
    };
    m->randomScenceEffect = {
        burst("effect.random.0",
              emission(8, 3, 0.25f, 0.6f, Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0}), spark),
        burst("effect.random.1",
              emission(10, 4, 0.3f, 0.6f, Color{1, 0.8f, 0.4f, 0.8f}, Color{1, 0.4f, 0.2f, 0}),
              spark),
        burst("effect.random.2",
              emission(10, 3, 0.3f, 0.8f, Color{0.8f, 0.7f, 0.5f, 0.8f}, Color{0.4f, 0.3f, 0.2f, 0},
                       6.0f),
              spark),
    };

    // Skin models: children of the ball. Skin 0 wears the scheme's colours; every other skin its
    // own painted surface, parts and effect colours.
    GameObject* list = s.createObject("SkinsList", &ball->transform());
    std::vector<Handle<GameObject>> skins;
    for (int id = 0; id < kSkinModels; ++id) {
        const SkinLook& look = skinLook(id);
        // The id in the prefix keeps template names distinct between skins, as in
        // "effect.skin.3.boom".
        const std::string tag = "effect.skin." + std::to_string(id) + ".";
        const MaterialRef& fxSpark = spark;  // the emission colours carry each skin's own
        const Color main = look.fxMain, accent = look.fxAccent;
        const Color mainFade{main.r, main.g, main.b, 0},
            accentFade{accent.r, accent.g, accent.b, 0};
        Template small =
            burst(tag + "littlePot", emission(8, 4, 0.22f, 0.3f, main, mainFade), fxSpark);
        Template large =
            burst(tag + "largePot", emission(18, 7, 0.32f, 0.45f, main, accentFade), fxSpark);
        MaterialRef markMat = looks.trailGlobal;
        MaterialRef trailMat = looks.trail;
        if (id != 0) {
            // Not additive, unlike the trails, so that a dark mark colour still shows on a bright
            // platform.
            markMat = effectMaterial(("mark." + look.name).c_str(),
                                     Color{look.mark.r, look.mark.g, look.mark.b, 0.85f}, false);
            trailMat = effectMaterial(("trail." + look.name).c_str(),
                                      Color{main.r, main.g, main.b, 0.8f}, true);
        }
        // For skin 0 this is the same material as its splash mark, so recolouring trailGlobal
        // changes both together.
        MaterialRef bigTrailMat =
            id == 0 ? looks.trailGlobal
                    : effectMaterial(("bigTrail." + look.name).c_str(),
                                     Color{accent.r, accent.g, accent.b, 0.85f}, true);
        Template mark = splashMark(tag + "splashMark", markMat);
        Template endFx = burst(tag + "end", emission(20, 5, 0.3f, 0.8f, main, mainFade), fxSpark);
        Template finishFx =
            burst(tag + "finish", emission(80, 16, 0.4f, 1.4f, main, accentFade, 10.0f), fxSpark);
        Template boom =
            burst(tag + "boom", emission(36, 14, 0.5f, 0.6f, accent, mainFade, 20.0f), fxSpark);
        GameObject* model = s.createObject("skin" + std::to_string(id), &list->transform());
        MaterialRef surface = id == 0 ? looks.ball : skinMaterial(id);
        meshObject(s, "body", &model->transform(), sphereMesh(), surface);
        addSkinParts(s, model->transform(), id, kBallMeshRadius);
        auto* anim = model->addComponent<Animator>();
        anim->states["stand"] = {"stand", 0.3f, false, nullptr};
        anim->states["dash"] = {
            "dash", 0.25f, false, [](GameObject& g, float t) {
                // Stretched along the fall, easing back to round.
                const float k = 1.0f + 0.18f * (1.0f - t);
                // Width shrinks by the root of the stretch, which keeps the volume constant: at t
                // = 0, k is 1.18 and the width about 0.92; at t = 1 both are 1. The scale is set,
                // not multiplied, so a model with a local scale of its own would lose it.
                g.transform().setLocalScale({1.0f / std::sqrt(k), k, 1.0f / std::sqrt(k)});
            }};
        anim->states["die"] = {"die", 0.4f, false, nullptr};
        // Three template slots stay empty here: _littleChongCi, _bigChongCi and _ReviveEffect.
        // Their effects are the live objects assigned below.
        auto* fx = model->addComponent<ActiveSkinEffect>();
        fx->_littlePot = small;
        fx->_largePot = large;
        fx->_GloalColor = mark;
        fx->_EndEffect = endFx;
        fx->_FinishEffect = finishFx;
        fx->_BoomEffect = boom;
        fx->littleTrail = trail(s, &model->transform(), "littleTrail", trailMat, 0.5f, 40);
        fx->bigTrail = trail(s, &model->transform(), "bigTrail", bigTrailMat, 0.9f, 70);
        GameObject* shield =
            meshObject(s, "reviveShield", &model->transform(), sphereMesh(),
                       effectMaterial("shield", Color{0.6f, 0.9f, 1.0f, 0.35f}, true));
        // Against the flash aura's 1.6 this keeps the two shells apart while the model is round.
        shield->transform().setLocalScale(Vec3(1.7f));
        shield->setActive(false);
        fx->reviveShield = shield;
        // Exactly one model starts active, skin 0, which matches the default index of
        // NowSkinIndex.
        model->setActive(id == 0);
        skins.emplace_back(model);
    }
    auto* info = list->addComponent<SkinsListInfo>();
    // The position in the list is the skin id, which holds because the loop adds models in id
    // order. Copied rather than moved, since the pictures below still need the list.
    info->Skins = skins;
    // Skin 7's bat form: wings on either side of the ball.
    GameObject* bat = s.createObject("Batman", &ball->transform());
    MaterialRef wing = effectMaterial("batWing", Color{0.15f, 0.05f, 0.2f, 1}, false);
    for (int side : {-1, 1}) {
        GameObject* w =
            meshObject(s, side < 0 ? "wingL" : "wingR", &bat->transform(), discMesh(0.6f), wing);
        w->transform().setLocalPosition({0.7f * static_cast<float>(side), 0.1f, 0});
        w->transform().setLocalScale({1.0f, 1.0f, 0.45f});
        // The sign mirrors the tilt along with the offset, so the outer end of each wing is
        // raised.
        w->transform().setLocalRotation(angleAxis(25.0f * static_cast<float>(side), {0, 0, 1}));
    }
    bat->setActive(false);
    info->Batman = bat;
    // Comes last because it is handed the finished models and the bat.
    renderSkinPictures(skins, bat);
    return m;
}

}  // namespace rf
