/*
 * Loads the login table and draws the day cells from it and from Base::rewardsTimes. Each cell
 * takes its day from its parent's name, looks up the row at day - 1 and sets its texts and marks;
 * the seventh cell also stands for the weekly loop reward once the count reaches 8. Cells draw on
 * start and again whenever the panel opens, so init() has to cope with running repeatedly. Drawing
 * only reads the count and the saved date; it grants nothing.
 */
#include "frontend/Activity7day.h"

#include "data/CSV.h"
#include "framework/Debug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "gameplay/Base.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "platform/ui.h"

namespace rf {

RF_STATIC_RESET(Activity7dayConfig::resetStatics)

void Activity7dayConfig::awake() {
    _instance = Handle<Activity7dayConfig>(this);
    load();
}

void Activity7dayConfig::onDestroy() {
    // Another config may have registered itself before this one dies, and its handle must stay.
    if (_instance.get() == this) _instance = {};
}

void Activity7dayConfig::load() {
    _7dayConfig.clear();
    CSV table;
    if (!table.loadFileFromResources(text)) return;
    // Row 0 is not read as a day: row 1 becomes entry 0, day 1, and row 8 the weekly entry 7.
    for (int r = 1; r < table.getCount(); ++r) {
        GiftItem item;
        try {
            item.loadItemData(r, table);
        } catch (const CsvParseError& e) {
            // Keep the row's place, so day n stays entry n - 1; its cell cannot be drawn.
            Debug::LogError("[Activity7dayConfig] row " + std::to_string(r) + ": \"" + e.cell() +
                            "\" is not a number");
            item = GiftItem{};
        }
        _7dayConfig.push_back(std::move(item));
    }
}

Activity7dayConfig* Activity7dayConfig::instance() {
    Activity7dayConfig* c = _instance.get();
    if (!c) {
        Scene* s = Scene::current();
        c = s ? s->findObjectOfType<Activity7dayConfig>(true) : nullptr;
        if (!c) return nullptr;
        _instance = Handle<Activity7dayConfig>(c);
    }
    // A list left empty by a failed load is tried again on each call.
    if (c->_7dayConfig.empty()) c->load();
    return c;
}

void Activity7dayConfig::resetStatics() {
    _instance = {};
}

int Acitivity7DayInit::getDayNum() const {
    const Transform* p = transform().parent();
    if (!p) return 0;
    const std::string& name = p->gameObject()->name();
    try {
        size_t used = 0;
        const int d = std::stoi(name, &used);
        // The whole name must be a number: "7" gives 7, while "7a" stops after one character and
        // gives 0, which init() rejects.
        return used == name.size() ? d : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {

// A missing part gives null, which setShown() and setText() skip, so a cell that lacks some parts
// still draws the rest.
GameObject* child(Transform& t, const char* path) {
    Transform* c = t.find(path);
    return c ? c->gameObject() : nullptr;
}
void setShown(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void setText(GameObject* o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->getComponent<Text>()) t->text = s;
}

// The weekly loop reward is open unless it was taken today or later.
bool loopRewardOpen() {
    const std::string stamp = Prefs::GetString("SignLoopDate", "");
    if (stamp.empty()) return true;
    const auto taken = DateTime::parseGeneral(stamp);
    if (!taken) {
        Debug::LogWarning("[Acitivity7DayInit] SignLoopDate \"" + stamp +
                          "\" is not a date; the loop reward counts as open");
        return true;
    }
    // Only the dates are compared: a reward taken at 23:50 is open again ten minutes later.
    return taken->date() < Clock::localNow().date();
}

}  // namespace

void Acitivity7DayInit::init() {
    const int d = getDayNum();
    if (d < 1 || d > Activity7dayConfig::kDays) return;
    const int R = Base::rewardsTimes;
    Activity7dayConfig* config = Activity7dayConfig::instance();
    const std::vector<GiftItem>* rows = config ? &config->_7dayConfig : nullptr;
    const GiftItem* day = rows && static_cast<size_t>(d - 1) < rows->size()
                              ? &(*rows)[static_cast<size_t>(d - 1)]
                              : nullptr;
    // A row without its revive and stamina amounts cannot be drawn: the cell stays as it is.
    if (!day || day->count(GiftItemType::Revive) == 0 || day->count(GiftItemType::Spirit) == 0) {
        Debug::LogWarning("[Acitivity7DayInit] no login row for day " + std::to_string(d));
        return;
    }
    Transform& t = transform();
    setText(child(t, "count"), "x" + std::to_string(day->count(GiftItemType::Revive)));
    LanguageLocalizationManager* loc = LanguageLocalizationManager::GetInstance();
    const std::string label = loc ? (d == 7 ? loc->GetString("7_DAY", std::to_string(d))
                                            : loc->GetString("X_DAY", std::to_string(d)))
                                  : "Day " + std::to_string(d);
    setText(child(t, "Text_has_get"), label);
    // The label may sit inside HasNotGet or directly under the cell.
    GameObject* notGot = child(t, "HasNotGet/Text_has_not_get");
    setText(notGot ? notGot : child(t, "Text_has_not_get"), label);

    GameObject* mengban = child(t, "mengban");
    GameObject* got = child(t, "picHasGot");
    GameObject* nice = child(t, "nice");
    // Marks from an earlier draw are cleared first, since refreshUI() runs this again on the same
    // cell.
    setShown(mengban, false);
    setShown(got, false);
    setShown(nice, false);
    // With R = 3, days 1 and 2 get mengban and picHasGot, day 3 gets nice, and days 4 to 7 get
    // mengban alone.
    if (d < R) {
        setShown(mengban, true);
        setShown(got, true);
    } else if (d == R) {
        setShown(nice, true);
    } else {
        setShown(mengban, true);
    }

    // At R = 8 the seventh day has just been drawn as received (7 < 8); the steps below turn its
    // cell over to the loop reward. They use rows without a null test because the day check above
    // has already proved it set.
    if (d != 7 || R < 8) return;
    const bool weekly = rows->size() > 7 && (*rows)[7].count(GiftItemType::Spirit) != 0;
    if (!weekly) {
        Debug::LogWarning("[Acitivity7DayInit] the login table has no weekly loop row");
        return;
    }
    GameObject* panel = gameObject()->scene().findIncludingInactive("7day");
    Transform* button = panel ? panel->transform().find("C/button") : nullptr;
    Image* image = button ? button->gameObject()->getComponent<Image>() : nullptr;
    // White first, so that a button greyed by an earlier draw recovers when the reward opens
    // again.
    if (image) image->color = Color{1, 1, 1, 1};
    if (loopRewardOpen()) {
        setShown(nice, true);
        setShown(mengban, false);
        setShown(got, false);
    } else if (image) {
        image->color = Color{kTakenGrey, kTakenGrey, kTakenGrey, 1};
    }
}

// Close() deactivates the panel, so the search has to include inactive objects.
SevenDayPanel* SevenDayPanel::find() {
    Scene* s = Scene::current();
    GameObject* o = s ? s->findIncludingInactive("7day") : nullptr;
    return o ? o->getComponent<SevenDayPanel>() : nullptr;
}

void SevenDayPanel::Open() {
    gameObject()->setActive(true);
    // Cells that already started are drawn again for today's count.
    for (Acitivity7DayInit* cell : gameObject()->scene().findObjectsOfType<Acitivity7DayInit>())
        cell->refreshUI();
    // The hourly revive offer waits an hour after this panel was shown, and never stacks on it.
    Prefs::SetString("7dayUIOpenTime", Clock::localNow().toGeneralText());
    if (Transform* p = transform().parent()) {
        if (Transform* hourly = p->find("AnChanceToGetRevive"))
            hourly->gameObject()->setActive(false);
    }
}

void SevenDayPanel::Close() {
    gameObject()->setActive(false);
}

}  // namespace rf
