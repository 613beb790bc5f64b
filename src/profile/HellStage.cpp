/*
 * Shows the stages as a scrolling grid of cells and starts the one that is tapped. UpdateCells
 * replaces all cells with new ones filled from the hell table and Base's records, then calls
 * setScroll, which clamps the offset and has layout place the cells. update() follows the pointer
 * from press to release and ends in either a scroll or a tap, which goes through cellAt to
 * onClickCell. SkinStageCheck leads to the same onClickCell.
 */
#include "profile/HellStage.h"

#include <algorithm>
#include <cmath>

#include "data/CSV.h"
#include "data/Config.h"
#include "gameplay/Base.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui_input.h"

namespace rf {

namespace {

// Screen pixels a press may travel and still count as a tap on a cell.
constexpr float kTapSlop = 24.0f;

// The walk goes on after a hit, so the outermost canvas wins over a nested one.
const Canvas* rootCanvas(const GameObject* o) {
    const Canvas* found = nullptr;
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace

void HellStage::onEnable() {
    // The records may have grown since the list was built.
    if (!cells_.empty()) UpdateCells();
}

void HellStage::UpdateCells() {
    GameObject* list = itemList.get();
    if (!list || !itemCell) return;
    Scene& scene = gameObject()->scene();
    // A copy of the child list, so that destroying cells cannot disturb the loop over it.
    std::vector<Transform*> old = list->transform().children();
    for (Transform* c : old)
        scene.destroyImmediate(c->gameObject());
    cells_.clear();
    const CSV* hell = Config::Instance()->helldata();
    for (int n = 1; n <= hell->length; ++n) {
        GameObject* o = scene.instantiate(itemCell, &list->transform());
        if (!o) continue;
        auto* cell = o->getComponent<StageCell>();
        if (!cell) continue;
        cell->id = n;
        const int best = Base::getHellData(n);
        if (Text* t = cell->rate.get()) t->text = std::to_string(best) + "%";
        if (Text* t = cell->name.get()) t->text = hell->getString(n, "name");
        if (Text* t = cell->desc.get()) t->text = hell->getString(n, "desc");
        if (Text* t = cell->number.get()) t->text = std::to_string(n);
        if (Image* bar = cell->rateBar.get()) bar->fillAmount = static_cast<float>(best) / 100.0f;
        cells_.emplace_back(cell);
    }
    // New cells have no place until layout runs, and the old offset may be too large for the new
    // number of rows.
    setScroll(scroll_);
}

void HellStage::onClickCell(StageCell* thiscell) {
    // An id of 0 is the default of a cell that UpdateCells has not filled in.
    if (!thiscell || thiscell->id <= 0) return;
    GameObject* start = gameObject()->scene().findIncludingInactive("mainstart");
    if (!start) return;
    if (auto* s = start->getComponent<startGameWithAnimation>()) s->StartAnimation(thiscell->id);
}

float HellStage::maxScroll() const {
    const GameObject* list = itemList.get();
    const auto* rt = list ? list->getComponent<RectTransform>() : nullptr;
    if (!rt) return 0.0f;
    const int cols = std::max(1, columns);
    // Rounds up so that a part-filled row counts: 5 cells in 2 columns make 3 rows. At 150 per row
    // in a window 400 high, the list can scroll by 50.
    const int rows = (static_cast<int>(cells_.size()) + cols - 1) / cols;
    return std::max(0.0f, cellHeight * static_cast<float>(rows) - rt->height());
}

void HellStage::setScroll(float s) {
    scroll_ = std::clamp(s, 0.0f, maxScroll());
    layout();
}

void HellStage::layout() {
    const GameObject* list = itemList.get();
    const auto* rt = list ? list->getComponent<RectTransform>() : nullptr;
    const float window = rt ? rt->height() : 0.0f;
    for (size_t i = 0; i < cells_.size(); ++i) {
        StageCell* cell = cells_[i].get();
        if (!cell) continue;
        const int cols = std::max(1, columns);
        const int col = static_cast<int>(i) % cols;
        const float top = cellHeight * static_cast<float>(static_cast<int>(i) / cols) - scroll_;
        // Centres the columns on the list: 2 columns with a pitch of 430 lie at -215 and 215, and
        // 3 at -430, 0 and 430.
        const float x =
            (static_cast<float>(col) - static_cast<float>(cols - 1) / 2.0f) * columnPitch;
        auto* crt = cell->gameObject()->getComponent<RectTransform>();
        if (crt) {
            crt->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            crt->pivot = {0.5f, 1.0f};
            // top grows downwards but the anchored y grows upwards, hence the minus.
            crt->anchoredPosition = {x, -top};
        }
        // Nothing clips a canvas, so a cell shows only while it lies wholly in the window.
        const float cellH = crt ? crt->sizeDelta.y : cellHeight;
        // The half pixel of tolerance keeps rounding from hiding a cell that fits exactly.
        const bool inside = top >= -0.5f && top + cellH <= window + 0.5f;
        cell->gameObject()->setActive(inside);
    }
}

bool HellStage::insideList(Vec2 screen) const {
    const GameObject* list = itemList.get();
    const auto* rt = list ? list->getComponent<RectTransform>() : nullptr;
    const Canvas* canvas = list ? rootCanvas(list) : nullptr;
    if (!rt || !canvas) return false;
    const Vec2 p =
        placeCanvas(*canvas, Screen::width, Screen::height).toCanvas(screen, Screen::height);
    const Rect r = rt->rect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

StageCell* HellStage::cellAt(Vec2 screen) const {
    Graphic* g = graphicAt(gameObject()->scene(), screen, Screen::width, Screen::height);
    // The graphic hit may be a label or image inside the cell, so the search climbs to the parent
    // that carries the StageCell.
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
        if (auto* cell = t->gameObject()->getComponent<StageCell>()) return cell;
    }
    return nullptr;
}

void HellStage::update() {
    const Vec2 at = Input::position();
    if (Input::pressed()) {
        dragging_ = insideList(at);
        moved_ = false;
        pressAt_ = at;
        // Drags are measured from the press and not from the previous frame, so rounding does not
        // add up.
        scrollAtPress_ = scroll_;
        return;
    }
    if (!dragging_) return;
    const GameObject* list = itemList.get();
    const Canvas* canvas = list ? rootCanvas(list) : nullptr;
    const float scale = canvas ? placeCanvas(*canvas, Screen::width, Screen::height).scale : 1.0f;
    const float dy = at.y - pressAt_.y;  // screen y grows downwards; dragging up scrolls on
    // Once set, moved_ stays set until the next press, so dragging away and back does not count as
    // a tap.
    if (std::fabs(dy) > kTapSlop || std::fabs(at.x - pressAt_.x) > kTapSlop) moved_ = true;
    // Dividing by the canvas scale turns screen pixels into reference pixels: at scale 2, dragging
    // up by 60 scrolls on by 30.
    if (Input::held() && moved_) setScroll(scrollAtPress_ - dy / scale);
    if (Input::released()) {
        dragging_ = false;
        // A tap between cells gives null here, which onClickCell ignores.
        if (!moved_) onClickCell(cellAt(at));
    }
}

void SkinStageCheck::onClickStageCess(StageCell* thiscell) {
    GameObject* o = gameObject()->scene().findIncludingInactive("HellStage");
    if (!o) return;
    if (auto* h = o->getComponent<HellStage>()) h->onClickCell(thiscell);
}

}  // namespace rf
