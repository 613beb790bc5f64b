// Mesh fixtures for physics tests and benchmarks: a sector of a flat annulus around the y axis,
// as a closed slab or, with zero thickness, as a single sheet.
#pragma once

#include <cmath>
#include <memory>

#include "platform/math.h"
#include "platform/render.h"

namespace rf::fixtures {

struct SectorDef {
    float fromDeg = 0.0f;  // angles about y; 0 is +z, 90 is +x
    float toDeg = 360.0f;
    float inner = 1.0f;
    float outer = 3.0f;
    float top = 0.0f;        // height of the upper face
    float thickness = 0.5f;  // 0: the upper face alone
    int segments = 8;
};

// The point at angle `deg` about y and distance `radius` from the axis.
inline Vec3 onCircle(float deg, float radius, float y) {
    float a = deg * kDeg2Rad;
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

inline MeshRef makeSector(const SectorDef& d) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "sector";
    const int n = d.segments < 1 ? 1 : d.segments;
    const bool slab = d.thickness > 0.0f;
    const float bottom = d.top - d.thickness;
    // Per column: inner top, outer top, inner bottom, outer bottom.
    for (int i = 0; i <= n; ++i) {
        float deg =
            d.fromDeg + (d.toDeg - d.fromDeg) * static_cast<float>(i) / static_cast<float>(n);
        mesh->vertices.push_back(onCircle(deg, d.inner, d.top));
        mesh->vertices.push_back(onCircle(deg, d.outer, d.top));
        mesh->vertices.push_back(onCircle(deg, d.inner, bottom));
        mesh->vertices.push_back(onCircle(deg, d.outer, bottom));
    }
    auto& t = mesh->triangles;
    auto quad = [&t](int a, int b, int c, int e) { t.insert(t.end(), {a, b, c, a, c, e}); };
    for (int i = 0; i < n; ++i) {
        int p = 4 * i, q = 4 * (i + 1);
        quad(p + 0, q + 0, q + 1, p + 1);  // top
        if (!slab) continue;
        quad(p + 2, p + 3, q + 3, q + 2);  // bottom
        quad(p + 0, p + 2, q + 2, q + 0);  // inner wall
        quad(p + 1, q + 1, q + 3, p + 3);  // outer wall
    }
    if (slab && std::fabs(d.toDeg - d.fromDeg) < 360.0f) {
        quad(0, 1, 3, 2);  // end caps
        int e = 4 * n;
        quad(e + 0, e + 2, e + 3, e + 1);
    }
    mesh->recalculateBounds();
    mesh->recalculateNormals();
    return mesh;
}

}  // namespace rf::fixtures
