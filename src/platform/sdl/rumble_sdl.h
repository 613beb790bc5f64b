// Vibration through a game controller's rumble motors.
//
// Supports: the first connected SDL game controller that reports rumble; installs itself as
// Device's vibration bridge while one is connected and removes itself (no bridge) otherwise;
// "start" as one pulse of the given length after the given delay.
// Does not support: repeating patterns (repeat is ignored: one pulse), phone vibrators (on a phone
// the platform's own bridge takes this place), trigger rumble.
#pragma once

namespace rf {

// Looks for a rumble-capable controller and installs or removes the bridge accordingly. The
// window calls it at start and whenever a controller comes or goes.
void refreshRumbleBridge();
// Closes the controller (the bridge must already be removed).
void closeRumbleBridge();

}  // namespace rf
