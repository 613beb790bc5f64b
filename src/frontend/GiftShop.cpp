/*
 * Runs the gift shop from table to purchase. The table is read on first use and kept; the list
 * clones one cell for each row that passes its filter, hands it the row and lays the cells out in
 * pages. A cell draws the row and keeps its own copy for buying. A purchase first pays, by
 * currency or by watched adverts, then grants the pack's items and writes its counter, and a pack
 * that has reached its limit causes the list to be rebuilt. Filter and purchase share the counters
 * in Base::shopDatas, so a sold-out pack leaves the list.
 */
#include "frontend/GiftShop.h"

#include <algorithm>

#include "framework/Debug.h"
#include "framework/SceneHelpers.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/PagedList.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/saturate.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace rf {

RF_STATIC_RESET(GiftShopConfig::resetStatics)

// ---- contents ------------------------------------------------------------------------------

void GiftItem::loadItemData(int row, const CSV& table) {
    // Amounts of zero are not stored, so the list's size is the number of kinds in the pack, and
    // its first entry, in column order, is the one a cell draws.
    _typecounts.clear();
    for (const auto& [type, column] : kGiftItemColumns) {
        const int v = table.getInt(row, column);
        if (v != 0) _typecounts.emplace_back(type, v);
    }
    _Times = table.getInt(row, "time");
}

int GiftItem::count(GiftItemType type) const {
    for (const auto& [t, v] : _typecounts) {
        if (t == type) return v;
    }
    return 0;
}

// ---- the table -----------------------------------------------------------------------------

std::vector<GiftItemConfigInstanceCSV> GiftShopConfig::parse(const CSV& table) {
    std::vector<GiftItemConfigInstanceCSV> rows;
    for (int r = 1; r < table.getCount(); ++r) {
        GiftItemConfigInstanceCSV g;
        // One bad cell drops its whole row: the row is stored only after these columns have been
        // read, so no half-filled pack reaches the shop.
        try {
            g.nID = table.getInt(r, "nid");
            g.nType = table.getInt(r, "type");
            g.item.loadItemData(r, table);
            g.limit = table.getInt(r, "limit");
            g.dayLimit = table.getInt(r, "daycount");
            g.money.seead = table.getInt(r, "seead");
            g.money.usecoin = table.getInt(r, "usecoin");
            g.money.usecrown = table.getInt(r, "usecrown");
            g.money.usespirit = table.getInt(r, "usespirit");
            g.img = table.getInt(r, "img");
            g.version = table.getInt(r, "version");
            g.name = table.getString(r, "name");
        } catch (const CsvParseError& e) {
            Debug::LogError("[GiftShopConfig] row " + std::to_string(r) + " skipped: \"" +
                            e.cell() + "\" is not a number");
            continue;
        }
        // The pack's counter is its limit and the record that it was bought; a pack without one
        // could be bought without end and never counted.
        if (g.nID < 0 || g.nID >= kCounterSlots) {
            Debug::LogError("[GiftShopConfig] row " + std::to_string(r) + " skipped: nid " +
                            std::to_string(g.nID) + " is outside 0.." +
                            std::to_string(kCounterSlots - 1));
            continue;
        }
        rows.push_back(std::move(g));
    }
    return rows;
}

void GiftShopConfig::load() {
    // Set before reading, so a missing table is tried once and then stays an empty list, not read
    // again by each instance() call.
    loaded = true;
    CSV table;
    if (!table.loadFileFromResources(text)) {
        _Gifts.clear();
        return;
    }
    _Gifts = parse(table);
}

void GiftShopConfig::awake() {
    _instance = Handle<GiftShopConfig>(this);
}

void GiftShopConfig::onDestroy() {
    if (_instance.get() == this) _instance = {};
}

GiftShopConfig* GiftShopConfig::instance() {
    GiftShopConfig* g = _instance.get();
    if (!g) {
        Scene* s = Scene::current();
        g = s ? s->findObjectOfType<GiftShopConfig>(true) : nullptr;
        if (!g) return nullptr;
        _instance = Handle<GiftShopConfig>(g);
    }
    // awake() only registers the object; the first caller here pays for reading the table.
    if (!g->loaded) g->load();
    return g;
}

const GiftItemConfigInstanceCSV* GiftShopConfig::find(int nid) const {
    for (const auto& g : _Gifts) {
        // The pointer leads into _Gifts and dies with the next load().
        if (g.nID == nid) return &g;
    }
    return nullptr;
}

void GiftShopConfig::resetStatics() {
    _instance = {};
}

// ---- one cell ------------------------------------------------------------------------------

Transform* initGiftItem1::part(const char* name) const {
    return findPart(transform(), name);
}

void initGiftItem1::Set(const GiftItemConfigInstanceCSV& row) {
    setMoney(row);
    setItemCount(row);
    setIcons(row);
    // start() and Buy() work from this copy, so Set() has to run before the cell starts.
    _config = row;
    if (Text* t = title.get()) t->text = row.name;
    if (Text* t = updateSeeAdText.get()) {
        t->text = std::to_string(ADSLimitCount) + "/" + std::to_string(ADSLimitCountMax);
        // The advert price replaces the currency price as a group (its mark and its count).
        Transform* group = t->transform().parent();
        // Where the text sits directly under the cell, its parent is the cell itself, and hiding
        // that would hide the whole pack; then only the text is switched.
        GameObject* shownPart =
            group && group != &transform() ? group->gameObject() : t->gameObject();
        shownPart->setActive(row.money.seead >= 1);
    }
}

void initGiftItem1::setMoney(const GiftItemConfigInstanceCSV& row) {
    Transform* moneyT = part("money");
    Transform* iconT = part("moneyIcon");
    Text* money = moneyT ? moneyT->gameObject()->getComponent<Text>() : nullptr;
    Image* icon = nullptr;
    if (iconT) {
        icon = iconT->gameObject()->getComponent<Image>();
        if (!icon) {
            icon = iconT->gameObject()->addComponent<Image>();
            icon->raycastTarget = false;
        }
    }
    const GiftShopMoney& m = row.money;
    auto showPrice = [&](const std::string& text, const SpriteRef& picture) {
        if (money) money->text = text;
        if (icon) icon->sprite = picture;
    };
    // One price is shown, the first non-zero in the order spirit, crown, coin, advert, while pay()
    // takes each currency the row names. A row with 5 spirit and 100 coins shows 5.
    if (m.usespirit != 0) {
        showPrice(std::to_string(m.usespirit), _spirit);
    } else if (m.usecrown != 0) {
        showPrice(std::to_string(m.usecrown), _Crown);
    } else if (m.usecoin != 0) {
        showPrice(std::to_string(m.usecoin), _Coin);
    } else if (m.seead != 0) {
        showPrice("FOR FREE", _AD);
        if (Transform* back = part("moneyBack")) back->gameObject()->setActive(false);
    }
}

void initGiftItem1::setItemCount(const GiftItemConfigInstanceCSV& row) {
    // A pack of several kinds has no single amount to show.
    if (row.item._typecounts.size() != 1) return;
    // A skin's amount is its number and a flag's is 1: an "x13" under a skin would read as
    // thirteen skins, so only amounts are counted.
    const GiftItemType type = row.item._typecounts[0].first;
    if (type != GiftItemType::Coin && type != GiftItemType::Crown && type != GiftItemType::Spirit &&
        type != GiftItemType::Revive) {
        return;
    }
    Transform* countT = part("count");
    if (Text* t = countT ? countT->gameObject()->getComponent<Text>() : nullptr) {
        t->text = "x" + std::to_string(row.item._typecounts[0].second);
    }
}

void initGiftItem1::setIcons(const GiftItemConfigInstanceCSV& row) {
    if (row.item._typecounts.empty()) return;
    setIcon(row.item._typecounts[0].first, row.item._typecounts[0].second);
}

void initGiftItem1::setIcon(GiftItemType type, int value) {
    Transform* holder = part("itemIcon");
    if (!holder) return;
    const Template* t = nullptr;
    switch (type) {
        case GiftItemType::Removead:
            t = &_NoAds;
            break;
        case GiftItemType::Coin:
            t = &Coin;
            break;
        case GiftItemType::Crown:
            t = &Crown;
            break;
        case GiftItemType::Spirit:
            t = &Spirit;
            break;
        case GiftItemType::Revive:
            t = &Revive;
            break;
        case GiftItemType::InfiniteSpirit:
            t = &_spiritInifite;
            break;
        case GiftItemType::InfiniteRevive:
            t = &_reviveInifite;
            break;
        case GiftItemType::Skin: {
            // Skin 2 is the first with a picture: 2 - 2 = 0 is the first sprite, while skin 1
            // gives -1 and draws nothing. BuyOne() uses another base, value - 1.
            const int k = value - 2;
            if (k < 0 || k >= static_cast<int>(skinSprites.size()) || !Skin) return;
            GameObject* o = gameObject()->scene().instantiate(Skin, holder);
            if (!o) return;
            Image* img = o->getComponent<Image>();
            if (!img) img = o->addComponent<Image>();
            img->sprite = skinSprites[static_cast<size_t>(k)];
            img->color = Color::white();
            return;
        }
        default:
            return;
    }
    if (t && *t) gameObject()->scene().instantiate(*t, holder);
}

void initGiftItem1::start() {
    show(IMG, false);
    if (_config.img >= 1) {
        UI* ui = UI::Instance();
        // An index past UIIMGS keeps the present background, and IMG is shown all the same.
        // Picture 0 is never used, since 0 leaves IMG hidden.
        if (ui && _config.img < static_cast<int>(ui->UIIMGS.size())) {
            if (Image* bg = BG.get()) bg->sprite = ui->UIIMGS[static_cast<size_t>(_config.img)];
        }
        show(IMG, true);
    }
    if (_config.money.seead >= 1) {
        if (Transform* t = part("money")) t->gameObject()->setActive(false);
        if (Transform* t = part("moneyIcon")) t->gameObject()->setActive(false);
    }
    if (Button* b = button.get()) {
        // The listener holds a handle and not this, so a click that arrives after the cell is gone
        // does nothing.
        Handle<initGiftItem1> self(this);
        b->addListener([self] {
            if (initGiftItem1* c = self.get()) c->Buy();
        });
    }
}

void initGiftItem1::update() {
    if (refusedFlash <= 0) return;
    // Unscaled time lets the flash end while the game is paused. With steps of 0.25 s, 0.6 falls
    // to 0.35 and 0.1, both red, then to -0.15, which sets white; later calls return at once.
    refusedFlash -= Time::unscaledDeltaTime;
    Transform* moneyT = part("money");
    if (Text* t = moneyT ? moneyT->gameObject()->getComponent<Text>() : nullptr) {
        t->color = refusedFlash > 0 ? Color::hex(0xef476f) : Color::white();
    }
}

bool initGiftItem1::pay(const GiftShopMoney& money) {
    // The three balances are checked before any is touched, so a refusal takes nothing. A price
    // equal to the balance is accepted, and a row with no currency price passes.
    if (Base::currentCoin < money.usecoin || Base::currentCrown < money.usecrown ||
        Base::currentSpirit < money.usespirit) {
        return false;
    }
    if (money.usecoin != 0) mc::setPrefs("coin", Base::currentCoin - money.usecoin);
    if (money.usecrown != 0) mc::setPrefs("crown", Base::currentCrown - money.usecrown);
    if (money.usespirit != 0) Base::AddUserSprite(-money.usespirit, false);
    return true;
}

void initGiftItem1::BuyOne(GiftItemType type, int value, bool /*withLimit*/) {
    // The value is an amount for currencies and a number for a skin; the flags ignore it and are
    // set to 1.
    switch (type) {
        case GiftItemType::Removead:
            mc::setPrefs("NoAds", 1);
            break;
        case GiftItemType::Coin:
            mc::setPrefs("coin", saturatedSum(Base::currentCoin, value));
            break;
        case GiftItemType::Crown:
            mc::setPrefs("crown", saturatedSum(Base::currentCrown, value));
            break;
        case GiftItemType::Spirit:
            Base::AddUserSprite(value, false);
            break;
        case GiftItemType::Revive:
            Base::AddRiviveMoney(value);
            break;
        case GiftItemType::InfiniteSpirit:
            mc::setPrefs("inifiteSpirite", 1);
            break;
        case GiftItemType::InfiniteRevive:
            mc::setPrefs("inifiteRevive", 1);
            break;
        case GiftItemType::Skin:
            // The table numbers skins from 1 and these calls from 0: value 5 becomes index 4.
            Base::SetSkinData(value - 1, true);
            Base::UISetSkin(value - 1);
            break;
        default:
            break;
    }
    if (mc* ball = mc::Instance()) play(ball->diamond);
}

void initGiftItem1::getItems(const std::vector<std::pair<GiftItemType, int>>& items,
                             bool withLimit) {
    for (const auto& [type, value] : items)
        BuyOne(type, value, withLimit);
}

// The counter is what makes a limit hold, so it is written with the grant, and the list is
// rebuilt when the pack has sold out.
void initGiftItem1::grantPack(const GiftItemConfigInstanceCSV& row) {
    initGiftItem1::getItems(row.item._typecounts, false);
    // Written before the limit test below, which reads the same counter.
    Base::setShopData(row.nID, 1);
    if (UI* ui = UI::Instance()) ui->updateDataCurrency();
    Debug::Log("[initGiftItem1] pack " + std::to_string(row.nID) + " granted");
    // A limit of 0 means no limit, so such a pack never triggers the rebuild.
    if (row.limit >= 1 && Base::shopDatas[static_cast<size_t>(row.nID)] >= row.limit) {
        Scene* s = Scene::current();
        // Rebuilding with the list's own shopType keeps the selection the player is looking at; it
        // also retires the cell whose purchase led here.
        if (addGiftItem* list = s ? s->findObjectOfType<addGiftItem>() : nullptr)
            list->Add(list->shopType);
    }
}

bool initGiftItem1::BuyRow(const GiftItemConfigInstanceCSV& row) {
    // Looks at currencies only; prices in adverts are handled by Buy(). On false nothing was taken
    // or granted.
    if (!pay(row.money)) return false;
    grantPack(row);
    return true;
}

void initGiftItem1::Buy() {
    // A copy, because the advert callback may run after the cell and its _config are gone.
    const GiftItemConfigInstanceCSV row = _config;
    if (row.money.seead >= 1) {
        AdProvider& ads = Services::ads();
        if (!ads.isRewardedVideoAvailable()) {
            // The same box as every other advert reward: the title is the game's own words, the
            // text the player's language.
            LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
            if (UI* ui = UI::Instance()) {
                ui->MessageBox(
                    loc ? loc->GetString("AD_NOT_READY") : "Ad not ready. Please try again later.",
                    "AD NOT READY", nullptr);
            }
            Debug::Log("[initGiftItem1] advert pack " + std::to_string(row.nID) +
                       ": no advert ready");
            return;
        }
        Handle<initGiftItem1> self(this);
        ads.showRewardedVideo([row, self](bool watched) {
            if (!watched) return;
            // The count belongs to no single cell: adverts watched for one pack also move the
            // others on. With ADSLimitCountMax at 3, the first two only raise the count, and the
            // third resets it and goes on to the pack whose button was pressed.
            ++ADSLimitCount;
            if (ADSLimitCount < ADSLimitCountMax) return;
            ADSLimitCount = 0;
            if (!pay(row.money)) return;
            // The cell may be gone, which loses only its own tally; the pack is granted from the
            // copied row.
            if (initGiftItem1* c = self.get()) ++c->boughtCount;
            grantPack(row);
        });
        return;
    }
    if (!pay(row.money)) {
        // Starts the red price that update() counts down.
        refusedFlash = 0.6f;
        return;
    }
    ++boughtCount;
    grantPack(row);
}

// ---- the list ------------------------------------------------------------------------------

bool addGiftItem::listed(const GiftItemConfigInstanceCSV& row, int type) {
    if (row.version < 121) return false;
    if (row.nType == 4) return false;
    if (row.nType == 3 && Base::isNoAds) return false;
    // The nid is tested before it indexes shopDatas; a limit of 0 lists the pack however often it
    // was bought.
    if (row.limit >= 1 && row.nID >= 0 && row.nID < Base::kPackedCount &&
        Base::shopDatas[static_cast<size_t>(row.nID)] >= row.limit) {
        return false;
    }
    // Type -1 mixes the types that got this far but leaves out packs priced in adverts. Another
    // type must match exactly and lets advert packs through.
    if (type == -1 && row.money.seead != 0) return false;
    if (type != -1 && row.nType != type) return false;
    return true;
}

Transform* addGiftItem::layout() const {
    return transform().find("bg-2/background/layout");
}

void addGiftItem::Add(int type) {
    // Remembered for grantPack(), which rebuilds the list with the same type.
    shopType = type;
    GiftShopConfig* config = GiftShopConfig::instance();
    Transform* list = layout();
    if (!list) return;
    Scene& s = gameObject()->scene();
    // Cells leave at the end of the frame (a cell's own buy control may be rebuilding the list),
    // so they are hidden now and never counted again.
    for (Transform* c : std::vector<Transform*>(list->children())) {
        GameObject* o = c->gameObject();
        // Children tagged ignore belong to the layout and are not cells; cellCount() skips them
        // too.
        if (o->compareTag("ignore")) continue;
        o->setActive(false);
        o->setName("removed");
        s.destroy(o);
    }
    int made = 0;
    if (config) {
        for (const GiftItemConfigInstanceCSV& row : config->_Gifts) {
            if (!listed(row, type)) continue;
            GameObject* cell = s.instantiate(config->_T1_Item, list);
            if (!cell) continue;
            copyLast = cell;
            if (auto* item = cell->getComponent<initGiftItem1>()) item->Set(row);
            ++made;
        }
    }
    show(emptyNote, made == 0);
    isChange = true;
    // A rebuilt list may have fewer pages, so it starts at the first; turnPage(0) then places the
    // cells.
    page = 0;
    turnPage(0);
}

int addGiftItem::pageCount() {
    Transform* list = layout();
    return list ? layoutPages(*list, columns, rows, cellSize, gap, page) : 1;
}

void addGiftItem::turnPage(int delta) {
    Transform* list = layout();
    if (!list) return;
    // The first layout supplies the page count for the clamp, the second places the page chosen.
    // On the last of 3 pages, index 2, a delta of 1 gives 3 and is held at 2. The count must be at
    // least 1, or the clamp's bounds would cross.
    const int pages = layoutPages(*list, columns, rows, cellSize, gap, page);
    page = std::clamp(page + delta, 0, pages - 1);
    layoutPages(*list, columns, rows, cellSize, gap, page);
    if (Text* t = pageText.get()) {
        t->text = std::to_string(page + 1) + "/" + std::to_string(pages);
        t->gameObject()->setActive(pages > 1);
    }
}

int addGiftItem::cellCount() const {
    Transform* list = layout();
    if (!list) return 0;
    // Cells that Add() has hidden stay children until the frame ends, so only active ones count.
    return static_cast<int>(
        std::count_if(list->children().begin(), list->children().end(), [](Transform* c) {
            return c->gameObject()->activeSelf() && !c->gameObject()->compareTag("ignore") &&
                   c->gameObject()->getComponent<initGiftItem1>();
        }));
}

void addGiftItem::update() {
    if (!isChange) return;
    isChange = false;
}

void addGiftItem::Close() {
    // What comes back depends on mc::stat: gameScence for DEAD or PLAYING, mainScence for
    // WAITTING. CloseSecondBox() comes last, whatever the state.
    if (mc::stat == mc::DEAD || mc::stat == mc::PLAYING) {
        if (UI* ui = UI::Instance()) show(ui->gameScence, true);
    }
    UI* ui = UI::Instance();
    if (mc::stat == mc::WAITTING && ui) {
        show(ui->mainScence, true);
        ui->hideBanner();
    }
    if (ui) ui->CloseSecondBox();
}

}  // namespace rf
