/*
 * Fills a panel with up to three cells of one resource and grants the amount of the cell that is
 * pressed. ShowType picks the scene data for the type, InitAddInfo rebuilds the cells from it, and
 * setValue connects a cell's button to buy. buy pays out, refreshes the counters and closes the
 * panel through the handle that InitAddInfo left in the cell.
 */
#include "frontend/ResourceShop.h"

#include "framework/Debug.h"
#include "framework/SceneHelpers.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/PagedList.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/saturate.h"
#include "platform/scene.h"

namespace rf {

BuyConfigInstance BuyConfig::GetConfig(int type) const {
    const std::vector<int>* counts = type == 0   ? &TCounts_0
                                     : type == 1 ? &TCounts_1
                                     : type == 2 ? &TCounts_2
                                                 : nullptr;
    // An unknown type gives an empty config with len 0, which InitAddInfo logs as an error and
    // shows as no cells.
    if (!counts) return {};
    BuyConfigInstance c;
    c.counts = *counts;
    c.texts = TTexts;
    // Only types 0 to 2 get this far, so the cast cannot wrap a negative number. A type without a
    // picture keeps the default sprite.
    if (type < static_cast<int>(TSprites.size())) c.sprite = TSprites[static_cast<size_t>(type)];
    c.len = static_cast<int>(counts->size());
    return c;
}

Transform* TiliAddChild::cellList() const {
    Transform* body = transform().child(1);
    return body ? body->child(0) : nullptr;
}

void TiliAddChild::ShowType(int type) {
    const BuyConfig* config = gameObject()->getComponent<BuyConfig>();
    InitAddInfo(config ? config->GetConfig(type) : BuyConfigInstance{}, type);
    if (Transform* t = transform().find("title")) {
        if (Text* title = t->gameObject()->getComponent<Text>()) {
            // The titles in the player's language; the class's own titles where the table has none.
            static const char* const keys[3] = {"SHOP_STAMINA", "SHOP_COINS", "SHOP_REVIVE"};
            const bool known = type >= 0 && type < 3;
            std::string text = known ? Titiles[type] : "";
            LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
            if (known && loc && loc->HasKey(keys[type])) text = loc->GetString(keys[type]);
            title->text = text;
        }
    }
    UI* ui = UI::Instance();
    // OpenSecondBox switches off the children of the second box, so the panel is activated after
    // it; the other way round, a panel sitting in that box would be hidden again.
    if (ui) ui->OpenSecondBox();
    if (ui) show(ui->gameScence, false);
    gameObject()->setActive(true);
}

void TiliAddChild::InitAddInfo(const BuyConfigInstance& config, int type) {
    shownType = type;
    Transform* list = cellList();
    // Without a list the old state stays, apart from shownType, which already names the new type.
    if (!list) return;
    Scene& s = gameObject()->scene();
    // Walks a copy of the child list, so that destroying children cannot disturb the iteration.
    for (Transform* c : std::vector<Transform*>(list->children())) {
        c->gameObject()->setActive(false);
        c->gameObject()->setName("removed");  // out of the layout now, gone at the frame's end
        s.destroy(c->gameObject());
    }
    // The shop always shows three cells; a short list in the scene data shows what it has rather
    // than reading past its end.
    if (config.len < 3 || config.texts.size() < 3) {
        Debug::LogError("[TiliAddChild] resource type " + std::to_string(type) +
                        " has fewer than three cells");
    }
    for (int i = 0; i < 3; ++i) {
        // Stops at the shorter of the two lists: three counts with two texts build two cells.
        if (i >= config.len || i >= static_cast<int>(config.texts.size())) break;
        GameObject* cell = s.instantiate(ItemCell, list);
        if (!cell) continue;
        copyLast = cell;
        if (auto* item = cell->getComponent<initBuyCellItem>()) {
            // The cell needs this before it can be pressed: buy closes the panel through it.
            item->shop = Handle<TiliAddChild>(this);
            item->setValue(static_cast<BuyType>(type), config.counts[static_cast<size_t>(i)],
                           config.texts[static_cast<size_t>(i)], config.sprite);
        }
    }
    // One column of three rows puts up to three cells on page 0. The old cells may still be
    // children here, and layoutPages skips them by the name "removed".
    layoutPages(*list, 1, 3, cellSize, {0, 30}, 0);
    // Stays true until the next update clears it.
    isChange = true;
}

void TiliAddChild::update() {
    isChange = false;
}

void TiliAddChild::Close() {
    UI* ui = UI::Instance();
    // The game view comes back only during a run or after a death. While the game waits on the
    // menu, CloseSecondBox below brings the menu back instead.
    if ((mc::stat == mc::DEAD || mc::stat == mc::PLAYING) && ui) show(ui->gameScence, true);
    gameObject()->setActive(false);
    if (ui) ui->CloseSecondBox();
}

namespace {
Text* childText(Transform& t, const char* name) {
    Transform* c = findPart(t, name);
    return c ? c->gameObject()->getComponent<Text>() : nullptr;
}
}  // namespace

void initBuyCellItem::setValue(BuyType bT, int amount, const std::string& text,
                               const SpriteRef& picture) {
    _Count = amount;
    if (Text* t = childText(transform(), "text")) t->text = text;
    if (Text* t = childText(transform(), "count")) t->text = "X" + std::to_string(amount);
    if (Transform* icon = findPart(transform(), "icon")) {
        if (Image* img = icon->gameObject()->getComponent<Image>()) img->sprite = picture;
    }
    _bt = bT;
    // The button may sit on the "text" part itself or on its parent; the part's own button is
    // preferred.
    if (Transform* t = findPart(transform(), "text")) {
        Button* b = t->gameObject()->getComponent<Button>();
        if (!b && t->parent()) b = t->parent()->gameObject()->getComponent<Button>();
        if (b) {
            Handle<initBuyCellItem> self(this);
            // Clearing first keeps a second setValue on the same cell from making one press grant
            // twice.
            b->removeAllListeners();
            // The listener holds a handle and looks the cell up when pressed, so it does nothing
            // once the handle no longer resolves.
            b->addListener([self] {
                if (initBuyCellItem* c = self.get()) c->buy();
            });
        }
    }
}

void initBuyCellItem::buy() {
    switch (_bt) {
        case BuyType::Tili:
            Base::AddUserSprite(_Count, false);
            break;
        case BuyType::Coin:
            mc::setPrefs("coin", saturatedSum(Base::currentCoin, _Count));
            break;
        case BuyType::Revive:
            Base::AddRiviveMoney(_Count);
            break;
    }
    if (UI* ui = UI::Instance()) ui->updateDataCurrency();
    if (TiliAddChild* s = shop.get()) s->Close();
    if (mc* ball = mc::Instance()) play(ball->diamond);
}

}  // namespace rf
