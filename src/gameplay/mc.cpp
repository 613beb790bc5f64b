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

void mc::start() {
    loadSkinData();
    currentObjectLevel = Prefs::GetInt("currentObjectLevel", 0);
    if (Text* t = levelFrom.get()) t->text = std::to_string(Base::currentLevel + 1);
    if (Text* t = levelTo.get()) t->text = std::to_string(Base::currentLevel + 2);
}

}  // namespace rf
