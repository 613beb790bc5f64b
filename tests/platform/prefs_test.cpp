// The preference store: typed reads and defaults, types that change, deletion, what a reopened
// file holds, hostile keys, damaged files and refused writes.
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/prefs_text.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    // mkdtemp replaces the six X characters in place, so the template has to be a writable string,
    // and path_ is taken from it afterwards. If the constructor throws, the destructor does not
    // run, so there is nothing to remove.
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "rf-prefs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports trouble through ec instead of throwing, which matters
        // because an exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Collects the error lines of the platform log for the life of the object.
class ErrorLog {
  public:
    ErrorLog() {
        // The sink captures this, so the object must stay where it is and the destructor must
        // clear the sink before lines_ goes away. The text arrives as a view and is copied into a
        // string here. Lines of other levels are dropped, so a test that expects no lines still
        // allows them.
        PlatformLog::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines_.emplace_back(text);
        });
    }
    ~ErrorLog() { PlatformLog::setSink({}); }
    const std::vector<std::string>& lines() const { return lines_; }
    // Looks in each line separately, so a part that spans two lines is not found.
    bool contains(const std::string& part) const {
        for (const auto& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& l : lines_)
            s += l + "\n";
        return s;
    }

  private:
    std::vector<std::string> lines_;
};

// A second, plain connection to a store's file, for looking behind the store's back.
class RawDb {
  public:
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
        }
    }
    // sqlite3_close refuses to close while a statement is still open, so statements made through
    // get() must be finalized before this object goes out of scope.
    ~RawDb() { sqlite3_close(db_); }
    // A copy would hold the same handle, and both destructors would close it.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "?");
        }
        // err stays null when the statements succeed, and sqlite3_free accepts null, so both
        // outcomes share this call.
        sqlite3_free(err);
    }
    // Gives the first column of the first row as text, so a count of three comes back as "3" and
    // an SQL NULL as "NULL". A query without rows counts as a test failure, just like one that
    // does not compile, and gives an empty string.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text belongs to the statement, so it has to be copied into out before
            // sqlite3_finalize releases it.
            out = text ? text : "NULL";
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        }
        sqlite3_finalize(stmt);
        return out;
    }
    sqlite3* get() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// The store keeps its file locked while open: a look at the file from outside reads a copy of
// it (and its WAL) taken now.
fs::path copyOfStore(const fs::path& file) {
    const fs::path copy = file.string() + ".peek";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    // Committed changes may still sit in the write-ahead log, and a copy of the main file alone
    // could miss them. SQLite looks for the log under the database name plus "-wal", so the copied
    // log is named after the copy and not after the original.
    if (fs::exists(file.string() + "-wal")) {
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal",
                      fs::copy_options::overwrite_existing);
    }
    return copy;
}

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string, so callers that need content have to check for it.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Looks at the names directly inside dir, not in its subfolders. The order of the result is
// unspecified, so callers must not tie an index to a particular file.
std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
    }
    return found;
}

// What a key holds, as the game sees it: absent, or a value of one of the three types.
using Held = std::variant<std::monostate, int, float, std::string>;
// The order follows the alternatives of Held after monostate: a value with variant index 2 is a
// float, and 2 - 1 gives As::Float. The tests cast between the two, so both lists must change
// together.
enum class As { Int, Float, String };

// A variant holds one alternative at a time, so at most one of these branches runs. For monostate
// none does, and the store stays as it was.
void setHeld(Prefs& p, const std::string& key, const Held& v) {
    if (auto i = std::get_if<int>(&v)) p.setInt(key, *i);
    if (auto f = std::get_if<float>(&v)) p.setFloat(key, *f);
    if (auto s = std::get_if<std::string>(&v)) p.setString(key, *s);
}

// The default must hold the type named by as, or std::get throws. The result is wrapped in Held
// again, so a comparison checks the type along with the value: int 5 and float 5 are not equal.
Held readAs(const Prefs& p, const std::string& key, As as, const Held& def) {
    switch (as) {
        case As::Int:
            return p.getInt(key, std::get<int>(def));
        case As::Float:
            return p.getFloat(key, std::get<float>(def));
        case As::String:
            return p.getString(key, std::get<std::string>(def));
    }
    return {};
}

// NaN does not equal itself, so two NaN floats are matched by hand. Without this the FloatNaN case
// would fail even when the store gives the value back correctly.
bool sameHeld(const Held& a, const Held& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa && fb && std::isnan(*fa) && std::isnan(*fb)) return true;
    return a == b;
}

// For failure messages only. std::to_string prints six decimals, so 0.1f shows as "float 0.100000"
// and a tiny value such as -1.17549435e-38f shows as "float -0.000000"; compare values, not these
// texts.
std::string describe(const Held& v) {
    if (auto i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    if (auto s = std::get_if<std::string>(&v)) return "string \"" + *s + "\"";
    return "absent";
}

// A browser's localStorage as the tests see it: text items that outlive the store.
class MapStorage : public TextStorage {
  public:
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        for (const auto& [k, _] : items)
            out.push_back(k);
        return out;
    }
    std::optional<std::string> getItem(const std::string& key) override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    // While refuse is set the old item stays in place and false is the one sign of the refusal.
    // Reading and removing are not affected by the flag.
    bool setItem(const std::string& key, const std::string& value) override {
        if (refuse) return false;
        items[key] = value;
        return true;
    }
    void removeItem(const std::string& key) override { items.erase(key); }

    std::map<std::string, std::string> items;
    bool refuse = false;
};

// Each case runs on an in-memory store, a file store, that file reopened, and the page-storage
// store reopened over the same items: all must agree, so the stored encoding of every value is
// checked along with the typed reads.
enum class Store { Memory, File, Reopened };

// The body gets a store to fill and a function that gives the store to check. In the first two
// passes that function returns the same store; in the last two it destroys the store and opens
// another over the same data. A body must therefore drop its first reference, and any earlier
// result, once it calls reopen.
template <typename Body>
void onEveryStore(const Body& body) {
    {
        SCOPED_TRACE("in memory");
        auto p = Prefs::openInMemory();
        body(*p, [&]() -> Prefs& { return *p; });
    }
    // Declared before the store, so that the store is destroyed and its file closed before the
    // folder is removed. The reopened pass below keeps the same order with a folder of its own,
    // which also lets it start empty while this store is still open.
    TempDir dir;
    auto p = Prefs::openFile(dir / "prefs.db");
    ASSERT_TRUE(p->isPersistent());
    {
        SCOPED_TRACE("file");
        body(*p, [&]() -> Prefs& { return *p; });
    }
    {
        TempDir dir2;
        auto q = Prefs::openFile(dir2 / "prefs.db");
        SCOPED_TRACE("file, reopened");
        body(*q, [&]() -> Prefs& {
            // The old store must be gone before the next open: it locks its file, and a second
            // store on a locked file would play on a copy in memory instead of testing the
            // reopened file.
            q.reset();
            q = Prefs::openFile(dir2 / "prefs.db");
            return *q;
        });
    }
    {
        // Held outside the store, so the items survive q.reset() and the next store reads what the
        // previous one wrote.
        auto storage = std::make_shared<MapStorage>();
        auto q = openTextStoragePrefs(storage);
        ASSERT_TRUE(q->isPersistent());
        SCOPED_TRACE("page storage, reopened");
        body(*q, [&]() -> Prefs& {
            q.reset();
            q = openTextStoragePrefs(storage);
            return *q;
        });
    }
}

// One row of the read table: store a value under one key, read it as readAs with def, and compare
// with expected. The name becomes part of the test name, so it must be unique and made of letters
// and digits.
struct ReadCase {
    const char* name;
    Held stored;  // monostate: key never set
    As readAs;
    Held def;
    Held expected;
};

// Defined above the table because the table copies it: objects in one source file are initialized
// in the order of their definitions.
const std::string kPacked = "12,0,3,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0,0,99";

// An empty first value means the key is never set. Where the stored and the read type differ, the
// expected result is the default, as no conversion takes place: the string "5" read as an int with
// default -1 gives -1. The defaults differ from the stored values, so a lost value cannot pass for
// a stored one. The string with a NUL gives its length, as a plain literal would end at the NUL.
const ReadCase kReadCases[] = {
    {"MissingIntGivesDefault", {}, As::Int, 7, 7},
    {"MissingFloatGivesDefault", {}, As::Float, 1.5f, 1.5f},
    {"MissingStringGivesDefault", {}, As::String, std::string("null"), std::string("null")},
    {"Int", 42, As::Int, 0, 42},
    {"IntZeroIsNotTheDefault", 0, As::Int, 3, 0},
    {"IntMin", std::numeric_limits<int>::min(), As::Int, 0, std::numeric_limits<int>::min()},
    {"IntMax", std::numeric_limits<int>::max(), As::Int, 0, std::numeric_limits<int>::max()},
    {"FloatKeepsEveryBit", 0.1f, As::Float, 0.0f, 0.1f},
    {"FloatNegativeSmall", -1.17549435e-38f, As::Float, 0.0f, -1.17549435e-38f},
    {"FloatLarge", 3.4e38f, As::Float, 0.0f, 3.4e38f},
    {"FloatInfinity", std::numeric_limits<float>::infinity(), As::Float, 0.0f,
     std::numeric_limits<float>::infinity()},
    {"FloatNaN", std::numeric_limits<float>::quiet_NaN(), As::Float, 0.0f,
     std::numeric_limits<float>::quiet_NaN()},
    {"FloatIntegral", 300.0f, As::Float, 0.0f, 300.0f},
    {"EmptyStringIsNotTheDefault", std::string(""), As::String, std::string("null"),
     std::string("")},
    {"PackedList", kPacked, As::String, std::string(""), kPacked},
    {"Utf8String", std::string("Привет 你好 🎮"), As::String, std::string(""),
     std::string("Привет 你好 🎮")},
    {"StringWithNul", std::string("a\0b", 3), As::String, std::string(""), std::string("a\0b", 3)},
    {"IntReadAsFloatGivesDefault", 5, As::Float, -1.0f, -1.0f},
    {"IntReadAsStringGivesDefault", 5, As::String, std::string("d"), std::string("d")},
    {"FloatReadAsIntGivesDefault", 2.0f, As::Int, -1, -1},
    {"FloatReadAsStringGivesDefault", 2.0f, As::String, std::string("d"), std::string("d")},
    {"NumericStringReadAsIntGivesDefault", std::string("5"), As::Int, -1, -1},
    {"NumericStringReadAsFloatGivesDefault", std::string("2.5"), As::Float, -1.0f, -1.0f},
};

class PrefsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PrefsRead, GivesStoredValueOrDefault) {
    const ReadCase& c = GetParam();
    // Lives outside the four passes, so errors logged while a store closes or reopens are caught
    // as well.
    ErrorLog log;
    onEveryStore([&](Prefs& initial, const std::function<Prefs&()>& reopen) {
        if (!std::holds_alternative<std::monostate>(c.stored)) setHeld(initial, "k", c.stored);
        Prefs& p = reopen();
        const Held got = readAs(p, "k", c.readAs, c.def);
        EXPECT_TRUE(sameHeld(got, c.expected))
            << "got " << describe(got) << ", expected " << describe(c.expected);
        // hasKey ignores the type: a key stored as an int is present even when the float read
        // gives the default.
        EXPECT_EQ(p.hasKey("k"), !std::holds_alternative<std::monostate>(c.stored));
    });
    // A missing key or a read as another type is ordinary use and must not log an error.
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsRead, testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Prefs, DefaultArgumentsAreZeroAndEmpty) {
    auto p = Prefs::openInMemory();
    EXPECT_EQ(p->getInt("missing"), 0);
    EXPECT_EQ(p->getFloat("missing"), 0.0f);
    EXPECT_EQ(p->getString("missing"), "");
    EXPECT_EQ(p->size(), 0u);
}

// Every pair of types: after setting as `first` then as `second`, only reads as `second` see the
// value, also after a reopen.
TEST(Prefs, OverwriteWithAnotherTypeReplacesTheType) {
    const Held samples[] = {11, 2.5f, std::string("text")};
    const Held defs[] = {-1, -1.0f, std::string("def")};
    // Key "kab" with digits a and b first gets sample a, then sample b, so "k01" goes from 11 to
    // 2.5f. All first writes are done before any second one. The keys with equal digits cover an
    // overwrite within one type.
    onEveryStore([&](Prefs& initial, const std::function<Prefs&()>& reopen) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                setHeld(initial, "k" + std::to_string(a) + std::to_string(b), samples[a]);
            }
        }
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                setHeld(initial, "k" + std::to_string(a) + std::to_string(b), samples[b]);
            }
        }
        Prefs& p = reopen();
        // Eighteen writes went to nine keys, so a higher count would mean that a change of type
        // left the old entry behind.
        EXPECT_EQ(p.size(), 9u);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                const std::string key = "k" + std::to_string(a) + std::to_string(b);
                // Each key is read as all three types. For "k01" the int read gives -1, the float
                // read 2.5 and the string read "def".
                for (int r = 0; r < 3; ++r) {
                    const Held got = readAs(p, key, static_cast<As>(r), defs[r]);
                    EXPECT_EQ(got, r == b ? samples[b] : defs[r])
                        << key << " read as type " << r << " gave " << describe(got);
                }
            }
        }
    });
}

TEST(Prefs, DeleteKeyAndDeleteAll) {
    onEveryStore([&](Prefs& initial, const std::function<Prefs&()>& reopen) {
        initial.setInt("a", 1);
        initial.setFloat("b", 2.0f);
        initial.setString("c", "3");
        initial.setInt("d", 4);
        initial.deleteKey("b");
        // Deleting a key that does not exist must do nothing: of the four keys set, only "b" is
        // gone, which leaves the three counted after the reopen.
        initial.deleteKey("never set");
        {
            // The reference is confined to this block because the next reopen may destroy the
            // store it refers to.
            Prefs& p = reopen();
            EXPECT_TRUE(p.hasKey("a"));
            EXPECT_FALSE(p.hasKey("b"));
            EXPECT_EQ(p.getFloat("b", 9.0f), 9.0f);
            EXPECT_TRUE(p.hasKey("c"));
            EXPECT_EQ(p.size(), 3u);
            p.deleteAll();
            EXPECT_EQ(p.size(), 0u);
            // The store keeps working after a wipe.
            p.setInt("after", 5);
        }
        // The second reopen shows that the wipe reached the stored data too: a wipe of the cache
        // alone would bring "a" and "c" back here.
        Prefs& p = reopen();
        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_FALSE(p.hasKey("c"));
        EXPECT_EQ(p.getInt("after"), 5);
        EXPECT_EQ(p.size(), 1u);
    });
}

// A long mixed series of changes: the store's reads, the rows in the file and a reopened store
// must all equal a plain model of the changes.
TEST(Prefs, FileAndCacheAgreeWithEveryChange) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Expected state after every change. Deleted keys are erased from it, so it never holds a
    // monostate value, and the index arithmetic further down relies on that.
    std::map<std::string, Held> model;
    ErrorLog log;
    {
        auto p = Prefs::openFile(file);
        // A fixed seed makes each run repeat the same changes, so a failure can be reproduced.
        // With 50 keys and 2000 steps, keys are overwritten with other types, deleted and set
        // again many times.
        std::mt19937 rng(1234);
        for (int n = 0; n < 2000; ++n) {
            const std::string key = "key" + std::to_string(rng() % 50);
            switch (rng() % 8) {
                case 0:
                    p->deleteKey(key);
                    model.erase(key);
                    // Continues the loop, not just the switch: going on to setHeld would look up
                    // model[key] and put the erased key back into the model as an empty value.
                    continue;
                case 1:
                case 2:
                case 3:
                    // The generator gives 32 unsigned bits, so about half of the results become
                    // negative ints; 4294967295 turns into -1.
                    model[key] = static_cast<int>(rng());
                    break;
                case 4:
                case 5:
                    // Dividing by seven gives mostly fractions without a short decimal form, such
                    // as 10 / 7 = 1.4285714, so a store that rounds on the way to the file would
                    // be noticed.
                    model[key] = static_cast<float>(rng() % 100000) / 7.0f;
                    break;
                default:
                    model[key] = std::to_string(rng()) + "," + std::to_string(n);
                    break;
            }
            setHeld(*p, key, model[key]);
        }
        ASSERT_EQ(p->size(), model.size());
        for (const auto& [key, v] : model) {
            // Index 1 is an int and As::Int is 0, hence the minus one. The default is then built
            // with the same type, as readAs requires.
            const As as = static_cast<As>(v.index() - 1);
            const Held def = as == As::Int ? Held(0) : as == As::Float ? Held(0.0f) : Held("");
            EXPECT_EQ(readAs(*p, key, as, def), v) << key;
        }

        // The file, read behind the store's back while it is still open.
        RawDb raw(copyOfStore(file));
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(raw.get(), "SELECT key, type, value FROM prefs", -1, &stmt, nullptr),
            SQLITE_OK);
        std::map<std::string, Held> inFile;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            switch (sqlite3_column_int(stmt, 1)) {
                case 1:
                    // The column type is asked before the value is read, since SQLite may convert
                    // the value on reading and the type is not defined after that. It checks that
                    // each value is stored in its native SQLite type.
                    EXPECT_EQ(sqlite3_column_type(stmt, 2), SQLITE_INTEGER) << key;
                    inFile[key] = sqlite3_column_int(stmt, 2);
                    break;
                case 2:
                    EXPECT_EQ(sqlite3_column_type(stmt, 2), SQLITE_FLOAT) << key;
                    inFile[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
                    break;
                case 3:
                    EXPECT_EQ(sqlite3_column_type(stmt, 2), SQLITE_TEXT) << key;
                    inFile[key] =
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
                    break;
                default:
                    ADD_FAILURE() << key << " has type " << sqlite3_column_int(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
        // Compares the whole maps, so a row missing from the file, a row left after a deletion and
        // a wrong type all fail.
        EXPECT_EQ(inFile, model);
    }
    auto reopened = Prefs::openFile(file);
    EXPECT_EQ(reopened->size(), model.size());
    for (const auto& [key, v] : model) {
        const As as = static_cast<As>(v.index() - 1);
        const Held def = as == As::Int ? Held(0) : as == As::Float ? Held(0.0f) : Held("");
        EXPECT_EQ(readAs(*reopened, key, as, def), v) << key;
    }
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

TEST(Prefs, OddKeysRoundTrip) {
    // Quotes and SQL fragments would break statements built by joining text; "%", "_" and "?1"
    // have a meaning in SQL patterns and parameters. The three spellings of "coin" must stay three
    // keys, and "a" next to "a\0b" would collide if a key were cut at its NUL. The empty key is
    // valid as well.
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "it's",
        "say \"hi\"",
        "with space",
        " leading and trailing ",
        "",
        "%",
        "_",
        "?1",
        "line\nbreak\ttab",
        "ключ",
        "键",
        "🎮 pad",
        "coin",
        "Coin",
        "COIN",
        std::string("a\0b", 3),
        "a",
        std::string(1000, 'x'),
        "2018.11.7GiftTimePass",
    };
    onEveryStore([&](Prefs& initial, const std::function<Prefs&()>& reopen) {
        for (size_t i = 0; i < keys.size(); ++i) {
            // Key and index both go into the value, so "coin" holds "coin=14" and "Coin" holds
            // "Coin=15". Two keys that share an entry would show up as a wrong value, not only as
            // a wrong count.
            initial.setString(keys[i], keys[i] + "=" + std::to_string(i));
        }
        Prefs& p = reopen();
        EXPECT_EQ(p.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(p.getString(keys[i], "absent"), keys[i] + "=" + std::to_string(i))
                << "key #" << i;
        }
        // The key has to be taken as data here too: exactly one entry goes, and the others are
        // still there.
        p.deleteKey("'; DROP TABLE prefs; --");
        EXPECT_EQ(p.size(), keys.size() - 1);
        EXPECT_TRUE(p.hasKey("coin"));
    });
}

TEST(Prefs, FileUsesWriteAheadLog) {
    TempDir dir;
    // Neither "sub" nor "folders" exists yet, so opening the store has to create them both.
    auto p = Prefs::openFile(dir / "sub" / "folders" / "prefs.db");
    ASSERT_TRUE(p->isPersistent());
    p->setInt("a", 1);
    // The journal mode is recorded in the database file itself, so the copy reports it without
    // access to the locked original.
    RawDb raw(copyOfStore(dir / "sub" / "folders" / "prefs.db"));
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(fs::exists(dir / "sub" / "folders" / "prefs.db-wal"));
}

// A profile made with 4 KiB pages (every profile before small pages) is rebuilt with small ones
// on its next open and keeps every value; the store is still a WAL file afterwards.
TEST(Prefs, ProfileWithBigPagesIsRebuiltWithSmallOnesAndKeepsItsValues) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        // Closed at the end of this block, before the store opens the file and takes its lock.
        RawDb raw(file);
        raw.exec(
            "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
            "WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('coin', 1, 42), ('speed', 2, 1.5), ('skin', 3, '1,0,1');");
        // Confirms the starting point. If the file did not have big pages, the rest of the test
        // would pass without a rebuild having happened.
        ASSERT_EQ(raw.scalar("PRAGMA page_size"), "4096");
    }
    {
        auto p = Prefs::openFile(file);
        ASSERT_TRUE(p->isPersistent());
        EXPECT_EQ(p->getInt("coin"), 42);
        EXPECT_EQ(p->getFloat("speed"), 1.5f);
        EXPECT_EQ(p->getString("skin"), "1,0,1");
        // A write after the rebuild shows that the rebuilt file takes changes; the value 43 is
        // looked up in the file at the end.
        p->setInt("coin", 43);
        RawDb raw(copyOfStore(file));
        EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
    }
    // The store is closed by now, so the file itself can be opened without a copy. The count of
    // three rows shows that the new "coin" value replaced the old row.
    RawDb raw(file);
    EXPECT_EQ(raw.scalar("PRAGMA page_size"), "1024");
    EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coin'"), "43");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "3");
}

// Ways a file can be unusable as a store. Each must be kept byte for byte under a
// ".corrupt-" name, and a fresh store must start in its place.
struct Damage {
    const char* name;
    // Gets a path in an empty folder and must leave a closed, non-empty file there.
    std::function<void(const fs::path&)> make;
    bool partlyReadable = false;  // some rows can still be read and are carried over
};

// Writes values that can be worked out from the key number: key27 holds 200 times 'b', as 27 % 26
// is 1. The damage test repeats this formula to check rows that were carried over, so both must
// change together. The store closes on return, which lets the caller edit the file.
void fillStore(const fs::path& file, int keys) {
    auto p = Prefs::openFile(file);
    for (int i = 0; i < keys; ++i) {
        p->setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
}

const Damage kDamages[] = {
    {"NotADatabase",
     [](const fs::path& f) { writeBytes(f, std::string(5000, 'x') + "not a database"); }},
    {"SmashedHeader",
     [](const fs::path& f) {
         fillStore(f, 50);
         std::string bytes = readBytes(f);
         // The first 100 bytes are the SQLite file header. Without it the file is not recognized
         // as a database and no row can be read, so this kind is not marked partlyReadable.
         for (size_t i = 0; i < 100; ++i)
             bytes[i] = '\xff';
         writeBytes(f, bytes);
     }},
    {"SmashedTreePage",
     [](const fs::path& f) {
         fillStore(f, 200);
         std::string bytes = readBytes(f);
         // Guards the loop below, which writes up to byte 12287. The 200 values of 200 characters
         // come to 40000 bytes before any overhead, so a filled file is long enough.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Page 3 onwards: interior and leaf pages of the table.
         for (size_t i = 2 * 4096; i < 3 * 4096; ++i)
             bytes[i] = static_cast<char>(i * 7);
         writeBytes(f, bytes);
     },
     true},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& f) {
         // The file is a sound database, but its prefs table lacks the key, type and value
         // columns. It shows that the store checks the shape of the table and not just whether
         // SQLite can open the file.
         RawDb raw(f);
         raw.exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1);");
     }},
};

class PrefsDamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(PrefsDamagedFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    // Taken before the store sees the file, because it is later compared with the copy that was
    // moved aside.
    const std::string before = readBytes(file);
    ASSERT_FALSE(before.empty());

    ErrorLog log;
    auto p = Prefs::openFile(file);
    EXPECT_TRUE(p->isPersistent());
    // Only rows the damaged file really held, with their values, are carried over.
    EXPECT_EQ(p->size() > 0, GetParam().partlyReadable) << p->size();
    // Covers the largest count passed to fillStore. Keys that could not be rescued are skipped, as
    // their number depends on where the damage lies, but a key that is present must have its full
    // value.
    for (int i = 0; i < 200; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (p->hasKey(key)) {
            EXPECT_EQ(p->getString(key), std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    EXPECT_EQ(p->takeNotice(), "PROFILE_RESTORED");
    EXPECT_TRUE(log.contains("[Prefs]")) << log.all();
    EXPECT_TRUE(log.contains("corrupt-")) << log.all();

    const auto aside = filesContaining(dir.path(), ".corrupt-");
    // Stops the test here when there is no file, as the next checks use aside[0].
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("prefs.db.corrupt-", 0), 0u) << aside[0];
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not thousands of raw
    // bytes.
    EXPECT_TRUE(readBytes(aside[0]) == before) << "the damaged file was changed";

    p->setInt("fresh", 1);
    // Closes the fresh store so that the next open reads from disk. That open must find a good
    // file: the value is there and no second copy is moved aside.
    p.reset();
    auto again = Prefs::openFile(file);
    EXPECT_EQ(again->getInt("fresh"), 1);
    EXPECT_EQ(filesContaining(dir.path(), ".corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamagedFile, testing::ValuesIn(kDamages),
                         [](const auto& row) { return std::string(row.param.name); });

// Damage found at two launches in the same second must not overwrite the first copy.
TEST(Prefs, SecondDamagedFileGetsItsOwnName) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    ErrorLog log;
    writeBytes(file, std::string(5000, 'a'));
    // The returned store is destroyed at the end of the statement, so the file is closed again
    // before the next line overwrites it.
    Prefs::openFile(file);
    writeBytes(file, std::string(5000, 'b'));
    Prefs::openFile(file);
    const auto aside = filesContaining(dir.path(), ".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The two files were filled with different letters, so unequal contents prove that both were
    // kept. Comparing them with each other avoids relying on the directory order.
    EXPECT_NE(readBytes(aside[0]), readBytes(aside[1]));
}

// Rows this store never writes (edited or damaged by hand) read as defaults and stay in the file.
TEST(Prefs, StrangeRowsReadAsDefaultsAndAreKept) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Creates the table and closes the store again within one statement, so that the raw
    // connection below can write to the file.
    Prefs::openFile(file)->setInt("good", 5);
    {
        RawDb raw(file);
        raw.exec(
            "INSERT INTO prefs VALUES('unknownType', 9, 1);"
            "INSERT INTO prefs VALUES('intAsText', 1, 'x');"
            "INSERT INTO prefs VALUES('intTooBig', 1, 1099511627776);"
            "INSERT INTO prefs VALUES('floatTooBig', 2, 1e300);"
            "INSERT INTO prefs VALUES('stringAsBlob', 3, x'0102');");
    }
    ErrorLog log;
    auto p = Prefs::openFile(file);
    // One strange row does not make the whole file damaged: the store stays on disk, and no copy
    // is moved aside.
    EXPECT_TRUE(p->isPersistent());
    EXPECT_EQ(p->getInt("good"), 5);
    // Six rows are in the file but just one is counted. The others fail on an unknown type number,
    // a value of the wrong SQLite type, or a range: 1099511627776 is 2 to the 40th and does not
    // fit an int, and 1e300 does not fit a float.
    EXPECT_EQ(p->size(), 1u);
    for (const char* key :
         {"unknownType", "intAsText", "intTooBig", "floatTooBig", "stringAsBlob"}) {
        EXPECT_FALSE(p->hasKey(key)) << key;
        EXPECT_TRUE(log.contains(std::string("\"") + key + "\"")) << key << "\n" << log.all();
    }
    EXPECT_EQ(p->getInt("intTooBig", -1), -1);
    EXPECT_EQ(p->getFloat("floatTooBig", -1.0f), -1.0f);
    EXPECT_TRUE(filesContaining(dir.path(), ".corrupt-").empty());

    // Setting a skipped key must replace its row, not add one or fail on the primary key, so the
    // file still has six rows afterwards.
    p->setInt("intAsText", 3);
    p.reset();
    RawDb raw(file);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "6");
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'intAsText'"), "3");
}

// Places a file store cannot live: play goes on in memory and nothing on disk is touched.
TEST(Prefs, UnusablePathFallsBackToMemory) {
    struct Row {
        const char* name;
        std::function<fs::path(const TempDir&)> make;
    };
    const Row rows[] = {
        {"folder is a file",
         [](const TempDir& d) {
             // The parent of the wanted path is a plain file, so no folder can be made there and
             // the database cannot be created.
             writeBytes(d / "plain", "x");
             return d / "plain" / "prefs.db";
         }},
        {"path is a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "prefs.db");
             // Puts something inside the folder, so the test can tell whether the fallback emptied
             // or replaced it.
             writeBytes(d / "prefs.db" / "keep", "x");
             return d / "prefs.db";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path path = row.make(dir);
        ErrorLog log;
        auto p = Prefs::openFile(path);
        EXPECT_FALSE(p->isPersistent());
        EXPECT_TRUE(log.contains("[Prefs]")) << log.all();
        p->setInt("a", 3);
        EXPECT_EQ(p->getInt("a"), 3);
        EXPECT_TRUE(filesContaining(dir.path(), ".corrupt-").empty());
        // True for the second row alone; in the first, the folder holds just the file "plain".
        if (fs::is_directory(dir / "prefs.db")) {
            EXPECT_TRUE(fs::exists(dir / "prefs.db" / "keep"));
        }
    }
}

// The store owns its file while open. A second one on the same file (a second copy of the game)
// says so in one line and plays on a copy in memory; the owner's progress is the one kept.
TEST(Prefs, SecondStoreOnAProfileInUsePlaysOnACopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto owner = Prefs::openFile(file);
    owner->setInt("coins", 1);
    owner->setString("skins", "1,0,1");
    std::unique_ptr<Prefs> second;
    {
        // Kept in a block of its own: its destructor clears the log sink, so it has to be gone
        // before the second ErrorLog below installs itself.
        ErrorLog log;
        second = Prefs::openFile(file);
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        EXPECT_NE(log.lines()[0].find("is in use by another copy of the game"), std::string::npos)
            << log.lines()[0];
    }
    EXPECT_FALSE(second->isPersistent());
    EXPECT_EQ(second->takeNotice(), "PROFILE_IN_USE");
    // The copy starts from the owner's values at the time of opening and goes its own way from
    // there.
    EXPECT_EQ(second->getInt("coins"), 1);
    EXPECT_EQ(second->getString("skins"), "1,0,1");
    second->setInt("coins", 99);
    ErrorLog log;
    // The owner must still be able to write without an error while the second store exists.
    owner->setInt("coins", 2);
    EXPECT_TRUE(log.lines().empty()) << log.all();
    // The second store closes first and the owner last. The final read gives 2, so neither the 99
    // nor its closing reached the file.
    second.reset();
    owner.reset();
    EXPECT_EQ(Prefs::openFile(file)->getInt("coins"), 2);
}

TEST(Prefs, CurrentStoreForwardsStaticCalls) {
    // Drops any store that an earlier test may have left. The static calls then work on a store in
    // memory, as the check of isPersistent shows.
    Prefs::setCurrent(nullptr);
    Prefs::SetInt("lazy", 1);
    EXPECT_EQ(Prefs::GetInt("lazy"), 1);
    EXPECT_FALSE(Prefs::current().isPersistent());

    TempDir dir;
    Prefs::setCurrent(Prefs::openFile(dir / "prefs.db"));
    // The value set before the switch stays with the old store; it is not carried over to the new
    // one.
    EXPECT_FALSE(Prefs::HasKey("lazy"));
    Prefs::SetInt("i", 4);
    Prefs::SetFloat("f", 0.5f);
    Prefs::SetString("s", "x");
    EXPECT_EQ(Prefs::GetInt("i", 0), 4);
    EXPECT_EQ(Prefs::GetFloat("f", 0.0f), 0.5f);
    EXPECT_EQ(Prefs::GetString("s", ""), "x");
    EXPECT_EQ(Prefs::GetString("missing", "null"), "null");
    EXPECT_TRUE(Prefs::HasKey("i"));
    Prefs::setCurrent(nullptr);  // closes the file

    // Opens the file directly, which works because setCurrent(nullptr) released the store that
    // held the lock.
    EXPECT_EQ(Prefs::openFile(dir / "prefs.db")->getFloat("f"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("i"));
    Prefs::SetInt("gone", 1);
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::current().size(), 0u);
    // Leaves no store behind, so tests that run later do not see these values.
    Prefs::setCurrent(nullptr);
}

// Items a store over page storage did not write, or that were damaged: each reads as the default
// with one log line and stays as it was; items of other programs on the page are never touched.
TEST(Prefs, PageStorageStrangeItemsReadAsDefaultsAndForeignItemsAreKept) {
    struct Bad {
        const char* item;
        const char* text;
    };
    // Item names start with "rf:" and their text with a type letter and a colon. The rows break
    // one rule each: "i:4294967296" is 2 to the 32nd and too big for an int, "%G1" is not a hex
    // escape, and "ab%4" ends one digit early. The last row has the bad escape in the key itself.
    const Bad bad[] = {
        {"rf:noType", "7"},        {"rf:badInt", "i:12x"},     {"rf:bigInt", "i:4294967296"},
        {"rf:emptyInt", "i:"},     {"rf:badFloat", "f:1.5.2"}, {"rf:hugeFloat", "f:1e300"},
        {"rf:badEscape", "s:%G1"}, {"rf:cutEscape", "s:ab%4"}, {"rf:unknown", "x:1"},
        {"rf:bad%ZZkey", "i:1"}};
    auto storage = std::make_shared<MapStorage>();
    for (const Bad& b : bad)
        storage->items[b.item] = b.text;
    // Has no "rf:" prefix, so the store must neither count it, log it nor delete it.
    storage->items["other-app"] = "keep me";
    storage->items["rf:good"] = "i:5";
    ErrorLog log;
    auto p = openTextStoragePrefs(storage);
    EXPECT_EQ(p->size(), 1u);
    EXPECT_EQ(p->getInt("good"), 5);
    EXPECT_EQ(p->getInt("badInt", -1), -1);
    EXPECT_EQ(p->getString("badEscape", "d"), "d");
    // Exactly one line per damaged item. The reads above add none, so the items are reported once
    // and not again at each read.
    EXPECT_EQ(log.lines().size(), std::size(bad)) << log.all();
    for (const Bad& b : bad)
        EXPECT_EQ(storage->items[b.item], b.text) << b.item;

    p->setInt("badInt", 3);  // setting the key again replaces the damaged item
    EXPECT_EQ(storage->items["rf:badInt"], "i:3");
    // Removes the store's own items from the page storage and leaves the foreign one. The checks
    // use count because operator[] would create a missing item.
    p->deleteAll();
    EXPECT_EQ(storage->items.count("other-app"), 1u);
    EXPECT_EQ(storage->items.count("rf:good"), 0u);
}

// A full or switched-off storage: the change is logged and kept for this session.
TEST(Prefs, PageStorageRefusedWriteIsLoggedAndKeptInMemory) {
    auto storage = std::make_shared<MapStorage>();
    auto p = openTextStoragePrefs(storage);
    // Written before the storage starts to refuse, so "coins" is held there as 3.
    p->setInt("coins", 3);
    storage->refuse = true;
    ErrorLog log;
    p->setInt("coins", 4);
    EXPECT_EQ(p->getInt("coins"), 4);
    EXPECT_TRUE(log.contains("coins")) << log.all();
    // A new store over the same items sees 3: the refused 4 lives in the first store's memory
    // alone and the old item was left intact.
    EXPECT_EQ(openTextStoragePrefs(storage)->getInt("coins"), 3);
}

}  // namespace
}  // namespace rf
