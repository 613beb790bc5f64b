/*
 * Arranges a list's children as one page of a grid and searches an object tree by name. Nothing is
 * remembered between calls: the caller passes the page it wants and gets the page count back, so
 * turning a page means laying the list out again.
 */
#include "frontend/PagedList.h"

#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui.h"

namespace rf {

int layoutPages(Transform& list, int columns, int rows, Vec2 cellSize, Vec2 gap, int page) {
    std::vector<Transform*> cells;
    for (Transform* c : list.children()) {
        GameObject* o = c->gameObject();
        if (o->compareTag("ignore") || o->name() == "removed") continue;
        cells.push_back(c);
    }
    const int perPage = std::max(1, columns * rows);
    // Rounds up: 7 cells at 3 per page give (7 + 2) / 3 = 3 pages. An empty list still has one
    // page, so the clamp below has a valid range.
    const int pages = std::max(1, (static_cast<int>(cells.size()) + perPage - 1) / perPage);
    page = std::clamp(page, 0, pages - 1);
    const float width =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * gap.x;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int index = static_cast<int>(i);
        const int onPage = index % perPage;
        const int col = onPage % columns, row = onPage / columns;
        GameObject* o = cells[i]->gameObject();
        o->setActive(index / perPage == page);
        if (auto* rt = o->getComponent<RectTransform>()) {
            rt->setAnchors({0.5f, 1}, {0.5f, 1});
            rt->pivot = {0.5f, 1};
            rt->sizeDelta = cellSize;
            // Two columns of 100 with a gap of 20 make a width of 220, which puts the cell centres
            // at -60 and 60.
            rt->anchoredPosition = {
                -width / 2 + cellSize.x / 2 + static_cast<float>(col) * (cellSize.x + gap.x),
                -static_cast<float>(row) * (cellSize.y + gap.y)};
        }
    }
    return pages;
}

Transform* findPart(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* deeper = findPart(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace rf
