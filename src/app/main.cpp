// Ringfall's command line: the game in a window, or headless runs (autoplay, level dumps,
// screenshots). Without a display the window run falls back to a headless autoplay run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/DifficultyReport.h"
#include "app/autoplay/GameSession.h"
#include "app/autoplay/Replay.h"
#include "app/autoplay/command_line.h"
#include "app/autoplay/level_dump.h"
#include "app/replay_command.h"
#include "app/window_app.h"
#include "data/CSV.h"
#include "data/Config.h"
#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/saturate.h"
#include "scene/GameScene.h"

namespace {

// The one set of choices every run works from: parseOptions fills it from the arguments, main
// adjusts it (--hell turns on headless and autoplay, a missing seed is drawn) and the run
// functions read it. Where no value was given, the default stands outside the option's valid
// range: -1 for the dumps, since 0 is a real level, 0 for hell and jobs, which start at 1, and
// -1.0 for seconds. The seed and the level range have flags of their own, because no value of
// theirs could mean "not given".
struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = 3;
    int frames = 300;
    bool framesGiven = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string profile;
    std::string assets;
    int dumpLevel = -1;
    int dumpHell = -1;
    std::string screenshotDir;
    bool fullscreen = false;
    rf::PlayerModel player = rf::PlayerModel::expert();
    std::vector<rf::PlayerModel> reportPlayers;  // --player given for the report, in order
    int hell = 0;
    bool difficultyReport = false;
    int tries = 10;
    int levelFrom = 1, levelTo = 300;
    bool rangeGiven = false;
    int jobs = 0;
    std::string reportDir = "docs/difficulty";
    std::string record;  // --record FILE
    std::string replay;  // --replay FILE
    double seconds = -1.0;
    bool timings = false;
};

// Goes to standard output, both for --help and after an unknown option. Nothing ties this text to
// parseOptions or to the defaults in Options (300 frames, 3 levels, 10 tries), so a change there
// has to be repeated here by hand.
void usage() {
    std::puts(
        "usage: ringfall [options]\n"
        "  (no options)         play in a window\n"
        "  --fullscreen         play full screen\n"
        "  --seconds N          close the window after N seconds\n"
        "  --timings            print how long each start-up phase took\n"
        "  --headless           run without a window: load, run frames and report\n"
        "  --frames N           frames of a headless run (default 300)\n"
        "  --autoplay           let the bot play (headless: one line per level)\n"
        "  --levels N           levels the bot plays (default 3), or attempts at a hell stage\n"
        "  --player MODEL       who the bot plays like: expert (default), casual, novice, random\n"
        "  --hell N             headless: the bot plays hell stage N, one line per attempt\n"
        "  --difficulty-report  play every level of --levels A-B --tries N times for each "
        "--player\n"
        "                       (all four when none is given) and write DIR/difficulty.csv and "
        ".svg\n"
        "  --tries N            attempts per level and player in the report (default 10)\n"
        "  --jobs N             processes the report plays in (default: the machine's cores)\n"
        "  --out DIR            folder of the report (default docs/difficulty)\n"
        "  --seed S             seed of the random generator\n"
        "  --profile PATH       preference store file (default: the user's data folder)\n"
        "  --assets DIR         assets folder\n"
        "  --dump-level N       print the tower of level N (0 is the first level) and exit\n"
        "  --dump-hell N        print the tower of hell stage N and exit\n"
        "  --screenshot DIR     write menu, shop, run, fail and finish pictures to DIR and exit\n"
        "  --record FILE        record the run (window or headless) into FILE\n"
        "  --replay FILE        play FILE back: in a window to watch, with --headless to check\n"
        "  --help               this text");
}

// The shared range for plain counts, 0 to 1000000. Zero is let through because some callers need
// it, such as --dump-level 0. Options that must be at least 1, like --tries, --jobs and --hell,
// call intValue with their own bounds instead.
int intArg(const char* what, const char* v) {
    return rf::cli::intValue(what, v, 0, 1000000);
}

// Reads the arguments from left to right, so a repeated option keeps its last value; --player
// alone also collects every value. An unknown option returns false with its message already
// printed, while a bad or absent value throws UsageError, which parse turns into the same false.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            // Moves i onto the value, so the loop does not go on to read it as an option. The
            // bound is checked first: an option standing last on the line has nothing after it to
            // take.
            if (i + 1 >= argc) throw rf::cli::UsageError(std::string(what) + " needs a value");
            return argv[++i];
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--levels") {
            // N, or a range A-B for the report.
            const std::string v = next("--levels");
            const size_t dash = v.find('-');
            // A dash at position 0 is a sign, not a range: "-5" goes whole to intArg, which
            // refuses it. "5-12" has its dash at 1 and splits into 5 and 12.
            if (dash != std::string::npos && dash > 0) {
                o.levelFrom = intArg("--levels", v.substr(0, dash).c_str());
                // Everything after the first dash must be one number, so "5-" (empty text) and
                // "3-7-9" (the rest is "7-9") are both refused here.
                o.levelTo = intArg("--levels", v.substr(dash + 1).c_str());
                // intArg accepts 0, but levels in a range are counted from 1 as the player sees
                // them, so the lower bound is checked here along with the order of the two ends.
                if (o.levelFrom < 1 || o.levelTo < o.levelFrom) {
                    throw rf::cli::UsageError("--levels needs a range A-B with 1 <= A <= B, not '" +
                                              v + "'");
                }
                o.rangeGiven = true;
                // Both ends count: 5-12 gives 8 levels. Only the report uses the ends themselves;
                // a bot run given a range takes just this count.
                o.levels = o.levelTo - o.levelFrom + 1;
            } else {
                o.levels = intArg("--levels", v.c_str());
            }
        } else if (a == "--player") {
            const std::string v = next("--player");
            if (!rf::PlayerModel::byName(v, o.player)) {
                throw rf::cli::UsageError(
                    "--player is one of expert, casual, novice, random, not '" + v + "'");
            }
            // The report plays every model named, in this order, and a model named twice is listed
            // twice. Other bot runs use o.player, which holds the last one named.
            o.reportPlayers.push_back(o.player);
        } else if (a == "--hell") {
            o.hell = rf::cli::intValue("--hell", next("--hell"), 1, 1000);
        } else if (a == "--difficulty-report")
            o.difficultyReport = true;
        else if (a == "--tries")
            o.tries = rf::cli::intValue("--tries", next("--tries"), 1, 100000);
        else if (a == "--jobs")
            o.jobs = rf::cli::intValue("--jobs", next("--jobs"), 1, 256);
        else if (a == "--out")
            o.reportDir = rf::cli::pathValue("--out", next("--out"));
        else if (a == "--seconds")
            o.seconds = intArg("--seconds", next("--seconds"));
        else if (a == "--timings")
            o.timings = true;
        else if (a == "--frames") {
            o.frames = intArg("--frames", next("--frames"));
            o.framesGiven = true;
        } else if (a == "--seed") {
            o.seed = rf::cli::seedValue("--seed", next("--seed"));
            o.seedGiven = true;
        } else if (a == "--profile")
            o.profile = rf::cli::pathValue("--profile", next("--profile"));
        else if (a == "--assets")
            o.assets = next("--assets");
        else if (a == "--dump-level")
            o.dumpLevel = intArg("--dump-level", next("--dump-level"));
        else if (a == "--dump-hell")
            o.dumpHell = intArg("--dump-hell", next("--dump-hell"));
        else if (a == "--screenshot")
            o.screenshotDir = next("--screenshot");
        else if (a == "--record")
            o.record = next("--record");
        else if (a == "--replay")
            o.replay = next("--replay");
        else if (a == "--help" || a == "-h") {
            usage();
            // Leaves at once with code 0, so arguments after --help are never looked at. A bad
            // argument before it has already ended the parsing with the usage code.
            std::exit(0);
        } else {
            std::fprintf(stderr, "ringfall: unknown option %s\n", a.c_str());
            usage();
            return false;
        }
    }
    return true;
}

// The one place where a UsageError is caught; any other exception passes through. The message
// names the option at fault, so the long usage text is left out here, unlike for an unknown
// option.
bool parse(int argc, char** argv, Options& o) {
    try {
        return parseOptions(argc, argv, o);
    } catch (const rf::cli::UsageError& e) {
        std::fprintf(stderr, "ringfall: %s\n", e.what());
        return false;
    }
}

// Prints the tables and the player's values as they stand when it is called. headlessFrames calls
// it after its frames have run, so the figures include whatever those frames changed.
void reportLoad() {
    struct Entry {
        const char* file;
        const rf::CSV* table;
    };
    rf::Config* c = rf::Config::Instance();
    const Entry tables[] = {{"variable.csv", c->vardata()},
                            {"GradeSet.csv", c->basedata()},
                            {"GradeSetHell.csv", c->helldata()},
                            {"skin.csv", c->skindata()},
                            {"pumpin.csv", c->pumpindata()}};
    std::puts("tables:");
    for (const Entry& e : tables) {
        std::printf("  %-17s %d data rows%s\n", e.file, e.table->length,
                    e.table->getCount() == 0 ? " (missing)" : "");
    }
    using rf::Base;
    std::puts("player:");
    // The level counter starts at 0 and is shown from 1. A plain + 1 on the largest int would be
    // undefined behaviour, hence the saturated sum.
    std::printf(
        "  level %d, depth %d, stamina %d, coins %d, diamonds %d, crowns %d, revive money %d, "
        "tickets %d\n",
        rf::saturatedSum(Base::currentLevel, 1), Base::currentDepth, Base::currentSpirit,
        Base::currentCoin, Base::currentDiamond, Base::currentCrown, Base::currentReverseMoney,
        Base::currentTickets);
    std::printf("  skins %s (wearing %d), login days %d\n", Base::strSkin.c_str(),
                Base::currentSkin, Base::loginDays);
}

using BeforeLoad = std::function<void(rf::Session&)>;

// The time measured covers building the session as well as the frames, so a short run mostly shows
// the cost of loading. The session must live until the last line is printed, which still counts
// the objects in its scene.
int headlessFrames(const Options& o, const BeforeLoad& beforeLoad) {
    auto t0 = std::chrono::steady_clock::now();
    auto session = rf::startGameSession({.seed = o.seed, .beforeLoad = beforeLoad});
    session->run(o.frames);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    reportLoad();
    std::printf("ran %d frames (%.1f game seconds) in %.1f ms, %zu objects in the scene\n",
                o.frames, o.frames * rf::Time::kStep, ms, session->scene().objectCount());
    return 0;
}

// Plays o.levels levels, or that many attempts when a hell stage is set. Wins are counted in the
// callback as each report arrives; the returned list gives the number played.
int headlessAutoplay(const Options& o, const BeforeLoad& beforeLoad) {
    rf::AutoplayOptions a;
    a.levels = o.levels;
    a.seed = o.seed;
    a.player = o.player;
    a.hellStage = o.hell;
    a.beforeLoad = beforeLoad;
    // Each line is printed the moment its level ends, so a run cut short still shows what it
    // did; errors (a damaged table) still reach standard error.
    int wins = 0;
    a.onReport = [&wins](const rf::LevelReport& r) {
        std::puts(rf::formatReport(r).c_str());
        // Output to a pipe or a file is normally buffered in blocks, so without the flush a run
        // that is killed would lose lines already finished.
        std::fflush(stdout);
        wins += r.result == "win" ? 1 : 0;
    };
    // Quiet only while the bot plays: the normal log level is restored before the summary, so
    // later messages, such as those about the recording, are not held back.
    rf::PlatformLog::setErrorsOnly(true);
    auto reports = rf::runAutoplay(a);
    rf::PlatformLog::setErrorsOnly(false);
    if (o.hell > 0) {
        // Fewer reports than attempts asked for means that the bot was stopped early, either
        // because the mode is still closed or because the tickets ran out. Neither counts as a
        // failure: the exit code stays 0.
        if (static_cast<int>(reports.size()) < o.levels) {
            std::puts(rf::hellModeOpen() ? "no hell ticket left" : "hell mode opens at level 20");
        }
        std::printf("%d of %zu attempts cleared hell stage %d\n", wins, reports.size(), o.hell);
        return 0;
    }
    std::printf("%d of %zu levels cleared\n", wins, reports.size());
    // Losing levels still exits with 0; only a run that should have played and has no report at
    // all fails. With --levels 0 an empty list is the expected result.
    if (reports.empty() && o.levels > 0) {
        std::fprintf(stderr, "ringfall: the bot could not start a level; see the errors above\n");
        return 1;
    }
    return 0;
}

int difficultyReport(const Options& o) {
    rf::ReportOptions r;
    r.models = o.reportPlayers;
    if (r.models.empty()) {
        r.models = {rf::PlayerModel::expert(), rf::PlayerModel::casual(), rf::PlayerModel::novice(),
                    rf::PlayerModel::swiper()};
    }
    r.tries = o.tries;
    // Only a range A-B changes what the report covers. A plain --levels 50 leaves it at 1 to 300,
    // because rangeGiven stays false.
    r.from = o.rangeGiven ? o.levelFrom : 1;
    r.to = o.rangeGiven ? o.levelTo : 300;
    // hardware_concurrency may return 0 when the number of cores is unknown; the max keeps at
    // least one worker.
    r.workers =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A fixed seed rather than one from the clock, so two reports with the same options start from
    // the same seed and can be compared.
    r.seed = o.seedGiven ? o.seed : 1;
    r.progress = true;
    return rf::runDifficultyReport(r, o.reportDir);
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options o;
    if (!parse(argc, argv, o)) return rf::cli::kUsageExit;
    if (!o.assets.empty()) rf::Resources::setAssetsDir(o.assets);
    // A replay brings its own profile, seed and clock; the player's profile is never opened.
    if (!o.replay.empty())
        return rf::replayCommand(o.replay, o.headless || !rf::displayAvailable(), o.fullscreen);
    // Returns before any profile is opened or recording made, so --profile and --record have no
    // effect on a report.
    if (o.difficultyReport) return difficultyReport(o);  // every try has a fresh profile of its own
    if (o.hell > 0) o.headless = o.autoplay = true;
    // True for the runs that must leave the player's data alone. It also decides that no log file
    // is set up and that the default seed is fixed.
    const bool scratchProfile = o.dumpLevel >= 0 || o.dumpHell >= 0 || !o.screenshotDir.empty();
    std::filesystem::path profile = o.profile.empty()
                                        ? rf::Resources::persistentDataPath() / "profile.sqlite"
                                        : std::filesystem::path(o.profile);
    // Dumps and screenshots never write a profile: they read the one named by --profile, if
    // any, into memory and leave the file as it was.
    auto openProfile = [&] {
        rf::Prefs::setCurrent(!scratchProfile     ? rf::Prefs::openFile(profile)
                              : o.profile.empty() ? rf::Prefs::openInMemory()
                                                  : rf::Prefs::openSnapshot(profile));
    };
    if (!scratchProfile) {
        // Warnings and errors of a game on a real profile also go to a bounded log file beside
        // it, from the start: the profile itself may be opened later, on another thread.
        std::error_code ec;
        // A bare name such as --profile test.sqlite has no parent folder, so there is nothing to
        // create and the log lands in the current directory. A folder that cannot be created only
        // sets ec, and the run goes on.
        if (profile.has_parent_path())
            std::filesystem::create_directories(profile.parent_path(), ec);
        rf::PlatformLog::setLogFile(profile.parent_path() / "ringfall.log");
    }
    // A window game opens its profile on the worker that builds its scene, while the window and
    // its GL context come up (a profile open syncs its last-good copy to the disk); every other
    // run opens it here.
    const bool windowed = !scratchProfile && !o.headless && rf::displayAvailable();
    // From here on a profile is in use, except in a window run, where openProfile is handed to
    // runWindowGame. Code between here and that call must not count on the player's profile being
    // open.
    if (!windowed) openProfile();
    if (!o.seedGiven) {
        // Dumps are reproducible by default; play draws a new game each time.
        o.seed = scratchProfile ? 1
                                : static_cast<uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count());
    }
    rf::Random::seed(o.seed);
    rf::initialiseGame();

    // These three runs return before the recording is set up, so they leave no replay behind. When
    // several are given, the level dump wins over the hell dump, and that over the screenshots.
    if (o.dumpLevel >= 0) return rf::dumpLevel(o.dumpLevel, false);
    if (o.dumpHell >= 0) return rf::dumpLevel(o.dumpHell, true);
    if (!o.screenshotDir.empty())
        return rf::writeScreenshots(o.screenshotDir, o.seedGiven ? o.seed : 7);

    // Every run keeps a replay until it ends cleanly (--record FILE keeps it in any case).
    std::string madeBy = "made by: ringfall";
    // Keeps the command in the replay's notes, for example "made by: ringfall --seed 5 --levels
    // 2". Arguments are joined by single spaces without quotes, so a path containing spaces cannot
    // be told apart from two arguments.
    for (int i = 1; i < argc; ++i)
        madeBy += std::string(" ") + argv[i];
    const std::filesystem::path replays = profile.parent_path() / "replays";
    // Must come before the new recording starts: that one writes last.replay in the same folder,
    // and would take the place of the file a crash left there.
    const std::string crash = rf::RunRecording::keepCrashLeftover(replays);
    if (!crash.empty()) std::fprintf(stderr, "ringfall: %s\n", crash.c_str());
    std::vector<std::string> notes{madeBy};
    // The same test that leads to the window below. A run that falls back to headless for want of
    // a display must not carry the note, since a replay would then install adverts the run never
    // had.
    if (!o.headless && rf::displayAvailable()) notes.push_back(rf::kHouseAdvertsNote);
    rf::RunRecording recording(o.record, replays, o.seed, notes);
    const BeforeLoad record = [&recording](rf::Session& s) { recording.attach(s); };
    // Every run from here on returns through this, as it ends the recording and settles whether
    // the file is kept. Its argument is evaluated first, so the run is over by then; the exit code
    // passes through unchanged.
    auto finish = [&recording](int rc) {
        const std::string kept = recording.end();
        if (!kept.empty()) std::fprintf(stderr, "ringfall: %s\n", kept.c_str());
        return rc;
    };

    if (!o.headless) {
        if (!rf::displayAvailable()) {
            std::puts(
                "ringfall: no display found; playing three levels headless with the autoplay bot "
                "instead");
            o.autoplay = true;
            if (o.levels <= 0) o.levels = 3;
        } else {
            // The two callbacks refer to locals of main (the options, the profile path, the
            // recording), which stay alive for the whole call but no longer.
            return finish(rf::runWindowGame(
                {.fullscreen = o.fullscreen,
                 .autoplay = o.autoplay,
                 .seed = o.seed,
                 .seconds = o.seconds,
                 .timings = o.timings,
                 .since = started,
                 // kept beside the profile, like the rest of the player's data
                 .programFile =
                     std::filesystem::absolute(profile).replace_filename("gl_programs.bin"),
                 .openProfile = openProfile,
                 .beforeLoad = record}));
        }
    }
    std::printf("ringfall %s, profile %s\n", RINGFALL_VERSION, profile.c_str());
    // Also reached by the fallback without a display, which has just set autoplay. With the bot
    // playing, --frames is not used; the number of levels sets the length of the run.
    if (o.autoplay) return finish(headlessAutoplay(o, record));
    return finish(headlessFrames(o, record));
}
