// The SQLite file behind the preference store on the desktop.
//
// File layout: one table, prefs(key TEXT PRIMARY KEY, type INTEGER, value), where type is 1 int,
// 2 float, 3 string and value is INTEGER, REAL or TEXT to match. The journal is WAL with
// synchronous=NORMAL: a commit is one append to the WAL file without an fsync, so a finished
// change survives the process being killed or crashing (the OS holds the write); only a power
// cut can take back the last few commits, never leaving the file damaged.
//
// Every set is one prepared update in autocommit (an upsert for a key new to the file). There is
// no batching: the game has no save step, and a change must be on its way to disk before the next
// frame. The store holds the file's lock from open to close (exclusive locking mode, so no
// shared-memory file either): a second process finds the profile in use and plays on a copy in
// memory. New files use 1 KiB pages, since a commit appends one whole page to the WAL.
#include "platform/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "platform/log.h"
#include "platform/prefs_wal_writes.h"

namespace rf {
namespace {

// Stored in the type column; the variant index below is kind - 1.
enum class Kind : int { Int = 1, Float = 2, String = 3 };
using Value = PrefValue;

// Another process holding the file: opening waits a little for it, but a change in play never
// waits (a frame cannot spare 200 ms); a refused change is kept and written with the next one.
constexpr int kOpenBusyTimeoutMs = 200;
constexpr int kCloseBusyTimeoutMs = 500;

// Each change appends one page (and a 24-byte frame header) to the WAL, and a checkpoint must
// sync every byte appended since the last one before it copies pages back: with 4 KiB pages that
// sync was most of what a change cost. With 1 KiB pages a change writes 1048 bytes instead of
// 4120. Not 512: a row of more than about 100 bytes would spill onto an overflow page, and
// damage there reads back as a wrong value instead of as damage. A file made with other pages
// keeps them.
constexpr int kNewFilePageSize = 1024;
// The WAL grows to about this much before a checkpoint (SQLite's default, 1000 frames of 4 KiB
// pages, is the same). Counted in bytes, not frames: every byte appended is synced once whenever
// the checkpoint comes, but each checkpoint adds syncs of its own, and with 1 KiB pages the
// default count would pay those four times as often. A longer WAL is not free either: for a
// page written over and over, SQLite's WAL index walks past every earlier frame of it on each
// append (about 32 000 instructions a change at 4000 frames, 17 000 at 1000). Half this size was
// a little faster while the disk was quiet and 2 us a change slower while it was busy.
constexpr int kWalBytesBeforeCheckpoint = 4 << 20;

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// A key the file holds already (nearly every change in play) takes one lookup this way; the
// upsert above, which looks the key up twice, is for keys new to the file.
constexpr const char* kUpdateSql = "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";

enum class OpenResult { Ok, Damaged, Failed, ReadOnly, InUse };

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

// One column of a stored row, as SQLite holds it.
struct Field {
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or NULL
    sqlite3_int64 i = 0;
    double d = 0.0;
    std::string_view text;
};

Field fieldOf(sqlite3_stmt* row, int column) {
    Field f;
    f.type = sqlite3_column_type(row, column);
    if (f.type == SQLITE_INTEGER) f.i = sqlite3_column_int64(row, column);
    if (f.type == SQLITE_FLOAT) f.d = sqlite3_column_double(row, column);
    if (f.type == SQLITE_TEXT) {
        f.text = {reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                  static_cast<size_t>(sqlite3_column_bytes(row, column))};
    }
    return f;
}

// Decodes one stored row's type and value; nothing when the row is not one this store writes.
std::optional<Value> decode(const Field& kind, const Field& value) {
    if (kind.type != SQLITE_INTEGER) return std::nullopt;
    switch (kind.i) {
        case static_cast<int>(Kind::Int): {
            if (value.type != SQLITE_INTEGER) return std::nullopt;
            if (value.i < std::numeric_limits<int>::min() ||
                value.i > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return Value(std::in_place_index<0>, static_cast<int>(value.i));
        }
        case static_cast<int>(Kind::Float): {
            // SQLite stores a NaN as NULL.
            if (value.type == SQLITE_NULL) {
                return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
            }
            if (value.type != SQLITE_FLOAT && value.type != SQLITE_INTEGER) return std::nullopt;
            const double v = value.type == SQLITE_FLOAT ? value.d : static_cast<double>(value.i);
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
                return std::nullopt;
            }
            return Value(std::in_place_index<1>, static_cast<float>(v));
        }
        case static_cast<int>(Kind::String): {
            if (value.type != SQLITE_TEXT) return std::nullopt;
            return Value(std::in_place_index<2>, std::string(value.text));
        }
        default:
            return std::nullopt;
    }
}

std::optional<Value> decode(sqlite3_stmt* row) {
    Field kind;
    kind.type = SQLITE_INTEGER;  // read as a number whatever it is stored as
    kind.i = sqlite3_column_int64(row, 1);
    return decode(kind, fieldOf(row, 2));
}

// Whether a failed open is the file or folder refusing writes (the file can still be read).
bool isWriteRefusal(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH || primary == SQLITE_IOERR;
}

using Rows = std::map<std::string, Value>;

// Opens `file` for reading only and without leaving anything behind: with no WAL file beside
// it there is nothing beyond the main file to read, so it is opened as immutable (no lock, no
// shared-memory file is created); otherwise the WAL is read as a plain reader would.
int openForReading(const std::filesystem::path& file, sqlite3** db) {
    std::error_code ec;
    if (std::filesystem::exists(file.string() + "-wal", ec)) {
        return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
    }
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// A scratch copy of `file` (and its WAL) in the temporary folder, for reading a damaged or
// write-protected store without touching it. A truncated copy is padded with zeros up to the
// size its header records: SQLite refuses a file shorter than that outright, while zero pages
// only lose the rows they held.
std::optional<std::filesystem::path> scratchCopy(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    static int serial = 0;
    std::error_code ec;
    const fs::path dir =
        fs::temp_directory_path(ec) /
        ("ringfall-read-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    if (ec || !fs::create_directories(dir, ec)) return std::nullopt;
    const fs::path copy = dir / "store";
    fs::copy_file(file, copy, ec);
    if (ec) {
        fs::remove_all(dir, ec);
        return std::nullopt;
    }
    if (fs::exists(file.string() + "-wal", ec))
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
    unsigned char header[32] = {};
    if (std::FILE* in = std::fopen(copy.c_str(), "rb")) {
        const size_t got = std::fread(header, 1, sizeof header, in);
        std::fclose(in);
        if (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0) {
            uint64_t pageSize = (uint64_t{header[16]} << 8) | header[17];
            if (pageSize == 1) pageSize = 65536;
            const uint64_t pages = (uint64_t{header[28]} << 24) | (uint64_t{header[29]} << 16) |
                                   (uint64_t{header[30]} << 8) | header[31];
            const uint64_t want = pageSize * pages;
            constexpr uint64_t kMaxPadded = 64u << 20;  // a profile is a few pages
            const uint64_t have = fs::file_size(copy, ec);
            if (!ec && want > have && want <= kMaxPadded) {
                // A page cut short loses its cells (they sit at the page's end): drop it whole.
                fs::resize_file(copy, have - have % pageSize, ec);
                fs::resize_file(copy, want, ec);
            }
        }
    }
    return copy;
}

// A SQLite varint at `at` in `data`; nothing when it runs past the end.
std::optional<uint64_t> varintAt(std::string_view data, uint64_t& at) {
    uint64_t v = 0;
    for (int k = 0; k < 9; ++k) {
        if (at >= data.size()) return std::nullopt;
        const uint64_t b = static_cast<unsigned char>(data[at++]);
        if (k == 8) return (v << 8) | b;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return v;
    }
    return std::nullopt;
}

// The three columns of one stored record (a header of serial types, then the values); false
// when it is not a three-column record that fits in `record`. Texts point into `record`.
bool parseRecord(std::string_view record, Field (&fields)[3]) {
    uint64_t at = 0;
    const auto headerSize = varintAt(record, at);
    if (!headerSize || *headerSize > record.size()) return false;
    uint64_t body = *headerSize;
    int n = 0;
    while (at < *headerSize) {
        const auto serial = varintAt(record, at);
        if (!serial || n == 3) return false;
        Field& f = fields[n++];
        static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8, 8};
        if (*serial == 0) {
            f.type = SQLITE_NULL;
        } else if (*serial <= 7) {
            const auto len = static_cast<uint64_t>(kIntBytes[*serial]);
            if (body + len > record.size()) return false;
            uint64_t v = 0;
            for (uint64_t k = 0; k < len; ++k)
                v = (v << 8) | static_cast<unsigned char>(record[body + k]);
            body += len;
            if (*serial == 7) {
                f.type = SQLITE_FLOAT;
                std::memcpy(&f.d, &v, sizeof v);
            } else {
                const auto shift = static_cast<int>(64 - 8 * len);  // sign-extends
                f.type = SQLITE_INTEGER;
                f.i = static_cast<sqlite3_int64>(v << shift) >> shift;
            }
        } else if (*serial == 8 || *serial == 9) {
            f.type = SQLITE_INTEGER;
            f.i = *serial == 9 ? 1 : 0;
        } else if (*serial >= 12) {
            const uint64_t len = (*serial - 12) / 2;
            if (body + len > record.size()) return false;
            f.type = *serial % 2 ? SQLITE_TEXT : SQLITE_BLOB;
            f.text = record.substr(body, len);
            body += len;
        } else {
            return false;
        }
    }
    return n == 3;
}

// The rows on the table's pages, read straight from the file without SQLite: once a page between
// the root and a leaf is damaged no lookup reaches that leaf, while its rows are still there.
// Only for a file with nothing in a WAL beside it, so that what its pages hold is all there is
// (a row deleted in the WAL would come back otherwise). Pages on the free list are skipped, since
// they may hold rows changed since; a key found twice with two values is left out, and nothing
// is read when the header or the free list is damaged.
Rows rowsOnPages(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    constexpr uint64_t kMaxRead = 64u << 20;  // a profile is a few dozen pages
    const uint64_t size = fs::file_size(file, ec);
    if (ec || size < 100 || size > kMaxRead) return {};
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return {};
    std::string bytes(size, '\0');
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
        std::fclose(in);
    }
    if (bytes.size() < 100 || std::memcmp(bytes.data(), "SQLite format 3", 16) != 0) return {};
    const auto byteAt = [&bytes](uint64_t at) -> uint64_t {
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
    };
    const auto bigEndian = [&byteAt](uint64_t at, int n) {
        uint64_t v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | byteAt(at + static_cast<uint64_t>(k));
        return v;
    };
    uint64_t pageSize = bigEndian(16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return {};
    const uint64_t usable = pageSize - byteAt(20);
    if (usable < 480 || bigEndian(56, 4) != 1) return {};  // 1: texts are UTF-8
    const uint64_t pages = bytes.size() / pageSize;

    std::vector<bool> onFreeList(pages + 1, false);
    uint64_t trunk = bigEndian(32, 4);
    for (uint64_t seen = 0; trunk != 0; trunk = bigEndian((trunk - 1) * pageSize, 4)) {
        if (trunk > pages || onFreeList[trunk] || ++seen > pages) return {};
        onFreeList[trunk] = true;
        const uint64_t at = (trunk - 1) * pageSize;
        const uint64_t count = bigEndian(at + 4, 4);
        if (count > (usable - 8) / 4) return {};
        for (uint64_t k = 0; k < count; ++k) {
            const uint64_t leaf = bigEndian(at + 8 + 4 * k, 4);
            if (leaf == 0 || leaf > pages) return {};
            onFreeList[leaf] = true;
        }
    }

    // An index page keeps up to maxLocal bytes of a cell's record, the rest on overflow pages.
    const uint64_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    Rows rows;
    std::unordered_set<std::string> twice;
    std::string record;
    for (uint64_t page = 1; page <= pages; ++page) {
        if (onFreeList[page]) continue;
        const uint64_t base = (page - 1) * pageSize;
        const uint64_t header = base + (page == 1 ? 100 : 0);
        // The table is the file's only index b-tree: its interior (2) and leaf (10) pages both
        // hold whole rows.
        const uint64_t type = byteAt(header);
        if (type != 2 && type != 10) continue;
        const uint64_t cells = bigEndian(header + 3, 2);
        const uint64_t pointers = header + (type == 2 ? 12 : 8);
        const std::string_view pageBytes = std::string_view(bytes).substr(0, base + usable);
        if (pointers + 2 * cells > pageBytes.size()) continue;
        for (uint64_t c = 0; c < cells; ++c) {
            uint64_t at = base + bigEndian(pointers + 2 * c, 2) + (type == 2 ? 4 : 0);
            if (at < pointers + 2 * cells) continue;
            const auto total = varintAt(pageBytes, at);
            if (!total || *total > kMaxRead) continue;
            uint64_t local = *total;
            if (local > maxLocal) {
                local = minLocal + (*total - minLocal) % (usable - 4);
                if (local > maxLocal) local = minLocal;
            }
            if (at + local + (local < *total ? 4 : 0) > pageBytes.size()) continue;
            record.assign(bytes, at, local);
            uint64_t next = local < *total ? bigEndian(at + local, 4) : 0;
            for (uint64_t hops = 0;
                 record.size() < *total && next != 0 && next <= pages && hops < pages; ++hops) {
                const uint64_t from = (next - 1) * pageSize;
                record.append(bytes, from + 4,
                              std::min<uint64_t>(usable - 4, *total - record.size()));
                next = bigEndian(from, 4);
            }
            Field fields[3];
            if (record.size() != *total || !parseRecord(record, fields) ||
                fields[0].type != SQLITE_TEXT) {
                continue;
            }
            auto value = decode(fields[1], fields[2]);
            if (!value) continue;
            std::string key(fields[0].text);
            const auto [it, added] = rows.emplace(key, *value);
            if (!added && !(it->second == *value)) twice.insert(std::move(key));
        }
    }
    for (const auto& key : twice)
        rows.erase(key);
    return rows;
}

// Every row of `file` that can still be read, for carrying a damaged store's contents over. A
// damaged page ends a scan, so the table is walked from both ends, and each of the `known` keys
// still missing is then looked up on its own: a lookup reads only the pages on its path, so it
// finds rows that lie between two damaged pages, which neither scan reaches. With `known` given
// (healing) the rows that only the pages themselves still show are added too (rowsOnPages).
// The file itself is never opened, only a scratch copy of it.
Rows readableRows(const std::filesystem::path& file, const PrefValues* known = nullptr) {
    Rows rows;
    const auto copy = scratchCopy(file);
    if (!copy) return rows;
    const auto take = [&rows](sqlite3_stmt* stmt) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) return;
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = decode(stmt)) rows.emplace(std::move(key), std::move(*value));
    };
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key ASC",
                                "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    take(stmt);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_stmt* lookup = nullptr;
        if (known && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs WHERE key = ?1", -1,
                                        &lookup, nullptr) == SQLITE_OK) {
            for (const auto& entry : *known) {
                const std::string& key = entry.first;
                if (rows.count(key)) continue;
                sqlite3_bind_text(lookup, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                if (sqlite3_step(lookup) == SQLITE_ROW) take(lookup);
                sqlite3_reset(lookup);
            }
        }
        sqlite3_finalize(lookup);
    }
    sqlite3_close_v2(db);
    if (known) {
        for (auto& [key, value] : rowsOnPages(*copy))
            rows.emplace(key, std::move(value));
    }
    std::error_code ec;
    std::filesystem::remove_all(copy->parent_path(), ec);
    return rows;
}

// True when `file` opens and passes the integrity check, without writing to it.
bool isSound(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (openForReading(file, &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = text && std::string_view(text) == "ok";
        }
        sqlite3_finalize(stmt);
        if (ok) {
            ok = sqlite3_prepare_v2(db, kLoadSql, -1, &stmt, nullptr) == SQLITE_OK;
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

std::filesystem::path backupPath(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

// One database file: its kept statements, what it held at open, and the changes it refused.
struct SqliteFile {
    PrefValues values;  // what the file held at open (and after healing)
    // The values the writes read: `values` while opening, the store's own map once it is open.
    const PrefValues* live = &values;
    std::filesystem::path path;
    sqlite3* db = nullptr;  // null for an in-memory store
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    int lastRc = SQLITE_OK;  // of the last failed open step
    // Keys changed in memory that the file refused (locked, read-only, full disk): written with
    // the next change that goes through, and once more when the store closes.
    std::unordered_set<std::string> unsaved;
    bool refusalReported = false;  // one line per stretch of refused writes, never one per frame
    bool readOnly = false;         // loaded from a file that cannot be written
    std::string notice;            // what the player should be told about this store, once

    ~SqliteFile() { close(); }

    void close() {
        if (db && !unsaved.empty()) {
            sqlite3_busy_timeout(db, kCloseBusyTimeoutMs);
            flushUnsaved();
        }
        sqlite3_finalize(upsert);
        sqlite3_finalize(update);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = update = remove = removeAll = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        values.clear();
        unsaved.clear();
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

    OpenResult failed(int rc, const std::string& what, bool quiet = false) {
        lastRc = rc;
        if (isDamage(rc)) {
            logError(path.string() + " is damaged (" + what + ": " + errmsg() + ")");
            return OpenResult::Damaged;
        }
        if (isWriteRefusal(rc)) return OpenResult::ReadOnly;
        if (!quiet) logError("cannot open " + path.string() + " (" + what + ": " + errmsg() + ")");
        return OpenResult::Failed;
    }

    OpenResult open(const std::filesystem::path& file) {
        path = file;
        // No connection mutex: a store, like its map of values, is used by one thread at a time,
        // and the lock and unlock around every call were a few percent of each change.
        int rc = sqlite3_open_v2(file.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 profileVfsName());
        if (rc != SQLITE_OK) return failed(rc, "open");
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        // SQLite quietly opens a write-protected file for reading only.
        if (sqlite3_db_readonly(db, "main") == 1) return OpenResult::ReadOnly;
        // One process owns the profile: its lock is taken here and kept until the store closes,
        // so no change pays for locking and unlocking the file, and a second copy of the game
        // learns at once that the profile is taken.
        // Asked before the lock below: the first write fixes a new file's page size.
        rc = runPragma(("PRAGMA page_size=" + std::to_string(kNewFilePageSize)).c_str(), nullptr);
        if (rc != SQLITE_OK) return failed(rc, "page size");
        rc = runPragma("PRAGMA locking_mode=EXCLUSIVE", nullptr);
        if (rc != SQLITE_OK) return failed(rc, "locking mode");
        rc = runPragma("BEGIN EXCLUSIVE", nullptr);
        if (rc == SQLITE_OK) rc = runPragma("COMMIT", nullptr);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            lastRc = rc;
            return OpenResult::InUse;
        }
        if (rc != SQLITE_OK) return failed(rc, "lock");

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

        // A profile made with bigger pages (before new files got small ones) is rebuilt with small
        // ones once, so that its changes are as cheap. VACUUM can change the page size only out of
        // WAL mode; under the rollback journal the rebuild is all or nothing, and a rebuild that
        // fails leaves the file as it was, with its old pages.
        std::string pageSize;
        rc = runPragma("PRAGMA page_size", &pageSize);
        if (rc != SQLITE_OK) return failed(rc, "page size");
        if (std::atoi(pageSize.c_str()) > kNewFilePageSize) {
            rc = runPragma("PRAGMA journal_mode=DELETE", nullptr);
            if (rc == SQLITE_OK) {
                rc = runPragma(("PRAGMA page_size=" + std::to_string(kNewFilePageSize)).c_str(),
                               nullptr);
            }
            if (rc == SQLITE_OK) rc = runPragma("VACUUM", nullptr);
            if (isDamage(rc)) return failed(rc, "rebuild with small pages");
            if (rc != SQLITE_OK) {
                logError("cannot rebuild " + path.string() + " with small pages (" + errmsg() +
                         "); it keeps its pages");
            }
            pageSize.clear();
            rc = runPragma("PRAGMA page_size", &pageSize);
            if (rc != SQLITE_OK) return failed(rc, "page size");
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
        const int frameBytes = std::max(512, std::atoi(pageSize.c_str())) + 24;
        rc = runPragma(
            ("PRAGMA wal_autocheckpoint=" + std::to_string(kWalBytesBeforeCheckpoint / frameBytes))
                .c_str(),
            nullptr);
        if (rc != SQLITE_OK) return failed(rc, "checkpoint size");
        rc = runPragma(kCreateSql, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "create table");
        for (auto [sql, stmt] :
             {std::pair{kUpsertSql, &upsert}, std::pair{kUpdateSql, &update},
              std::pair{kDeleteSql, &remove}, std::pair{kDeleteAllSql, &removeAll}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return failed(rc, "prepare");
        }
        const OpenResult loaded = load();
        // In play a change never waits for another process (see kOpenBusyTimeoutMs).
        if (loaded == OpenResult::Ok) sqlite3_busy_timeout(db, 0);
        return loaded;
    }

    // Reads what a file holds without writing to it; the store then lives in memory.
    bool openReadOnly(const std::filesystem::path& file) {
        path = file;
        Rows rows = readableRows(file);
        if (rows.empty() && !isSound(file)) {
            // Nothing readable: an empty or foreign file gives an empty store all the same.
            sqlite3* probe = nullptr;
            const bool opens = openForReading(file, &probe) == SQLITE_OK;
            sqlite3_close_v2(probe);
            if (!opens) return false;
        }
        for (auto& [key, value] : rows)
            values.insert_or_assign(key, std::move(value));
        readOnly = true;
        return true;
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

    // After damage: the damaged file is already moved aside. Put the last-good copy in its place
    // (when there is a sound one), open it, then carry over every row of the damaged file that
    // can still be read, since those changes came after the copy was taken.
    OpenResult heal(const std::filesystem::path& aside) {
        namespace fs = std::filesystem;
        const fs::path bak = backupPath(path);
        std::error_code ec;
        bool restored = false;
        if (fs::exists(bak, ec) && isSound(bak)) {
            fs::copy_file(bak, path, fs::copy_options::overwrite_existing, ec);
            restored = !ec;
            if (ec) logError("cannot restore " + bak.string() + ": " + ec.message());
        }
        OpenResult result = open(path);
        if (result != OpenResult::Ok) return result;
        bool newer = true;
        if (restored) {
            // A damaged file older than the copy (put back by hand) has nothing newer to give.
            auto stamp = [](const fs::path& f) {
                std::error_code e;
                const auto t = fs::last_write_time(f, e);
                return e ? fs::file_time_type::min() : t;
            };
            const auto damagedAt = std::max(stamp(aside), stamp(aside.string() + "-wal"));
            newer = damagedAt >= stamp(bak);
        }
        int carried = 0;
        if (newer) {
            // The restored copy's keys: nearly every key of a profile is in it.
            for (auto& [key, value] : readableRows(aside, &values)) {
                const auto it = values.find(key);
                if (it != values.end() && it->second == value) continue;
                values.insert_or_assign(key, std::move(value));
                persist(key, "save");
                ++carried;
            }
        }
        const std::string count = std::to_string(carried) + (carried == 1 ? " value" : " values");
        if (restored) {
            logError("the profile was damaged and is kept as " + aside.string() +
                     "; restored the last good copy and carried over " + count +
                     " that could still be read");
        } else {
            logError("the profile was damaged and is kept as " + aside.string() +
                     "; no good copy was kept, so a fresh one starts with the " + count +
                     " that could still be read");
        }
        notice = "PROFILE_RESTORED";
        return OpenResult::Ok;
    }

    // The last-good copy: SQLite's online backup into <file>.bak, through a temporary name so a
    // kill half way never leaves a broken copy. Taken at each clean start; the store is small.
    void keepBackup() {
        namespace fs = std::filesystem;
        const fs::path bak = backupPath(path);
        const fs::path tmp = bak.string() + ".tmp";
        std::error_code ec;
        fs::remove(tmp, ec);
        sqlite3* dest = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(tmp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK) {
            // A fresh file that only becomes the copy by the rename below needs no rollback
            // journal: that saves three of the four syncs each start paid (tens of milliseconds
            // on a busy disk); the copy itself is still synced before it is renamed.
            sqlite3_exec(dest, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
            if (sqlite3_backup* b = sqlite3_backup_init(dest, "main", db, "main")) {
                ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
                ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
            }
        }
        sqlite3_close_v2(dest);
        if (ok) fs::rename(tmp, bak, ec);
        if (!ok || ec) {
            fs::remove(tmp, ec);
            logError("cannot keep a copy of " + path.string() + " in " + bak.string());
        }
    }

    // Runs `stmt` once for `key`, with its value bound when it has one.
    static bool runFor(sqlite3_stmt* stmt, const std::string& key, const Value* value) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()) + 1);
            if (const int* i = std::get_if<int>(value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(value)) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return ok;
    }

    // Writes the current value of `key` (or its absence) to the file: in one statement, so
    // each change is one commit.
    bool writeKey(const std::string& key) {
        const auto it = live->find(key);
        if (it == live->end()) return runFor(remove, key, nullptr);
        if (!runFor(update, key, &it->second)) return false;
        return sqlite3_changes(db) > 0 || runFor(upsert, key, &it->second);
    }

    bool flushUnsaved() {
        for (auto it = unsaved.begin(); it != unsaved.end();) {
            if (!writeKey(*it)) return false;
            it = unsaved.erase(it);
        }
        return true;
    }

    // Writes a change of `key` through to the file; a refusal is kept for later and reported
    // once, until writing works again.
    void persist(const std::string& key, const char* verb) {
        if (!db) return;
        // Nothing kept back (the usual case): the key goes straight to the file, and into the
        // kept set only if the file refuses it.
        bool written;
        if (unsaved.empty()) {
            written = writeKey(key);
            if (!written) unsaved.insert(key);
        } else {
            unsaved.insert(key);
            written = flushUnsaved();
        }
        if (written) {
            if (refusalReported) {
                PlatformLog::info("[Prefs] " + path.string() +
                                  " takes changes again; the kept ones are saved");
            }
            refusalReported = false;
            return;
        }
        if (!refusalReported) {
            logError(std::string("cannot ") + verb + " " + quoteKey(key) + ": " + errmsg() +
                     "; changes are kept in memory and saved once the file takes them");
            refusalReported = true;
        }
    }
};

// The file as the store's back end.
class SqliteBackend : public PrefsBackend {
  public:
    explicit SqliteBackend(std::unique_ptr<SqliteFile> file) : file_(std::move(file)) {}
    void attach(const PrefValues& values) override { file_->live = &values; }
    void persist(const std::string& key, const char* verb) override { file_->persist(key, verb); }
    void removeAll(const PrefValues& before) override {
        SqliteFile& m = *file_;
        const bool ok = sqlite3_step(m.removeAll) == SQLITE_DONE;
        sqlite3_reset(m.removeAll);
        if (!ok) {
            // Each key is deleted one by one once the file takes changes again.
            for (const auto& entry : before)
                m.unsaved.insert(entry.first);
            if (!m.refusalReported) {
                logError("cannot delete all keys: " + m.errmsg() +
                         "; changes are kept in memory and saved once the file takes them");
                m.refusalReported = true;
            }
        } else {
            m.unsaved.clear();
        }
    }

  private:
    std::unique_ptr<SqliteFile> file_;
};

// A store of what `file` read, writing through to it.
std::unique_ptr<Prefs> storeOn(std::unique_ptr<SqliteFile> file) {
    PrefsOpened opened;
    opened.values = std::move(file->values);
    opened.notice = std::move(file->notice);
    opened.backend = std::make_unique<SqliteBackend>(std::move(file));
    return Prefs::openWith(std::move(opened));
}

// A store of what a file that cannot be written held: memory only, said to be read-only.
std::unique_ptr<Prefs> readOnlyStore(std::unique_ptr<SqliteFile> file) {
    PrefsOpened opened;
    opened.values = std::move(file->values);
    opened.notice = std::move(file->notice);
    opened.readOnly = file->readOnly;
    return Prefs::openWith(std::move(opened));
}

}  // namespace

std::unique_ptr<Prefs> Prefs::openSnapshot(const std::filesystem::path& path) {
    auto file = std::make_unique<SqliteFile>();
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !file->openReadOnly(path)) {
        logError("cannot read " + path.string() + "; starting from an empty profile");
    }
    file->readOnly = false;
    return readOnlyStore(std::move(file));
}

std::unique_ptr<Prefs> Prefs::openFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const char* const inMemory = "; preferences are kept in memory only this session";
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        logError("cannot create the folder of " + path.string() + ": " + ec.message() + inMemory);
        return openInMemory();
    }

    auto impl = std::make_unique<SqliteFile>();
    OpenResult result = impl->open(path);
    if (result == OpenResult::Damaged) {
        impl->close();
        const auto aside = moveAside(path);
        if (!aside) {
            // Most often a read-only folder: play with what can still be read.
            auto readOnly = std::make_unique<SqliteFile>();
            if (readOnly->openReadOnly(path)) {
                readOnly->notice = "PROFILE_READONLY";
                logError(path.string() +
                         " is damaged and cannot be moved aside; playing with the " +
                         std::to_string(readOnly->values.size()) +
                         " values that can still be read, and progress will not be saved");
                return readOnlyStore(std::move(readOnly));
            }
            logError("leaving " + path.string() + " untouched" + inMemory);
            return openInMemory();
        }
        result = impl->heal(*aside);
    }
    if (result == OpenResult::InUse) {
        impl->close();
        auto copy = std::make_unique<SqliteFile>();
        copy->openReadOnly(path);  // a copy of the files: the owner's lock does not stop that
        copy->readOnly = false;
        copy->notice = "PROFILE_IN_USE";
        logError(path.string() +
                 " is in use by another copy of the game; this one plays on a copy in memory (" +
                 std::to_string(copy->values.size()) + " values) and saves nothing");
        return readOnlyStore(std::move(copy));
    }
    if (result == OpenResult::ReadOnly) {
        impl->close();
        auto readOnly = std::make_unique<SqliteFile>();
        if (fs::exists(path, ec) && readOnly->openReadOnly(path)) {
            readOnly->notice = "PROFILE_READONLY";
            logError(path.string() +
                     " cannot be written (read-only file or folder); playing with what it holds, "
                     "and progress will not be saved");
            return readOnlyStore(std::move(readOnly));
        }
        logError("cannot open " + path.string() + " for writing (" + sqlite3_errstr(impl->lastRc) +
                 ")" + inMemory);
        return openInMemory();
    }
    if (result != OpenResult::Ok) {
        impl->close();
        logError("cannot use " + path.string() + inMemory);
        return openInMemory();
    }
    impl->keepBackup();
    return storeOn(std::move(impl));
}

}  // namespace rf
