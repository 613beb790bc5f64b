// The column segment mesh: its size, its faces pointing outwards in the engine's winding, and its
// texture coordinates, for a few shapes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "framework/Debug.h"
#include "level/ColumnMesh.h"
#include "platform/statics.h"

namespace rf {
namespace {

// Builds column meshes with makeColumnMesh and judges them from their raw arrays, without drawing.
// One parameterised test takes each ColumnShape through the same chain: array sizes and index
// ranges, bounds, vertices, winding, then the pairing of edges. The early checks use ASSERT
// because later loops index the arrays without looking again. Two plain tests cover the default
// arguments and arguments out of range.
struct ColumnShape {
    std::string name;
    float radius;
    float height;
    int sides;
    int rings;
};
void PrintTo(const ColumnShape& s, std::ostream* os) {
    *os << s.name;
}

class ColumnMeshTest : public ::testing::TestWithParam<ColumnShape> {
  protected:
    void SetUp() override { Statics::resetAll(); }
};

TEST_P(ColumnMeshTest, IsAClosedUprightCylinderFacingOutwards) {
    const ColumnShape& s = GetParam();
    MeshRef mesh = makeColumnMesh(s.radius, s.height, s.sides, s.rings);
    ASSERT_TRUE(mesh);
    const size_t count = mesh->vertices.size();
    ASSERT_EQ(mesh->normals.size(), count);
    ASSERT_EQ(mesh->uv.size(), count);
    // A side quad is two triangles and each cap has one triangle per side: Coarse gives 2 * 3 * 1
    // + 2 * 3 = 12 triangles, so 36 indices.
    EXPECT_EQ(mesh->triangles.size(),
              static_cast<size_t>(3 * (2 * s.sides * s.rings + 2 * s.sides)));
    for (int i : mesh->triangles) {
        ASSERT_GE(i, 0);
        ASSERT_LT(static_cast<size_t>(i), count);
    }
    EXPECT_NEAR(mesh->bounds.center.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds.extents.y, 0.5f * s.height, 1e-5f);
    EXPECT_NEAR(mesh->bounds.max().x, s.radius, 1e-4f);  // the seam faces +x

    for (size_t i = 0; i < count; ++i) {
        const Vec3& p = mesh->vertices[i];
        const Vec3& n = mesh->normals[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_GE(mesh->uv[i].x, 0.0f);
        EXPECT_LE(mesh->uv[i].x, 1.0f);
        if (std::fabs(n.y) < 0.5f) {  // side: radial normal, v up the height
            EXPECT_NEAR(std::hypot(p.x, p.z), s.radius, 1e-4f);
            EXPECT_NEAR(glm::distance(n, glm::normalize(Vec3(p.x, 0, p.z))), 0.0f, 1e-4f);
            EXPECT_NEAR(mesh->uv[i].y, p.y / s.height + 0.5f, 1e-5f);
        } else {  // cap: flat, on the end it faces
            EXPECT_NEAR(p.y, n.y * 0.5f * s.height, 1e-5f);
        }
    }

    // Every face, in the winding the engine derives normals from, agrees with its normals.
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const size_t a = static_cast<size_t>(mesh->triangles[t]);
        const size_t b = static_cast<size_t>(mesh->triangles[t + 1]);
        const size_t c = static_cast<size_t>(mesh->triangles[t + 2]);
        const Vec3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                     mesh->vertices[c] - mesh->vertices[a]);
        // Side corners each lean their own way, so their sum stands for the face's direction.
        // Strictly greater than zero also fails a triangle with no area, whose cross product is
        // zero.
        EXPECT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]), 0.0f)
            << "triangle at " << t;
    }
    // Marked closed, so the renderer skips its inward faces: then every edge (by position; the
    // caps have vertices of their own) must be walked once each way by two triangles.
    EXPECT_TRUE(mesh->closed);
    auto key = [&](int i) {
        const Vec3& p = mesh->vertices[static_cast<size_t>(i)];
        // Rounds to 1/10000 of a unit, so x = 1.5 becomes 15000, and vertices that share a place
        // but not an index meet under one key despite small float differences.
        return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                   std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> walks;
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
        for (size_t k = 0; k < 3; ++k) {
            ++walks[{key(mesh->triangles[t + k]), key(mesh->triangles[t + (k + 1) % 3])}];
        }
    }
    for (const auto& [edge, n] : walks) {
        EXPECT_EQ(n, 1) << "an edge walked twice the same way";
        // count() looks without inserting; walks[...] would create the missing reverse edge while
        // the loop runs.
        EXPECT_EQ(walks.count({edge.second, edge.first}), 1u) << "an edge with one side open";
    }
    Mesh recalculated = *mesh;
    recalculated.recalculateNormals();
    for (size_t i = 0; i < count; ++i) {
        // The limit leaves room for the coarsest shape. With three even sides a corner's radial
        // normal is 60 degrees from the flat face beside it, so a vertex used by that face alone
        // gives a dot product of cos 60 = 0.5.
        EXPECT_GT(glm::dot(recalculated.normals[i], mesh->normals[i]), 0.45f) << "vertex " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ColumnMeshTest,
                         ::testing::Values(ColumnShape{"Segment", 1.5f, 15.0f, 32, 16},
                                           ColumnShape{"Coarse", 1.0f, 15.0f, 3, 1},
                                           ColumnShape{"Wide", 4.0f, 2.0f, 24, 5}),
                         [](const ::testing::TestParamInfo<ColumnShape>& row) {
                             return row.param.name;
                         });

TEST(ColumnMeshDefaults, AreTheTowerSegment) {
    MeshRef mesh = makeColumnMesh();
    EXPECT_NEAR(mesh->bounds.extents.y, 7.5f, 1e-5f);
    EXPECT_NEAR(mesh->bounds.extents.x, 1.5f, 1e-4f);
    EXPECT_EQ(mesh->triangles.size(), static_cast<size_t>(3 * (2 * 32 * 16 + 2 * 32)));
}

TEST(ColumnMeshDefaults, BadShapeIsLoggedAndMadeSafe) {
    Statics::resetAll();
    // Height 0 falls back to the default 15, hence the half-height 7.5 below, while 2 sides and 0
    // rings are raised to 3 and 1, giving 36 indices instead of the default 3264.
    MeshRef mesh = makeColumnMesh(-1.0f, 0.0f, 2, 0);
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(mesh->bounds.extents.y, 7.5f, 1e-5f);
    EXPECT_EQ(mesh->triangles.size(), static_cast<size_t>(3 * (2 * 3 * 1 + 2 * 3)));
    ASSERT_FALSE(Debug::logList().empty());
    EXPECT_NE(Debug::logList().back().find("[ColumnMesh]"), std::string::npos);
}

}  // namespace
}  // namespace rf
