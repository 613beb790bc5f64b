// The game's sounds by name, synthesised once at start-up.
#pragma once

#include <string>

#include "platform/audio.h"

namespace rf {

AudioClipRef soundClip(const std::string& name);

}  // namespace rf
