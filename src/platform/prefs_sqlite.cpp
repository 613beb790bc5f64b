// The SQLite file behind the preference store on the desktop.
//
// File layout: one table, prefs(key TEXT PRIMARY KEY, type INTEGER, value), where type is 1 int,
// 2 float, 3 string and value is INTEGER, REAL or TEXT to match. The journal is WAL with
// synchronous=NORMAL: a commit is one append to the WAL file without an fsync, so a finished
// change survives the process being killed or crashing (the OS holds the write); only a power
// cut can take back the last few commits, never leaving the file damaged.
//
// Every set is one prepared upsert in autocommit. There is no batching: the game has no save
// step, and a change must be on its way to disk before the next frame.
#include "platform/prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "platform/log.h"

namespace rf {
namespace {

// Stored in the type column; the variant index below is kind - 1.
enum class Kind : int { Int = 1, Float = 2, String = 3 };
using Value = PrefValue;

constexpr int kBusyTimeoutMs = 200;  // another process holding the file; never seen in play

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";

enum class OpenResult { Ok, Damaged, Failed };

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void logError(const std::string& text) {
    PlatformLog::error("[Prefs] " + text);
}

// Built by appends: g++ 12 at -O3 warns falsely (-Wrestrict) on "\"" + std::string(key).
std::string quoteKey(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text.append(1, '"').append(key).append(1, '"');
    return text;
}

// UTC so that two files moved aside on one machine sort in the order they happened.
std::string timestampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged database and its WAL and shared-memory files aside, keeping the pair names
// SQLite expects (<aside> and <aside>-wal) so the moved copy can still be opened for recovery.
// Returns the new name of the main file, or nothing when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string base = path.string() + ".corrupt-" + timestampNow();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        logError("cannot move the damaged " + path.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = path.string() + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside.string() + suffix, ec);
        if (ec) {
            // A stale WAL beside a fresh file would be replayed into it; better no file at all.
            logError("cannot move " + from.string() + " aside: " + ec.message());
            return std::nullopt;
        }
    }
    return aside;
}

// Decodes one stored row; nothing when the row is not one this store writes.
std::optional<Value> decode(sqlite3_stmt* row) {
    const int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case static_cast<int>(Kind::Int): {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return Value(std::in_place_index<0>, static_cast<int>(v));
        }
        case static_cast<int>(Kind::Float): {
            // SQLite stores a NaN as NULL.
            if (valueType == SQLITE_NULL) {
                return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
            }
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            const double v = sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
                return std::nullopt;
            }
            return Value(std::in_place_index<1>, static_cast<float>(v));
        }
        case static_cast<int>(Kind::String): {
            if (valueType != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            const int bytes = sqlite3_column_bytes(row, 2);
            return Value(std::in_place_index<2>, std::string(text, static_cast<size_t>(bytes)));
        }
        default:
            return std::nullopt;
    }
}

// One open database file: its kept statements and what it held at open.
struct SqliteFile {
    std::unordered_map<std::string, Value> values;  // what the file held at open
    std::filesystem::path path;
    sqlite3* db = nullptr;  // null for an in-memory store
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~SqliteFile() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = remove = removeAll = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        values.clear();
    }

    std::string errmsg() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs one statement; `result` gets the first column of its rows, joined by "; " on one line.
    int runPragma(const char* sql, std::string* result) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (!result) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!result->empty()) result->append("; ");
            for (const char* c = text ? text : ""; *c; ++c)
                result->push_back(*c == '\n' ? ' ' : *c);
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(stmt);
        return rc;
    }

    OpenResult failed(int rc, const std::string& what) {
        if (isDamage(rc)) {
            logError(path.string() + " is damaged (" + what + ": " + errmsg() + ")");
            return OpenResult::Damaged;
        }
        logError("cannot open " + path.string() + " (" + what + ": " + errmsg() + ")");
        return OpenResult::Failed;
    }

    OpenResult open(const std::filesystem::path& file) {
        path = file;
        int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "open");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // The file is small (a few dozen keys), so a full check costs next to nothing at start-up
        // and catches damage before a write can spread it.
        std::string integrity;
        rc = runPragma("PRAGMA integrity_check(3)", &integrity);
        if (rc != SQLITE_OK) return failed(rc, "integrity check");
        if (integrity != "ok") {
            logError(path.string() + " is damaged (integrity check: " + integrity + ")");
            return OpenResult::Damaged;
        }

        // A prefs table of another shape is treated like damage, so that its contents are kept
        // aside rather than overwritten. Checked before anything is written to the file.
        std::string tables;
        rc = runPragma("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                       &tables);
        if (rc != SQLITE_OK) return failed(rc, "schema");
        if (tables != "0") {
            for (const char* sql : {kLoadSql, kUpsertSql}) {
                sqlite3_stmt* probe = nullptr;
                rc = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
                sqlite3_finalize(probe);
                if (rc != SQLITE_OK) {
                    logError(path.string() + " has a prefs table of another shape (" + errmsg() +
                             ")");
                    return OpenResult::Damaged;
                }
            }
        }

        std::string mode;
        rc = runPragma("PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return failed(rc, "journal mode");
        if (mode != "wal") {
            logError("WAL journal not available for " + path.string() + " (got \"" + mode +
                     "\"); changes are still written at once");
        }
        rc = runPragma("PRAGMA synchronous=NORMAL", nullptr);
        if (rc != SQLITE_OK) return failed(rc, "synchronous");
        rc = runPragma(kCreateSql, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "create table");
        for (auto [sql, stmt] : {std::pair{kUpsertSql, &upsert}, std::pair{kDeleteSql, &remove},
                                 std::pair{kDeleteAllSql, &removeAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return failed(rc, "prepare");
        }
        return load();
    }

    OpenResult load() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, kLoadSql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "load");
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) continue;
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            if (auto value = decode(stmt)) {
                values.insert_or_assign(std::move(key), std::move(*value));
            } else {
                // The row stays in the file until the game sets the key again.
                logError("ignoring the stored value of " + quoteKey(key) +
                         " (not a value this store writes); it reads as the default");
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            values.clear();
            return failed(rc, "load");
        }
        return OpenResult::Ok;
    }

    // Runs a kept statement once; logs a refusal ("cannot <verb> <key>: ..."). The statement is
    // ready for reuse afterwards. The message is only built on failure: this runs every frame.
    void step(sqlite3_stmt* stmt, const char* verb, const std::string* key) {
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            std::string text = std::string("cannot ") + verb;
            if (key) text.append(" ").append(quoteKey(*key));
            logError(text + ": " + errmsg() + "; the change is kept in memory only");
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    void save(const std::string& key, const Value& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()) + 1);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        step(upsert, "save", &key);
    }
};

// The SQLite file as the store's back end: every change is one kept statement in autocommit.
class SqliteBackend : public PrefsBackend {
  public:
    explicit SqliteBackend(std::unique_ptr<SqliteFile> file) : file_(std::move(file)) {}
    void save(const std::string& key, const PrefValue& value) override { file_->save(key, value); }
    void remove(const std::string& key) override {
        sqlite3_bind_text(file_->remove, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        file_->step(file_->remove, "delete", &key);
    }
    void removeAll() override { file_->step(file_->removeAll, "delete all keys", nullptr); }

  private:
    std::unique_ptr<SqliteFile> file_;
};

}  // namespace

std::unique_ptr<Prefs> Prefs::openFile(const std::filesystem::path& path) {
    const char* const inMemory = "; preferences are kept in memory only this session";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        logError("cannot create the folder of " + path.string() + ": " + ec.message() + inMemory);
        return openInMemory();
    }

    auto file = std::make_unique<SqliteFile>();
    OpenResult result = file->open(path);
    if (result == OpenResult::Damaged) {
        file->close();
        const auto aside = moveAside(path);
        if (!aside) {
            logError("leaving " + path.string() + " untouched" + inMemory);
            return openInMemory();
        }
        logError("moved the damaged store to " + aside->string() + " and started a fresh one");
        result = file->open(path);
    }
    if (result != OpenResult::Ok) {
        file->close();
        logError("cannot use " + path.string() + inMemory);
        return openInMemory();
    }
    auto values = std::move(file->values);
    return openWith(std::move(values), std::make_unique<SqliteBackend>(std::move(file)));
}

}  // namespace rf
