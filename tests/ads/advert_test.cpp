// The advert flows: a reward request through UI::OpenNOADBox, the grant its completion applies,
// the revive that may follow, the plain interstitial, the AdmobScript controls, and the revive
// price shown on the fail panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "ads/AdmobScript.h"
#include "framework/Debug.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "support/fakes.h"
#include "support/harness.h"

namespace rf {
namespace {

using Call = test::FakeAds::Call;

// Parents the new object under `parent` and returns its Text rather than the object, so a caller
// can assign the result straight to a UI field.
Text* addText(Scene& s, GameObject* parent, const std::string& name) {
    return s.createObject(name, &parent->transform())->addComponent<Text>();
}

// The controller with its counters and advert box, a ball, and the advert controls.
void buildAdvertScene(Scene& s) {
    // Nothing in this builder sets `_textLoadingAds` or `_imageLoadingAds`, yet GrantOnCompletion
    // reads both. UI has to obtain them itself, so keep the object names and the nesting below the
    // box as they are.
    GameObject* canvas = s.createObject("Canvas");
    GameObject* box = s.createObject("ADBox", &canvas->transform());
    GameObject* panel = s.createObject("revive2", &box->transform());
    addText(s, panel, "ADLOAD");
    // Starts empty, so the fill of 1.0 that GrantOnCompletion expects can only come from the
    // request.
    s.createObject("CIRCLE", &panel->transform())->addComponent<Image>()->fillAmount = 0.0f;
    box->setActive(false);
    auto* ui = canvas->addComponent<UI>();
    ui->ADBox = box;
    ui->spiritCount = addText(s, canvas, "spiritCount");
    ui->spiritRemainTime = addText(s, canvas, "spiritRemainTime");
    ui->ReviveCount = addText(s, canvas, "ReviveCount");
    ui->reviveCountText = addText(s, canvas, "reviveCountText");
    ui->hellTickets = addText(s, canvas, "hellTickets");
    GameObject* message = s.createObject("messagebox", &canvas->transform());
    ui->messagebox = message;
    ui->messageText = addText(s, message, "messageText");
    ui->messageTitle = addText(s, message, "messageTitle");
    message->setActive(false);

    GameObject* ball = s.createObject("Ball");
    ball->setTag("mc");
    ball->addComponent<mc>();

    s.createObject("Admob")->addComponent<AdmobScript>();
}

// Members are built in the order declared: the harness exists before the fake advert platform is
// installed, and it outlives the fixture's own reference to that fake.
class AdvertTest : public ::testing::Test {
  protected:
    test::Harness h;
    std::shared_ptr<test::FakeAds> ads = test::FakeAds::install();

    Prefs& prefs() { return h.prefs(); }
    UI* ui() { return UI::Instance(); }
    mc* ball() { return mc::Instance(); }
    bool boxShown() { return ui()->ADBox->activeSelf(); }

    // A loaded scene with a known profile: stamina 8, tickets 3, revive money as given.
    void load(int reviveMoney = 0, int reviveCount = 0) {
        h.load(buildAdvertScene);
        // The first step runs the start code of the scene, which includes the platform
        // initialisation by AdmobScript. The profile is written after it, so start code cannot
        // overwrite the values set here.
        h.step();
        // The short names are those of setPrefs. "spirit" ends up in Base::currentSpirit and in
        // the stored key "currentSpirit", which is where the tests look for it.
        mc::setPrefs("spirit", 8);
        mc::setPrefs("currentTickets", 3);
        mc::setPrefs("revivemoney", reviveMoney);
        // Decides the price of the next revive, which is this count plus one.
        prefs().setInt("ReviveCount", reviveCount);
        // Drops the Initialise call made during the step, so tests that expect an empty list or
        // exactly one call see only what they caused.
        ads->clearCalls();
    }
    // The fail panel is up: the run state of a death in normal mode.
    void die() {
        // Sets the state by hand instead of calling Fail(), so the price text and LastDieTime stay
        // untouched.
        mc::stat = mc::DEAD;
        ball()->isActive = false;
    }
};

// ---- reward types -----------------------------------------------------------------------------

struct RewardCase {
    // Becomes part of the test name, so it must be unique among the cases and hold only letters
    // and digits.
    const char* name;
    int type;
    bool watched;
    bool dead;
    int reviveMoney;  // before the advert
    int reviveCount;  // revives already taken on this level
    // The wanted spirit, money and tickets are totals after the advert, not amounts added: a start
    // of 8 with a grant of 5 is written as 13.
    int wantSpirit;
    int wantMoney;
    int wantTickets;
    // Rises only for a watched advert of type 2, whether or not a revive follows it.
    int wantAdReviveUses;
    bool wantRevive;
    // GoogleTest finds this friend by argument lookup and prints the case name in failures instead
    // of the raw bytes of the struct.
    friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the one AdvertTest already has.
class AdvertReward : public AdvertTest, public ::testing::WithParamInterface<RewardCase> {};

// Runs each case in two halves: the request with its completion held back, where nothing may be
// granted yet, then the completion, after which both the values in memory and the stored ones are
// compared.
TEST_P(AdvertReward, GrantOnCompletion) {
    const RewardCase& c = GetParam();
    load(c.reviveMoney, c.reviveCount);
    if (c.dead) {
        die();
    } else {
        // `stat` belongs to the class and not to one ball, so the case sets it in both branches
        // rather than relying on what was there before.
        mc::stat = mc::PLAYING;
    }
    // Holds the completion until complete() is called, which leaves room to check the state while
    // the advert is still running.
    ads->completeAtOnce = false;
    ui()->OpenADBox();
    ui()->OpenNOADBox(c.type, 0);

    // A reward needs an advert that reports whether it was watched; nothing is granted before.
    EXPECT_EQ(ads->count(Call::Rewarded), 1);
    EXPECT_EQ(ads->count(Call::Interstitial), 0);
    EXPECT_EQ(ui()->ADTYPE, c.type);
    // ADTYPE remembers what was asked for while ADRESULT stays 0 until the advert has ended. A
    // result set this early could be granted by closing the box.
    EXPECT_EQ(ui()->ADRESULT, 0);
    EXPECT_EQ(ui()->_textLoadingAds->text, "Loading Ads, please wait ...");
    EXPECT_FLOAT_EQ(ui()->_imageLoadingAds->fillAmount, 1.0f);
    EXPECT_EQ(Base::currentSpirit, 8);
    EXPECT_TRUE(boxShown());

    ASSERT_TRUE(ads->complete(c.watched));
    EXPECT_EQ(Base::currentSpirit, c.wantSpirit);
    // The stored copy must match the one in memory, or the grant would be lost at the next start.
    // The default of -1 makes a missing key fail.
    EXPECT_EQ(prefs().getInt("currentSpirit", -1), c.wantSpirit);
    EXPECT_EQ(Base::currentReverseMoney, c.wantMoney);
    EXPECT_EQ(prefs().getInt("revivemoney", -1), c.wantMoney);
    EXPECT_EQ(Base::currentTickets, c.wantTickets);
    EXPECT_EQ(prefs().getInt("ADReviveUseCount", 0), c.wantAdReviveUses);
    // A free revive counts too, and so raises the next price: FreeReviveWhileDeadSpendsNothing
    // goes from 3 to 4 while its money stays at 4.
    EXPECT_EQ(prefs().getInt("ReviveCount", -1), c.reviveCount + (c.wantRevive ? 1 : 0));
    // Only a player who was dead and is not revived ends up DEAD. A living player keeps PLAYING
    // whatever the advert brings.
    const mc::userstat wantStat = c.wantRevive ? mc::PLAYING : (c.dead ? mc::DEAD : mc::PLAYING);
    EXPECT_EQ(mc::stat, wantStat);
    EXPECT_EQ(ball()->isActive, c.wantRevive || !c.dead);
    // The record is idle again and the box closed, watched or not.
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(ui()->ADTYPE, 0);
    EXPECT_EQ(ui()->ADRESULT, 0);
}

// Shipped tuning: ADForSpirit 5, ADForRevive 2, SpiritMax 10. Starting stamina 8, tickets 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertReward,
    ::testing::Values(
        // Stamina is granted uncapped, past SpiritMax.
        RewardCase{"Spirit", 1, true, false, 0, 0, 13, 0, 3, 0, false},
        RewardCase{"SpiritWhileDeadDoesNotRevive", 1, true, true, 0, 0, 13, 0, 3, 0, false},
        RewardCase{"SpiritNotWatched", 1, false, false, 0, 0, 8, 0, 3, 0, false},
        RewardCase{"ReviveMoneyWhileAlive", 2, true, false, 0, 0, 8, 2, 3, 1, false},
        // Price ReviveCount + 1 = 2, revive money after the grant 2: revive, which spends the 2
        // shown, so the advert never leaves the player richer than the price.
        RewardCase{"ReviveMoneyDeadAndAffordable", 2, true, true, 0, 1, 8, 0, 3, 1, true},
        // Price 3, revive money 2: no revive; the grant stays.
        RewardCase{"ReviveMoneyDeadOneShort", 2, true, true, 0, 2, 8, 2, 3, 1, false},
        RewardCase{"ReviveMoneyNotWatched", 2, false, true, 0, 0, 8, 0, 3, 0, false},
        // A free revive has no price; with no revive money nothing can be spent.
        RewardCase{"FreeReviveWhileDead", 3, true, true, 0, 0, 8, 0, 3, 0, true},
        RewardCase{"FreeReviveWhileDeadSpendsNothing", 3, true, true, 4, 3, 8, 4, 3, 0, true},
        RewardCase{"FreeReviveWhileAlive", 3, true, false, 0, 0, 8, 0, 3, 0, false},
        RewardCase{"FreeReviveNotWatched", 3, false, true, 0, 0, 8, 0, 3, 0, false},
        RewardCase{"LoginOffer", 4, true, false, 1, 0, 8, 4, 3, 0, false},
        RewardCase{"LoginOfferNotWatched", 4, false, false, 1, 0, 8, 1, 3, 0, false},
        RewardCase{"HellTicket", 5, true, false, 0, 0, 8, 0, 4, 0, false},
        RewardCase{"HellTicketNotWatched", 5, false, false, 0, 0, 8, 0, 3, 0, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Only types 1 and 2 read the two overridden variables. Types 4 and 5 must still give their fixed
// 3 revive money and 1 ticket.
TEST_F(AdvertTest, FixedGrantsIgnoreTheTuningAndTunedOnesFollowIt) {
    test::overrideVariables({{"ADForSpirit", 9}, {"ADForRevive", 7}});
    load();
    struct Row {
        int type;
        int spirit, money, tickets;
    };
    // The rows run in one scene and add up, so their order matters: spirit 8 + 9 = 17, money 0 + 7
    // = 7 and then 7 + 3 = 10, tickets 3 + 1 = 4.
    const Row rows[] = {{1, 17, 0, 3}, {2, 17, 7, 3}, {4, 17, 10, 3}, {5, 17, 10, 4}};
    for (const Row& r : rows) {
        ui()->OpenNOADBox(r.type, 0);
        EXPECT_EQ(Base::currentSpirit, r.spirit) << "type " << r.type;
        EXPECT_EQ(Base::currentReverseMoney, r.money) << "type " << r.type;
        EXPECT_EQ(Base::currentTickets, r.tickets) << "type " << r.type;
    }
}

// Here the completion runs inside OpenNOADBox, before that call returns, so the request must
// already be recorded when the advert is shown.
TEST_F(AdvertTest, AnAdvertThatEndsAtOnceGrantsOnceAndClosesTheBox) {
    load();
    ui()->OpenADBox();
    ui()->OpenNOADBox(1, 0);
    EXPECT_EQ(Base::currentSpirit, 13);
    EXPECT_FALSE(boxShown());
    // CloseNOADBox applies whatever result it finds, so the cleared result is what keeps the
    // second close below from granting another 5.
    EXPECT_EQ(ui()->ADRESULT, 0);
    ui()->CloseNOADBox();  // the box's own close control afterwards grants nothing more
    EXPECT_EQ(Base::currentSpirit, 13);
}

// Both adverts stay pending in the fake, which completes the older one first. The completion of a
// replaced request must neither grant its own reward nor use up the newer one.
TEST_F(AdvertTest, ASecondRequestReplacesThePendingOne) {
    load();
    ads->completeAtOnce = false;
    ui()->OpenNOADBox(1, 0);
    ui()->OpenNOADBox(5, 0);
    ASSERT_TRUE(ads->complete(true));  // the stamina advert, no longer the request
    EXPECT_EQ(Base::currentSpirit, 8);
    // The stale completion has to leave the record alone. Were it reset to 0 here, the second
    // completion would have no ticket to grant.
    EXPECT_EQ(ui()->ADTYPE, 5);
    ASSERT_TRUE(ads->complete(true));
    EXPECT_EQ(Base::currentTickets, 4);
    EXPECT_EQ(Base::currentSpirit, 8);
}

// The completion outlives the UI that asked for it, so it must notice that its scene is gone and
// must not pay out through the new one.
TEST_F(AdvertTest, ACompletionAfterTheSceneReloadedGrantsNothing) {
    load();
    ads->completeAtOnce = false;
    ui()->OpenNOADBox(1, 0);
    h.scene().reload();
    h.step();
    // The reload does not cancel the advert: the fake still holds it and finds it to complete.
    ASSERT_TRUE(ads->complete(true));
    EXPECT_EQ(Base::currentSpirit, 8);
    EXPECT_EQ(prefs().getInt("currentSpirit"), 8);
}

TEST_F(AdvertTest, ClosingWithoutAResultOnlyHidesTheBox) {
    // Revive money 2 meets the price of 1 + 1 = 2, so a revive would be affordable. Staying DEAD
    // shows that closing the box does not start one by itself.
    load(2, 1);
    die();
    ui()->OpenADBox();
    ui()->CloseNOADBox();
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(Base::currentSpirit, 8);
    EXPECT_EQ(Base::currentReverseMoney, 2);
    EXPECT_EQ(Base::currentTickets, 3);
    EXPECT_EQ(mc::stat, mc::DEAD);
}

TEST_F(AdvertTest, ResultsOutsideTheTableGrantNothing) {
    load(5, 0);
    die();
    // Reward types end at 5, so 6 is the first value past them, and -1 lies below the idle 0. With
    // money 5 and a price of 1, a wrongly started revive would show in both the money and the
    // state.
    for (int r : {6, 99, -1}) {
        // Written directly, because no request is involved: the close has to reject the value on
        // its own.
        ui()->ADRESULT = r;
        ui()->CloseNOADBox();
        EXPECT_EQ(Base::currentSpirit, 8) << r;
        EXPECT_EQ(Base::currentReverseMoney, 5) << r;
        EXPECT_EQ(mc::stat, mc::DEAD) << r;
    }
}

// ---- the plain interstitial and "no ads" ------------------------------------------------------

TEST_F(AdvertTest, APlainInterstitialIsAskedForWithoutACallback) {
    load();
    ui()->OpenADBox();
    // Type 0 asks for no reward, so the request goes to the interstitial and not to a rewarded
    // advert.
    ui()->OpenNOADBox(0, 0);
    EXPECT_EQ(ads->count(Call::Interstitial), 1);
    EXPECT_EQ(ads->count(Call::Rewarded), 0);
    EXPECT_FALSE(ads->calls().back().withCallback);
    // With no callback, nothing reports the end of the advert, so the box is still open after the
    // request.
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(ui()->ADRESULT, 0);
}

// A player who bought "no ads" sees no interstitial from any of the ways the game asks for one,
// while the rewarded adverts they ask for stay available.
TEST_F(AdvertTest, NoAdsMeansNoInterstitialAnywhere) {
    load();
    mc::setPrefs("NoAds", 1);
    ads->clearCalls();
    ui()->OpenADBox();
    ui()->OpenNOADBox(0, 0);
    // No advert will follow, so the request has to close the box itself or the player would be
    // left with the loading panel.
    EXPECT_FALSE(boxShown());
    EXPECT_NE(Debug::logList().back().find("(NOADS)"), std::string::npos)
        << Debug::logList().back();
    h.scene().findObjectOfType<AdmobScript>()->showInterstitialAd();
    mc::stat = mc::DEAD;
    ball()->Restart();
    EXPECT_EQ(ads->count(Call::Interstitial), 0);

    // The purchase removes interstitials only. The ticket advert still runs and takes the tickets
    // from 3 to 4.
    ui()->OpenNOADBox(5, 0);
    EXPECT_EQ(ads->count(Call::Rewarded), 1);
    EXPECT_EQ(Base::currentTickets, 4);
}

TEST_F(AdvertTest, ARewardedRequestWhileNoneIsReadySaysSoAndGrantsNothing) {
    load();
    // The request must be refused on the spot: no completion will ever arrive to close the box or
    // to reset ADTYPE.
    ads->rewardedAvailable = false;
    ui()->OpenADBox();
    ui()->OpenNOADBox(5, 0);
    EXPECT_EQ(ads->count(Call::Rewarded), 0);
    EXPECT_EQ(Base::currentTickets, 3);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(ui()->ADTYPE, 0);
    ASSERT_TRUE(ui()->messagebox->activeSelf());
    EXPECT_EQ(ui()->messageTitle->text, playerText("AD NOT READY"));
    EXPECT_EQ(ui()->messageText->text, "Ad not ready. Please try again later.");
}

// ---- AdmobScript ------------------------------------------------------------------------------

TEST_F(AdvertTest, AdmobScriptInitialisesThePlatformWhenItStarts) {
    // Loads through the harness, because the fixture's load() would take the first step and clear
    // the very call counted here.
    h.load(buildAdvertScene);
    EXPECT_EQ(ads->count(Call::Initialise), 0);
    h.step();
    EXPECT_EQ(ads->count(Call::Initialise), 1);
    h.step(5);
    EXPECT_EQ(ads->count(Call::Initialise), 1);
}

TEST_F(AdvertTest, ShowRewardWithNoAdsShowsNothing) {
    load();
    prefs().setInt("NoAds", 1);
    AdmobScript* admob = h.scene().findObjectOfType<AdmobScript>();
    admob->showreward();
    // Not even a RewardedQuery is recorded, so the "NoAds" setting is checked before the platform
    // is asked anything. Unlike OpenNOADBox, showreward() holds back rewarded adverts as well.
    EXPECT_TRUE(ads->calls().empty());
}

TEST_F(AdvertTest, ShowRewardFallsBackToAnInterstitial) {
    load();
    ads->rewardedAvailable = false;
    h.scene().findObjectOfType<AdmobScript>()->showreward();
    // Availability is asked once, and the answer alone picks between the rewarded advert and the
    // interstitial.
    EXPECT_EQ(ads->count(Call::RewardedQuery), 1);
    EXPECT_EQ(ads->count(Call::Rewarded), 0);
    EXPECT_EQ(ads->count(Call::Interstitial), 1);
}

// showreward() does not go through the UI request record, so even a watched advert leaves only a
// log line and no grant.
TEST_F(AdvertTest, ShowRewardReportsTheOutcomeAndGrantsNothing) {
    load(1, 0);
    ads->completeAtOnce = false;
    AdmobScript* admob = h.scene().findObjectOfType<AdmobScript>();
    for (bool watched : {true, false}) {
        admob->showreward();
        // Each round must start with its own advert as the only pending one, or complete() could
        // end another.
        ASSERT_EQ(ads->pending(), 1u);
        ads->complete(watched);
        EXPECT_EQ(Debug::logList().back(), std::string("Closed rewarded from: -> Completed ") +
                                               (watched ? "True" : "False"));
    }
    EXPECT_EQ(ads->count(Call::Rewarded), 2);
    EXPECT_EQ(ads->count(Call::Interstitial), 0);
    EXPECT_EQ(Base::currentSpirit, 8);
    EXPECT_EQ(Base::currentReverseMoney, 1);
    EXPECT_EQ(Base::currentTickets, 3);
    EXPECT_EQ(ui()->ADRESULT, 0);
}

TEST_F(AdvertTest, ShowInterstitialAdAsksForOneWithoutACallback) {
    load();
    h.scene().findObjectOfType<AdmobScript>()->showInterstitialAd();
    // Stops the test here when the list is empty, since the next lines index its first entry.
    ASSERT_EQ(ads->calls().size(), 1u);
    EXPECT_EQ(ads->calls()[0].call, Call::Interstitial);
    EXPECT_FALSE(ads->calls()[0].withCallback);
}

// ---- the revive price on the fail panel -------------------------------------------------------

TEST_F(AdvertTest, EachDeathShowsThePriceOfTheNextRevive) {
    // Money 6 is exactly the sum of the first three prices, 1 + 2 + 3, so the last revive leaves
    // 0.
    load(6, 0);
    mc::stat = mc::PLAYING;
    struct Step {
        const char* price;  // shown by the death
        int moneyAfterRevive;
    };
    // The price shown is the price paid.
    const Step steps[] = {{"x1", 5}, {"x2", 3}, {"x3", 0}};
    for (const Step& s : steps) {
        ball()->Fail();
        EXPECT_EQ(ui()->reviveCountText->text, s.price);
        // Takes the digit after the "x", so "x2" gives 2. This works for one-digit prices only.
        EXPECT_EQ(ui()->_reviveMoneyCount, s.price[1] - '0');
        ui()->Revive();
        EXPECT_EQ(Base::currentReverseMoney, s.moneyAfterRevive);
        EXPECT_EQ(mc::stat, mc::PLAYING);
    }
}

TEST_F(AdvertTest, TheFirstDeathEverIsRecordedOnce) {
    load();
    mc::stat = mc::PLAYING;
    ASSERT_FALSE(prefs().hasKey("LastDieTime"));
    ball()->Fail();
    const std::string first = h.clock().now().toClockText();
    EXPECT_EQ(prefs().getString("LastDieTime"), first);
    // Moves the clock on, so that a second write would store a different text and be noticed.
    h.clock().advanceDays(2);
    ui()->Revive();
    ball()->Fail();
    EXPECT_EQ(prefs().getString("LastDieTime"), first);
}

TEST_F(AdvertTest, AStoredNullLastDieTimeMeansNoDeathYet) {
    load();
    // The key exists but holds the word "null", so a check for the key alone would take it for a
    // recorded death.
    prefs().setString("LastDieTime", "null");
    ui()->ShowRevive(50.0f);
    EXPECT_EQ(prefs().getString("LastDieTime"), h.clock().now().toClockText());
}

}  // namespace
}  // namespace rf
