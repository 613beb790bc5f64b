// Vibration through a game controller's rumble motors.
// What the port supports and does not is listed at the top of rumble_sdl.cpp.
#pragma once

namespace rf {

// Looks for a rumble-capable controller and installs or removes the bridge accordingly. The
// window calls it at start and whenever a controller comes or goes.
void refreshRumbleBridge();
// Closes the controller (the bridge must already be removed).
void closeRumbleBridge();

}  // namespace rf
