// A headless game for the benchmarks: a fresh profile in memory, a fixed clock and seed, the
// game's session started with `level` levels cleared and stamina to play.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/autoplay/GameSession.h"
#include "data/CSV.h"
#include "data/Config.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/frame_profile.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace rf::bench {

// Where the scene puts the first built layer (GameScene).
inline constexpr float kFirstLayerY = -15.0f;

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

    // Clears the tower (its layers and column) and puts the builder back where a scene load
    // leaves it, so the next CreateLevel builds the same tower at the same height.
    void clearTower() {
        Base* base = Base::Instance();
        base->deletePlatforms();
        if (GameObject* branch = base->mainBranch.get()) {
            for (Transform* t : branch->transform().children())
                session->scene().destroy(t->gameObject());
        }
        base->currentYOffset = kFirstLayerY;
        base->constructAngle = 0.0f;
        session->step();
    }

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

// The level counter (0 is the first level) of the tallest tower of the level table, found by
// building every row once. Worked out once per process.
inline int longestTowerLevel() {
    static const int level = [] {
        Game game(0);
        Base* base = Base::Instance();
        int best = 0;
        size_t most = 0;
        const int rows = Config::Instance()->basedata()->length;
        for (int l = 0; l < rows; ++l) {
            game.clearTower();
            Base::currentLevel = l;
            Base::currentSpirit = 5;
            base->CreateLevel();
            if (base->platforms.size() > most) {
                most = base->platforms.size();
                best = l;
            }
        }
        return best;
    }();
    return level;
}

}  // namespace rf::bench
