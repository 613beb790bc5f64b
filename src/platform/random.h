// The game's one random generator, seeded once per process (tests and the bot pass a seed).
#pragma once

#include <cstdint>

namespace rf {

class Random {
  public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    // An integer in [min, max). An empty or reversed range (max <= min) gives min.
    static int range(int min, int max);
    // A float in [min, max]; a reversed range gives a value in [max, min].
    static float range(float min, float max);
    // A float in [0, 1].
    static float value();
    static void resetStatics();

  private:
    static uint64_t next();
};

}  // namespace rf
