// The command line's replay side: playing a replay file back, and the recording every run keeps.
#pragma once

#include <filesystem>
#include <string>

namespace rf {

// `ringfall --replay FILE`: headless, prints the per-level lines and a state hash every second
// and checks them against the recording (exit 0 when they match, 1 when not, 2 when the file
// cannot be read); in a window, plays it to watch.
int replayCommand(const std::filesystem::path& file, bool headless, bool fullscreen);

}  // namespace rf
