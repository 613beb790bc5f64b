// The sound mixer on an SDL audio device.
//
// Supports: any SDL audio driver, including "dummy" (CI) and "disk"; stereo float at the device
// rate; the voices of platform/mixer.h, times AudioListener::volume.
// Does not support: what the voice mixer does not.

#include "platform/sdl/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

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
    std::thread opener;  // a background open() under way
    std::atomic<bool> opening{false};
    bool settled();
    bool openDevice();

    static void callback(void* user, Uint8* stream, int len) {
        // The device was opened for float samples.
        auto* self = static_cast<Impl*>(user);
        self->voices.mix(static_cast<float*>(static_cast<void*>(stream)),
                         static_cast<size_t>(len) / sizeof(float), self->channels,
                         self->master.load());
    }
};

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {}
AudioMixer::~AudioMixer() {
    close();
}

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

namespace {

// The sound libraries under SDL print their own lines to standard error while they look for a
// device (a dozen on a machine without one). They are muted while the device opens; the game
// says in one line of its own what came of it.
class QuietStderr {
  public:
    QuietStderr() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

bool AudioMixer::Impl::openDevice() {
    std::optional<QuietStderr> quiet(std::in_place);
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        PlatformLog::info("sound: off (no audio device)");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioDeviceID opened =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    quiet.reset();
    if (!opened) {
        PlatformLog::info("sound: off (no audio device)");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate = have.freq > 0 ? have.freq : 48000;
    channels = have.channels > 0 ? have.channels : 2;
    device = opened;
    SDL_PauseAudioDevice(device, 0);
    PlatformLog::info(std::string("sound: ") + SDL_GetCurrentAudioDriver() + " at " +
                      std::to_string(rate) + " Hz");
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

bool AudioMixer::isOpen() const {
    return impl_->settled() && impl_->device != 0;
}
int AudioMixer::deviceRate() const {
    return impl_->rate;
}

int AudioMixer::voiceCount() const {
    if (!impl_->settled() || !impl_->device) return 0;
    SDL_LockAudioDevice(impl_->device);
    int n = impl_->voices.voiceCount();
    SDL_UnlockAudioDevice(impl_->device);
    return n;
}

void AudioMixer::update() {
    if (!impl_->settled() || !impl_->device) return;
    impl_->master.store(std::clamp(AudioListener::volume, 0.0f, 1.0f));
    auto stops = AudioQueue::drainStops();
    auto plays = AudioQueue::drain();
    if (stops.empty() && plays.empty()) return;
    SDL_LockAudioDevice(impl_->device);
    impl_->voices.take(stops, {}, impl_->rate);
    SDL_UnlockAudioDevice(impl_->device);
    // A clip still being made is finished here, outside the device lock.
    for (const AudioPlayRequest& r : plays) {
        if (r.clip) r.clip->ready();
    }
    SDL_LockAudioDevice(impl_->device);
    impl_->voices.take({}, plays, impl_->rate);
    SDL_UnlockAudioDevice(impl_->device);
}

}  // namespace rf
