// Ringfall's command line. Without a window (for now, and always with --headless) the program
// loads the tables and the profile, runs the scene for a number of frames and reports what it
// loaded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "scene/GameScene.h"

namespace {

struct Options {
    bool headless = true;
    int frames = 300;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string profile;
    std::string assets;
};

void usage() {
    std::puts(
        "usage: ringfall [options]\n"
        "  --headless         run without a window\n"
        "  --frames N         frames to run headless (default 300)\n"
        "  --seed S           seed of the random generator\n"
        "  --profile PATH     preference store file (default: the user's data folder)\n"
        "  --assets DIR       assets folder\n"
        "  --help             this text");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ringfall: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = std::atoi(next("--frames"));
        } else if (a == "--seed") {
            o.seed = std::strtoull(next("--seed"), nullptr, 10);
            o.seedGiven = true;
        } else if (a == "--profile") {
            o.profile = next("--profile");
        } else if (a == "--assets") {
            o.assets = next("--assets");
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "ringfall: unknown option %s\n", a.c_str());
            usage();
            return false;
        }
    }
    return true;
}

void reportTables() {
    struct Entry {
        const char* file;
        const rf::CSV* table;
    };
    rf::Config* c = rf::Config::Instance();
    const Entry tables[] = {{"variable.csv", c->vardata()},    {"GradeSet.csv", c->basedata()},
                            {"GradeSetHell.csv", c->helldata()}, {"skin.csv", c->skindata()},
                            {"pumpin.csv", c->pumpindata()}};
    for (const Entry& e : tables) {
        std::printf("  %-17s %d data rows%s\n", e.file, e.table->length,
                    e.table->getCount() == 0 ? " (missing)" : "");
    }
    std::printf("  tuning: SpiritMax %d, RespiritTime %d s, EnterUseSpirit %d, FinishGiveSpirit %d\n",
                rf::Config::var(rf::Config::SpiritMax), rf::Config::var(rf::Config::RespiritTime),
                rf::Config::var(rf::Config::EnterUseSpirit),
                rf::Config::var(rf::Config::FinishGiveSpirit));
}

void reportProfile() {
    using rf::Base;
    std::printf("  level %d (cleared %d), depth %d\n", Base::currentLevel + 1, Base::currentLevel,
                Base::currentDepth);
    std::printf("  stamina %d, coins %d, diamonds %d, crowns %d, revive money %d, tickets %d\n",
                Base::currentSpirit, Base::currentCoin, Base::currentDiamond, Base::currentCrown,
                Base::currentReverseMoney, Base::currentTickets);
    std::printf("  skins %s (wearing %d), login days %d, first launch %s\n", Base::strSkin.c_str(),
                Base::currentSkin, Base::loginDays, Base::firstTime.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (!o.assets.empty()) rf::Resources::setAssetsDir(o.assets);
    std::filesystem::path profile = o.profile.empty()
                                        ? rf::Resources::persistentDataPath() / "profile.sqlite"
                                        : std::filesystem::path(o.profile);
    rf::Prefs::setCurrent(rf::Prefs::openFile(profile));
    rf::Random::seed(o.seedGiven ? o.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now()
                                                             .time_since_epoch()
                                                             .count()));
    rf::initialiseGame();

    std::printf("ringfall %s, headless (the window arrives in a later version)\n", RINGFALL_VERSION);
    std::printf("assets:  %s\n", rf::Resources::assetsDir().c_str());
    std::printf("profile: %s\n", profile.c_str());

    rf::Engine engine(std::make_shared<rf::ScriptedInput>());
    engine.scene().setBuilder(rf::buildGameScene);
    auto t0 = std::chrono::steady_clock::now();
    engine.scene().load();
    engine.run(o.frames);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();

    std::puts("tables:");
    reportTables();
    std::puts("player:");
    reportProfile();
    std::printf("ran %d frames (%.1f game seconds) in %.1f ms, %zu objects in the scene\n",
                o.frames, o.frames * rf::Time::kStep, ms, engine.scene().objectCount());
    if (!rf::Debug::logList().empty()) {
        std::puts("log:");
        for (const auto& line : rf::Debug::logList()) std::printf("  %s\n", line.c_str());
    }
    return 0;
}
