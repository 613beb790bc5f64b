// A headless game for the benchmarks: a fresh profile in memory, a fixed clock and seed, the
// game's session started with `level` levels cleared and stamina to play.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/autoplay/GameSession.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/frame_profile.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace rf::bench {

struct Game {
    FreshProfile profile;
    std::unique_ptr<Session> session;

    explicit Game(int level) {
        Prefs::SetInt("currentLevel", level);
        Prefs::SetInt("currentSpirit", 5);
        session = startGameSession({.seed = 1});
        session->step();
    }
    ~Game() { session.reset(); }

    Engine& engine() { return session->engine(); }

    // Presses play and steps until the run is under way; false when it never started.
    bool startRun() {
        GameObject* mainstart = session->scene().find("mainstart");
        auto* starter = mainstart ? mainstart->getComponent<startGameWithAnimation>() : nullptr;
        if (!starter) return false;
        starter->StartAnimation(0);
        return session->runUntil([] { return mc::stat == mc::PLAYING; }, 600);
    }
};

// The mean time of each frame phase since the profile's last reset, as counters in
// microseconds ("physics_us", "late update_us", ...). Phases that never ran read 0.
inline void reportPhases(benchmark::State& state, const FrameProfile& profile) {
    for (size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        state.counters[std::string(framePhaseName(phase)) + "_us"] = profile.meanMs(phase) * 1000.0;
    }
}

}  // namespace rf::bench
