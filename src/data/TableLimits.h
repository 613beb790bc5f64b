// Sane bounds for the counts the level tables hold. The shipped tables stay far inside them (at
// most 36 layers of one grade, 148 layers in a tower, 2 extra boosts); a value beyond them is a
// damaged or mistyped cell, and building from it would take minutes and gigabytes. The validator
// reports such cells; the builder clamps them with a warning.
#pragma once

namespace rf::limits {

constexpr int kMaxGradeLayers = 200;    // one "degree" column of a level row
constexpr int kMaxTowerLayers = 400;    // all layers of a tower, bonus layers included
constexpr int kMaxManualEntries = 400;  // entries of a hand-made layer list
constexpr int kMaxExtraBoosts = 50;     // the third field of a "boost" cell
constexpr int kMaxStagePickups = 50;    // pumpkins offered on a level (a tuning variable)

}  // namespace rf::limits
