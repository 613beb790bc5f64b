// The local leaderboard: the best run scores kept in the profile, for players without an online
// game service. The overall best stays under "bestScore"; this list adds the runners-up.
#pragma once

#include <vector>

namespace rf::LocalBoard {

inline constexpr const char* kKey = "localTopScores";  // packed decimal scores, best first
inline constexpr int kSize = 5;

// The kept scores, best first (at most kSize). A damaged entry is logged and left out; the
// saved "bestScore" is always among them.
std::vector<int> top();
// Adds a finished run's score.
void record(int score);

}  // namespace rf::LocalBoard
