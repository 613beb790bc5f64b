// Supports: localStorage through setItem/removeItem, each finished before the call returns (the
// browser writes it to disk on its own; a reload or a closed tab keeps it); the first language
// of navigator.languages the game knows; navigator.vibrate; window.open in a new tab with
// noopener, for http and https addresses only; navigator.onLine.
// Does not support: IndexedDB, storage events from another tab of the game (the last writer
// wins), vibration patterns with repeats.

#include "platform/web/storage_web.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs_text.h"
#include "platform/services.h"

namespace rf {

namespace {

// A string the JS side made with _malloc, taken over by a std::string; nothing for a null.
std::optional<std::string> takeString(char* p) {
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

// A C string made with _malloc from a JS string; the C side frees it (takeString).
// clang-format off
EM_JS(void, rf_install_string_helper, (), {
    Module.rfNewUTF8 = function(s) {
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    };
});
// clang-format on

// clang-format off
EM_JS(int, rf_storage_available, (), {
    try {
        var k = "__rf_probe__";
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Every key, joined by newlines (our keys are escaped, so they hold no newline).
// clang-format off
EM_JS(char*, rf_storage_keys, (), {
    var out = [];
    var ls = window.localStorage;
    for (var i = 0; i < ls.length; i++) out.push(ls.key(i));
    return Module.rfNewUTF8(out.join("\n"));
});
// clang-format on

// clang-format off
EM_JS(char*, rf_storage_get, (const char* key), {
    var v = window.localStorage.getItem(UTF8ToString(key));
    return v === null ? 0 : Module.rfNewUTF8(v);
});
// clang-format on

// clang-format off
EM_JS(int, rf_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, rf_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

class LocalStorage : public TextStorage {
  public:
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        const std::string all = takeString(rf_storage_keys()).value_or("");
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
    std::optional<std::string> getItem(const std::string& key) override {
        return takeString(rf_storage_get(key.c_str()));
    }
    bool setItem(const std::string& key, const std::string& value) override {
        return rf_storage_set(key.c_str(), value.c_str()) != 0;
    }
    void removeItem(const std::string& key) override { rf_storage_remove(key.c_str()); }
};

// clang-format off
EM_JS(char*, rf_browser_languages, (), {
    var l = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
    return Module.rfNewUTF8(l.join("\n"));
});
// clang-format on

// clang-format off
EM_JS(char*, rf_browser_agent, (), { return Module.rfNewUTF8(navigator.userAgent || ""); });

EM_JS(int, rf_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });

// Browsers refuse vibration until the player has touched the page (and log it as an error), so
// nothing is asked before then.
EM_JS(void, rf_vibrate, (int ms), {
    var ua = navigator.userActivation;
    if (ua && !ua.hasBeenActive) return;
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on

// clang-format off
EM_JS(void, rf_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on

// clang-format off
EM_JS(int, rf_online, (), { return navigator.onLine === false ? 0 : 1; });
// clang-format on

class BrowserVibration : public VibrationBridge {
  public:
    void start(int milliseconds, int /*delay*/, int /*repeat*/) override {
        rf_vibrate(milliseconds);
        running_ = true;
    }
    void stop() override {
        if (running_) rf_vibrate(0);
        running_ = false;
    }

  private:
    bool running_ = false;
};

class TabBrowser : public Browser {
  public:
    void open(const std::string& url) override {
        // Only web addresses: a javascript: or data: link must not run in the game's page.
        if (!isWebAddress(url)) {
            PlatformLog::error("browser: not opening \"" + url +
                               "\" (only http and https addresses)");
            return;
        }
        rf_open_tab(url.c_str());
    }
};

class PageNetwork : public Network {
  public:
    Reachability reachability() override {
        return rf_online() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    }
};

}  // namespace

std::unique_ptr<Prefs> openBrowserPrefs() {
    rf_install_string_helper();
    if (!rf_storage_available()) {
        PlatformLog::error(
            "[Prefs] this page may not use local storage; preferences are kept in "
            "memory only this session");
        return Prefs::openInMemory();
    }
    return openTextStoragePrefs(std::make_shared<LocalStorage>());
}

void installBrowserServices() {
    rf_install_string_helper();
    DeviceInfo info = Device::info();
    info.model = "Browser";
    info.manufacturer = takeString(rf_browser_agent()).value_or("");
    info.apiLevel = 0;
    info.language = SystemLanguage::English;
    const std::string langs = takeString(rf_browser_languages()).value_or("en");
    size_t start = 0;
    while (start < langs.size()) {
        size_t end = langs.find('\n', start);
        if (end == std::string::npos) end = langs.size();
        const SystemLanguage l = Device::languageFromLocale(langs.substr(start, end - start));
        if (l != SystemLanguage::Other && l != SystemLanguage::Unknown) {
            info.language = l;
            break;
        }
        start = end + 1;
    }
    Device::setInfo(info);
    if (rf_can_vibrate()) Device::setVibrationBridge(std::make_shared<BrowserVibration>());
    Services::setBrowser(std::make_shared<TabBrowser>());
    Services::setNetwork(std::make_shared<PageNetwork>());
}

}  // namespace rf
