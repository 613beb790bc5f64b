// The pictures the shop panels use for currencies, rewards and states.
#pragma once

#include "platform/render.h"

namespace rf::canvas {

enum class ShopIcon { Coin, Crown, Stamina, Revive, NoAds, Advert, Lock, Boost, Flash, Fireworks };

// Shared for the process; never null.
SpriteRef shopIcon(ShopIcon icon);

}  // namespace rf::canvas
