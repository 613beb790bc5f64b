#include "frontend/ShopShowControll.h"

namespace rf {

void ShopShowControll::ShowShop(int value) {
    lastShown = value;
    ++showCount;
    gameObject()->setActive(true);
    if (GameObject* page = shopObj.get()) page->setActive(true);
}

}  // namespace rf

namespace rf {

void ShopShowControll::ShowGift() {
    lastShown = 0;
    ++showCount;
    gameObject()->setActive(true);
    if (GameObject* page = shopObj.get()) page->setActive(false);
}

void ShopShowControll::Close() { gameObject()->setActive(false); }

}  // namespace rf
