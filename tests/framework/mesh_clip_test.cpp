// Cutting a mesh with a plane: how one triangle is split and which parts stay, the winding and
// attributes of the new parts, the split limit, the once-per-request frame step, and a column
// segment cut at the finish height.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Debug.h"
#include "framework/MeshClipFunctions.h"
#include "level/ColumnMesh.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/statics.h"

namespace rf {
namespace {

constexpr float kEps = 1e-5f;

Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    return glm::cross(b - a, c - a);
}
float area(const Vec3& a, const Vec3& b, const Vec3& c) {
    return 0.5f * glm::length(faceNormal(a, b, c));
}

std::vector<int> trianglesOf(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class MeshClipTest : public ::testing::Test {
  protected:
    void SetUp() override { Statics::resetAll(); }

    Engine engine{std::make_shared<ScriptedInput>()};
    Scene& scene = engine.scene();

    GameObject* segment(MeshRef mesh, const std::string& name = "Segment") {
        GameObject* go = scene.createObject(name);
        go->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        go->addComponent<MeshClipFunctions>();
        return go;
    }
    static MeshClipFunctions& clipper(GameObject* go) {
        return *go->getComponent<MeshClipFunctions>();
    }
    static const Mesh& meshOf(GameObject* go) {
        return *go->getComponent<MeshFilter>()->sharedMesh;
    }
    static Vec3 worldOf(GameObject* go, int index) {
        return go->transform().transformPoint(meshOf(go).vertices[static_cast<size_t>(index)]);
    }
};

// --- one triangle against the plane y = 0 -------------------------------------------------------

// A mesh of a keeper triangle far above (indices 0..2, so something is always written back) and
// the triangle under test (3..5). New vertices, if any, are 6 and 7 in the order the crossed edges
// were recorded: (a, b), (c, a), (b, c).
struct TriangleCase {
    std::string name;
    std::array<Vec3, 3> corners;
    std::vector<int> kept;          // the test triangle's surviving index triples
    std::vector<Vec3> newVertices;  // expected positions of vertices 6, 7, ...
};
void PrintTo(const TriangleCase& c, std::ostream* os) {
    *os << c.name;
}

class SingleTriangleTest : public MeshClipTest,
                           public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(SingleTriangleTest, SplitsAndKeepsThePartAbove) {
    const TriangleCase& row = GetParam();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 100, 0}, {1, 100, 0}, {0, 101, 0}};
    mesh->vertices.insert(mesh->vertices.end(), row.corners.begin(), row.corners.end());
    mesh->triangles = {0, 1, 2, 3, 4, 5};
    mesh->recalculateNormals();
    GameObject* go = segment(mesh);

    clipper(go).Cut(M_Plane{0.0f, identityQuat()});

    const Mesh& out = meshOf(go);
    EXPECT_EQ(out.triangles, trianglesOf({{0, 1, 2}, row.kept}));
    ASSERT_EQ(out.vertices.size(), 6 + row.newVertices.size());
    ASSERT_EQ(out.normals.size(), out.vertices.size());
    for (size_t i = 0; i < row.newVertices.size(); ++i) {
        const Vec3& v = out.vertices[6 + i];
        EXPECT_NEAR(v.x, row.newVertices[i].x, kEps) << "vertex " << 6 + i;
        EXPECT_NEAR(v.y, row.newVertices[i].y, kEps) << "vertex " << 6 + i;
        EXPECT_NEAR(v.z, row.newVertices[i].z, kEps) << "vertex " << 6 + i;
    }
    // Every surviving piece faces the same way as the triangle it came from.
    const Vec3 original = faceNormal(row.corners[0], row.corners[1], row.corners[2]);
    for (size_t t = 3; t < out.triangles.size(); t += 3) {
        const Vec3 n = faceNormal(out.vertices[static_cast<size_t>(out.triangles[t])],
                                  out.vertices[static_cast<size_t>(out.triangles[t + 1])],
                                  out.vertices[static_cast<size_t>(out.triangles[t + 2])]);
        EXPECT_GT(glm::dot(n, original), 0.0f) << "triangle at " << t;
    }
}

// a = 3, b = 4, c = 5. Split results: lone b -> (a, nAB, nBC), (nBC, nAB, b), (a, nBC, c);
// lone c -> (a, b, nBC), (nCA, nBC, c), (nCA, a, nBC); lone a -> (a, nAB, nAC), (nAB, b, c),
// (c, nAC, nAB). With the lone corner above only its piece stays; below, the other two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleTriangleTest,
    ::testing::Values(
        TriangleCase{"WhollyAbove", {{{0, 1, 0}, {1, 2, 0}, {2, 1, 0}}}, {3, 4, 5}, {}},
        TriangleCase{"WhollyBelow", {{{0, -1, 0}, {1, -2, 0}, {2, -1, 0}}}, {}, {}},
        // nAB = 6, nBC = 7.
        TriangleCase{"LoneBAbove",
                     {{{0, -1, 0}, {1, 1, 0}, {2, -1, 0}}},
                     {7, 6, 4},
                     {{0.5f, 0, 0}, {1.5f, 0, 0}}},
        TriangleCase{"LoneBBelow",
                     {{{0, 1, 0}, {1, -1, 0}, {2, 1, 0}}},
                     {3, 6, 7, 3, 7, 5},
                     {{0.5f, 0, 0}, {1.5f, 0, 0}}},
        // nCA = 6 (edge c -> a is recorded before b -> c), nBC = 7.
        TriangleCase{"LoneCAbove",
                     {{{0, -1, 0}, {2, -1, 0}, {1, 1, 0}}},
                     {6, 7, 5},
                     {{0.5f, 0, 0}, {1.5f, 0, 0}}},
        TriangleCase{"LoneCBelow",
                     {{{0, 1, 0}, {2, 1, 0}, {1, -1, 0}}},
                     {3, 4, 7, 6, 3, 7},
                     {{0.5f, 0, 0}, {1.5f, 0, 0}}},
        // nAB = 6, nAC = 7.
        TriangleCase{"LoneAAbove",
                     {{{1, 1, 0}, {2, -1, 0}, {0, -1, 0}}},
                     {3, 6, 7},
                     {{1.5f, 0, 0}, {0.5f, 0, 0}}},
        TriangleCase{"LoneABelow",
                     {{{1, -1, 0}, {2, 1, 0}, {0, 1, 0}}},
                     {6, 4, 5, 5, 7, 6},
                     {{1.5f, 0, 0}, {0.5f, 0, 0}}},
        // A corner exactly on the plane: never split, the farthest corner decides.
        TriangleCase{"OnPlaneRestAbove", {{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}}, {3, 4, 5}, {}},
        TriangleCase{"OnPlaneRestBelow", {{{0, 0, 0}, {1, -1, 0}, {2, -1, 0}}}, {}, {}},
        TriangleCase{"OnPlaneFarthestBelow", {{{0, 0, 0}, {1, 1, 0}, {2, -2, 0}}}, {}, {}},
        TriangleCase{"OnPlaneFarthestAbove", {{{0, 0, 0}, {1, 2, 0}, {2, -1, 0}}}, {3, 4, 5}, {}},
        // Equal distances: the earlier corner wins.
        TriangleCase{"OnPlaneTieEarlierAbove", {{{0, 0, 0}, {1, 1, 0}, {2, -1, 0}}}, {3, 4, 5}, {}},
        TriangleCase{"OnPlaneTieEarlierBelow", {{{0, 0, 0}, {1, -1, 0}, {2, 1, 0}}}, {}, {}}),
    [](const ::testing::TestParamInfo<TriangleCase>& row) { return row.param.name; });

// --- attributes and frames
// ------------------------------------------------------------------------

TEST_F(MeshClipTest, TextureCoordinatesAndNormalsFollowTheFractionFromEachEdgeStart) {
    // Lone corner c above: the crossed edges are c -> a (K = 0.75) and b -> c (K = 0.25).
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, -1, 0}, {2, -1, 0}, {1, 3, 0}};
    mesh->triangles = {0, 1, 2};
    mesh->uv = {{0, 0}, {1, 0}, {0.5f, 1}};
    mesh->normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    GameObject* go = segment(mesh);

    clipper(go).Cut(M_Plane{0.0f, identityQuat()});

    const Mesh& out = meshOf(go);
    ASSERT_EQ(out.vertices.size(), 5u);
    ASSERT_EQ(out.uv.size(), 5u);
    ASSERT_EQ(out.normals.size(), 5u);
    EXPECT_EQ(out.triangles, (std::vector<int>{3, 4, 2}));
    EXPECT_NEAR(out.vertices[3].x, 0.25f, kEps);
    EXPECT_NEAR(out.vertices[4].x, 1.75f, kEps);
    EXPECT_NEAR(out.uv[3].x, 0.125f, kEps);
    EXPECT_NEAR(out.uv[3].y, 0.25f, kEps);
    EXPECT_NEAR(out.uv[4].x, 0.875f, kEps);
    EXPECT_NEAR(out.uv[4].y, 0.25f, kEps);
    // Interpolated, not renormalised.
    EXPECT_NEAR(glm::distance(out.normals[3], Vec3(0.75f, 0, 0.25f)), 0.0f, kEps);
    EXPECT_NEAR(glm::distance(out.normals[4], Vec3(0, 0.75f, 0.25f)), 0.0f, kEps);
}

TEST_F(MeshClipTest, PlaneHeightIsInWorldSpaceAndNewVerticesAreLocal) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, -1, 0}, {1, 1, 0}, {2, -1, 0}};
    mesh->triangles = {0, 1, 2};
    GameObject* go = segment(mesh);
    go->transform().setPosition({3, 10, -2});
    go->transform().setRotation(angleAxis(90, {0, 1, 0}));
    go->transform().setLocalScale(Vec3(2.0f));

    // World y 11 is local y 0.5.
    clipper(go).Cut(M_Plane{11.0f, identityQuat()});

    const Mesh& out = meshOf(go);
    ASSERT_EQ(out.vertices.size(), 5u);
    EXPECT_NEAR(glm::distance(out.vertices[3], Vec3(0.75f, 0.5f, 0)), 0.0f, kEps);
    EXPECT_NEAR(glm::distance(out.vertices[4], Vec3(1.25f, 0.5f, 0)), 0.0f, kEps);
    EXPECT_EQ(out.triangles, (std::vector<int>{4, 3, 1}));
    EXPECT_TRUE(out.uv.empty());
    EXPECT_NEAR(out.bounds.min().y, -1.0f, kEps);  // unused vertices stay, and count
}

// A flat 4 x 4 grid on y = 0 spanning x and z from -2 to 2.
MeshRef flatGrid() {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            mesh->vertices.push_back({static_cast<float>(j - 2), 0, static_cast<float>(i - 2)});
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const int v = i * 5 + j;
            mesh->triangles.insert(mesh->triangles.end(), {v, v + 5, v + 1, v + 1, v + 5, v + 6});
        }
    }
    mesh->recalculateNormals();
    return mesh;
}

TEST_F(MeshClipTest, RotatedPlaneComparesPointsInItsOwnFrame) {
    GameObject* marker = scene.createObject("Plane");
    GameObject* go = segment(flatGrid());
    // Turned a quarter about z, the plane's up is world -x: height 0.5 is the line x = -0.5.
    const Quat turn = angleAxis(90, {0, 0, 1});

    clipper(go).Cut(M_Plane{0.5f, turn});

    const Mesh& out = meshOf(go);
    float kept = 0.0f;
    for (size_t t = 0; t < out.triangles.size(); t += 3) {
        const Vec3 a = out.vertices[static_cast<size_t>(out.triangles[t])];
        const Vec3 b = out.vertices[static_cast<size_t>(out.triangles[t + 1])];
        const Vec3 c = out.vertices[static_cast<size_t>(out.triangles[t + 2])];
        for (const Vec3& v : {a, b, c})
            EXPECT_LE(v.x, -0.5f + 1e-4f);
        kept += area(a, b, c);
    }
    EXPECT_NEAR(kept, 1.5f * 4.0f, 1e-4f);
    // The marker shows the cut.
    EXPECT_NEAR(glm::distance(marker->transform().position(), Vec3(-0.5f, 0, 0)), 0.0f, kEps);
    EXPECT_NEAR(std::fabs(glm::dot(marker->transform().rotation(), turn)), 1.0f, kEps);
}

TEST_F(MeshClipTest, MeshWhollyBelowThePlaneIsLeftAsItWas) {
    MeshRef column = makeColumnMesh(1.5f, 15.0f, 12, 4);
    const Mesh before = *column;
    GameObject* go = segment(column);

    clipper(go).Cut(M_Plane{7.5f, identityQuat()});  // the top cap lies on it: nothing is above

    const Mesh& out = meshOf(go);
    EXPECT_EQ(out.vertices, before.vertices);
    EXPECT_EQ(out.triangles, before.triangles);
    EXPECT_EQ(out.version, before.version);
}

TEST_F(MeshClipTest, DamagedMeshIsLeftAsItWasAndLogged) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, -1, 0}, {1, 1, 0}, {2, -1, 0}};
    mesh->triangles = {0, 1, 7};
    GameObject* go = segment(mesh);

    clipper(go).Cut(M_Plane{0.0f, identityQuat()});

    EXPECT_EQ(meshOf(go).triangles, (std::vector<int>{0, 1, 7}));
    EXPECT_EQ(meshOf(go).vertices.size(), 3u);
    ASSERT_FALSE(Debug::logList().empty());
    EXPECT_NE(Debug::logList().back().find("[MeshClipFunctions]"), std::string::npos);
}

TEST_F(MeshClipTest, SharedMeshOfAnotherObjectIsUntouched) {
    MeshRef column = makeColumnMesh(1.5f, 15.0f, 12, 4);
    const Mesh before = *column;
    GameObject* cut = segment(column, "Cut");
    GameObject* other = segment(column, "Other");

    clipper(cut).Cut(M_Plane{0.2f, identityQuat()});

    EXPECT_NE(cut->getComponent<MeshFilter>()->sharedMesh, column);
    EXPECT_LT(meshOf(cut).triangles.size(), before.triangles.size());
    EXPECT_EQ(other->getComponent<MeshFilter>()->sharedMesh, column);
    EXPECT_TRUE(column->closed);
    EXPECT_EQ(column->vertices, before.vertices);
    EXPECT_EQ(column->triangles, before.triangles);
    EXPECT_EQ(column->version, before.version);
}

// --- the split limit --------------------------------------------------------------------------

// Filler triangles above the plane push a crossed probe triangle to a chosen position of the
// growing index list; an optional crossed triangle first moves everything after it by 6.
struct LimitCase {
    std::string name;
    bool leadingSplit;
    int fillers;
    bool probeSplit;  // the probe starts at or before position 10000
};
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLimitTest : public MeshClipTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SplitLimitTest, TrianglesPastTheLimitAreKeptOrDroppedWhole) {
    const LimitCase& row = GetParam();
    auto mesh = std::make_shared<Mesh>();
    auto add = [&](std::array<Vec3, 3> corners) {
        const int base = static_cast<int>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), corners.begin(), corners.end());
        return std::array<int, 3>{base, base + 1, base + 2};
    };
    const std::array<int, 3> filler = add({{{0, 5, 0}, {1, 5, 0}, {0, 6, 0}}});
    const std::array<int, 3> lead = add({{{0, -1, 0}, {1, 1, 0}, {2, -1, 0}}});
    // Crossed, but its farthest corner is above (probe) or below (drop).
    const std::array<int, 3> probe = add({{{0, 3, 0}, {1, -1, 0}, {2, 3, 0}}});
    const std::array<int, 3> drop = add({{{0, -3, 0}, {1, 1, 0}, {2, -3, 0}}});
    auto push = [&](const std::array<int, 3>& t) {
        mesh->triangles.insert(mesh->triangles.end(), t.begin(), t.end());
    };
    if (row.leadingSplit) push(lead);
    for (int i = 0; i < row.fillers; ++i)
        push(filler);
    push(probe);
    push(drop);
    const size_t vertexCount = mesh->vertices.size();
    GameObject* go = segment(mesh);

    clipper(go).Cut(M_Plane{0.0f, identityQuat()});

    const Mesh& out = meshOf(go);
    const size_t splits = (row.leadingSplit ? 1u : 0u) + (row.probeSplit ? 1u : 0u);
    EXPECT_EQ(out.vertices.size(), vertexCount + 2 * splits);
    bool probeWhole = false, dropSeen = false;
    for (size_t t = 0; t < out.triangles.size(); t += 3) {
        const std::array<int, 3> tri{out.triangles[t], out.triangles[t + 1], out.triangles[t + 2]};
        probeWhole = probeWhole || tri == probe;
        for (int i : tri)
            dropSeen = dropSeen || i == drop[0] || i == drop[1] || i == drop[2];
    }
    EXPECT_EQ(probeWhole, !row.probeSplit);
    EXPECT_FALSE(dropSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, SplitLimitTest,
    ::testing::Values(LimitCase{"ProbeAt9999IsSplit", false, 3333, true},
                      LimitCase{"ProbeAt10002IsWhole", false, 3334, false},
                      // The leading split grows the list by 6, so the probe starts 6 later.
                      LimitCase{"AfterASplitProbeAt9999IsSplit", true, 3330, true},
                      LimitCase{"AfterASplitProbeAt10002IsWhole", true, 3331, false}),
    [](const ::testing::TestParamInfo<LimitCase>& row) { return row.param.name; });

// --- the frame step
// -------------------------------------------------------------------------------

TEST_F(MeshClipTest, TwoRequestsInOneFrameCutOnceWithTheSecondPlane) {
    GameObject* go = segment(makeColumnMesh(1.5f, 15.0f, 16, 8));
    GameObject* twin = segment(makeColumnMesh(1.5f, 15.0f, 16, 8), "Twin");
    const uint64_t version = meshOf(go).version;

    clipper(go).SetPlane(-3.1f, identityQuat());
    clipper(go).SetPlane(2.2f, identityQuat());
    EXPECT_EQ(meshOf(go).version, version);  // nothing happens before the next frame step
    engine.step();

    EXPECT_EQ(meshOf(go).version, version + 1);
    EXPECT_FALSE(clipper(go)._CutPlane.has_value());
    clipper(twin).Cut(M_Plane{2.2f, identityQuat()});
    EXPECT_EQ(meshOf(go).vertices, meshOf(twin).vertices);
    EXPECT_EQ(meshOf(go).triangles, meshOf(twin).triangles);

    engine.run(3);
    EXPECT_EQ(meshOf(go).version, version + 1);
}

// --- a column segment
// -----------------------------------------------------------------------------

struct ColumnCutCase {
    std::string name;
    float cutHeight;  // world y; the segment stands at y -30, spanning -37.5 to -22.5
};
void PrintTo(const ColumnCutCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnCutTest : public MeshClipTest, public ::testing::WithParamInterface<ColumnCutCase> {};

TEST_P(ColumnCutTest, KeepsExactlyThePartAboveWithOutwardFaces) {
    constexpr float kRadius = 1.5f, kTop = -22.5f;
    constexpr int kSides = 24;
    const float Y = GetParam().cutHeight;
    GameObject* go = segment(makeColumnMesh(kRadius, 15.0f, kSides, 10));
    go->transform().setPosition({0, -30, 0});
    go->transform().setRotation(angleAxis(37, {0, 1, 0}));

    clipper(go).Cut(M_Plane{Y, identityQuat()});

    const Mesh& out = meshOf(go);
    // Open at the cut now: its inner faces show from below, so none may be skipped.
    EXPECT_FALSE(out.closed);
    ASSERT_EQ(out.normals.size(), out.vertices.size());
    ASSERT_EQ(out.uv.size(), out.vertices.size());
    float kept = 0.0f, lowest = kTop;
    for (size_t t = 0; t < out.triangles.size(); t += 3) {
        const int ia = out.triangles[t], ib = out.triangles[t + 1], ic = out.triangles[t + 2];
        const Vec3 a = worldOf(go, ia), b = worldOf(go, ib), c = worldOf(go, ic);
        for (const Vec3& v : {a, b, c}) {
            EXPECT_GE(v.y, Y - 1e-4f) << "triangle at " << t;
            lowest = std::min(lowest, v.y);
        }
        kept += area(a, b, c);
        const Vec3 stored = out.normals[static_cast<size_t>(ia)] +
                            out.normals[static_cast<size_t>(ib)] +
                            out.normals[static_cast<size_t>(ic)];
        const Vec3 n =
            faceNormal(out.vertices[static_cast<size_t>(ia)], out.vertices[static_cast<size_t>(ib)],
                       out.vertices[static_cast<size_t>(ic)]);
        EXPECT_GT(glm::dot(n, stored), 0.0f) << "triangle at " << t << " faces inwards";
    }
    // The side of the 24-gon prism above the cut plus the top cap.
    const float edge = 2.0f * kRadius * std::sin(kPi / kSides);
    const float cap = 0.5f * kSides * kRadius * kRadius * std::sin(2.0f * kPi / kSides);
    const float expected = kSides * edge * (kTop - Y) + cap;
    EXPECT_NEAR(kept, expected, 1e-4f * expected);
    EXPECT_NEAR(lowest, Y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ColumnCutTest,
    ::testing::Values(ColumnCutCase{"MidBand", -31.3f}, ColumnCutCase{"OnARing", -31.5f},
                      ColumnCutCase{"NearTheBottom", -37.4f}, ColumnCutCase{"NearTheTop", -22.6f}),
    [](const ::testing::TestParamInfo<ColumnCutCase>& row) { return row.param.name; });

}  // namespace
}  // namespace rf
