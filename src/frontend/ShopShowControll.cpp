#include "frontend/ShopShowControll.h"

namespace rf {

void ShopShowControll::ShowShop(int value) {
    lastShown = value;
    ++showCount;
    gameObject()->setActive(true);
    if (GameObject* page = shopObj.get()) page->setActive(true);
}

}  // namespace rf
