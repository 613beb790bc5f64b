/*
 * Turns a ring's string of sector letters into a scene object with a child for each solid piece,
 * plus its decorations and pickups. Equal neighbouring letters are first merged into arcs, each
 * arc gets a mesh and a turn about y, and that layout is then made into tagged objects with
 * materials and colliders. A caller may keep a layout and build from it again. Angles run from +x
 * towards +z, and a piece's or decoration's local +z points away from the ring's axis. Meshes stay
 * in static maps and are shared between rings, so code that edits one must copy it first.
 */
#include "scene/RingRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/Debug.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scene/MeshShapes.h"
#include "scene/SharedMaterials.h"

namespace rf {
namespace {

// Angles are not wrapped, so a1 may pass 360; they are used later as differences and rotations,
// where a full turn makes no difference.
struct Run {
    char kind;
    float a0, a1;  // degrees, a0 < a1
};

// Matching is case-sensitive, so 'f' does not make a deadly sector: it logs a warning and becomes
// S.
char normalisedKind(char c, const RingDef& def) {
    switch (c) {
        case 'S':
        case 'F':
        case 'C':
        case 'X':
        case '_':
            return c;
        default:
            Debug::LogWarning(std::string("[RingRecipe] ") + def.name + ": sector '" +
                              std::string(1, c) + "' is not one of S F C X _, read as S");
            return 'S';
    }
}

// The pieces of a ring: runs of equal kinds, merged across the seam, split by maxPieceArc.
std::vector<Run> piecesOf(const RingDef& def) {
    std::vector<Run> out;
    const char* text = def.sectors ? def.sectors : "";
    const int n = static_cast<int>(std::strlen(text));
    if (n == 0) {
        Debug::LogWarning(std::string("[RingRecipe] ") + def.name + ": no sectors");
        return out;
    }
    std::vector<char> kinds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        kinds[static_cast<size_t>(i)] = normalisedKind(text[i], def);
    // Wraps negative indices too, so that start - 1 below reaches the last sector: with n = 8, -1
    // gives 7.
    auto kindAt = [&](int i) { return kinds[static_cast<size_t>(((i % n) + n) % n)]; };

    // Start where a run starts, so a run crossing the seam is walked in one go.
    int start = 0;
    // In SSFFSSSS sectors 0 and 1 each equal the one before them, so start stops at 2, the first
    // F. Starting at 0 would cut the S run in two at the seam. A ring of one kind has no such
    // place, and start reaches n.
    while (start < n && kindAt(start) == kindAt(start - 1))
        ++start;
    const bool whole = start == n;
    if (whole) start = 0;

    const float width = 360.0f / static_cast<float>(n);
    // A limit of 1 degree or less, 0 included, means no splitting, since no arc exceeds 360.
    const float maxArc = def.maxPieceArc > 1.0f ? def.maxPieceArc : 360.0f;
    int i = 0;
    while (i < n) {
        const char kind = kindAt(start + i);
        int count = 1;
        // The bound on i + count ends the walk after one turn; a ring of one kind would otherwise
        // loop forever.
        while (i + count < n && kindAt(start + i + count) == kind)
            ++count;
        if (kind != '_') {
            // Half a sector back from the first centre is the run's leading edge. In SSFFSSSS the
            // F run starts at 360 - 22.5 = 337.5 and spans 90, and the S run starts at 427.5 and
            // spans 270.
            const float a0 = sectorCentreDegrees(start + i, n) - 0.5f * width;
            const float arc = width * static_cast<float>(count);
            // The small subtraction keeps rounding from adding a piece when the arc is an exact
            // multiple of the limit. Parts are equal: 270 degrees with a limit of 120 becomes
            // three of 90, not 120, 120 and 30.
            const int parts = std::max(1, static_cast<int>(std::ceil(arc / maxArc - 1e-4f)));
            const float part = arc / static_cast<float>(parts);
            for (int p = 0; p < parts; ++p) {
                out.push_back({kind, a0 + part * static_cast<float>(p),
                               a0 + part * static_cast<float>(p + 1)});
            }
        }
        i += count;
    }
    return out;
}

// The yaw (degrees, the engine's rotation about y) whose forward points along angle `theta`.
float yawFacing(float thetaDegrees) {
    // A yaw turns +z to (sin yaw, cos yaw) in x and z, while theta means (cos theta, sin theta),
    // hence the complement: 270 gives -180, which faces -z.
    return 90.0f - thetaDegrees;
}

// What a piece's mesh is made from, compared as plain values.
struct PieceShape {
    float arc, inner, outer, thickness;
    int segments;
    // Floats are compared exactly, so arcs that differ in the last bit merely get a mesh each.
    bool operator<(const PieceShape& o) const {
        return std::tie(arc, inner, outer, thickness, segments) <
               std::tie(o.arc, o.inner, o.outer, o.thickness, o.segments);
    }
};

// A piece's mesh depends only on its arc and the ring's section: built in the piece's own
// frame (arc centred on +z), so identical pieces share one mesh. Users that change a mesh take
// their own copy (MeshFilter::mesh).
MeshRef pieceMesh(const RingDef& def, float arc) {
    static std::map<PieceShape, MeshRef> cache;
    // The 0.5 floor prevents a division by zero when segmentDegrees is 0. An arc of 45 at 6
    // degrees a step gives 7.5, rounded up to 8 steps.
    const int segments =
        std::max(2, static_cast<int>(std::ceil(arc / std::max(0.5f, def.segmentDegrees))));
    const PieceShape key{arc, def.innerRadius, def.outerRadius, def.thickness, segments};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MeshBuilder b;
    // Centred on angle 90° (+z) in the layer frame is the piece's own frame unturned.
    b.annulusSector(90.0f - 0.5f * arc, 90.0f + 0.5f * arc, def.innerRadius, def.outerRadius, 0.0f,
                    def.thickness, segments);
    MeshRef mesh = b.finish("ringPiece");
    // A sector is capped at both ends and seen only from outside, so its inward faces are culled.
    // Drawn, they won depth ties along the outline now and then, a back face showing through the
    // front one a shade brighter.
    mesh->closed = true;
    cache.emplace(key, mesh);
    return mesh;
}

// The ring's own material wins, and the shared one fills in where the def leaves it null.
MaterialRef materialFor(char kind, const RingDef& def) {
    const SharedMaterials& m = sharedMaterials();
    switch (kind) {
        case 'F':
            return def.deadly ? def.deadly : m.badassRef;
        case 'C':
            return def.third ? def.third : m.chenshi;
        case 'X':
            return def.finish ? def.finish : m.finish;
        default:
            return def.safe ? def.safe : m.platformRef;
    }
}

void addRenderer(GameObject* o, MeshRef mesh, MaterialRef material) {
    o->addComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
}

// Where a decoration kind stands across the ring, as a radius.
float rimRadius(const std::string& tag, const RingDef& def) {
    // The spikes reach 1.08 to either side of their origin across the ring (rows at 0.8, base
    // radius 0.28), so they stand mid-band instead of near the edge.
    if (tag == "Fail_0") return 0.5f * (def.innerRadius + def.outerRadius);
    return def.outerRadius - 0.45f;
}

// The tags match those of buildDecorationMesh. A new shape needs a line here too, or its renderer
// is handed a null material.
MaterialRef decorationMaterial(const std::string& tag) {
    const SharedMaterials& m = sharedMaterials();
    if (tag == "wall") return m.wall;
    if (tag == "window") return m.window;
    if (tag == "fence") return m.fence;
    if (tag == "warning labels") return m.label;
    if (tag == "candy") return m.candy;
    if (tag == "miner lamp") return m.lamp;
    if (tag == "zhizhu") return m.spider;
    if (tag == "dragonfruit") return m.dragonfruit;
    if (tag == "Fail_0") return m.spike;
    if (tag == "coin") return m.coin;
    if (tag == "diamond") return m.diamond;
    if (tag == "crown") return m.crown;
    if (tag == "Boost") return m.boost;
    if (tag == "Flash") return m.flash;
    if (tag == "pumpin") return m.pumpin;
    return nullptr;
}

// Boost, Flash and pumpin are left out: listed as a ring decoration they become scenery without a
// trigger, and makePickup gives them the taller box.
bool isItemKind(const std::string& tag) {
    return tag == "coin" || tag == "diamond" || tag == "crown";
}

// Scenery is built upwards from y = 0, because makeDecoration puts its origin on the ring's top;
// items are built about their origin, which is raised 1.0 above the top.
MeshRef buildDecorationMesh(const std::string& tag) {
    MeshBuilder b;
    const Mat4 id(1.0f);
    auto turned = [&](Vec3 at, float yaw, float pitch, float roll) {
        return glm::translate(id, at) * glm::mat4_cast(euler(pitch, yaw, roll));
    };
    if (tag == "wall") {
        b.box({0, 0.7f, 0}, {1.8f, 1.4f, 0.35f});
        b.box({0, 1.5f, 0}, {1.9f, 0.2f, 0.45f});  // coping
    } else if (tag == "window") {
        b.box({0, 0.8f, 0}, {1.3f, 1.1f, 0.12f});
    } else if (tag == "fence") {
        for (int i = 0; i < 4; ++i)
            b.box({-0.9f + 0.6f * static_cast<float>(i), 0.45f, 0}, {0.15f, 0.9f, 0.15f});
        b.box({0, 0.35f, 0}, {2.0f, 0.12f, 0.1f});
        b.box({0, 0.75f, 0}, {2.0f, 0.12f, 0.1f});
    } else if (tag == "warning labels") {
        b.box({0, 0.55f, 0}, {0.12f, 1.1f, 0.12f});
        b.box({0, 1.2f, -0.08f}, {1.0f, 0.6f, 0.06f});
    } else if (tag == "candy") {
        b.cylinder({0, 0, 0}, 0.06f, 0.8f, 8);
        b.sphere({0, 1.1f, 0}, 0.35f, 14, 8);
    } else if (tag == "miner lamp") {
        b.cylinder({0, 0, 0}, 0.07f, 1.3f, 8);
        b.box({0, 1.45f, -0.1f}, {0.3f, 0.35f, 0.3f});
        b.sphere({0, 1.45f, -0.3f}, 0.12f, 10, 6);
    } else if (tag == "zhizhu") {
        b.sphere({0, 0.35f, 0}, 0.35f, 14, 8, {1.0f, 0.7f, 1.2f});
        b.sphere({0, 0.4f, -0.45f}, 0.2f, 10, 6);
        for (int side = -1; side <= 1; side += 2) {
            for (int leg = 0; leg < 4; ++leg) {
                // Each leg reaches 0.6 outwards from its hip. Multiplying yaw and roll by side
                // mirrors the legs, so both sets droop.
                const float yaw = -30.0f + 20.0f * static_cast<float>(leg);
                b.placement =
                    turned({0.35f * static_cast<float>(side), 0.3f,
                            -0.2f + 0.14f * static_cast<float>(leg)},
                           yaw * static_cast<float>(side), 0.0f, -25.0f * static_cast<float>(side));
                b.box({0.3f * static_cast<float>(side), 0, 0}, {0.6f, 0.05f, 0.05f});
            }
        }
        b.placement = id;
    } else if (tag == "dragonfruit") {
        b.sphere({0, 0.5f, 0}, 0.45f, 14, 10, {0.85f, 1.1f, 0.85f});
        for (int i = 0; i < 6; ++i) {
            b.placement = turned({0, 0.5f, 0}, 60.0f * static_cast<float>(i), 0.0f, 55.0f);
            b.cone({0, 0.35f, 0}, 0.1f, 0.3f, 6);
        }
        b.placement = id;
    } else if (tag == "Fail_0") {
        for (int row = -1; row <= 1; row += 2) {
            for (int col = -1; col <= 1; ++col) {
                b.cone({0.7f * static_cast<float>(col), 0, 0.8f * static_cast<float>(row)}, 0.28f,
                       0.9f, 10);
            }
        }
    } else if (tag == "coin") {
        b.placement = turned({0, 0, 0.06f}, 0.0f, 90.0f, 0.0f);  // a disc standing up, facing out
        b.cylinder({0, 0, 0}, 0.45f, 0.12f, 20);
        b.placement = id;
    } else if (tag == "diamond") {
        b.octahedron({0, 0, 0}, 0.5f);
    } else if (tag == "crown") {
        b.cylinder({0, -0.2f, 0}, 0.45f, 0.3f, 16);
        for (int i = 0; i < 5; ++i) {
            const float a = 72.0f * static_cast<float>(i) * kDeg2Rad;
            b.cone({0.4f * std::cos(a), 0.1f, 0.4f * std::sin(a)}, 0.1f, 0.3f, 6);
        }
    } else if (tag == "Boost") {
        b.placement = turned({0, 0.6f, 0}, 0.0f, 180.0f, 0.0f);  // an arrowhead pointing down
        b.cone({0, 0, 0}, 0.6f, 1.2f, 16);
        // The shaft must not be turned over with the cone, whose base is now at 0.6 and tip at
        // -0.6; the shaft runs from that base up to 1.0 + 0.4 = 1.4.
        b.placement = id;
        b.cylinder({0, 0.6f, 0}, 0.25f, 0.8f, 12);
    } else if (tag == "Flash") {
        b.sphere({0, 0, 0}, 0.5f, 12, 8, {0.6f, 1.5f, 0.6f});
        b.octahedron({0, 0, 0}, 0.55f);
    } else if (tag == "pumpin") {
        b.sphere({0, 0, 0}, 0.6f, 16, 10, {1.0f, 0.8f, 1.0f});
        b.cylinder({0, 0.4f, 0}, 0.08f, 0.3f, 8);
    } else {
        return nullptr;
    }
    return b.finish(tag);
}

void addTrigger(GameObject* holder, const std::string& tag, Vec3 size) {
    GameObject* trigger = holder->scene().createObject("Trigger", &holder->transform());
    trigger->setTag(tag);
    auto* box = trigger->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
}

// The sector's kind is not looked at, so a decoration on a '_' sector hangs over the gap. An
// unknown tag is logged and skipped, and the rest of the ring is still built.
GameObject* makeDecoration(Scene& scene, const RingDef& def, const RingDecoration& d,
                           int sectorCount, Transform* layer) {
    const std::string tag = d.tag ? d.tag : "";
    const float width = 360.0f / static_cast<float>(sectorCount);
    const int sector = ((d.sector % sectorCount) + sectorCount) % sectorCount;
    // Sector 1 of 8 with along = 0.25 gives 315 - 0.25 * 45 = 303.75 degrees. The clamp keeps the
    // origin within its sector.
    const float theta =
        sectorCentreDegrees(sector, sectorCount) + (std::clamp(d.along, 0.0f, 1.0f) - 0.5f) * width;
    const float a = theta * kDeg2Rad;

    GameObject* o = nullptr;
    float radius, height;
    if (isItemKind(tag)) {
        o = makePickup(scene, tag);
        // Items take the ball's circle whatever the ring's radii, or the ball would pass beside
        // them.
        radius = kBallRadius;
        height = def.thickness + 1.0f;
    } else {
        MeshRef mesh = decorationMesh(tag);
        if (!mesh) {
            Debug::LogWarning(std::string("[RingRecipe] ") + def.name + ": no decoration '" + tag +
                              "'");
            return nullptr;
        }
        o = scene.createObject(tag, nullptr);
        o->setTag(tag);
        addRenderer(o, mesh, decorationMaterial(tag));
        radius = rimRadius(tag, def);
        height = def.thickness;
    }
    // Once parented, the position and turn set below are in the ring's frame, so the decoration
    // moves with the ring.
    o->transform().setParent(layer, false);
    o->transform().setLocalPosition({radius * std::cos(a), height, radius * std::sin(a)});
    o->transform().setLocalRotation(angleAxis(yawFacing(theta), {0, 1, 0}));
    return o;
}

}  // namespace

// Null marks a gap, which has no object; ringLayout does not meet it because piecesOf drops gaps.
const char* sectorTag(char kind) {
    switch (kind) {
        case 'F':
            return "Fail";
        case 'C':
            return "chenshi";
        case 'X':
            return "Finish";
        case '_':
            return nullptr;
        default:
            return "Untagged";
    }
}

// Sector 0 is centred on 270 degrees, the -z side where the ball starts. The index is not wrapped:
// 2 of 8 gives 360.
float sectorCentreDegrees(int index, int count) {
    return 270.0f + 360.0f * static_cast<float>(index) / static_cast<float>(std::max(1, count));
}

MeshRef decorationMesh(const std::string& tag) {
    static std::map<std::string, MeshRef> cache;
    auto it = cache.find(tag);
    if (it != cache.end()) return it->second;
    MeshRef mesh = buildDecorationMesh(tag);
    // Null is not stored, so an unknown tag is tried again on each call.
    if (mesh) cache.emplace(tag, mesh);
    return mesh;
}

RingLayout ringLayout(const RingDef& def) {
    RingLayout layout;
    int index = 0;
    // Numbering follows the walk in piecesOf, so piece0 starts at the first change of kind and
    // need not cover sector 0.
    for (const Run& run : piecesOf(def)) {
        const float arc = run.a1 - run.a0;
        const float middle = 0.5f * (run.a0 + run.a1);
        // The cached mesh is centred on +z; the piece's turn puts it at `middle`.
        layout.pieces.push_back({"piece" + std::to_string(index++), sectorTag(run.kind), run.kind,
                                 angleAxis(yawFacing(middle), {0, 1, 0}), pieceMesh(def, arc)});
    }
    return layout;
}

GameObject* makeRing(Scene& scene, const RingDef& def) {
    return makeRing(scene, def, ringLayout(def));
}

// The layout must come from the same def: shapes, tags and turns are taken from it, but materials
// and decorations from the def.
GameObject* makeRing(Scene& scene, const RingDef& def, const RingLayout& layout) {
    GameObject* layer = scene.createObject(def.name ? def.name : "ring");
    layer->setTag(def.layerTag ? def.layerTag : "Untagged");
    Transform* lt = &layer->transform();
    lt->reserveChildren(layout.pieces.size() + def.decorations.size());

    for (const RingLayout::Piece& p : layout.pieces) {
        GameObject* piece = scene.createObject(p.name, lt);
        piece->setTag(p.tag);
        piece->transform().setLocalRotation(p.rotation);
        addRenderer(piece, p.mesh, materialFor(p.kind, def));
        piece->addComponent<MeshCollider>();
    }

    // This is the length piecesOf counts, so decorations line up with sectors. An empty ring
    // counts as 1, which avoids a modulo by zero in makeDecoration.
    const int count = std::max(1, static_cast<int>(std::strlen(def.sectors ? def.sectors : "")));
    for (const RingDecoration& d : def.decorations)
        makeDecoration(scene, def, d, count, lt);
    return layer;
}

GameObject* makePickup(Scene& scene, const std::string& triggerTag) {
    std::string holderTag = triggerTag;
    // Holder and trigger carry different tags for these two, so the tag tells which of the pair an
    // object is; for other pickups both share one.
    if (triggerTag == "Boost") holderTag = "boost";
    if (triggerTag == "Flash") holderTag = "flash";
    GameObject* holder = scene.createObject(holderTag);
    holder->setTag(holderTag);
    MeshRef mesh = decorationMesh(triggerTag);
    // Without a mesh the pickup is still made, invisible but with its trigger.
    if (!mesh) Debug::LogWarning("[RingRecipe] no pickup '" + triggerTag + "'");
    if (mesh) addRenderer(holder, mesh, decorationMaterial(triggerTag));
    // Items wait on the ball's circle and are caught on the way up or down; power-ups hang
    // higher, in the ball's bounce, so their boxes are taller.
    addTrigger(holder, triggerTag, isItemKind(triggerTag) ? Vec3(1.4f) : Vec3(2.0f, 3.0f, 2.0f));
    return holder;
}

}  // namespace rf
