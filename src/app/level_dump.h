// The level dump: builds the tower of one level or hell stage headless and prints it.
#pragma once

namespace rf {

// Level number `n` (as the player sees it, 1..) or hell stage `n`; returns the exit code.
int dumpLevel(int n, bool hell);

}  // namespace rf
