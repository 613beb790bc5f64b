// The preference store over a text key-value storage shaped like a browser's localStorage: every
// change is one setItem or removeItem, finished before the call returns, so a reload or a closed
// tab loses nothing.
//
// Layout: each key is one item "rf:" + the key escaped; its text is "i:" + decimal, "f:" + a
// decimal that reads back to the same float ("nan", "inf", "-inf" included), or "s:" + the string
// escaped. Escaping keeps printable ASCII except '%' and writes every other byte as %XX, so any
// byte string (a NUL, bytes that are not UTF-8) survives a storage that holds text only. Items of
// other programs on the same page are left alone; an item of ours that does not decode reads as
// the default, with a log line, and stays until the game sets the key again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace rf {

class TextStorage {
  public:
    virtual ~TextStorage() = default;
    virtual std::vector<std::string> keys() = 0;
    virtual std::optional<std::string> getItem(const std::string& key) = 0;
    // False when the storage refused the write (full, or switched off by the player).
    virtual bool setItem(const std::string& key, const std::string& value) = 0;
    virtual void removeItem(const std::string& key) = 0;
};

// Loads every item of ours from `storage` and writes each change through to it.
std::unique_ptr<Prefs> openTextStoragePrefs(std::shared_ptr<TextStorage> storage);

// The item text of one value and back; nothing when `text` is not one this store writes.
std::string encodePrefValue(const PrefValue& value);
std::optional<PrefValue> decodePrefValue(const std::string& text);

}  // namespace rf
