// The game's command line: strict numbers naming the option, a non-empty profile path, exit code
// 2 on a usage error, and tool runs that leave the profile they read byte for byte as it was.
#include "app/autoplay/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

// `exit` is the exit code of the game, or -1 when it did not end by itself, which matches no code
// the tests expect.
struct GameRun {
    int exit = -1;
    std::string err;
};

// Inside single quotes the shell takes every character literally, so only a quote needs care: it
// closes the string, adds an escaped quote and opens it again, turning a'b into 'a'\''b'. An empty
// argument becomes '' and still reaches the game, which the empty-value cases rely on.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads in binary mode, so comparisons see the exact bytes. A file that cannot be opened gives an
// empty string and no error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the game binary with `args`, standard output discarded, standard error kept.
GameRun runGame(const std::vector<std::string>& args) {
    // The process id keeps test processes running side by side from sharing the file. Runs within
    // one process follow each other and remove it each time.
    const fs::path err = fs::temp_directory_path() / ("rf-cli-err-" + std::to_string(getpid()));
    // SDL's dummy video driver lets the game start on a machine without a display.
    std::string cmd = "SDL_VIDEODRIVER=dummy " + shellQuote(RINGFALL_BINARY);
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    cmd += " >/dev/null 2>" + shellQuote(err.string());
    const int status = std::system(cmd.c_str());
    GameRun r;
    // system() returns a wait status, not the exit code. A run ended by a signal has no exit code
    // and is reported as -1.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(err);
    fs::remove(err);
    return r;
}

// Each case pairs the arguments with text that must appear on standard error. The match is
// partial, so the allowed range need not be repeated here.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;  // part of the one error line
};

class CommandLine : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CommandLine, AUsageErrorNamesTheOptionAndExitsWithTwo) {
    const UsageCase& c = GetParam();
    const GameRun r = runGame(c.args);
    EXPECT_EQ(r.exit, cli::kUsageExit) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// The numbers fail in different ways: empty, trailing letters, a leading blank or plus sign, below
// the range, or too large. 18446744073709551616 is one more than 64 unsigned bits can hold. An
// option at the end with nothing after it gets its own message, unlike one followed by an empty
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(UsageCase{{"--levels", ""}, "--levels needs a whole number"},
                      UsageCase{{"--frames", ""}, "--frames needs a whole number"},
                      UsageCase{{"--headless", "--frames", "12abc"},
                                "--frames needs a whole number"},
                      UsageCase{{"--levels", " 3"}, "--levels needs a whole number"},
                      UsageCase{{"--levels", "+3"}, "--levels needs a whole number"},
                      UsageCase{{"--dump-level", "-1"}, "--dump-level needs a whole number"},
                      UsageCase{{"--dump-hell", "99999999999"}, "--dump-hell needs a whole number"},
                      UsageCase{{"--seed", "abc"}, "--seed needs a whole number"},
                      UsageCase{{"--seed", "-1"}, "--seed needs a whole number"},
                      UsageCase{{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
                      UsageCase{{"--profile", ""}, "--profile needs a path"},
                      UsageCase{{"--levels"}, "--levels needs a value"},
                      UsageCase{{"--no-such-option"}, "unknown option --no-such-option"}));

TEST(CommandLineNumbers, TakeWholeValuesOnly) {
    // Both ends of the range are accepted.
    EXPECT_EQ(cli::intValue("--x", "0", 0, 10), 0);
    EXPECT_EQ(cli::intValue("--x", "10", 0, 10), 10);
    EXPECT_EQ(cli::wholeNumber("--x", "-5", -10, 10), -5);
    // The largest 64-bit value passes; the usage cases above check that the next one is refused.
    EXPECT_EQ(cli::seedValue("--seed", "18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(cli::pathValue("--profile", "a b"), "a b");
    // "11" is a proper number just past the upper limit of 10. The others are refused for their
    // form, even "-0", whose value would lie in the range.
    for (const char* bad : {"", "11", "-0", "1.5", "1e3", "0x4", "5 ", "\t5", "--5"}) {
        EXPECT_THROW(cli::intValue("--x", bad, 0, 10), cli::UsageError) << "'" << bad << "'";
    }
    try {
        cli::intValue("--levels", "lots", 0, 10);
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const cli::UsageError& e) {
        EXPECT_EQ(std::string(e.what()), "--levels needs a whole number from 0 to 10, not 'lots'");
    }
}

// A level or stage dump with --profile reads the profile and never writes it.
TEST(CommandLine, DumpsLeaveTheProfileByteForByte) {
    const fs::path dir = fs::temp_directory_path() / ("rf-cli-dump-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "profile.sqlite";
    {
        // The enclosing block destroys this Prefs before the first snapshot, so its own writing
        // and closing cannot appear as a change made by the game.
        auto p = Prefs::openFile(file);
        p->setInt("currentLevel", 4);
        p->setInt("currentSpirit", 7);
    }
    // Takes the name and the bytes of each entry in the folder, not just the profile, so a side
    // file left behind by a dump counts as a change too.
    auto files = [&] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& e : fs::directory_iterator(dir))
            all.emplace_back(e.path().filename().string(), slurp(e.path()));
        // Directory order is unspecified, so without sorting two equal folders could compare as
        // different.
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = files();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--profile", file.string(), "--dump-level", "0"},
          std::vector<std::string>{"--profile", file.string(), "--dump-hell", "3"}}) {
        const GameRun r = runGame(args);
        EXPECT_EQ(r.exit, 0) << args[2] << ": " << r.err;
        // Compares with == inside EXPECT_TRUE, so a failure prints this message and not the raw
        // database bytes.
        EXPECT_TRUE(files() == before) << args[2] << " changed the profile folder";
    }
    // Neither the file nor its folder exists. The dump must still succeed, and it must not create
    // either of them.
    const fs::path missing = dir / "none" / "profile.sqlite";
    EXPECT_EQ(runGame({"--profile", missing.string(), "--dump-level", "1"}).exit, 0);
    EXPECT_FALSE(fs::exists(missing.parent_path())) << "a dump created a profile";
    auto p = Prefs::openFile(file);
    EXPECT_EQ(p->getInt("currentLevel"), 4);
    EXPECT_EQ(p->getInt("currentSpirit"), 7);
    // Closes the database before its folder is deleted.
    p.reset();
    fs::remove_all(dir);
}

// Damaged or missing tables are heard on standard error and in the log file beside the
// profile, and a bot run that could not play says so in its exit code.
struct TableCase {
    const char* name;
    const char* file;  // under assets/data
    // Must occur in the table as written; the first match is the one replaced.
    const char* from;  // text replaced (empty: the file is removed)
    const char* to;
    std::vector<std::string> run;
    int exit;
    // The same text has to appear both on standard error and in the log file.
    const char* heard;
};

class DamagedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(DamagedTable, IsHeardOnStandardErrorAndInTheLogFile) {
    const TableCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("rf-cli-table-" + std::to_string(getpid()));
    // Cases run in one process share this path, and a failed ASSERT leaves the folder behind, so
    // each case starts by clearing it.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    // The damage is done to a copy, so the source assets stay as they are for the other tests.
    fs::copy(RINGFALL_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
    const fs::path table = dir / "assets" / "data" / c.file;
    if (std::string(c.from).empty()) {
        fs::remove(table);
    } else {
        std::string text = slurp(table);
        const size_t at = text.find(c.from);
        // Without this stop, a table that no longer holds the text would go undamaged and the case
        // would test nothing.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        // The temporary stream closes at the end of this statement, so the whole table is on disk
        // before the game reads it.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
    }
    std::vector<std::string> args = c.run;
    // The "p" folder is not created here, so the game has to make it for the profile and the log.
    for (const std::string& a :
         {std::string("--assets"), (dir / "assets").string(), std::string("--profile"),
          (dir / "p" / "profile.sqlite").string()}) {
        args.push_back(a);
    }
    const GameRun r = runGame(args);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_NE(r.err.find(c.heard), std::string::npos) << r.err;
    // A missing log reads as an empty string, so the search fails in that case as well.
    EXPECT_NE(slurp(dir / "p" / "ringfall.log").find(c.heard), std::string::npos);
    fs::remove_all(dir);
}

// A missing table still lets a plain run of three frames end with 0, while the bot run that cannot
// play ends with 1. The commas in "SpiritMax,10," make the replacement cover the whole cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    ::testing::Values(
        TableCase{"VariableMissing",
                  "variable.csv",
                  "",
                  "",
                  {"--headless", "--frames", "3"},
                  0,
                  "[Error] [Config] variable.csv is missing or empty: every tuning value reads 0"},
        TableCase{"GradeSetMissing",
                  "GradeSet.csv",
                  "",
                  "",
                  {"--headless", "--frames", "3"},
                  0,
                  "[Error] [Config] GradeSet.csv is missing or empty"},
        TableCase{"SpiritMaxNotANumber",
                  "variable.csv",
                  "SpiritMax,10,",
                  "SpiritMax,ten,",
                  {"--headless", "--autoplay", "--levels", "1"},
                  1,
                  "\"ten\" is not an integer"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace rf
