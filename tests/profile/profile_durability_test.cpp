// The profile survives the game being killed: a child process plays a long series of profile
// changes through the game's own writers and reports each finished one; the parent kills it at a
// random moment, reopens the store and finds the state after the last reported change (or the
// one after it, finished but not yet reported), with SQLite's integrity check passing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/prefs.h"
#include "platform/statics.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"currentCoin", "currentDiamond", "currentSpirit", "revivemoney",
                             "strMaterial", "strHellData",    "strShopData",   "strSkin"};

// Change number `i` of the series, a pure function of the seed and i.
void change(uint64_t seed, int i) {
    std::mt19937_64 r(seed * 1000003u + static_cast<uint64_t>(i));
    const int slot = static_cast<int>(r() % 20);
    switch (r() % 7) {
        case 0:
            mc::setPrefs("coin", Base::currentCoin + 1);
            break;
        case 1:
            mc::setPrefs("diamond", Base::currentDiamond + 1);
            break;
        case 2:
            Base::AddUserSprite(1, false);
            break;
        case 3:
            Base::AddRiviveMoney(1);
            break;
        case 4:
            Base::setMaterialData(slot, 1);
            break;
        case 5:
            Base::setHellData(slot, static_cast<int>(r() % 101));
            break;
        default:
            Base::SetSkinData(slot, true);
            break;
    }
}

// The values of every key after changes 0..n-1, played on an in-memory store.
std::vector<std::string> expectedAfter(uint64_t seed, int n) {
    Statics::resetAll();
    Prefs::setCurrent(Prefs::openInMemory());
    for (int i = 0; i < n; ++i)
        change(seed, i);
    std::vector<std::string> v;
    for (const char* k : kKeys) {
        v.push_back(Prefs::HasKey(k)
                        ? std::to_string(Prefs::GetInt(k, -1)) + "|" + Prefs::GetString(k, "")
                        : "absent");
    }
    return v;
}

std::vector<std::string> readBack(Prefs& p) {
    std::vector<std::string> v;
    for (const char* k : kKeys) {
        v.push_back(p.hasKey(k) ? std::to_string(p.getInt(k, -1)) + "|" + p.getString(k, "")
                                : "absent");
    }
    return v;
}

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "open failed";
    // Read-write: a WAL file left by a killed writer may need its shared-memory index rebuilt.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(ProfileDurabilitySlow, KilledGameKeepsEveryFinishedProfileChange) {
    const uint64_t base = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffff);
    std::printf("profile durability seed %llu\n", static_cast<unsigned long long>(base));
    const fs::path dir = fs::temp_directory_path() / ("rf-profile-dur-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int round = 0; round < 30; ++round) {
        const uint64_t seed = base + static_cast<uint64_t>(round);
        const fs::path file = dir / ("profile-" + std::to_string(round) + ".sqlite");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Statics::resetAll();
            Prefs::setCurrent(Prefs::openFile(file));
            for (int i = 0;; ++i) {
                change(seed, i);
                int done = i + 1;
                if (write(fds[1], &done, sizeof done) != sizeof done) _exit(1);
            }
        }
        close(fds[1]);
        std::mt19937 r(static_cast<unsigned>(seed));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + r() % 150);
        int finished = 0;
        // Keep draining the pipe so the child never blocks on a full pipe.
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                int n = 0;
                if (read(fds[0], &n, sizeof n) == sizeof n) finished = n;
            }
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n)
            finished = n;
        close(fds[0]);

        // A child killed before it created the store finished nothing and left no file.
        if (finished == 0 && !fs::exists(file)) continue;
        ASSERT_EQ(integrity(file), "ok") << "round " << round;
        auto store = Prefs::openFile(file);
        std::vector<std::string> got = readBack(*store);
        store.reset();
        const std::vector<std::string> after = expectedAfter(seed, finished);
        const std::vector<std::string> next = expectedAfter(seed, finished + 1);
        std::string diff;
        for (size_t k = 0; k < got.size(); ++k) {
            if (got[k] != after[k])
                diff += std::string(kKeys[k]) + " = " + got[k] + ", expected " + after[k] + "; ";
        }
        EXPECT_TRUE(got == after || got == next)
            << "round " << round << " (seed " << seed << "): " << finished << " changes finished; "
            << diff;
    }
    Statics::resetAll();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rf
