/*
 * Builds the cylinder by appending to one vertex list: first the side as a grid of columns and
 * rows, then the bottom and top caps. Triangles name vertices by their place in that list, so the
 * order of the pushes fixes the indices. Both parts take their directions from around(), so the
 * cap rims meet the side without a gap.
 */
#include "level/ColumnMesh.h"

#include <cmath>
#include <string>

#include "framework/Debug.h"

namespace rf {

MeshRef makeColumnMesh(float radius, float height, int sides, int rings) {
    // The tests are negated so that NaN, which fails every comparison, also counts as bad.
    if (!(radius > 0.0f) || !(height > 0.0f) || sides < 3 || rings < 1) {
        Debug::LogWarning("[ColumnMesh] bad column r=" + std::to_string(radius) +
                          " h=" + std::to_string(height) + " sides=" + std::to_string(sides) +
                          " rings=" + std::to_string(rings) + ", using safe values");
        if (!(radius > 0.0f)) radius = 1.5f;
        if (!(height > 0.0f)) height = 15.0f;
        if (sides < 3) sides = 3;
        if (rings < 1) rings = 1;
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Column";
    const float bottom = -0.5f * height;
    const int columns = sides + 1;  // the seam is doubled so u can run 0..1

    auto around = [&](int j) {
        // The modulo sends the seam column j == sides back to angle 0, so both seam columns get
        // identical positions, free of rounding at 2 pi.
        const float angle = 2.0f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
        return Vec3(std::cos(angle), 0.0f, std::sin(angle));
    };

    // Side: vertex (j, i) is column j around, row i up.
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < columns; ++j) {
            const Vec3 out = around(j);
            mesh->vertices.push_back(out * radius + Vec3(0.0f, bottom + v * height, 0.0f));
            mesh->normals.push_back(out);
            mesh->uv.push_back({static_cast<float>(j) / static_cast<float>(sides), v});
        }
    }
    auto side = [&](int j, int i) { return i * columns + j; };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Going up then around (+angle) is clockwise seen from outside.
            const int lo0 = side(j, i), hi0 = side(j, i + 1);
            const int lo1 = side(j + 1, i), hi1 = side(j + 1, i + 1);
            // With 32 sides a row holds 33 vertices, so the first face is {0, 33, 1} and {1, 33,
            // 34}.
            mesh->triangles.insert(mesh->triangles.end(), {lo0, hi0, lo1, lo1, hi0, hi1});
        }
    }

    // Caps: a centre and a ring of their own, so their normals stay flat.
    for (int cap = 0; cap < 2; ++cap) {
        const bool top = cap == 1;
        const float y = top ? -bottom : bottom;
        const Vec3 normal(0.0f, top ? 1.0f : -1.0f, 0.0f);
        // Taken before the push, so it is the centre's own index: 561 (33 * 17) and then 594 with
        // the default arguments.
        const int centre = static_cast<int>(mesh->vertices.size());
        mesh->vertices.push_back({0.0f, y, 0.0f});
        mesh->normals.push_back(normal);
        mesh->uv.push_back({0.5f, 0.5f});
        for (int j = 0; j < sides; ++j) {
            const Vec3 out = around(j);
            mesh->vertices.push_back(out * radius + Vec3(0.0f, y, 0.0f));
            mesh->normals.push_back(normal);
            mesh->uv.push_back({0.5f + 0.5f * out.x, 0.5f + 0.5f * out.z});
        }
        for (int j = 0; j < sides; ++j) {
            // The cap ring has no doubled vertex; the modulo closes the fan.
            const int p0 = centre + 1 + j, p1 = centre + 1 + (j + 1) % sides;
            if (top) {
                mesh->triangles.insert(mesh->triangles.end(), {centre, p1, p0});
            } else {
                mesh->triangles.insert(mesh->triangles.end(), {centre, p0, p1});
            }
        }
    }

    mesh->closed = true;  // capped at both ends; the camera stays outside the tower
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace rf
