// The panels around the menu in the real scene: the seven-day sign-in panel and its cells, the
// timed gift offer, the hourly revive-money offer, the guided revive, the date gate, the hell
// stage list, and the house advert card of the window's advert provider.
#include <gtest/gtest.h>

#include <string>

#include "data/Config.h"
#include "frontend/Activity7day.h"
#include "frontend/PlayerText.h"
#include "frontend/TimeCountDownShowGift.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/house_adverts.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui_input.h"
#include "profile/HellStage.h"
#include "profile/ReviveOffers.h"
#include "scene/GameScene.h"
#include "support/harness.h"

namespace rf {
namespace {

// Runs the real game scene under a harness and checks which panel the menu opens, what it shows
// and what it leaves in the profile. A test first writes the stored profile through Prefs, then
// calls launch(), because start-up reads those keys; money is set afterwards through mc::setPrefs.
// The panels compete for the same menu, so a test silences the ones it does not want:
// grantedToday() stops the daily grant and its panel, kTimeOut ends the timed offer, and
// RegisterTime() marks the hourly one as taken. Results are read from widgets, Base and Prefs.
class Offers : public ::testing::Test {
  protected:
    test::Harness h;

    // Stores the level before initialiseGame() so that start-up finds it, then runs two frames
    // before the test looks at the menu. Calling it without an argument writes level 0 over any
    // level set earlier.
    void launch(int level = 0) {
        Prefs::SetInt("currentLevel", level);
        initialiseGame();
        h.load(buildGameScene);
        h.step(2);
    }
    // The profile of a player whose last daily grant was yesterday (a new day at the next start).
    void lastGrantYesterday(int rewardsTimes) {
        // This is the count before the coming grant: a test that stores 2 here sees
        // Base::rewardsTimes at 3 after launch().
        Prefs::SetInt("rewardsTimes", rewardsTimes);
        // 86400 seconds is one day back on the harness clock, so the stamp differs from today's at
        // whatever hour the test runs.
        Prefs::SetString("lastrewards", Base::dateStamp(h.clock().now().addSeconds(-86400)));
    }
    // With today's stamp already stored, the launch makes no grant and the seven-day panel does
    // not open over the offer under test.
    void grantedToday() { Prefs::SetString("lastrewards", Base::dateStamp(h.clock().now())); }

    GameObject* find(const std::string& name) { return h.scene().findIncludingInactive(name); }
    // Uses activeInHierarchy, so a panel under a hidden parent counts as not shown. A name that
    // finds nothing also gives false, so a renamed object would satisfy an EXPECT_FALSE.
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    // Gives null when the path does not exist. The tests use the result at once, so the card needs
    // cells named 1 to 7 with these parts.
    GameObject* dayPart(int d, const char* part) {
        Transform* t =
            find("7day")->transform().find("card/" + std::to_string(d) + "/cell/" + part);
        return t ? t->gameObject() : nullptr;
    }
    // "G" received, "T" today, "-" to come, one letter per day.
    std::string dayStates() {
        std::string out;
        for (int d = 1; d <= 7; ++d) {
            const bool mask = dayPart(d, "mengban")->activeSelf();
            const bool got = dayPart(d, "picHasGot")->activeSelf();
            const bool today = dayPart(d, "nice")->activeSelf();
            // Each letter needs one exact mix of the three flags, and any other mix becomes '?'. A
            // cell with both the mask and the today mark on therefore fails the string comparison
            // instead of passing as one of the two.
            out += got && mask && !today    ? 'G'
                   : today && !mask && !got ? 'T'
                   : mask && !got && !today ? '-'
                                            : '?';
        }
        return out;
    }
    // Screen point at the centre of a widget.
    Vec2 screenPoint(GameObject* o) {
        const Canvas* canvas = find("Canvas")->getComponent<Canvas>();
        // The placement maps canvas units to window pixels, so the point stays right when the
        // canvas is scaled or offset in the window.
        const Rect r = placeCanvas(*canvas, Screen::width, Screen::height)
                           .toScreenFromBottom(o->getComponent<RectTransform>()->rect());
        // The rectangle is measured from the bottom and the pointer from the top, hence the flip.
        // In a window 1920 high, a widget with y 100 and height 50 has its centre at 1920 - 125 =
        // 1795.
        return {r.x + r.width / 2, static_cast<float>(Screen::height) - (r.y + r.height / 2)};
    }
    // The three extra frames let the effects of the tap reach the scene before the caller asserts.
    void tap(GameObject* o) {
        h.tap(screenPoint(o));
        h.step(3);
    }
};

// ---- seven-day panel ---------------------------------------------------------------------------

struct SevenCase {
    const char* name;
    int R;              // grants received, today's included
    int loopTakenDays;  // "SignLoopDate" this many days ago; < 0: never
    // Expected result of dayStates(), day 1 first.
    const char* states;
    bool greyButton;
};
class SevenDay : public Offers, public ::testing::WithParamInterface<SevenCase> {};

TEST_P(SevenDay, CellsShowReceivedTodayAndToCome) {
    const SevenCase& c = GetParam();
    // Only R - 1 earlier grants are stored, since the launch adds today's. With R at 1 nothing is
    // stored, which makes a brand-new player.
    if (c.R > 1) lastGrantYesterday(c.R - 1);
    if (c.loopTakenDays >= 0) {
        // The date goes in as general text with its time of day, unlike the day stamp used for
        // "lastrewards". Zero days ago is the present moment, so it counts as taken today.
        Prefs::SetString("SignLoopDate",
                         h.clock().now().addSeconds(-86400.0 * c.loopTakenDays).toGeneralText());
    }
    launch();
    // The first menu of a new day shows the panel, after the grant; a brand-new player's first
    // day is opened from the menu's button.
    if (c.R == 1) {
        EXPECT_FALSE(shown("7day"));
        tap(find("sevenDayButton"));
    }
    ASSERT_TRUE(shown("7day"));
    // Confirms that the launch made exactly one grant, without which the cell pattern below would
    // be about another day.
    EXPECT_EQ(Base::rewardsTimes, c.R);
    EXPECT_EQ(dayStates(), c.states);
    EXPECT_EQ(dayPart(3, "count")->getComponent<Text>()->text, "x2");
    EXPECT_EQ(dayPart(7, "Text_has_get")->getComponent<Text>()->text, "Day 7");
    EXPECT_EQ(dayPart(4, "Text_has_get")->getComponent<Text>()->text, "Day 4");
    const Color button =
        find("7day")->transform().find("C/button")->gameObject()->getComponent<Image>()->color;
    // Grey is recognised by the red channel alone, with 0.6 as the dividing value; the value is
    // printed on failure.
    EXPECT_EQ(button.r < 0.6f, c.greyButton) << button.r;
}

// Past day seven the panel stays on its seventh cell: with nine grants it shows "GGGGGGT" until
// the loop reward is taken today, then all seven received and a grey button. A loop date from
// yesterday no longer counts, and on day three even today's date changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SevenDay,
    ::testing::Values(SevenCase{"FirstDay", 1, -1, "T------", false},
                      SevenCase{"ThirdDay", 3, -1, "GGT----", false},
                      SevenCase{"SeventhDay", 7, -1, "GGGGGGT", false},
                      SevenCase{"NinthDayLoopOpen", 9, -1, "GGGGGGT", false},
                      SevenCase{"NinthDayLoopTakenYesterday", 9, 1, "GGGGGGT", false},
                      SevenCase{"NinthDayLoopTakenToday", 9, 0, "GGGGGGG", true},
                      SevenCase{"ThirdDayLoopDateIgnored", 3, 0, "GGT----", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Offers, SevenDayPanelShowsOncePerDayAndFromTheMenuButton) {
    lastGrantYesterday(1);
    launch();
    ASSERT_TRUE(shown("7day"));
    find("7day")->transform().find("C/button")->gameObject()->getComponent<Button>()->click();
    EXPECT_FALSE(shown("7day"));
    // The clock has not moved, so the stamp written by the first launch is still today's. The
    // count went from 1 to 2 then and has to stay at 2 now.
    h.relaunch();
    h.step(2);
    EXPECT_FALSE(shown("7day")) << "the same day: no grant, no panel";
    EXPECT_EQ(Base::rewardsTimes, 2);
    tap(find("sevenDayButton"));
    EXPECT_TRUE(shown("7day"));
    EXPECT_EQ(dayStates(), "GT-----");
}

// ---- timed offer
// ---------------------------------------------------------------------------------

struct TimedCase {
    const char* name;
    float saved;     // "2018.11.7GiftTimePass" before the launch
    float shownFor;  // seconds on screen in this test
    // Expected 0 or 1 in the stored marks kShowFlag, kTimeOut300, kTimeOut600 and kTimeOut, in
    // that order.
    int flag, at300, at600, ended;
    bool stillShown;
    // Whether the close control is visible at the end; the rows place its appearance between 4.9
    // and 5.1 seconds.
    bool closeShown;
};
class TimedOffer : public Offers, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedOffer, TimeAccumulatesWhileShownAndIsSavedEveryFrame) {
    const TimedCase& c = GetParam();
    grantedToday();
    Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
    // Seeding the stored time lets a row start next to a limit, for example at 299 seconds,
    // instead of playing through the whole offer.
    Prefs::SetFloat(TimeCountDownShowGift::kTimePass, c.saved);
    launch(12);
    // Opened by itself at the first menu of the launch (an offer past its time ends at once).
    if (c.saved < 900) {
        ASSERT_TRUE(shown("giftOffer"));
    }
    h.runSeconds(c.shownFor);
    const float saved = Prefs::GetFloat(TimeCountDownShowGift::kTimePass, 0);
    if (c.stillShown) {
        // Exact equality is intended: the stored float has to be the component's own value from
        // the latest frame, not one saved some frames ago.
        EXPECT_EQ(saved, find("giftOffer")->getComponent<TimeCountDownShowGift>()->nTimePass);
    }
    // The tolerance leaves room for frames outside runSeconds(), such as the two that launch()
    // runs with the offer already open.
    EXPECT_NEAR(saved, c.saved + c.shownFor, 0.05f);
    EXPECT_EQ(Prefs::GetInt(TimeCountDownShowGift::kShowFlag, 0), c.flag);
    EXPECT_EQ(Prefs::GetInt(TimeCountDownShowGift::kTimeOut300, 0), c.at300);
    EXPECT_EQ(Prefs::GetInt(TimeCountDownShowGift::kTimeOut600, 0), c.at600);
    EXPECT_EQ(Prefs::GetInt(TimeCountDownShowGift::kTimeOut, 0), c.ended);
    EXPECT_EQ(shown("giftOffer"), c.stillShown);
    // The lookup includes inactive objects, so the labels can still be read after the offer has
    // ended and hidden itself.
    auto* offer = find("giftOffer")->getComponent<TimeCountDownShowGift>();
    EXPECT_EQ(offer->_close->activeSelf(), c.closeShown);
    if (c.ended) {
        EXPECT_EQ(offer->timeLeft->text, "The last chance");
    }
    // The menu button follows the end mark and not the panel: it stays while the offer runs and
    // goes once the offer is over.
    EXPECT_EQ(shown("offerButton"), !c.ended);
}

// Starting at 599 with neither reminder stored, 1.1 seconds reach 600.1 and set both marks, so an
// overdue 300 mark is caught up. Starting at 900.1 goes straight to the end and leaves both
// reminder marks at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedOffer,
    ::testing::Values(TimedCase{"CloseHiddenBeforeFiveSeconds", 0, 4.9f, 0, 0, 0, 0, true, false},
                      TimedCase{"CloseShownJustAfterFive", 0, 5.1f, 0, 0, 0, 0, true, true},
                      TimedCase{"ReminderAt300", 299, 1.1f, 1, 1, 0, 0, true, true},
                      TimedCase{"ReminderAt600", 599, 1.1f, 1, 1, 1, 0, true, true},
                      TimedCase{"EndsPast900", 900.1f, 0.05f, 1, 0, 0, 1, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Offers, TimedOfferCountdownAndItsPacksEndIt) {
    grantedToday();
    Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
    // Starting half a second in keeps the check below away from a change of the label.
    Prefs::SetFloat(TimeCountDownShowGift::kTimePass, 0.5f);
    launch(12);
    auto* offer = find("giftOffer")->getComponent<TimeCountDownShowGift>();
    h.runSeconds(0.55);
    // About 0.5 + 0.55 = 1.05 seconds have passed, which leaves 898.95 of 900. The label drops the
    // fraction: 898 is 14 minutes and 58 seconds.
    EXPECT_EQ(offer->timeLeft->text, "00:14:58");
    EXPECT_EQ(offer->timeLeft2->text, "00:14:58");
    // Too poor: nothing bought, the offer runs on.
    EXPECT_FALSE(offer->buyPack(TimeCountDownShowGift::kPackA));
    // Goes through mc::setPrefs because the game is running and the purchase has to see the new
    // amount without a relaunch.
    mc::setPrefs("crown", 100);
    EXPECT_TRUE(offer->buyPack(TimeCountDownShowGift::kPackA));
    EXPECT_TRUE(Base::hasGotSkin(12));
    h.step(2);
    EXPECT_FALSE(shown("giftOffer"));
    // The purchase sets the same end mark as running out of time, and that stored mark keeps both
    // panel and button away after the relaunch.
    EXPECT_EQ(Prefs::GetInt(TimeCountDownShowGift::kTimeOut, 0), 1);
    h.relaunch();
    h.step(2);
    EXPECT_FALSE(shown("giftOffer"));
    EXPECT_FALSE(shown("offerButton"));
}

TEST_F(Offers, TimedOfferWaitsForItsUnlockAndOpensOncePerLaunch) {
    grantedToday();
    // Level 3 alone does not unlock the offer. The stored flag below does, from the next launch.
    launch(3);
    EXPECT_FALSE(shown("giftOffer"));
    EXPECT_FALSE(shown("offerButton"));
    Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
    h.relaunch();
    h.step(2);
    ASSERT_TRUE(shown("giftOffer"));
    // Hides the panel without ending the offer, so its time and its button live on.
    find("giftOffer")->setActive(false);
    // A reload rebuilds the scene within the same launch, while relaunch() begins a new one. The
    // offer opens by itself once per launch, so only the button can bring it back here.
    h.scene().reload();
    h.step(3);
    EXPECT_FALSE(shown("giftOffer")) << "a restart within the launch";
    EXPECT_TRUE(shown("offerButton"));
    tap(find("offerButton"));
    EXPECT_TRUE(shown("giftOffer"));
}

// ---- hourly revive offer, guided revive, date gate
// -------------------------------------------------

struct HourlyCase {
    const char* name;
    int takenMinutesAgo;  // < 0: never taken
    // Matters only after an earlier take: an hour later 22 still gets the offer and 23 does not,
    // while a first-ever offer appears even with 100.
    int reviveMoney;
    // The level is compared after adding one: 4 cleared gives 5, which is not above 5, so nothing
    // is shown.
    int level;  // levels cleared
    bool shown;
};
class Hourly : public Offers, public ::testing::WithParamInterface<HourlyCase> {};

TEST_P(Hourly, ShownOnlyWhenTheHourHasPassed) {
    const HourlyCase& c = GetParam();
    grantedToday();
    Prefs::SetInt(TimeCountDownShowGift::kTimeOut,
                  1);  // the timed offer, which would go first, is over
    Prefs::SetInt("revivemoney", c.reviveMoney);
    // A negative value leaves the key unwritten, which is how a profile that never took the offer
    // looks.
    if (c.takenMinutesAgo >= 0) {
        Prefs::SetString(M_ChanceToGetReviveShowCheck::strLoginSeeAdGetReward,
                         h.clock().now().addSeconds(-60.0 * c.takenMinutesAgo).toGeneralText());
    }
    launch(c.level);
    EXPECT_EQ(shown("AnChanceToGetRevive"), c.shown);
}

// ADForReviveLev is 5 in the shipped tuning: the offer needs currentLevel + 1 above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hourly,
    ::testing::Values(HourlyCase{"TakenFiftyNineMinutesAgo", 59, 5, 40, false},
                      HourlyCase{"SixtyOneMinutesWithTwentyThree", 61, 23, 40, false},
                      HourlyCase{"SixtyOneMinutesWithTwentyTwo", 61, 22, 40, true},
                      HourlyCase{"FirstEverWithAHundred", -1, 100, 40, true},
                      HourlyCase{"FirstEverAtTheThreshold", -1, 0, 4, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Offers, HourlyOfferWatchedGivesThreeAndRestartsTheHour) {
    grantedToday();
    Prefs::SetInt(TimeCountDownShowGift::kTimeOut, 1);
    launch(40);
    ASSERT_TRUE(shown("AnChanceToGetRevive"));
    // Read after the launch so that the comparison measures only what the advert gives.
    const int before = Base::currentReverseMoney;
    tap(find("AnChanceToGetRevive")->transform().find("card/watch")->gameObject());
    EXPECT_EQ(Base::currentReverseMoney, before + 3);
    EXPECT_FALSE(shown("AnChanceToGetRevive"));
    // No time is added on the clock, so the relaunch falls inside the new hour. The offer can stay
    // away only if the time of taking was stored.
    h.relaunch();
    h.step(2);
    EXPECT_FALSE(shown("AnChanceToGetRevive"));
}

TEST_F(Offers, TheTimedOfferGoesFirstAndTheHourlyOfferComesAtTheNextMenu) {
    grantedToday();
    launch(12);  // both due: the timed offer unlocked past level 10, the hourly one never taken
    EXPECT_TRUE(shown("giftOffer"));
    EXPECT_FALSE(shown("AnChanceToGetRevive"));
    // The timed offer has used up its one opening for this launch, so the next menu is free for
    // the hourly offer.
    h.scene().reload();
    h.step(3);
    EXPECT_FALSE(shown("giftOffer"));
    EXPECT_TRUE(shown("AnChanceToGetRevive"));
}

TEST_F(Offers, TheNewDaysPanelKeepsTheHourlyOfferAway) {
    lastGrantYesterday(3);
    // Level 40 and no earlier take make the hourly offer due, so its absence comes from the day's
    // panel.
    launch(40);
    EXPECT_TRUE(shown("7day"));
    EXPECT_FALSE(shown("AnChanceToGetRevive"));
}

TEST_F(Offers, GuidedReviveOnTheFirstDeathPastEightyPercent) {
    grantedToday();
    launch(3);
    mc::setPrefs("revivemoney", 5);
    UI* ui = UI::Instance();
    ui->ShowRevive(60.0f);
    EXPECT_FALSE(shown("reviveGuide"));
    // The state is set by hand because no ball really dies here; the guided revive then has to
    // bring it back to PLAYING.
    mc::stat = mc::DEAD;
    ui->ShowRevive(85.5f);
    ASSERT_TRUE(shown("reviveGuide"));
    auto* labels = find("reviveGuide")->getComponentInChildren<FirstReviveInit>(true);
    // 85.5 becomes "85%": the label cuts the fraction off and does not round.
    EXPECT_EQ(labels->m_per->text, "85%");
    EXPECT_EQ(labels->m_pay->text, "(-1)");
    find("reviveGuide")
        ->transform()
        .find("card/revive")
        ->gameObject()
        ->getComponent<Button>()
        ->click();
    EXPECT_FALSE(shown("reviveGuide"));
    EXPECT_EQ(Prefs::GetInt("PlayerFirst80PerDie", 0), 1);
    EXPECT_EQ(mc::stat, mc::PLAYING);
    // The guided revive is paid for: 5 less the 1 shown in the label leaves 4.
    EXPECT_EQ(Base::currentReverseMoney, 4);
    mc::stat = mc::DEAD;
    // 95 is above the limit again, so only the stored PlayerFirst80PerDie mark can keep the guide
    // closed.
    ui->ShowRevive(95.0f);
    EXPECT_FALSE(shown("reviveGuide")) << "once in a profile's life";
}

TEST_F(Offers, FirstReviveInitLabels) {
    launch();
    auto* labels = find("reviveGuide")->getComponentInChildren<FirstReviveInit>(true);
    labels->Init(80.0f, 2);
    EXPECT_EQ(labels->m_per->text, "80%");
    EXPECT_EQ(labels->m_pay->text, "(-2)");
}

TEST_F(Offers, DateGateHidesItsObjectUntilTheDate) {
    const DateTime gate{datecheck::kOpensAfterTicks};
    // One second before, the exact moment and one second after. The gate is strict: at the moment
    // itself the object stays hidden.
    for (double offset : {-1.0, 0.0, 1.0}) {
        // The clock is set before the launch and the component is added after it, so the gate
        // meets the tested time from its first frame.
        h.clock().set(gate.addSeconds(offset));
        launch();
        GameObject* o = h.scene().createObject("gated");
        o->addComponent<datecheck>();
        h.step();
        EXPECT_EQ(o->activeSelf(), offset > 0) << offset;
    }
}

// ---- hell stage list
// -------------------------------------------------------------------------------

TEST_F(Offers, HellListHasEveryStageWithItsRecordAndTheLastOneStarts) {
    grantedToday();
    Prefs::SetInt(TimeCountDownShowGift::kTimeOut, 1);  // no timed or hourly offer over the box
    seeAdGetRevive::RegisterTime();
    // The position in the list is the stage number, counting from 0: the 40 at position 7 belongs
    // to stage 7 and the 4 at position 15 to stage 15. The first entry has no cell in the list.
    Prefs::SetString("strHellData", "0,0,0,0,0,0,0,40,0,0,0,0,0,0,0,4,0,0,0,0");
    launch(19);
    mc::setPrefs("spirit", 5);
    UI::Instance()->showHellModeBox();
    ASSERT_TRUE(shown("hellModeBox"));
    auto* list = find("HellStage")->getComponent<HellStage>();
    const CSV* hell = Config::Instance()->helldata();
    // Has to hold before the loop, which indexes the cells by table row.
    ASSERT_EQ(static_cast<int>(list->cells().size()), hell->length);
    ASSERT_EQ(hell->length, 15);
    for (int n = 1; n <= hell->length; ++n) {
        // Stage numbers start at 1 and the vector at 0, so stage n sits at n - 1.
        StageCell* cell = list->cells()[static_cast<size_t>(n - 1)].get();
        EXPECT_EQ(cell->id, n);
        EXPECT_EQ(cell->number->text, std::to_string(n));
        EXPECT_EQ(cell->name->text, hell->getString(n, "name"));
        EXPECT_EQ(cell->desc->text, hell->getString(n, "desc"));
        EXPECT_EQ(cell->rate->text, std::to_string(Base::getHellData(n)) + "%");
    }
    EXPECT_EQ(list->cells()[6]->rate->text, "40%");
    EXPECT_EQ(list->cells()[14]->rate->text, "4%");
    // At the reference size every stage is on screen.
    for (const auto& cell : list->cells()) {
        EXPECT_TRUE(cell->gameObject()->activeInHierarchy()) << cell->id;
    }
    // In a shorter window the last stages lie below it until the list is dragged up.
    list->itemList->getComponent<RectTransform>()->sizeDelta.y = 600;
    // Setting the scroll again applies the new height: cells outside the window are switched off,
    // which is what the next check reads.
    list->setScroll(0);
    StageCell* last = list->cells()[14].get();
    EXPECT_FALSE(last->gameObject()->activeSelf());
    EXPECT_GT(list->maxScroll(), 0);
    // The fourth cell is near the top, so it is still inside the shortened list and the press
    // lands on it.
    const Vec2 from = screenPoint(list->cells()[3]->gameObject());
    h.input().press(from);
    h.step();
    for (int i = 1; i <= 10; ++i) {
        // Pointer y grows downwards, so subtracting moves up. Ten steps of 160 pixels make 1600,
        // more than the list can scroll, and the position has to stop at maxScroll().
        h.input().moveTo({from.x, from.y - 160.0f * static_cast<float>(i)});
        h.step();
    }
    h.input().release();
    h.step(2);
    EXPECT_FLOAT_EQ(list->scroll(), list->maxScroll());
    ASSERT_TRUE(last->gameObject()->activeSelf());
    EXPECT_EQ(mc::stat, mc::WAITTING) << "a drag chooses nothing";
    tap(last->gameObject());
    ASSERT_TRUE(h.stepUntil([] { return mc::stat == mc::PLAYING; }, 600));
    EXPECT_EQ(Base::GameMode, 15);
    // Starting the stage costs one ticket of the three a profile at this level begins with.
    EXPECT_EQ(Base::currentTickets, 2);
}

// ---- the house advert card
// -------------------------------------------------------------------------

TEST_F(Offers, TicketAdvertThroughTheHouseCard) {
    auto house = std::make_shared<HouseAdverts>();
    grantedToday();
    Prefs::SetInt(TimeCountDownShowGift::kTimeOut, 1);
    seeAdGetRevive::RegisterTime();  // no hourly offer either
    launch(19);
    Services::setAds(house);
    UI* ui = UI::Instance();
    ui->showHellModeBox();
    GameObject* ticketAd = find("hellModeBox")->transform().find("card/ticketAd")->gameObject();
    // Both the overlay and the card inside it have to be active, since the overlay can be up
    // without its card.
    auto card = [&] {
        return shown("houseAdvert") &&
               find("houseAdvert")->transform().find("card")->gameObject()->activeSelf();
    };

    // Closed early: nothing.
    tap(ticketAd);
    EXPECT_TRUE(ui->ADBox->activeSelf()) << "the loading box while the advert prepares";
    EXPECT_EQ(ui->_textLoadingAds->text, "Loading Ads, please wait ...");
    // The 1.1 seconds have to cover the loading phase, after which the loading box gives way to
    // the card.
    h.runSeconds(1.1);
    ASSERT_TRUE(card());
    EXPECT_FALSE(ui->ADBox->activeSelf());
    Transform* t = find("houseAdvert")->transform().find("card");
    EXPECT_EQ(t->find("countdown")->gameObject()->getComponent<Text>()->text, "Reward in 15 s");
    h.runSeconds(3);
    // Three seconds later the label stands at 15 - 3 = 12, still short of a reward.
    EXPECT_EQ(t->find("countdown")->gameObject()->getComponent<Text>()->text, "Reward in 12 s");
    tap(t->find("close")->gameObject());
    EXPECT_FALSE(card());
    EXPECT_EQ(Base::currentTickets, 3);

    // During the cool-down: AD NOT READY, nothing.
    tap(ticketAd);
    EXPECT_TRUE(ui->messagebox->activeSelf());
    EXPECT_EQ(ui->messageTitle->text, playerText("AD NOT READY"));
    // The message has to be closed before the ticket control is tapped again.
    ui->CloseMessageBox(1);
    EXPECT_EQ(Base::currentTickets, 3);

    // Watched to the end: one ticket.
    h.runSeconds(house->timing().coolDown);
    tap(ticketAd);
    // 1.1 seconds for loading and 15.1 for the countdown, each with a tenth to spare.
    h.runSeconds(1.1 + 15.1);
    EXPECT_FALSE(card());
    EXPECT_EQ(Base::currentTickets, 4);
    EXPECT_EQ(ui->hellTickets->text, "x4");
}

}  // namespace
}  // namespace rf
