// The shop window's two tabs: the skin list and the gift-pack page.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace rf {

class SkinSetting;
class addGiftItem;

class ShopShowControll : public Component {
  public:
    Handle<SkinSetting> skin_setting;       // the skin list
    Handle<GameObject> shopObj;             // gift-pack page
    Handle<GameObject> shopBt, giftBt;      // tab buttons: to the gift page, to the skin list
    Handle<GameObject> shopBack, giftBack;  // tab backgrounds
    Handle<addGiftItem> gifts;              // the pack list on the gift page
    int lastShown = -1;                     // category of the last ShowShop, -1 before any
    int showCount = 0;

    // Opens the window on the gift-pack tab listing category `value`.
    void ShowShop(int value);
    // Opens the window on the skin tab.
    void ShowGift();
    // 1: the skin tab is up; any other value: the gift-pack tab.
    void HideType(int value);
    void Close();
};

}  // namespace rf
