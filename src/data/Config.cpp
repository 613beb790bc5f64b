#include "data/Config.h"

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

const CSV* Config::table(std::unique_ptr<CSV>& slot, const char* file) {
    if (!slot) {
        slot = std::make_unique<CSV>();
        // A failed load is already logged by the loader; the empty table stays for the whole
        // run so that the resource is not looked up again on every read.
        slot->loadFileFromResources(file);
    }
    return slot.get();
}

const CSV* Config::vardata() { return table(_vardata, "variable.csv"); }
const CSV* Config::skindata() { return table(_skindata, "skin.csv"); }
const CSV* Config::basedata() { return table(_basedata, "GradeSet.csv"); }
const CSV* Config::helldata() { return table(_helldata, "GradeSetHell.csv"); }
const CSV* Config::pumpindata() { return table(_pumpindata, "pumpin.csv"); }

void Config::resetStatics() {
    // The instance holds no state of its own; keeping it keeps any pointer to it valid.
    _vardata.reset();
    _skindata.reset();
    _basedata.reset();
    _helldata.reset();
    _pumpindata.reset();
}

}  // namespace rf
