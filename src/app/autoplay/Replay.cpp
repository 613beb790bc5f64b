/*
 * Records a run as its seed, its starting profile and the input, timing and screen changes that
 * reached it, then plays it back and compares states. Recorder hooks into a running session and
 * writes events plus a state hash every 60 frames; ReplayPlayer hands the events back at the same
 * frames. Both sides take their time from a SessionTimeline, so its recording and replaying halves
 * must move the clock alike. RunRecording sits on top and decides whether a finished run's file is
 * kept, renamed or removed.
 */
#include "app/autoplay/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/autoplay/Autoplay.h"
#include "framework/Debug.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "platform/house_adverts.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace rf {
namespace {

// FNV-1a, 64 bits.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void add(int64_t v) {
        // Bytes are taken lowest first by shifting, so the hash does not depend on the byte order
        // of the machine.
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    // Positions and angles to a thousandth: the same play hashes alike in every build type,
    // while any change of play shows within a second.
    void add(float v) { add(static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0))); }
};

// Cut to whole ticks once. Clock times are then integer multiples of it, and no rounding error
// builds up over a long run.
constexpr int64_t kTicksPerStep = static_cast<int64_t>(Time::kStep * DateTime::kTicksPerSecond);

}  // namespace

// Recorder and replayHeadless both call this, and the hashes are stored in files. Adding, removing
// or reordering a value changes every hash, so existing recordings would no longer match. A
// missing ball, body or base simply adds nothing.
uint64_t gameStateHash() {
    Hasher h;
    if (mc* ball = mc::Instance()) {
        const Vec3 p = ball->transform().position();
        h.add(p.x);
        h.add(p.y);
        h.add(p.z);
        h.add(static_cast<int64_t>(ball->currentPlayformId));
        if (ball->body) h.add(ball->body->velocity.y);
    }
    if (Base* base = Base::Instance()) h.add(yawOf(base->transform().rotation()));
    for (int v : {mc::score, static_cast<int>(mc::stat), Base::currentLevel, Base::GameMode,
                  Base::currentCoin, Base::currentDiamond, Base::currentCrown,
                  Base::currentReverseMoney, Base::currentTickets, Base::currentSpirit}) {
        h.add(static_cast<int64_t>(v));
    }
    return h.h;
}

// ---- SessionTimeline ----------------------------------------------------------------------

SessionTimeline::SessionTimeline(int64_t startTicks)
    : clock_(std::make_shared<FixedClock>(DateTime{startTicks})), anchorTicks_(startTicks) {}

// Computed from the anchor each time, not added up step by step, so the time depends only on the
// frame number and the last anchor.
void SessionTimeline::setClock(long frame) {
    clock_->set(
        DateTime{anchorTicks_ + static_cast<int64_t>(frame - anchorFrame_) * kTicksPerStep});
}

// Returns only what differs from steady running: a step of the normal length produces no event.
// Without a wall time (a negative value) `realSeconds` stays -1, which is also what replayStep
// returns for a frame with no RealTime event.
std::vector<ReplayEvent> SessionTimeline::recordStep(long frame, double wallSeconds,
                                                     double& realSeconds) {
    std::vector<ReplayEvent> events;
    realSeconds = -1.0;
    if (wallSeconds >= 0) {
        // Real time follows the steps while the loop keeps up; after a stall or a pause the one
        // step that catches up is recorded.
        wallTotal_ += wallSeconds;
        double step = Time::kStep;
        // If both totals stand at 5.0 and the loop stalls for 2 seconds, the wall total becomes
        // 7.0 and the step is recorded as 2.0. When the model is ahead of the wall the step is 0,
        // so time never runs backwards.
        if (std::fabs(wallTotal_ - (modelTotal_ + step)) > 0.1) {
            step = std::max(0.0, wallTotal_ - modelTotal_);
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::RealTime;
            e.frame = frame;
            e.realSeconds = step;
            events.push_back(e);
        }
        modelTotal_ += step;
        realSeconds = step;
        // The clock likewise: it moves with the steps and is set again when the wall clock is a
        // second away (a pause, a long stall).
        const int64_t now = SystemClock().now().ticks;
        const int64_t model =
            anchorTicks_ + static_cast<int64_t>(frame - anchorFrame_) * kTicksPerStep;
        if (std::llabs(now - model) > DateTime::kTicksPerSecond) {
            // Anchoring at this very frame makes setClock below give exactly `now`. replayStep
            // moves the anchor in the same way when it meets the event.
            anchorTicks_ = now;
            anchorFrame_ = frame;
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::Clock;
            e.frame = frame;
            e.clockTicks = now;
            events.push_back(e);
        }
    }
    setClock(frame);
    return events;
}

// Anchors must be moved before setClock runs, as in recordStep; otherwise the clock would be one
// frame late with the jump.
double SessionTimeline::replayStep(long frame,
                                   const std::vector<const ReplayEvent*>& eventsOfFrame) {
    double real = -1.0;
    for (const ReplayEvent* e : eventsOfFrame) {
        if (e->kind == ReplayEvent::Kind::RealTime) real = e->realSeconds;
        if (e->kind == ReplayEvent::Kind::Clock) {
            anchorTicks_ = e->clockTicks;
            anchorFrame_ = frame;
        }
    }
    setClock(frame);
    return real;
}

// ---- Recorder -----------------------------------------------------------------------------

ReplayFile replayHeader(uint64_t seed, int64_t clockTicks, std::vector<std::string> notes) {
    ReplayFile r;
    r.version = RINGFALL_VERSION;
    r.seed = seed;
    r.screenWidth = Screen::width;
    r.screenHeight = Screen::height;
    r.clockTicks = clockTicks;
    r.notes = std::move(notes);
    // The profile is copied as it stands now, so the header has to be made before play changes any
    // of its values.
    r.prefs = Prefs::current().entries();
    return r;
}

Recorder::Recorder(Session& session, const std::filesystem::path& path, uint64_t seed,
                   std::vector<std::string> notes)
    : session_(session),
      startTicks_(Clock::current().now().ticks),
      writer_(path, replayHeader(seed, startTicks_, std::move(notes))),
      timeline_(startTicks_),
      errorsAtStart_(Debug::errorCount()) {
    // From here on the game reads the timeline's clock, whose every jump is recorded, in place of
    // a clock that a replay could not reproduce.
    Clock::setCurrent(timeline_.clock());
    // This hook and the two below capture `this`, so the session must not be stepped once the
    // recorder is destroyed. After finish() they write nothing.
    session_.setSampleTap([this](long frame, const PointerSample& s) {
        if (finished_) return;
        // A sample equal to the last one is dropped, so holding the pointer still costs no space
        // in the file.
        if (s.down == last_.down && s.position == last_.position &&
            s.touchCount == last_.touchCount)
            return;
        last_ = s;
        ReplayEvent e;
        e.frame = frame;
        e.pointer = s;
        writer_.add(e);
    });
    // The size last written. It is shared with the callback because it has to outlive this
    // constructor.
    auto screen = std::make_shared<std::pair<int, int>>(Screen::width, Screen::height);
    session_.setStepTiming([this, screen](long frame, double wall) {
        double real = -1.0;
        if (finished_) return wall;
        if (screen->first != Screen::width || screen->second != Screen::height) {
            *screen = {Screen::width, Screen::height};
            ReplayEvent e;
            e.kind = ReplayEvent::Kind::Screen;
            e.frame = frame;
            e.width = Screen::width;
            e.height = Screen::height;
            writer_.add(e);
        }
        for (const ReplayEvent& e : timeline_.recordStep(frame, wall, real))
            writer_.add(e);
        return real;
    });
    session_.addStepObserver([this](Session& s) {
        if (finished_) return;
        frames_ = s.frame();
        // Frame 120 is stored as second 2. replayHeadless hashes at the same frames and numbers
        // them alike, which is what makes the two lists comparable.
        if (s.frame() % 60 != 0) return;
        writer_.add(ReplayHash{s.frame() / 60, gameStateHash()});
    });
}

Recorder::~Recorder() {
    finish();
}

// May be called more than once, as the destructor calls it too; the flag makes sure that the file
// gets a single ending.
void Recorder::finish() {
    if (finished_) return;
    finished_ = true;
    writer_.finish(frames_);
}

long Recorder::errorsSince() const {
    return Debug::errorCount() - errorsAtStart_;
}

// ---- Replay -------------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(const ReplayFile& file) : file_(file), timeline_(file.clockTicks) {}

// Collects the events of the current frame for the timing hook, which reads ofFrame_ and so needs
// this to have run first. Events must be sorted by frame, since the loop stops at the first later
// one. The pointers lead into file_.events, which must not change meanwhile.
void ReplayPlayer::think(Session& session) {
    ofFrame_.clear();
    const long frame = session.frame();
    while (next_ < file_.events.size() && file_.events[next_].frame <= frame) {
        const ReplayEvent& e = file_.events[next_++];
        if (e.frame < frame) continue;  // before the replay started (cannot happen in a sound file)
        ofFrame_.push_back(&e);
        if (e.kind == ReplayEvent::Kind::Pointer) {
            // The new sample replaces whatever was queued, so of two pointer events on one frame
            // the later one counts.
            session.script().clear();
            session.script().push(e.pointer);
        } else if (e.kind == ReplayEvent::Kind::Screen) {
            Screen::width = e.width;
            Screen::height = e.height;
        }
    }
}

void ReplayPlayer::attach(Session& session) {
    Clock::setCurrent(timeline_.clock());
    // The wall time is ignored: a replay gives the same times at any speed.
    session.setStepTiming(
        [this](long frame, double) { return timeline_.replayStep(frame, ofFrame_); });
}

// Statics, profile, screen size and adverts are all restored before startGameSession, because the
// scene is built from them. Restoring them later would give a different start than the recorded
// one.
std::unique_ptr<Session> startReplaySession(const ReplayFile& file,
                                            std::shared_ptr<InputSource> input) {
    Statics::resetAll();
    Prefs::setCurrent(Prefs::openInMemory());
    for (const Prefs::Entry& e : file.prefs) {
        switch (e.type) {
            case Prefs::Entry::Type::Int:
                Prefs::SetInt(e.key, e.intValue);
                break;
            case Prefs::Entry::Type::Float:
                Prefs::SetFloat(e.key, e.floatValue);
                break;
            case Prefs::Entry::Type::String:
                Prefs::SetString(e.key, e.stringValue);
                break;
        }
    }
    Screen::width = file.screenWidth;
    Screen::height = file.screenHeight;
    // A run recorded in a window had the window's adverts, which take their time.
    for (const std::string& note : file.notes) {
        if (note == kHouseAdvertsNote) Services::setAds(std::make_shared<HouseAdverts>());
    }
    // The player has to be attached before the scene is built but is handed to the session only
    // afterwards. The raw pointer bridges that gap and stays valid, as the object itself does not
    // move.
    auto player = std::make_unique<ReplayPlayer>(file);
    ReplayPlayer* raw = player.get();
    auto session = startGameSession({.seed = file.seed,
                                     .input = std::move(input),
                                     .beforeLoad = [raw](Session& s) { raw->attach(s); }});
    session->setPlayer(std::move(player));
    return session;
}

ReplayCheck replayHeadless(const ReplayFile& file,
                           const std::function<void(const std::string&)>& print) {
    ReplayCheck check;
    auto say = [&](const std::string& line) {
        check.lines.push_back(line);
        if (print) print(line);
    };
    // Another version is only reported; the replay still runs, and the hashes show whether the
    // play differs.
    if (file.version != RINGFALL_VERSION) {
        say("replay recorded by ringfall " + file.version + ", played by " + RINGFALL_VERSION);
    }
    auto session = startReplaySession(file);
    LevelTracker tracker(1 << 30);
    const long end = file.lastFrame();
    size_t expected = 0;
    while (session->frame() < end) {
        session->step();
        // The count before and after tells whether this step completed a report, which is then
        // printed.
        const size_t before = tracker.reports().size();
        tracker.observe();
        if (tracker.reports().size() > before) say(formatReport(tracker.reports().back()));
        if (session->frame() % 60 != 0) continue;
        const ReplayHash now{session->frame() / 60, gameStateHash()};
        check.hashes.push_back(now);
        char buf[64];
        std::snprintf(buf, sizeof buf, "second %ld hash %016llx", now.second,
                      static_cast<unsigned long long>(now.hash));
        say(buf);
        while (expected < file.hashes.size() && file.hashes[expected].second < now.second)
            ++expected;
        // Hashes are matched by second, not by position. With recorded seconds 1, 2 and 4, second
        // 3 finds entry 4 waiting and is not compared. Only the first difference is kept, since
        // later states follow from it.
        if (check.firstMismatch < 0 && expected < file.hashes.size() &&
            file.hashes[expected].second == now.second && file.hashes[expected].hash != now.hash) {
            check.firstMismatch = now.second;
            std::snprintf(buf, sizeof buf, "%016llx",
                          static_cast<unsigned long long>(file.hashes[expected].hash));
            check.mismatch = "the state differs from the recording at second " +
                             std::to_string(now.second) + " (recorded " + buf + ")";
        }
    }
    // Covers a replay that matched as far as it went but made fewer hashes than the recording
    // holds.
    if (check.hashes.size() < file.hashes.size() && check.mismatch.empty()) {
        check.mismatch = "the replay ended before its recorded hashes did";
    }
    return check;
}

}  // namespace rf

namespace rf {
namespace {

// Gives names such as error-20260615-093000.replay. If that exists, the 7 characters of ".replay"
// are cut off and a number is added: error-20260615-093000-2.replay, then -3 and so on.
std::filesystem::path stamped(const std::filesystem::path& dir, const std::string& kind) {
    const DateTime t = SystemClock().now();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s-%04d%02d%02d-%02d%02d%02d.replay", kind.c_str(), t.year(),
                  t.month(), t.day(), t.hour(), t.minute(), t.second());
    std::filesystem::path p = dir / buf;
    for (int n = 2; std::filesystem::exists(p); ++n) {
        p = dir / (std::string(buf, std::strlen(buf) - 7) + "-" + std::to_string(n) + ".replay");
    }
    return p;
}

}  // namespace

RunRecording::RunRecording(std::filesystem::path explicitFile, std::filesystem::path dir,
                           uint64_t seed, std::vector<std::string> notes)
    : explicit_(std::move(explicitFile)),
      dir_(std::move(dir)),
      seed_(seed),
      notes_(std::move(notes)) {}

void RunRecording::attach(Session& session) {
    const std::filesystem::path path = explicit_.empty() ? dir_ / "last.replay" : explicit_;
    recorder_ = std::make_unique<Recorder>(session, path, seed_, notes_);
    // If the recorder is not ok, the run simply goes on unrecorded and end() returns an empty
    // string.
    if (!recorder_->ok()) recorder_.reset();
}

// A file the caller named is kept whatever happened. Otherwise last.replay is removed after a run
// without errors and renamed after one with errors. An empty result means there is nothing to tell
// the user.
std::string RunRecording::end() {
    if (!recorder_) return "";
    recorder_->finish();
    const std::filesystem::path path = recorder_->path();
    const long errors = recorder_->errorsSince();
    // Path and error count were read first because they come from the recorder. It is destroyed
    // before the file is removed or renamed, so its writer is gone by then.
    recorder_.reset();
    std::error_code ec;
    if (!explicit_.empty()) {
        return "replay written to " + path.string() + (errors ? " (the run logged errors)" : "");
    }
    if (errors == 0) {
        std::filesystem::remove(path, ec);
        return "";
    }
    const std::filesystem::path kept = stamped(dir_, "error");
    // If the rename fails, the message names the old path, where the file still lies.
    std::filesystem::rename(path, kept, ec);
    return "the run logged " + std::to_string(errors) + " error line(s); its replay is " +
           (ec ? path : kept).string() + " (ringfall --replay FILE --headless reproduces it)";
}

// Must run before attach, which records to the same last.replay. As end() removes or renames that
// file, finding it normally means the earlier run never got that far.
std::string RunRecording::keepCrashLeftover(const std::filesystem::path& dir) {
    const std::filesystem::path left = dir / "last.replay";
    std::error_code ec;
    if (!std::filesystem::exists(left, ec)) return "";
    const std::filesystem::path kept = stamped(dir, "crash");
    std::filesystem::rename(left, kept, ec);
    if (ec) return "";
    return "the previous run did not end cleanly; its replay is " + kept.string();
}

}  // namespace rf
