/*
 * Renders named sound effects into sample buffers with code alone, and hands them out as shared
 * clips. A recipe layers tones and noise bursts into a zeroed buffer, then finish() fades, scales
 * and moves it into a clip. Two separate caches sit on the same recipe table: one renders a clip
 * when it is first asked for, the other creates every clip object up front and lets a worker fill
 * in the samples. The same name therefore gives a different object from each cache. Recipes work
 * on local buffers and fixed seeds, so both paths can run them at once.
 */
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace rf {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(Synth::kSampleRate);

// A deterministic noise source, so every run sounds the same.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next() {
        // Unsigned overflow wraps, which keeps the sequence well defined and repeatable for a
        // seed.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives a value
        // from -1 up to, but not including, 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// A mono mix of fixed length. It starts silent because tone() and noise() add to what is there and
// never extend it.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
    size_t size() const { return s.size(); }
    static float timeOf(size_t i) { return static_cast<float>(i) / kRate; }
};

// Attack then exponential decay: 1 at the end of the attack, 1/e every `decay` seconds.
float env(float t, float attack, float decay) {
    if (t < 0) return 0;
    // With an attack of 0.002, t = 0.001 gives 0.5. A zero attack goes straight to the decay, so
    // it never divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A sine whose frequency glides exponentially from f0 to f1 over `glide` seconds; adds to b from
// `start` seconds.
void tone(Buffer& b, float start, float length, float f0, float f1, float glide, float gain,
          float attack, float decay, float harmonics = 0.0f) {
    float phase = 0;
    auto begin = static_cast<size_t>(start * kRate);
    // A sound that would run past the buffer is cut at its end, so recipes may ask for more length
    // than is left.
    auto end = std::min(b.size(), static_cast<size_t>((start + length) * kRate));
    for (size_t i = begin; i < end; ++i) {
        float t = Buffer::timeOf(i - begin);
        float k = glide > 0 ? std::min(t / glide, 1.0f) : 1.0f;
        // Equal times give equal frequency ratios: 260 to 120 Hz passes about 177 Hz halfway, not
        // 190. Both frequencies must be above zero.
        float f = f0 * std::pow(f1 / f0, k);
        // Phase is accumulated rather than computed as f * t, which would make the pitch wrong
        // while f is gliding.
        phase += kTwoPi * f / kRate;
        // Keeps the phase small so float precision holds. The overtones use whole multiples of it,
        // so dropping a full turn does not disturb them.
        if (phase > kTwoPi) phase -= kTwoPi;
        float x = std::sin(phase) +
                  harmonics * (0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase));
        b.s[i] += x * gain * env(t, attack, decay);
    }
}

// Noise through a one-pole low-pass (cutoff in Hz; 0 = none) and, optionally, a high-pass.
void noise(Buffer& b, float start, float length, float gain, float attack, float decay,
           float lowpass, float highpass, uint32_t seed) {
    Noise n(seed);
    auto begin = static_cast<size_t>(start * kRate);
    auto end = std::min(b.size(), static_cast<size_t>((start + length) * kRate));
    // A coefficient of 1 makes the filter follow its input directly, which is how a cutoff of 0
    // turns the low-pass off.
    float lpA = lowpass > 0 ? 1.0f - std::exp(-kTwoPi * lowpass / kRate) : 1.0f;
    float hpA = highpass > 0 ? 1.0f - std::exp(-kTwoPi * highpass / kRate) : 0.0f;
    float lp = 0, hpLow = 0;
    for (size_t i = begin; i < end; ++i) {
        float t = Buffer::timeOf(i - begin);
        lp += lpA * (n.next() - lp);
        hpLow += hpA * (lp - hpLow);
        // The high-pass is what remains after subtracting a slower low-passed copy of the signal.
        float x = highpass > 0 ? lp - hpLow : lp;
        b.s[i] += x * gain * env(t, attack, decay);
    }
}

// Short fades at both ends (no clicks) and a common peak level.
AudioClipRef finish(const std::string& name, Buffer& b, float peak = 0.8f) {
    // Normally 132 samples; the half-length limit keeps the two fades from overlapping in a very
    // short buffer.
    const size_t fade = std::min(b.size() / 2, static_cast<size_t>(0.003f * kRate));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        b.s[i] *= g;
        b.s[b.size() - 1 - i] *= g;
    }
    // The peak is measured after the fades, so the loudest remaining sample lands on `peak`. Gains
    // inside a recipe thus set only the balance between its layers.
    float m = 0;
    for (float x : b.s)
        m = std::max(m, std::abs(x));
    // An all-silent buffer is left alone, as scaling it would divide by zero.
    if (m > 0) {
        for (float& x : b.s)
            x *= peak / m;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = Synth::kSampleRate;
    // Empties the caller's buffer, so finish() must be the last use of it.
    clip->samples = std::move(b.s);
    return clip;
}

AudioClipRef bounce() {
    Buffer b(0.2f);
    tone(b, 0, 0.2f, 260, 120, 0.09f, 1.0f, 0.002f, 0.06f, 0.3f);
    noise(b, 0, 0.03f, 0.25f, 0.001f, 0.008f, 1800, 0, 7);
    return finish("bounce", b, 0.7f);
}

AudioClipRef pass() {
    Buffer b(0.14f);
    tone(b, 0, 0.14f, 880, 990, 0.05f, 1.0f, 0.002f, 0.045f);
    tone(b, 0, 0.14f, 1760, 1980, 0.05f, 0.3f, 0.002f, 0.03f);
    return finish("pass", b, 0.6f);
}

AudioClipRef death() {
    Buffer b(0.7f);
    tone(b, 0, 0.7f, 420, 70, 0.55f, 1.0f, 0.004f, 0.25f, 1.0f);
    noise(b, 0, 0.35f, 0.6f, 0.002f, 0.08f, 900, 0, 11);
    return finish("death", b, 0.75f);
}

AudioClipRef finishFanfare() {
    Buffer b(0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        float start = 0.085f * static_cast<float>(i);
        float decay = i == 3 ? 0.3f : 0.09f;
        // Each note starts 0.085 s after the one before and may ring to the end of the buffer; the
        // last starts at 0.255 s and decays more slowly.
        tone(b, start, 0.9f - start, notes[i], notes[i], 0, 0.8f, 0.004f, decay, 0.5f);
    }
    return finish("finish", b);
}

AudioClipRef coin() {
    Buffer b(0.3f);
    tone(b, 0, 0.07f, 987.77f, 987.77f, 0, 0.8f, 0.002f, 0.05f, 0.6f);
    tone(b, 0.06f, 0.24f, 1318.5f, 1318.5f, 0, 0.9f, 0.002f, 0.08f, 0.6f);
    return finish("coin", b, 0.65f);
}

AudioClipRef diamond() {
    Buffer b(0.5f);
    const float f[] = {1567.98f, 2093.0f, 2637.0f, 3135.96f};
    for (int i = 0; i < 4; ++i) {
        // The fourth note starts at 0.135 s and would end at 0.535 s, so tone() cuts it at 0.5 s.
        tone(b, 0.045f * static_cast<float>(i), 0.4f, f[i], f[i] * 1.01f, 0.3f, 0.6f, 0.002f,
             0.12f);
    }
    noise(b, 0, 0.3f, 0.08f, 0.01f, 0.1f, 0, 6000, 23);
    return finish("diamond", b, 0.6f);
}

AudioClipRef crown() {
    Buffer b(0.8f);
    const float chord[] = {392.0f, 523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 4; ++i) {
        tone(b, 0.05f * static_cast<float>(i), 0.75f, chord[i], chord[i], 0, 0.5f, 0.03f, 0.3f,
             0.5f);
    }
    tone(b, 0.2f, 0.6f, 1567.98f, 1567.98f, 0, 0.2f, 0.01f, 0.2f);
    return finish("crown", b);
}

AudioClipRef glass() {
    Buffer b(0.55f);
    noise(b, 0, 0.5f, 0.7f, 0.001f, 0.07f, 0, 3500, 31);
    Noise r(97);
    for (int i = 0; i < 9; ++i) {
        // The random factor places a shard at 60 to 100 percent of its 0.03 s step. Start and
        // pitch draw in turn from one generator, so adding or reordering draws changes every later
        // shard.
        float start = 0.01f + 0.03f * static_cast<float>(i) * (0.6f + 0.4f * std::abs(r.next()));
        float f = 2600.0f + 3200.0f * std::abs(r.next());
        tone(b, start, 0.3f, f, f * 0.98f, 0.2f, 0.35f, 0.001f, 0.05f);
    }
    return finish("glass", b, 0.7f);
}

AudioClipRef stone() {
    Buffer b(0.45f);
    noise(b, 0, 0.45f, 1.0f, 0.002f, 0.09f, 700, 60, 41);
    noise(b, 0.02f, 0.2f, 0.4f, 0.001f, 0.03f, 2500, 400, 43);
    tone(b, 0, 0.3f, 110, 55, 0.2f, 0.7f, 0.002f, 0.07f);
    return finish("stone", b, 0.75f);
}

AudioClipRef fireworks() {
    Buffer b(1.3f);
    tone(b, 0, 0.35f, 700, 1500, 0.33f, 0.15f, 0.05f, 0.4f);  // the rising whistle
    noise(b, 0.33f, 0.9f, 1.0f, 0.003f, 0.18f, 500, 30, 53);  // the boom
    Noise r(59);
    for (int i = 0; i < 28; ++i) {  // the crackle
        float start = 0.45f + 0.8f * std::abs(r.next());
        // A seed of its own gives each crackle different noise; a shared one would repeat the same
        // burst.
        noise(b, start, 0.02f, 0.35f * std::abs(r.next()) + 0.1f, 0.0005f, 0.004f, 0, 2000,
              static_cast<uint32_t>(100 + i));
    }
    return finish("fireworks", b, 0.75f);
}

AudioClipRef click() {
    Buffer b(0.05f);
    tone(b, 0, 0.05f, 1400, 1100, 0.02f, 1.0f, 0.001f, 0.012f);
    return finish("click", b, 0.5f);
}

// The map's sorted order is also the order of names() and of the worker's rendering.
const std::map<std::string, std::function<AudioClipRef()>>& recipes() {
    static const std::map<std::string, std::function<AudioClipRef()>> r = {
        {"bounce", bounce}, {"pass", pass},           {"death", death}, {"finish", finishFanfare},
        {"coin", coin},     {"diamond", diamond},     {"crown", crown}, {"glass", glass},
        {"stone", stone},   {"fireworks", fireworks}, {"click", click},
    };
    return r;
}

}  // namespace

AudioClipRef Synth::clip(const std::string& name) {
    // This cache has no lock, so calls to clip() must not overlap. Unknown names are not stored
    // and log again on each call.
    static std::map<std::string, AudioClipRef> built;
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    auto r = recipes().find(name);
    if (r == recipes().end()) {
        PlatformLog::error("sound: no synthesised clip named \"" + name + "\"");
        return nullptr;
    }
    AudioClipRef c = r->second();
    built.emplace(name, c);
    return c;
}

namespace {
struct BackgroundClips {
    std::map<std::string, AudioClipRef> clips;
    std::future<void> worker;  // joined at exit, after the recipes it reads were made

    BackgroundClips() {
        const auto& all = recipes();  // made here, on this thread, so it outlives the worker
        std::vector<std::pair<std::function<AudioClipRef()>, AudioClipRef>> work;
        std::vector<std::promise<void>> done(all.size());
        size_t i = 0;
        for (const auto& [name, recipe] : all) {
            auto c = std::make_shared<AudioClip>();
            c->name = name;
            c->sampleRate = Synth::kSampleRate;
            // Set before the worker starts, so a clip can be handed out at once; its samples may
            // be read only after this future is ready.
            c->making = done[i++].get_future().share();
            clips.emplace(name, c);
            work.emplace_back(recipe, c);
        }
        auto make = [work = std::move(work), done = std::move(done)]() mutable {
            for (size_t k = 0; k < work.size(); ++k) {
                AudioClipRef made = work[k].first();
                // Fills the object already handed out instead of replacing it, so existing holders
                // get the sound.
                work[k].second->samples = std::move(made->samples);
                // Must follow the samples: it releases the waiters and makes the finished data
                // visible to their threads.
                done[k].set_value();
            }
        };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // The browser build has no threads: the clips are made here and now.
        make();
#else
        // The future has to be kept: one returned by std::async blocks in its destructor, so
        // dropping it here would wait for every clip.
        worker = std::async(std::launch::async, std::move(make));
#endif
    }
};
}  // namespace

namespace {
BackgroundClips& backgroundClips() {
    static BackgroundClips background;
    return background;
}
}  // namespace

AudioClipRef Synth::clipInBackground(const std::string& name) {
    const BackgroundClips& background = backgroundClips();
    auto it = background.clips.find(name);
    if (it != background.clips.end()) return it->second;
    PlatformLog::error("sound: no synthesised clip named \"" + name + "\"");
    return nullptr;
}

void Synth::startClipsInBackground() {
    // Constructing the static is the whole effect; later calls do nothing.
    backgroundClips();
}

const std::vector<std::string>& Synth::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (const auto& [k, _] : recipes())
            v.push_back(k);
        return v;
    }();
    return n;
}

}  // namespace rf
