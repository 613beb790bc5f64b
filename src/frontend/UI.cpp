#include "frontend/UI.h"

#include "data/Config.h"
#include "gameplay/Base.h"

namespace rf {

void UI::updateDataSpirit() {
    if (Text* t = spiritCount.get()) {
        t->text = std::to_string(Base::currentSpirit);
        if (Base::currentSpirit >= Config::var(Config::SpiritMax)) {
            if (Text* r = spiritRemainTime.get()) r->text = "MAX";
        }
        if (!t->gameObject()->activeSelf()) t->gameObject()->setActive(true);
    }
}

void UI::updateRivive() {
    if (Text* t = ReviveCount.get()) t->text = std::to_string(Base::currentReverseMoney);
}

void UI::updateDataCurrency() {
    updateDataSpirit();
    updateRivive();
}

}  // namespace rf
