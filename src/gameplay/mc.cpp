/*
 * Defines the ball's run-wide statics with their reset, fills the level labels at start, and picks
 * the scenery that matches Base::gametype.
 */
#include "gameplay/mc.h"

#include "gameplay/Base.h"
#include "platform/prefs.h"
#include "platform/statics.h"

namespace rf {

int mc::score = 0;
bool mc::go2Next = false;
mc::userstat mc::stat = mc::WAITTING;
mc::userstat mc::statbak = mc::WAITTING;
DateTime mc::startTime{};
double mc::_durTime = 0.0;
bool mc::NextProcess = false;

RF_STATIC_RESET(mc::resetStatics)

void mc::resetStatics() {
    score = 0;
    go2Next = false;
    stat = statbak = WAITTING;
    startTime = DateTime{};
    _durTime = 0.0;
    NextProcess = false;
}

namespace {
// Hides every entry, then shows the entry of the level type when the list has one.
void showForLevelType(std::vector<Handle<GameObject>>& list) {
    for (auto& h : list) {
        if (GameObject* o = h.get()) o->setActive(false);
    }
    const size_t g = static_cast<size_t>(Base::gametype);
    // The sign needs its own test: -1 becomes the largest size_t, g + 1 wraps to 0, and the size
    // test alone would let it through.
    if (Base::gametype >= 0 && list.size() >= g + 1) {
        if (GameObject* o = list[g].get()) o->setActive(true);
    }
}
}  // namespace

void mc::playFrontScenceEffect() { showForLevelType(frontScenceEffect); }
void mc::playBackScenceEffect() { showForLevelType(backScenceEffect); }

void mc::start() {
    loadSkinData();
    currentObjectLevel = Prefs::GetInt("currentObjectLevel", 0);
    // currentLevel counts from 0, so a value of 4 shows 5 on the left and 6 on the right.
    if (Text* t = levelFrom.get()) t->text = std::to_string(Base::currentLevel + 1);
    if (Text* t = levelTo.get()) t->text = std::to_string(Base::currentLevel + 2);
}

}  // namespace rf
