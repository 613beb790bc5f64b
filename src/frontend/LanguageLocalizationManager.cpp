#include "frontend/LanguageLocalizationManager.h"

#include "framework/Debug.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace rf {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

bool isBreak(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

// Where the closing quote of a quoted cell opening at `open` lies, or npos when the cell is not
// a quoted one. The body is one or more of (a character other than a quote | a doubled quote),
// taken greedily; when no lone quote ends it, the body gives back doubled quotes from the end
// until the first quote of one can close it.
size_t closingQuote(const std::string& s, size_t open) {
    size_t pos = open + 1;
    size_t lastPair = std::string::npos;  // start of the last doubled quote taken
    while (pos < s.size()) {
        if (s[pos] != '"') {
            ++pos;
        } else if (pos + 1 < s.size() && s[pos + 1] == '"') {
            lastPair = pos;
            pos += 2;
        } else {
            break;
        }
    }
    if (pos < s.size()) return pos > open + 1 ? pos : std::string::npos;
    // Ran off the end: close at the latest doubled quote that leaves a non-empty body.
    return lastPair != std::string::npos && lastPair > open + 1 ? lastPair : std::string::npos;
}

}  // namespace

int LanguageLocalizationManager::languageColumn(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::German:
            return 1;
        case SystemLanguage::Italian:
            return 2;
        case SystemLanguage::Spanish:
            return 3;
        case SystemLanguage::Portuguese:
            return 4;
        case SystemLanguage::Japanese:
            return 5;
        case SystemLanguage::ChineseSimplified:
            return 6;
        case SystemLanguage::French:
            return 7;
        case SystemLanguage::Russian:
            return 8;
        default:
            return 0;  // English, plain and Traditional Chinese, everything else
    }
}

const std::string* LanguageLocalizationManager::lookup(const std::string& key) {
    // LoadLocalization always leaves a table (an empty one when the resource is missing).
    if (!localization) LoadLocalization();
    auto it = localization->find(key);
    return it == localization->end() ? nullptr : &it->second;
}

std::string LanguageLocalizationManager::GetString(const std::string& key) {
    const std::string* found = lookup(key);
    if (!found) return kNotFound;
    std::string text = *found;
    replaceAll(text, "<<", "<color=#ffffffff>");
    replaceAll(text, ">>", "</color>");
    return text;
}

std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& XXX) {
    const std::string* found = lookup(key);
    if (!found) return kNotFound;
    std::string text = *found;
    replaceAll(text, "XXX", XXX);
    return text;
}

std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& XXX,
                                                   const std::string& YYY) {
    const std::string* found = lookup(key);
    if (!found) return kNotFound;
    std::string text = *found;
    replaceAll(text, "XXX", XXX);
    replaceAll(text, "YYY", YYY);
    return text;
}

void LanguageLocalizationManager::LoadLocalization() {
    std::optional<std::string> table = Resources::loadText("Localization");
    localization.emplace();
    currentLanguage = languageColumn(Device::info().language);
    Prefs::SetInt("currentLanguage", currentLanguage);
    if (!table) {
        Debug::LogError("[LanguageLocalizationManager] no Localization table; every text reads \"" +
                        std::string(kNotFound) + "\"");
        return;
    }

    const size_t column = 1 + static_cast<size_t>(currentLanguage);
    size_t lineNo = 0;
    size_t begin = 0;
    while (begin <= table->size()) {
        size_t end = table->find('\n', begin);
        if (end == std::string::npos) end = table->size();
        std::string line = table->substr(begin, end - begin);
        begin = end + 1;
        ++lineNo;

        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitCsvLine(line);
        if (cells.size() <= column) {
            Debug::LogWarning("[LanguageLocalizationManager] line " + std::to_string(lineNo) +
                              " has no column " + std::to_string(column) + "; skipped");
            continue;
        }
        auto [it, added] = localization->emplace(cells[0], cells[column]);
        if (!added) {
            Debug::LogWarning("[LanguageLocalizationManager] key \"" + cells[0] +
                              "\" repeated on line " + std::to_string(lineNo) +
                              "; the first one is kept");
        }
    }
}

std::vector<std::string> LanguageLocalizationManager::SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (isBreak(c)) {
            // An empty cell: a comma is consumed with it; a line break is stepped over.
            cells.emplace_back();
            ++pos;
            continue;
        }
        if (c == '"') {
            size_t close = closingQuote(line, pos);
            if (close != std::string::npos) {
                cells.push_back(line.substr(pos + 1, close - pos - 1));
                pos = close + 1;
                if (pos < line.size() && line[pos] == ',') ++pos;
                continue;
            }
        }
        // A bare cell (an unbalanced quote is an ordinary character here).
        size_t end = pos;
        while (end < line.size() && !isBreak(line[end]))
            ++end;
        cells.push_back(line.substr(pos, end - pos));
        pos = end;
        if (pos < line.size() && line[pos] == ',') ++pos;
    }
    return cells;
}

}  // namespace rf
