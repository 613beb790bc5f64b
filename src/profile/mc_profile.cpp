// The ball controller's part of the profile: the central setter and the skin data load.
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"

namespace rf {

// Sets a value in memory and in the store together, chosen by name. Negative values are refused
// before anything changes.
void mc::setPrefs(const std::string& name, int value) {
    if (value < 0) return;
    struct IntSlot {
        const char* name;
        int* field;
        const char* key;
    };
    // The name callers use and the store key may differ: "coin" is saved as "currentCoin".
    static const IntSlot ints[] = {
        {"spirit", &Base::currentSpirit, "currentSpirit"},
        {"coin", &Base::currentCoin, "currentCoin"},
        {"diamond", &Base::currentDiamond, "currentDiamond"},
        {"crown", &Base::currentCrown, "currentCrown"},
        {"revivemoney", &Base::currentReverseMoney, "revivemoney"},
        {"currentTickets", &Base::currentTickets, "currentTickets"},
    };
    struct FlagSlot {
        const char* name;
        bool* field;
    };
    // For flags the name is also the store key.
    static const FlagSlot flags[] = {
        {"vip", &Base::isVIP},
        {"inifiteRevive", &Base::isInifiteRevive},
        {"inifiteSpirite", &Base::isInifiteSpirite},
        {"NoAds", &Base::isNoAds},
    };
    UI* ui = UI::Instance();
    bool matched = false;
    for (const IntSlot& s : ints) {
        if (name == s.name) {
            *s.field = value;
            Prefs::SetInt(s.key, value);
            matched = true;
        }
    }
    for (const FlagSlot& f : flags) {
        if (name == f.name) {
            *f.field = value != 0;
            // Memory keeps only zero or not zero, while the store receives the number as given: 5
            // is saved as 5 and read here as true.
            Prefs::SetInt(f.name, value);
            matched = true;
        }
    }
    if (matched && name == "currentTickets" && ui) {
        if (Text* t = ui->hellTickets.get()) t->text = "x" + std::to_string(value);
    }
    if (ui) ui->updateDataCurrency();
}

void mc::loadSkinData() {
    Base::strSkin = Prefs::GetString("strSkin", "");
    Base::currentSkin = Base::storedSkin();
    // An absent or short string, under 20 characters, is replaced by the default set. The worn
    // skin then returns to 0, since the stored one may not be owned in that set.
    if (Base::strSkin.size() < 20) {
        Base::strSkin = Base::kDefaultSkins;
        Base::currentSkin = 0;
    }
    Base::strMaterial = Prefs::GetString("strMaterial", "");
    // Text that unpackList cannot read is replaced by zeroList().
    if (auto parsed = Base::unpackList(Base::strMaterial)) {
        Base::skinMaterial = *parsed;
    } else {
        Base::strMaterial = Base::zeroList();
    }
}

}  // namespace rf
