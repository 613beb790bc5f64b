#include "framework/MeshClipFunctions.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "framework/Debug.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace rf {
namespace {

// An end this close to the height lies on the plane: the edge touches it but does not cross.
constexpr float kOnPlane = 1e-10f;
// Two crossing points this close (per coordinate) are one point, seen from two edges.
constexpr float kSamePoint = 1e-10f;
// A world position this close to a corner is that corner.
constexpr float kSameCorner = 0.00001f;

// The crossing rule of one edge, from the heights of its ends above the plane height.
bool crosses(float d0, float d1) {
    if (std::fabs(d0) <= kOnPlane || std::fabs(d1) <= kOnPlane) return false;
    return (d0 < 0.0f) != (d1 < 0.0f);
}

bool samePoint(const Vec3& p, const Vec3& q) {
    return std::fabs(p.x - q.x) <= kSamePoint && std::fabs(p.y - q.y) <= kSamePoint &&
           std::fabs(p.z - q.z) <= kSamePoint;
}

Vec3 applyPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}

// The three corners of the triangle being split, to find the index behind an edge's end point.
// When two corners coincide the later one answers, so a lookup never sees stale triangles.
struct CornerLookup {
    std::array<Vec3, 3> position;
    std::array<int, 3> index;

    int find(const Vec3& p) const {
        for (int k = 2; k >= 0; --k) {
            const size_t i = static_cast<size_t>(k);
            if (glm::length(p - position[i]) < kSameCorner) return index[i];
        }
        return -1;
    }
};

// Why a mesh cannot be cut safely, or empty when it can.
std::string damageOf(const Mesh& mesh) {
    const size_t count = mesh.vertices.size();
    if (count > static_cast<size_t>(INT_MAX / 2)) return "too many vertices";
    if (mesh.triangles.size() % 3 != 0) return "index count is not a multiple of 3";
    for (int i : mesh.triangles) {
        if (i < 0 || static_cast<size_t>(i) >= count) {
            return "index " + std::to_string(i) + " is out of range";
        }
    }
    if (!mesh.uv.empty() && mesh.uv.size() != count) return "texture coordinates do not match";
    if (!mesh.normals.empty() && mesh.normals.size() != count) return "normals do not match";
    if (!mesh.colors.empty() && mesh.colors.size() != count) return "colours do not match";
    return {};
}

}  // namespace

bool Line::getColide(float Y, Vec3& point, float& K) const {
    K = 0.0f;
    if (!crosses(_v0.y - Y, _v1.y - Y)) return false;
    K = (Y - _v0.y) / (_v1.y - _v0.y);
    point = _v0 + K * (_v1 - _v0);
    return true;
}

ContactInfo M_Plane::getContactInfo(const Vec3& V0, const Vec3& V1, const Vec3& V2) const {
    const Quat inverse = glm::inverse(rotation);
    const Vec3 P0 = inverse * V0, P1 = inverse * V1, P2 = inverse * V2;
    const std::array<Line, 3> tested = {Line{P0, P1}, Line{P2, P0}, Line{P1, P2}};
    const std::array<Line, 3> world = {Line{V0, V1}, Line{V2, V0}, Line{V1, V2}};

    ContactInfo info;
    std::array<Vec3, 2> recorded{};  // in the plane's frame
    size_t count = 0;
    for (size_t e = 0; e < 3 && count < 2; ++e) {
        Vec3 point;
        float K = 0.0f;
        if (!tested[e].getColide(Y, point, K)) continue;
        bool seen = false;
        for (size_t r = 0; r < count; ++r)
            seen = seen || samePoint(point, recorded[r]);
        if (seen) continue;
        recorded[count++] = point;
        info._collideInfos.emplace_back(world[e], rotation * point);
        info.Ks.emplace_back(world[e], K);
    }
    return info;
}

void MeshClipFunctions::SetPlane(float y, Quat rotation) {
    _CutPlane = M_Plane{y, rotation};
}

void MeshClipFunctions::update() {
    if (!_CutPlane) return;
    const M_Plane plane = *_CutPlane;
    Cut(plane);
    _CutPlane.reset();
}

void MeshClipFunctions::Cut(const M_Plane& plane) {
    GameObject* owner = gameObject();
    auto* filter = owner->getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) {
        Debug::LogWarning("[MeshClipFunctions] no mesh to cut on " + owner->name());
        return;
    }
    const Mesh& source = *filter->sharedMesh;

    std::vector<Vec3> vertices = source.vertices;
    const std::vector<int>& triangles = source.triangles;
    std::vector<Vec2> uv = source.uv;
    std::vector<Vec3> normals = source.normals;
    std::vector<Color> colors = source.colors;

    // Shows where the cut goes, when the scene has a marker for it.
    if (GameObject* marker = owner->scene().find("Plane")) {
        marker->transform().setPosition(plane.rotation * Vec3(0.0f, plane.Y, 0.0f));
        marker->transform().setRotation(plane.rotation);
    }

    if (std::string damage = damageOf(source); !damage.empty()) {
        Debug::LogError("[MeshClipFunctions] cannot cut " + owner->name() + ": " + damage);
        return;
    }

    const Mat4 toWorld = transform().localToWorldMatrix();
    const Mat4 toLocal = transform().worldToLocalMatrix();
    const Quat inverse = glm::inverse(plane.rotation);

    // World positions and heights above the plane, per vertex, growing with the new vertices.
    std::vector<Vec3> world;
    std::vector<float> height;
    world.reserve(vertices.size());
    height.reserve(vertices.size());
    auto addWorld = [&](const Vec3& local) {
        world.push_back(applyPoint(toWorld, local));
        height.push_back((inverse * world.back()).y - plane.Y);
    };
    for (const Vec3& v : vertices)
        addWorld(v);

    // A vertex on the edge from corner i0 to corner i1 at fraction K, given in world space.
    auto addVertex = [&](const Vec3& worldPoint, int i0, int i1, float K) {
        const size_t a = static_cast<size_t>(i0), b = static_cast<size_t>(i1);
        const int n = static_cast<int>(vertices.size());
        vertices.push_back(applyPoint(toLocal, worldPoint));
        addWorld(vertices.back());
        if (!uv.empty()) uv.push_back(uv[a] + K * (uv[b] - uv[a]));
        if (!normals.empty()) normals.push_back(normals[a] + K * (normals[b] - normals[a]));
        if (!colors.empty()) {
            const Color& c0 = colors[a];
            const Color& c1 = colors[b];
            colors.push_back({c0.r + K * (c1.r - c0.r), c0.g + K * (c1.g - c0.g),
                              c0.b + K * (c1.b - c0.b), c0.a + K * (c1.a - c0.a)});
        }
        return n;
    };

    // Split phase. `grown` is the index list with every split already in place, so its length
    // is the list position of the triangle at hand.
    std::vector<int> grown;
    grown.reserve(triangles.size() + triangles.size() / 2);
    auto split = [&](int a, int b, int c) {
        const size_t ua = static_cast<size_t>(a), ub = static_cast<size_t>(b),
                     uc = static_cast<size_t>(c);
        // Most triangles lie on one side; only those with a crossing edge need the full test.
        if (!crosses(height[ua], height[ub]) && !crosses(height[uc], height[ua]) &&
            !crosses(height[ub], height[uc])) {
            return false;
        }
        const Vec3 V0 = world[ua], V1 = world[ub], V2 = world[uc];
        const ContactInfo info = plane.getContactInfo(V0, V1, V2);
        if (!info.hasCollide()) return false;

        const CornerLookup corners{{V0, V1, V2}, {a, b, c}};
        const Line& E1 = info._collideInfos[0].first;
        const Line& E2 = info._collideInfos[1].first;
        const int e10 = corners.find(E1._v0), e11 = corners.find(E1._v1);
        const int e20 = corners.find(E2._v0), e21 = corners.find(E2._v1);

        // The lone corner is the end both crossed edges share.
        int lone = -1, other1 = -1;
        if (e10 == e20 || e10 == e21) {
            lone = e10;
            other1 = e11;
        } else if (e11 == e20 || e11 == e21) {
            lone = e11;
            other1 = e10;
        }
        const int other2 = e20 == lone ? e21 : e20;
        // Only a degenerate triangle (coinciding corners) fails this; it is left whole.
        if (lone < 0 || other1 == other2 || other1 == lone || other2 == lone) return false;

        const int n1 = addVertex(info._collideInfos[0].second, e10, e11, info.Ks[0].second);
        const int n2 = addVertex(info._collideInfos[1].second, e20, e21, info.Ks[1].second);
        // The new vertex on the edge from the lone corner to `corner`.
        auto towards = [&](int corner) { return corner == other1 ? n1 : n2; };

        if (lone == b) {
            const int nAB = towards(a), nBC = towards(c);
            grown.insert(grown.end(), {a, nAB, nBC, nBC, nAB, b, a, nBC, c});
        } else if (lone == c) {
            const int nCA = towards(a), nBC = towards(b);
            grown.insert(grown.end(), {a, b, nBC, nCA, nBC, c, nCA, a, nBC});
        } else {
            const int nAB = towards(b), nAC = towards(c);
            grown.insert(grown.end(), {a, nAB, nAC, nAB, b, c, c, nAC, nAB});
        }
        return true;
    };
    for (size_t s = 0; s < triangles.size(); s += 3) {
        const int a = triangles[s], b = triangles[s + 1], c = triangles[s + 2];
        if (grown.size() <= kSplitLimit && split(a, b, c)) continue;
        grown.insert(grown.end(), {a, b, c});
    }

    // Keep phase: a triangle goes with its farthest corner (the earlier corner on a tie). It is
    // kept when that corner is above by more than the smallest positive float (a denormal).
    const float above = std::numeric_limits<float>::denorm_min();
    std::vector<int> kept;
    kept.reserve(grown.size());
    for (size_t t = 0; t < grown.size(); t += 3) {
        float m = height[static_cast<size_t>(grown[t])];
        for (size_t k = 1; k < 3; ++k) {
            const float d = height[static_cast<size_t>(grown[t + k])];
            if (std::fabs(d) > std::fabs(m)) m = d;
        }
        if (m > above) kept.insert(kept.end(), {grown[t], grown[t + 1], grown[t + 2]});
    }
    if (kept.empty()) return;

    Mesh& target = *filter->mesh();
    target.vertices = std::move(vertices);
    target.triangles = std::move(kept);
    if (!uv.empty()) target.uv = std::move(uv);
    target.normals = std::move(normals);
    target.colors = std::move(colors);
    target.closed = false;  // the cut leaves it open at the plane
    target.recalculateBounds();
    target.markChanged();
}

}  // namespace rf
