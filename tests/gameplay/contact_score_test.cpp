// Contacts, layer passes and the run score in the real scene: one contact or one pass at a time
// on a frozen ball.
#include <gtest/gtest.h>

#include "data/Config.h"
#include "gameplay/run_fixture.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "scene/RingRecipe.h"

namespace rf {
namespace {

using test::RunFixture;

// ---- the worked example --------------------------------------------------------------------

struct ExampleCase {
    // One parameter sets the level and with it the ring value, so the same sequence is checked at
    // two scales.
    int storedLevel;  // levels cleared; the ring value is one more
    int expectedScore;
};

// Combines the run fixture with a parameter. RunFixture supplies the helpers used throughout:
// startFrozenRun, touch, passCurrentLayer and the layer and piece lookups.
class WorkedExample : public RunFixture, public ::testing::WithParamInterface<ExampleCase> {};

// Bounce on a layer, fall through it and three more (+1 +1 +2 +3 ring values), then smash the
// next one while charged (+4): 11 ring values.
TEST_P(WorkedExample, BouncePassFourSmashScoresElevenRingValues) {
    startFrozenRun(GetParam().storedLevel);
    const int rv = ringValue();
    ASSERT_EQ(rv, GetParam().storedLevel + 1);
    GameObject* safe = currentPieceTagged("Untagged");
    ASSERT_NE(safe, nullptr);
    const int first = ball().currentPlayformId;
    // The four passes and the smash use up layers first to first + 4. Layer first + 5 must still
    // lie before the finish ring, which is the last layer.
    ASSERT_LT(first + 5, layerCount() - 1) << "tower too short for the example";
    mc::score = 0;
    // A bounce sets the streak to one ring value and scores nothing, which is why the first pass
    // below brings the total to exactly one.
    touch(safe);
    EXPECT_EQ(ball().scoreInRow, rv);
    EXPECT_TRUE(ball().setUpvelocity);
    // Totals and streaks in ring values. After the first pass, each pass scores the streak as it
    // stood and then raises it by one: the second adds 1 (total 2), the third adds 2 (total 4),
    // the fourth adds 3 (total 7).
    const int expectedAfterPass[] = {1, 2, 4, 7};
    const int expectedStreak[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        // Before the first pass the ball still remembers the piece it bounced on, and that piece
        // is still attached to its layer.
        if (i == 0) {
            EXPECT_EQ(ball().currentPlatform.get(), safe);
            EXPECT_EQ(safe->transform().parent(), &currentLayer()->transform());
        }
        passCurrentLayer();
        EXPECT_EQ(mc::score, expectedAfterPass[i] * rv) << "pass " << i + 1;
        EXPECT_EQ(ball().scoreInRow, expectedStreak[i] * rv) << "pass " << i + 1;
        EXPECT_EQ(ball().currentPlayformId, first + i + 1);
    }
    // Four ring values are enough to charge the ball, so the next contact with a new piece smashes
    // instead of bouncing.
    EXPECT_TRUE(ball().isCharged());
    liftAboveCurrent();
    // Takes a safe piece if the layer has one and otherwise a deadly one. Both are smashed, but
    // they score differently: 7 + 4 = 11 ring values against 7 + 1 = 8.
    GameObject* next = pieceOf(currentLayer(), "Untagged");
    if (!next) next = pieceOf(currentLayer(), "Fail");
    ASSERT_NE(next, nullptr);
    const bool deadly = next->tag() == "Fail";
    touch(next);
    EXPECT_EQ(mc::stat, mc::PLAYING);
    // A smash moves the ball's layer index on by one, just as a pass does: four passes and one
    // smash make five.
    EXPECT_EQ(ball().currentPlayformId, first + 5);
    EXPECT_EQ(Base::forceCount, 1);
    // A deadly piece resets the streak before the smash scores it (one ring value).
    EXPECT_EQ(mc::score, (deadly ? 8 : 11) * rv);
    // Compares with literal totals as well, so the result doesn't rest on ringValue() alone: 11 ×
    // 1 = 11 for the first row and 11 × 5 = 55 for the second.
    if (!deadly) {
        EXPECT_EQ(mc::score, GetParam().expectedScore);
    }
    EXPECT_EQ(ball().scoreInRow, rv);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorkedExample,
                         ::testing::Values(ExampleCase{0, 11}, ExampleCase{4, 55}));

// ---- streaks -------------------------------------------------------------------------------

struct StreakCase {
    // The ball is warm from a streak of three ring values and charged from four. A charged ball
    // still counts as warm.
    int passes;
    bool warm, charged;
};

class Streak : public RunFixture, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(Streak, PassesAfterABounceWarmThenChargeTheBall) {
    startFrozenRun(2);
    // The bounce gives the streak a known start of one ring value. The first pass leaves it there,
    // so n passes end at n ring values.
    touch(currentPieceTagged("Untagged"));
    for (int i = 0; i < GetParam().passes; ++i)
        passCurrentLayer();
    liftAboveCurrent();
    h.step();  // the frame step shows the trails
    EXPECT_EQ(ball().scoreInRow, GetParam().passes * ringValue());
    EXPECT_EQ(ball().isWarm(), GetParam().warm);
    EXPECT_EQ(ball().isCharged(), GetParam().charged);
    ASSERT_TRUE(ball().littleTrail.get() && ball().bigTrail.get());
    EXPECT_EQ(ball().bigTrail->activeSelf(), GetParam().charged);
    // The two trails exclude each other: at four passes the ball is both warm and charged, but
    // only the big trail shows.
    EXPECT_EQ(ball().littleTrail->activeSelf(), GetParam().warm && !GetParam().charged);
}

INSTANTIATE_TEST_SUITE_P(Passes, Streak,
                         ::testing::Values(StreakCase{1, false, false}, StreakCase{2, false, false},
                                           StreakCase{3, true, false}, StreakCase{4, true, true}));

// ---- single contacts -----------------------------------------------------------------------

class Contact : public RunFixture {};

struct SmashCase {
    const char* tag;
    int scoredRingValues;  // a safe piece scores the streak, a deadly one a single ring value
};

// Runs the same charged contact on a safe and on a deadly piece. Both break the layer and keep the
// run going, and only the score differs.
class ChargedSmash : public RunFixture, public ::testing::WithParamInterface<SmashCase> {};

TEST_P(ChargedSmash, BreaksTheCurrentLayerInsteadOfBouncing) {
    startFrozenRun(3);
    const int rv = ringValue();
    GameObject* piece = currentPieceTagged(GetParam().tag);
    ASSERT_NE(piece, nullptr) << "no " << GetParam().tag << " piece on this tower";
    // Fetched before the contact, because the smash advances currentPlayformId and currentLayer()
    // would then return the next layer.
    GameObject* smashed = currentLayer();
    const int id = ball().currentPlayformId;
    mc::score = 0;
    // Sets the streak directly to the smallest charged value. With level 3 stored the ring value
    // is 4, so the streak is 16: a safe piece scores 16 and a deadly one 4.
    ball().scoreInRow = 4 * rv;
    touch(piece);
    EXPECT_EQ(mc::stat, mc::PLAYING);
    EXPECT_EQ(mc::score, GetParam().scoredRingValues * rv);
    EXPECT_EQ(ball().currentPlayformId, id + 1);
    EXPECT_EQ(ball().scoreInRow, rv);
    EXPECT_EQ(Base::forceCount, 1);
    EXPECT_TRUE(ball().setUpvelocity);
    // The layer is hidden some time after the contact, not in the same call, so the run has to go
    // on before the check.
    h.runSeconds(1.2);
    EXPECT_FALSE(smashed->activeSelf()) << "the smashed layer is hidden once it has broken";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ChargedSmash,
                         ::testing::Values(SmashCase{"Untagged", 4}, SmashCase{"Fail", 1}));

TEST_F(Contact, SecondContactWithTheSamePieceIsAPlainBounceWhateverTheStreak) {
    startFrozenRun(3);
    const int rv = ringValue();
    GameObject* piece = currentPieceTagged("Untagged");
    // The first contact makes this piece the ball's current platform, which is what lets the
    // second one be recognised as a repeat.
    touch(piece);
    const int id = ball().currentPlayformId;
    const int score = mc::score;
    // Cleared by hand so that the check below proves the second contact sets it again.
    ball().setUpvelocity = false;
    ball().scoreInRow = 6 * rv;  // charged
    touch(piece);
    EXPECT_EQ(ball().currentPlayformId, id);
    EXPECT_EQ(mc::score, score);
    // Even a charged streak does not break the layer on a repeated contact. It scores nothing and
    // falls back to one ring value.
    EXPECT_EQ(Base::forceCount, 0);
    EXPECT_EQ(ball().scoreInRow, rv);
    EXPECT_TRUE(ball().setUpvelocity);
    EXPECT_EQ(mc::stat, mc::PLAYING);
}

TEST_F(Contact, UnchargedDeadlyPieceKills) {
    startFrozenRun(3);
    touch(currentPieceTagged("Fail"));
    EXPECT_EQ(mc::stat, mc::DEAD);
    EXPECT_EQ(ball().scoreInRow, ringValue()) << "the contact after Fail sets one ring value";
    ASSERT_TRUE(ball().restartMenu.get());
    EXPECT_TRUE(ball().restartMenu->activeSelf());
}

TEST_F(Contact, ReviveShieldTurnsADeadlyContactIntoABreak) {
    startFrozenRun(3);
    GameObject* piece = currentPieceTagged("Fail");
    ASSERT_NE(piece, nullptr);
    GameObject* l = currentLayer();
    ASSERT_TRUE(ball().reviveShield.get());
    // The shield is good for one contact: the deadly touch leaves the run playing but switches the
    // shield off.
    ball().reviveShield->setActive(true);
    touch(piece);
    EXPECT_EQ(mc::stat, mc::PLAYING);
    EXPECT_FALSE(ball().reviveShield->activeSelf());
    h.step();
    EXPECT_NE(piece->transform().parent(), &l->transform()) << "the layer's pieces fly off";
    h.runSeconds(1.2);
    EXPECT_FALSE(l->activeSelf());
}

TEST_F(Contact, FinishWhileChargedWins) {
    startFrozenRun(0);
    const int last = layerCount() - 1;
    GameObject* finish = pieceOf(layer(last), "Finish");
    ASSERT_NE(finish, nullptr);
    // Moves the ball's index straight to the finish ring instead of playing down to it.
    ball().currentPlayformId = last;
    // Far above the four ring values that charge the ball, so the test shows that the finish takes
    // precedence over a smash: no forced break is counted and the streak drops to zero instead of
    // one ring value.
    ball().scoreInRow = 10 * ringValue();
    touch(finish);
    EXPECT_EQ(mc::stat, mc::EVENT);
    EXPECT_EQ(ball().scoreInRow, 0);
    EXPECT_EQ(Base::forceCount, 0);
    EXPECT_TRUE(mc::go2Next);
    // The win is not complete at the contact. The menu appears some frames later, and by then the
    // new level is in both Base and the stored preferences, and the state has left EVENT.
    ASSERT_TRUE(h.stepUntil([&] { return ball().finishMenu->activeSelf(); }, 120));
    EXPECT_EQ(Base::currentLevel, 1);
    EXPECT_EQ(h.prefs().getInt("currentLevel", -1), 1);
    EXPECT_EQ(mc::stat, mc::WAITTING);
    // Longer than the 1.2 seconds in which a smashed layer is gone in the tests above, so a late
    // break would be noticed.
    h.runSeconds(2.0);
    EXPECT_TRUE(layer(last)->activeSelf()) << "the finish ring never breaks";
}

// ---- boost and flash -----------------------------------------------------------------------

class Boost : public RunFixture, public ::testing::WithParamInterface<int> {};

// From a streak of s ring values, five cycles score (s+1) + ... + (s+5) ring values.
TEST_P(Boost, FiveCyclesBreakFiveLayersWithAGrowingStreak) {
    startFrozenRun(2);
    const int rv = ringValue();
    const int s = GetParam();
    ASSERT_LT(6, layerCount() - 1);
    liftAboveCurrent();
    const int id = ball().currentPlayformId;
    mc::score = 0;
    ball().scoreInRow = s * rv;
    // Unlike a pass, each boost cycle raises the streak before scoring it. With a ring value of 3,
    // a start of 1 gives (2+3+4+5+6) × 3 = 60 and a start of 3 gives (4+5+6+7+8) × 3 = 90.
    ball().Boost();
    EXPECT_TRUE(ball().isInBoost);
    ASSERT_TRUE(h.stepUntil([&] { return !ball().isInBoost; }, 120));
    int expected = 0;
    for (int k = 1; k <= 5; ++k)
        expected += (s + k) * rv;
    EXPECT_EQ(mc::score, expected);
    EXPECT_EQ(ball().currentPlayformId, id + 5);
    // Each cycle counts as one forced break, while the stored BoostCount goes up once for the
    // whole boost.
    EXPECT_EQ(Base::forceCount, 5);
    EXPECT_EQ(h.prefs().getInt("BoostCount", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Streaks, Boost, ::testing::Values(1, 3));

TEST_F(Contact, FlashSlowsTheFallUntilTheNextContact) {
    startFrozenRun(3);
    liftAboveCurrent();
    const int id = ball().currentPlayformId;
    ball().Flash();
    Rigidbody* rb = ball().body.get();
    EXPECT_FLOAT_EQ(rb->drag, 6.2f);
    // The flash time runs down in seconds and reaches zero by itself if no contact ends the flash
    // first.
    EXPECT_FLOAT_EQ(ball().flashTime, 3.6f);
    ASSERT_TRUE(ball().psFlash.get());
    EXPECT_TRUE(ball().psFlash->activeSelf());
    h.step(30);
    EXPECT_FLOAT_EQ(rb->drag, 6.2f) << "the flash holds its drag";
    EXPECT_EQ(ball().currentPlayformId, id) << "a flash does not count the layer itself";
    // Charged and warm trails stay hidden during a flash.
    ball().scoreInRow = 5 * ringValue();
    h.step();
    EXPECT_FALSE(ball().bigTrail->activeSelf());
    EXPECT_FALSE(ball().littleTrail->activeSelf());
    // Back below the charge, so the contact that follows is a bounce and not a smash.
    ball().scoreInRow = ringValue();
    GameObject* below = nullptr;
    // Searches downwards for the first layer with a safe piece, as a layer may have none. The
    // finish ring is left out because touching it would win the run.
    for (int i = id + 1; i < layerCount() - 1 && !below; ++i)
        below = pieceOf(layer(i), "Untagged");
    ASSERT_NE(below, nullptr);
    touch(below);
    EXPECT_EQ(ball().flashTime, 0.0f);
    // The drag goes back to whatever the schedule gives at this point, not to a fixed number.
    EXPECT_FLOAT_EQ(rb->drag, ball().scheduleDrag());
    EXPECT_FALSE(ball().psFlash->activeSelf());
}

TEST_F(Contact, FlashRunsOutByItself) {
    startFrozenRun(3);
    liftAboveCurrent();
    ball().Flash();
    // Slightly more than the 3.6 seconds a flash lasts.
    h.runSeconds(3.7);
    EXPECT_EQ(ball().flashTime, 0.0f);
    EXPECT_NE(ball().body->drag, 6.2f);
}

// ---- pickups -------------------------------------------------------------------------------

struct ItemCase {
    const char* tag;
    // Points at the static counter itself, so the test reads its current value when it runs, not a
    // copy made when the rows were registered.
    int* counter;
};

class Pickup : public RunFixture, public ::testing::WithParamInterface<ItemCase> {
  protected:
    // A holder of the item on the current layer, as the level builder places them.
    GameObject* placeItem(const char* tag) {
        GameObject* holder = makePickup(h.scene(), tag);
        holder->transform().setParent(&currentLayer()->transform(), false);
        return holder;
    }
    static Collider& triggerOf(GameObject* holder) {
        // The argument true includes inactive children in the search. A holder is expected to
        // carry exactly one box.
        auto boxes = holder->getComponentsInChildren<BoxCollider>(true);
        EXPECT_EQ(boxes.size(), 1u);
        return *boxes.front();
    }
};

TEST_P(Pickup, TouchAddsOneAndHidesTheHolder) {
    startFrozenRun(3);
    liftAboveCurrent();
    GameObject* holder = placeItem(GetParam().tag);
    const int before = *GetParam().counter;
    // Calls the trigger handler directly, so the result doesn't depend on the physics bringing
    // ball and item together.
    ball().onTriggerEnter(triggerOf(holder));
    EXPECT_EQ(*GetParam().counter, before + 1);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_P(Pickup, SmashCollectsTheItemsOfTheLayer) {
    startFrozenRun(3);
    GameObject* piece = currentPieceTagged("Untagged");
    liftAboveCurrent();
    GameObject* holder = placeItem(GetParam().tag);
    const int before = *GetParam().counter;
    // Charged, so the touch on the piece breaks the layer. The item is collected because it hangs
    // under that layer, although its own trigger is never entered.
    ball().scoreInRow = 4 * ringValue();
    touch(piece);
    h.step();
    EXPECT_EQ(*GetParam().counter, before + 1);
    EXPECT_FALSE(holder->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Items, Pickup,
                         ::testing::Values(ItemCase{"coin", &Base::currentCoin},
                                           ItemCase{"diamond", &Base::currentDiamond},
                                           ItemCase{"crown", &Base::currentCrown}),
                         [](const auto& row) { return std::string(row.param.tag); });

TEST_F(Contact, SmashLeavesAPumpkinOnTheLayer) {
    startFrozenRun(3);
    GameObject* piece = currentPieceTagged("Untagged");
    liftAboveCurrent();
    GameObject* holder = makePickup(h.scene(), "pumpin");
    holder->transform().setParent(&currentLayer()->transform(), false);
    ball().scoreInRow = 4 * ringValue();
    touch(piece);
    h.step();
    // A collected pumpkin would raise this count to 1, as PumpkinRoll shows for pumpin(). Zero
    // therefore means that the smash passed it over, unlike coins, diamonds and crowns.
    EXPECT_EQ(h.prefs().getInt("GotPumpinCount", 0), 0);
}

// ---- the pumpkin roll ----------------------------------------------------------------------

// A seed whose first draw of Random::range(0, total) is `roll`.
uint64_t seedForRoll(int total, int roll) {
    // Tries seeds in turn until one gives the wanted first draw. The search leaves the generator
    // already advanced, so the caller has to seed it again with the result.
    for (uint64_t s = 1; s < 100000; ++s) {
        Random::seed(s);
        if (Random::range(0, total) == roll) return s;
    }
    // Marks the test as failed without stopping it, so a seed must still be returned.
    ADD_FAILURE() << "no seed rolls " << roll;
    return 1;
}

class PumpkinRoll : public RunFixture, public ::testing::WithParamInterface<int> {};

// Rates 3 and 5: rolls 0 to 3 pick row 1 (fireworks), 4 to 7 row 2 (a boost).
TEST_P(PumpkinRoll, ARollEqualToARunningSumPicksThatRow) {
    // The replacement table has to be in place before the Config statics are reset and the run
    // starts, so that the rates are read from it.
    Resources::overrideText("pumpin", std::string("row,rate\nfireworks,3\nboost,5\n"));
    Config::resetStatics();
    startFrozenRun(3);
    liftAboveCurrent();
    const int roll = GetParam();
    // Seeded directly before the roll, because any draw in between would shift the sequence. The
    // total is 3 + 5 = 8, so rolls go from 0 to 7, and roll 3 equals the first running sum and
    // still picks row 1.
    Random::seed(seedForRoll(8, roll));
    ball().pumpin();
    EXPECT_EQ(ball().isInBoost, roll >= 4) << "roll " << roll;
    EXPECT_EQ(h.prefs().getInt("GotPumpinCount", 0), 1);
}

// Range leaves out its end value, so this runs rolls 0 to 7, one test for each possible draw.
INSTANTIATE_TEST_SUITE_P(Rolls, PumpkinRoll, ::testing::Range(0, 8));

}  // namespace
}  // namespace rf
