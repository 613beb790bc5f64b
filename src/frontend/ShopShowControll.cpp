/*
 * Opens the shop window on one of two tabs and swaps pages, buttons and backgrounds to match. Both
 * openers call UI::OpenSecondBox, which hides the menu and the second box's children, before they
 * activate the window, so that it stays visible. Close hides the window alone and leaves the menu
 * to UI::CloseSecondBox.
 */
#include "frontend/ShopShowControll.h"

#include "framework/SceneHelpers.h"
#include "frontend/GiftShop.h"
#include "frontend/UI.h"
#include "profile/Skins.h"

namespace rf {

void ShopShowControll::ShowShop(int value) {
    lastShown = value;
    ++showCount;
    UI* ui = UI::Instance();
    if (ui) ui->OpenSecondBox();
    if (addGiftItem* list = gifts.get()) list->Add(value);
    if (ui) show(ui->gameScence, false);
    if (SkinSetting* skins = skin_setting.get()) skins->gameObject()->setActive(false);
    show(shopObj, true);
    HideType(0);
    gameObject()->setActive(true);
}

void ShopShowControll::ShowGift() {
    lastShown = 0;
    ++showCount;
    UI* ui = UI::Instance();
    if (ui) ui->OpenSecondBox();
    if (ui) show(ui->gameScence, false);
    gameObject()->setActive(true);
    show(shopObj, false);
    HideType(1);
    if (SkinSetting* skins = skin_setting.get()) {
        skins->gameObject()->setActive(true);
        // Skins are won while the list is closed (levels, pumpkins, packs): it is rebuilt as it
        // opens, not only while it is on screen.
        skins->UpdateCells(true);
        skins->mUpdate(true);
    }
}

void ShopShowControll::HideType(int value) {
    // A tab button leads to the other tab, so the open tab's own button is hidden: value 1 shows
    // shopBt and hides giftBt.
    if (value == 1) {
        show(shopBack, false);
        show(giftBack, true);
        show(shopBt, true);
        show(giftBt, false);
    } else {
        show(giftBack, false);
        show(shopBack, true);
        show(giftBt, true);
        show(shopBt, false);
    }
}

void ShopShowControll::Close() {
    gameObject()->setActive(false);
}

}  // namespace rf
