// The reward pop-ups: at most three alive per kind, the oldest replaced by a fourth, pictures by
// reward name, and the self-removal once the pop-up's clip has played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/NewAddCoreText.h"
#include "frontend/NewAddNanGuaReward.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace rf {
namespace {

// Builds a small scene with one score list and one reward list, whose pop-up templates are made in
// code, and checks how the lists grow, drop their oldest entry and empty again. Every copy made by
// popup() carries a clip called "fly" of this length and a HideOnAnimationEnd that watches it, so
// the length decides when a pop-up goes. Handles turn null once an object is destroyed, which is
// how the tests tell hidden from gone.
constexpr float kClipSeconds = 0.5f;

class PopupTest : public ::testing::Test {
  protected:
    test::Harness h;
    bool clipPlaysOnStart = true;  // read by the templates when a copy is made
    std::vector<SpriteRef> pictures;

    PopupTest() {
        // The order matters: tests name pictures by index, such as 4 for "frank" and 5 for
        // "lihua", and compare the shared pointers, not the contents.
        for (const char* n :
             {"boost", "flash", "spirit", "revivemoney", "frank", "lihua", "vampire"}) {
            pictures.push_back(std::make_shared<Sprite>(Sprite{n, nullptr}));
        }
    }

    // A pop-up: the widget, a clip player with one clip, and the self-removal watching that clip.
    template <class Widget>
    Template popup(const char* name) {
        // The builder runs later, once per copy, and keeps the fixture pointer and the bare name
        // pointer. Both must outlive the template, so names are passed as string literals.
        return Template(name, [this, name](Scene& s) {
            GameObject* root = s.createObject(name);
            root->addComponent<Widget>();
            auto* anim = root->addComponent<Animation>();
            anim->clips["fly"] = AnimationClip{"fly", kClipSeconds};
            anim->defaultClip = "fly";
            anim->playOnStart = clipPlaysOnStart;
            auto* hide = root->addComponent<HideOnAnimationEnd>();
            hide->anim = anim;
            // Must match the clip's key above, or the self-removal would be watching a clip that
            // is not the one playing.
            hide->strName = "fly";
            return root;
        });
    }

    void load() {
        // The scene builder captures the fixture, so pictures and clipPlaysOnStart are the
        // fixture's own at the time they are used.
        h.load([this](Scene& s) {
            s.createObject("Score")->addComponent<NewAddCoreText>()->m_template =
                popup<Text>("ScorePopup");
            auto* rewards = s.createObject("Rewards")->addComponent<NewAddNanGuaReward>();
            rewards->m_template = popup<Image>("RewardPopup");
            rewards->m_SpriteList = pictures;
        });
        h.step();
    }
    NewAddCoreText* scores() { return h.scene().findObjectOfType<NewAddCoreText>(); }
    NewAddNanGuaReward* rewards() { return h.scene().findObjectOfType<NewAddNanGuaReward>(); }
};

std::vector<std::string> texts(const std::vector<Handle<GameObject>>& list) {
    std::vector<std::string> out;
    for (const auto& hnd : list)
        out.push_back(hnd ? hnd->getComponent<Text>()->text : "<gone>");
    return out;
}

TEST_F(PopupTest, AFourthScorePopupReplacesTheOldest) {
    load();
    NewAddCoreText* s = scores();
    for (int n : {1, 2, 3})
        s->AddText(n);
    Handle<GameObject> first = s->_ListAddScore.front();
    // The raw pointer is good only until the next step, because the object is destroyed at the end
    // of the frame. The handle can be asked afterwards.
    GameObject* firstObject = first.get();
    EXPECT_EQ(texts(s->_ListAddScore), (std::vector<std::string>{"+1", "+2", "+3"}));
    s->AddText(40);
    EXPECT_EQ(texts(s->_ListAddScore), (std::vector<std::string>{"+2", "+3", "+40"}));
    EXPECT_FALSE(firstObject->activeSelf()) << "the oldest pop-up is hidden at once";
    h.step();
    EXPECT_FALSE(first) << "and destroyed by the end of the frame";
    // The parent has to lose the fourth child too, not only the list its entry.
    EXPECT_EQ(h.scene().find("Score")->transform().childCount(), 3u);
}

TEST_F(PopupTest, AFourthRewardPopupReplacesTheOldest) {
    load();
    NewAddNanGuaReward* r = rewards();
    for (const char* n : {"boost", "flash", "spirit"})
        r->Add(n);
    Handle<GameObject> first = r->_List.front();
    r->Add("frank");
    ASSERT_EQ(r->_List.size(), 3u);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(r->_List.back()->getComponent<Image>()->sprite, pictures[4]);
    // After "boost" is dropped the front is "flash", picture 1, and the new "frank" is at the
    // back.
    EXPECT_EQ(r->_List.front()->getComponent<Image>()->sprite, pictures[1]);
    h.step();
    EXPECT_FALSE(first);
}

TEST_F(PopupTest, RewardPicturesByName) {
    load();
    struct Row {
        const char* name;
        int picture;
    };
    // Names outside the known seven, the empty one included, fall back to picture 5, the one for
    // "lihua". Matching is case-sensitive, so "Vampire" falls back as well.
    const Row rows[] = {{"boost", 0},   {"flash", 1}, {"spirit", 2},  {"revivemoney", 3},
                        {"frank", 4},   {"lihua", 5}, {"vampire", 6}, {"ticket", 5},
                        {"Vampire", 5}, {"", 5}};
    for (const Row& row : rows) {
        rewards()->Add(row.name);
        // The newest entry is at the back, even when adding it has pushed out the oldest.
        EXPECT_EQ(rewards()->_List.back()->getComponent<Image>()->sprite,
                  pictures[static_cast<size_t>(row.picture)])
            << '"' << row.name << '"';
    }
}

TEST_F(PopupTest, AMissingPictureLeavesTheTemplatePicture) {
    load();
    // Indices 0 to 4 remain, so 6 for "vampire" lies past the end. The template's image has no
    // sprite, hence the null below.
    rewards()->m_SpriteList.resize(5);  // no "lihua", no "vampire"
    rewards()->Add("vampire");
    EXPECT_EQ(rewards()->_List.back()->getComponent<Image>()->sprite, nullptr);
}

TEST_F(PopupTest, APopupLeavesItsListWhenItsClipHasPlayed) {
    load();
    scores()->AddText(5);
    rewards()->Add("spirit");
    Handle<GameObject> score = scores()->_ListAddScore.front();
    Handle<GameObject> reward = rewards()->_List.front();
    // Half the clip is 0.25 seconds, early enough that neither pop-up may have left.
    h.runSeconds(kClipSeconds / 2);
    EXPECT_EQ(scores()->_ListAddScore.size(), 1u) << "still playing";
    EXPECT_EQ(rewards()->_List.size(), 1u);
    EXPECT_TRUE(h.stepUntil([&] { return !score && !reward; }, 60));
    EXPECT_TRUE(scores()->_ListAddScore.empty());
    EXPECT_TRUE(rewards()->_List.empty());
}

TEST_F(PopupTest, PopupsReplacedAndExpiredLeaveNothingBehind) {
    load();
    for (int n = 1; n <= 7; ++n) {
        scores()->AddText(n);
        rewards()->Add("boost");
        // The few frames between rounds make replacement and expiry overlap, so an entry can leave
        // its list by either way.
        h.step(4);
    }
    h.runSeconds(kClipSeconds * 2);
    EXPECT_TRUE(scores()->_ListAddScore.empty());
    EXPECT_TRUE(rewards()->_List.empty());
    // Child counts catch an object that left its list but stayed in the scene.
    EXPECT_EQ(h.scene().find("Score")->transform().childCount(), 0u);
    EXPECT_EQ(h.scene().find("Rewards")->transform().childCount(), 0u);
}

TEST_F(PopupTest, APopupWhoseClipNeverStartedStays) {
    // Set before the pop-up is added, as the template reads it for each copy.
    clipPlaysOnStart = false;
    load();
    scores()->AddText(5);
    // Four clip lengths, 2 seconds, pass without removal: the end of playing counts, not the time
    // alive.
    h.runSeconds(kClipSeconds * 4);
    EXPECT_EQ(scores()->_ListAddScore.size(), 1u);
    EXPECT_TRUE(scores()->_ListAddScore.front());
}

TEST_F(PopupTest, APopupUnderAnotherParentStillRemovesItself) {
    load();
    // This parent has neither of the two list components, so the removal must work without a list
    // to leave.
    GameObject* plain = h.scene().createObject("Plain");
    Handle<GameObject> copy = h.scene().instantiate(popup<Text>("Loose"), &plain->transform());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(h.stepUntil([&] { return !copy; }, 60));
}

TEST_F(PopupTest, SceneHelpersPlayOnStartAndShowOnClick) {
    h.load([](Scene& s) {
        GameObject* go = s.createObject("Panel");
        auto* anim = go->addComponent<Animation>();
        anim->clips["idle"] = AnimationClip{"idle", 1.0f, true};
        anim->clips["open"] = AnimationClip{"open", 1.0f};
        // The default clip would start by itself, so the test shows that PlayAnimationOnstart
        // takes over with "open".
        anim->defaultClip = "idle";
        anim->playOnStart = true;
        auto* p = go->addComponent<PlayAnimationOnstart>();
        p->m_anim = anim;
        p->m_name = "open";

        GameObject* hidden = s.createObject("Hidden");
        hidden->setActive(false);
        auto* button = s.createObject("Show")->addComponent<Button>();
        auto* target = hidden->addComponent<ActiveSelf>();
        // Inside the lambda, h is the handle to the target and not the harness of the fixture.
        button->addPersistentListener([h = Handle<ActiveSelf>(target)] { h->OnClick(); });
    });
    h.step();
    Animation* anim = h.scene().findObjectOfType<Animation>();
    EXPECT_TRUE(anim->isPlaying("open"));
    EXPECT_FALSE(anim->isPlaying("idle"));

    GameObject* hidden = h.scene().findIncludingInactive("Hidden");
    ASSERT_FALSE(hidden->activeSelf());
    h.scene().findObjectOfType<Button>()->click();
    EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
}  // namespace rf
