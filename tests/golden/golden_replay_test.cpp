// The golden replays: recorded runs (an early level, a smash chain, a revive, a hell stage) whose
// state hashes every second must come out the same. A change that alters play fails here until
// the replays are recorded again on purpose with `make golden`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/Replay.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace rf {
namespace {

std::vector<std::filesystem::path> goldenFiles() {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path dir =
        std::filesystem::path(RINGFALL_SOURCE_DIR) / "tests/golden/replays";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".replay") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class GoldenReplay : public ::testing::TestWithParam<std::filesystem::path> {
  protected:
    void TearDown() override { Statics::resetAll(); }
};

TEST_P(GoldenReplay, PlaysAsRecorded) {
    std::string error;
    const auto file = ReplayFile::read(GetParam(), &error);
    ASSERT_TRUE(file) << error;
    ASSERT_FALSE(file->hashes.empty()) << "a golden replay without hashes checks nothing";
    ASSERT_GE(file->frames, 0) << "a golden replay must have ended cleanly";
    PlatformLog::setQuiet(true);
    const ReplayCheck check = replayHeadless(*file, nullptr);
    PlatformLog::setQuiet(false);
    EXPECT_TRUE(check.matches())
        << GetParam().filename() << ": " << check.mismatch
        << "\nIf this change of play is intended, record the golden replays again "
           "(make golden) and commit them with the change.\n"
        << ::testing::PrintToString(check.lines);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenReplay, ::testing::ValuesIn(goldenFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& row) {
                             return row.param.stem().string();
                         });

TEST(GoldenReplays, EveryScenarioIsThere) {
    std::vector<std::string> names;
    for (const auto& f : goldenFiles())
        names.push_back(f.stem().string());
    for (const char* wanted : {"early_level", "smash_chain", "revive", "hell_stage"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
}

}  // namespace
}  // namespace rf
