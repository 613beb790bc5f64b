/*
 * Builds a demo scene from meshes and textures computed here and from synthesised sounds: a
 * turning tower, a bouncing ball with sparks, and a canvas of text, bars and a button. The mesh
 * and texture helpers return shared resources, which the build functions attach to new objects.
 * After that, three behaviours animate the scene from Time. The builders give the ball its
 * particle system and the canvas behaviour its two filled images as handles, and these are tested
 * before use.
 */
#include "app/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/synth.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rf {

namespace {

// The corners must run in order round the quad, since it is split along a-c into (a, b, c) and (a,
// c, d). With 4 vertices already in the mesh, base is 4 and the new indices are 4 5 6 and 4 6 7.
// Quads share no vertices, so neighbours can meet at a hard edge with different normals.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    // Planar texture coordinates in world units, so stripes keep one width over the whole ring.
    for (const Vec3& v : {a, b, c, d}) m.uv.emplace_back((v.x + v.y) * 0.3f, (v.z - v.y) * 0.3f);
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An annulus sector between two angles (degrees about y), `thickness` tall, its top at y = 0.
MeshRef ringSector(float inner, float outer, float thickness, float from, float to) {
    auto m = std::make_shared<Mesh>();
    m->name = "RingSector";
    // A step covers at most 4 degrees, unless the floor of 2 steps makes it smaller still. A 30
    // degree piece needs 7.5, rounded up to 8 steps of 3.75 degrees.
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) / 4.0f)));
    auto at = [](float r, float deg, float y) {
        // Angle 0 points along +z and 90 along +x. Layouts and neighbouring pieces depend on this
        // direction of turn.
        float a = deg * kDeg2Rad;
        return Vec3(r * std::sin(a), y, r * std::cos(a));
    };
    for (int i = 0; i < steps; ++i) {
        // Both angles come from the step index and not from a running sum, so the end of one step
        // is the start of the next and no crack opens between them.
        float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        // The curved walls take one normal per step, from its middle angle, so they are shaded as
        // flat facets.
        float mid = (a0 + a1) * 0.5f * kDeg2Rad;
        Vec3 radial(std::sin(mid), 0, std::cos(mid));
        addQuad(*m, at(inner, a0, 0), at(outer, a0, 0), at(outer, a1, 0), at(inner, a1, 0), {0, 1, 0});
        addQuad(*m, at(inner, a1, -thickness), at(outer, a1, -thickness), at(outer, a0, -thickness),
                at(inner, a0, -thickness), {0, -1, 0});
        addQuad(*m, at(outer, a0, 0), at(outer, a0, -thickness), at(outer, a1, -thickness), at(outer, a1, 0), radial);
        addQuad(*m, at(inner, a1, 0), at(inner, a1, -thickness), at(inner, a0, -thickness), at(inner, a0, 0), -radial);
    }
    // End caps, so a sector next to a gap shows a crisp edge.
    for (float a : {from, to}) {
        float r = a * kDeg2Rad;
        Vec3 side = a == from ? Vec3(-std::cos(r), 0, std::sin(r)) : Vec3(std::cos(r), 0, -std::sin(r));
        addQuad(*m, at(inner, a, 0), at(inner, a, -thickness), at(outer, a, -thickness), at(outer, a, 0), side);
    }
    m->recalculateBounds();
    m->markChanged();
    return m;
}

// An open tube without caps, from y = 0 down to -height. The sides do not share vertices, but the
// normals at a common edge are equal, so the shading stays smooth. The last side can end at u = 1
// where the first begins at u = 0.
MeshRef cylinder(float radius, float height, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "Column";
    for (int i = 0; i < sides; ++i) {
        float a0 = kPi * 2 * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = kPi * 2 * static_cast<float>(i + 1) / static_cast<float>(sides);
        int base = static_cast<int>(m->vertices.size());
        for (float a : {a0, a1}) {
            Vec3 n(std::sin(a), 0, std::cos(a));
            m->vertices.push_back(n * radius + Vec3(0, 0, 0));
            m->vertices.push_back(n * radius + Vec3(0, -height, 0));
            m->normals.insert(m->normals.end(), {n, n});
            m->uv.insert(m->uv.end(), {{a / (2 * kPi), 1}, {a / (2 * kPi), 0}});
        }
        // Within a side, base is the top and base + 1 the bottom at a0; base + 2 and base + 3 are
        // the same at a1. Changing the push order above means changing these indices too.
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    m->recalculateBounds();
    m->markChanged();
    return m;
}

// Lays out rings + 1 rows of segments + 1 vertices, so 16 by 24 gives 17 * 25 = 425. The first and
// last column lie in the same place but carry u = 0 and u = 1, which keeps the texture from
// running backwards across the seam.
MeshRef sphere(float radius, int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Ball";
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / static_cast<float>(rings);
        float phi = v * kPi;
        for (int x = 0; x <= segments; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(segments);
            float th = u * 2 * kPi;
            Vec3 n(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.emplace_back(u, 1 - v);
        }
    }
    for (int y = 0; y < rings; ++y) {
        for (int x = 0; x < segments; ++x) {
            // The row stride is segments + 1 because of the doubled seam column. With 24 segments,
            // y = 1 and x = 0 give a = 25 and b = 50, the vertex right below. At the poles a row
            // shrinks to one point, so one triangle of each pair there has no area.
            int a = y * (segments + 1) + x, b = a + segments + 1;
            m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    m->recalculateBounds();
    m->markChanged();
    return m;
}

// Diagonal stripes, so deadly pieces read as deadly without relying on colour.
TextureRef stripes() {
    auto t = std::make_shared<Texture>();
    t->name = "DeadlyStripes";
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Bands follow x + y: sums 0 to 7 are dark, 8 to 15 light, and so on. The pattern
            // repeats after 16 pixels, and 64 is a multiple of that, so opposite edges of the
            // texture fit together.
            bool dark = ((x + y) / 8) % 2 == 0;
            uint8_t v = dark ? 150 : 255;
            size_t i = static_cast<size_t>((y * 64 + x) * 4);
            t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = v;
            t->rgba[i + 3] = 255;
        }
    }
    t->version = 1;
    return t;
}

// A white arrow pointing up on a clear ground: shows at a glance that sprites are upright.
TextureRef arrowUp() {
    auto t = std::make_shared<Texture>();
    t->name = "ArrowUp";
    t->width = t->height = 64;
    t->rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {  // row 0 is the top
        for (int x = 0; x < 64; ++x) {
            int dx = std::abs(x - 32);
            // The head widens by one pixel on either side per row, from a single pixel in row 6 to
            // 55 pixels in row 33. The shaft below is 19 pixels wide, columns 23 to 41.
            bool head = y >= 6 && y < 34 && dx <= (y - 6);
            bool shaft = y >= 34 && y < 58 && dx <= 9;
            if (!head && !shaft) continue;
            size_t i = static_cast<size_t>((y * 64 + x) * 4);
            t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = t->rgba[i + 3] = 255;
        }
    }
    t->version = 1;
    return t;
}

// A soft round spot, dark in the middle: the ball's shadow on the ring below.
TextureRef softSpot() {
    auto t = std::make_shared<Texture>();
    t->name = "ShadowSpot";
    t->width = t->height = 64;
    t->rgba.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Subtracting 31.5 puts the centre between pixels 31 and 32, so the spot is symmetric.
            // In the corners the distance is about 1.39, and without the clamp the alpha would go
            // negative before the cast to a byte.
            float dx = (static_cast<float>(x) - 31.5f) / 32.0f, dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Only alpha is written; the colour bytes stay 0, which is black. The four middle
            // pixels reach 249, not 255, as they lie slightly off the centre.
            t->rgba[static_cast<size_t>((y * 64 + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    t->version = 1;
    return t;
}

class DemoTower : public Behaviour {
public:
    float degreesPerSecond = 25.0f;
    // Scaling by deltaTime makes the speed independent of the frame rate: at 25 degrees per second
    // a full turn takes 14.4 seconds.
    void update() override { transform().rotate(Vec3(0, degreesPerSecond * Time::deltaTime, 0)); }
};

class DemoBall : public Behaviour {
public:
    float baseY = 1.0f;
    Handle<ParticleSystem> sparks;
    float lastPhase = 0.0f;
    void update() override {
        // A bounce every 0.8 s: a parabola over the ring, a thump and sparks at each landing.
        float phase = std::fmod(static_cast<float>(Time::time), 0.8f) / 0.8f;
        // The product phase * (1 - phase) peaks at 0.25, so the factor 4 makes 9 the height of the
        // bounce. A quarter of the way through, h is 36 * 0.25 * 0.75 = 6.75.
        float h = 4.0f * 9.0f * phase * (1.0f - phase);
        Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x, baseY + h, p.z});
        // Phase grows within a bounce and falls back when the next one starts, so a smaller value
        // than last frame marks a landing. Starting lastPhase at 0 keeps the first frame silent.
        if (phase < lastPhase) {
            if (auto* a = gameObject()->getComponent<AudioSource>()) a->play();
            if (ParticleSystem* s = sparks.get()) s->play();
        }
        lastPhase = phase;
    }
};

class DemoHud : public Behaviour {
public:
    Handle<Image> progress;
    Handle<Image> radial;
    void update() override {
        float t = static_cast<float>(Time::time);
        // The sine is first mapped to 0..1, so the bar swings between 0.15 and 0.95 and is never
        // quite empty or full.
        if (Image* p = progress.get()) p->fillAmount = 0.15f + 0.8f * (0.5f + 0.5f * std::sin(t * 0.7f));
        // Climbs from half to full over 4 seconds, then drops back to half.
        if (Image* r = radial.get()) r->fillAmount = std::fmod(t * 0.25f, 1.0f) * 0.5f + 0.5f;
    }
    void onGUI() override {
        ImmediateGui::label({8, 8, 400, 30}, "demo frame " + std::to_string(Time::frameCount), 18,
                            Color(1, 1, 1, 0.85f));
    }
};

// Adds the RectTransform and returns it. Both anchors at the same point make size the plain size
// of the box; anchors that differ stretch it with its parent.
RectTransform* rect(GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto* r = go->addComponent<RectTransform>();
    r->setAnchors(anchorMin, anchorMax);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    r->pivot = pivot;
    return r;
}

Text* label(Scene& scene, Transform* parent, const std::string& name, const std::string& text, int size, Vec2 pos,
            Vec2 box, Color color = Color::white()) {
    GameObject* go = scene.createObject(name, parent);
    rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    auto* t = go->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    // Text takes no pointer hits, so the label lying over the play button does not get in the way
    // of a press.
    t->raycastTarget = false;
    return t;
}

Image* image(Scene& scene, Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
             float radius = 0.0f) {
    GameObject* go = scene.createObject(name, parent);
    rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* i = go->addComponent<Image>();
    i->color = color;
    i->cornerRadius = radius;
    i->raycastTarget = false;
    return i;
}

void buildCamera(Scene& scene) {
    GameObject* cam = scene.createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->backgroundColor = Color::hex(0x2b2d6e);
    // The camera stands on the negative z side, as the ball does, so the column is behind the ball
    // in the picture.
    cam->transform().setLocalPosition({0, 12, -50});
    cam->transform().setLocalRotation(euler(20, 0, 0));

}

// The tower: a column and four rings, each with a gap and a deadly stretch.
void buildTower(Scene& scene) {
    GameObject* tower = scene.createObject("Tower");
    tower->addComponent<DemoTower>();
    auto column = std::make_shared<Material>("Column");
    column->setColor(Color::hex(0xf2e6d0));
    column->setColor("_SpecColor", Color(0.3f, 0.3f, 0.3f));
    GameObject* col = scene.createObject("Column", &tower->transform());
    // The mesh hangs down from its origin, so the column reaches from y = 40 to -80, well past the
    // lowest ring at -45. Its radius of 2.3 stays just inside the rings' inner 2.4, so the two
    // surfaces do not coincide.
    col->transform().setLocalPosition({0, 40, 0});
    col->addComponent<MeshFilter>()->sharedMesh = cylinder(2.3f, 120.0f, 40);
    col->addComponent<MeshRenderer>()->setSharedMaterial(column);

    auto safe = std::make_shared<Material>("Ring");
    safe->setColor(Color::hex(0x22c1c3));
    safe->setColor("_SpecColor", Color(0.9f, 0.9f, 0.9f));
    auto deadly = std::make_shared<Material>("Deadly");
    deadly->setColor(Color::hex(0xff3b5c));
    deadly->setColor("_SpecColor", Color(0.8f, 0.8f, 0.8f));
    deadly->setTexture("_MainTex", stripes());
    // One character stands for 30 degrees: '_' is a gap, 'D' a deadly piece, anything else a plain
    // one. A row must hold 12 characters, as the loop below reads that many. In the first row,
    // characters 6 and 7 leave a gap from 180 to 240 degrees.
    const char* layouts[] = {"SSSSSS__SSDD", "SS__SSSDSSSS", "SSDDSSSS__SS", "S__SSSSSDDSS"};
    for (int layer = 0; layer < 4; ++layer) {
        GameObject* ring = scene.createObject("Ring " + std::to_string(layer), &tower->transform());
        ring->transform().setLocalPosition({0, -15.0f * static_cast<float>(layer), 0});
        // This turn of 0, 40, 80 or 120 degrees comes on top of the gap positions in the layout.
        ring->transform().setLocalRotation(euler(0, 40.0f * static_cast<float>(layer), 0));
        for (int s = 0; s < 12; ++s) {
            char kind = layouts[layer][s];
            if (kind == '_') continue;
            GameObject* piece = scene.createObject("Piece", &ring->transform());
            // The angles are built into the mesh, so the piece itself needs no rotation of its
            // own.
            piece->addComponent<MeshFilter>()->sharedMesh =
                ringSector(2.4f, 8.0f, 1.2f, 30.0f * static_cast<float>(s), 30.0f * static_cast<float>(s + 1));
            piece->addComponent<MeshRenderer>()->setSharedMaterial(kind == 'D' ? deadly : safe);
        }
    }

}

// The ball in front of the column, with its halo, shadow, sparks and thump.
void buildBall(Scene& scene) {
    GameObject* ball = scene.createObject("Ball");
    // A z of -5.2 is midway between the ring radii 2.4 and 8. At y = 1 a ball of radius 1 just
    // touches the top of the first ring, which matches baseY in DemoBall; change the radius and
    // both must follow. The ball is no child of the tower, so the rings turn under it.
    ball->transform().setLocalPosition({0, 1, -5.2f});
    ball->addComponent<MeshFilter>()->sharedMesh = sphere(1.0f, 16, 24);
    auto ballMat = std::make_shared<Material>("Ball");
    ballMat->setColor(Color::hex(0xffb02e));
    ballMat->setColor("_SpecColor", Color(1, 1, 1));
    ball->addComponent<MeshRenderer>()->setSharedMaterial(ballMat);
    // A faint additive halo round the ball (a blended mesh) and its shadow on the ring (a sprite).
    GameObject* halo = scene.createObject("Halo", &ball->transform());
    halo->transform().setLocalScale(Vec3(1.45f));
    // Shares the ball's mesh, so the ball's MeshFilter must be set first. As a child the halo
    // follows the bounce.
    halo->addComponent<MeshFilter>()->sharedMesh = ball->getComponent<MeshFilter>()->sharedMesh;
    auto haloMat = std::make_shared<Material>("Halo");
    haloMat->setColor(Color(1.0f, 0.7f, 0.2f, 0.25f));
    haloMat->additive = true;
    haloMat->unlit = true;
    halo->addComponent<MeshRenderer>()->setSharedMaterial(haloMat);
    GameObject* shadow = scene.createObject("Shadow");
    // The shadow is not a child of the ball and so stays on the ring during a bounce. The 0.05
    // lift keeps it from lying in the same plane as the ring's top.
    shadow->transform().setLocalPosition({0, 0.05f, -5.2f});
    shadow->transform().setLocalRotation(euler(90, 0, 0));
    auto* spot = shadow->addComponent<SpriteRenderer>();
    spot->sprite = std::make_shared<Sprite>(Sprite{"ShadowSpot", softSpot()});
    spot->color = Color(0, 0, 0, 0.45f);
    spot->size = {2.6f, 2.6f};
    auto* bounce = ball->addComponent<AudioSource>();
    bounce->clip = Synth::clip("bounce");
    bounce->volume = 0.6f;
    GameObject* sparksObject = scene.createObject("Sparks");
    sparksObject->transform().setLocalPosition({0, 0.2f, -5.2f});
    auto* sparks = sparksObject->addComponent<ParticleSystem>();
    sparks->emission.burst = 40;
    sparks->emission.speed = 9.0f;
    sparks->emission.lifetime = 1.1f;
    sparks->emission.gravity = 14.0f;
    sparks->emission.size = 0.7f;
    sparks->emission.spread = 0.6f;
    sparks->emission.rate = 25.0f;
    sparks->emission.loop = true;
    sparks->emission.colorStart = Color(1.0f, 0.9f, 0.4f, 1.0f);
    sparks->emission.colorEnd = Color(1.0f, 0.3f, 0.2f, 0.0f);
    auto glow = std::make_shared<Material>("Spark");
    glow->additive = true;
    sparks->material = glow;
    // Started here as well, because the first landing comes only after 0.8 seconds.
    sparks->play();
    auto* ballLogic = ball->addComponent<DemoBall>();
    ballLogic->sparks = sparks;

}

// The canvas: a top panel with the level bar, the score, four languages and a play button.
void buildCanvas(Scene& scene) {
    GameObject* canvasObject = scene.createObject("Canvas");
    canvasObject->addComponent<Canvas>();
    auto* scaler = canvasObject->addComponent<CanvasScaler>();
    // The offsets and sizes below are laid out for this portrait resolution.
    scaler->referenceResolution = {1080, 1920};
    Transform* root = &canvasObject->transform();

    GameObject* panel = scene.createObject("Panel", root);
    // The anchors span the whole top edge, so -80 is taken off the parent's width while 300 is a
    // plain height. The pivot at the top centre puts the panel's upper edge 40 below that of the
    // canvas.
    rect(panel, {0, 1}, {1, 1}, {0, -40}, {-80, 300}, {0.5f, 1});
    auto* panelImage = panel->addComponent<Image>();
    panelImage->color = Color(0.05f, 0.05f, 0.15f, 0.55f);
    panelImage->cornerRadius = 48;
    Transform* p = &panel->transform();
    image(scene, p, "BarBack", {0, 60}, {640, 44}, Color(1, 1, 1, 0.25f), 22);
    Image* fill = image(scene, p, "BarFill", {0, 60}, {640, 44}, Color::hex(0xffd54a), 22);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    // A starting value only: DemoHud sets the amount anew in its update, as it does for the radial
    // image.
    fill->fillAmount = 0.62f;
    // A corner radius of half the side turns the square into a disc: 55 for 110. The bars get
    // round ends the same way, 22 for a height of 44.
    image(scene, p, "LevelNow", {-380, 60}, {110, 110}, Color::hex(0xffd54a), 55);
    label(scene, p, "LevelNowText", "12", 52, {-380, 60}, {110, 110}, Color::hex(0x2b2d6e))->bold = true;
    image(scene, p, "LevelNext", {380, 60}, {110, 110}, Color(1, 1, 1, 0.9f), 55);
    label(scene, p, "LevelNextText", "13", 52, {380, 60}, {110, 110}, Color::hex(0x2b2d6e))->bold = true;
    Text* score = label(scene, p, "Score", "128", 110, {0, -70}, {600, 140});
    score->bold = true;
    score->outline = true;

    Image* radial = image(scene, root, "Charge", {400, 420}, {140, 140}, Color::hex(0x7cf29a), 70);
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillAmount = 0.75f;

    // The text rows hang from this height, so moving it shifts them together; they run from -140
    // down to -590.
    const float y0 = -140;
    label(scene, root, "English", "Tap to play", 64, {0, y0}, {1000, 90})->outline = true;
    label(scene, root, "Russian", "Нажмите, чтобы играть", 56, {0, y0 - 90}, {1000, 80})->outline = true;
    label(scene, root, "Chinese", "点击开始游戏", 60, {0, y0 - 180}, {1000, 80})->outline = true;
    label(scene, root, "Japanese", "タップしてプレイ", 60, {0, y0 - 270}, {1000, 80})->outline = true;
    label(scene, root, "Rich", "<color=#ffd54aff>+3</color> perfect <color=#7cf29aff>combo</color>", 48,
          {0, y0 - 350}, {1000, 70});
    Text* wrapped = label(scene, root, "Wrapped",
                          "A long line of body text wraps inside its box and stays centred on every line.", 40,
                          {0, y0 - 450}, {900, 120}, Color(1, 1, 1, 0.85f));
    wrapped->wrap = true;

    GameObject* button = scene.createObject("PlayButton", root);
    rect(button, {0.5f, 0}, {0.5f, 0}, {0, 220}, {520, 160});
    auto* buttonImage = button->addComponent<Image>();
    buttonImage->color = Color::hex(0xff7a45);
    buttonImage->cornerRadius = 80;
    auto* clickSource = button->addComponent<AudioSource>();
    clickSource->clip = Synth::clip("click");
    auto* b = button->addComponent<Button>();
    // The listener keeps a bare pointer to the AudioSource. Both sit on the same object as the
    // button, so the source must not be removed while the button can still be pressed.
    b->addPersistentListener([clickSource] {
        clickSource->play();
        PlatformLog::info("demo: play pressed");
    });
    Text* buttonText = label(scene, &button->transform(), "Label", "PLAY", 72, {0, 0}, {520, 160});
    buttonText->bold = true;

    Image* arrow = image(scene, root, "Arrow", {-420, 420}, {110, 110}, Color::hex(0xffd54a));
    arrow->sprite = std::make_shared<Sprite>(Sprite{"ArrowUp", arrowUp()});

    // Comes last because it needs the fill and radial images created above.
    auto* hud = canvasObject->addComponent<DemoHud>();
    hud->progress = fill;
    hud->radial = radial;
}

}  // namespace

void buildDemoScene(Scene& scene) {
    // This setting is static and not part of the scene passed in, so it outlasts this call and
    // applies until something else sets it.
    RenderSettings::ambientLight = Color(0.42f, 0.42f, 0.5f);
    buildCamera(scene);
    buildTower(scene);
    buildBall(scene);
    buildCanvas(scene);
}

}  // namespace rf
