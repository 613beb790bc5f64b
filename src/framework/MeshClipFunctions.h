// Cutting a mesh with a plane and keeping the part above it. The level builder puts
// MeshClipFunctions on the last column segment, which would otherwise stick out below the finish
// ring, and asks for one cut at the finish height.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace rf {

// One triangle edge, end points in this order.
struct Line {
    Vec3 _v0{0.0f};
    Vec3 _v1{0.0f};

    // Whether the edge crosses the height `Y` (heights are the y of the end points, so the edge
    // must already be in the plane's frame). An end within 1e-10 of Y, or both ends on one side,
    // is no crossing and leaves K = 0. On a crossing, `point` is at fraction K from _v0 to _v1.
    bool getColide(float Y, Vec3& point, float& K) const;

    friend bool operator==(const Line&, const Line&) = default;
};

// The crossings of one triangle with a plane. Both lists keep the order in which the edges were
// recorded: the cut takes its first and second crossed edge from that order.
struct ContactInfo {
    std::vector<std::pair<Line, Vec3>> _collideInfos;  // world edge -> world crossing point
    std::vector<std::pair<Line, float>> Ks;            // world edge -> fraction from _v0

    // Exactly two edges cross: the triangle is split.
    bool hasCollide() const { return _collideInfos.size() == 2; }
};

struct M_Plane {
    float Y = 0.0f;                  // height in the plane's own frame
    Quat rotation = identityQuat();  // the plane's frame; points are compared after the inverse

    // The crossings of the triangle with world corners V0, V1, V2, keyed by the world edges
    // (V0, V1), (V2, V0), (V1, V2), tested and recorded in that order.
    ContactInfo getContactInfo(const Vec3& V0, const Vec3& V1, const Vec3& V2) const;
};

class MeshClipFunctions : public Behaviour {
  public:
    // The pending cut; empty when idle. Only the latest request of a frame is applied.
    std::optional<M_Plane> _CutPlane;

    // Requests a cut of this object's mesh at height `y` of a plane turned by `rotation`; it is
    // applied on the next frame step.
    void SetPlane(float y, Quat rotation);

    // Cuts this object's own mesh now (the shared mesh is copied first, so other users keep
    // theirs) and keeps the triangles above the plane. When nothing would be kept, or the mesh is
    // damaged, the mesh is left as it was.
    void Cut(const M_Plane& plane);

    void update() override;

    // Triangles starting past this position of the (growing) index list are never split, only
    // kept or dropped whole: it bounds the work of one cut.
    static constexpr size_t kSplitLimit = 10000;
};

}  // namespace rf
