// The profile: its load rules, the central setter, the packed lists and the capped grants.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Config.h"
#include "framework/Debug.h"
#include "frontend/PlayerText.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/resources.h"
#include "scene/GameScene.h"
#include "support/harness.h"

namespace rf {
namespace {

// Shared ground for the profile tests. A test seeds prefs() first and then calls launch(), because
// the stored values are read while the scene is being created; anything written to the store
// afterwards is picked up by h.relaunch(). The results are checked twice, in the static fields of
// Base and in the store, since some load rules change one and leave the other alone.
class ProfileTest : public ::testing::Test {
  protected:
    test::Harness h;
    Prefs& prefs() { return h.prefs(); }
    // Builds the game's scene; with `run`, one frame runs too (its starts: the daily login
    // grant adds stamina and revive money on a first launch).
    void launch(bool run = true) {
        initialiseGame();
        h.load(buildGameScene);
        if (run) h.step();
    }
};

TEST_F(ProfileTest, EmptyStoreLoadsDefaultsAndStoresOnlyTheFirstLaunchKeys) {
    launch(false);  // right after creation, before anything starts
    // These values come from the load alone. With no frame run, the daily grant has not added its
    // stamina, so currentSpirit is still 0 below.
    EXPECT_EQ(Base::loginDays, 1);
    EXPECT_EQ(Base::currentTickets, 3);
    // The three starting tickets are a default in memory; the load does not write them to the
    // store.
    EXPECT_FALSE(prefs().hasKey("currentTickets"));
    EXPECT_EQ(Base::currentSpirit, 0);
    EXPECT_EQ(Base::strSkin, "10000000000000000000");
    // The fallback of -1 tells a stored 0 from an absent key, which would otherwise look the same.
    EXPECT_EQ(prefs().getInt("NoAds", -1), 0);
    EXPECT_EQ(prefs().getInt("vibrateOn", -1), 1);
    EXPECT_EQ(prefs().getString("strShopData"), Base::zeroList());
    EXPECT_EQ(prefs().getString("strHellData"), Base::zeroList());
    // 2026-06-15 09:30:00: the stamp has no hour and no leading zeros.
    EXPECT_EQ(prefs().getString("firstTime"), "2026#6#15#30#0");
    EXPECT_EQ(prefs().getString("lastTime"), "2026#6#15#30#0");
    EXPECT_EQ(Base::currentName, "release");
}

TEST_F(ProfileTest, LoginDaysCountCalendarDaysNotLaunches) {
    launch();
    struct Step {
        double advanceSeconds;
        int loginDays;
    };
    // Same day later, the next day, five days on (one more, not five), a minute later.
    const Step steps[] = {{3600, 1}, {86400, 2}, {5 * 86400, 3}, {60, 3}};
    for (const Step& s : steps) {
        // The advances add up from 2026-06-15 09:30: 10:30 the same day, then the 16th, the 21st,
        // and one minute later on the 21st. That gives 1, 2, 3 and 3 login days.
        h.clock().advanceSeconds(s.advanceSeconds);
        h.relaunch();
        h.step();
        EXPECT_EQ(Base::loginDays, s.loginDays) << "after +" << s.advanceSeconds << " s";
        // The stamp is renewed at every launch, also when no day was added, so the next comparison
        // is with the latest launch and not with the first.
        EXPECT_EQ(prefs().getString("lastTime"), Base::dateStamp(h.clock().now()));
    }
}

TEST_F(ProfileTest, LastTimeWithoutFirstTimeIsAFirstLaunchAndKeepsABoughtNoAds) {
    prefs().setString("lastTime", "2026#6#1#0#0");
    // The stored 9 must give way to 1, because the missing firstTime decides that this is a first
    // launch. NoAds is the exception: its stored 1 survives although a first launch on an empty
    // store writes 0.
    prefs().setInt("loginDays", 9);
    prefs().setInt("NoAds", 1);
    launch();
    EXPECT_EQ(Base::loginDays, 1);
    EXPECT_EQ(prefs().getString("firstTime"), "2026#6#15#30#0");
    EXPECT_TRUE(Base::isNoAds);
    EXPECT_EQ(prefs().getInt("NoAds"), 1);
}

TEST_F(ProfileTest, ShortLastTimeStampAddsNoLoginDay) {
    prefs().setString("firstTime", "2026#1#1#0#0");
    // Three fields instead of the five of a full stamp. The date differs from today, yet the count
    // stays at 4, because a stamp of the wrong length is not compared. firstTime is present, so
    // this is no first launch either.
    prefs().setString("lastTime", "2026#1#1");
    prefs().setInt("loginDays", 4);
    launch();
    EXPECT_EQ(Base::loginDays, 4);
}

TEST_F(ProfileTest, SetterTableOfCases) {
    launch();
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    struct Case {
        const char* name;
        int value;
        const char* key;  // null: nothing stored
        int* field;
    };
    // The field starts at a value other than the 5 of the first row, so that row passes only if
    // the setter really assigns it.
    Base::currentCoin = 7;
    const Case cases[] = {
        {"coin", 5, "currentCoin", &Base::currentCoin},
        {"spirit", 0, "currentSpirit", &Base::currentSpirit},
        {"diamond", 2, "currentDiamond", &Base::currentDiamond},
        {"crown", 1, "currentCrown", &Base::currentCrown},
        {"revivemoney", 4, "revivemoney", &Base::currentReverseMoney},
        {"currentTickets", 2, "currentTickets", &Base::currentTickets},
        {"Coin", 5, nullptr, nullptr},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        // The marker is put back for every row; without that, one refresh would make all later
        // rows pass.
        ui->spiritCount->text = "stale";
        mc::setPrefs(c.name, c.value);
        EXPECT_NE(ui->spiritCount->text, "stale") << c.name << " refreshes the display";
        // The unknown name "Coin" skips these checks but not the one above: the display is
        // refreshed even when no value matched.
        if (c.key) {
            EXPECT_EQ(*c.field, c.value) << c.name;
            EXPECT_EQ(prefs().getInt(c.key, -1), c.value) << c.name;
        }
    }
    EXPECT_FALSE(prefs().hasKey("Coin"));
    // The ticket row stored 2, and the label shows it with an "x" in front.
    EXPECT_EQ(ui->hellTickets->text, "x2");

    // A negative value is dropped whole: no change, no store, no refresh.
    ui->spiritCount->text = "stale";
    // The coin row left 5, so the field must still hold 5 here.
    mc::setPrefs("coin", -1);
    EXPECT_EQ(Base::currentCoin, 5);
    EXPECT_EQ(ui->spiritCount->text, "stale");

    // Unlike "coin", which is stored as "currentCoin", these flags are stored under the very name
    // passed in. They also set the matching bool of Base, checked together below.
    for (const char* flag : {"vip", "inifiteRevive", "inifiteSpirite", "NoAds"}) {
        mc::setPrefs(flag, 1);
        EXPECT_EQ(prefs().getInt(flag), 1) << flag;
    }
    EXPECT_TRUE(Base::isVIP && Base::isInifiteRevive && Base::isInifiteSpirite && Base::isNoAds);
}

TEST_F(ProfileTest, ValuesSurviveARelaunch) {
    launch();
    // A new store has no diamonds, so this writes the 1 that is expected after the relaunch.
    mc::setPrefs("diamond", Base::currentDiamond + 1);
    mc::setPrefs("inifiteSpirite", 1);
    Base::setHellData(3, 40);
    h.relaunch();
    h.step();
    EXPECT_EQ(Base::currentDiamond, 1);
    EXPECT_TRUE(Base::isInifiteSpirite);
    EXPECT_EQ(Base::getHellData(3), 40);
}

TEST_F(ProfileTest, PackedListsAreRepairedOrIgnoredByKind) {
    // Two kinds of damage: this list has three entries instead of twenty, while the shop list has
    // twenty but its entry 18 is not a number. Either one resets the whole list to zeros, in the
    // store too.
    prefs().setString("strHellData", "1,2,3");
    prefs().setString("strShopData", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,x,20");
    prefs().setString("strMaterial", "5,5");
    // Read as it stands, "1101" would make skin 3 owned. The repaired string owns skin 0 alone, so
    // the selected skin 3 has to fall back to 0 as well.
    prefs().setString("strSkin", "1101");
    prefs().setInt("currentSkin", 3);
    launch();
    EXPECT_EQ(prefs().getString("strHellData"), Base::zeroList());
    EXPECT_EQ(prefs().getString("strShopData"), Base::zeroList());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Base::getHellData(i), 0);
    // Materials and skins are repaired in memory only; what is stored stays for a later fix.
    EXPECT_EQ(Base::strMaterial, Base::zeroList());
    EXPECT_EQ(prefs().getString("strMaterial"), "5,5");
    EXPECT_EQ(Base::strSkin, "10000000000000000000");
    EXPECT_EQ(Base::currentSkin, 0);
    EXPECT_EQ(prefs().getString("strSkin"), "1101");
}

TEST_F(ProfileTest, PackedWritersReplaceOrAddAndAlwaysWriteTwentyEntries) {
    launch();
    Base::setHellData(3, 40);
    // Hell data is replaced, even by a lower value: 40 becomes 10. Material data is added to: two
    // calls with 1 give 2.
    Base::setHellData(3, 10);
    Base::setMaterialData(6, 1);
    Base::setMaterialData(6, 1);
    Base::setShopData(12, 2);
    EXPECT_EQ(Base::getHellData(3), 10);
    EXPECT_EQ(Base::skinMaterial[6], 2);
    for (const char* key : {"strHellData", "strMaterial", "strShopData"}) {
        std::string s = prefs().getString(key);
        // Nineteen commas mean twenty entries. A list of another length would be thrown away by
        // the next load.
        EXPECT_EQ(std::count(s.begin(), s.end(), ','), 19) << key;
    }
    EXPECT_EQ(prefs().getString("strMaterial"), "0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Base::getHellData(20), 0);
    EXPECT_EQ(Base::getHellData(-1), 0);
    Base::setHellData(20, 5);  // refused with a log line, nothing written
    // This reads the newest log line, so nothing that logs may be placed between the refused call
    // and this check.
    EXPECT_NE(Debug::logList().back().find("out of range"), std::string::npos);
}

TEST_F(ProfileTest, SkinOwnership) {
    launch();
    EXPECT_TRUE(Base::hasGotSkin(0));
    EXPECT_FALSE(Base::hasGotSkin(7));
    Base::SetSkinData(7, true);
    EXPECT_TRUE(Base::hasGotSkin(7));
    // One character per skin, indexed from 0: the eighth character is skin 7, and skin 0 stays
    // owned.
    EXPECT_EQ(prefs().getString("strSkin"), "10000001000000000000");
    Base::SetSkinData(25, true);  // past the string: nothing changes
    EXPECT_EQ(prefs().getString("strSkin"), "10000001000000000000");
    EXPECT_FALSE(Base::hasGotSkin(-1));
}

TEST_F(ProfileTest, CappedAndUncappedStaminaGrants) {
    launch();
    const int max = Config::var(Config::SpiritMax);
    // Keeps max - 2 above zero; a negative start would be dropped by setPrefs and the row would
    // run from the previous row's value.
    ASSERT_GT(max, 3);
    struct Case {
        int start, count;
        bool capped;
        int want;
    };
    const Case cases[] = {
        {max - 2, 5, true, max},      // fills to the maximum
        {max + 7, 3, true, max + 7},  // never takes away what uncapped grants gave
        {max, 10, false, max + 10},   // uncapped goes beyond
        {1, -2, false, 1},            // a result below 0 is refused
        {0, 1, true, 1},
    };
    for (const Case& c : cases) {
        // Going through the setter puts the start in both the field and the store, so a refused
        // grant can be checked in both. With a maximum of 10, the first row is 8 + 5 = 13, cut to
        // 10, and the second starts at 17 and stays there.
        mc::setPrefs("spirit", c.start);
        Base::AddUserSprite(c.count, c.capped);
        EXPECT_EQ(Base::currentSpirit, c.want) << c.start << "+" << c.count;
        EXPECT_EQ(prefs().getInt("currentSpirit"), c.want);
    }
    // Read rather than assumed, since the daily grant has already added revive money. After +3,
    // taking money + 5 would leave -2, so the balance stays at money + 3 instead of stopping at 0.
    const int money = Base::currentReverseMoney;
    Base::AddRiviveMoney(3);
    Base::AddRiviveMoney(-(money + 5));  // more than there is: refused whole
    EXPECT_EQ(Base::currentReverseMoney, money + 3);
    Base::AddHellTicket(-1);
    // The default of 3 less one; this first change is also what puts the key in the store.
    EXPECT_EQ(prefs().getInt("currentTickets"), 2);
}

TEST_F(ProfileTest, ResetSettingWipesTheStoreBeforeTheLoad) {
    prefs().setInt("currentCoin", 99);
    prefs().setString("firstTime", "2020#1#1#0#0");
    prefs().setString("lastTime", "2020#1#1#0#0");
    initialiseGame();
    // The setting is read when the component wakes, after the recipe has run.
    h.load([](Scene& s) {
        buildGameScene(s);
        // The flag has to be set inside the recipe: once h.load returns, the component has woken
        // and the profile is loaded.
        s.findObjectOfType<Base>(true)->reset = true;
    });
    EXPECT_EQ(prefs().getInt("currentCoin", -1), -1);
    EXPECT_EQ(Base::currentCoin, 0);
    // The stamps from 2020 went with the wipe, so this counts as a first launch. The flag itself
    // is cleared as well, as the last check shows.
    EXPECT_EQ(Base::loginDays, 1);
    EXPECT_FALSE(Base::Instance()->reset);
}

TEST_F(ProfileTest, GiftOfferUnlocksAboveItsLevel) {
    const int start = Config::var(Config::GiftStartLevel);
    // The stored level counts from 0 and the level number from 1, so a stored start - 1 is level
    // number start, and a stored start is the first one above it.
    prefs().setInt("currentLevel", start - 1);  // level number == GiftStartLevel: not above
    launch();
    EXPECT_EQ(prefs().getInt("2018.11.8GiftUIHasShow"), 0);
    prefs().setInt("currentLevel", start);
    h.relaunch();
    h.step();
    EXPECT_EQ(prefs().getInt("2018.11.8GiftUIHasShow"), 1);
}

TEST_F(ProfileTest, ChallengeLevelsTurnTheHudWhiteAndShowTheLabel) {
    // The table must be replaced before the launch that reads it. A new store is at level 0 and
    // takes the first row, type 1 with colour 4; the stored level 1 further down takes the second
    // row, type 0 with colour 0.
    Resources::overrideText("GradeSet", "id,type,color\n1,1,4\n2,0,0\n");
    launch();
    EXPECT_EQ(Base::gametype, 1);
    EXPECT_EQ(Base::currentColor, 4);
    mc* ball = mc::Instance();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->scoreText->color, Color::white());
    UI* ui = UI::Instance();
    EXPECT_EQ(ui->stageText->text, playerText("CHALLENGE"));  // the table's text for the key
    EXPECT_TRUE(ui->stageText->gameObject()->activeSelf());

    prefs().setInt("currentLevel", 1);
    h.relaunch();
    h.step();
    EXPECT_EQ(Base::gametype, 0);
    // The instance is fetched again because ball points into the scene from before the relaunch.
    EXPECT_EQ(mc::Instance()->levelFrom->color, Color::black());
}

TEST_F(ProfileTest, SetterWorksWithoutAnyScene) {
    mc::setPrefs("coin", 3);  // no UI, no mc in any scene: stored, nothing to refresh
    EXPECT_EQ(prefs().getInt("currentCoin"), 3);
}

}  // namespace
}  // namespace rf
