// The one set-up of the game in a session, and a fresh profile for runs that must not touch the
// player's own: every headless run, the window, the screenshots, the benchmarks and the tests
// start the game here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/session.h"

namespace rf {

struct GameSessionOptions {
    uint64_t seed = 1;
    // Where the pointer comes from without a player (a window's events); null: the script.
    std::shared_ptr<InputSource> input;
    // Runs on the new session before the scene is built (a recorder or a replay installs itself).
    std::function<void(Session&)> beforeLoad;
};

// Seeds the random generator, installs the packaged templates and the error reporter, and
// builds the game's scene in a new session. The profile in use (Prefs::current) is read as is.
std::unique_ptr<Session> startGameSession(const GameSessionOptions& options = {});

// A first launch in memory: every static reset, an empty in-memory profile and a fixed clock;
// the destructor resets the statics again. For tests, benchmarks and replays.
class FreshProfile {
  public:
    explicit FreshProfile(DateTime clockStart = DateTime::fromParts(2026, 6, 15, 9, 30, 0));
    ~FreshProfile();
    FreshProfile(const FreshProfile&) = delete;
    FreshProfile& operator=(const FreshProfile&) = delete;
    // Starts over as a new first launch.
    void reset();
    FixedClock& clock() { return *clock_; }

  private:
    DateTime start_;
    std::shared_ptr<FixedClock> clock_;
};

}  // namespace rf
