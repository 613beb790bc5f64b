// The sound mixer on Web Audio.
//
// Supports: one AudioContext at the browser's rate, resumed by the first pointer down or key
// press on the page (browsers start it suspended); the voices of platform/mixer.h mixed on the
// main thread into stereo blocks of 1024 frames, each played by its own buffer source, scheduled
// back to back a little ahead of the context's clock (about 60-100 ms), so a slow frame does not
// gap the sound; AudioListener::volume as the master volume.
// Does not support: an audio worklet (lower latency), sound while the page is hidden.

#include "platform/web/audio_web.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/mixer.h"

namespace rf {

namespace {

constexpr int kBlockFrames = 1024;
constexpr int kChannels = 2;

// The context is kept on Module; 0 when Web Audio is missing.
// clang-format off
EM_JS(int, rf_audio_open, (), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var ctx = new AC();
    Module.rfAudio = {ctx: ctx, next: 0};
    var resume = function() {
        if (ctx.state !== "running") ctx.resume();
    };
    ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function(t) {
        window.addEventListener(t, resume, {capture: true});
    });
    return ctx.sampleRate | 0;
});
// clang-format on

// Seconds of sound queued ahead of the context's clock; -1 while the context is not running.
// clang-format off
EM_JS(double, rf_audio_ahead, (), {
    var a = Module.rfAudio;
    if (!a || a.ctx.state !== "running") return -1;
    return Math.max(0, a.next - a.ctx.currentTime);
});
// clang-format on

// Plays `frames` interleaved stereo floats at `ptr` right after what is queued.
// clang-format off
EM_JS(void, rf_audio_push, (const float* ptr, int frames), {
    var a = Module.rfAudio;
    var buf = a.ctx.createBuffer(2, frames, a.ctx.sampleRate);
    var l = buf.getChannelData(0), r = buf.getChannelData(1);
    var base = ptr >> 2;
    for (var i = 0; i < frames; i++) {
        l[i] = HEAPF32[base + 2 * i];
        r[i] = HEAPF32[base + 2 * i + 1];
    }
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.connect(a.ctx.destination);
    var now = a.ctx.currentTime;
    if (a.next < now + 0.01) a.next = now + 0.02;
    src.start(a.next);
    a.next += frames / a.ctx.sampleRate;
});
// clang-format on

}  // namespace

struct WebAudioMixer::Impl {
    int rate = 0;
    VoiceMixer voices;
    std::vector<float> block = std::vector<float>(kBlockFrames * kChannels);
};

WebAudioMixer::WebAudioMixer() : impl_(std::make_unique<Impl>()) {}
WebAudioMixer::~WebAudioMixer() {
    AudioQueue::setEnabled(false);
}

bool WebAudioMixer::open() {
    impl_->rate = rf_audio_open();
    if (impl_->rate <= 0) {
        PlatformLog::error("sound: this browser has no Web Audio (running silent)");
        return false;
    }
    AudioQueue::setEnabled(true);
    PlatformLog::info("sound: Web Audio at " + std::to_string(impl_->rate) + " Hz");
    return true;
}

int WebAudioMixer::voiceCount() const {
    return impl_->voices.voiceCount();
}

void WebAudioMixer::update() {
    if (impl_->rate <= 0) return;
    const auto plays = AudioQueue::drain();
    for (const AudioPlayRequest& r : plays) {
        if (r.clip) r.clip->ready();
    }
    impl_->voices.take(AudioQueue::drainStops(), plays, impl_->rate);
    const double ahead = rf_audio_ahead();
    if (ahead < 0) {  // not started yet: sounds asked for before the first touch are dropped
        impl_->voices.clear();
        return;
    }
    const double blockSeconds = static_cast<double>(kBlockFrames) / impl_->rate;
    const float master = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    // Keep at least three blocks queued; after a stall, at most a few are caught up at once.
    for (double queued = ahead; queued < 3 * blockSeconds; queued += blockSeconds) {
        impl_->voices.mix(impl_->block.data(), impl_->block.size(), kChannels, master);
        rf_audio_push(impl_->block.data(), kBlockFrames);
    }
}

}  // namespace rf
