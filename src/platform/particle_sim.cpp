/*
 * Moves and ages the living particles of each active system, removes the expired ones, then adds
 * new ones through emit(), so a new particle first moves on the next update. State is carried over
 * into a fresh map that replaces the old one, which is how inactive or destroyed systems drop out.
 */
#include "platform/particle_sim.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace rf {

namespace {
constexpr int kMaxParticlesPerSystem = 2000;
}

void ParticleSimulator::update(const Scene& scene, float dt) {
    dt = std::clamp(dt, 0.0f, 0.1f);
    std::unordered_map<const ParticleSystem*, SystemState> next;
    for (Component* c : scene.componentsOfType<ParticleSystem>()) {
        auto* ps = static_cast<ParticleSystem*>(c);
        if (!ps->alive() || !ps->isActiveAndEnabled()) continue;
        SystemState s;
        auto it = states_.find(ps);
        // The key is only an address, which a new system may reuse; the handle reads empty for the
        // destroyed one, so its state is not inherited.
        if (it != states_.end() && it->second.system.get() == ps) {
            s = std::move(it->second);
        } else {
            s.system = ps;
            // First sight: answer at most the latest play, and only if it still runs.
            s.seenPlays = ps->isPlaying() ? ps->playCount() - 1 : ps->playCount();
        }
        const ParticleEmission& e = ps->emission;
        for (Particle& p : s.particles) {
            p.velocity.y -= e.gravity * dt;
            p.position += p.velocity * dt;
            p.age += dt;
        }
        std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });
        // Several plays between two updates give a single burst.
        if (ps->playCount() > s.seenPlays) {
            s.seenPlays = ps->playCount();
            emit(s, *ps, e.burst);
        }
        if (ps->isEmitting() && e.rate > 0.0f) {
            // At rate 30 and dt 0.016 each step owes 0.48: the third reaches 1.44, emits one and
            // carries 0.44.
            s.emitCarry += e.rate * dt;
            int n = static_cast<int>(s.emitCarry);
            s.emitCarry -= static_cast<float>(n);
            emit(s, *ps, n);
        } else {
            s.emitCarry = 0.0f;
        }
        next.emplace(ps, std::move(s));
    }
    states_ = std::move(next);
}

void ParticleSimulator::emit(SystemState& s, const ParticleSystem& system, int count) {
    const ParticleEmission& e = system.emission;
    // With 1995 particles alive, a burst of 12 adds 5; the rest are dropped, not owed.
    count = std::min(count, kMaxParticlesPerSystem - static_cast<int>(s.particles.size()));
    if (count <= 0) return;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), frac(0.0f, 1.0f);
    Vec3 origin = system.transform().position();
    Vec3 up = system.transform().up();
    for (int i = 0; i < count; ++i) {
        Vec3 r;
        // Rejecting points outside the unit ball keeps directions even; near-zero ones could not
        // be normalized reliably.
        do {
            r = {unit(rng_), unit(rng_), unit(rng_)};
        } while (glm::dot(r, r) > 1.0f || glm::dot(r, r) < 1e-4f);
        r = glm::normalize(r);
        Vec3 dir = up * (1.0f - e.spread) + r * e.spread;
        // At spread 0.5 an r opposite to up cancels it, leaving nothing to normalize.
        dir = glm::dot(dir, dir) < 1e-6f ? up : glm::normalize(dir);
        Particle p;
        p.position = origin;
        p.velocity = dir * e.speed * (0.6f + 0.4f * frac(rng_));
        // A lifetime of 0.6 gives 0.45 to 0.6; the floor keeps age / lifetime from dividing by
        // zero.
        p.lifetime = std::max(0.01f, e.lifetime * (0.75f + 0.25f * frac(rng_)));
        s.particles.push_back(p);
    }
}

Color ParticleSimulator::colorOf(const ParticleEmission& e, const Particle& p) {
    return lerp(e.colorStart, e.colorEnd, p.age / p.lifetime);
}

float ParticleSimulator::sizeOf(const ParticleEmission& e, const Particle& p) {
    return e.size * (1.0f - 0.5f * clamp01(p.age / p.lifetime));
}

size_t ParticleSimulator::particleCount() const {
    size_t n = 0;
    for (const auto& [_, s] : states_)
        n += s.particles.size();
    return n;
}

}  // namespace rf
