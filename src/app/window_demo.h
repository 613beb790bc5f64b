// Running the demo scene in a window, and rendering it once offscreen to a PNG.
#pragma once

#include <string>

namespace rf {

// Opens a window and runs the demo until it is closed. Options: --fullscreen, --frames N,
// --no-vsync.
int runWindowDemo(int argc, char** argv);

// Renders the demo for a short while in a window (SDL_VIDEODRIVER=offscreen or Xvfb both work)
// and writes `dir`/demo.png. Returns 0 on success.
int screenshotDemo(const std::string& dir);

}  // namespace rf
