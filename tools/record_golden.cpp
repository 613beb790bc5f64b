// record_golden: records the golden replays the replay test checks (tests/golden/replays/).
//
//   record_golden [DIR]      default: the source tree's tests/golden/replays
//
// Each scenario starts from a fresh profile with a few values set, lets the bot play through the
// pointer, and is recorded with its state hashes. A scenario that no longer shows what it is for
// (the smash chain smashes nothing, the revive never happens) fails loudly instead of writing a
// replay that tests nothing: change the scenario then. Run it (make golden) after a change that
// alters play on purpose, and commit the new files with that change.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/GameSession.h"
#include "app/autoplay/Replay.h"
#include "framework/Debug.h"
#include "frontend/UI.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/statics.h"

namespace {

using namespace rf;

bool shown(const Handle<GameObject>& h) {
    return h && h->activeInHierarchy();
}

struct Run {
    Session& session;
    Autoplay& bot;
    LevelTracker& tracker;
    bool reviveTapped = false;
    bool revived = false;  // back in play after the revive control, not through a restart
    bool inHell = false;   // a run was under way in hell stage 1
};

struct Scenario {
    const char* name;
    const char* what;  // the note in the file
    uint64_t seed;
    std::vector<std::pair<const char*, int>> prefs;
    int levels;  // levels won (or, for a hell stage, played) before the recording ends
    // Runs before each step the bot takes (may tap for it, or change its aims).
    std::function<void(Run&)> steer;
    // True when the run showed what the scenario is for; else why not.
    std::function<std::string(Run&)> verify;
};

int wins(const LevelTracker& t) {
    int n = 0;
    for (const LevelReport& l : t.reports())
        n += l.result == "win";
    return n;
}

std::string allWon(Run& r, int levels) {
    const int n = wins(r.tracker);
    return n == levels
               ? ""
               : "the bot won " + std::to_string(n) + " of " + std::to_string(levels) + " levels";
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"early_level",
         "the first two levels of a new player",
         7,
         {},
         2,
         nullptr,
         [](Run& r) { return allWon(r, 2); }},
        {"smash_chain",
         "level 9, where the charged ball smashes a chain of layers",
         3,
         {{"currentLevel", 8}},
         1,
         nullptr,
         [](Run& r) {
             const auto& rep = r.tracker.reports();
             return !rep.empty() && rep.front().smashed >= 3
                        ? ""
                        : std::string("fewer than three layers smashed");
         }},
        {"revive",
         "level 11: the ball dies on a deadly piece, is revived with revive money, and the level "
         "is won",
         7,
         {{"currentLevel", 10}, {"revivemoney", 5}},
         1,
         [](Run& r) {
             mc* ball = mc::Instance();
             if (r.reviveTapped && mc::stat == mc::PLAYING) r.revived = true;
             r.bot.suicidal = !r.reviveTapped;
             r.bot.holdPanels = !r.reviveTapped;
             if (!r.reviveTapped && ball && mc::stat == mc::DEAD && shown(ball->reviveBTN) &&
                 r.session.script().pending() == 0) {
                 r.bot.tap(r.session, *ball->reviveBTN);
                 r.reviveTapped = true;
             }
         },
         [](Run& r) { return r.revived ? allWon(r, 1) : std::string("no revive happened"); }},
        {"hell_stage",
         "hell stage 1, chosen from the hell box of the menu",
         7,
         {{"currentLevel", 25}, {"currentTickets", 3}},
         1,
         [](Run& r) {
             UI* ui = UI::Instance();
             if (mc::stat == mc::PLAYING && Base::GameMode == 1) r.inHell = true;
             const bool waiting =
                 mc::stat == mc::WAITTING && !r.tracker.inRun() && r.tracker.reports().empty();
             r.bot.paused = waiting;
             if (!waiting || !ui || r.session.script().pending() > 0) return;
             // The menu's offers come first at level 26; they are declined.
             for (const char* path :
                  {"Canvas/AnChanceToGetRevive/card/later", "Canvas/giftOffer/card/close"}) {
                 GameObject* control = r.session.scene().find(path);
                 if (control && control->activeInHierarchy()) {
                     r.bot.tap(r.session, *control);
                     return;
                 }
             }
             if (shown(ui->hellModeBox)) {
                 // The first cell of the stage list is stage 1.
                 Transform* stages = ui->hellModeBox->transform().find("card/stageList");
                 if (stages && !stages->children().empty())
                     r.bot.tap(r.session, *stages->children().front()->gameObject());
             } else if (GameObject* hell =
                            r.session.scene().find("Canvas/SafeArea/mainScence/MM/hell")) {
                 r.bot.tap(r.session, *hell);
             }
         },
         [](Run& r) {
             const auto& rep = r.tracker.reports();
             return !rep.empty() && r.inHell && rep.front().level == 1 ? ""
                                                                       : std::string("no hell run");
         }},
    };
    return list;
}

// Plays one scenario into `path`; the empty text when it showed what it is for.
std::string record(const Scenario& sc, const std::filesystem::path& path) {
    // A fixed first launch: the same day and hour whenever the replays are recorded again.
    FreshProfile fresh;
    for (const auto& [key, value] : sc.prefs)
        Prefs::SetInt(key, value);
    std::unique_ptr<Recorder> recorder;
    auto session = startGameSession(
        {.seed = sc.seed, .beforeLoad = [&](Session& s) {
             recorder = std::make_unique<Recorder>(
                 s, path, sc.seed, std::vector<std::string>{sc.what, "made by: make golden"});
         }});
    if (!recorder->ok()) return "cannot write " + path.string();
    auto owned = std::make_unique<Autoplay>();
    Autoplay& bot = *owned;
    session->setPlayer(std::move(owned));
    LevelTracker tracker(60 * 120);
    Run run{*session, bot, tracker};
    const long limit = 60L * 120 * sc.levels * 2;
    const long errorsBefore = Debug::errorCount();
    auto over = [&] {
        const int played =
            Base::GameMode > 0 ? static_cast<int>(tracker.reports().size()) : wins(tracker);
        return played >= sc.levels || tracker.stuck() || session->frame() >= limit;
    };
    while (!over()) {
        if (sc.steer) sc.steer(run);
        session->step();
        tracker.observe();
    }
    // A second more, so the end of the last level is in the hashes too.
    session->run(60);
    recorder->finish();
    for (const LevelReport& r : tracker.reports())
        std::printf("  %s\n", formatReport(r).c_str());
    if (Debug::errorCount() > errorsBefore) return "the run logged an error line";
    return sc.verify ? sc.verify(run) : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(RINGFALL_SOURCE_DIR) / "tests/golden/replays";
    PlatformLog::setQuiet(true);
    int failed = 0;
    for (const Scenario& sc : scenarios()) {
        const std::filesystem::path path = dir / (std::string(sc.name) + ".replay");
        std::printf("%s:\n", sc.name);
        const std::string problem = record(sc, path);
        if (problem.empty()) {
            std::printf("  wrote %s\n", path.c_str());
        } else {
            std::printf("  FAILED: %s (the scenario in tools/record_golden.cpp needs changing)\n",
                        problem.c_str());
            ++failed;
        }
    }
    Statics::resetAll();
    return failed ? 1 : 0;
}
