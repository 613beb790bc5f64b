// The sound mixer on Web Audio. What the port supports and does not is listed at the top of
// audio_web.cpp.
#pragma once

#include <memory>

namespace rf {

class WebAudioMixer {
  public:
    WebAudioMixer();
    ~WebAudioMixer();
    WebAudioMixer(const WebAudioMixer&) = delete;
    WebAudioMixer& operator=(const WebAudioMixer&) = delete;

    // Creates the page's audio context (suspended until the first touch, as browsers require)
    // and starts taking play requests. False, with a log line, when the browser has no Web Audio.
    bool open();
    // Takes this frame's requests and the master volume, and queues the next blocks of sound.
    // Once per animation frame.
    void update();
    int voiceCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
