// Writes the seed inputs the shipped tables cannot give: a profile file as the game leaves it,
// and a key/value stream for the bot target. Run by tools/fuzz.sh before the fuzzers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds PROFILE_CORPUS_DIR BOT_CORPUS_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    rf::PlatformLog::setQuiet(true);
    const fs::path work = fs::path(argv[1]) / "work";
    fs::create_directories(work);
    {
        auto p = rf::Prefs::openFile(work / "profile.sqlite");
        p->setInt("currentLevel", 4);
        p->setInt("currentSpirit", 7);
        p->setString("strSkin", "11000000000000000000");
        p->setString("strMaterial", "0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0");
        p->setString("LastSpiritAddTime", "2026-06-15   09:30:00");
        p->setFloat("2018.11.7GiftTimePass", 12.5f);
    }
    fs::copy_file(work / "profile.sqlite", fs::path(argv[1]) / "seed-profile.sqlite",
                  fs::copy_options::overwrite_existing);
    fs::remove_all(work);
    fs::create_directories(argv[2]);
    // key index, type (0 int, 1 float, 2 text), value: level 4 with 7 stamina, then a clock text.
    const std::string bot =
        std::string("\x00\x00\x00\x00\x00\x04", 6) + std::string("\x02\x00\x00\x00\x00\x07", 6) +
        std::string("\x26\x02", 2) + "2026-06-15   09:30:00" + std::string(1, '\0');
    std::ofstream(fs::path(argv[2]) / "seed-level4", std::ios::binary) << bot;
    return 0;
}
