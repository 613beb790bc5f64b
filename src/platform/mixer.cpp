// Supports: mono clips mixed to any channel count at the device rate; per voice pitch (linear
// resampling, also converting the clip's own sample rate) and volume, times the master volume;
// looping; one voice per AudioSource (a new play of a source restarts it, as the source API
// promises); stop requests; up to 32 voices (the oldest gives way).
// Does not support: 3D positioning, streaming from files, effects.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {
constexpr size_t kMaxVoices = 32;
}  // namespace

void VoiceMixer::take(const std::vector<const AudioSource*>& stops,
                      const std::vector<AudioPlayRequest>& plays, int rate) {
    for (const AudioSource* s : stops) {
        std::erase_if(voices_, [s](const Voice& v) { return v.source == s; });
    }
    for (const AudioPlayRequest& r : plays) {
        if (!r.clip || r.clip->samples.size() < 2 || r.clip->sampleRate <= 0) continue;
        if (r.source) {
            std::erase_if(voices_, [&](const Voice& v) { return v.source == r.source; });
        }
        if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
        Voice v;
        v.clip = r.clip;
        v.source = r.source;
        float pitch = std::clamp(r.pitch, 0.05f, 8.0f);
        v.step = static_cast<double>(pitch) * r.clip->sampleRate / rate;
        v.volume = std::clamp(r.volume, 0.0f, 1.0f);
        v.loop = r.loop;
        voices_.push_back(std::move(v));
    }
}

void VoiceMixer::mix(float* out, size_t samples, int channels, float m) {
    std::fill(out, out + samples, 0.0f);
    const size_t frames = samples / static_cast<size_t>(channels);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        if (n < 2) {
            v.position = n;
            continue;
        }
        for (size_t f = 0; f < frames; ++f) {
            if (v.position >= n - 1) {
                if (!v.loop) break;
                v.position -= n - 1;
            }
            auto i = static_cast<size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            float x = (s[i] + (s[i + 1] - s[i]) * t) * v.volume * m;
            for (int c = 0; c < channels; ++c)
                out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] += x;
            v.position += v.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()) - 1;
    });
    // A soft knee above 0.8 keeps many voices at once from clipping harshly.
    for (size_t i = 0; i < samples; ++i) {
        float a = std::abs(out[i]);
        if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), out[i]);
    }
}

}  // namespace rf
