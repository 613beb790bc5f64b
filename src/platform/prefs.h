// The preference store: typed key-value pairs that outlive the process. Reads come from an
// in-memory copy loaded once at open; every set is written through to the back end at once (on the
// desktop a SQLite file, one statement in autocommit; in a browser the page's local storage), so
// a finished change survives the game being killed or the tab being closed.
//
// A key holds one type at a time. Reading it as another type gives the caller's default, and a
// set of another type replaces both the value and its type. Keys are case-sensitive and may be
// any text.
//
// Nothing here ever stops play: a write the database refuses (another process holding the file,
// a full disk) is logged once, the in-memory value changes all the same and the change is
// written with the next one the file takes. A file that cannot be opened leaves an in-memory
// store; a file that can be read but not written is played read-only.
//
// Healing: each clean open keeps a last-good copy in <name>.bak. A damaged file is moved aside
// as <name>.corrupt-<timestamp> (never deleted), the last-good copy is put back, and every row
// of the damaged file that can still be read is carried over.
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
#include <vector>

namespace rf {

// A stored value; the index is its type (int, float, string).
using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::unordered_map<std::string, PrefValue>;

// Where a store's changes go (the SQLite file, the page's local storage). Each call finishes its
// write before it returns; a write the back end refuses is its own to log and retry, and the
// store's value changes all the same.
class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;
    // The store's values, which the writes read; they outlive the back end.
    virtual void attach(const PrefValues& values) = 0;
    // `key` changed in the values (set, or deleted when it is absent): write it through.
    virtual void persist(const std::string& key, const char* verb) = 0;
    // Every key was deleted; `before` holds what there was.
    virtual void removeAll(const PrefValues& before) = 0;
};

// What a back end opened: the values it holds and how the store should behave.
struct PrefsOpened {
    PrefValues values;
    std::unique_ptr<PrefsBackend> backend;  // null: changes are kept in memory only
    bool readOnly = false;                  // see Prefs::isReadOnly
    std::string notice;                     // see Prefs::takeNotice
};

class Prefs {
  public:
    // Opens (or creates, with its folders) the store at `path`. Never fails: on error it logs and
    // returns an in-memory store so the game still runs.
    static std::unique_ptr<Prefs> openFile(const std::filesystem::path& path);
    // A store that keeps nothing after it is destroyed (tests, and the fallback above).
    static std::unique_ptr<Prefs> openInMemory();
    // A store over what a back end opened.
    static std::unique_ptr<Prefs> openWith(PrefsOpened opened);
    // An in-memory store holding what the file at `path` holds, read without writing to the file
    // (nor creating it). Tool runs use it so a player's profile is never changed by them.
    static std::unique_ptr<Prefs> openSnapshot(const std::filesystem::path& path);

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
    // Every readable key with its value, sorted by key (what a replay starts from).
    struct Entry {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    std::vector<Entry> entries() const;

    // True when changes go to a file; false for an in-memory store (also after a failed open).
    bool isPersistent() const;
    // True when the store was read from a file that cannot be written: play goes on with what
    // it held, and changes are kept in memory only.
    bool isReadOnly() const;
    // What the player should be told about the store once (a text key of the localisation
    // table: "PROFILE_RESTORED" after damage was repaired, "PROFILE_READONLY" when progress
    // will not be saved, "PROFILE_IN_USE" when another process owns the file and this store is
    // a copy in memory), or empty. Cleared by the call.
    std::string takeNotice();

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
