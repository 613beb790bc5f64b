// The resource shop: three cells of one resource (stamina, coins or revive money), each selling a
// fixed amount at a price in another currency.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

enum class BuyType { Tili = 0, Coin = 1, Revive = 2 };

// What a resource cell is paid with.
enum class BuyCurrency { Coin, Crown };

struct BuyConfigInstance {
    std::vector<int> counts;
    std::vector<std::string> texts;
    SpriteRef sprite;
    int len = 0;
    std::vector<int> prices;  // price of each cell, in `currency`
    BuyCurrency currency = BuyCurrency::Coin;
};

// The cell data of the resource shop, set in the scene.
class BuyConfig : public Component {
  public:
    std::vector<int> TCounts_0, TCounts_1, TCounts_2;  // amounts per cell: stamina, coins, revive
    std::vector<std::string> TTexts;                   // button text per cell
    std::vector<SpriteRef> TSprites;                   // one picture per type
    std::vector<int> TPrices_0, TPrices_1, TPrices_2;  // price per cell of each type
    // Stamina and revive money are traded for coins; coins for crowns.
    static BuyCurrency currencyOf(int type) {
        return type == 1 ? BuyCurrency::Crown : BuyCurrency::Coin;
    }

    BuyConfigInstance GetConfig(int type) const;
};

class TiliAddChild : public Behaviour {
  public:
    inline static const char* const Titiles[3] = {"体力", "金币", "复活币"};
    Template ItemCell;
    Handle<GameObject> copyLast;
    bool isChange = false;
    int shownType = -1;
    Vec2 cellSize{780, 210};

    void ShowType(int type);
    void InitAddInfo(const BuyConfigInstance& config, int type);
    void Close();
    void update() override;
    Transform* cellList() const;  // child 0 of child 1
};

class initBuyCellItem : public Behaviour {
  public:
    int _Count = 0;
    BuyType _bt = BuyType::Tili;
    int price = 0;
    BuyCurrency currency = BuyCurrency::Coin;
    Handle<TiliAddChild> shop;
    SpriteRef coinSprite, crownSprite;  // the price's currency
    float refusedFlash = 0.0f;

    void setValue(BuyType bT, int amount, const std::string& text, const SpriteRef& picture,
                  int cellPrice, BuyCurrency cellCurrency);
    // Pays the cell's price and grants its amount; a price that cannot be met grants nothing.
    void buy();
    void update() override;
};

}  // namespace rf
