// The mesh of one segment of the tower's central column: an upright cylinder with its origin at
// the middle of its height, so a segment placed at y spans y - height / 2 to y + height / 2.
#pragma once

#include "platform/render.h"

namespace rf {

// A closed cylinder about the y axis: `sides` faces around, `rings` bands up the side (the cut
// at the finish height needs side triangles to split), and a flat cap at each end. Normals point
// outwards; uv runs u = 0..1 around (the seam column is doubled) and v = 0..1 bottom to top, and
// the caps map the unit disc onto the texture. Triangles are clockwise seen from outside, so
// Mesh::recalculateNormals agrees with the normals given. Fewer than 3 sides or 1 ring are raised
// to those; a radius or height that is not positive gives the default.
MeshRef makeColumnMesh(float radius = 1.5f, float height = 15.0f, int sides = 32, int rings = 16);

}  // namespace rf
