// The sound mixer on an SDL audio device.
//
// Supports: any SDL audio driver, including "dummy" (CI) and "disk"; mono clips mixed to stereo
// float at the device rate; per voice pitch (linear resampling, also converting the clip's own
// sample rate) and volume, times AudioListener::volume; looping; one voice per AudioSource (a
// new play of a source restarts it, as the source API promises); stop requests; up to 32 voices
// (the oldest gives way).
// Does not support: 3D positioning, streaming from files, effects.

#include "platform/sdl/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

namespace rf {

namespace {
constexpr size_t kMaxVoices = 32;

struct Voice {
    AudioClipRef clip;
    const AudioSource* source = nullptr;  // identity only, never dereferenced
    double position = 0.0;                // in clip samples
    double step = 1.0;                    // clip samples per device sample
    float volume = 1.0f;
    bool loop = false;
};
}  // namespace

struct AudioMixer::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 48000;
    int channels = 2;
    std::vector<Voice> voices;  // guarded by the device lock
    std::atomic<float> master{1.0f};
    std::thread opener;  // a background open() under way
    std::atomic<bool> opening{false};
    bool settled();
    bool openDevice();

    static void callback(void* user, Uint8* stream, int len) {
        // The device was opened for float samples.
        static_cast<Impl*>(user)->mix(static_cast<float*>(static_cast<void*>(stream)),
                                      static_cast<size_t>(len) / sizeof(float));
    }

    void mix(float* out, size_t samples) {
        std::fill(out, out + samples, 0.0f);
        const size_t frames = samples / static_cast<size_t>(channels);
        const float m = master.load();
        for (Voice& v : voices) {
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
                for (int c = 0; c < channels; ++c) out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] += x;
                v.position += v.step;
            }
        }
        std::erase_if(voices, [](const Voice& v) {
            return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()) - 1;
        });
        // A soft knee above 0.8 keeps many voices at once from clipping harshly.
        for (size_t i = 0; i < samples; ++i) {
            float a = std::abs(out[i]);
            if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), out[i]);
        }
    }
};

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {}
AudioMixer::~AudioMixer() { close(); }

void AudioMixer::openInBackground() {
    if (impl_->device || impl_->opener.joinable()) return;
    impl_->opening.store(true);
    impl_->opener = std::thread([impl = impl_.get()] {
        impl->openDevice();
        impl->opening.store(false);
    });
}

// Until a background open has finished, the mixer is closed to every caller; the play queue
// is switched on here, on the game's thread, once it has.
bool AudioMixer::Impl::settled() {
    if (opening.load()) return false;
    if (opener.joinable()) {
        opener.join();
        if (device) AudioQueue::setEnabled(true);
    }
    return true;
}

bool AudioMixer::open() {
    if (impl_->opener.joinable()) {
        impl_->opener.join();
    } else if (!impl_->device) {
        impl_->openDevice();
    }
    if (impl_->device) AudioQueue::setEnabled(true);
    return impl_->device != 0;
}

bool AudioMixer::Impl::openDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PlatformLog::error(std::string("sound: SDL audio did not start (running silent): ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!opened) {
        PlatformLog::error(std::string("sound: no audio device (running silent): ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate = have.freq > 0 ? have.freq : 48000;
    channels = have.channels > 0 ? have.channels : 2;
    device = opened;
    SDL_PauseAudioDevice(device, 0);
    PlatformLog::info(std::string("sound: ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(rate) + " Hz");
    return true;
}

void AudioMixer::close() {
    if (impl_->opener.joinable()) impl_->opener.join();
    if (!impl_->device) return;
    AudioQueue::setEnabled(false);
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
    impl_->voices.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::isOpen() const { return impl_->settled() && impl_->device != 0; }
int AudioMixer::deviceRate() const { return impl_->rate; }

int AudioMixer::voiceCount() const {
    if (!impl_->settled() || !impl_->device) return 0;
    SDL_LockAudioDevice(impl_->device);
    int n = static_cast<int>(impl_->voices.size());
    SDL_UnlockAudioDevice(impl_->device);
    return n;
}

void AudioMixer::update() {
    if (!impl_->settled() || !impl_->device) return;
    impl_->master.store(std::clamp(AudioListener::volume, 0.0f, 1.0f));
    auto stops = AudioQueue::drainStops();
    auto plays = AudioQueue::drain();
    if (stops.empty() && plays.empty()) return;
    auto& voices = impl_->voices;
    SDL_LockAudioDevice(impl_->device);
    for (const AudioSource* s : stops) {
        std::erase_if(voices, [s](const Voice& v) { return v.source == s; });
    }
    SDL_UnlockAudioDevice(impl_->device);
    for (const AudioPlayRequest& r : plays) {
        if (r.clip) r.clip->ready();
    }
    SDL_LockAudioDevice(impl_->device);
    for (const AudioPlayRequest& r : plays) {
        if (!r.clip || r.clip->samples.size() < 2 || r.clip->sampleRate <= 0) continue;
        if (r.source) {
            std::erase_if(voices, [&](const Voice& v) { return v.source == r.source; });
        }
        if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
        Voice v;
        v.clip = r.clip;
        v.source = r.source;
        float pitch = std::clamp(r.pitch, 0.05f, 8.0f);
        v.step = static_cast<double>(pitch) * r.clip->sampleRate / impl_->rate;
        v.volume = std::clamp(r.volume, 0.0f, 1.0f);
        v.loop = r.loop;
        voices.push_back(std::move(v));
    }
    SDL_UnlockAudioDevice(impl_->device);
}

}  // namespace rf
