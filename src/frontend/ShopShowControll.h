// The shop window's tabs. The level builder opens it on the gift-pack tab when a run is refused
// for lack of stamina.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace rf {

class ShopShowControll : public Component {
public:
    Handle<GameObject> shopObj;  // gift-pack page
    int lastShown = -1;          // category of the last ShowShop, -1 before any
    int showCount = 0;

    // Opens the window on the gift-pack tab listing category `value`.
    void ShowShop(int value);
    // Opens the window on the skin tab.
    void ShowGift();
    void Close();
};

}  // namespace rf
