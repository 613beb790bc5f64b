/*
 * Checks the two places a log line can go: a sink callback that gets the text as it was logged,
 * and a size-bounded file that gets it with its level in front. Both outputs are global settings
 * of the log, so each test switches its own off again before it reads the result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/Debug.h"
#include "platform/log.h"

namespace rf {
TEST(PlatformLog, SinkReceivesLines) {
    std::string got;
    PlatformLog::setSink([&](LogLevel, std::string_view t) { got += t; });
    Debug::Log("hello");
    PlatformLog::setSink({});
    EXPECT_EQ(got, "hello");
}

// The log file in the data folder keeps the latest lines and never grows past its bound: a full
// file moves to ".1" and a new one starts.
TEST(PlatformLog, TheLogFileIsRotatedAndBounded) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("rf-logfile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "ringfall.log";
    constexpr size_t kMax = 400;
    PlatformLog::setLogFile(file, kMax);
    PlatformLog::setErrorsOnly(true);
    PlatformLog::info("a plain line the bot's run leaves out");
    // Lines of 21 or 22 bytes make about 650 bytes in all, well over the 400 allowed, so at least
    // one rotation must happen.
    for (int i = 0; i < 30; ++i)
        Debug::LogError("table line " + std::to_string(i));
    PlatformLog::setErrorsOnly(false);
    PlatformLog::setLogFile({});
    auto text = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string now = text(file), older = text(file.string() + ".1");
    EXPECT_LE(now.size(), kMax);
    EXPECT_LE(older.size(), kMax + 64);
    EXPECT_FALSE(older.empty()) << "the file was never rotated";
    EXPECT_NE((older + now).find("[Error] table line 29\n"), std::string::npos) << older << now;
    EXPECT_EQ((older + now).find("plain line"), std::string::npos);
    fs::remove_all(dir);
}
}  // namespace rf
