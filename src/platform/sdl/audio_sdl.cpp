// The sound mixer on an SDL audio device.
//
// Supports: any SDL audio driver, including "dummy" (CI) and "disk"; stereo float at the device
// rate; the voices of platform/mixer.h, times AudioListener::volume.
// Does not support: what the voice mixer does not.

#include "platform/sdl/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/mixer.h"

namespace rf {

struct AudioMixer::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 48000;
    int channels = 2;
    VoiceMixer voices;  // guarded by the device lock
    std::atomic<float> master{1.0f};

    static void callback(void* user, Uint8* stream, int len) {
        // The device was opened for float samples.
        auto* self = static_cast<Impl*>(user);
        self->voices.mix(static_cast<float*>(static_cast<void*>(stream)),
                         static_cast<size_t>(len) / sizeof(float), self->channels,
                         self->master.load());
    }
};

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {}
AudioMixer::~AudioMixer() { close(); }

bool AudioMixer::open() {
    if (impl_->device) return true;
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
    want.userdata = impl_.get();
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!impl_->device) {
        PlatformLog::error(std::string("sound: no audio device (running silent): ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    impl_->rate = have.freq > 0 ? have.freq : 48000;
    impl_->channels = have.channels > 0 ? have.channels : 2;
    AudioQueue::setEnabled(true);
    SDL_PauseAudioDevice(impl_->device, 0);
    PlatformLog::info(std::string("sound: ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(impl_->rate) +
                      " Hz");
    return true;
}

void AudioMixer::close() {
    if (!impl_->device) return;
    AudioQueue::setEnabled(false);
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
    impl_->voices.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::isOpen() const { return impl_->device != 0; }
int AudioMixer::deviceRate() const { return impl_->rate; }

int AudioMixer::voiceCount() const {
    if (!impl_->device) return 0;
    SDL_LockAudioDevice(impl_->device);
    int n = impl_->voices.voiceCount();
    SDL_UnlockAudioDevice(impl_->device);
    return n;
}

void AudioMixer::update() {
    if (!impl_->device) return;
    impl_->master.store(std::clamp(AudioListener::volume, 0.0f, 1.0f));
    auto stops = AudioQueue::drainStops();
    auto plays = AudioQueue::drain();
    if (stops.empty() && plays.empty()) return;
    SDL_LockAudioDevice(impl_->device);
    impl_->voices.take(stops, plays, impl_->rate);
    SDL_UnlockAudioDevice(impl_->device);
}

}  // namespace rf
