// The shop's lists (skins, gift packs) as pages of a grid: the canvas has no scrolling view, and
// a page turned by a control reads better on a phone than a list running off the card.
#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/transform.h"

namespace rf {

// Lays out the children of `list` (those not tagged "ignore" and not being removed) as pages of
// a grid, top row first, centred on the list's top edge, and shows only the cells of `page`
// (clamped). Returns the number of pages, at least 1.
int layoutPages(Transform& list, int columns, int rows, Vec2 cellSize, Vec2 gap, int page);

// The first object named `name` below `root` (depth first, `root` itself excluded): cell parts
// sit inside the plates and buttons of their cell.
Transform* findPart(Transform& root, std::string_view name);

}  // namespace rf
