/*
 * Plays every level of a range with simulated players and turns their wins and deaths into a CSV
 * table, an SVG chart and a printed summary. The work is cut into jobs of one model on one level,
 * played either in forked worker processes that send text lines back through pipes, or one after
 * another in this process. Each try gets its own profile and a seed derived from the options, so a
 * job plays alike wherever it runs. Results meet in a map keyed by model index and level, and the
 * writers rely on the order this gives.
 */
#include "app/autoplay/DifficultyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#define RF_REPORT_FORKS 1
#endif

#include "app/autoplay/GameSession.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace rf {

namespace {

// One SplitMix64 step. It spreads a small change of the input over all 64 bits, so neighbouring
// levels or attempts get unrelated seeds. Unsigned overflow wraps by definition, and the function
// relies on it.
uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Chains seed, name, level and attempt through mix. The model counts by its name, not by its place
// in the list, so adding or reordering models leaves the tries of the others as they were.
// Changing the order of the steps changes every reported number.
uint64_t trySeed(uint64_t seed, const std::string& model, int level, int attempt) {
    uint64_t h = mix(seed);
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the seed
    // would differ between platforms.
    for (char c : model)
        h = mix(h ^ static_cast<unsigned char>(c));
    h = mix(h ^ static_cast<uint64_t>(level));
    // Widened before the shift, because shifting a 32-bit int by 32 is undefined.
    return mix(h ^ (static_cast<uint64_t>(attempt) << 32));
}

// All tries of one model on one level. `model` is an index into ReportOptions::models; it also
// orders the results and stands for the name on the pipe.
struct Job {
    size_t model;
    int level;
};

LevelStats measureLevel(const ReportOptions& o, const Job& job) {
    const PlayerModel& m = o.models[job.model];
    LevelStats st;
    st.level = job.level;
    st.model = m.name;
    double frames = 0;
    for (int t = 0; t < o.tries; ++t) {
        const TryResult r = playTry(job.level, m, trySeed(o.seed, m.name, job.level, t));
        ++st.tries;
        st.type = r.type;
        frames += static_cast<double>(r.frames);
        // A try that ran out of frames is not won either, so it is counted with the deaths, and
        // the ten buckets add up to tries minus clears.
        if (r.won) {
            ++st.clears;
        } else {
            // With 21 layers the span is 20: layer 7 gives 70 / 20 = 3, the fourth bucket, and
            // layer 20 gives 10, which is clamped to 9. The lower bound of 1 avoids dividing by
            // zero when there are no layers or a single one.
            const int span = std::max(1, r.layers - 1);
            const int tenth = std::clamp(r.reachedLayer * 10 / span, 0, 9);
            ++st.deathsByTenth[static_cast<size_t>(tenth)];
        }
    }
    st.meanFrames = st.tries > 0 ? frames / st.tries : 0;
    return st;
}

std::string encode(size_t model, const LevelStats& s) {
    std::ostringstream out;
    out << model << ' ' << s.level << ' ' << s.type << ' ' << s.tries << ' ' << s.clears << ' '
        << s.meanFrames;
    for (int d : s.deathsByTenth)
        out << ' ' << d;
    out << '\n';
    return out.str();
}

// Returns false for a line that is too short or names an unknown model. `s` may be half filled by
// then, so the caller must drop it.
bool decode(const std::string& line, const ReportOptions& o, size_t& model, LevelStats& s) {
    std::istringstream in(line);
    if (!(in >> model >> s.level >> s.type >> s.tries >> s.clears >> s.meanFrames)) return false;
    for (int& d : s.deathsByTenth) {
        if (!(in >> d)) return false;
    }
    if (model >= o.models.size()) return false;
    s.model = o.models[model].name;
    return true;
}

// The carriage return rewrites one line on stderr, which keeps stdout for the summary. Integer
// division rounds down, so 199 of 200 shows 99% and 100% appears only at the end.
void showProgress(const ReportOptions& o, size_t done, size_t total) {
    if (!o.progress) return;
    std::fprintf(stderr, "\rdifficulty report: %zu of %zu level runs (%d tries each), %3zu%%", done,
                 total, o.tries, total ? done * 100 / total : 100);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

// The order matters: FreshProfile swaps in an empty in-memory store, the settings go into that
// store, and only then is the scene built from it. As `profile` is declared first it is destroyed
// last, so the statics are reset after the session has gone. The stored level counts from 0, hence
// level - 1.
TryResult playTry(int level, const PlayerModel& model, uint64_t seed, int maxFrames) {
    FreshProfile profile;
    // A player who stands at this level with stamina to spare and has seen the swipe hint.
    Prefs::SetInt("currentLevel", std::max(0, level - 1));
    Prefs::SetInt("currentSpirit", 50);
    Prefs::SetInt("isFirstPlay", 0);
    auto session = startGameSession({.seed = seed});
    // One seed drives both the game and the player, so a try can be repeated from its level, model
    // and seed.
    session->setPlayer(std::make_unique<Autoplay>(model, seed));
    TryResult r;
    bool inRun = false;
    // With the default of 5400 frames of play the loop stops after 7200 steps. A run that never
    // reaches PLAYING then comes back as not won, with 0 frames.
    const long limit = 60L * 30 + maxFrames;  // the menu and the start animation come first
    for (long f = 0; f < limit; ++f) {
        session->step();
        if (inRun) ++r.frames;
        const mc::userstat s = mc::stat;
        // Set after the counting line, so the step that first shows PLAYING is not counted itself.
        // Until then EVENT and DEAD are ignored.
        if (!inRun && s == mc::PLAYING) inRun = true;
        // The result is taken from the state, not from the reason for stopping: a win on the very
        // last allowed frame is still a win.
        if (inRun && (s == mc::EVENT || s == mc::DEAD || r.frames >= maxFrames)) {
            r.won = s == mc::EVENT;
            break;
        }
    }
    // Read while the session is still alive. If an instance is missing, the field keeps its 0.
    if (Base* base = Base::Instance()) r.layers = static_cast<int>(base->platforms.size());
    if (mc* ball = mc::Instance()) r.reachedLayer = ball->currentPlayformId;
    r.type = Base::gametype;
    return r;
}

// Tries the worker processes first when more than one is asked for. If they cannot all be started,
// nothing of theirs is used and every job is played here instead. An empty range gives an empty
// result.
std::vector<LevelStats> measureDifficulty(const ReportOptions& o) {
    std::vector<Job> jobs;
    for (int level = o.from; level <= o.to; ++level) {
        for (size_t m = 0; m < o.models.size(); ++m)
            jobs.push_back({m, level});
    }
    // The key sorts by model index and then level, so the output order does not depend on which
    // worker answers first.
    std::map<std::pair<size_t, int>, LevelStats> results;
    PlatformLog::setQuiet(true);
    // More workers than jobs would have nothing to do. The inner max keeps the upper bound at 1
    // for an empty job list, since clamp needs low <= high.
    const int workers = std::clamp(o.workers, 1, std::max(1, static_cast<int>(jobs.size())));
    bool done = false;
#ifdef RF_REPORT_FORKS
    if (workers > 1) {
        // Processes, not threads: the game keeps its state in statics. Worker k plays the jobs
        // k, k + workers, ... and sends one line per job.
        std::fflush(nullptr);
        std::vector<int> fds;
        std::vector<pid_t> pids;
        for (int k = 0; k < workers; ++k) {
            int p[2];
            if (pipe(p) != 0) break;
            // Output was flushed before this loop because a child inherits a copy of the buffers
            // and could print the same text again.
            const pid_t pid = fork();
            if (pid < 0) {
                close(p[0]);
                close(p[1]);
                break;
            }
            // The child must leave through _exit: returning would run the parent's code a second
            // time, and a normal exit would run its static destructors and flush copied buffers.
            // With 3 workers and 8 jobs, worker 1 plays jobs 1, 4 and 7.
            if (pid == 0) {
                close(p[0]);
                for (size_t j = static_cast<size_t>(k); j < jobs.size();
                     j += static_cast<size_t>(workers)) {
                    const std::string line = encode(jobs[j].model, measureLevel(o, jobs[j]));
                    size_t off = 0;
                    // write may accept only part of the line; the loop sends the rest.
                    while (off < line.size()) {
                        const ssize_t n = write(p[1], line.data() + off, line.size() - off);
                        if (n <= 0) _exit(1);
                        off += static_cast<size_t>(n);
                    }
                }
                close(p[1]);
                _exit(0);
            }
            // The parent must give up its write end before the next fork. Otherwise the pipe would
            // stay open after the worker exits and read would never report the end.
            close(p[1]);
            fds.push_back(p[0]);
            pids.push_back(pid);
        }
        // The jobs were dealt out for exactly `workers` processes, so with fewer of them some jobs
        // would never be played.
        if (static_cast<int>(pids.size()) == workers) {
            std::vector<std::string> partial(fds.size());
            size_t open = fds.size();
            while (open > 0) {
                std::vector<pollfd> polls;
                for (int fd : fds)
                    polls.push_back({fd, POLLIN, 0});
                if (poll(polls.data(), polls.size(), -1) < 0) break;
                for (size_t i = 0; i < polls.size(); ++i) {
                    // A hang-up counts as readable: data still in the pipe is read first, and then
                    // read returns 0 to mark the worker as finished.
                    if (fds[i] < 0 || !(polls[i].revents & (POLLIN | POLLHUP))) continue;
                    char buf[4096];
                    const ssize_t n = read(fds[i], buf, sizeof buf);
                    if (n <= 0) {
                        close(fds[i]);
                        fds[i] = -1;
                        --open;
                        continue;
                    }
                    partial[i].append(buf, static_cast<size_t>(n));
                    size_t nl;
                    // One read can bring several lines or end in the middle of one. Whole lines
                    // are taken out and the remainder waits in `partial` for the next read.
                    while ((nl = partial[i].find('\n')) != std::string::npos) {
                        size_t model = 0;
                        LevelStats s;
                        if (decode(partial[i].substr(0, nl), o, model, s))
                            results[{model, s.level}] = s;
                        partial[i].erase(0, nl + 1);
                        showProgress(o, results.size(), jobs.size());
                    }
                }
                // A closed pipe still polls as hung up: leave it out of the next round.
                std::vector<int> still;
                for (int fd : fds) {
                    if (fd >= 0) still.push_back(fd);
                }
                std::vector<std::string> stillPartial;
                // Filtered by the same test as the descriptors, so entry i of both lists still
                // belongs to the same worker.
                for (size_t i = 0; i < fds.size(); ++i) {
                    if (fds[i] >= 0) stillPartial.push_back(partial[i]);
                }
                fds = still;
                partial = stillPartial;
            }
            for (pid_t pid : pids)
                waitpid(pid, nullptr, 0);
            done = true;
        } else {
            // Some worker could not be started. Those that were are waited for, and `done` stays
            // false so that the loop below plays everything.
            for (int fd : fds)
                close(fd);
            for (pid_t pid : pids)
                waitpid(pid, nullptr, 0);
            results.clear();
        }
    }
#endif
    if (!done) {
        for (const Job& j : jobs) {
            results[{j.model, j.level}] = measureLevel(o, j);
            showProgress(o, results.size(), jobs.size());
        }
    }
    PlatformLog::setQuiet(false);
    std::vector<LevelStats> out;
    for (auto& [key, s] : results)
        out.push_back(s);
    return out;
}

// The ten death counts are joined by spaces to stay in one column. Names are written unquoted, so
// they must not contain a comma.
std::string difficultyCsv(const std::vector<LevelStats>& stats) {
    std::string text = "level,model,type,tries,clears,clear_rate,mean_frames,deaths_by_tenth\n";
    char buf[256];
    for (const LevelStats& s : stats) {
        std::string deaths;
        for (size_t i = 0; i < s.deathsByTenth.size(); ++i) {
            if (i) deaths += ' ';
            deaths += std::to_string(s.deathsByTenth[i]);
        }
        std::snprintf(buf, sizeof buf, "%d,%s,%d,%d,%d,%.3f,%.1f,%s\n", s.level, s.model.c_str(),
                      s.type, s.tries, s.clears, s.clearRate(), s.meanFrames, deaths.c_str());
        text += buf;
    }
    return text;
}

// SVG paints in document order, so marks and grid are written before the curves that lie over
// them. The stats of a model must come in level order, as measureDifficulty returns them: the
// lines join points in sequence and the mean takes neighbours by index.
std::string difficultySvg(const std::vector<LevelStats>& stats) {
    constexpr int kW = 1200, kH = 520, kLeft = 70, kRight = 150, kTop = 50, kBottom = 60;
    const int plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    int lo = 1 << 30, hi = 0;
    std::vector<std::string> models;
    std::map<int, int> types;
    for (const LevelStats& s : stats) {
        lo = std::min(lo, s.level);
        hi = std::max(hi, s.level);
        if (std::find(models.begin(), models.end(), s.model) == models.end())
            models.push_back(s.model);
        types[s.level] = s.type;
    }
    // Without stats `lo` would keep its huge start value and the axis would make no sense.
    if (stats.empty()) lo = hi = 1;
    // At least 1, so a single level does not divide by zero; it is drawn at the left edge.
    const double span = std::max(1, hi - lo);
    // The plot is 980 wide, so for levels 1 to 300 level 1 lies at 70 and level 300 at 1050.
    auto x = [&](double level) { return kLeft + (level - lo) / span * plotW; };
    // SVG's y grows downwards, so the rate is turned over: 100% lies at 50, 25% at 357.5 and 0% at
    // 460.
    auto y = [&](double rate) { return kTop + (1.0 - rate) * plotH; };
    std::ostringstream svg;
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
        << "\" viewBox=\"0 0 " << kW << ' ' << kH
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf7\"/>\n";
    svg << "<text x=\"" << kLeft
        << "\" y=\"28\" font-size=\"18\" font-weight=\"bold\" fill=\"#222\">"
        << "Clear rate per level and player model (first try, one life; bold: mean of 11 "
           "levels)</text>\n";
    // Depth and challenge levels behind the lines.
    for (auto [level, type] : types) {
        if (type == 2) {
            svg << "<rect x=\"" << x(level) - 2 << "\" y=\"" << kTop << "\" width=\"4\" height=\""
                << plotH << "\" fill=\"#7b6cd9\" opacity=\"0.35\"/>\n";
        } else if (type == 1) {
            svg << "<line x1=\"" << x(level) << "\" y1=\"" << kTop + plotH << "\" x2=\"" << x(level)
                << "\" y2=\"" << kTop + plotH - 10
                << "\" stroke=\"#d62828\" stroke-width=\"2\"/>\n";
        }
    }
    for (int i = 0; i <= 4; ++i) {
        const double r = i / 4.0;
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << y(r) << "\" x2=\"" << kLeft + plotW
            << "\" y2=\"" << y(r) << "\" stroke=\"#ddd\"/>\n<text x=\"" << kLeft - 8 << "\" y=\""
            << y(r) + 4 << "\" text-anchor=\"end\" fill=\"#555\">" << i * 25 << "%</text>\n";
    }
    const int tick = span > 150 ? 25 : span > 40 ? 10 : span > 10 ? 5 : 1;
    // Rounds up to the first multiple of the tick: from level 1 with a tick of 25, (1 + 24) / 25 *
    // 25 = 25.
    for (int level = (lo + tick - 1) / tick * tick; level <= hi; level += tick) {
        if (level < lo) continue;
        svg << "<line x1=\"" << x(level) << "\" y1=\"" << kTop + plotH << "\" x2=\"" << x(level)
            << "\" y2=\"" << kTop + plotH + 5 << "\" stroke=\"#555\"/>\n<text x=\"" << x(level)
            << "\" y=\"" << kTop + plotH + 20 << "\" text-anchor=\"middle\" fill=\"#555\">" << level
            << "</text>\n";
    }
    svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kH - 15
        << "\" text-anchor=\"middle\" fill=\"#333\">level</text>\n";
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" fill=\"none\" stroke=\"#888\"/>\n";
    const std::map<std::string, std::string> colours = {
        {"expert", "#1d3557"}, {"casual", "#2a9d8f"}, {"novice", "#e9c46a"}, {"random", "#e76f51"}};
    int legend = 0;
    for (const std::string& m : models) {
        const auto c = colours.count(m) ? colours.at(m) : std::string("#444");
        // Each level faint, and the mean of the eleven levels around it bold: the trend a
        // designer reads, with the single levels behind it.
        std::vector<const LevelStats*> mine;
        for (const LevelStats& s : stats) {
            if (s.model == m) mine.push_back(&s);
        }
        svg << "<polyline fill=\"none\" stroke=\"" << c
            << "\" stroke-width=\"1\" opacity=\"0.35\" points=\"";
        for (const LevelStats* s : mine)
            svg << x(s->level) << ',' << y(s->clearRate()) << ' ';
        svg << "\"/>\n<polyline fill=\"none\" stroke=\"" << c
            << "\" stroke-width=\"2.6\" points=\"";
        for (size_t i = 0; i < mine.size(); ++i) {
            double sum = 0;
            int n = 0;
            // Entry 2 averages entries 0 to 7, so the window shrinks at the ends. The test on i is
            // needed because i - 5 would wrap around in size_t.
            for (size_t j = i >= 5 ? i - 5 : 0; j < mine.size() && j <= i + 5; ++j) {
                if (mine[j]->type == 2) continue;  // depth levels are won by everyone
                sum += mine[j]->clearRate();
                ++n;
            }
            // If the window holds only depth levels there is no mean, and the line runs straight
            // on to the next point.
            if (n > 0) svg << x(mine[i]->level) << ',' << y(sum / n) << ' ';
        }
        svg << "\"/>\n";
        const int ly = kTop + 20 + 24 * legend++;
        svg << "<line x1=\"" << kLeft + plotW + 15 << "\" y1=\"" << ly << "\" x2=\""
            << kLeft + plotW + 40 << "\" y2=\"" << ly << "\" stroke=\"" << c
            << "\" stroke-width=\"3\"/>\n<text x=\"" << kLeft + plotW + 46 << "\" y=\"" << ly + 4
            << "\" fill=\"#222\">" << m << "</text>\n";
    }
    const int ly = kTop + 20 + 24 * legend + 10;
    svg << "<rect x=\"" << kLeft + plotW + 24 << "\" y=\"" << ly - 8
        << "\" width=\"4\" height=\"16\" fill=\"#7b6cd9\" "
        << "opacity=\"0.6\"/>\n<text x=\"" << kLeft + plotW + 46 << "\" y=\"" << ly + 4
        << "\" fill=\"#222\">depth level</text>\n";
    svg << "<line x1=\"" << kLeft + plotW + 26 << "\" y1=\"" << ly + 30 << "\" x2=\""
        << kLeft + plotW + 26 << "\" y2=\"" << ly + 18
        << "\" stroke=\"#d62828\" stroke-width=\"2\"/>\n<text x=\"" << kLeft + plotW + 46
        << "\" y=\"" << ly + 28 << "\" fill=\"#222\">challenge level</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

// Returns 1 as soon as a file cannot be written, else 0. A failure to create the directory is not
// reported by itself; it shows when the file in it fails to open.
int runDifficultyReport(const ReportOptions& o, const std::string& dir) {
    const std::vector<LevelStats> stats = measureDifficulty(o);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path csv = std::filesystem::path(dir) / "difficulty.csv";
    const std::filesystem::path svg = std::filesystem::path(dir) / "difficulty.svg";
    for (const auto& [path, text] :
         {std::pair{csv, difficultyCsv(stats)}, std::pair{svg, difficultySvg(stats)}}) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, because buffered text may only reach the disk here and a full
        // disk would otherwise go unnoticed.
        out.close();
        if (!out) {
            std::fprintf(stderr, "ringfall: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.string().c_str());
    }
    // A summary per model and band: clear rate and the tries a player needs on average.
    const int bands[][2] = {{1, 20}, {21, 50}, {51, 150}, {151, 300}};
    for (const PlayerModel& m : o.models) {
        std::printf("%-7s", m.name.c_str());
        for (const auto& b : bands) {
            int tries = 0, clears = 0;
            for (const LevelStats& s : stats) {
                if (s.model != m.name || s.level < b[0] || s.level > b[1]) continue;
                tries += s.tries;
                clears += s.clears;
            }
            // A band outside the measured range is left out. One that is partly covered keeps its
            // label: a report on levels 1 to 40 prints 21-50 from levels 21 to 40.
            if (tries == 0) continue;
            std::printf("  %d-%d: %5.1f%% clear", b[0], b[1], 100.0 * clears / tries);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace rf
