/*
 * Builds meshes out of simple solids, appending to one buffer until finish hands it over. Each
 * shape ends in vertex, which moves points and normals through `placement`, and triangle, which
 * picks the winding that faces along a given normal, so shapes need not care in which direction
 * they list corners. `placement` is read on every call and must stay the same from a shape's first
 * vertex to its last triangle. Neighbouring faces do not share vertices, so each can have its own
 * normals and texture coordinates.
 */
#include "scene/MeshShapes.h"

#include <cmath>

namespace rf {
namespace {

// Angles start at +x and turn towards +z: 0° gives (radius, y, 0) and 90° gives (0, y, radius).
// The sides, caps and tangents below all rely on this direction.
Vec3 onCircle(float degrees, float radius, float y) {
    const float a = degrees * kDeg2Rad;
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

}  // namespace

// Returns the new vertex's index in the current buffer, for use in triangle; it means nothing
// after finish.
int MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
    const Vec3 world = Vec3(placement * Vec4(p, 1.0f));
    // With w = 0 the normal takes the rotation and scale of `placement` but not its translation.
    Vec3 turned = Vec3(placement * Vec4(n, 0.0f));
    const float len = glm::length(turned);
    // Removes any scale picked up from `placement`. A zero normal becomes straight up, which
    // avoids a division by zero.
    turned = len > 0.0f ? turned / len : Vec3(0, 1, 0);
    mesh_.vertices.push_back(world);
    mesh_.normals.push_back(turned);
    mesh_.uv.push_back(uv);
    return static_cast<int>(mesh_.vertices.size()) - 1;
}

// Takes indices returned by vertex and an outward direction that decides the winding only; the
// stored vertex normals are not touched.
void MeshBuilder::triangle(int a, int b, int c, Vec3 normal) {
    // `normal` is in the shape's own frame; compare in the placed frame.
    const Vec3 n = Vec3(placement * Vec4(normal, 0.0f));
    const auto& v = mesh_.vertices;
    // Example: a (0,0,0), b (1,0,0), c (0,0,1) gives (0,-1,0). Against an upward normal the dot
    // product is -1, so the triangle is stored as a, c, b. Using the placed positions keeps this
    // right even when `placement` mirrors the shape.
    const Vec3 face = glm::cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                                 v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
    if (glm::dot(face, n) >= 0.0f) {
        mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
    } else {
        mesh_.triangles.insert(mesh_.triangles.end(), {a, c, b});
    }
}

// The corners must follow the outline, in either direction, because the quad is split along p0–p2;
// a crossed order would fold it.
void MeshBuilder::quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Vec2 uv0, Vec2 uv1,
                       Vec2 uv2, Vec2 uv3) {
    const int a = vertex(p0, normal, uv0), b = vertex(p1, normal, uv1);
    const int c = vertex(p2, normal, uv2), d = vertex(p3, normal, uv3);
    triangle(a, b, c, normal);
    triangle(a, c, d, normal);
}

// `size` is the full edge length on each axis, so size 2 around the origin spans -1 to 1. The six
// faces use 24 vertices, as every corner needs three different normals.
void MeshBuilder::box(Vec3 centre, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const Vec3 lo = centre - h, hi = centre + h;
    // +x, -x, +y, -y, +z, -z
    quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0});
    quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
         {-1, 0, 0});
    quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0});
    quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
         {0, -1, 0});
    quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
         {0, 0, -1});
}

// `base` is the centre of the bottom cap, not of the solid, and the height runs up +y. Each side
// adds ten vertices and four triangles: two for the wall and one for each cap.
void MeshBuilder::cylinder(Vec3 base, float radius, float height, int sides) {
    if (sides < 3) sides = 3;
    const float step = 360.0f / static_cast<float>(sides);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 p0 = base + onCircle(a0, radius, 0), p1 = base + onCircle(a1, radius, 0);
        const Vec3 up(0, height, 0);
        // One normal per side, taken at its middle, gives flat facets: with eight sides the first
        // covers 0° to 45° and faces 22.5°.
        const Vec3 n = onCircle(a0 + step * 0.5f, 1.0f, 0.0f);
        // The texture goes once round the wall. The last of eight sides runs from 0.875 to 1, not
        // back to 0, which works because sides share no vertices.
        const float u0 = static_cast<float>(i) / static_cast<float>(sides);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        quad(p0, p1, p1 + up, p0 + up, n, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
        const Vec3 top = base + up;
        // Every cap vertex uses the texture's centre point, so caps come out in one colour.
        const int c = vertex(top, {0, 1, 0}, {0.5f, 0.5f});
        const int t0 = vertex(p0 + up, {0, 1, 0}, {0.5f, 0.5f});
        const int t1 = vertex(p1 + up, {0, 1, 0}, {0.5f, 0.5f});
        triangle(c, t0, t1, {0, 1, 0});
        const int cb = vertex(base, {0, -1, 0}, {0.5f, 0.5f});
        const int b0 = vertex(p0, {0, -1, 0}, {0.5f, 0.5f});
        const int b1 = vertex(p1, {0, -1, 0}, {0.5f, 0.5f});
        triangle(cb, b0, b1, {0, -1, 0});
    }
}

// `base` is the centre of the bottom, and `height` must not be zero because the slope divides by
// it.
void MeshBuilder::cone(Vec3 base, float radius, float height, int sides) {
    if (sides < 3) sides = 3;
    const float step = 360.0f / static_cast<float>(sides);
    const float slope = radius / height;  // normals lean up by the cone's slope
    const Vec3 tip = base + Vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 p0 = base + onCircle(a0, radius, 0), p1 = base + onCircle(a1, radius, 0);
        const Vec3 mid = onCircle(a0 + step * 0.5f, 1.0f, 0.0f);
        // Radius 1 and height 2 give a slope of 0.5: the normal goes one unit out for every half
        // unit up, before normalising.
        const Vec3 n = glm::normalize(Vec3(mid.x, slope, mid.z));
        // The tip is added again for each side, since each needs its own normal there.
        const int a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}),
                  c = vertex(tip, n, {0.5f, 1});
        triangle(a, b, c, n);
        const int cb = vertex(base, {0, -1, 0}, {0.5f, 0.5f});
        const int b0 = vertex(p0, {0, -1, 0}, {0.5f, 0.5f});
        const int b1 = vertex(p1, {0, -1, 0}, {0.5f, 0.5f});
        triangle(cb, b0, b1, {0, -1, 0});
    }
}

// `scale` stretches the sphere along each axis into an ellipsoid; none of its components may be
// zero, as the normals divide by them.
void MeshBuilder::sphere(Vec3 centre, float radius, int slices, int stacks, Vec3 scale) {
    if (slices < 3) slices = 3;
    if (stacks < 2) stacks = 2;
    auto point = [&](int i, int j) {
        const float theta = kPi * static_cast<float>(j) / static_cast<float>(stacks);  // from top
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(slices);
        return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                    std::sin(theta) * std::sin(phi));
    };
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // Corners 0 and 1 lie on the upper row, 2 and 3 on the lower, while 1 and 2 belong to
            // the next slice. The tests on k below depend on this order.
            const Vec3 u[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
            int idx[4];
            for (int k = 0; k < 4; ++k) {
                // An ellipsoid's normal is the unit normal divided by the scale, renormalised.
                const Vec3 n = glm::normalize(u[k] / scale);
                // Each test adds 0 or 1. With 8 slices and 4 stacks, the cell i = 7, j = 0 covers
                // u from 0.875 to 1 and v from 1 down to 0.75.
                const Vec2 uv{
                    static_cast<float>(i + (k == 1 || k == 2)) / static_cast<float>(slices),
                    1.0f - static_cast<float>(j + (k >= 2)) / static_cast<float>(stacks)};
                idx[k] = vertex(centre + u[k] * radius * scale, n, uv);
            }
            const Vec3 faceOut = glm::normalize(u[0] + u[1] + u[2] + u[3]);
            // The poles make degenerate quads; keep only the real triangle there.
            if (j != 0) triangle(idx[0], idx[1], idx[2], faceOut);
            // In the top row corners 0 and 1 meet at the pole, in the bottom row 2 and 3 do, so
            // each of those rows drops a different triangle. 8 slices and 4 stacks leave 48
            // triangles.
            if (j != stacks - 1) triangle(idx[0], idx[2], idx[3], faceOut);
        }
    }
}

void MeshBuilder::octahedron(Vec3 centre, float radius) {
    const Vec3 up = centre + Vec3(0, radius, 0), down = centre - Vec3(0, radius, 0);
    const Vec3 ring[4] = {centre + Vec3(radius, 0, 0), centre + Vec3(0, 0, radius),
                          centre - Vec3(radius, 0, 0), centre - Vec3(0, 0, radius)};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = ring[i], b = ring[(i + 1) % 4];
        for (const Vec3& pole : {up, down}) {
            // In a regular octahedron the line from the centre to a face's middle is perpendicular
            // to that face. The corners already include `centre`, so it is subtracted again.
            const Vec3 n = glm::normalize((a + b + pole) / 3.0f - centre);
            const int ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}),
                      ip = vertex(pole, n, {0.5f, 1});
            triangle(ia, ib, ip, n);
        }
    }
}

// Angles are in degrees, with r0 the inner and r1 the outer radius, y0 the bottom and y1 the top.
// The axis is the shape's own y axis; only `placement` moves it. a0 must be below a1, or the end
// caps face into the solid.
void MeshBuilder::annulusSector(float a0, float a1, float r0, float r1, float y0, float y1,
                                int segments, float uvTile) {
    if (segments < 1) segments = 1;
    const float rm = 0.5f * (r0 + r1);
    const float step = (a1 - a0) / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s) {
        const float b0 = a0 + step * static_cast<float>(s), b1 = b0 + step;
        // u is the arc length at the middle radius, in units of uvTile: radii 2 and 4 with uvTile
        // 1 take 90° to about 4.71. It counts from 0°, not from a0, so neighbouring sectors with
        // equal radii continue one pattern.
        const float u0 = b0 * kDeg2Rad * rm / uvTile, u1 = b1 * kDeg2Rad * rm / uvTile;
        const float v0 = r0 / uvTile, v1 = r1 / uvTile;
        const float h0 = y0 / uvTile, h1 = y1 / uvTile;
        // Top and bottom.
        quad(onCircle(b0, r0, y1), onCircle(b0, r1, y1), onCircle(b1, r1, y1), onCircle(b1, r0, y1),
             {0, 1, 0}, {u0, v0}, {u0, v1}, {u1, v1}, {u1, v0});
        quad(onCircle(b0, r0, y0), onCircle(b1, r0, y0), onCircle(b1, r1, y0), onCircle(b0, r1, y0),
             {0, -1, 0}, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        // Outer and inner walls; each quad has the normals of its own two edges so the curve
        // shades smoothly while the rims stay sharp.
        const Vec3 n0 = onCircle(b0, 1.0f, 0.0f), n1 = onCircle(b1, 1.0f, 0.0f);
        // Used only to choose the winding of both walls; shading uses n0 and n1.
        const Vec3 nm = onCircle(0.5f * (b0 + b1), 1.0f, 0.0f);
        {
            const int p = vertex(onCircle(b0, r1, y0), n0, {u0, h0});
            const int q = vertex(onCircle(b1, r1, y0), n1, {u1, h0});
            const int r = vertex(onCircle(b1, r1, y1), n1, {u1, h1});
            const int t = vertex(onCircle(b0, r1, y1), n0, {u0, h1});
            triangle(p, q, r, nm);
            triangle(p, r, t, nm);
        }
        {
            // The inner wall faces the axis, hence the negated normals.
            const int p = vertex(onCircle(b0, r0, y0), -n0, {u0, h0});
            const int q = vertex(onCircle(b1, r0, y0), -n1, {u1, h0});
            const int r = vertex(onCircle(b1, r0, y1), -n1, {u1, h1});
            const int t = vertex(onCircle(b0, r0, y1), -n0, {u0, h1});
            triangle(p, q, r, -nm);
            triangle(p, r, t, -nm);
        }
    }
    // End caps face along the arc: backwards at a0, forwards at a1.
    auto tangent = [](float deg) {
        // The direction in which the angle grows: +z at 0°, -x at 90°.
        const float a = deg * kDeg2Rad;
        return Vec3(-std::sin(a), 0.0f, std::cos(a));
    };
    // A full ring has no ends to close; the small margin allows for rounding in the angles.
    if (a1 - a0 < 359.99f) {
        quad(onCircle(a0, r0, y0), onCircle(a0, r1, y0), onCircle(a0, r1, y1), onCircle(a0, r0, y1),
             -tangent(a0));
        quad(onCircle(a1, r0, y0), onCircle(a1, r1, y0), onCircle(a1, r1, y1), onCircle(a1, r0, y1),
             tangent(a1));
    }
}

MeshRef MeshBuilder::finish(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(std::move(mesh_));
    mesh->name = name;
    mesh->recalculateBounds();
    // A moved-from mesh has no promised contents, so the buffer is reset explicitly and the
    // builder can start another mesh. `placement` is not reset and carries over to it.
    mesh_ = Mesh{};
    return mesh;
}

}  // namespace rf
