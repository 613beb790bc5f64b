/*
 * Finds where a moving sphere first touches a triangle or a still sphere, by treating the mover as
 * a point and growing the target by its radius. The triangle sweep handles a sphere already
 * touching, then the face, then edges and corners, where the earliest touch wins. Triangles must
 * come from makeTriangle, because the sweeps rely on a unit normal. A Hit is written only when a
 * sweep returns true.
 */
#include "platform/physics_geometry.h"

#include <cmath>

namespace rf::geom {
namespace {

// Earliest t in [0, 1] at which |p + t·d − v| = r, for a p outside that sphere.
bool rayPoint(const Vec3& v, const Vec3& p, const Vec3& d, float r, float& t) {
    Vec3 m = p - v;
    float a = glm::dot(d, d);
    float b = glm::dot(m, d);
    float c = glm::dot(m, m) - r * r;
    if (a <= 0.0f || b >= 0.0f) return false;  // still, or moving away
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    // The smaller root of a·t² + 2b·t + c = 0 is the entry. With m = (3,0,0), d = (-4,0,0) and r =
    // 1: a = 16, b = -12, c = 8, disc = 16, so t = (12 - 4) / 16 = 0.5 and the centre stops at x =
    // 1.
    float tt = (-b - std::sqrt(disc)) / a;
    if (tt < 0.0f || tt > 1.0f) return false;
    t = tt;
    return true;
}

// Earliest t in [0, 1] at which the centre comes within r of the segment e0-e1, touching it
// between its ends (the ends themselves are the vertex tests).
bool rayEdge(const Vec3& e0, const Vec3& e1, const Vec3& p, const Vec3& d, float r, float& t) {
    Vec3 e = e1 - e0;
    float ee = glm::dot(e, e);
    if (ee <= 0.0f) return false;
    Vec3 m = p - e0;
    // Dropping the parts along the edge leaves a circle test around the edge's endless line.
    Vec3 dPerp = d - e * (glm::dot(d, e) / ee);
    Vec3 mPerp = m - e * (glm::dot(m, e) / ee);
    float a = glm::dot(dPerp, dPerp);
    float b = glm::dot(mPerp, dPerp);
    float c = glm::dot(mPerp, mPerp) - r * r;
    // Motion along the edge would divide by almost zero. A negative c means the centre is already
    // within r of the endless line, so a first touch can only be at an end.
    if (a <= 1e-12f || b >= 0.0f || c < 0.0f) return false;
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    float tt = (-b - std::sqrt(disc)) / a;
    if (tt < 0.0f || tt > 1.0f) return false;
    // Position along the edge, 0 at e0 and 1 at e1; outside that range only the extended line was
    // met.
    float s = glm::dot(m + d * tt, e) / ee;
    if (s < 0.0f || s > 1.0f) return false;
    t = tt;
    return true;
}

bool insideTriangle(const Vec3& q, const Triangle& tri) {
    // Same side of all three edges as the normal; a little slack so seams between neighbouring
    // triangles never let a sphere through.
    const float eps = -1e-6f;
    Vec3 n = tri.n;
    // With a unit normal each product is the distance from the edge times the edge's length, so
    // scaling eps by that length gives the same slack on large and small triangles.
    return glm::dot(glm::cross(tri.b - tri.a, q - tri.a), n) >= eps * glm::length(tri.b - tri.a) &&
           glm::dot(glm::cross(tri.c - tri.b, q - tri.b), n) >= eps * glm::length(tri.c - tri.b) &&
           glm::dot(glm::cross(tri.a - tri.c, q - tri.c), n) >= eps * glm::length(tri.a - tri.c);
}

}  // namespace

bool makeTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Triangle& out) {
    Vec3 cr = glm::cross(b - a, c - a);
    float len = glm::length(cr);
    float scale = glm::length(b - a) * glm::length(c - a);
    // len / scale is the sine of the angle at a, so slivers are refused whatever their size. The
    // negated comparisons also refuse NaN.
    if (!(len > 1e-7f * scale) || !(len > 0.0f)) return false;
    out.a = a;
    out.b = b;
    out.c = c;
    out.n = cr / len;
    out.lo = glm::min(a, glm::min(b, c));
    out.hi = glm::max(a, glm::max(b, c));
    return true;
}

// Ericson, Real-Time Collision Detection, 5.1.5.
Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a; one at or below zero puts p's
    // projection on or beyond the opposite edge.
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab. For an edge 4 long and p 1 along it, d1 = 4 and d3 =
    // -12, giving 4 / 16 = 0.25.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool sweepSphereTriangle(const Triangle& tri, const Vec3& p, const Vec3& d, float r, Hit& hit) {
    Vec3 q = closestPointOnTriangle(p, tri.a, tri.b, tri.c);
    Vec3 pq = p - q;
    float dist2 = glm::dot(pq, pq);
    float side = glm::dot(p - tri.a, tri.n);
    if (dist2 <= r * r) {
        // A centre lying on the triangle gives no direction, so the face normal on its side stands
        // in.
        Vec3 n = dist2 > 1e-12f ? pq / std::sqrt(dist2) : (side >= 0.0f ? tri.n : -tri.n);
        // Without this a sphere in contact could neither slide along the surface nor leave it.
        if (glm::dot(d, n) >= 0.0f) return false;
        hit.t = 0.0f;
        hit.normal = n;
        hit.point = q;
        return true;
    }
    Vec3 n = side >= 0.0f ? tri.n : -tri.n;
    float s0 = std::fabs(side);
    float dn = glm::dot(d, n);
    if (s0 > r && (dn >= 0.0f || s0 - r > -dn)) return false;  // never reaches the plane's band

    if (s0 >= r && dn < 0.0f) {
        // A centre 3 from the plane with r = 1 and dn = -4 touches at t = (3 - 1) / 4 = 0.5.
        float t = (s0 - r) / -dn;
        Vec3 onPlane = p + d * t - n * r;
        if (insideTriangle(onPlane, tri)) {
            hit.t = t;
            hit.normal = n;
            hit.point = onPlane;
            return true;
        }
    }
    // The face is missed: the first touch, if any, is on an edge or a corner.
    float best = 2.0f, t = 0.0f;
    // best starts at 2, beyond any valid t, so it stays above 1 when all six tests miss.
    if (rayEdge(tri.a, tri.b, p, d, r, t) && t < best) best = t;
    if (rayEdge(tri.b, tri.c, p, d, r, t) && t < best) best = t;
    if (rayEdge(tri.c, tri.a, p, d, r, t) && t < best) best = t;
    if (rayPoint(tri.a, p, d, r, t) && t < best) best = t;
    if (rayPoint(tri.b, p, d, r, t) && t < best) best = t;
    if (rayPoint(tri.c, p, d, r, t) && t < best) best = t;
    if (best > 1.0f) return false;
    Vec3 centre = p + d * best;
    // Measuring again from the touching centre gives the right normal whichever edge or corner
    // won.
    Vec3 cq = closestPointOnTriangle(centre, tri.a, tri.b, tri.c);
    Vec3 off = centre - cq;
    float len = glm::length(off);
    hit.t = best;
    hit.normal = len > 1e-9f ? off / len : n;
    hit.point = cq;
    return true;
}

bool sweepSphereSphere(const Vec3& c, float R, const Vec3& p, const Vec3& d, float r, Hit& hit) {
    float rr = R + r;
    Vec3 m = p - c;
    float dist2 = glm::dot(m, m);
    if (dist2 <= rr * rr) {
        float len = std::sqrt(dist2);
        // Coinciding centres have no direction between them, so up is used.
        Vec3 n = len > 1e-9f ? m / len : Vec3(0, 1, 0);
        if (glm::dot(d, n) >= 0.0f) return false;
        hit.t = 0.0f;
        hit.normal = n;
        hit.point = c + n * R;
        return true;
    }
    float t = 0.0f;
    // Two spheres touch when their centres are R + r apart, so the mover becomes a point against
    // one larger sphere.
    if (!rayPoint(c, p, d, rr, t)) return false;
    Vec3 n = glm::normalize(p + d * t - c);
    hit.t = t;
    hit.normal = n;
    hit.point = c + n * R;
    return true;
}

}  // namespace rf::geom
