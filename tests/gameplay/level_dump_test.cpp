// The level dump builds every level and hell stage the game ships.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/autoplay/level_dump.h"
#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "scene/GameScene.h"
#include "support/harness.h"

namespace rf {
namespace {

// Passes dumpLevel a temporary file, then rewinds it and reads it all back. The status check is an
// EXPECT, so a failed dump is recorded and whatever text it wrote is still returned.
std::string dumpText(int n, bool hell) {
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(dumpLevel(n, hell, f), 0);
    std::rewind(f);
    std::string out;
    char buf[4096];
    size_t got;
    // The last read is usually short, so only the bytes just read are appended and not the whole
    // buffer.
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, got);
    std::fclose(f);
    return out;
}

TEST(LevelDumpSlow, EveryLevelAndHellStageBuilds) {
    test::Harness h;
    initialiseGame();
    // Levels count from 0, so this covers 0 to 299, while hell stages count from 1 and include the
    // last one.
    for (int level = 0; level < 300; ++level) {
        const std::string text = dumpText(level, false);
        EXPECT_NE(text.find("ring.finish"), std::string::npos) << "level " << level;
        EXPECT_NE(text.find("clipped"), std::string::npos) << "level " << level;
    }
    const int stages = Config::Instance()->helldata()->length;
    for (int stage = 1; stage <= stages; ++stage) {
        EXPECT_NE(dumpText(stage, true).find("ring.finish"), std::string::npos) << "hell " << stage;
    }
    // The log is checked once after all the builds, so an error line found here does not say which
    // level caused it.
    for (const std::string& line : Debug::logList())
        EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
}

TEST(LevelDump, NamesEveryEntryWithItsHeightAndYaw) {
    test::Harness h;
    initialiseGame();
    const std::string text = dumpText(4, false);  // level 5 on screen: a boost on layer 1 at 270
    EXPECT_NE(text.find("level 4 (shown as 5, row 5)"), std::string::npos) << text;
    EXPECT_NE(text.find("    0  FirstPlatform"), std::string::npos) << text;
    EXPECT_NE(text.find("layer   1  boost          at (0.00, -10.00, -4.00)"), std::string::npos)
        << text;
    EXPECT_EQ(dumpLevel(99, true, stdout), 2);  // no such hell stage
}

}  // namespace
}  // namespace rf
