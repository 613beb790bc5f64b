/*
 * Draws repeatable pseudo-random numbers from one shared state. Integer and float draws both go
 * through next(), which seeds itself with a fixed value if seed() has not run, so the same seed
 * and order of calls give the same results.
 */
#include "platform/random.h"

#include "platform/statics.h"

namespace rf {
namespace {
// xoshiro256** state, seeded through splitmix64: fast, and the same sequence on every platform.
struct State {
    uint64_t s[4];
    uint64_t seed;
};
State& st() {
    static State s{{0, 0, 0, 0}, 0};
    return s;
}
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
bool& seeded() {
    static bool b = false;
    return b;
}
}  // namespace

RF_STATIC_RESET(Random::resetStatics)

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& v : st().s)
        v = splitmix(x);
    st().seed = seed;
    seeded() = true;
}

uint64_t Random::currentSeed() {
    return st().seed;
}

uint64_t Random::next() {
    if (!seeded()) seed(0x52494e47u);  // "RING"
    auto& s = st().s;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Saved now because s[1] changes below, before t is mixed in.
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::range(int min, int max) {
    // Returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    // Widened before subtracting, since INT_MAX - INT_MIN overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw uniform for any span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    // For range(-3, 3) the span is 6, so r = 17 gives 5 and the result 2; max is excluded.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float min, float max) {
    // Unlike the int version, max itself can come out, and equal bounds still use up a draw.
    return min + (max - min) * value();
}

void Random::resetStatics() {
    seed(0x52494e47u);
}

}  // namespace rf
