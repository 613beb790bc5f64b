// Text a player reads, from the localisation table in the device's language. Game code and the
// canvas both go through here, so no raw key reaches the screen.
#pragma once

#include <string>

namespace rf {

// The table's text for `key`. A key the table lacks is returned as it is, with one warning per
// key in the log, so a missing row shows up in the log and in the localisation test.
std::string playerText(const std::string& key);
// As above with every "XXX" replaced by `x`, then every "YYY" by `y`.
std::string playerText(const std::string& key, const std::string& x);
std::string playerText(const std::string& key, const std::string& x, const std::string& y);
// For texts that may be a key or may be ready to show (message box texts, data-table names):
// the table's text when `text` is a key of it, else `text` unchanged and nothing logged.
std::string shownText(const std::string& text);

}  // namespace rf
