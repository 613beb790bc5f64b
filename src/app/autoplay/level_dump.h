// The level dump: builds the tower of one level or hell stage headless and prints it.
#pragma once

#include <cstdio>

namespace rf {

// Level number `n` (the level counter: 0 is the first level, shown to the player as 1) or hell
// stage `n` (1..); prints to `out` and returns the exit code.
int dumpLevel(int n, bool hell, std::FILE* out = stdout);

}  // namespace rf
