// A headless game for the benchmarks: a fresh profile in memory, a fixed clock and seed, the
// game's scene loaded with `level` levels cleared and stamina to play.
#pragma once

#include <memory>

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

}  // namespace rf::bench
