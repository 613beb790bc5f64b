// Particles as the renderer sees them: simulated from each ParticleSystem's state (a burst on
// every play, the rate while emitting, lifetime, speed, spread, gravity, size and a colour fade).
// Pure CPU state with its own random stream, so drawing never disturbs the game's seeded draws.
#pragma once

#include <random>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/particles.h"

namespace rf {

class Scene;

struct Particle {
    Vec3 position{0.0f};  // world units
    Vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;     // seconds, < lifetime while alive
    float lifetime = 1.0f;
};

class ParticleSimulator {
  public:
    struct SystemState {
        Handle<ParticleSystem> system;
        int seenPlays = 0;       // the system's playCount() already answered with a burst
        float emitCarry = 0.0f;  // fractional particles owed by the rate
        std::vector<Particle> particles;
    };

    // Advances every active system of the scene by `dt` seconds of scaled game time. Systems no
    // longer active lose their particles.
    void update(const Scene& scene, float dt);

    // The colour and size of a particle of `system` at its current age.
    static Color colorOf(const ParticleEmission& e, const Particle& p);
    static float sizeOf(const ParticleEmission& e, const Particle& p);

    const std::unordered_map<const ParticleSystem*, SystemState>& systems() const {
        return states_;
    }
    size_t particleCount() const;

  private:
    void emit(SystemState& s, const ParticleSystem& system, int count);

    std::unordered_map<const ParticleSystem*, SystemState> states_;
    std::minstd_rand rng_{0x5eed};
};

}  // namespace rf
