/*
 * Tracks whether a particle system plays and emits, against scaled game time. play() sets both
 * flags and stamps the time, and update() clears them as a non-looping system runs out.
 */
#include "platform/particles.h"

#include "platform/game_object.h"
#include "platform/time.h"

namespace rf {

void ParticleSystem::play(bool withChildren) {
    playing_ = true;
    emitting_ = true;
    ++playCount_;
    playedAt_ = Time::time;
    if (!withChildren || !gameObject()) return;
    for (Transform* c : transform().children()) {
        // Passing false keeps a found system from walking its own children, which would start
        // deeper ones repeatedly.
        for (ParticleSystem* p : c->gameObject()->getComponentsInChildren<ParticleSystem>(true))
            p->play(false);
    }
}

void ParticleSystem::stop(bool withChildren, bool stopEmitting) {
    emitting_ = false;
    if (stopEmitting) playing_ = false;
    if (!withChildren || !gameObject()) return;
    for (Transform* c : transform().children()) {
        for (ParticleSystem* p : c->gameObject()->getComponentsInChildren<ParticleSystem>(true))
            p->stop(false, stopEmitting);
    }
}

void ParticleSystem::update() {
    if (!playing_ || emission.loop) return;
    double age = Time::time - playedAt_;
    if (age > emission.duration) emitting_ = false;
    // With the defaults emission ends after 1 s and playing after 1.6 s, so the last particles can
    // finish.
    if (age > emission.duration + emission.lifetime) playing_ = false;
}

}  // namespace rf
