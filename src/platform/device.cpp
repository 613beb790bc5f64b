/*
 * Answers what device the game runs on and which language its user prefers. The facts are read
 * from the system on the first info() call and kept in one function-local state, unless setInfo()
 * has filled it before. The vibration bridge shares that state but not its reset.
 */
#include "platform/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/statics.h"

namespace rf {
namespace {

// A file that is missing or can't be opened gives an empty string, which callers take as "not
// known".
std::string readLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

DeviceInfo desktopInfo() {
    DeviceInfo info;
    info.model = readLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.model.empty()) info.model = "Desktop";
    info.manufacturer = readLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The first variable that is not empty decides, even if its language turns out to be Other:
    // LANGUAGE "de:en" gives German and LANG is not looked at. With none set, the default in
    // DeviceInfo stays.
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) {
            std::string s = v;
            // LANGUAGE may hold a colon-separated preference list; the first entry wins.
            s = s.substr(0, s.find(':'));
            info.language = Device::languageFromLocale(s);
            break;
        }
    }
    return info;
}

struct State {
    bool set = false;
    DeviceInfo info;
    std::shared_ptr<VibrationBridge> bridge;
};
State& state() {
    static State s;
    return s;
}

}  // namespace

RF_STATIC_RESET(Device::resetStatics)

const DeviceInfo& Device::info() {
    State& s = state();
    // Clearing set is enough to force a new read, since the old info is overwritten here before it
    // is returned.
    if (!s.set) {
        s.info = desktopInfo();
        s.set = true;
    }
    return s.info;
}

void Device::setInfo(const DeviceInfo& info) {
    state().info = info;
    state().set = true;
}

VibrationBridge* Device::vibrationBridge() {
    return state().bridge.get();
}

void Device::setVibrationBridge(std::shared_ptr<VibrationBridge> bridge) {
    state().bridge = std::move(bridge);
}

void Device::resetStatics() {
    // A fresh process reads the device again; an installed bridge belongs to the platform layer
    // and survives (the window layer installs it once).
    state().set = false;
}

SystemLanguage Device::languageFromLocale(const std::string& locale) {
    std::string s;
    for (char c : locale)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Unifying the separator first lets "zh-Hant" and "zh_TW.UTF-8" go through the same tests, as
    // "zh_hant" and "zh_tw".
    std::replace(s.begin(), s.end(), '-', '_');
    s = s.substr(0, s.find('.'));
    s = s.substr(0, s.find('@'));
    if (s.empty() || s == "c" || s == "posix") return SystemLanguage::English;
    std::string lang = s.substr(0, s.find('_'));
    if (lang == "en") return SystemLanguage::English;
    if (lang == "de") return SystemLanguage::German;
    if (lang == "it") return SystemLanguage::Italian;
    if (lang == "es") return SystemLanguage::Spanish;
    if (lang == "pt") return SystemLanguage::Portuguese;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "fr") return SystemLanguage::French;
    if (lang == "ru") return SystemLanguage::Russian;
    if (lang == "zh") {
        // Scripts are searched for anywhere, regions must match the whole name, so "zh_hans_hk" is
        // simplified despite its region.
        if (s.find("hans") != std::string::npos || s == "zh_cn" || s == "zh_sg")
            return SystemLanguage::ChineseSimplified;
        if (s.find("hant") != std::string::npos || s == "zh_tw" || s == "zh_hk" || s == "zh_mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Other;
}

}  // namespace rf
