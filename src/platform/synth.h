// The game's sound effects, synthesised at start-up from a few oscillators, envelopes and noise:
// no sound files to ship or lose. Clips are built once per process on first use and shared.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace rf {

class Synth {
  public:
    static constexpr int kSampleRate = 44100;

    // The clip of that name ("bounce", "pass", "death", "finish", "coin", "diamond", "crown",
    // "glass", "stone", "fireworks", "click"); null, with a log line, for any other name.
    static AudioClipRef clip(const std::string& name);
    // The same sound as a clip whose samples are made on a worker thread, started by the first
    // call, that makes every clip in turn: a scene can hand its sources their clips without
    // waiting for any. AudioClip::ready() waits for one. The same clip object on every call.
    static AudioClipRef clipInBackground(const std::string& name);
    // Starts that worker now if it has not started. Starting a thread waits while another
    // thread is loading a shared library (the C library holds its TLS lock for the whole load,
    // library constructors included), so a scene built beside a window whose GL driver is
    // loading would stall for the whole load in its first clipInBackground: call this before.
    static void startClipsInBackground();
    static const std::vector<std::string>& names();
};

}  // namespace rf
