// The game's sounds by name, synthesised once per process on a worker thread while the game
// starts (a source may hold its clip before the samples are there).
#pragma once

#include <string>

#include "platform/audio.h"

namespace rf {

AudioClipRef soundClip(const std::string& name);

}  // namespace rf
