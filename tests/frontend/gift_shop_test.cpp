// Gift packs: which rows a category lists, paying a price, granting a pack's contents, limits
// that hold across launches, and the shipped table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CSV.h"
#include "frontend/GiftShop.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "scene/GameScene.h"
#include "support/harness.h"

namespace rf {
namespace {

// Feeds small table rows and prices to the gift shop code and compares the balances, flags and
// stored preferences that result. Table text goes through rowsOf, which puts the shared header in
// front and hands the loaded table to GiftShopConfig::parse; the rows that come back go to
// addGiftItem::listed. Paying and granting are called directly on initGiftItem1. These calls work
// on the static fields of Base, so each test sets the balances or flags it depends on before it
// acts, or measures the change from a value read first.
constexpr const char* kHeader =
    "gift,nid,type,name,noad,coin,crown,spirit,revive,infiniteSpirit,infiniteRevive,skin,time,"
    "limit,"
    "daycount,seead,usecoin,usecrown,usespirit,img,version\n";

// The load check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
// value. The body needs one line per row, with cells in the order of kHeader.
std::vector<GiftItemConfigInstanceCSV> rowsOf(const std::string& body) {
    CSV table;
    EXPECT_TRUE(table.loadDataPublic(std::string(kHeader) + body));
    return GiftShopConfig::parse(table);
}

class GiftShopTest : public ::testing::Test {
  protected:
    test::Harness h;
    void SetUp() override {
        h.load(buildGameScene);
        h.step();
    }
};

// A category of -1 stands for the whole list, which has rules of its own: it takes rows of
// different categories but leaves out advert packs.
struct ListCase {
    const char* what;
    const char* row;  // one table row after the header
    int category;     // argument of Add
    bool noAds;
    int counter;  // shop counter of the row's nid
    bool listed;
};

// Hiding wins over matching: a row of the right category is still left out for its version, a
// reached limit or a no-ads entry the player already has. A limit of 2 lists at counter 1 and
// hides at counter 2, while a limit of 0 means no limit, so even counter 50 lists.
TEST_F(GiftShopTest, WhichRowsACategoryLists) {
    const ListCase cases[] = {
        {"version 120 never shows", "a,1,2,,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,120", 2, false, 0,
         false},
        {"version 121 shows", "a,1,2,,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121", 2, false, 0, true},
        {"category 4 never shows", "a,1,4,,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121", 4, false, 0,
         false},
        {"category 4 not in the whole list", "a,1,4,,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121", -1,
         false, 0, false},
        {"no-ads row before no-ads", "a,1,3,,1,0,0,0,0,0,0,0,0,1,0,0,0,30,0,0,121", 3, false, 0,
         true},
        {"no-ads row hidden once ad-free", "a,1,3,,1,0,0,0,0,0,0,0,0,1,0,0,0,30,0,0,121", 3, true,
         0, false},
        {"no-ads row hidden in the whole list", "a,1,3,,1,0,0,0,0,0,0,0,0,1,0,0,0,30,0,0,121", -1,
         true, 0, false},
        {"whole list skips advert packs", "a,1,2,,0,50,0,0,0,0,0,0,0,0,0,1,0,0,0,0,121", -1, false,
         0, false},
        {"category 2 keeps advert packs", "a,1,2,,0,50,0,0,0,0,0,0,0,0,0,1,0,0,0,0,121", 2, false,
         0, true},
        {"whole list takes every category", "a,1,5,,0,0,0,0,0,0,0,13,0,1,0,0,0,20,0,0,121", -1,
         false, 0, true},
        {"other category", "a,1,1,,0,0,0,5,0,0,0,0,0,0,0,0,50,0,0,0,121", 2, false, 0, false},
        {"limit not reached", "a,7,2,,0,100,0,0,0,0,0,0,0,2,0,0,5,0,0,0,121", 2, false, 1, true},
        {"limit reached", "a,7,2,,0,100,0,0,0,0,0,0,0,2,0,0,5,0,0,0,121", 2, false, 2, false},
        {"no limit", "a,7,2,,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121", 2, false, 50, true},
    };
    for (const ListCase& c : cases) {
        const auto rows = rowsOf(std::string(c.row) + "\n");
        ASSERT_EQ(rows.size(), 1u) << c.what;
        // Both values are static and outlive the loop pass, so each case overwrites them. Without
        // that, the ad-free flag of one case would hide the no-ads row of a later one.
        Base::isNoAds = c.noAds;
        Base::shopDatas[static_cast<size_t>(rows[0].nID)] = c.counter;
        EXPECT_EQ(addGiftItem::listed(rows[0], c.category), c.listed) << c.what;
    }
}

// A bad row is dropped whole and does not stop the rows around it. The second row has a coin cell
// that is not a number (1x0), and the third has nid 20; nid is also the index into
// Base::shopDatas.
TEST_F(GiftShopTest, RowsKeepTheirEntriesInColumnOrderAndBadRowsAreSkipped) {
    const auto rows = rowsOf(
        "multi,3,2,Bundle,0,300,0,5,3,0,0,0,0,1,0,0,0,8,0,2,121\n"
        "broken,4,2,Bad,0,1x0,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121\n"
        "far,20,2,Far,0,100,0,0,0,0,0,0,0,0,0,0,5,0,0,0,121\n");
    ASSERT_EQ(rows.size(), 1u);
    // Zero cells make no entry: crown is 0 in the first row, so Spirit follows Coin directly.
    const std::vector<std::pair<GiftItemType, int>> want = {
        {GiftItemType::Coin, 300}, {GiftItemType::Spirit, 5}, {GiftItemType::Revive, 3}};
    EXPECT_EQ(rows[0].item._typecounts, want);
    EXPECT_EQ(rows[0].money.usecrown, 8);
    EXPECT_EQ(rows[0].img, 2);
}

// All parts of a price are checked before any is taken. In the last case 10 coins and 9 crowns
// would cover their parts, but 6 stamina is short of 7, so the balances stay at 10, 9 and 6.
TEST_F(GiftShopTest, APriceIsPaidInFullOrNotAtAll) {
    struct Case {
        int coins, crowns, stamina;
        // Price parts that a case does not name in its braces are zero and cost nothing.
        GiftShopMoney price;
        bool paid;
        int coinsAfter, crownsAfter, staminaAfter;
    };
    const Case cases[] = {
        {49, 0, 0, {.usecoin = 50}, false, 49, 0, 0},
        {50, 0, 0, {.usecoin = 50}, true, 0, 0, 0},
        {500, 3, 0, {.usecrown = 4}, false, 500, 3, 0},
        {10, 9, 7, {.usecoin = 10, .usecrown = 9, .usespirit = 7}, true, 0, 0, 0},
        {10, 9, 6, {.usecoin = 10, .usecrown = 9, .usespirit = 7}, false, 10, 9, 6},
    };
    for (const Case& c : cases) {
        mc::setPrefs("coin", c.coins);
        mc::setPrefs("crown", c.crowns);
        mc::setPrefs("spirit", c.stamina);
        EXPECT_EQ(initGiftItem1::pay(c.price), c.paid) << c.coins << " coins";
        EXPECT_EQ(Base::currentCoin, c.coinsAfter);
        EXPECT_EQ(Base::currentCrown, c.crownsAfter);
        EXPECT_EQ(Base::currentSpirit, c.staminaAfter);
        // The fallback of -1 matches no expected balance, so a preference that was never written
        // fails the check. It is read after refused payments too.
        EXPECT_EQ(Prefs::GetInt("currentCoin", -1), c.coinsAfter);
    }
}

TEST_F(GiftShopTest, EachItemKindGrantsWhatItSays) {
    mc::setPrefs("coin", 10);
    mc::setPrefs("crown", 1);
    mc::setPrefs("spirit", 9);
    // Revives have no starting value set here, so the check further down compares against this
    // reading.
    const int revives = Base::currentReverseMoney;
    // The last entry has an invalid kind with a count of 99. It must be passed over without
    // disturbing the others: coins end at 10 + 200 = 210, for example.
    initGiftItem1::getItems({{GiftItemType::Coin, 200},
                             {GiftItemType::Crown, 5},
                             {GiftItemType::Spirit, 20},
                             {GiftItemType::Revive, 3},
                             {GiftItemType::InfiniteSpirit, 1},
                             {GiftItemType::InfiniteRevive, 1},
                             {GiftItemType::Removead, 1},
                             {GiftItemType::invalide, 99}},
                            false);
    EXPECT_EQ(Base::currentCoin, 210);
    EXPECT_EQ(Base::currentCrown, 6);
    EXPECT_EQ(Base::currentSpirit, 29) << "stamina from a pack is not capped";
    EXPECT_EQ(Base::currentReverseMoney, revives + 3);
    EXPECT_TRUE(Base::isInifiteSpirite);
    EXPECT_TRUE(Base::isInifiteRevive);
    EXPECT_TRUE(Base::isNoAds);
    EXPECT_EQ(Prefs::GetInt("NoAds", 0), 1);
    EXPECT_EQ(Prefs::GetInt("inifiteSpirite", 0), 1);
}

// The count of a skin entry is the skin index plus one, which leaves 0 free to mean no skin in the
// table. Count 3 therefore gives skin 2. The checks are repeated after a relaunch because
// ownership and the worn skin must both persist.
TEST_F(GiftShopTest, ASkinPackMakesItsSkinOwnedAndWorn) {
    initGiftItem1::BuyOne(GiftItemType::Skin, 3, false);
    EXPECT_TRUE(Base::hasGotSkin(2));
    EXPECT_EQ(Base::currentSkin, 2);
    EXPECT_EQ(Prefs::GetInt("currentSkin", -1), 2);
    h.relaunch();
    h.step();
    EXPECT_TRUE(Base::hasGotSkin(2));
    EXPECT_EQ(Base::currentSkin, 2);
}

TEST_F(GiftShopTest, TheShippedTableReadsWhole) {
    CSV table;
    ASSERT_TRUE(table.loadFileFromResources(GiftShopConfig::kDefaultTable));
    const auto rows = GiftShopConfig::parse(table);
    // parse leaves out bad rows without failing, so comparing its result with the table length is
    // what reveals a damaged shipped row.
    EXPECT_EQ(static_cast<int>(rows.size()), table.length) << "every shipped row is usable";
    auto has = [&](auto pred) { return std::any_of(rows.begin(), rows.end(), pred); };
    // At least one shipped row must be too old to be listed, so the version rule has real data to
    // act on.
    EXPECT_TRUE(has([](const auto& r) { return r.version <= 120; }));
    EXPECT_TRUE(has(
        [](const auto& r) { return r.item.count(GiftItemType::Removead) > 0 && r.nType == 3; }));
    // As with bought skins, the stored count is one above the index: 13 is skin 12 and 18 is skin
    // 17.
    EXPECT_TRUE(has([](const auto& r) { return r.item.count(GiftItemType::Skin) == 13; }))
        << "skin 12";
    EXPECT_TRUE(has([](const auto& r) { return r.item.count(GiftItemType::Skin) == 18; }))
        << "skin 17";
    EXPECT_TRUE(has([](const auto& r) { return r.money.seead >= 1; }));
    EXPECT_TRUE(has([](const auto& r) { return r.item.count(GiftItemType::InfiniteSpirit) > 0; }));
    EXPECT_TRUE(has([](const auto& r) { return r.item.count(GiftItemType::InfiniteRevive) > 0; }));
}

}  // namespace
}  // namespace rf
