// A profile that heals: the last-good copy kept at each clean start is put back after damage,
// with every row of the damaged file that can still be read carried over; a file that can be
// read but not written plays read-only with one message; another program cannot lock a profile
// the game has open.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed with its contents at scope end. Declare it before any
// store opened inside it, so that the store closes first.
struct Folder {
    fs::path path;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "rf-heal-XXXXXX").string();
        // mkdtemp replaces the X's inside tmpl itself, so tmpl holds the real name only after this
        // call.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
        // mkdtemp gives mode 0700; without search permission for others, a test acting as another
        // user could not reach the file.
        chmod(path.c_str(), 0755);
    }
    ~Folder() {
        // A test may stop early with the folder still at 0555, and entries cannot be unlinked from
        // a folder without write permission.
        chmod(path.c_str(), 0755);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects error-level log lines while it lives. The sink holds this object's address, and the
// destructor installs an empty sink rather than the previous one, so a second Lines silences the
// first for good.
struct Lines {
    std::vector<std::string> errors;
    Lines() {
        PlatformLog::setSink([this](LogLevel level, std::string_view t) {
            if (level == LogLevel::Error) errors.emplace_back(t);
        });
    }
    ~Lines() { PlatformLog::setSink({}); }
    std::string all() const {
        std::string s;
        for (const auto& l : errors)
            s += l + "\n";
        return s;
    }
};

std::string oldValue(int i) {
    return std::string(200, static_cast<char>('a' + i % 26));
}
// Upper case where oldValue is lower case, so the two never match for the same i and a value shows
// which session wrote it.
std::string newValue(int i) {
    return std::string(200, static_cast<char>('A' + i % 26));
}
// The values alone come to 200 * 200 = 40,000 bytes, more than nine 4096-byte blocks, so one
// smashed block leaves others readable.
constexpr int kKeys = 200;

// One way to damage a closed profile. somethingCarried says whether at least one value newer than
// the copy must survive it.
struct HealCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool somethingCarried;
};

const HealCase kHealCases[] = {
    {"MiddlePageSmashed",
     [](const fs::path& f) {
         std::string b = bytesOf(f);
         // Picks the middle 4096-byte block: a file of 61,440 bytes has 15, so block 7, bytes
         // 28,672 to 32,767, is overwritten. The file's header in block 0 stays intact.
         const size_t page = b.size() / 4096 / 2;
         for (size_t i = page * 4096; i < (page + 1) * 4096; ++i)
             b[i] = static_cast<char>(i * 13);
         writeAll(f, b);
     },
     true},
    {"Truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 3); }, true},
    {"AllGarbage", [](const fs::path& f) { writeAll(f, std::string(fs::file_size(f), 'z')); },
     false},
};

class PrefsHeal : public ::testing::TestWithParam<HealCase> {};

TEST_P(PrefsHeal, TheLastGoodCopyComesBackWithEveryReadableNewerRow) {
    Folder dir;
    const fs::path file = dir.path / "profile.sqlite";
    {
        auto p = Prefs::openFile(file);
        for (int i = 0; i < kKeys; ++i)
            p->setString("k" + std::to_string(i), oldValue(i));
    }
    {
        // This start keeps the copy; the changes after it exist only in the file.
        auto p = Prefs::openFile(file);
        // Only even keys change, so odd keys have the same value in the file and in the copy.
        for (int i = 0; i < kKeys; i += 2)
            p->setString("k" + std::to_string(i), newValue(i));
    }
    ASSERT_TRUE(fs::exists(file.string() + ".bak"));
    GetParam().damage(file);

    // Installed before the damaged file is opened, because the restore reports during openFile.
    Lines log;
    auto p = Prefs::openFile(file);
    ASSERT_TRUE(p->isPersistent());
    EXPECT_EQ(p->takeNotice(), "PROFILE_RESTORED");
    EXPECT_EQ(p->takeNotice(), "") << "told once";
    int carried = 0;
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = "k" + std::to_string(i);
        ASSERT_TRUE(p->hasKey(key)) << key << " was lost";
        const std::string v = p->getString(key);
        // Odd keys never count as carried, since their old value could come from either source.
        const bool isNew = i % 2 == 0 && v == newValue(i);
        // A row lost to the damage may fall back to its old value, but a missing key or a mixture
        // of bytes fails.
        EXPECT_TRUE(v == oldValue(i) || isNew) << key;
        carried += isNew ? 1 : 0;
    }
    EXPECT_EQ(carried > 0, GetParam().somethingCarried) << carried;
    bool said = false;
    for (const auto& l : log.errors)
        said = said || l.find("restored the last good copy") != std::string::npos;
    EXPECT_TRUE(said) << log.all();
    // The healed store is a sound store: it reopens with the same contents and no message.
    const std::string k0 = p->getString("k0");
    // The first store must close before the file is opened again, which is why k0 is read
    // beforehand.
    p.reset();
    Lines quiet;
    auto again = Prefs::openFile(file);
    EXPECT_EQ(again->getString("k0"), k0);
    EXPECT_EQ(again->takeNotice(), "");
    EXPECT_TRUE(quiet.errors.empty()) << quiet.all();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsHeal, ::testing::ValuesIn(kHealCases),
                         [](const auto& row) { return std::string(row.param.name); });

// File permissions bind root only while it acts as another user.
class AsAnotherUser {
  public:
    // Only the effective user changes; the real one stays root, which lets the destructor switch
    // back. For a non-root run this does nothing.
    AsAnotherUser() {
        if (geteuid() == 0) active_ = seteuid(65534) == 0;
    }
    ~AsAnotherUser() {
        if (active_) (void)seteuid(0);
    }

  private:
    bool active_ = false;
};

// Either the file itself refuses writes, or the file is writable but its folder lets no journal be
// created beside it.
struct ReadOnlyCase {
    const char* name;
    mode_t folder, file;
};

class PrefsReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefsReadOnly, PlaysWithWhatItReadAndSaysSoOnce) {
    Folder dir;
    const fs::path file = dir.path / "profile.sqlite";
    {
        auto p = Prefs::openFile(file);
        p->setInt("currentLevel", 4);
        p->setInt("currentSpirit", 7);
    }
    // With the copy gone, the values read below can come only from the profile itself.
    fs::remove(file.string() + ".bak");
    chmod(file.c_str(), GetParam().file);
    chmod(dir.path.c_str(), GetParam().folder);
    const std::string before = bytesOf(file);
    {
        // Declared first so it is destroyed last: the store also closes under the restricted user.
        AsAnotherUser other;
        Lines log;
        auto p = Prefs::openFile(file);
        EXPECT_TRUE(p->isReadOnly());
        EXPECT_EQ(p->getInt("currentLevel"), 4);
        EXPECT_EQ(p->getInt("currentSpirit"), 7);
        EXPECT_EQ(p->takeNotice(), "PROFILE_READONLY");
        // ASSERT rather than EXPECT, because the next check indexes errors[0].
        ASSERT_EQ(log.errors.size(), 1u) << log.all();
        EXPECT_NE(log.errors[0].find("progress will not be saved"), std::string::npos) << log.all();
        for (int frame = 0; frame < 60; ++frame)
            p->setInt("currentSpirit", frame);
        // Changes still take effect in memory, so the last of the 60 writes is what reads back.
        EXPECT_EQ(p->getInt("currentSpirit"), 59);
        EXPECT_EQ(log.errors.size(), 1u) << "no line per frame\n" << log.all();
    }
    chmod(dir.path.c_str(), 0755);
    // Compared as a bool so that a failure does not print the binary contents.
    EXPECT_TRUE(bytesOf(file) == before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsReadOnly,
                         ::testing::Values(ReadOnlyCase{"File", 0777, 0444},
                                           ReadOnlyCase{"Folder", 0555, 0666}),
                         [](const auto& row) { return std::string(row.param.name); });

// Another program cannot take the lock of a profile the game has open, so play never waits on
// one: every change goes through at once, with nothing logged.
TEST(PrefsLocked, AnotherProgramCannotLockAnOpenProfile) {
    Folder dir;
    const fs::path file = dir.path / "profile.sqlite";
    auto p = Prefs::openFile(file);
    p->setInt("start", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The mask keeps the primary result code: an extended code such as 261 (SQLITE_BUSY_RECOVERY)
    // becomes 5, SQLITE_BUSY.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) & 0xff,
              SQLITE_BUSY);
    {
        Lines log;
        for (int frame = 0; frame < 60; ++frame)
            p->setInt("frame" + std::to_string(frame), frame);
        EXPECT_TRUE(log.errors.empty()) << log.all();
    }
    sqlite3_close(other);
    p->setInt("after", 1);
    // Closing and reopening makes the checks below read what reached the file, not what the first
    // store held in memory.
    p.reset();
    auto again = Prefs::openFile(file);
    for (int frame = 0; frame < 60; ++frame) {
        // The default of -1 tells a lost key from frame 0, whose stored value is 0.
        EXPECT_EQ(again->getInt("frame" + std::to_string(frame), -1), frame) << frame;
    }
    EXPECT_EQ(again->getInt("after"), 1);
}

}  // namespace
}  // namespace rf
