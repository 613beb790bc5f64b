// A headless game for the benchmarks: a fresh profile in memory, a fixed clock and seed, the
// game's scene loaded with `level` levels cleared and stamina to play.
#pragma once

#include <memory>

#include "data/CSV.h"
#include "data/Config.h"
#include "gameplay/Base.h"
#include "gameplay/mc.h"
#include "gameplay/startGameWithAnimation.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "scene/GameScene.h"

namespace rf::bench {

// Where the scene puts the first built layer (GameScene).
inline constexpr float kFirstLayerY = -15.0f;

struct Game {
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    std::unique_ptr<Engine> engine;

    explicit Game(int level) {
        Statics::resetAll();
        Prefs::setCurrent(Prefs::openInMemory());
        Clock::setCurrent(std::make_shared<FixedClock>(DateTime::fromParts(2026, 6, 15, 9, 30, 0)));
        Random::seed(1);
        Prefs::SetInt("currentLevel", level);
        Prefs::SetInt("currentSpirit", 5);
        engine = std::make_unique<Engine>(input);
        initialiseGame();
        engine->scene().setBuilder(buildGameScene);
        engine->scene().load();
        engine->step();
    }
    ~Game() {
        engine.reset();
        Statics::resetAll();
        Clock::setCurrent(nullptr);
    }

    // Clears the tower (its layers and column) and puts the builder back where a scene load
    // leaves it, so the next CreateLevel builds the same tower at the same height.
    void clearTower() {
        Base* base = Base::Instance();
        base->deletePlatforms();
        if (GameObject* branch = base->mainBranch.get()) {
            for (Transform* t : branch->transform().children()) engine->scene().destroy(t->gameObject());
        }
        base->currentYOffset = kFirstLayerY;
        base->constructAngle = 0.0f;
        engine->step();
    }

    // Presses play and steps until the run is under way; false when it never started.
    bool startRun() {
        GameObject* mainstart = engine->scene().find("mainstart");
        auto* starter = mainstart ? mainstart->getComponent<startGameWithAnimation>() : nullptr;
        if (!starter) return false;
        starter->StartAnimation(0);
        for (int i = 0; i < 600 && mc::stat != mc::PLAYING; ++i) engine->step();
        return mc::stat == mc::PLAYING;
    }
};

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
