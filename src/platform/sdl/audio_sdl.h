// The sound mixer on an SDL audio device.
//
// Supports: any SDL audio driver, including "dummy" (CI) and "disk"; mono clips mixed to stereo
// float at the device rate; per voice pitch (linear resampling, also converting the clip's own
// sample rate) and volume, times AudioListener::volume; looping; one voice per AudioSource (a
// new play of a source restarts it, as the source API promises); stop requests; up to 32 voices
// (the oldest gives way).
// Does not support: 3D positioning, streaming from files, effects.
#pragma once

#include <memory>

namespace rf {

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default device and starts taking play requests (AudioQueue). False, with a log
    // line, when no device opens; the game then runs silent.
    bool open();
    void close();
    bool isOpen() const;

    // Takes this frame's play and stop requests and the master volume. Once per rendered frame.
    void update();

    int voiceCount() const;
    int deviceRate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
