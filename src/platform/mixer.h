// The voices of the sound mixer, without a device: play and stop requests in, stereo float
// samples out. The SDL device pulls samples from its audio thread; the browser pushes blocks to
// Web Audio from the frame. What it supports is listed at the top of mixer.cpp.
#pragma once

#include <vector>

#include "platform/audio.h"

namespace rf {

class VoiceMixer {
  public:
    // Takes this frame's stop and play requests for a device running at `rate` Hz.
    void take(const std::vector<const AudioSource*>& stops,
              const std::vector<AudioPlayRequest>& plays, int rate);
    // Fills `samples` interleaved floats (`channels` per frame), every voice times `master`.
    void mix(float* out, size_t samples, int channels, float master);
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    void clear() { voices_.clear(); }

  private:
    struct Voice {
        AudioClipRef clip;
        const AudioSource* source = nullptr;  // identity only, never dereferenced
        double position = 0.0;                // in clip samples
        double step = 1.0;                    // clip samples per device sample
        float volume = 1.0f;
        bool loop = false;
    };
    std::vector<Voice> voices_;
};

}  // namespace rf
