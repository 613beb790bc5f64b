/*
 * Records what should be heard as requests in one shared queue, which is emptied by draining it.
 * The play count and start time stay on the source even while the queue is off, so isPlaying()
 * needs only the clock and the clip's length, not a mixer.
 */
#include "platform/audio.h"

#include "platform/statics.h"
#include "platform/time.h"

namespace rf {
namespace {
struct Queue {
    bool enabled = false;
    std::vector<AudioPlayRequest> plays;
    std::vector<const AudioSource*> stops;
};
Queue& q() {
    static Queue s;
    return s;
}
}  // namespace

float AudioListener::volume = 1.0f;
RF_STATIC_RESET(AudioListener::resetStatics)
void AudioListener::resetStatics() {
    volume = 1.0f;
}

void AudioSource::play() {
    ++playCount_;
    startedAt_ = Time::realtimeSinceStartup;
    stopped_ = false;
    if (clip) AudioQueue::push({clip, volume, pitch, loop, this});
}

void AudioSource::stop() {
    stopped_ = true;
    AudioQueue::stop(this);
}

bool AudioSource::isPlaying() const {
    if (stopped_ || !clip || startedAt_ < 0) return false;
    if (loop) return true;
    // A higher pitch shortens the clip: 3 s at pitch 2 last 1.5 s. The floor of 0.01 keeps a zero
    // or negative pitch out of the division.
    float len = clip->length() / (pitch > 0.01f ? pitch : 0.01f);
    return Time::realtimeSinceStartup - startedAt_ < len;
}

void AudioQueue::push(const AudioPlayRequest& r) {
    if (q().enabled) q().plays.push_back(r);
}
void AudioQueue::stop(const AudioSource* s) {
    if (q().enabled) q().stops.push_back(s);
}
std::vector<AudioPlayRequest> AudioQueue::drain() {
    return std::exchange(q().plays, {});
}
std::vector<const AudioSource*> AudioQueue::drainStops() {
    return std::exchange(q().stops, {});
}
void AudioQueue::setEnabled(bool enabled) {
    q().enabled = enabled;
    // Waiting requests are dropped, so turning the queue on again does not replay them.
    if (!enabled) {
        q().plays.clear();
        q().stops.clear();
    }
}

}  // namespace rf
