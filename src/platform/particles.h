// Particle systems as state: whether a system plays and emits, and how it emits. The GL back end
// simulates and draws the particles; headless, only the state is kept (tests read it).
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"

namespace rf {

struct ParticleEmission {
    float rate = 0.0f;      // particles per second while emitting
    int burst = 12;         // particles emitted at once by play()
    float lifetime = 0.6f;  // seconds
    float speed = 6.0f;     // units per second, outwards
    float size = 0.6f;      // units
    float gravity = 0.0f;   // units per second squared, downwards
    float duration = 1.0f;  // seconds of emission after play() when not looping
    bool loop = false;
    Color colorStart = Color::white();
    Color colorEnd{1, 1, 1, 0};
    float spread = 1.0f;  // 0 = straight up, 1 = all directions
};

class ParticleSystem final : public Behaviour {
  public:
    ParticleEmission emission;
    MaterialRef material;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, bool stopEmitting = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int playCount() const { return playCount_; }
    double playedAt() const { return playedAt_; }  // scaled time of the last play()

    void update() override;

  private:
    bool playing_ = false;
    bool emitting_ = false;
    int playCount_ = 0;
    double playedAt_ = -1.0;
};

}  // namespace rf
