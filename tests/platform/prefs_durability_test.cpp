// A writer killed at a random moment loses no change it had finished. A child process makes a
// long series of profile-like changes and reports each finished one through a pipe; the parent
// kills it with SIGKILL, reopens the file and checks that it holds exactly the state after the
// last reported change, or after the one the child was making when it died.
//
// The seed is printed; set RF_PREFS_DURABILITY_SEED to replay a run.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

using Held = std::variant<std::monostate, int, float, std::string>;

enum class Home { Int, Float, String, Packed };

struct KeyDef {
    const char* name;
    Home home;
};

// Thirty keys shaped like the profile's: counters, timers, clock texts and packed lists.
constexpr KeyDef kKeys[] = {
    {"currentCoin", Home::Int},
    {"currentDiamond", Home::Int},
    {"currentCrown", Home::Int},
    {"currentSpirit", Home::Int},
    {"revivemoney", Home::Int},
    {"currentTickets", Home::Int},
    {"currentLevel", Home::Int},
    {"currentDepth", Home::Int},
    {"FailCount", Home::Int},
    {"ReviveCount", Home::Int},
    {"BoostCount", Home::Int},
    {"FlashCount", Home::Int},
    {"loginDays", Home::Int},
    {"vibrateOn", Home::Int},
    {"NoAds", Home::Int},
    {"currentSkin", Home::Int},
    {"2018.11.7GiftTimePass", Home::Float},
    {"soundVolume", Home::Float},
    {"bestScoreRate", Home::Float},
    {"lastSpeed", Home::Float},
    {"LastSpiritAddTime", Home::String},
    {"LastDieTime", Home::String},
    {"lastTime", Home::String},
    {"firstTime", Home::String},
    {"strSkin", Home::String},
    {"lastrewards", Home::String},
    {"strShopData", Home::Packed},
    {"strHellData", Home::Packed},
    {"strMaterial", Home::Packed},
    {"strMisc", Home::Packed},
};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

struct Change {
    int key;
    Held value;
};

// The same seed gives the same series in the child that writes it and the parent that checks it.
class ChangeSeries {
  public:
    explicit ChangeSeries(uint64_t seed) : rng_(seed) {}

    Change next() {
        const int key = static_cast<int>(rng_() % kKeyCount);
        Home home = kKeys[key].home;
        if (rng_() % 20 == 0) home = static_cast<Home>(rng_() % 4);  // the key changes type
        switch (home) {
            case Home::Int:
                return {key, static_cast<int>(rng_() % 200000) - 1000};
            case Home::Float:
                return {key, static_cast<float>(rng_() % 1000000) / 64.0f};
            case Home::String:
                return {key, std::to_string(2000 + rng_() % 30) + "#" +
                                 std::to_string(rng_() % 13) + "#" + std::to_string(rng_() % 29) +
                                 "#10#" + std::to_string(rng_() % 60)};
            case Home::Packed: {
                // Like the profile's packed writes: change one entry, rebuild all twenty.
                auto& list = packed_[key];
                list[rng_() % 20] += static_cast<int>(rng_() % 50);
                std::string text;
                for (int i = 0; i < 20; ++i) {
                    if (i) text += ",";
                    text += std::to_string(list[i]);
                }
                return {key, text};
            }
        }
        return {key, {}};
    }

  private:
    std::mt19937_64 rng_;
    std::array<std::array<int, 20>, kKeyCount> packed_{};
};

void apply(Prefs& p, const Change& c) {
    const std::string key = kKeys[c.key].name;
    if (auto i = std::get_if<int>(&c.value)) p.setInt(key, *i);
    if (auto f = std::get_if<float>(&c.value)) p.setFloat(key, *f);
    if (auto s = std::get_if<std::string>(&c.value)) p.setString(key, *s);
}

using State = std::array<Held, kKeyCount>;

Held readKey(const Prefs& p, int key, const Held& like) {
    const std::string name = kKeys[key].name;
    if (!p.hasKey(name)) return {};
    if (std::holds_alternative<int>(like)) return p.getInt(name, -7777);
    if (std::holds_alternative<float>(like)) return p.getFloat(name, -7777.0f);
    if (std::holds_alternative<std::string>(like)) return p.getString(name, "<wrong type>");
    return std::string("<present but expected absent>");
}

// Keys where the store differs from `expected`, as text; empty when they agree.
std::string differences(const Prefs& p, const State& expected) {
    std::string out;
    size_t present = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        if (!std::holds_alternative<std::monostate>(expected[k])) ++present;
        if (readKey(p, k, expected[k]) != expected[k]) out += std::string(" ") + kKeys[k].name;
    }
    if (p.size() != present) out += " (size " + std::to_string(p.size()) + ")";
    return out;
}

std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The child: only the store work, then _exit, so nothing of the test framework runs twice.
[[noreturn]] void runWriter(const fs::path& file, uint64_t seed, int reportFd) {
    auto prefs = Prefs::openFile(file);
    ChangeSeries series(seed);
    for (uint32_t n = 0; n < 10'000'000u; ++n) {
        apply(*prefs, series.next());
        // Four bytes are below PIPE_BUF, so a report is never torn.
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(2);
    }
    _exit(0);
}

TEST(PrefsDurabilitySlow, KilledWriterLosesNoFinishedChange) {
    uint64_t seed = std::random_device{}();
    if (const char* env = getenv("RF_PREFS_DURABILITY_SEED")) seed = std::stoull(env);
    std::printf("[ seed     ] RF_PREFS_DURABILITY_SEED=%llu\n",
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));

    std::string tmpl = (fs::temp_directory_path() / "rf-prefs-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;

    std::mt19937_64 rng(seed);
    constexpr int kRounds = 48;
    int killedMidSeries = 0;
    uint64_t totalFinished = 0;
    for (int round = 0; round < kRounds; ++round) {
        const uint64_t roundSeed = rng();
        // At least 20 ms: opening the store (integrity check, last-good copy) comes first, and a
        // loaded machine must not turn most rounds into kills before the first change.
        const long delayUs = 20000 + static_cast<long>(rng() % 180000);
        const fs::path file = dir / ("prefs" + std::to_string(round) + ".db");
        SCOPED_TRACE("round " + std::to_string(round) + ", delay " + std::to_string(delayUs) +
                     " us");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(file, roundSeed, fds[1]);
        }
        close(fds[1]);
        // Reports are drained while the writer runs, so a full pipe never holds it still.
        std::vector<uint32_t> reports;
        const auto drain = [&](int timeoutMs) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (poll(&pfd, 1, timeoutMs) <= 0) return false;
            uint32_t chunk[1024];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) return false;
            // Whole records only: each report is written atomically.
            reports.insert(reports.end(), chunk,
                           chunk + got / static_cast<ssize_t>(sizeof(uint32_t)));
            return true;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            if (!drain(static_cast<int>(left))) break;
        }
        if (const auto now = std::chrono::steady_clock::now(); now < deadline) {
            std::this_thread::sleep_for(deadline - now);  // the writer ended early
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "writer ended with status " << status;
        while (drain(0)) {
        }
        close(fds[0]);

        uint32_t finished = 0;  // changes 0 .. finished-1 are known to be done
        for (const uint32_t n : reports) {
            ASSERT_EQ(n, finished) << "reports out of order";
            ++finished;
        }
        if (WIFSIGNALED(status) && finished > 0) ++killedMidSeries;
        totalFinished += finished;

        // The state after every reported change, and after the one in flight.
        State afterFinished{};
        ChangeSeries series(roundSeed);
        for (uint32_t i = 0; i < finished; ++i) {
            const Change c = series.next();
            afterFinished[c.key] = c.value;
        }
        State afterInFlight = afterFinished;
        const Change inFlight = series.next();
        afterInFlight[inFlight.key] = inFlight.value;

        // A writer killed before it created the store finished nothing and left no file.
        if (finished == 0 && !fs::exists(file)) continue;
        EXPECT_EQ(integrityOf(file), "ok");
        auto prefs = Prefs::openFile(file);
        ASSERT_TRUE(prefs->isPersistent());
        const std::string missed = differences(*prefs, afterFinished);
        if (!missed.empty()) {
            EXPECT_EQ(differences(*prefs, afterInFlight), "")
                << finished << " changes reported; against that state these differ:" << missed;
        }
        prefs.reset();
        for (const auto& e : fs::directory_iterator(dir)) {
            EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos)
                << "a killed writer left a file that looked damaged: " << e.path();
        }
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file.string() + suffix, ec);
    }
    std::printf("[ info     ] %d of %d writers killed mid-series, %llu changes checked\n",
                killedMidSeries, kRounds, static_cast<unsigned long long>(totalFinished));
    // Without writers killed in the middle of their work the test would prove nothing.
    EXPECT_GE(killedMidSeries, kRounds / 2);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace rf
