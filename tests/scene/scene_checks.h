// Checks shared by the scene content tests: the geometry of a ring piece and the angles of the
// layer frame (degrees from +x towards +z, sector 0 centred on 270°, the ball's side).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"

namespace rf::test {

inline float angleOf(Vec3 v) {
    float a = std::atan2(v.z, v.x) * kRad2Deg;
    return a < 0.0f ? a + 360.0f : a;
}

// Smallest signed difference a − b in degrees, in (−180, 180].
inline float angleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

inline const Mesh* meshOf(const GameObject* o) {
    auto* f = o->getComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

inline std::vector<GameObject*> childrenOf(GameObject* layer) {
    std::vector<GameObject*> out;
    for (Transform* t : layer->transform().children())
        out.push_back(t->gameObject());
    return out;
}

inline bool isRingPieceTag(const std::string& tag) {
    return tag == "Untagged" || tag == "Fail" || tag == "chenshi" || tag == "Finish";
}

inline std::vector<GameObject*> ringPieces(GameObject* layer) {
    std::vector<GameObject*> out;
    for (GameObject* c : childrenOf(layer)) {
        if (isRingPieceTag(c->tag())) out.push_back(c);
    }
    return out;
}

// Where a ring piece's arc lies in the layer frame, read from its mesh.
struct PieceArc {
    float middle;  // degrees
    float arc;     // degrees
};

// A well-formed mesh: indices in range, unit normals, one uv per vertex, and every triangle
// wound so that (b − a) × (c − a) agrees with its vertices' normals (the engine's winding).
inline void expectWellFormedMesh(const Mesh& m, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.triangles.empty());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (const Vec3& n : m.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    int wrong = 0;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const int ia = m.triangles[t], ib = m.triangles[t + 1], ic = m.triangles[t + 2];
        for (int i : {ia, ib, ic}) {
            ASSERT_GE(i, 0);
            ASSERT_LT(static_cast<size_t>(i), m.vertices.size());
        }
        const Vec3 a = m.vertices[static_cast<size_t>(ia)], b = m.vertices[static_cast<size_t>(ib)];
        const Vec3 c = m.vertices[static_cast<size_t>(ic)];
        const Vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-7f) continue;
        const Vec3 n = m.normals[static_cast<size_t>(ia)] + m.normals[static_cast<size_t>(ib)] +
                       m.normals[static_cast<size_t>(ic)];
        if (glm::dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
    // Bounds describe the vertices.
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& v : m.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    EXPECT_NEAR(glm::length(m.bounds.center - (lo + hi) * 0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(m.bounds.extents - (hi - lo) * 0.5f), 0.0f, 1e-3f);
}

// A mesh the renderer may cull: every edge with area on both sides is walked once each way (by
// position, since seams and poles repeat vertices; zero-area triangles are never drawn), so no
// face is open and all of them wind alike.
inline void expectClosedSurface(const Mesh& m, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(m.closed);
    auto key = [&](int i) {
        const Vec3& p = m.vertices[static_cast<size_t>(i)];
        return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                   std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> walks;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const std::array<std::array<long, 3>, 3> k = {key(m.triangles[t]), key(m.triangles[t + 1]),
                                                      key(m.triangles[t + 2])};
        if (k[0] == k[1] || k[1] == k[2] || k[2] == k[0]) continue;
        for (size_t e = 0; e < 3; ++e)
            ++walks[{k[e], k[(e + 1) % 3]}];
    }
    int twice = 0, open = 0;
    for (const auto& [edge, n] : walks) {
        if (n != 1) ++twice;
        if (!walks.count({edge.second, edge.first})) ++open;
    }
    EXPECT_EQ(twice, 0) << "edges walked twice the same way";
    EXPECT_EQ(open, 0) << "edges with one side open";
}

// A ring piece: a well-formed annulus sector within the ring's section, sitting at the layer
// origin and facing outwards through the middle of its arc, which is where its world bounds are.
inline PieceArc expectRingPiece(GameObject* piece, float inner, float outer, float thickness) {
    SCOPED_TRACE(piece->name() + " (" + piece->tag() + ")");
    PieceArc out{0, 0};
    const Mesh* m = meshOf(piece);
    EXPECT_TRUE(m);
    EXPECT_TRUE(piece->getComponent<MeshRenderer>());
    if (!m) return out;
    expectWellFormedMesh(*m, piece->name());
    EXPECT_NEAR(glm::length(piece->transform().localPosition()), 0.0f, 1e-5f);

    const Vec3 forward = piece->transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "pieces fly out horizontally";
    const Transform& t = piece->transform();
    float lo = 1e9f, hi = -1e9f;
    for (const Vec3& v : m->vertices) {
        const Vec3 w = t.parent() ? t.parent()->inverseTransformPoint(t.transformPoint(v))
                                  : t.transformPoint(v);
        const float r = std::sqrt(w.x * w.x + w.z * w.z);
        EXPECT_GE(r, inner - 1e-3f);
        EXPECT_LE(r, outer + 1e-3f);
        EXPECT_GE(w.y, -1e-4f);
        EXPECT_LE(w.y, thickness + 1e-4f);
        const float rel = angleDiff(angleOf(w), angleOf(forward));
        lo = std::min(lo, rel);
        hi = std::max(hi, rel);
    }
    out.arc = hi - lo;
    out.middle = angleOf(forward) + 0.5f * (lo + hi);
    EXPECT_NEAR(0.5f * (lo + hi), 0.0f, 0.05f) << "forward points through the middle of the arc";
    if (out.arc < 350.0f) {
        auto* r = piece->getComponent<MeshRenderer>();
        const Vec3 c = r->worldBounds().center - piece->transform().position();
        EXPECT_NEAR(angleDiff(angleOf(c), angleOf(forward)), 0.0f, 0.05f)
            << "the mesh bounds' centre lies where the piece flies";
    }
    return out;
}

}  // namespace rf::test
