// The game in a window, and the screenshot mode.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace rf {

// True when a window can be opened (an X or Wayland display, or SDL's offscreen driver).
bool displayAvailable();
class Session;
struct ReplayFile;

struct WindowRun {
    bool fullscreen = false;
    bool autoplay = false;  // the bot plays and the player watches
    uint64_t seed = 0;
    double seconds = -1.0;  // close after this many real seconds; -1 = when the player does
    bool timings = false;   // print how long each start-up phase took, once the first frame is up
    // When the process began its own work (main), so the timings include the command line.
    std::chrono::steady_clock::time_point since{};
    // Where the renderer keeps its linked shader programs between runs; empty: linked each run.
    std::filesystem::path programFile;
    // Opens the profile; run on the worker that builds the scene, before it. The window's
    // thread touches no preference until the scene is built.
    std::function<void()> openProfile;
    // Runs on the session before the scene is built (a recorder).
    std::function<void(Session&)> beforeLoad;
};
// Plays the game in a window until it is closed. Returns the exit code.
int runWindowGame(const WindowRun& run);
// Plays `replay` back in a window to watch, until it ends or the window is closed.
int runWindowReplay(const ReplayFile& replay, bool fullscreen);
// Writes menu.png, skins.png, gifts.png, resource.png, run.png, finish.png and fail.png of a
// bot-driven session into `dir`.
int writeScreenshots(const std::string& dir, uint64_t seed);

}  // namespace rf
