/*
 * Keeps stored text items in step with an in-memory map of preferences. Opening walks the storage
 * once, decodes the items that carry the prefix into a map, and hands that map with a backend to
 * Prefs. From then on the backend reads no item's text back: persist looks the key up in the map
 * it got from attach, then writes or removes the matching item. So attach must come before
 * persist, and the map must already hold the change.
 */
#include "platform/prefs_text.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/log.h"

namespace rf {
namespace {

constexpr const char* kPrefix = "rf:";

std::string escape(const std::string& s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        // Taken as unsigned because a negative char would index outside kHex; "50%" becomes
        // "50%25" and the byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // Two characters must follow the '%': "%41" has size 3 and passes at i = 0, while "%4" is
        // refused.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

void logError(const std::string& text) {
    PlatformLog::error("[Prefs] " + text);
}

class TextStorageBackend : public PrefsBackend {
  public:
    explicit TextStorageBackend(std::shared_ptr<TextStorage> storage)
        : storage_(std::move(storage)) {}

    void attach(const PrefValues& values) override { values_ = &values; }
    void persist(const std::string& key, const char* verb) override {
        const auto it = values_->find(key);
        // A key missing from the map means its item must go; verb only words the log line.
        if (it == values_->end()) {
            storage_->removeItem(kPrefix + escape(key));
        } else if (!storage_->setItem(kPrefix + escape(key), encodePrefValue(it->second))) {
            logError(std::string("cannot ") + verb + " \"" + key +
                     "\": the page's storage refused it; the change is kept in memory only");
        }
    }
    void removeAll(const PrefValues&) override {
        // The loop runs over a returned vector, so removing items does not disturb it; items
        // without the prefix are passed over.
        for (const std::string& k : storage_->keys()) {
            if (k.rfind(kPrefix, 0) == 0) storage_->removeItem(k);
        }
    }

  private:
    std::shared_ptr<TextStorage> storage_;
    const PrefValues* values_ = nullptr;
};

}  // namespace

std::string encodePrefValue(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        // Spelled out here because printf may write a NaN as "-nan", which decodePrefValue
        // refuses.
        if (std::isnan(*f)) return "f:nan";
        if (std::isinf(*f)) return *f > 0 ? "f:inf" : "f:-inf";
        char buf[32];
        std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(*f));  // 9 digits round-trip
        return buf;
    }
    return "s:" + escape(std::get<std::string>(value));
}

std::optional<PrefValue> decodePrefValue(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            // On an empty body strtoll leaves end at the terminator, so without this check "i:"
            // would read as 0.
            if (body.empty()) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(body.c_str(), &end, 10);
            // errno catches overflow of long long, *end catches trailing text as in "12x", and the
            // bounds catch values such as 2147483648.
            if (errno || *end || v < INT_MIN || v > INT_MAX) return std::nullopt;
            return PrefValue(std::in_place_index<0>, static_cast<int>(v));
        }
        case 'f': {
            if (body == "nan") return PrefValue(std::in_place_index<1>, NAN);
            if (body.empty()) return std::nullopt;
            char* end = nullptr;
            const double v = std::strtod(body.c_str(), &end);
            if (*end || std::isnan(v)) return std::nullopt;
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
                return std::nullopt;
            return PrefValue(std::in_place_index<1>, static_cast<float>(v));
        }
        case 's': {
            auto s = unescape(body);
            if (!s) return std::nullopt;
            // The index picks the alternative outright, so these numbers must follow the order of
            // types in PrefValue.
            return PrefValue(std::in_place_index<2>, std::move(*s));
        }
        default:
            return std::nullopt;
    }
}

std::unique_ptr<Prefs> openTextStoragePrefs(std::shared_ptr<TextStorage> storage) {
    PrefsOpened opened;
    PrefValues& values = opened.values;
    for (const std::string& item : storage->keys()) {
        if (item.rfind(kPrefix, 0) != 0) continue;
        // 3 is the length of kPrefix and must change with it.
        auto key = unescape(item.substr(3));
        auto text = storage->getItem(item);
        std::optional<PrefValue> value;
        if (key && text) value = decodePrefValue(*text);
        if (!key || !value) {
            logError("ignoring the stored item \"" + item +
                     "\" (not a value this store writes); it reads as the default");
            continue;
        }
        // Two items can unescape to one key, such as "rf:a" and "rf:%61"; the one listed later
        // wins.
        values.insert_or_assign(std::move(*key), std::move(*value));
    }
    opened.backend = std::make_unique<TextStorageBackend>(storage);
    return Prefs::openWith(std::move(opened));
}

}  // namespace rf
