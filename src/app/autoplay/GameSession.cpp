/*
 * Starts the game in a session, seeding the random generator before any set-up, and replaces the
 * process-wide profile and clock with throwaway ones.
 */
#include "app/autoplay/GameSession.h"

#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "scene/GameScene.h"

namespace rf {

std::unique_ptr<Session> startGameSession(const GameSessionOptions& options) {
    Random::seed(options.seed);
    initialiseGame();
    auto session = std::make_unique<Session>(options.input);
    // The hook needs the session but must run before load, so that what it installs is in place
    // while the scene is built.
    if (options.beforeLoad) options.beforeLoad(*session);
    session->load(buildGameScene);
    return session;
}

FreshProfile::FreshProfile(DateTime clockStart) : start_(clockStart) {
    reset();
}

FreshProfile::~FreshProfile() {
    Statics::resetAll();
    Resources::clearOverrides();
    Clock::setCurrent(nullptr);
}

void FreshProfile::reset() {
    Statics::resetAll();
    Resources::clearOverrides();
    Prefs::setCurrent(Prefs::openInMemory());
    clock_ = std::make_shared<FixedClock>(start_);
    Clock::setCurrent(clock_);
}

}  // namespace rf
