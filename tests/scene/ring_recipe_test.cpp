// The ring recipe: sector strings become tagged pieces with sound meshes, decorations and item
// holders stand where they are asked to, and pickups carry their trigger volumes.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "scene/RingRecipe.h"
#include "scene/SharedMaterials.h"
#include "scene/scene_checks.h"

namespace rf {
namespace {

using test::angleDiff;
using test::angleOf;

// An arc may run past 360: a start of 345 with an arc of 90 covers 345 up to 75.
struct ExpectedPiece {
    const char* tag;
    float start;  // degrees, first edge of its arc
    float arc;
};

struct RingCase {
    const char* name;
    // One character is one sector: S gives an Untagged piece, F Fail, C chenshi, X Finish, and _ a
    // gap. An unlisted character such as Q also gives an Untagged piece.
    const char* sectors;
    // A run wider than this is divided into equal pieces: 270 degrees with a limit of 120 becomes
    // three of 90, not 120, 120 and 30.
    float maxPieceArc;
    // Listed in the order makeRing adds the pieces, since the test compares by index. In
    // FSSSS____F the two F sectors meet across the seam, and the merged Fail run from 216 comes
    // last, after the Untagged one from 288.
    std::vector<ExpectedPiece> pieces;
};
// gtest finds this overload by argument type and uses it to print the parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingPiecesTest : public ::testing::TestWithParam<RingCase> {
  protected:
    void SetUp() override { Statics::resetAll(); }
    Scene scene;
};

TEST_P(RingPiecesTest, SectorsBecomeMergedTaggedPieces) {
    const RingCase& c = GetParam();
    const RingDef def{.name = "ring.test", .sectors = c.sectors, .maxPieceArc = c.maxPieceArc};
    GameObject* layer = makeRing(scene, def);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "ring.test");
    EXPECT_FALSE(layer->getComponent<Renderer>()) << "the layer itself draws nothing";

    const std::vector<GameObject*> pieces = test::childrenOf(layer);
    // This must stop the test on a mismatch, since the loop indexes both lists. With only gaps
    // both are empty, yet the layer itself must still exist.
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const ExpectedPiece& e = c.pieces[i];
        EXPECT_EQ(pieces[i]->tag(), e.tag) << "piece " << i;
        const test::PieceArc arc =
            test::expectRingPiece(pieces[i], def.innerRadius, def.outerRadius, def.thickness);
        EXPECT_NEAR(arc.arc, e.arc, 0.05f) << "piece " << i;
        // Expected middles can pass 360, as 345 + 45 = 390 does for a piece centred on 30, so the
        // angles are compared with angleDiff and not simply subtracted.
        EXPECT_NEAR(angleDiff(arc.middle, e.start + 0.5f * e.arc), 0.0f, 0.05f) << "piece " << i;
        EXPECT_TRUE(pieces[i]->getComponent<MeshCollider>()) << "piece " << i;
    }
}

// Twelve sectors are 30° wide; sector 0 spans 255°..285°, centred on the ball's side (270°).
INSTANTIATE_TEST_SUITE_P(
    Rings, RingPiecesTest,
    ::testing::Values(
        RingCase{"OneRunSplitIntoEqualPieces",
                 "SSSSSSSSS___",
                 120.0f,
                 {{"Untagged", 255, 90}, {"Untagged", 345, 90}, {"Untagged", 75, 90}}},
        RingCase{"RunsMergeAcrossTheSeam",
                 "FSSSS____F",
                 360.0f,
                 {{"Untagged", 288, 144}, {"Fail", 216, 72}}},
        RingCase{"SafeSectorUnderTheBall",
                 "SFFFFFFFFF__",
                 360.0f,
                 {{"Untagged", 255, 30}, {"Fail", 285, 270}}},
        RingCase{"ThirdKindAndUnknownCharacters",
                 "SCCQ__",
                 360.0f,
                 {{"Untagged", 240, 60}, {"chenshi", 300, 120}, {"Untagged", 60, 60}}},
        RingCase{"FullFinishRing",
                 "XXXXXXXXXXXX",
                 120.0f,
                 {{"Finish", 255, 120}, {"Finish", 15, 120}, {"Finish", 135, 120}}},
        RingCase{"SixteenNarrowSectors",
                 "SSFFSSFFSSFFSS__",
                 120.0f,
                 {{"Untagged", 258.75f, 45},
                  {"Fail", 303.75f, 45},
                  {"Untagged", 348.75f, 45},
                  {"Fail", 33.75f, 45},
                  {"Untagged", 78.75f, 45},
                  {"Fail", 123.75f, 45},
                  {"Untagged", 168.75f, 45}}},
        RingCase{"OnlyGaps", "______", 120.0f, {}}),
    [](const ::testing::TestParamInfo<RingCase>& row) { return std::string(row.param.name); });

TEST(RingRecipe, PiecesUseTheSharedMaterialsUnlessTheDefGivesOthers) {
    Statics::resetAll();
    Scene scene;
    const SharedMaterials& shared = sharedMaterials();
    GameObject* plain = makeRing(scene, {.sectors = "SFC_X_"});
    // In sector order. The gap at the end keeps S, the first sector, from joining X across the
    // seam, so each of the four kinds has one piece.
    std::vector<MaterialRef> want = {shared.platformRef, shared.badassRef, shared.chenshi,
                                     shared.finish};
    std::vector<GameObject*> pieces = test::childrenOf(plain);
    ASSERT_EQ(pieces.size(), want.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->getComponent<MeshRenderer>()->sharedMaterial(), want[i])
            << pieces[i]->tag();
    }

    auto own = std::make_shared<Material>("own");
    // Only deadly is given, so the safe piece has to fall back to the shared material on its own.
    GameObject* custom = makeRing(scene, {.sectors = "SF__", .deadly = own});
    pieces = test::childrenOf(custom);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getComponent<MeshRenderer>()->sharedMaterial(), shared.platformRef);
    EXPECT_EQ(pieces[1]->getComponent<MeshRenderer>()->sharedMaterial(), own);
}

TEST(RingRecipe, SectionFollowsTheDef) {
    Statics::resetAll();
    Scene scene;
    const RingDef def{
        .sectors = "SS__", .innerRadius = 2.5f, .outerRadius = 5.0f, .thickness = 0.6f};
    GameObject* layer = makeRing(scene, def);
    for (GameObject* p : test::childrenOf(layer)) {
        test::expectRingPiece(p, def.innerRadius, def.outerRadius, def.thickness);
        const Bounds& b = test::meshOf(p)->bounds;
        // The ring's bottom lies at y = 0 of its layer and its top at the thickness, the height
        // that the decoration test takes as ground.
        EXPECT_NEAR(b.max().y, 0.6f, 1e-4f);
        EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
    }
}

TEST(RingRecipe, CurvesAreSmoothEnoughToLookRound) {
    Statics::resetAll();
    Scene scene;
    // A limit of 360 leaves the full ring in one piece, so the whole rim is found in a single
    // mesh.
    GameObject* layer = makeRing(scene, {.sectors = "SSSS", .maxPieceArc = 360.0f});
    std::vector<GameObject*> pieces = test::childrenOf(layer);
    ASSERT_EQ(pieces.size(), 1u);
    // No outer edge longer than a few degrees: count distinct top-face outer rim vertices.
    const Mesh* m = test::meshOf(pieces[0]);
    std::vector<float> rim;
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vec3 v = m->vertices[i];
        // The upward normal picks the top face and leaves out the outer wall, which meets it at
        // the same rim. 6 is the outer radius of a def that gives none, so this number has to
        // follow that default.
        if (m->normals[i].y > 0.99f && std::abs(std::sqrt(v.x * v.x + v.z * v.z) - 6.0f) < 1e-3f)
            rim.push_back(angleOf(v));
    }
    // std::unique drops only neighbouring repeats, so the angles are sorted first. Adjoining
    // segments can repeat a corner with slightly different rounding, hence the tolerance of 0.001
    // degrees.
    std::sort(rim.begin(), rim.end());
    rim.erase(std::unique(rim.begin(), rim.end(),
                          [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
              rim.end());
    EXPECT_GE(rim.size(), 72u) << "a full ring needs at least one segment per 5 degrees";
}

// The renderer culls the inward faces of ring pieces, so each must be a sound closed surface
// wound outwards, whatever its arc: a whole ring without end caps, a half, a sliver, a split run.
TEST(RingRecipe, PiecesAreClosedSurfacesWoundOutwards) {
    Statics::resetAll();
    Scene scene;
    // In the last def the eight sectors are 45 wide, so the safe run is 315. Three pieces would
    // exceed the limit of 100; four equal ones are 78.75 each.
    const std::vector<RingDef> defs = {{.sectors = "SSSS", .maxPieceArc = 360.0f},
                                       {.sectors = "SF__"},
                                       {.sectors = "S___________________"},
                                       {.sectors = "SSSSSSSF", .maxPieceArc = 100.0f}};
    for (const RingDef& def : defs) {
        for (GameObject* p : test::childrenOf(makeRing(scene, def))) {
            const Mesh* m = test::meshOf(p);
            ASSERT_TRUE(m) << def.sectors;
            test::expectWellFormedMesh(*m, std::string(def.sectors) + " " + p->tag());
            test::expectClosedSurface(*m, std::string(def.sectors) + " " + p->tag());
        }
    }
}

// itemHolder picks the rules that apply: holders float on the ball's circle and carry a trigger,
// while plain decorations stand on the ring and have no collider.
struct DecorationCase {
    const char* tag;
    bool itemHolder;
};

TEST(RingRecipe, DecorationsStandOnTheirSectorAndItemHoldersOnTheBallsCircle) {
    Statics::resetAll();
    Scene scene;
    const std::vector<DecorationCase> cases = {
        {"wall", false},   {"window", false},     {"fence", false},  {"warning labels", false},
        {"candy", false},  {"miner lamp", false}, {"zhizhu", false}, {"dragonfruit", false},
        {"Fail_0", false}, {"coin", true},        {"diamond", true}, {"crown", true}};
    RingDef def{.sectors = "SSSSSSSSSSSS"};
    for (size_t i = 0; i < cases.size(); ++i)
        def.decorations.push_back({cases[i].tag, static_cast<int>(i)});
    GameObject* layer = makeRing(scene, def);
    std::vector<GameObject*> children = test::childrenOf(layer);
    // The children are expected as all pieces first, then the decorations in the def's order, so
    // decoration i is children[pieceCount + i]. The number of pieces is read, not assumed, as it
    // depends on the default maxPieceArc.
    const size_t pieceCount = test::ringPieces(layer).size();
    ASSERT_EQ(children.size(), pieceCount + cases.size());

    for (size_t i = 0; i < cases.size(); ++i) {
        const DecorationCase& c = cases[i];
        GameObject* d = children[pieceCount + i];
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(d->tag(), c.tag);
        const Mesh* mesh = test::meshOf(d);
        ASSERT_TRUE(mesh);
        test::expectWellFormedMesh(*mesh, c.tag);
        ASSERT_TRUE(d->getComponent<MeshRenderer>());
        EXPECT_TRUE(d->getComponent<MeshRenderer>()->sharedMaterial());

        const Vec3 at = d->transform().localPosition();
        // Sector 0 is centred on 270, the ball's side, and each further one lies 30 degrees on, so
        // case 4 is due at 390, which is the same direction as 30.
        const float sectorAngle = sectorCentreDegrees(static_cast<int>(i), 12);
        EXPECT_NEAR(angleDiff(angleOf(at), sectorAngle), 0.0f, 0.01f);
        EXPECT_NEAR(angleDiff(angleOf(d->transform().forward()), sectorAngle), 0.0f, 0.01f)
            << "decorations fly outwards too";
        const float r = std::sqrt(at.x * at.x + at.z * at.z);
        if (c.itemHolder) {
            // kBallRadius is the distance of the ball's line from the ring's axis, not the ball's
            // own size, so an item placed there is in its path.
            EXPECT_NEAR(r, kBallRadius, 1e-4f);
            EXPECT_GT(at.y, def.thickness) << "floats above the ring top";
            // The trigger volume sits on a child that repeats the holder's tag, so code that reads
            // the tag of the touched collider's object still learns which item it was.
            ASSERT_EQ(d->transform().childCount(), 1u);
            GameObject* trigger = d->transform().child(0)->gameObject();
            EXPECT_EQ(trigger->tag(), c.tag);
            auto* box = trigger->getComponent<BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isTrigger);
            // The ball (resting on the ring top at the holder's radius) reaches into the box.
            const float boxBottom = at.y + box->center.y - 0.5f * box->size.y;
            EXPECT_LT(boxBottom, def.thickness + 0.5f);
            EXPECT_FALSE(trigger->getComponent<MeshRenderer>());
        } else {
            EXPECT_NEAR(at.y, def.thickness, 1e-4f) << "stands on the ring top";
            EXPECT_GE(r, def.innerRadius);
            EXPECT_LE(r, def.outerRadius);
            EXPECT_FALSE(d->getComponentInChildren<Collider>(true))
                << "decorations never stop the ball";
        }
    }
}

TEST(RingRecipe, UnknownDecorationsAreSkipped) {
    Statics::resetAll();
    Scene scene;
    GameObject* layer = makeRing(scene, {.sectors = "SS__", .decorations = {{"teapot", 0}}});
    // An object made for the unknown tag would be one child more than the pieces.
    EXPECT_EQ(test::childrenOf(layer).size(), test::ringPieces(layer).size());
}

// Boost and Flash differ from their holders' tags in case, so the capitalised tag means the
// trigger and not the visible object. The other four use one tag for both.
struct PickupCase {
    const char* trigger;
    const char* holder;
};

TEST(RingRecipe, PickupsHaveAVisibleHolderAndATriggerChild) {
    Statics::resetAll();
    Scene scene;
    for (const PickupCase& c : std::vector<PickupCase>{{"Boost", "boost"},
                                                       {"Flash", "flash"},
                                                       {"pumpin", "pumpin"},
                                                       {"coin", "coin"},
                                                       {"diamond", "diamond"},
                                                       {"crown", "crown"}}) {
        SCOPED_TRACE(c.trigger);
        // makePickup is asked by the trigger's tag, and the holder's tag has to follow from it.
        GameObject* p = makePickup(scene, c.trigger);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->tag(), c.holder);
        ASSERT_TRUE(test::meshOf(p));
        test::expectWellFormedMesh(*test::meshOf(p), c.trigger);
        ASSERT_EQ(p->transform().childCount(), 1u);
        GameObject* trigger = p->transform().child(0)->gameObject();
        EXPECT_EQ(trigger->tag(), c.trigger);
        auto* box = trigger->getComponent<BoxCollider>();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GT(box->size.x, 1.0f) << "the ball's path must pass through it";
    }
}

}  // namespace
}  // namespace rf
