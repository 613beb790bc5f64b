// The preference store: typed key-value pairs that outlive the process. Reads come from an
// in-memory copy loaded once at open; every set is written through to the back end at once (on the
// desktop a SQLite file, one statement in autocommit; in a browser the page's local storage), so
// a finished change survives the game being killed or the tab being closed.
//
// A key holds one type at a time. Reading it as another type gives the caller's default, and a
// set of another type replaces both the value and its type. Keys are case-sensitive and may be
// any text.
//
// Nothing here ever stops play: a write the database refuses is logged ("[Prefs] ...") and the
// in-memory value changes all the same; a file that cannot be opened leaves an in-memory store;
// a damaged file is moved aside as <name>.corrupt-<timestamp> (never deleted) and a fresh store
// starts in its place.
//
// Game code uses the process-wide store through the static shorthands (Prefs::GetInt, ...);
// start-up installs the file store with setCurrent(), tests install an in-memory one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace rf {

// A stored value; the index is its type (int, float, string).
using PrefValue = std::variant<int, float, std::string>;

// Where a store's changes go. Each call finishes its write before it returns; a write the back
// end refuses is logged by it, and the store's in-memory value changes all the same.
class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;
    virtual void save(const std::string& key, const PrefValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void removeAll() = 0;
};

class Prefs {
  public:
    // Opens (or creates, with its folders) the store at `path`. Never fails: on error it logs and
    // returns an in-memory store so the game still runs.
    static std::unique_ptr<Prefs> openFile(const std::filesystem::path& path);
    // A store that keeps nothing after it is destroyed (tests, and the fallback above).
    static std::unique_ptr<Prefs> openInMemory();
    // A store holding `loaded` that writes every change through to `backend`.
    static std::unique_ptr<Prefs> openWith(std::unordered_map<std::string, PrefValue> loaded,
                                           std::unique_ptr<PrefsBackend> backend);

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Number of readable keys.
    size_t size() const;

    // True when changes go to a file; false for an in-memory store (also after a failed open).
    bool isPersistent() const;

    // The process-wide store. Lazily an in-memory one when start-up installed none.
    static Prefs& current();
    // Installs `prefs` as the process-wide store (the previous one is closed); null drops it, and
    // the next current() opens a fresh in-memory store.
    static void setCurrent(std::unique_ptr<Prefs> prefs);

    static int GetInt(const std::string& key, int def = 0) { return current().getInt(key, def); }
    static float GetFloat(const std::string& key, float def = 0.0f) {
        return current().getFloat(key, def);
    }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return current().getString(key, def);
    }
    static void SetInt(const std::string& key, int value) { current().setInt(key, value); }
    static void SetFloat(const std::string& key, float value) { current().setFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) {
        current().setString(key, value);
    }
    static bool HasKey(const std::string& key) { return current().hasKey(key); }
    static void DeleteAll() { current().deleteAll(); }

  private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
