// The one recipe that turns a compact ring description into a tower layer: a layer object whose
// children are the ring pieces (annulus-sector meshes with renderers and colliders, tagged by
// kind), the decoration pieces that themes and level types filter, and item holders.
//
// Frame of a layer (y up, left-handed, angles from +x towards +z):
//   - the ring lies in the horizontal plane, its bottom face on the layer's origin (y = 0) and
//     its top face at y = thickness, so the layer's height is where the ball counts as through;
//   - sector 0 is centred on angle 270°, the −z side where the ball stands (x = 0, z = −4) when
//     the layer has no yaw; sector i follows at i × 360 / n degrees;
//   - every piece's transform sits at the layer origin, turned about y so that its forward
//     direction points outwards through the middle of its arc (broken pieces fly along it); its
//     mesh is built in that frame, so the mesh bounds' centre is where the piece is.
#pragma once

#include <string>
#include <vector>

#include "platform/render.h"

namespace rf {

class GameObject;
class Scene;

// Radius of the circle the ball stands on: item holders and landing sectors are measured there.
inline constexpr float kBallRadius = 4.0f;

// A decoration or an item holder on one sector of a ring. The tag decides both what it is to
// the game and what it looks like:
//   "wall", "window", "fence", "warning labels", "candy", "miner lamp", "zhizhu", "dragonfruit"
//     stand on the ring's outer rim (no collider; themes and level types keep or remove them);
//   "Fail_0" is a bed of spikes over the middle of the ring (no collider; put it on a deadly
//     sector, it only survives the ChenShi theme);
//   "coin", "diamond", "crown" are item holders floating above the ball's circle, each with a
//     child trigger box of the same tag (put them over a safe sector so the ball can reach them).
struct RingDecoration {
    const char* tag = "wall";
    int sector = 0;
    float along = 0.5f;  // where in the sector, 0 = its first edge, 1 = its last
};

// One ring, one character per equal sector:
//   'S' safe ("Untagged")   'F' deadly ("Fail")   'C' third kind ("chenshi")
//   'X' finish ("Finish")   '_' gap (no piece)
// Neighbouring sectors of one kind (also across the seam between the last and the first) make
// one piece; a run longer than maxPieceArc is split into equal pieces so a break throws them in
// several directions. Unknown characters are logged and read as 'S'.
struct RingDef {
    const char* name = "ring";
    const char* sectors = "SSSSSSSSS___";
    float innerRadius = 2.0f;  // just outside the column (radius 1.6)
    float outerRadius = 6.0f;
    float thickness = 1.0f;
    float maxPieceArc = 120.0f;   // degrees
    float segmentDegrees = 4.0f;  // arc step of the meshes, for smooth curvature
    std::vector<RingDecoration> decorations = {};
    const char* layerTag = "Untagged";
    // Null: the shared materials (platformRef, badassRef, the chenshi and finish materials), so
    // a colour scheme recolours every piece that uses them.
    MaterialRef safe = nullptr;
    MaterialRef deadly = nullptr;
    MaterialRef third = nullptr;
    MaterialRef finish = nullptr;
};

// The pieces of a ring worked out from its def once (runs, turns, shared meshes), so a template
// that builds the same ring many times does none of that again.
struct RingLayout {
    struct Piece {
        std::string name;
        const char* tag;
        char kind;
        Quat rotation;
        MeshRef mesh;
    };
    std::vector<Piece> pieces;
};
RingLayout ringLayout(const RingDef& def);

// Builds the layer object named after the def (no renderer, tag def.layerTag), unparented at
// the origin, with its pieces, decorations and item holders as children, pieces first in
// sector order.
GameObject* makeRing(Scene& scene, const RingDef& def);
// The same from a layout made by ringLayout(def).
GameObject* makeRing(Scene& scene, const RingDef& def, const RingLayout& layout);

// The tag a sector character gives its piece; null for a gap.
const char* sectorTag(char kind);
// Centre angle of sector `index` of `count`, degrees from +x towards +z.
float sectorCentreDegrees(int index, int count);

// A pickup hung above a layer: an object tagged `holderTag` with a visible mesh and a child
// trigger box tagged `triggerTag`. Kinds: "Boost" (holder "boost"), "Flash" (holder "flash"),
// "pumpin" (holder "pumpin"), and the item kinds "coin", "diamond", "crown". The holder's own
// tag is the one the smash collection looks for; the trigger's tag is the one the ball's
// trigger handler reads.
GameObject* makePickup(Scene& scene, const std::string& triggerTag);

// The mesh of a decoration or pickup kind, in its own frame (base at y = 0, +z outwards);
// shared by every copy. Null for an unknown kind.
MeshRef decorationMesh(const std::string& tag);

}  // namespace rf
