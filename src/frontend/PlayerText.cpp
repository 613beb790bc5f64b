#include "frontend/PlayerText.h"

#include <memory>
#include <set>

#include "framework/Debug.h"
#include "frontend/LanguageLocalizationManager.h"
#include "platform/statics.h"
#include "platform/templates.h"

namespace rf {

namespace {

std::unique_ptr<LanguageLocalizationManager>& standalone() {
    static std::unique_ptr<LanguageLocalizationManager> m;
    return m;
}

// The scene's manager; a scene built without the global objects (a tool, a small test scene)
// still reads the shipped table through a manager of its own.
LanguageLocalizationManager* manager() {
    if (Templates::find(typeNameOf<LanguageLocalizationManager>())) {
        if (LanguageLocalizationManager* m = LanguageLocalizationManager::GetInstance()) return m;
    }
    auto& m = standalone();
    if (!m) m = std::make_unique<LanguageLocalizationManager>();
    return m.get();
}

LanguageLocalizationManager* table(const std::string& key, bool logMissing) {
    LanguageLocalizationManager* loc = manager();
    if (loc && loc->HasKey(key)) return loc;
    if (logMissing) {
        static std::set<std::string> logged;
        if (logged.insert(key).second) Debug::LogWarning("[Localization] no row for " + key);
    }
    return nullptr;
}

}  // namespace

// A relaunch reads the table again (the device language may have changed).
RF_STATIC_RESET([] { standalone().reset(); })

std::string playerText(const std::string& key) {
    LanguageLocalizationManager* loc = table(key, true);
    return loc ? loc->GetString(key) : key;
}

std::string playerText(const std::string& key, const std::string& x) {
    LanguageLocalizationManager* loc = table(key, true);
    return loc ? loc->GetString(key, x) : key;
}

std::string playerText(const std::string& key, const std::string& x, const std::string& y) {
    LanguageLocalizationManager* loc = table(key, true);
    return loc ? loc->GetString(key, x, y) : key;
}

std::string shownText(const std::string& text) {
    if (text.empty()) return text;
    LanguageLocalizationManager* loc = table(text, false);
    return loc ? loc->GetString(text) : text;
}

}  // namespace rf
