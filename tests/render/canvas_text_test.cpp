// Canvas texts in a real GL context: a renderer that has drawn a text before takes over what it
// made for it while nothing about the text changes, so every change must show as it does on a
// renderer that meets the text for the first time.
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
#include "platform/ui.h"
#include "render/hidden_window.h"

namespace rf {
namespace {

class CanvasText : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        window = test::openHiddenWindow();
        if (!window) GTEST_SKIP() << "no GL context here";
        GameObject* camObj = scene.createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->addComponent<Camera>();
        GameObject* canvas = scene.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<CanvasScaler>()->referenceResolution = {540, 960};
        GameObject* label = scene.createObject("Label", &canvas->transform());
        rect = label->addComponent<RectTransform>();
        rect->sizeDelta = {400, 200};
        text = label->addComponent<Text>();
        text->text = "Level 12";
        text->fontSize = 48;
    }
    void TearDown() override {
        window.reset();
        Statics::resetAll();
    }

    // The last of `frames` frames `renderer` draws of the scene.
    std::vector<uint8_t> draw(GlRenderer& renderer, int frames) {
        for (int i = 0; i < frames; ++i)
            renderer.drawFrame(scene, width, height);
        return test::readScreen(width, height);
    }

    Scene scene;
    std::unique_ptr<Window> window;
    RectTransform* rect = nullptr;
    Text* text = nullptr;
    int width = 270, height = 480;
};

TEST_F(CanvasText, EveryChangeShowsAsOnAFreshRenderer) {
    GlRenderer kept;
    ASSERT_TRUE(kept.ok());
    const std::vector<uint8_t> first = draw(kept, 2);
    text->enabled = false;
    ASSERT_NE(draw(kept, 1), first) << "the text draws nothing";
    text->enabled = true;
    // Applied one after another, each to what the step before left.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"nothing", [] {}},
        {"new words", [&] { text->text = "Level 13"; }},
        {"larger", [&] { text->fontSize = 60; }},
        {"bold", [&] { text->bold = true; }},
        {"outlined", [&] { text->outline = true; }},
        {"aligned left", [&] { text->alignment = TextAnchor::UpperLeft; }},
        {"aligned lower right", [&] { text->alignment = TextAnchor::LowerRight; }},
        {"aligned upper right", [&] { text->alignment = TextAnchor::UpperRight; }},
        {"wrapped narrower",
         [&] {
             text->text = "a few words that wrap";
             rect->sizeDelta = {160, 200};
         }},
        {"not wrapped", [&] { text->wrap = false; }},
        {"a colour tag", [&] { text->text = "a <color=#ff8000ff>tag</color>"; }},
        {"the base colour beside the tag", [&] { text->color = Color(0.2f, 0.9f, 0.4f, 1); }},
        {"tags read as plain text", [&] { text->richText = false; }},
        {"faded, untagged",
         [&] {
             text->text = "Level 13";
             text->color = Color(1, 1, 1, 0.5f);
         }},
    };
    for (const auto& step : steps) {
        step.apply();
        const std::vector<uint8_t> shown = draw(kept, 1);
        GlRenderer fresh;
        ASSERT_TRUE(fresh.ok());
        const std::vector<uint8_t> expected = draw(fresh, 1);
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != expected[i];
        EXPECT_EQ(differing, 0u) << step.change;
    }
}

}  // namespace
}  // namespace rf
