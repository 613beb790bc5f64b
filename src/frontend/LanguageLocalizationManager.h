// Texts in the device's language, from the packaged table "Localization": one line per key,
// column 0 the key and column 1 + currentLanguage the text. The table is read on the first lookup
// and the language is fixed from then on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/GlobalObject.h"
#include "platform/device.h"

namespace rf {

class LanguageLocalizationManager : public GlobalObject<LanguageLocalizationManager> {
  public:
    // key -> text in the chosen language; empty until the table has been read.
    std::optional<std::map<std::string, std::string>> localization;
    int currentLanguage = 0;  // 0 English and every unlisted language, 1 German ... 8 Russian

    static constexpr const char* kNotFound = "String not found!";

    // The text of `key` with "<<" and ">>" turned into white rich-text colour markers.
    std::string GetString(const std::string& key);
    // The text of `key` with every "XXX" replaced by `XXX`; colour markers are left alone.
    std::string GetString(const std::string& key, const std::string& XXX);
    // As above, then every "YYY" replaced by `YYY`.
    std::string GetString(const std::string& key, const std::string& XXX, const std::string& YYY);
    int GetCurrentLanguage() const { return currentLanguage; }
    // Whether the table has a row for `key` (reads the table on first use).
    bool HasKey(const std::string& key) { return lookup(key) != nullptr; }

    // (Re)reads the table for the device's language and stores that language under
    // "currentLanguage". Lines it cannot use (a repeated key, too few cells) are logged and
    // left out; a missing table gives an empty one.
    void LoadLocalization();

    // Cuts one line of the table into cells: bare cells run to the next comma or line break;
    // quoted cells may hold commas and keep doubled quotes as they are; a comma (or line break)
    // right after another gives an empty cell; a comma at the very end gives none.
    static std::vector<std::string> SplitCsvLine(const std::string& line);

    // The value of currentLanguage for a device language: 0 for English and for every language
    // without a column of its own (plain and Traditional Chinese among them).
    static int languageColumn(SystemLanguage language);

  private:
    const std::string* lookup(const std::string& key);
};

}  // namespace rf
