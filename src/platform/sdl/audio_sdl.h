// The sound mixer on an SDL audio device.
// What the port supports and does not is listed at the top of audio_sdl.cpp.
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
    // open() on a worker thread, so a slow or missing device never holds up a frame; the mixer
    // starts taking requests in the first update() after the device is open.
    void openInBackground();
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
