// Record and replay of a game session. A Recorder taps a session as it plays and writes a replay
// file (replay_file.h) as it goes; replayHeadless plays a file back in a fresh session and checks
// its state hash every second against the recorded ones. Both take over the local clock and the
// real time of each step, so that what the game reads is the same on the way back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/GameSession.h"
#include "platform/replay_file.h"

namespace rf {

// A hash of what play has made of the game so far: the ball's position, the tower's turn, the
// score, the layer under the ball and the currencies. Zero-cost to call once a second.
uint64_t gameStateHash();

// What a recorded or replayed session lives in: a clock that moves with the steps and, in a
// window, catches up with the wall clock when it falls behind by a second (a pause, a stall).
class SessionTimeline {
  public:
    explicit SessionTimeline(int64_t startTicks);
    // The real seconds of step `frame` and the clock it reads, from what the loop measured
    // (`wallSeconds` < 0 headless). Returns the events that must be recorded to repeat it.
    std::vector<ReplayEvent> recordStep(long frame, double wallSeconds, double& realSeconds);
    // The same, driven by recorded events (those of `frame` only).
    double replayStep(long frame, const std::vector<const ReplayEvent*>& eventsOfFrame);
    std::shared_ptr<FixedClock> clock() const { return clock_; }

  private:
    void setClock(long frame);

    std::shared_ptr<FixedClock> clock_;
    int64_t anchorTicks_;
    long anchorFrame_ = 0;
    double wallTotal_ = 0;   // real seconds the loop measured so far
    double modelTotal_ = 0;  // real seconds the steps used so far
};

// Records `session` into `path` from now on (call before the scene loads: the header takes the
// profile as it is now). Errors logged during the run are counted from here. The recorder may
// end after the session; while the session steps it must exist.
class Recorder {
  public:
    Recorder(Session& session, const std::filesystem::path& path, uint64_t seed,
             std::vector<std::string> notes = {});
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool ok() const { return writer_.ok(); }
    const std::filesystem::path& path() const { return writer_.path(); }
    // Ends the file ("end <frames>"); further steps are not recorded. Does not touch the session.
    void finish();
    // Error lines logged since recording began.
    long errorsSince() const;

  private:
    Session& session_;
    int64_t startTicks_;  // the clock when recording began (before writer_: the header uses it)
    ReplayWriter writer_;
    SessionTimeline timeline_;
    PointerSample last_;
    bool finished_ = false;
    long frames_ = 0;  // steps recorded
    long errorsAtStart_ = 0;
};

// The replay every run keeps. With an explicit file (--record FILE) that file; otherwise
// `dir`/last.replay, which a clean end removes, and an end after an error line keeps as
// error-<time>.replay. A last.replay found at start was left by a crash: it is kept as
// crash-<time>.replay. Each kept file is named in a log line.
class RunRecording {
  public:
    RunRecording(std::filesystem::path explicitFile, std::filesystem::path dir, uint64_t seed,
                 std::vector<std::string> notes);
    // For GameSessionOptions::beforeLoad.
    void attach(Session& session);
    // Ends the file and keeps or removes it; returns the log line naming a kept file, or "".
    std::string end();
    // Renames a crash's leftover in `dir`; returns the log line, or "" when there was none.
    static std::string keepCrashLeftover(const std::filesystem::path& dir);

  private:
    std::filesystem::path explicit_;
    std::filesystem::path dir_;
    uint64_t seed_;
    std::vector<std::string> notes_;
    std::unique_ptr<Recorder> recorder_;
};

// The note of a run recorded with the window's adverts (they take real time); a replay of it
// installs the same.
inline constexpr const char* kHouseAdvertsNote = "adverts: house";

// Builds a replay's header from the process as it is now (version, seed, screen, the profile).
ReplayFile replayHeader(uint64_t seed, int64_t clockTicks, std::vector<std::string> notes);

// Plays a replay: feeds the recorded pointer and screen before each step, and the recorded real
// time and clock to it. `file` must outlive the player.
class ReplayPlayer : public Player {
  public:
    explicit ReplayPlayer(const ReplayFile& file);
    void think(Session& session) override;
    // Installs the recorded timing and clock on the session (once, before the scene loads).
    void attach(Session& session);

  private:
    const ReplayFile& file_;
    size_t next_ = 0;  // first event not yet fed
    SessionTimeline timeline_;
    std::vector<const ReplayEvent*> ofFrame_;  // the events of the step about to run
};

// A session that plays `file` back from its recorded start: every static reset, the recorded
// profile in memory, the recorded screen, clock and seed, then the game's scene. `input` is a
// window's (ignored while the replay plays). `file` must outlive the session.
std::unique_ptr<Session> startReplaySession(const ReplayFile& file,
                                            std::shared_ptr<InputSource> input = nullptr);

struct ReplayCheck {
    std::vector<std::string> lines;  // per-level lines and "second N hash H", in play order
    std::vector<ReplayHash> hashes;  // of this run
    long firstMismatch = -1;         // second of the first hash that differs; -1: none
    std::string mismatch;            // what differed, for the log
    bool matches() const { return firstMismatch < 0 && mismatch.empty(); }
};
// Replays `file` headless and compares the hashes with the recorded ones. `print` hears each
// line as it comes (may be null).
ReplayCheck replayHeadless(const ReplayFile& file,
                           const std::function<void(const std::string&)>& print);

}  // namespace rf
