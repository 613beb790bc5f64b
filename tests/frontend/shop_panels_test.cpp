// The shop on the real canvas: the window and its tabs, the skin list, pack cells and their
// purchases, advert packs, the resource shop and the counters that open it. Taps go through
// the pointer like a player's.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/Config.h"
#include "frontend/GiftShop.h"
#include "frontend/PlayerText.h"
#include "frontend/ResourceShop.h"
#include "frontend/ShopShowControll.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "profile/Skins.h"
#include "scene/GameScene.h"
#include "scene/SkinPortrait.h"
#include "support/fakes.h"
#include "support/harness.h"

namespace rf {
namespace {

// Plays the shop on the full game scene: opens it from the menu or directly, taps or buys, then
// compares Base, Prefs and the widgets. SetUp() boots the scene for each test, and the small
// accessors walk from UI::Instance() to the shop, its gift list and its skin list. They look
// everything up on each call, so they stay right after a reload or relaunch, where a kept
// reference would belong to the old scene. After a purchase or page change the tests step a frame
// before they read a rebuilt list.
class ShopPanels : public ::testing::Test {
  protected:
    test::Harness h;
    void SetUp() override { boot(); }
    // Two frames run before a test touches the scene, as in the other real-scene tests.
    void boot() {
        h.load(buildGameScene);
        h.step(2);
    }
    UI& ui() { return *UI::Instance(); }
    ShopShowControll& shop() { return *ui().shopShowControll; }
    addGiftItem& gifts() { return *shop().gifts; }
    SkinSetting& skins() { return *shop().skin_setting; }
    TiliAddChild& resources() {
        // The box is hidden until something opens it, so the search has to include inactive
        // objects.
        return *h.scene().findIncludingInactive("ResourceBox")->getComponent<TiliAddChild>();
    }

    // A tap in the middle of a widget, through the pointer (the canvas is 1080 x 1920 here).
    void tap(GameObject* o) {
        // A failure here leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(o, nullptr);
        const Rect r = o->getComponent<RectTransform>()->rect();
        // Flips from bottom-based canvas units to the pointer's top-based ones: y 100 and height
        // 80 give 1920 - 140 = 1780. No scaling is applied, so this holds only while window and
        // canvas have the same size.
        const Vec2 at{r.x + r.width / 2, 1920.0f - (r.y + r.height / 2)};
        h.input().press(at);
        // Press and release fall in different frames, so the input code sees the pointer down
        // before it goes up.
        h.step();
        h.input().release();
        h.step(2);
    }
    GameObject* named(const std::string& path) {
        // The menu and the counters live in the canvas's safe-area layer.
        Transform* t = ui().gameObject()->transform().find("SafeArea/" + path);
        // Falls back to a path straight under the canvas for boxes outside the safe-area layer.
        // The result is null if neither has it.
        if (!t) t = ui().gameObject()->transform().find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::vector<initGiftItem1*> cells() {
        std::vector<initGiftItem1*> out;
        for (Transform* t : gifts().layout()->children()) {
            auto* c = t->gameObject()->getComponent<initGiftItem1>();
            // Cells renamed to "removed" are skipped, so the result holds just the packs on offer.
            if (c && t->gameObject()->name() != "removed") out.push_back(c);
        }
        return out;
    }
    // Null means that the pack is not listed on the open page, which the tests use to recognise a
    // sold-out pack.
    initGiftItem1* cellOf(const std::string& name) {
        for (initGiftItem1* c : cells()) {
            if (c->itemConfig().name == name) return c;
        }
        return nullptr;
    }
    CSCell* skinCell(int id) {
        for (CSCell* c : skins().cells()) {
            // Matches the skin's id, not its position in the list.
            if (c->id == id) return c;
        }
        return nullptr;
    }
    void wallet(int coins, int crowns, int stamina) {
        // Goes through mc::setPrefs so that the running amounts in Base change as well, which the
        // purchases are checked against.
        mc::setPrefs("coin", coins);
        mc::setPrefs("crown", crowns);
        mc::setPrefs("spirit", stamina);
    }
};

TEST_F(ShopPanels, TheMenuTakesNoInputWhileTheShopIsOpenAndPlaysAgainAfter) {
    tap(named("mainScence/MM/skins"));
    ASSERT_TRUE(ui().ShopBox->activeInHierarchy());
    EXPECT_FALSE(ui().mainScence->activeSelf());
    // Where the menu's settings control is: the shop takes the tap, the menu never sees it.
    const Rect set = named("mainScence/MM/settings")->getComponent<RectTransform>()->rect();
    // Presses the spot directly, as the control itself is hidden with the menu and only its place
    // matters.
    h.input().press({set.x + set.width / 2, 1920.0f - (set.y + set.height / 2)});
    h.step();
    h.input().release();
    // Ten frames give a delayed reaction of the menu time to show itself.
    h.step(10);
    EXPECT_FALSE(ui().settingBox->activeSelf());
    EXPECT_TRUE(ui().ShopBox->activeInHierarchy());

    ui().CloseGiftBox();
    h.step();
    EXPECT_TRUE(ui().MM->activeInHierarchy()) << "the menu's play control is back";
    tap(named("mainScence/MM/play"));
    // Play starts only some frames after the tap, so the test waits up to 120 of them.
    EXPECT_TRUE(h.stepUntil([] { return mc::stat == mc::PLAYING; }, 120));
}

TEST_F(ShopPanels, TabsSwitchButtonsAndPages) {
    ui().OpenSkinBox();
    h.step();
    EXPECT_TRUE(skins().gameObject()->activeInHierarchy());
    EXPECT_FALSE(shop().shopObj->activeSelf());
    // Only the button of the page that is not open can be tapped; the open page shows its "Back"
    // object instead. After the tap on shopBt the roles are swapped.
    EXPECT_TRUE(shop().shopBt->activeSelf());
    EXPECT_FALSE(shop().giftBt->activeSelf());
    EXPECT_TRUE(shop().giftBack->activeSelf());
    tap(shop().shopBt.get());
    EXPECT_TRUE(shop().shopObj->activeInHierarchy());
    EXPECT_FALSE(skins().gameObject()->activeSelf());
    EXPECT_TRUE(shop().giftBt->activeSelf());
    EXPECT_TRUE(shop().shopBack->activeSelf());
    EXPECT_FALSE(shop().shopBt->activeSelf());
}

TEST_F(ShopPanels, TheSkinListHasACellPerRowWithItsGoal) {
    Base::currentLevel = 2;
    // Gives skin 6 three of its nine materials. It has to be set before UpdateCells(), which fills
    // the cells with the progress.
    Base::setMaterialData(6, 3);
    skins().UpdateCells(false);
    const CSV* table = Config::Instance()->skindata();
    ASSERT_EQ(static_cast<int>(skins().cells().size()), table->length);
    struct Case {
        int id;
        const char* label;
        // now and need are progress and goal. type follows the kind of goal: 0 a level, 1 digging,
        // 2 days, 3 gift packs and 4 materials.
        int now, need, type;
        // A skin sold in packs has no progress to draw, so its bar is hidden and both numbers are
        // 0.
        bool bar;
    };
    // Level 2 gives 2 of 5 for skin 1, and the sign-in at this first launch already counts as 1 of
    // 7 days for skin 14.
    const Case cases[] = {
        {1, "Level 5", 2, 5, 0, true},      {5, "DIG 50", 0, 50, 1, true},
        {6, "9 MATERIALS", 3, 9, 4, true},  {12, "IN GIFT PACKS", 0, 0, 3, false},
        {14, "NEED 7 DAYS", 1, 7, 2, true},
    };
    for (const Case& c : cases) {
        CSCell* cell = skinCell(c.id);
        ASSERT_NE(cell, nullptr) << c.id;
        EXPECT_EQ(cell->descbak->text, c.label) << c.id;
        EXPECT_EQ(cell->now, c.now) << c.id;
        EXPECT_EQ(cell->need, c.need) << c.id;
        EXPECT_EQ(cell->type, c.type) << c.id;
        EXPECT_EQ(cell->pbar->activeSelf(), c.bar) << c.id;
        EXPECT_FALSE(cell->active) << c.id;
    }
    EXPECT_EQ(skinCell(19)->iname->text, "OPENNING");
    EXPECT_TRUE(skinCell(0)->active);
    EXPECT_TRUE(skinCell(0)->choose->activeSelf()) << "the skin being worn is marked";
    // The pictures in the cells are the skins' own, not one shared one.
    EXPECT_NE(skinPicture(3), skinPicture(4));
    EXPECT_EQ(ui().icons.size(), 21u);
    // The picture of skin 3 sits at index 4, one place after its id.
    EXPECT_EQ(ui().icons[4], skinPicture(3));
}

TEST_F(ShopPanels, ChoosingAnOwnedSkinWearsItAndSurvivesARelaunch) {
    // Ownership is set before the box opens, so the cell is built as an owned one and a tap wears
    // the skin.
    Base::SetSkinData(3, true);
    ui().OpenSkinBox();
    h.step();
    // Turns the list back first, so that the cell of skin 3 is where the pointer goes.
    skins().turnPage(-5);
    tap(skinCell(3)->gameObject());
    EXPECT_EQ(Base::currentSkin, 3);
    EXPECT_EQ(Prefs::GetInt("currentSkin", -1), 3);
    EXPECT_TRUE(skinCell(3)->choose->activeSelf());
    h.relaunch();
    h.step(2);
    EXPECT_EQ(Base::currentSkin, 3);
    // This is the list of skins in the level scene, apart from the shop's cells, so it proves that
    // the stored choice reached the ball.
    auto* list = h.scene().find("SkinsList")->getComponent<SkinsListInfo>();
    EXPECT_TRUE(list->Skins[3]->activeSelf());
    EXPECT_FALSE(list->Skins[0]->activeSelf());
}

TEST_F(ShopPanels, ASkinNotOwnedOpensItsShowBoxAndATryOutLastsItsLevels) {
    Base::currentLevel = 2;
    ui().OpenSkinBox();
    h.step();
    tap(skinCell(1)->gameObject());
    ASSERT_TRUE(ui().skinBox->activeSelf());
    // The game state changes while the show box is open and has to return to WAITTING once the
    // try-out is chosen.
    EXPECT_EQ(mc::stat, mc::ADING);
    // Level 2 of the 5 that skin 1 asks for.
    EXPECT_EQ(ui().SKINSSHOWTRATEEXT->text, "2/5");
    EXPECT_TRUE(ui().SKINSLIST[1]->activeSelf());
    tap(ui().skinBox->transform().find("card/try")->gameObject());
    EXPECT_EQ(mc::stat, mc::WAITTING);
    EXPECT_EQ(Base::testedSkinStat, 1);
    // The level at which the try-out began is stored, because its length is counted from there.
    EXPECT_EQ(Prefs::GetInt("testSkinLevel", -1), 2);
    EXPECT_TRUE(ui().skinChanceBox->activeSelf());
    EXPECT_EQ(Prefs::GetInt("currentSkin", 0), 0) << "a try-out is not saved as the worn skin";
    // Gives the index of the first active skin, or -1 if none is. The list is fetched anew on each
    // call because a reload replaces it.
    auto shownSkin = [&] {
        auto* list = h.scene().find("SkinsList")->getComponent<SkinsListInfo>();
        for (size_t i = 0; i < list->Skins.size(); ++i) {
            if (list->Skins[i]->activeSelf()) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_EQ(shownSkin(), 1);
    h.scene().reload();
    h.step(2);
    EXPECT_EQ(shownSkin(), 1) << "the try-out carries on into the next level";
    // The first level past the try-out: with a count of 3 it would be level 5. The stored level is
    // set alongside the running one so that the reload meets the same value in both places.
    Base::currentLevel = 2 + Config::var(Config::SkinTestCount);
    Prefs::SetInt("currentLevel", Base::currentLevel);
    h.scene().reload();
    h.step(2);
    // Falls back to skin 0, which was the saved one all along.
    EXPECT_EQ(shownSkin(), 0);
    EXPECT_EQ(Base::testedSkinStat, 0);
}

TEST_F(ShopPanels, PackCellsShowTheirFirstEntryAndCount) {
    shop().ShowShop(2);
    h.step();
    struct Case {
        const char* pack;
        const char* icon;  // the copy under "itemIcon"
        const char* count;
    };
    const Case cases[] = {
        {"Coin pouch", "coin", "x200"},
        {"Starter bundle", "coin", ""},  // coins, stamina and revive money: first entry, no count
        {"Revive bundle", "revive", "x5"},
    };
    for (const Case& c : cases) {
        initGiftItem1* cell = cellOf(c.pack);
        ASSERT_NE(cell, nullptr) << c.pack;
        Transform* holder = cell->transform().find("itemIcon");
        // Exactly one child: the icon is a copy placed under the holder, and a second one would
        // mean that an old copy was left behind.
        ASSERT_EQ(holder->children().size(), 1u) << c.pack;
        EXPECT_EQ(holder->child(0)->gameObject()->name(), c.icon) << c.pack;
        EXPECT_EQ(cell->transform().find("count")->gameObject()->getComponent<Text>()->text,
                  c.count)
            << c.pack;
    }
    shop().ShowShop(5);
    h.step();
    initGiftItem1* crystal = cellOf("Crystal");
    ASSERT_NE(crystal, nullptr);
    Image* pic =
        crystal->transform().find("itemIcon")->child(0)->gameObject()->getComponent<Image>();
    // For a skin pack the copied icon gets the picture of the skin it grants, here number 12.
    EXPECT_EQ(pic->sprite, skinPicture(12));
    EXPECT_EQ(crystal->transform().find("count")->gameObject()->getComponent<Text>()->text, "")
        << "a skin's number is not a count";
}

TEST_F(ShopPanels, BuyingACoinPackNeedsItsPriceInFull) {
    shop().ShowShop(1);
    h.step();
    // One coin short of the price of 50, so the refusal must leave both coins and stamina as they
    // were.
    wallet(49, 0, 2);
    tap(cellOf("Stamina snack")->button->gameObject());
    EXPECT_EQ(Base::currentCoin, 49);
    EXPECT_EQ(Base::currentSpirit, 2);
    wallet(50, 0, 2);
    const int sounds = mc::Instance()->diamond->playCount();
    tap(cellOf("Stamina snack")->button->gameObject());
    EXPECT_EQ(Base::currentCoin, 0);
    // The pack adds 5 to the 2 already there.
    EXPECT_EQ(Base::currentSpirit, 7);
    EXPECT_GT(mc::Instance()->diamond->playCount(), sounds);
    // One purchase is counted for the first pack, so the refused attempt left no trace.
    EXPECT_EQ(Base::shopDatas[0], 1);
}

TEST_F(ShopPanels, ALimitedPackStaysSoldAcrossRelaunches) {
    wallet(0, 100, 0);
    shop().ShowShop(1);
    h.step();
    ASSERT_NE(cellOf("Endless stamina"), nullptr);
    cellOf("Endless stamina")->Buy();
    h.step();
    EXPECT_TRUE(Base::isInifiteSpirite);
    EXPECT_EQ(cellOf("Endless stamina"), nullptr) << "the list drops a sold-out pack at once";
    h.relaunch();
    h.step(2);
    // The purchase count comes back from the stored profile, and it is what keeps the pack off the
    // rebuilt list.
    EXPECT_EQ(Base::shopDatas[2], 1);
    shop().ShowShop(1);
    h.step();
    EXPECT_EQ(cellOf("Endless stamina"), nullptr);
    EXPECT_NE(cellOf("Stamina snack"), nullptr);
}

TEST_F(ShopPanels, NoAdsPacksLeaveOnceBoughtAndTheSkinPackDressesTheBall) {
    wallet(0, 100, 0);
    shop().ShowShop(3);
    h.step();
    ASSERT_EQ(cells().size(), 2u);
    cellOf("No ads")->Buy();
    h.step();
    EXPECT_TRUE(Base::isNoAds);
    // Buying one of the two packs removes both, since either would grant what the player now has.
    // The empty page then shows its note.
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(gifts().emptyNote->activeSelf());
    shop().ShowShop(5);
    h.step();
    cellOf("Royal")->Buy();
    EXPECT_TRUE(Base::hasGotSkin(17));
    EXPECT_EQ(Base::currentSkin, 17);
    // The two purchases together cost 70 crowns, which leaves 30.
    EXPECT_EQ(Base::currentCrown, 100 - 30 - 40);
}

TEST_F(ShopPanels, AnAdvertPackGrantsOnlyAfterAWatchedAdvert) {
    auto ads = test::FakeAds::install();
    shop().ShowShop(2);
    h.step();
    const int coins = Base::currentCoin;
    struct Case {
        bool ready, watched;
        int granted;
        bool notReadyBox;
    };
    // Not ready gives the message even though the fake would report a watched advert. Ready but
    // left early gives neither coins nor message, and only the last row grants 50.
    const Case cases[] = {{false, true, 0, true}, {true, false, 0, false}, {true, true, 50, false}};
    for (const Case& c : cases) {
        ads->rewardedAvailable = c.ready;
        ads->watchedResult = c.watched;
        // Every row starts from the same amount, so one row's grant does not leak into the next.
        mc::setPrefs("coin", coins);
        cellOf("Free coins")->Buy();
        h.step();
        EXPECT_EQ(Base::currentCoin, coins + c.granted) << c.ready << c.watched;
        EXPECT_EQ(ui().messagebox->activeSelf(), c.notReadyBox) << c.ready << c.watched;
        if (c.notReadyBox) {
            EXPECT_EQ(ui().messageTitle->text, playerText("AD NOT READY"));
        }
        ui().CloseMessageBox(1);
    }
}

TEST_F(ShopPanels, TheStaminaPillOpensTheResourceShopWhoseCellsGrantTheirAmount) {
    tap(named("Counters/spiritPill"));
    ASSERT_TRUE(resources().gameObject()->activeSelf());
    EXPECT_EQ(resources().shownType, 0);
    EXPECT_FALSE(ui().mainScence->activeSelf());
    resources().Close();
    h.step();

    // Each resource's first cell grants its amount as it stands (stamina past the cap), leaves
    // the other currencies alone, plays the sound and closes the shop; coins stop at the largest
    // count instead of wrapping.
    struct Case {
        int type, coins, crowns, stamina, revive;
        int wantCoins, wantCrowns, wantStamina, wantRevive;
    };
    const int top = std::numeric_limits<int>::max();
    // Each row fills the wallet, then the wanted result. Stamina goes from 99 to 100, coins from
    // 20 to 120, and revive money from 4 to 5. With 50 coins of room left, adding 100 has to stop
    // at the largest int.
    const Case cases[] = {
        {0, 20, 1, 99, 0, 20, 1, 100, 0},
        {1, 20, 1, 0, 0, 120, 1, 0, 0},
        {1, top - 50, 0, 0, 0, top, 0, 0, 0},
        {2, 0, 0, 0, 4, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        wallet(c.coins, c.crowns, c.stamina);
        mc::setPrefs("revivemoney", c.revive);
        // Opens the shop anew for each row, because the grant in the row before has closed it.
        resources().ShowType(c.type);
        h.step();
        Transform* list = resources().cellList();
        ASSERT_EQ(list->children().size(), 3u);
        auto* cell = list->child(0)->gameObject()->getComponent<initBuyCellItem>();
        // The numbers used by ShowType() are the values of BuyType, so the cast compares the two
        // directly.
        EXPECT_EQ(cell->_bt, static_cast<BuyType>(c.type));
        if (c.type == 1) {
            EXPECT_EQ(cell->_Count, 100);
        }
        // The sound is checked as an increase over this count, since earlier rows have already
        // played it.
        const int sounds = mc::Instance()->diamond->playCount();
        tap(cell->transform().find("buy")->gameObject());
        EXPECT_EQ(Base::currentCoin, c.wantCoins) << "type " << c.type;
        EXPECT_EQ(Base::currentCrown, c.wantCrowns) << "type " << c.type;
        EXPECT_EQ(Base::currentSpirit, c.wantStamina) << "type " << c.type;
        EXPECT_EQ(Base::currentReverseMoney, c.wantRevive) << "type " << c.type;
        EXPECT_FALSE(resources().gameObject()->activeSelf()) << "a grant closes the resource shop";
        EXPECT_GT(mc::Instance()->diamond->playCount(), sounds);
        EXPECT_TRUE(ui().mainScence->activeSelf());
    }
}

TEST_F(ShopPanels, TheStaminaRefusalLeadsToStaminaPacksAndTheStaminaShop) {
    // No stamina makes the play control answer with the message box instead of starting a level.
    wallet(0, 0, 0);
    tap(named("mainScence/MM/play"));
    ASSERT_TRUE(ui().messagebox->activeSelf());
    ui().CloseMessageBox(1);
    h.step();
    // Closing that refusal with 1 opens the shop on page 1, the stamina packs, so a player short
    // of stamina lands where it is sold.
    EXPECT_EQ(shop().lastShown, 1);
    ASSERT_TRUE(shop().shopObj->activeInHierarchy());
    // Every listed pack has to be of the requested type, so none from another page slipped into
    // the list.
    for (initGiftItem1* c : cells())
        EXPECT_EQ(c->itemConfig().nType, 1) << c->itemConfig().name;
    tap(ui().ShopBox->transform().find("staminaChip")->gameObject());
    EXPECT_TRUE(resources().gameObject()->activeSelf());
    EXPECT_EQ(resources().shownType, 0);
}

}  // namespace
}  // namespace rf
