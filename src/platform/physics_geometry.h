// Sphere queries against triangles and spheres, the narrow phase of the physics step. Internal to
// src/platform: game code goes through physics.h.
#pragma once

#include "platform/math.h"

namespace rf::geom {

// A world-space triangle with its unit normal (from the winding) and its bounds.
struct Triangle {
    Vec3 a, b, c;
    Vec3 n;
    Vec3 lo, hi;
};

// Builds the normal and bounds; false for a degenerate (zero-area) triangle.
bool makeTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Triangle& out);

Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

// Where a moving sphere first touches something.
struct Hit {
    float t = 0;     // fraction of the motion, in [0, 1]
    Vec3 normal{0};  // unit, from the surface toward the sphere's centre at t
    Vec3 point{0};   // on the surface
};

// A sphere of radius r whose centre moves from p by d, against a double-sided triangle. A sphere
// that already touches the triangle hits it at t = 0 when it moves toward it (and not at all when
// it moves away or along), so a sphere can neither sink into nor pass through a surface.
bool sweepSphereTriangle(const Triangle& tri, const Vec3& p, const Vec3& d, float r, Hit& hit);

// The same against a static sphere (centre c, radius R).
bool sweepSphereSphere(const Vec3& c, float R, const Vec3& p, const Vec3& d, float r, Hit& hit);

inline bool boxesOverlap(const Vec3& alo, const Vec3& ahi, const Vec3& blo, const Vec3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

}  // namespace rf::geom
