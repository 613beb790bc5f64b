// The real game killed again and again on one profile: the headless bot plays while the test
// sends SIGKILL at a random moment; after each kill the store opens, passes SQLite's integrity
// check, its level counter has not gone back, and every win the game printed is in it.
#include <fcntl.h>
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
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Read-write: a WAL left by a killed writer may need its shared-memory index rebuilt.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Starts the game; its standard output comes back on the returned descriptor.
pid_t startGame(const fs::path& profile, uint64_t seed, int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string seedText = std::to_string(seed), path = profile.string();
        execl(RINGFALL_BINARY, RINGFALL_BINARY, "--headless", "--autoplay", "--levels", "300",
              "--seed", seedText.c_str(), "--profile", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

// The level number of each "win" line in `text` ("level  12  win  ...").
void collectWins(std::string& pending, std::vector<int>& wins) {
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
        int level = 0;
        char result[8] = {};
        if (std::sscanf(pending.c_str(), "level %d %7s", &level, result) == 2 &&
            std::string(result) == "win") {
            wins.push_back(level);
        }
    }
}

TEST(GameKillDurabilitySlow, EveryPrintedWinSurvivesSigkill) {
    uint64_t seed = std::random_device{}();
    if (const char* env = getenv("RF_GAME_KILL_SEED")) seed = std::stoull(env);
    std::printf("[ seed     ] RF_GAME_KILL_SEED=%llu\n", static_cast<unsigned long long>(seed));
    std::mt19937_64 rng(seed);
    const fs::path dir = fs::temp_directory_path() / ("rf-game-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path profile = dir / "profile.sqlite";

    int stored = 0;  // the level counter after the previous kill
    size_t printed = 0;
    for (int round = 0; round < 10; ++round) {
        const long delayMs = 400 + static_cast<long>(rng() % 3600);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delayMs) + " ms");
        int out = -1;
        const pid_t pid = startGame(profile, rng(), out);
        ASSERT_GT(pid, 0);
        std::string pending;
        std::vector<int> wins;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        char buf[4096];
        for (auto now = std::chrono::steady_clock::now(); now < deadline;
             now = std::chrono::steady_clock::now()) {
            pollfd p{out, POLLIN, 0};
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
            if (poll(&p, 1, std::max(left, 1)) <= 0) continue;
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<size_t>(n));
            collectWins(pending, wins);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0;)
            pending.append(buf, static_cast<size_t>(n));
        collectWins(pending, wins);
        close(out);

        if (!fs::exists(profile)) {
            ASSERT_TRUE(wins.empty()) << "a win was printed but no profile exists";
            continue;
        }
        ASSERT_EQ(integrityOf(profile), "ok");
        auto store = Prefs::openFile(profile);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->takeNotice(), "") << "a kill left the store looking damaged";
        const int level = store->getInt("currentLevel", 0);
        store.reset();
        EXPECT_GE(level, stored) << "the level counter went back";
        // A win of level n (shown as n, stored as n - 1 cleared) leaves at least n cleared.
        for (int won : wins)
            EXPECT_GE(level, won) << "the printed win of level " << won << " was lost";
        stored = std::max(stored, level);
        printed += wins.size();
    }
    std::printf("[ info     ] %zu printed wins checked, %d levels cleared at the end\n", printed,
                stored);
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rf
