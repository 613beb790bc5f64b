// Where the camera holds the ball and where the HUD sits, chosen together: at the top of a bounce
// the ball stays below the lowest HUD row, and at rest it sits near the middle of the screen with
// the next rings under it. Heights are reference pixels from the top of the safe area.
#pragma once

namespace rf {

inline constexpr float kCameraLift = 15.0f;  // camera height above the resting ball, world units
inline constexpr float kMenuTilt = 16.0f;    // camera pitch on the menu, degrees
inline constexpr float kPlayTilt = 22.0f;    // camera pitch in a run

inline constexpr float kHudRow1 = 80.0f;     // counters and the pause control
inline constexpr float kHudRow2 = 190.0f;    // progress bar and level circles
inline constexpr float kHudRow3 = 300.0f;    // score
inline constexpr float kHudBest = 385.0f;    // best score under it
inline constexpr float kHudBottom = 420.0f;  // nothing of the HUD reaches lower

}  // namespace rf
