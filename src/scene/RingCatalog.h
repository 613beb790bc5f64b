// The sizes of the six ring template pools, shared by the scene content that fills them and by
// the table validator that checks hand-made level entries against them.
#pragma once

#include <array>

namespace rf {

// Grades 1..6 map to the pools begin, easy, mid, hard, harder, hell.
inline constexpr std::array<int, 6> kRingPoolSizes = {8, 8, 8, 8, 8, 8};
inline constexpr std::array<const char*, 6> kRingPoolNames = {"begin", "easy",   "mid",
                                                              "hard",  "harder", "hell"};

}  // namespace rf
