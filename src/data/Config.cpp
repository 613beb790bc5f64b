#include "data/Config.h"

#include <cstring>

#include "framework/Debug.h"
#include "platform/statics.h"

namespace rf {

std::unique_ptr<Config> Config::_instance;
std::unique_ptr<CSV> Config::_vardata;
std::unique_ptr<CSV> Config::_skindata;
std::unique_ptr<CSV> Config::_basedata;
std::unique_ptr<CSV> Config::_helldata;
std::unique_ptr<CSV> Config::_pumpindata;

RF_STATIC_RESET(Config::resetStatics)

Config* Config::Instance() {
    if (!_instance) _instance = std::make_unique<Config>();
    return _instance.get();
}

namespace {
// What the game does without each table, said once when it is found missing.
const char* fallbackOf(const char* file) {
    if (std::strcmp(file, "variable.csv") == 0) {
        return "every tuning value reads 0 (no stamina cap or regeneration, no rewards)";
    }
    if (std::strcmp(file, "GradeSet.csv") == 0)
        return "every level is built of its finish ring only";
    if (std::strcmp(file, "GradeSetHell.csv") == 0) return "there are no hell stages";
    if (std::strcmp(file, "skin.csv") == 0) return "no skin can be unlocked";
    return "pumpkins give no reward";
}
}  // namespace

const CSV* Config::table(std::unique_ptr<CSV>& slot, const char* file) {
    if (!slot) {
        slot = std::make_unique<CSV>();
        // The empty table stays for the whole run so that the resource is not looked up again
        // on every read; the player's log says what that means.
        slot->loadFileFromResources(file);
        if (slot->getCount() == 0) {
            Debug::LogError(std::string("[Config] ") + file +
                            " is missing or empty: " + fallbackOf(file));
        }
    }
    return slot.get();
}

const CSV* Config::vardata() {
    return table(_vardata, "variable.csv");
}
const CSV* Config::skindata() {
    return table(_skindata, "skin.csv");
}
const CSV* Config::basedata() {
    return table(_basedata, "GradeSet.csv");
}
const CSV* Config::helldata() {
    return table(_helldata, "GradeSetHell.csv");
}
const CSV* Config::pumpindata() {
    return table(_pumpindata, "pumpin.csv");
}

void Config::resetStatics() {
    // The instance holds no state of its own; keeping it keeps any pointer to it valid.
    _vardata.reset();
    _skindata.reset();
    _basedata.reset();
    _helldata.reset();
    _pumpindata.reset();
}

}  // namespace rf
