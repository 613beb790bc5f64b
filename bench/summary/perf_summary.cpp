// One table of the game's performance goals. Every figure is measured in this run beside its
// yardstick (the frame budget, a short tower, a bare window, a plain settings file), so a loaded
// machine moves both and the ratio stays meaningful. `make bench` prints it last.
//
//   build/release/bench/perf_summary             (the window parts use SDL's offscreen driver
//                                                 when there is no display)
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "../game_rig.h"
#include "../physics_tower.h"
#include "../prefs_compare.h"
#include "app/autoplay/Autoplay.h"
#include "platform/log.h"

// Takes each figure in turn and prints them as one table at the end. Simulation, physics, drawing,
// tower building and preference writes are timed inside this process, while start-up time and peak
// memory come from child programs started by runChild and watched through pipes and /proc. The
// measuring functions hand back plain numbers, which main formats into Row entries beside a goal.
// The game keeps its level, play state and preferences in process-wide statics, so each
// measurement builds its own game or rig and lets it go before the next one starts. A missed goal
// shows only in the last column, as the exit code does not change.
extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double msSince(Steady::time_point t0) {
    return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}
// Takes its own copy because sorting reorders it. An even count averages the middle two, so {9, 1,
// 4, 2} gives 3; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
double mean(const std::vector<double>& v) {
    return v.empty() ? 0.0
                     : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// The bot keeps playing the tallest tower: a won level is followed by the same one again.
void stayOnLevel(int level) {
    // Writes only when the level has moved, and both callers do this before they start the clock,
    // so the preference write stays out of the samples.
    if (rf::Base::currentLevel != level) {
        rf::Base::currentLevel = level;
        rf::Prefs::SetInt("currentLevel", level);
    }
}

// Mean time of one fixed step of play (bot, physics, routines), in milliseconds.
double simulationFrameMs(int level) {
    rf::bench::Game game(level);
    game.session->setPlayer(std::make_unique<rf::Autoplay>());
    std::vector<double> steps;
    // The step limit ends the loop even if the bot seldom gets into play; otherwise it stops at
    // 2400 samples.
    for (int i = 0; i < 30000 && steps.size() < 2400; ++i) {
        stayOnLevel(level);
        const auto t0 = Steady::now();
        game.session->step();
        const double t = msSince(t0);
        // The state is read after the step, so steps that end outside play, such as menu steps,
        // are timed but dropped.
        if (rf::mc::stat == rf::mc::PLAYING) steps.push_back(t);
    }
    return mean(steps);
}

// Median over rounds of one physics step (ball resting on the top ring, the tower turning), in
// microseconds, for a tower of `rings` rings; both towers are stepped in turn in every round.
void physicsStepUs(double& shortUs, double& longUs) {
    // Each Tower constructor resets the process-wide statics and sets gravity, so both towers are
    // built before either is stepped.
    rf::bench::Tower small(10), tall(600);
    // One angle per tower, so both turn through the same sequence, 2 degrees a step.
    float a = 0.0f, b = 0.0f;
    std::vector<double> s, l;
    constexpr int kSteps = 4000;
    for (int round = 0; round < 7; ++round) {
        auto t0 = Steady::now();
        for (int i = 0; i < kSteps; ++i)
            rf::bench::stepRestingTurning(small, a);
        // The whole batch is timed and then divided, which keeps clock reads out of the steps: 20
        // ms for 4000 steps is 5 us each.
        s.push_back(msSince(t0) * 1000.0 / kSteps);
        t0 = Steady::now();
        for (int i = 0; i < kSteps; ++i)
            rf::bench::stepRestingTurning(tall, b);
        l.push_back(msSince(t0) * 1000.0 / kSteps);
    }
    shortUs = median(s);
    longUs = median(l);
}

// Mean of a simulated and drawn frame of play in a 540 x 960 window, and the most draw calls
// any of those frames made. False without a GL context.
bool drawnFrame(double& frameMs, long& drawCalls) {
    rf::bench::GameRig rig;
    if (!rig.openWindow()) return false;
    const int level = rf::bench::longestTowerLevel();
    rig.startGame();
    rig.intoRun();
    std::vector<double> frames;
    drawCalls = 0;
    for (int i = 0; i < 3000 && frames.size() < 400; ++i) {
        stayOnLevel(level);
        // intoRun plays up to 600 frames to reach play and then 90 more, none of them timed. The
        // loop then checks the state again, since the run may have ended during those 90.
        if (rf::mc::stat != rf::mc::PLAYING) {
            rig.intoRun();
            continue;
        }
        const auto t0 = Steady::now();
        rig.simulate();
        rig.draw();
        frames.push_back(msSince(t0));
        drawCalls = std::max(drawCalls, rig.renderer->drawCallsLastFrame());
    }
    frameMs = mean(frames);
    // Also false when no frame of play was sampled, in which case frameMs is 0.
    return !frames.empty();
}

// Median time of 300 builds in milliseconds. Clearing the tower steps the session, so it happens
// before the clock starts, and level and stamina are set again for each build.
double createLevelMs(int level) {
    rf::bench::Game game(level);
    rf::Base* base = rf::Base::Instance();
    std::vector<double> t;
    for (int i = 0; i < 300; ++i) {
        game.clearTower();
        rf::Base::currentLevel = level;
        rf::Base::currentSpirit = 5;
        const auto t0 = Steady::now();
        base->CreateLevel();
        t.push_back(msSince(t0));
    }
    return median(t);
}

// A child process: the time from its start to the first output line beginning with `marker`
// (negative when it never came) and its peak resident memory in MiB. The peak is read from the
// child's own /proc entry while it runs (the rusage of a spawned child also counts the parent's
// memory it was cloned from); the child's stdin closes once the marker is seen, which is when the
// bare window leaves. Beside the peak, where the memory was at the sample that found the most
// resident: mapped files (the code of the game, its libraries and the driver) and anonymous memory
// (heaps, buffers, stacks).
struct ChildRun {
    double toMarkerMs = -1.0;
    double peakMiB = 0.0;
    double fileMiB = 0.0, anonMiB = 0.0;
    int status = -1;
};

void sampleMemory(pid_t pid, ChildRun& r) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double hwm = 0, rss = 0, anon = 0, file = 0;
    while (in >> key) {
        double kb = 0;
        if (key == "VmHWM:" || key == "VmRSS:" || key == "RssAnon:" || key == "RssFile:") in >> kb;
        if (key == "VmHWM:") hwm = kb / 1024.0;
        if (key == "VmRSS:") rss = kb / 1024.0;
        if (key == "RssAnon:") anon = kb / 1024.0;
        if (key == "RssFile:") file = kb / 1024.0;
        in.ignore(1 << 20, '\n');
    }
    if (rss >= r.fileMiB + r.anonMiB) r.fileMiB = file, r.anonMiB = anon;
    r.peakMiB = std::max(r.peakMiB, hwm);
}

ChildRun runChild(const std::vector<std::string>& args, const char* marker) {
    ChildRun r;
    int out[2], in[2];
    if (pipe(out) != 0) return r;
    if (pipe(in) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = Steady::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    if (rc != 0) {
        close(out[0]);
        close(in[1]);
        return r;
    }
    std::string line;
    char buf[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        sampleMemory(pid, r);
        if (ready <= 0) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            if (r.toMarkerMs < 0 && line.rfind(marker, 0) == 0) {
                r.toMarkerMs = msSince(t0);
                sampleMemory(pid, r);
                if (in[1] >= 0) close(in[1]);
                in[1] = -1;
            }
            line.clear();
        }
    }
    close(out[0]);
    if (in[1] >= 0) close(in[1]);
    waitpid(pid, &r.status, 0);
    return r;
}

// One table line with its cells already formatted; "-" stands for a cell that does not apply.
// Skipped figures that still get a row carry holds as false and print "no".
struct Row {
    std::string figure, value, yardstick, ratio, goal;
    bool holds;
};

std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    rf::PlatformLog::setQuiet(true);
    std::vector<Row> rows;
    const int level = rf::bench::longestTowerLevel();
    const std::string tower = "level " + std::to_string(level + 1);

    const double sim = simulationFrameMs(level);
    rows.push_back({"simulation frame, tallest tower (" + tower + ")", fmt("%.4f ms", sim),
                    fmt("%.2f ms", kFrameBudgetMs), fmt("%.4f", sim / kFrameBudgetMs), "<= 0.003",
                    sim / kFrameBudgetMs <= 0.003});

    double shortUs = 0, longUs = 0;
    physicsStepUs(shortUs, longUs);
    rows.push_back({"physics step, 600-ring tower", fmt("%.2f us", longUs),
                    fmt("%.2f us (10 rings)", shortUs), fmt("%.2f", longUs / shortUs), "<= 1.5",
                    longUs / shortUs <= 1.5});

    double frameMs = 0;
    long calls = 0;
    if (drawnFrame(frameMs, calls)) {
        rows.push_back({"drawing + simulation, 540 x 960", fmt("%.3f ms", frameMs),
                        fmt("%.2f ms", kFrameBudgetMs), fmt("%.3f", frameMs / kFrameBudgetMs),
                        "<= 0.08", frameMs / kFrameBudgetMs <= 0.08});
        rows.push_back({"draw calls in that frame (most)", std::to_string(calls), "-", "-", "<= 60",
                        calls <= 60});
    } else {
        rows.push_back({"drawing + simulation, 540 x 960", "skipped (no GL context)", "-", "-",
                        "<= 0.08", false});
    }

    const double build = createLevelMs(level);
    rows.push_back(
        {"CreateLevel, tallest tower", fmt("%.3f ms", build), "-", "-", "<= 0.5 ms", build <= 0.5});

    const rf::bench::BenchDir dir;
    const std::string profile = (dir / "profile.sqlite").string();
    std::vector<double> game, bare, bareMem, bareFile, bareAnon;
    for (int i = 0; i < 7; ++i) {
        ChildRun b = runChild({RF_BARE_WINDOW_PATH}, "swapped");
        ChildRun g = runChild(
            {RF_RINGFALL_PATH, "--timings", "--seconds", "0", "--profile", profile}, "start:");
        if (b.toMarkerMs >= 0) {
            bare.push_back(b.toMarkerMs);
            bareMem.push_back(b.peakMiB);
            bareFile.push_back(b.fileMiB);
            bareAnon.push_back(b.anonMiB);
        }
        if (g.toMarkerMs >= 0) game.push_back(g.toMarkerMs);
    }
    if (!game.empty() && !bare.empty()) {
        const double extra = median(game) - median(bare);
        rows.push_back({"start to first menu frame, minus bare window", fmt("%.1f ms", extra),
                        fmt("%.1f ms (bare window)", median(bare)),
                        fmt("game %.1f ms", median(game)), "<= 40 ms", extra <= 40.0});
    } else {
        rows.push_back(
            {"start to first menu frame", "skipped (no window)", "-", "-", "<= 40 ms", false});
    }
    ChildRun session = runChild(
        {RF_RINGFALL_PATH, "--autoplay", "--seconds", "30", "--profile", profile}, "start:");
    if (session.peakMiB > 0 && !bareMem.empty()) {
        const double extra = session.peakMiB - median(bareMem);
        rows.push_back({"peak RSS, 30 s window session, minus bare window", fmt("%.1f MiB", extra),
                        fmt("%.1f MiB (bare window)", median(bareMem)),
                        fmt("game %.1f MiB", session.peakMiB), "<= 25 MB",
                        extra * 1.048576 <= 25.0});
    }
    // Not a row of the table: how much of the memory above the bare window is the driver's first
    // draw, which the swap alone never pays. The first run compiles and keeps its program, as the
    // game's first start does, and is not counted.
    std::vector<double> drawnMem, drawnFile, drawnAnon;
    const std::string drawnProgram = (dir / "bare_program.bin").string();
    for (int i = 0; i < 4; ++i) {
        ChildRun d = runChild({RF_BARE_WINDOW_PATH, "--draw", drawnProgram}, "swapped");
        if (i > 0 && d.toMarkerMs >= 0) {
            drawnMem.push_back(d.peakMiB);
            drawnFile.push_back(d.fileMiB);
            drawnAnon.push_back(d.anonMiB);
        }
    }

    {
        auto prefs = rf::Prefs::openFile(dir / "prefs.db");
        rf::bench::fillProfile(*prefs);
        rf::bench::RewriteFileStore plain(dir / "prefs.txt");
        rf::bench::fillPlainStore(plain);
        // Ours is the mean of every write, not a median of rounds: the profile's WAL is
        // checkpointed every few thousand writes (a few syncs at once), and that cost belongs in
        // the figure at its share. 28 000 writes span several checkpoints.
        std::vector<double> theirs;
        double oursMs = 0.0;
        constexpr int kRounds = 7, kOursPerRound = 4000;
        int coins = 0;
        for (int round = 0; round < kRounds; ++round) {
            auto t0 = Steady::now();
            for (int i = 0; i < 100; ++i)
                plain.setInt("counter0", ++coins);
            theirs.push_back(msSince(t0) * 1000.0 / 100);
            t0 = Steady::now();
            for (int i = 0; i < kOursPerRound; ++i)
                prefs->setInt("counter0", ++coins);
            oursMs += msSince(t0);
        }
        const double ours = oursMs * 1000.0 / (kRounds * kOursPerRound);
        const double ratio = median(theirs) / ours;
        rows.push_back({"rewrite-whole-file + fsync / one profile write", fmt("%.2f us", ours),
                        fmt("%.1f us (file + fsync)", median(theirs)), fmt("%.1f", ratio), ">= 30",
                        ratio >= 30.0});
    }

    std::string load;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("\nperformance summary (%s tower, %s; load average %s)\n", tower.c_str(),
                RINGFALL_BUILD_TYPE, load.c_str());
    std::printf("| %-50s | %-24s | %-26s | %-16s | %-9s | %-5s |\n", "figure", "measured",
                "yardstick", "ratio", "goal", "holds");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(26, '-').c_str(),
                std::string(28, '-').c_str(), std::string(18, '-').c_str(),
                std::string(11, '-').c_str(), std::string(7, '-').c_str());
    for (const Row& r : rows) {
        std::printf("| %-50s | %-24s | %-26s | %-16s | %-9s | %-5s |\n", r.figure.c_str(),
                    r.value.c_str(), r.yardstick.c_str(), r.ratio.c_str(), r.goal.c_str(),
                    r.holds ? "yes" : "no");
    }
    if (session.peakMiB > 0 && !drawnMem.empty() && !bareMem.empty()) {
        std::printf(
            "\nfor reference, not a goal: a bare window that also draws one lit, textured quad "
            "peaks at %.1f MiB (%.1f above the bare window); the session is %.1f MiB above "
            "that\n",
            median(drawnMem), median(drawnMem) - median(bareMem),
            session.peakMiB - median(drawnMem));
        std::printf(
            "at their highest, mapped files (code) / anonymous memory (heaps, buffers): "
            "session %.1f / %.1f MiB, bare window %.1f / %.1f, drawing bare window "
            "%.1f / %.1f\n",
            session.fileMiB, session.anonMiB, median(bareFile), median(bareAnon), median(drawnFile),
            median(drawnAnon));
    }
    return 0;
}
