// Particles in a real GL context: the systems of a frame go up in one upload and draw in runs of
// one picture and blend mode each, so every system must still show its own quads, in its own
// picture and blend, wherever it stands among the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/gl/gl_renderer.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/window_sdl.h"
#include "platform/statics.h"
#include "render/hidden_window.h"

namespace rf {
namespace {

TextureRef stripes(unsigned seed) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 8;
    t->mipmapped = false;
    t->version = 1;
    t->rgba.resize(8 * 8 * 4);
    for (size_t i = 0; i < t->rgba.size(); ++i)
        t->rgba[i] = static_cast<uint8_t>((i * 53 + seed * 97) % 256);
    return t;
}

class ParticleRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        window = test::openHiddenWindow();
        if (!window) GTEST_SKIP() << "no GL context here";
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->ok());
        GameObject* camObj = scene.createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->addComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
        camObj->transform().setPosition({0, 0, -12});
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        Statics::resetAll();
    }

    // A burst that stays where it was played: no speed, and the clock never advances, so every
    // frame shows its particles at their first age whatever the random draws were.
    GameObject* system(float x, MaterialRef mat, Color color) {
        GameObject* o = scene.createObject("Sparks");
        o->transform().setPosition({x, 0, 0});
        auto* ps = o->addComponent<ParticleSystem>();
        ps->emission.speed = 0;
        ps->emission.size = 1.5f;
        ps->emission.colorStart = color;
        ps->material = std::move(mat);
        ps->play();
        return o;
    }

    std::vector<uint8_t> draw() {
        renderer->drawFrame(scene, width, height);
        return test::readScreen(width, height);
    }

    Scene scene;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    int width = 240, height = 160;
};

TEST_F(ParticleRuns, EverySystemShowsAsItDoesAlone) {
    auto material = [](TextureRef t, bool additive) {
        auto m = std::make_shared<Material>();
        if (t) m->setTexture("_MainTex", std::move(t));
        m->additive = additive;
        return m;
    };
    const TextureRef sparkle = stripes(1), dust = stripes(2);
    const MaterialRef glow = material(sparkle, true), haze = material(sparkle, false);
    const MaterialRef plain = material(nullptr, false), grit = material(dust, false);
    // The frame meets its systems in no order a test can choose, so each case holds both kinds
    // of neighbour it is about: whatever the order, two of them meet somewhere.
    const struct {
        const char* what;
        std::vector<MaterialRef> materials;
    } cases[] = {
        {"one picture, both blends", {glow, haze, glow, haze}},
        {"one blend, three pictures", {haze, grit, plain, grit}},
        {"a picture shared by two systems", {glow, plain, glow, grit, haze}},
    };
    for (const auto& c : cases) {
        std::vector<GameObject*> systems;
        for (size_t i = 0; i < c.materials.size(); ++i) {
            const float x =
                3.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(c.materials.size() - 1));
            const float shade = static_cast<float>(i + 1) / static_cast<float>(c.materials.size());
            systems.push_back(system(x, c.materials[i], Color(1, shade, 1 - shade, 0.85f)));
        }
        const std::vector<uint8_t> together = draw();
        for (GameObject* o : systems)
            o->setActive(false);
        const std::vector<uint8_t> background = draw();
        // Each alone, laid over the background where it shows: the systems stand apart.
        std::vector<uint8_t> expected = background;
        for (GameObject* o : systems) {
            o->setActive(true);
            const std::vector<uint8_t> alone = draw();
            o->setActive(false);
            size_t shown = 0;
            for (size_t i = 0; i < alone.size(); i += 4) {
                if (std::equal(&alone[i], &alone[i] + 3, &background[i])) continue;
                std::copy(&alone[i], &alone[i] + 4, &expected[i]);
                ++shown;
            }
            EXPECT_GT(shown, 0u) << c.what << ": a system alone draws nothing";
        }
        size_t differing = 0;
        for (size_t i = 0; i < together.size(); i += 4) {
            if (!std::equal(&together[i], &together[i] + 3, &expected[i])) ++differing;
        }
        EXPECT_EQ(differing, 0u) << c.what;
    }
}

}  // namespace
}  // namespace rf
