// The run flow in the real scene: death and its record, revive, restart, win and the next
// stage, hell runs, and the tower input and camera around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/Config.h"
#include "frontend/UI.h"
#include "gameplay/MainCamera.h"
#include "gameplay/run_fixture.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace rf {
namespace {

using test::FakeAds;
using test::RunFixture;

std::string textOf(const Handle<Text>& t) {
    return t.get() ? t->text : "<none>";
}
// This reads the label's own active flag, and a missing label counts as not shown.
bool shown(const Handle<Text>& t) {
    return t.get() && t->gameObject()->activeSelf();
}

// ---- death ---------------------------------------------------------------------------------

struct DeathCase {
    int storedBest;
    int runScore;
    // A record needs a strictly higher score: 5 against a stored 5 is none, while 1 against 0 is
    // one.
    bool record;
};

class Death : public RunFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Death, ANewRecordIsShownAndSavedWhileThePanelKeepsTheOldBest) {
    const DeathCase c = GetParam();
    // The old best has to be in the store before the launch, so that the run starts with it.
    Prefs::SetInt("bestScore", c.storedBest);
    startFrozenRun(3);
    mc::score = c.runScore;
    // A null piece stops only touch() itself, because a fatal assertion returns from the function
    // it is in. The DEAD check below is what ends the test in that case.
    touch(currentPieceTagged("Fail"));
    ASSERT_EQ(mc::stat, mc::DEAD);
    EXPECT_EQ(shown(ball().newRecord), c.record);
    if (c.record) {
        EXPECT_EQ(textOf(ball().newRecord), "NEW RECORD\n" + std::to_string(c.runScore));
    }
    EXPECT_EQ(textOf(ball().nowScore), std::to_string(c.runScore));
    // For the case 5 and 9, the panel still reads 5 as the best while the store already holds 9
    // and the record label shows 9.
    EXPECT_EQ(textOf(ball().bestScore), std::to_string(c.storedBest));
    EXPECT_EQ(h.prefs().getInt("bestScore", -1), c.record ? c.runScore : c.storedBest);
    EXPECT_EQ(h.prefs().getInt("FailCount", -1), 1);
    EXPECT_TRUE(ball().body->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Scores, Death,
                         ::testing::Values(DeathCase{5, 9, true}, DeathCase{5, 5, false},
                                           DeathCase{5, 3, false}, DeathCase{0, 1, true}));

// ---- revive --------------------------------------------------------------------------------

class Flow : public RunFixture {};

TEST_F(Flow, ReviveStepsBackOneLayerAndSnapsTheTowerToZero) {
    startFrozenRun(3);
    // The angle is held twice, in the tower object and in a static. Both start away from 0 so that
    // the zeros checked after the revive prove a reset of each.
    base().currentAngle = 73.0f;
    Base::currentAngle2 = 73.0f;
    GameObject* piece = currentPieceTagged("Fail");
    ASSERT_NE(piece, nullptr);
    // Moving the index does not affect the contact, since touch() is handed the piece found above
    // whatever layer is current.
    if (ball().currentPlayformId == 0) ball().currentPlayformId = 1;  // room to step back
    const int id = ball().currentPlayformId;
    ball().currentPlayformId = id;
    touch(piece);
    ASSERT_EQ(mc::stat, mc::DEAD);
    const Vec3 ballAt = ball().transform().position();
    // Two are held and one revive is made, so 1 must be left.
    Base::currentReverseMoney = 2;
    ball().Revive();
    EXPECT_EQ(mc::stat, mc::PLAYING);
    EXPECT_EQ(ball().currentPlayformId, id - 1);
    EXPECT_TRUE(ball().isActive);
    EXPECT_FALSE(ball().body->isKinematic);
    ASSERT_TRUE(ball().reviveShield.get());
    EXPECT_TRUE(ball().reviveShield->activeSelf());
    EXPECT_FALSE(ball().restartMenu->activeSelf());
    EXPECT_NEAR(ball().transform().position().y, ballAt.y + 20.0f, 1e-3);
    EXPECT_EQ(Base::currentReverseMoney, 1);
    EXPECT_EQ(base().currentAngle, 0.0f);
    EXPECT_EQ(Base::currentAngle2, 0.0f);
    // The revive has made the body dynamic again. It is frozen before the next frame so that
    // physics cannot move the ball or make contacts of its own.
    freeze();
    h.step();
    // The w of a rotation is the cosine of half its angle: 1 at angle 0, but about 0.80 at the 73
    // degrees set above. The sign is dropped because a quaternion and its negative are the same
    // rotation.
    EXPECT_NEAR(std::fabs(base().transform().localRotation().w), 1.0f, 1e-5)
        << "tower back at angle 0";
}

// ---- restart -------------------------------------------------------------------------------

struct RestartCase {
    int storedLevel;
    double playedSeconds;
    bool advertBox;  // the no-ads box asks for a second interstitial
};

class Restart : public RunFixture, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, ChargesStaminaMayAskForAnAdvertAndReloads) {
    const RestartCase c = GetParam();
    startFrozenRun(c.storedLevel);
    // Installed once the run is under way, so adverts asked for during the launch are not in the
    // count.
    auto ads = FakeAds::install();
    // The clock has to move before the death, because the death already adds the seconds played.
    h.clock().advanceSeconds(c.playedSeconds);
    touch(currentPieceTagged("Fail"));
    ASSERT_EQ(mc::stat, mc::DEAD);
    const int spirit = Base::currentSpirit;
    ASSERT_GT(spirit, 0);
    mc::score = 42;
    // Kept only to compare addresses after the reload; the old object must not be read through it
    // then.
    mc* before = mc::Instance();
    ball().Restart();
    EXPECT_EQ(Base::currentSpirit, spirit - Config::var(Config::EnterUseSpirit));
    EXPECT_EQ(h.prefs().getInt("currentSpirit", -1), Base::currentSpirit);
    // Each case gets one interstitial and the box adds the second. With 20 levels cleared, 2 s of
    // play gives two and 1.5 s gives one; with none cleared, even 10 s gives one.
    EXPECT_EQ(ads->count(FakeAds::Call::Interstitial), c.advertBox ? 2 : 1);
    // State and score are already reset when Restart returns, before any frame has run to load the
    // new scene.
    EXPECT_EQ(mc::stat, mc::WAITTING);
    EXPECT_EQ(mc::score, 0);
    EXPECT_EQ(h.prefs().getInt("sessionsCount", -1), 1);
    h.runSeconds(0.5);
    ASSERT_NE(mc::Instance(), nullptr);
    EXPECT_NE(mc::Instance(), before) << "the scene is built anew";
    EXPECT_EQ(mc::stat, mc::WAITTING);
    EXPECT_EQ(ball().currentPlayformId, 0);
    GameObject* mainstart = h.scene().find("mainstart");
    ASSERT_NE(mainstart, nullptr);
    EXPECT_TRUE(mainstart->activeSelf()) << "the menu waits for play";
}

// ProtectLevel is read from the shipped table; the cases straddle it. The death adds the
// seconds played to the duration and the restart counts them again from the run's start, so
// 1.5 s gives 1 + 1 and 2 s gives 2 + 2.
INSTANTIATE_TEST_SUITE_P(Cases, Restart,
                         ::testing::Values(RestartCase{20, 10.0, true}, RestartCase{20, 2.0, true},
                                           RestartCase{20, 1.5, false},
                                           RestartCase{0, 10.0, false}));

// The restart cases use 20 and 0 levels cleared, which are levels 21 and 1. They lie on either
// side of ProtectLevel only while the table keeps it from 1 to 20, so a table change fails here
// with a clear reason.
TEST_F(Flow, RestartCasesStraddleTheProtectLevel) {
    launch(0);
    const int protect = Config::var(Config::ProtectLevel);
    EXPECT_LT(protect, 21) << "level 21 must be above ProtectLevel for the restart cases";
    EXPECT_GE(protect, 1) << "level 1 must not be above ProtectLevel for the restart cases";
}

// Failures on a level are kept across its restarts, so the builder eases an early level that
// keeps beating the player: after nine failures in a row on level 20, each beyond twice the
// blessing count moves a layer of the hard end of the tower to the easy grade.
TEST_F(Flow, NineFailuresInARowOnLevelTwentyEaseItsTower) {
    // Nineteen cleared levels make this level 20. The stamina is raised from the fixture's default
    // of 5 because every one of the nine restarts charges some.
    launch(19, 30);
    startRun();
    // This must be a copy: each restart builds the scene anew, and a reference into the old tower
    // would not outlive it.
    const auto fresh = base().GradeCount;
    int above2 = 0;
    // Grades 3 to 10 are the hard end that the easing draws from.
    for (size_t g = 3; g <= 10; ++g)
        above2 += fresh[g];
    // Every restart brings a new, moving ball, so each round has to step and freeze again before
    // it makes the deadly contact.
    for (int fail = 1; fail <= 9; ++fail) {
        h.step();
        freeze();
        touch(currentPieceTagged("Fail"));
        ASSERT_EQ(mc::stat, mc::DEAD);
        ASSERT_EQ(h.prefs().getInt("FailCount", -1), fail);
        ball().Restart();
        h.runSeconds(0.5);
        startRun();
        ASSERT_EQ(h.prefs().getInt("FailCount", -1), fail)
            << "a new run of the same level keeps the count";
    }
    // Each pass moves one layer while any is left above grade 2.
    const int passes = std::min(above2, 9 - 2 * Config::var(Config::FailBlessCount));
    // With a blessing count of 3, for example, nine failures give 9 - 6 = 3 passes, or fewer if
    // the tower has fewer than three layers above grade 2. Zero passes would make the checks below
    // hold without any easing.
    ASSERT_GT(passes, 0) << "level 20 needs layers above grade 2 to show the easing";
    const auto& eased = base().GradeCount;
    int easedAbove2 = 0;
    for (size_t g = 3; g <= 10; ++g)
        easedAbove2 += eased[g];
    // Layers are moved and not added: what grade 2 gains the hard grades lose, and grade 1 stays
    // as it was.
    EXPECT_EQ(eased[2], fresh[2] + passes);
    EXPECT_EQ(easedAbove2, above2 - passes);
    EXPECT_EQ(eased[1], fresh[1]);

    // A win clears the count: the next level starts from a fresh tower.
    h.step();
    freeze();
    ball().Win();
    EXPECT_EQ(h.prefs().getInt("FailCount", -1), 0);
}

// ---- win and the next stage ----------------------------------------------------------------

TEST_F(Flow, WinThenNextStageStartsTheNextLevelWithoutTheMenu) {
    startFrozenRun(0);
    mc::score = 17;
    const int last = layerCount() - 1;
    // Jumping straight to the last layer skips the passes between, so the score stays at the 17
    // set above.
    ball().currentPlayformId = last;
    touch(pieceOf(layer(last), "Finish"));
    ASSERT_EQ(mc::stat, mc::EVENT);
    // The finish panel opens some frames after the contact, so the test waits for it, for at most
    // 120 frames.
    ASSERT_TRUE(h.stepUntil([&] { return ball().finishMenu->activeSelf(); }, 120));
    // The label counts from 1, so the run with no levels cleared is called level 1.
    EXPECT_EQ(textOf(ball().finishLevelText), "Level 1 passed");
    ball().NextStage();
    h.step(3);
    // The flag is static and so outlives the scene change; it must be down again once the next run
    // has started.
    EXPECT_FALSE(mc::go2Next);
    EXPECT_EQ(mc::stat, mc::PLAYING) << "the next run starts at once";
    EXPECT_TRUE(ball().isGameStarted);
    EXPECT_EQ(Base::currentLevel, 1);
    EXPECT_EQ(mc::score, 17) << "the score carries over won levels";
    GameObject* menu = h.scene().find("mainstart");
    // Either outcome will do: the menu object is not found, or it is found but inactive.
    EXPECT_TRUE(menu == nullptr || !menu->activeInHierarchy()) << "the menu is skipped";
    EXPECT_FALSE(ball().finishMenu->activeSelf());
}

// A win is stored the moment the ball reaches the finish, before the finish panel's wait or the
// skin box; quitting at once keeps it, and the finish panel does not store it a second time.
struct WinSaveCase {
    int level;     // levels cleared before the run
    bool skinBox;  // the win unlocks a skin, so the "GETSKIN" box holds the sequence
    bool quitAtOnce;
};

class WinSave : public RunFixture, public ::testing::WithParamInterface<WinSaveCase> {};

TEST_P(WinSave, TheWinIsStoredBeforeAnyWaitOrBoxAndOnlyOnce) {
    const WinSaveCase c = GetParam();
    startFrozenRun(c.level);
    const int spirit = Base::currentSpirit;
    const int max = Config::var(Config::SpiritMax);
    // The gift stops at the maximum but never lowers stamina already above it. With a maximum of
    // 10 and a gift of 2, 5 becomes 7, 9 becomes 10 and 12 stays 12.
    const int expectedSpirit =
        std::max(spirit, std::min(spirit + Config::var(Config::FinishGiveSpirit), max));
    const int last = layerCount() - 1;
    ball().currentPlayformId = last;
    touch(pieceOf(layer(last), "Finish"));
    ASSERT_EQ(mc::stat, mc::EVENT);
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->messagebox->activeSelf(), c.skinBox);
    if (c.quitAtOnce) {
        // Relaunching right after the contact leaves no frame for the panel or the box, so the
        // values below can only come from what the contact itself stored.
        h.relaunch();
    } else {
        if (c.skinBox) ball().startRoutine(ball().NextLevel());  // as the box's answer does
        ASSERT_TRUE(h.stepUntil([&] { return ball().finishMenu->activeSelf(); }, 120));
        // Two more seconds with the panel open give a second save time to happen; it would show
        // below as a level one too high.
        h.runSeconds(2.0);
        EXPECT_EQ(textOf(ball().finishLevelText),
                  "Level " + std::to_string(c.level + 1) + " passed");
    }
    EXPECT_EQ(h.prefs().getInt("currentLevel", -1), c.level + 1);
    EXPECT_EQ(Base::currentLevel, c.level + 1);
    EXPECT_EQ(h.prefs().getInt("currentSpirit", -1), expectedSpirit);
    EXPECT_EQ(h.prefs().getInt("FailCount", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinSave,
                         ::testing::Values(WinSaveCase{0, false, true}, WinSaveCase{4, true, true},
                                           WinSaveCase{0, false, false},
                                           WinSaveCase{4, true, false}));

TEST_F(Flow, AHellStageWinIsStoredAtOnce) {
    launch(3);
    // The stage is started directly and not through the hell box, so three cleared levels are
    // enough here.
    startRun(2);
    h.step();
    freeze();
    const int last = layerCount() - 1;
    ball().currentPlayformId = last;
    touch(pieceOf(layer(last), "Finish"));
    ASSERT_EQ(mc::stat, mc::EVENT);
    // No frame runs between the contact and the relaunch, so the 100 must have been stored by the
    // contact.
    h.relaunch();
    EXPECT_EQ(Base::getHellData(2), 100);
}

// ---- hell runs -----------------------------------------------------------------------------

class HellDeath : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HellDeath, PercentageRecordIsCappedAtOneHundred) {
    launch(3);
    startRun(1);
    h.step();
    freeze();
    ASSERT_EQ(Base::GameMode, 1);
    GameObject* fail = currentPieceTagged("Fail");
    ASSERT_NE(fail, nullptr);
    const int n = layerCount();
    // Negative parameters count from the finish layer: with 21 layers, -1 gives index 20 and -2
    // gives 21. Other values are the index itself.
    const int id = GetParam() < 0 ? n - 1 + (-GetParam() - 1) : GetParam();
    // The index is set after the search for the piece, because currentPieceTagged moves it to the
    // layer it finds.
    ball().currentPlayformId = id;
    touch(fail);
    ASSERT_EQ(mc::stat, mc::DEAD);
    // Integer division rounds down. With 21 layers, index 2 gives 200 / 20 = 10, index 20 gives
    // 100, and index 21 gives 105, which the next line caps at 100.
    int p = id * 100 / (n - 1);
    if (p > 99) p = 100;
    EXPECT_EQ(textOf(ball().nowScore), std::to_string(p) + "%");
    // The store holds no earlier record for this stage, so the best equals the share just reached.
    EXPECT_EQ(textOf(ball().bestScore), std::to_string(p) + "%");
    EXPECT_EQ(Base::getHellData(1), p);
    EXPECT_LE(Base::getHellData(1), 100);
    EXPECT_FALSE(ball().reviveBTN->activeSelf());
}

// -1: the finish layer; -2: one past it (an index the frame step can see after a smash).
INSTANTIATE_TEST_SUITE_P(Layers, HellDeath, ::testing::Values(2, -1, -2));

// ---- tower input ---------------------------------------------------------------------------

class Swipe : public RunFixture {
  protected:
    // Angle and speed are cleared after the start so that each test measures its turn from zero.
    void SetUp() override {
        startFrozenRun(3);
        base().currentAngle = 0;
        base().currentAngleSpeed = 0;
    }
    float w() { return static_cast<float>(Screen::width); }
    // Every pointer position uses this one height, so the drags are purely horizontal.
    float y() { return static_cast<float>(Screen::height) * 0.6f; }
};

TEST_F(Swipe, OneScreenWidthTurnsTheTowerByRotateSpeedAgainstTheFinger) {
    const float step = base().maxRotSpeed * 0.5f;
    // Rounding means the drag may miss the full width by a little, so the expected angle uses step
    // * frames and not the width.
    const int frames = static_cast<int>(std::round(w() / step));
    h.input().press({0, y()});
    // The press gets a frame of its own, so the first move is measured from x = 0.
    h.step();
    for (int i = 1; i <= frames; ++i) {
        h.input().moveTo({step * static_cast<float>(i), y()});
        h.step();
    }
    // A drag to the right gives a negative angle, hence the minus sign.
    EXPECT_NEAR(base().currentAngle, -base().rotateSpeed * (step * frames) / w(), 1e-2);
    EXPECT_EQ(Base::currentAngle2, base().currentAngle);
}

TEST_F(Swipe, PressAndReleaseInPlaceNeitherTurnsNorFlings) {
    h.input().press({w() / 2, y()});
    h.step();
    h.input().release();
    h.step(10);
    EXPECT_EQ(base().currentAngle, 0.0f);
    EXPECT_EQ(base().currentAngleSpeed, 0.0f);
}

TEST_F(Swipe, ReleaseWhileMovingFlingsAndTheFlingDecays) {
    h.input().press({100, y()});
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.input().moveTo({100 + 40.0f * static_cast<float>(i), y()});
        h.step();
    }
    const float perFrame = -(40.0f / w()) * base().rotateSpeed;
    // Released 40 px further on: the fling is 6 times the last four per-frame turns.
    h.input().push({false, {100 + 40.0f * 7, y()}, 0});
    h.step();
    const float afterRelease = base().currentAngleSpeed;
    // The frame of the release already decays the fling once, by 5/60. At a width of 1080 and a
    // rotateSpeed of 360, a frame turns about -13.3, so the fling is 24 times that, -320, and
    // about -293 after the decay.
    EXPECT_NEAR(afterRelease, 6.0f * 4 * perFrame * (1 - 5.0f / 60.0f), 0.5f);
    const float angle = base().currentAngle;
    h.runSeconds(1.0);
    EXPECT_LT(base().currentAngle, angle) << "the fling keeps turning the same way";
    // Sixty frames that each keep 55/60 of the speed leave about 0.5 percent of it, which is under
    // the 1 percent allowed.
    EXPECT_LT(std::fabs(base().currentAngleSpeed), 0.01f * std::fabs(afterRelease));
}

TEST_F(Swipe, ReleaseWithTheFingerAtRestGivesNoFling) {
    h.input().press({100, y()});
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.input().moveTo({100 + 40.0f * static_cast<float>(i), y()});
        h.step();
    }
    // The drag is the same as in the fling test, but here the release frame sees no movement, and
    // that alone must cancel the fling.
    h.input().release();  // at the last position
    h.step();
    EXPECT_EQ(base().currentAngleSpeed, 0.0f);
}

TEST_F(Swipe, SlowDragTurnsButAddsNothingToTheFling) {
    // A per-frame move at or below minSwipeDistX of the width is kept out of the fling.
    const float px = std::max(1.0f, std::floor(base().minSwipeDistX * w()));
    // Rounding down keeps the move within the limit: 0.005 of 1080 is 5.4, so 5 px. Only the
    // minimum of one pixel can exceed it, on a narrow screen, and then no move is slow enough to
    // test.
    if (px / w() > base().minSwipeDistX) GTEST_SKIP() << "minSwipeDistX below a pixel";
    h.input().press({100, y()});
    h.step();
    for (int i = 1; i <= 6; ++i) {
        h.input().moveTo({100 + px * static_cast<float>(i), y()});
        h.step();
    }
    // The slow drag must still turn the tower, or the empty history below would prove nothing.
    EXPECT_LT(base().currentAngle, 0.0f);
    for (float v : base().speedHistory)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(Swipe, PointerIgnoredWhileDead) {
    touch(currentPieceTagged("Fail"));
    ASSERT_EQ(mc::stat, mc::DEAD);
    h.input().press({100, y()});
    h.step();
    // A drag of 300 px would turn a live tower well away from the 0 that SetUp left.
    h.input().moveTo({400, y()});
    h.step();
    EXPECT_EQ(base().currentAngle, 0.0f);
}

// ---- camera --------------------------------------------------------------------------------

TEST_F(Flow, CameraFollowsTheBallDownButNeverUp) {
    startFrozenRun(3);
    MainCamera* cam = MainCamera::Instance();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->isFolloving);
    const float camY = cam->transform().position().y;
    Vec3 p = ball().transform().position();
    p.y = camY + 30.0f;  // high above the camera
    ball().transform().setPosition(p);
    h.step();
    EXPECT_FLOAT_EQ(cam->transform().position().y, camY);
    // This height puts the camera's target 40 below where it stands, so it has to move down to
    // meet the check.
    p.y = camY - cam->Yoffset - 40.0f;
    ball().transform().setPosition(p);
    h.step();
    EXPECT_NEAR(cam->transform().position().y, p.y + cam->Yoffset, 1e-3);
    EXPECT_FLOAT_EQ(cam->transform().position().z, -50.0f);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 0.0f);
}

TEST_F(Flow, ShakeEndsWithTheViewportExactlyWhole) {
    startFrozenRun(3);
    MainCamera* cam = MainCamera::Instance();
    ASSERT_TRUE(cam && cam->selfCamera.get());
    cam->shake(3.0f, 0.26f);
    // At 60 frames a second 0.26 s is about 16 frames, so the shake is still on after 5 and over
    // after 25.
    h.step(5);
    EXPECT_TRUE(cam->isshakeCamera);
    h.step(20);
    EXPECT_FALSE(cam->isshakeCamera);
    const Rect r = cam->selfCamera->rect;
    // The comparisons are exact on purpose: a viewport left even slightly off would stay so after
    // the shake.
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.width, 1.0f);
    EXPECT_EQ(r.height, 1.0f);
    // The timer is back at its full length and the level is kept, ready for another shake.
    EXPECT_FLOAT_EQ(cam->shakeTime, cam->setShakeTime);
    EXPECT_FLOAT_EQ(cam->shakeLevel, 3.0f);
}

class SmashShake : public RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SmashShake, OnlyWithVibrationOn) {
    const int vibrate = GetParam();
    startFrozenRun(3);
    Base::vibrateOn = vibrate;
    ball().isGlass = 1;
    MainCamera* cam = MainCamera::Instance();
    // Cleared first, so that only the contact below can set it.
    cam->isshakeCamera = false;
    // With three levels cleared a ring is worth 4, so the streak stands at 16.
    ball().scoreInRow = 4 * ringValue();
    touch(currentPieceTagged("Untagged"));
    EXPECT_EQ(cam->isshakeCamera, vibrate == 1);
}

INSTANTIATE_TEST_SUITE_P(Vibration, SmashShake, ::testing::Values(1, 0));

}  // namespace
}  // namespace rf
