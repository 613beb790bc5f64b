// The localisation table: the line splitter and the loader with its lookups, on any bytes.
#include <cstdint>
#include <string>

#include "frontend/LanguageLocalizationManager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/statics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rf::PlatformLog::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)rf::LanguageLocalizationManager::SplitCsvLine(text);
    // Inputs share one process, so statics are reset and the preferences replaced by an in-memory
    // store before each load.
    rf::Statics::resetAll();
    rf::Prefs::setCurrent(rf::Prefs::openInMemory());
    // Must be in place before LoadLocalization(), which is meant to read this text.
    rf::Resources::overrideText("Localization", text);
    rf::LanguageLocalizationManager manager;
    manager.LoadLocalization();
    for (const char* key : {"TAP_TO_PLAY", "LEVEL_XXX", "NOTICKET", "", "KEY"}) {
        (void)manager.GetString(key);
        (void)manager.GetString(key, "7");
        (void)manager.GetString(key, "7", "8");
    }
    // The override is not tied to the manager's lifetime, so it is removed before the next input.
    rf::Resources::clearOverrides();
    return 0;
}
