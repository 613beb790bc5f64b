// The skin list screen: one cell per row of skin.csv with its picture, name and how it is won.
#include <algorithm>

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/SceneHelpers.h"
#include "frontend/LanguageLocalizationManager.h"
#include "frontend/PagedList.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "profile/Skins.h"

namespace rf {

namespace {

// The localised form of a label, with the English text where the table lacks it.
std::string label(const char* key, const char* english, const std::string& value) {
    // The English text stays when there is no manager, when the key is not found, and when the
    // table holds an empty string.
    std::string text = english;
    if (LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance()) {
        const std::string found = loc->GetString(key);
        if (found != LanguageLocalizationManager::kNotFound && !found.empty()) text = found;
    }
    // The search goes on behind the inserted value, so a value that itself contained "XXX" could
    // not make the loop endless. With "Level XXX" and "12" the match is at 6, the text becomes
    // "Level 12" and the next search starts at 8.
    for (size_t at = text.find("XXX"); at != std::string::npos;
         at = text.find("XXX", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

void setText(const Handle<Text>& h, const std::string& text) {
    if (Text* t = h.get()) t->text = text;
}

}  // namespace

// Collects the cells in child order, which mUpdate relies on when it works out a page from an
// index. The result is empty when the list object is gone.
std::vector<CSCell*> SkinSetting::cells() const {
    std::vector<CSCell*> out;
    GameObject* list = itemList.get();
    if (!list) return out;
    for (Transform* c : list->transform().children()) {
        // Cells thrown away by UpdateCells are still children until the end of the frame. The name
        // given to them there keeps them out of page counts and lookups here.
        if (c->gameObject()->name() == "removed") continue;
        if (auto* cell = c->gameObject()->getComponent<CSCell>()) out.push_back(cell);
    }
    return out;
}

// Rebuilds the list from the table, so it has to run again after a change to the owned skins, the
// worn skin or the progress values. With notify true the next mUpdate also turns to the page of
// the worn skin.
void SkinSetting::UpdateCells(bool notify) {
    GameObject* list = itemList.get();
    if (!list) return;
    ++cellsBuilt;
    Scene& s = gameObject()->scene();
    // At once as far as the list is concerned: old cells leave the layout now and the objects go
    // at the end of the frame (the tap that rebuilt the list may come from one of them).
    for (Transform* c : std::vector<Transform*>(list->transform().children())) {
        c->gameObject()->setActive(false);
        c->gameObject()->setName("removed");
        s.destroy(c->gameObject());
    }
    const CSV* table = Config::Instance()->skindata();
    UI* ui = UI::Instance();
    // Row 0 is not read as a skin. The first cell comes from row 1, hence the row - 1 used for its
    // picture below.
    for (int row = 1; row < table->getCount(); ++row) {
        const int skinid = table->getInt(row, "skinid");
        const int open = table->getInt(row, "open");
        const int level = table->getInt(row, "level");
        const int dig = table->getInt(row, "dig");
        const int days = table->getInt(row, "days");
        const int material = table->getInt(row, "material");
        const float cash = table->getFloat(row, "cash");
        const std::string name = table->getString(row, "name");
        const std::string description = table->getString(row, "desc");
        GameObject* obj = s.instantiate(itemCell, &list->transform());
        if (!obj) continue;
        // mUpdate does nothing until this handle points to a cell, so the page is not chosen for a
        // list that has none.
        copyLast = obj;
        isChange = notify;
        obj->setName("cell" + std::to_string(row));
        CSCell* cell = obj->getComponent<CSCell>();
        if (!cell) continue;
        show(cell->choose, false);
        show(cell->selected, false);
        cell->id = skinid;
        cell->open = open > 0;

        GameObject* iconObj = cell->icon.get();
        Image* iconImage = iconObj ? iconObj->getComponent<Image>() : nullptr;
        // A row with a negative id or one that is not open gets the common picture icons[0]
        // instead of its own.
        if (skinid < 0 || open < 1) {
            if (iconImage && ui && !ui->icons.empty()) iconImage->sprite = ui->icons[0];
            // Id -1 makes a blank filler cell: it keeps its place in the page layout, but the
            // continue skips ownership, goals and the worn mark.
            if (skinid == -1) {
                if (iconImage) iconImage->enabled = true;
                for (auto& h : cell->notGetList)
                    show(h, false);
                setText(cell->iname, "");
                setText(cell->desc, "");
                continue;
            }
        } else {
            if (iconImage) iconImage->enabled = false;
            // The picture is a separate object placed under the icon, so the icon's own image is
            // switched off first. A row beyond the end of iconList is left without a picture.
            const size_t k = static_cast<size_t>(row - 1);
            if (iconObj && k < cell->iconList.size() && cell->iconList[k])
                s.instantiate(cell->iconList[k], &iconObj->transform());
        }

        // strSkin holds one character per skin id, '1' for owned. The range test comes first
        // because the table may name an id that the string does not reach.
        cell->active = skinid >= 0 && skinid < static_cast<int>(Base::strSkin.size()) &&
                       Base::strSkin[static_cast<size_t>(skinid)] == '1';
        setText(cell->iname, name);
        setText(cell->desc, description);
        if (cell->active) {
            setText(cell->desc, "");
            for (auto& h : cell->notGetList)
                show(h, false);
        } else {
            // Shows one unlock goal as a progress bar. The text goes to desc, which is then hidden
            // behind the bar, and to descbak, from which onClickCell takes it for the detail view.
            // The callers pass only values above 0, so the division is defined. The bar shows at
            // least a tenth: 1 of 50 would be 0.02 and is drawn as 0.1.
            auto goal = [&](int value, const std::string& text, int progress, int type) {
                setText(cell->desc, text);
                setText(cell->descbak, text);
                if (Image* bar = cell->process.get()) {
                    const float f = static_cast<float>(progress) / static_cast<float>(value);
                    bar->fillAmount = f < 0.1f ? 0.1f : f;
                }
                cell->type = type;
                cell->need = value;
                cell->now = progress;
                show(cell->pbar, true);
                showWidget(cell->desc, false);
            };
            // These tests are not exclusive, and a later one overwrites the text, type and numbers
            // of an earlier one. A row with level 10 and material 5 therefore ends as type 4 with
            // need 5.
            if (level > 0)
                goal(level, label("LEVEL_XXX", "Level XXX", std::to_string(level)),
                     Base::currentLevel, 0);
            if (dig > 0)
                goal(dig, label("DIG_XXX", "DIG XXX", std::to_string(dig)), Base::currentDepth, 1);
            if (days > 0)
                goal(days, label("NEED_XXX_DAYS", "NEED XXX DAYS", std::to_string(days)),
                     Base::loginDays, 2);
            if (cash > 0) {
                // A cash skin comes in a gift pack: the cell sends the player there.
                const std::string text = label("SKIN_IN_GIFT_PACK", "IN GIFT PACKS", "");
                setText(cell->desc, text);
                setText(cell->descbak, text);
                cell->type = 3;
                // There is no progress to count here, so both numbers are 0, the bar is hidden and
                // the plain text is shown in its place.
                cell->now = cell->need = 0;
                show(cell->pbar, false);
                showWidget(cell->desc, true);
            }
            if (material > 0) {
                // An id outside the packed material list counts as having no material, which keeps
                // the index in range.
                const int have = skinid >= 0 && skinid < Base::kPackedCount
                                     ? Base::skinMaterial[static_cast<size_t>(skinid)]
                                     : 0;
                goal(material, label("XXX_MATERIALS", "XXX MATERIALS", std::to_string(material)),
                     have, 4);
            }
        }
        // This comes last so that it replaces the name and description set above. Only an open
        // cell can carry the worn mark.
        if (!cell->open) {
            setText(cell->iname, "OPENNING");
            setText(cell->desc, "");
        } else if (cell->id == Base::currentSkin) {
            show(cell->choose, true);
        }
    }
    if (GameObject* l = itemList.get())
        layoutPages(l->transform(), columns, rows, cellSize, gap, page);
    if (Text* t = pageText.get())
        t->text = std::to_string(page + 1) + "/" + std::to_string(pageCount());
}

// Rounds up, so a partly filled page counts: 20 cells at 3 x 3 give (20 + 8) / 9 = 3. An empty
// list still has one page, and a zero column or row count cannot cause a division by zero.
int SkinSetting::pageCount() const {
    const int n = static_cast<int>(cells().size());
    const int per = std::max(1, columns * rows);
    return std::max(1, (n + per - 1) / per);
}

// Moves by delta pages and stops at the first and last page. A delta of 0 clamps the current page
// and lays the cells out again, which is how mUpdate uses it.
void SkinSetting::turnPage(int delta) {
    page = std::clamp(page + delta, 0, pageCount() - 1);
    if (GameObject* l = itemList.get())
        layoutPages(l->transform(), columns, rows, cellSize, gap, page);
    if (Text* t = pageText.get())
        t->text = std::to_string(page + 1) + "/" + std::to_string(pageCount());
}

// A tap on an owned skin wears it; a tap on one not owned opens its details with the progress
// stored in the cell. Cells that are not open ignore the tap.
void SkinSetting::onClickCell(CSCell* thiscell) {
    if (!thiscell || !thiscell->open) return;
    if (thiscell->active) {
        SetSkin(thiscell->id);
        // The rebuild moves the worn mark. It also discards thiscell, so the cell must not be used
        // after this call.
        UpdateCells(false);
        if (mc* ball = mc::Instance()) play(ball->diamond);
        return;
    }
    const std::string text = thiscell->descbak ? thiscell->descbak->text : std::string();
    if (UI* ui = UI::Instance()) ui->showSkin(thiscell->id, thiscell->now, thiscell->need, text);
}

void SkinSetting::CheckSkin() {
    const CSV* table = Config::Instance()->skindata();
    UI* ui = UI::Instance();
    for (int row = 1; row < table->getCount(); ++row) {
        const int id = table->getInt(row, "skinid");
        // The id indexes strSkin below, so ids outside the string are passed over.
        if (id < 0 || id >= static_cast<int>(Base::strSkin.size())) continue;
        if (table->getInt(row, "level") > Base::currentLevel || Base::hasGotSkin(id)) continue;
        Base::strSkin[static_cast<size_t>(id)] = '1';
        if (ui) {
            // The box may be answered later, so the callback keeps a handle and looks the UI up
            // again instead of holding the raw pointer.
            Handle<UI> box(ui);
            ui->MessageBox("GETSKIN", "", [box] {
                if (UI* u = box.get()) u->OpenSkinBox();
            });
        }
    }
    UpdateCells(false);
}

// Runs every frame through update(), but gets past this test only after UpdateCells(true) or when
// forced.
void SkinSetting::mUpdate(bool Force) {
    if (!Force && !isChange) return;
    if (!copyLast) return;
    // Turn to the page that holds the skin being worn, as the scrolled list of old did.
    const std::vector<CSCell*> all = cells();
    const int per = std::max(1, columns * rows);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->id == Base::currentSkin) {
            // Integer division gives the page: with 9 cells per page, index 10 lies on page 1,
            // shown as "2". If the worn skin is not listed, the page stays as it was.
            page = static_cast<int>(i) / per;
            break;
        }
    }
    turnPage(0);
    isChange = false;
}

void SkinChooseOnClick::OnClickSkin() {
    Scene* s = Scene::current();
    GameObject* back = s ? s->find("backgroundSkin") : nullptr;
    SkinSetting* list = nullptr;
    // Climbs from "backgroundSkin" itself through its parents to the nearest SkinSetting. Only if
    // that finds none is the whole scene searched.
    for (Transform* t = back ? &back->transform() : nullptr; t && !list; t = t->parent()) {
        list = t->gameObject()->getComponent<SkinSetting>();
    }
    if (!list && s) list = s->findObjectOfType<SkinSetting>();
    GameObject* cellObj = gobj.get();
    if (list && cellObj) list->onClickCell(cellObj->getComponent<CSCell>());
}

void HideSkinUI::OnClick() {
    Transform* parent = transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) grand->gameObject()->setActive(false);
}

}  // namespace rf
