// The resource shop: three cells of one resource (stamina, coins or revive money), each granting a
// fixed amount. The trade tiers of the tuning table keep their rows but price nothing here.
#pragma once

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

enum class BuyType { Tili = 0, Coin = 1, Revive = 2 };

struct BuyConfigInstance {
    std::vector<int> counts;
    std::vector<std::string> texts;
    SpriteRef sprite;
    int len = 0;
};

// The cell data of the resource shop, set in the scene.
class BuyConfig : public Component {
  public:
    std::vector<int> TCounts_0, TCounts_1, TCounts_2;  // amounts per cell: stamina, coins, revive
    std::vector<std::string> TTexts;                   // button text per cell
    std::vector<SpriteRef> TSprites;                   // one picture per type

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
    Handle<TiliAddChild> shop;

    void setValue(BuyType bT, int amount, const std::string& text, const SpriteRef& picture);
    // Grants the cell's amount (stamina uncapped) and closes the shop.
    void buy();
};

}  // namespace rf
