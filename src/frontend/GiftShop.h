// Gift packs: the contents and price of a pack, the gift table, the pack list of the shop window
// and one pack cell. A pack is bought with coins, crowns, stamina or adverts and grants coins,
// crowns, stamina, revive money, the no-ads flag, endless stamina or revives, or a skin.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CSV.h"
#include "framework/SingletonManager.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

enum class GiftItemType {
    invalide = 0,
    Removead = 1,
    Coin = 2,
    Crown = 3,
    Spirit = 4,
    Revive = 5,
    InfiniteSpirit = 6,
    InfiniteRevive = 7,
    Skin = 8,
};

// The item columns of the gift and login tables, in the order a pack's entries are read.
inline constexpr std::pair<GiftItemType, const char*> kGiftItemColumns[] = {
    {GiftItemType::Removead, "noad"},
    {GiftItemType::Coin, "coin"},
    {GiftItemType::Crown, "crown"},
    {GiftItemType::Spirit, "spirit"},
    {GiftItemType::Revive, "revive"},
    {GiftItemType::InfiniteSpirit, "infiniteSpirit"},
    {GiftItemType::InfiniteRevive, "infiniteRevive"},
    {GiftItemType::Skin, "skin"},
};

// The contents of a pack (also a day of the login rewards). Entries keep the column order, so the
// first entry is the first non-zero item column.
class GiftItem {
  public:
    std::vector<std::pair<GiftItemType, int>> _typecounts;
    int _Times = 0;  // column "time"

    // Reads the item columns and "time" of `row`; throws CsvParseError on a malformed cell.
    void loadItemData(int row, const CSV& table);
    int count(GiftItemType type) const;  // 0 when the pack holds none
};

// The price of a pack.
struct GiftShopMoney {
    int seead = 0;  // adverts to watch
    int usecoin = 0;
    int usecrown = 0;
    int usespirit = 0;
};

// One row of the gift table.
struct GiftItemConfigInstanceCSV {
    int nID = 0;    // shop counter of Base::shopDatas that limits the pack
    int nType = 0;  // shop category
    GiftItem item;
    int limit = 0;     // times it can be bought; 0 or less = unlimited
    int dayLimit = 0;  // column "daycount", kept for the record
    GiftShopMoney money;
    int img = 0;       // background picture index into UI::UIIMGS; 0 or less = none
    int version = 0;   // rows of 120 or less are never listed
    std::string name;  // the pack's title on its cell (column "name", may be empty)
};

// The gift table, a scene singleton. Rows are read from `text` (a packaged resource name) on the
// first request after the scene loads.
class GiftShopConfig : public Behaviour {
  public:
    static constexpr const char* kDefaultTable = "GiftShop.csv";
    static constexpr int kCounterSlots = 20;  // Base::shopDatas

    std::string text = kDefaultTable;
    Template _T1_Item;  // pack cell template
    std::vector<GiftItemConfigInstanceCSV> _Gifts;

    void awake() override;
    void onDestroy() override;

    // The scene's table, loaded on first use; null when the scene has no gift table.
    static GiftShopConfig* instance();
    // The row of pack `nid` (the first one in table order), or null.
    const GiftItemConfigInstanceCSV* find(int nid) const;
    // Rows from CSV text; rows that cannot be read are skipped with a log line.
    static std::vector<GiftItemConfigInstanceCSV> parse(const CSV& table);
    void load();
    bool loaded = false;

    static void resetStatics();

  private:
    inline static Handle<GiftShopConfig> _instance;
};

// One pack cell (made from GiftShopConfig::_T1_Item).
class initGiftItem1 : public Behaviour {
  public:
    // Price pictures and icon templates, set by the cell template.
    SpriteRef _spirit, _Crown, _Coin, _AD;
    Template _NoAds, Coin, Crown, Spirit, Revive, _spiritInifite, _reviveInifite, Skin;
    Handle<GameObject> IMG;  // background picture holder
    Handle<Image> BG;
    Handle<Button> button;               // the cell's buy control
    Handle<Text> title;                  // pack name
    Handle<Text> updateSeeAdText;        // "watched/needed" on advert packs
    std::vector<SpriteRef> skinSprites;  // entry k: picture of skin k + 1

    GiftItemConfigInstanceCSV _config;
    const GiftItemConfigInstanceCSV& itemConfig() const { return _config; }

    // Adverts watched towards an advert-priced pack, shared by every cell.
    inline static int ADSLimitCount = 0;
    static constexpr int ADSLimitCountMax = 1;

    void Set(const GiftItemConfigInstanceCSV& row);
    void start() override;
    void update() override;
    // Pays and grants the pack. An advert-priced pack first plays a rewarded advert and grants
    // only when it was watched to the end.
    void Buy();
    // Checks and deducts the currency prices; true when paid. Nothing is deducted otherwise.
    static bool pay(const GiftShopMoney& money);
    static void BuyOne(GiftItemType type, int value, bool withLimit);
    static void getItems(const std::vector<std::pair<GiftItemType, int>>& items, bool withLimit);
    // For sellers outside the shop list (the timed offer): pays the currency price of `row` and
    // grants and counts it; false, with nothing deducted, when the price cannot be met. Advert
    // prices are the caller's to play first.
    static bool BuyRow(const GiftItemConfigInstanceCSV& row);
    // Grants a paid pack and counts it against its limit (Base::shopDatas).
    static void grantPack(const GiftItemConfigInstanceCSV& row);

    // The last refusal, for the cell's short red flash of its price.
    float refusedFlash = 0.0f;
    int boughtCount = 0;

  private:
    void setMoney(const GiftItemConfigInstanceCSV& row);
    void setItemCount(const GiftItemConfigInstanceCSV& row);
    void setIcons(const GiftItemConfigInstanceCSV& row);
    void setIcon(GiftItemType type, int value);
    Transform* part(const char* name) const;
};

// The pack list of the shop window. Cells go under "bg-2/background/layout".
class addGiftItem : public Behaviour {
  public:
    int shopType = 0;
    Handle<GameObject> copyLast;
    bool isChange = false;
    Handle<GameObject> emptyNote;  // shown when a category lists nothing
    int columns = 2, rows = 3;
    Vec2 cellSize{470, 320};
    Vec2 gap{20, 16};
    int page = 0;
    Handle<Text> pageText;  // "1/2"
    void turnPage(int delta);
    int pageCount();

    // Whether the list of `type` shows `row` now (limits, the no-ads flag, the category).
    static bool listed(const GiftItemConfigInstanceCSV& row, int type);
    void Add(int type);
    void Close();
    void update() override;
    int cellCount() const;
    Transform* layout() const;
};

}  // namespace rf
