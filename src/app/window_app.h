// The game in a window, and the screenshot mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rf {

// True when a window can be opened (an X or Wayland display, or SDL's offscreen driver).
bool displayAvailable();
class Session;
struct ReplayFile;

// Plays the game in a window until it is closed; with `autoplay` the bot plays and the player
// watches. `beforeLoad` runs on the session before the scene is built (a recorder). Returns the
// exit code.
int runWindowGame(bool fullscreen, bool autoplay, uint64_t seed,
                  const std::function<void(Session&)>& beforeLoad = {});
// Plays `replay` back in a window to watch, until it ends or the window is closed.
int runWindowReplay(const ReplayFile& replay, bool fullscreen);
// Writes menu.png, run.png, finish.png and fail.png of a bot-driven session into `dir`.
int writeScreenshots(const std::string& dir, uint64_t seed);

}  // namespace rf
