// The shop's skin pictures: made when asked for, drawn only when first needed (or by the
// background worker), and the same picture whenever and wherever it is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render.h"
#include "profile/Skins.h"
#include "scene/GameScene.h"
#include "scene/SkinPortrait.h"
#include "support/harness.h"

namespace rf {
namespace {

class SkinPortraitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load(buildGameScene);
        h.step();
        list = h.scene().findIncludingInactive("SkinsList")->getComponent<SkinsListInfo>();
    }
    GameObject& model(int id) { return *list->Skins[static_cast<size_t>(id)]; }
    // The picture drawn at once from the model as it is now.
    std::vector<uint8_t> drawnNow(int id) {
        GameObject* wings = id == 7 ? list->Batman.get() : nullptr;
        return renderModelPicture(model(id), 160, "expected", wings)->rgba;
    }

    test::Harness h;
    SkinsListInfo* list = nullptr;
};

TEST_F(SkinPortraitTest, APictureIsDrawnWhenFirstNeededFromTheModelAsItWasAskedFor) {
    // Plain, painted-surface, clear-shell and bat skins: each picture waits until it is needed.
    for (int id : {0, 1, 3, 7}) {
        SpriteRef picture = skinPicture(id);
        ASSERT_TRUE(picture && picture->texture) << id;
        const TextureRef& t = picture->texture;
        EXPECT_TRUE(t->rgba.empty()) << "the scene build drew skin " << id;
        EXPECT_EQ(t->width, 160);
        const std::vector<uint8_t> expected = drawnNow(id);
        // Whatever happens to the model later, the picture is of the model the shop asked for.
        for (Transform* c : model(id).transform().children())
            c->gameObject()->setActive(false);
        t->ensurePixels();
        ASSERT_EQ(t->rgba.size(), expected.size()) << id;
        EXPECT_TRUE(t->rgba == expected) << "skin " << id << " differs from its eager picture";
        EXPECT_NE(drawnNow(id), expected) << "hiding the model's parts changes a new picture";
    }
}

TEST_F(SkinPortraitTest, PicturesDrawnInTheBackgroundAreTheSame) {
    std::vector<std::vector<uint8_t>> expected;
    for (int id = 0; id < 20; ++id)
        expected.push_back(drawnNow(id));
    drawSkinPicturesInBackground();
    // Taken while the worker is on its way: each is waited for or drawn here, never twice.
    for (int id = 19; id >= 0; --id) {
        const TextureRef& t = skinPicture(id)->texture;
        t->ensurePixels();
        EXPECT_TRUE(t->rgba == expected[static_cast<size_t>(id)]) << "skin " << id;
    }
}

}  // namespace
}  // namespace rf
