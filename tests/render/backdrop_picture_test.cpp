// The backdrop kept as one picture (Renderer::backdrop): in a real GL context, a frame drawn with
// the picture is the frame drawn layer by layer, pixel for pixel, after each change that must make
// the picture anew; and within a level or two while only the camera it hangs from moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/window_sdl.h"
#include "platform/statics.h"
#include "render/hidden_window.h"

namespace rf {
namespace {

// A quad facing the camera, `distance` ahead of it, uv 0..tiles.
MeshRef facingQuad(float distance, float width, float height, float tiles) {
    auto m = std::make_shared<Mesh>();
    const float x = 0.5f * width, y = 0.5f * height;
    m->vertices = {{-x, -y, distance}, {-x, y, distance}, {x, y, distance}, {x, -y, distance}};
    m->uv = {{0, 0}, {0, tiles}, {tiles, tiles}, {tiles, 0}};
    m->normals.assign(4, Vec3(0, 0, -1));
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->recalculateBounds();
    m->version = 1;
    return m;
}

// Pixels with every alpha from clear to opaque, so that the blend over the ground rounds.
TextureRef picture(int w, int h, unsigned seed, bool translucent) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->mipmapped = false;
    t->version = 1;
    t->rgba.resize(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < t->rgba.size(); ++i)
        t->rgba[i] = static_cast<uint8_t>((i * 37 + seed * 101 + i * i * 13) % 256);
    if (!translucent) {
        for (size_t i = 3; i < t->rgba.size(); i += 4)
            t->rgba[i] = 255;
    }
    return t;
}

MaterialRef unlitMaterial(TextureRef t, bool transparent) {
    auto m = std::make_shared<Material>();
    m->unlit = true;
    m->transparent = transparent;
    m->setTexture("_MainTex", std::move(t));
    return m;
}

class BackdropPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        window = test::openHiddenWindow();
        if (!window) GTEST_SKIP() << "no GL context here";
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->ok());

        GameObject* camObj = scene.createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->addComponent<Camera>();
        camObj->transform().setPosition({0, 2, -50});
        cam = &camObj->transform();
        ground = layer("Ground", facingQuad(150, 360, 220, 1),
                       unlitMaterial(picture(1, 16, 1, false), false));
        motif = layer("Motif", facingQuad(149, 360, 220, 2),
                      unlitMaterial(picture(8, 8, 2, true), true));
        // Something of the world in front, over part of the backdrop.
        GameObject* block = scene.createObject("Block");
        block->addComponent<MeshFilter>()->sharedMesh = facingQuad(0, 20, 30, 1);
        auto blockMat = std::make_shared<Material>();
        blockMat->setColor("_Color", Color(0.3f, 0.6f, 0.9f, 1));
        block->addComponent<MeshRenderer>()->setSharedMaterial(blockMat);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        Statics::resetAll();
    }

    MeshRenderer* layer(const char* name, MeshRef mesh, MaterialRef mat) {
        GameObject* o = scene.createObject(name, cam);
        o->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = o->addComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(mat));
        r->backdrop = true;
        return r;
    }

    struct Frame {
        std::vector<uint8_t> rgba;
        long drawCalls = 0;
    };
    // The last of `frames` frames drawn with the layers marked as `marked`.
    Frame draw(bool marked, int frames) {
        ground->backdrop = motif->backdrop = marked;
        for (int i = 0; i < frames; ++i)
            renderer->drawFrame(scene, width, height);
        Frame f;
        f.rgba = test::readScreen(width, height);
        f.drawCalls = renderer->drawCallsLastFrame();
        return f;
    }

    Scene scene;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Transform* cam = nullptr;
    MeshRenderer* ground = nullptr;
    MeshRenderer* motif = nullptr;
    int width = 270, height = 480;
};

TEST_F(BackdropPicture, ShowsTheLayersPixelForPixelAfterEachChange) {
    // Applied one after another: each must make the picture of the step before stale.
    // A camera that moves keeps the picture, which hangs from it: drawn afresh, the new world
    // matrices round a little differently, and a few pixels may move by a level or two.
    struct Step {
        const char* change;
        std::function<void()> apply;
        int tolerance = 0;  // levels any channel may differ by
    };
    const std::vector<Step> steps = {
        {"first picture", [] {}},
        {"motif recoloured",
         [&] { motif->sharedMaterial()->setColor("_Color", Color(1, 0.5f, 0.25f, 0.8f)); }},
        {"ground repainted",
         [&] {
             const TextureRef t = ground->sharedMaterial()->texture();
             t->rgba = picture(1, 16, 3, false)->rgba;
             ++t->version;
         }},
        {"another motif (a theme change)",
         [&] { motif->setSharedMaterial(unlitMaterial(picture(8, 8, 4, true), true)); }},
        {"motif moved",
         [&] {
             motif->transform().setLocalPosition({7, 3, 0});
         }},
        {"camera moved",
         [&] {
             cam->setPosition({0, -5, -50});
         },
         2},
        {"narrower field of view",
         [&] { cam->gameObject()->getComponent<Camera>()->fieldOfView = 50; }},
        {"smaller drawable",
         [&] {
             width = 200;
             height = 360;
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        // A few frames: the picture is made once the camera has held still, and shown once the
        // driver confirms the ground covered the view.
        const Frame shown = draw(true, 5);
        const Frame drawn = draw(false, 1);
        EXPECT_EQ(shown.drawCalls + 1, drawn.drawCalls)
            << step.change << ": the picture is not shown";
        size_t differing = 0;
        for (size_t i = 0; i < shown.rgba.size() && i < drawn.rgba.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(shown.rgba[i + c] - drawn.rgba[i + c]) > step.tolerance) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0u) << step.change;
    }
}

TEST_F(BackdropPicture, ClearsTheWindowOutsideACameraOverPartOfIt) {
    Camera* camera = cam->gameObject()->getComponent<Camera>();
    camera->rect = Rect{0, 0, 0.5f, 1};
    camera->backgroundColor = Color(0, 0, 1, 1);
    ASSERT_EQ(draw(true, 5).drawCalls + 1, draw(false, 1).drawCalls) << "the picture is not shown";
    draw(true, 5);
    // Whatever the window held before, as a frame from long ago would leave it.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Frame f = draw(true, 1);
    const uint8_t* px = &f.rgba[(static_cast<size_t>(height / 2) * width + width * 3 / 4) * 4];
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 255);
}

}  // namespace
}  // namespace rf
