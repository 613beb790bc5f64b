// The game in a window, and the screenshot mode.
#pragma once

#include <cstdint>
#include <string>

namespace rf {

// True when a window can be opened (an X or Wayland display, or SDL's offscreen driver).
bool displayAvailable();
// Plays the game in a window until it is closed; with `autoplay` the bot plays and the player
// watches. Returns the exit code.
int runWindowGame(bool fullscreen, bool autoplay, uint64_t seed);
// Writes menu.png, run.png, finish.png and fail.png of a bot-driven session into `dir`.
int writeScreenshots(const std::string& dir, uint64_t seed);

}  // namespace rf
