// What the tower is built from: the six ring template pools, the finish ring, the column
// segment, the pickups and the first platform, as tables of ring descriptions turned into
// templates by the one ring recipe.
#pragma once

#include <array>
#include <vector>

#include "scene/RingCatalog.h"
#include "scene/RingRecipe.h"

namespace rf {

class Base;
class Scene;

// The column segment: a capped cylinder of this radius, exactly kColumnHeight tall and centred
// on its object's origin (a segment placed at y spans y − 7.5 to y + 7.5).
inline constexpr float kColumnRadius = 1.6f;
inline constexpr float kColumnHeight = 15.0f;
inline constexpr int kColumnSides = 32;
// One band up the side: the walls are flat and their shading does not change with height, so
// more bands only add triangles, and a software rasteriser's cost on the drawing thread is per
// triangle. The cut at the finish height splits the side triangles it crosses.
inline constexpr int kColumnRings = 1;

struct RingPools {
    std::array<std::vector<RingDef>, 6> pools;  // begin, easy, mid, hard, harder, hell
    RingDef finish;
    RingDef firstPlatform;
};
// The content tables, for the templates and for checking them.
const RingPools& ringPools();

// Fills the content fields of the tower root `base` (its object is the tower root):
//   begin, easy, mid, hard, harder, hell  kRingPoolSizes templates each ("ring.begin.0" …);
//   finish    the finish ring ("ring.finish"): pieces and layer tagged "Finish";
//   UnitGeom  one column segment ("column.segment") with the shared column material;
//   boost, flash, pumpin  the pickups ("pickup.boost" …);
//   platforms = {first platform}, firstPlatform = the same object, created now under the tower
//     root at its origin with no yaw (a begin ring whose sector under the ball is safe, with
//     decoration pieces for the start-up hiding rules);
//   mainBranch  a new empty object "mainBranch" at the scene root, parent of column segments.
// Templates are registered once per process under their names and reused afterwards.
void installLevelContent(Scene& scene, Base& base);

}  // namespace rf
