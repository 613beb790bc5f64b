// Canvas pixels made off the drawing thread: which textures a frame's canvases get painted, that
// the pixels reach the texture only once the workers are joined, and the text bitmaps handed over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/canvas_prep.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/ui_input.h"

namespace rf {
namespace {

// A texture painted in code: every pixel `value`, and one version up, as the canvas icons do.
TextureRef painted(const std::string& name, uint8_t value, std::atomic<int>* paints) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 4;
    t->paint = [value, paints](Texture& out) {
        out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), value);
        ++out.version;
        ++*paints;
    };
    return t;
}

class CanvasPrepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        canvas = scene.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    Image* image(const std::string& name, TextureRef t, float alpha = 1.0f,
                 GameObject* parent = nullptr) {
        GameObject* go = scene.createObject(name, &(parent ? parent : canvas)->transform());
        go->addComponent<RectTransform>()->sizeDelta = {100, 100};
        auto* img = go->addComponent<Image>();
        img->sprite = std::make_shared<Sprite>();
        img->sprite->texture = std::move(t);
        img->color.a = alpha;
        return img;
    }

    Scene scene;
    GameObject* canvas = nullptr;
    std::atomic<int> paints = 0;
};

TEST_F(CanvasPrepTest, ShownImagesArePaintedOnceAndGetThePixelsWhenJoined) {
    struct Case {
        const char* name;
        uint8_t value;
        float alpha;
        bool shown;  // an invisible image's texture waits until it shows
    };
    const Case cases[] = {{"a", 10, 1.0f, true}, {"b", 20, 0.5f, true}, {"c", 30, 0.0f, false}};
    std::vector<TextureRef> textures;
    for (const Case& c : cases) {
        textures.push_back(painted(c.name, c.value, &paints));
        image(c.name, textures.back(), c.alpha);
    }
    image("a again", textures[0]);  // one texture under two images is painted once
    GameObject* hidden = scene.createObject("hidden", &canvas->transform());
    hidden->setActive(false);
    auto unseen = painted("unseen", 40, &paints);
    image("under hidden", unseen, 1.0f, hidden);

    CanvasPrep prep;
    prep.paintImages(collectCanvasLayers(scene));
    prep.finish();
    EXPECT_EQ(paints, 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Texture& t = *textures[i];
        EXPECT_EQ(static_cast<bool>(t.paint), !c.shown) << c.name;
        if (!c.shown) {
            EXPECT_TRUE(t.rgba.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(t.rgba.size(), 64u) << c.name;
        EXPECT_EQ(t.rgba[0], c.value) << c.name;
        EXPECT_EQ(t.version, 1u) << "the painter's version bump reaches the texture";
    }
    EXPECT_TRUE(unseen->paint) << "an image under an inactive object is not drawn";
}

TEST_F(CanvasPrepTest, UntilJoinedATextureReadsAsUnpainted) {
    auto t = painted("slow", 7, &paints);
    image("slow", t);
    CanvasPrep prep;
    prep.paintImages(collectCanvasLayers(scene));
    // The drawing thread may meet the texture in the world meanwhile: it finds nothing to paint
    // and no pixels, never a half-written buffer.
    EXPECT_FALSE(t->paint);
    EXPECT_TRUE(t->rgba.empty());
    prep.finish();
    EXPECT_EQ(t->rgba.size(), 64u);
    prep.paintImages(collectCanvasLayers(scene));
    prep.finish();
    EXPECT_EQ(paints, 1) << "a painted texture is not painted again";
}

TEST_F(CanvasPrepTest, TextBitmapsAreHandedOverOnceByKey) {
    CanvasPrep prep;
    std::vector<std::pair<std::string, TextRequest>> texts;
    for (const char* s : {"PLAY", "LEVEL 3"}) {
        TextRequest r;
        r.text = s;
        texts.emplace_back(std::string("key:") + s, r);
    }
    prep.rasterise(std::move(texts), [](const TextRequest& r) {
        TextBitmap b;
        b.width = static_cast<int>(r.text.size());
        b.height = 1;
        b.rgba.assign(static_cast<size_t>(b.width * 4), 255);
        return b;
    });
    prep.finish();
    TextBitmap out;
    ASSERT_TRUE(prep.take("key:LEVEL 3", out));
    EXPECT_EQ(out.width, 7);
    EXPECT_FALSE(prep.take("key:LEVEL 3", out)) << "handed over once";
    EXPECT_FALSE(prep.take("key:QUIT", out));
    prep.paintImages({});  // the next frame starts clean: what was not taken is dropped
    EXPECT_FALSE(prep.take("key:PLAY", out));
}

TEST_F(CanvasPrepTest, TextsRasterisedBeforeTheJoinAreStillHandedOverFrameAfterFrame) {
    // The kept worker is often done long before the drawing thread joins it.
    CanvasPrep prep;
    TextBitmap out;
    for (const char* score : {"120", "135", "150"}) {
        SCOPED_TRACE(score);
        prep.paintImages({});
        std::promise<void> rendered;
        TextRequest r;
        r.text = score;
        prep.rasterise({{score, r}}, [&rendered](const TextRequest& req) {
            TextBitmap b;
            b.width = static_cast<int>(req.text.size());
            b.height = 1;
            b.rgba.assign(static_cast<size_t>(b.width * 4), 255);
            rendered.set_value();
            return b;
        });
        rendered.get_future().wait();
        // Time for the worker to finish its batch, so the join finds it done.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        prep.finish();
        ASSERT_TRUE(prep.take(score, out));
        EXPECT_EQ(out.width, 3);
    }
}

}  // namespace
}  // namespace rf
