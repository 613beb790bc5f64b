// Sound as state: clips (synthesised at start-up), sources that play them with pitch and volume,
// and the master volume. The SDL mixer reads the sources' play requests; tests read them too.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace rf {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // Set while the samples are still being made on another thread; anything that reads
    // `samples` of a clip it did not make itself calls ready() first.
    std::shared_future<void> making;
    void ready() const {
        if (making.valid()) making.wait();
    }
    float length() const {
        ready();
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    // Starts the clip from its beginning (a playing one restarts).
    void play();
    void stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }     // plays requested since creation
    double startedAt() const { return startedAt_; }  // real time of the last play

  private:
    int playCount_ = 0;
    double startedAt_ = -1.0;
    bool stopped_ = true;
};

class AudioListener {
  public:
    static float volume;  // master volume, 0..1
    static void resetStatics();
};

// A play request the mixer picks up: which source, which clip, at what pitch and volume.
struct AudioPlayRequest {
    AudioClipRef clip;
    float volume;
    float pitch;
    bool loop;
    const AudioSource* source;
};

class AudioQueue {
  public:
    static void push(const AudioPlayRequest& r);
    static void stop(const AudioSource* source);
    // Takes the requests queued since the last call (the mixer drains them once per frame).
    static std::vector<AudioPlayRequest> drain();
    static std::vector<const AudioSource*> drainStops();
    static void setEnabled(bool enabled);  // headless runs keep no queue
};

}  // namespace rf
