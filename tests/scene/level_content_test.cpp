// The tower's content: the six ring pools are full, sound and fair and grow harder; the finish,
// the column segment, the pickups, the first platform and the column parent are in place.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "framework/MeshClipFunctions.h"
#include "gameplay/Base.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "scene/LevelContent.h"
#include "scene/RingCatalog.h"
#include "scene/SharedMaterials.h"
#include "scene/scene_checks.h"
#include "support/harness.h"

namespace rf {
namespace {

using test::angleDiff;
using test::angleOf;

// What lies under each whole degree of a layer (from +x towards +z), read from the built
// pieces' meshes: a ring piece's tag, or "" for a gap.
struct Coverage {
    std::array<std::string, 360> at;
    int count(const std::string& tag) const {
        int n = 0;
        for (const std::string& s : at)
            n += s == tag;
        return n;
    }
    const std::string& under(float degrees) const {
        // Callers may pass an angle outside 0..360: -0.5 floors to -1 and ends as 359, and 360.0
        // comes back to 0. A single % would leave a negative index.
        int d = static_cast<int>(std::floor(degrees));
        return at[static_cast<size_t>(((d % 360) + 360) % 360)];
    }
    // Lengths in degrees of the gaps, each with whether safe ground borders it.
    std::vector<std::pair<int, bool>> gaps() const {
        std::vector<std::pair<int, bool>> out;
        // The walk has to begin on a piece that directly follows a gap. Begun at 0, it would
        // report a gap lying across the seam as two shorter ones. With 350 to 9 empty, start is 10
        // and the last 20 steps find one gap of 20.
        int start = -1;
        for (int i = 0; i < 360; ++i) {
            if (!at[static_cast<size_t>(i)].empty() &&
                at[static_cast<size_t>((i + 359) % 360)].empty()) {
                start = i;
                break;
            }
        }
        if (start < 0) return out;  // no gap at all, or all gap
        int i = 0;
        while (i < 360) {
            const size_t k = static_cast<size_t>((start + i) % 360);
            if (!at[k].empty()) {
                ++i;
                continue;
            }
            int len = 0;
            while (i + len < 360 && at[static_cast<size_t>((start + i + len) % 360)].empty())
                ++len;
            // start + i + 359 is the degree just before the gap and start + i + len the one just
            // after. Neither can be empty, because the walk starts on a piece and len runs to the
            // gap's end.
            const std::string& before = at[static_cast<size_t>((start + i + 359) % 360)];
            const std::string& after = at[static_cast<size_t>((start + i + len) % 360)];
            out.push_back({len, before == "Untagged" || after == "Untagged"});
            i += len;
        }
        return out;
    }
};

// Works from the arcs measured on the built pieces, not from the def's sector string. The caller
// passes the section the pieces should have.
Coverage coverageOf(GameObject* layer, float inner, float outer, float thickness) {
    Coverage c;
    for (GameObject* piece : test::ringPieces(layer)) {
        const test::PieceArc arc = test::expectRingPiece(piece, inner, outer, thickness);
        for (int d = 0; d < 360; ++d) {
            // A degree belongs to a piece when its middle lies inside the arc. An arc of 30 around
            // 270 takes the middles 255.5 to 284.5, so 30 entries; an arc of 22.5 runs from 258.75
            // to 281.25 and takes 22.
            const float centre = static_cast<float>(d) + 0.5f;
            if (std::abs(angleDiff(centre, arc.middle)) < 0.5f * arc.arc)
                c.at[static_cast<size_t>(d)] = piece->tag();
        }
    }
    return c;
}

class LevelContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load([this](Scene& s) {
            GameObject* tower = s.createObject("Tower");
            // Assigned inside the builder, so whenever the builder runs, base points to the Base
            // it has just made.
            base = tower->addComponent<Base>();
            installLevelContent(s, *base);
        });
    }

    // The order must match kRingPoolNames, kRingPoolSizes and ringPools().pools, since the tests
    // use one index g for all of them. The pointers lead into the current Base, so call this again
    // after a reload.
    std::vector<std::vector<Template>*> pools() {
        return {&base->begin, &base->easy, &base->mid, &base->hard, &base->harder, &base->hell};
    }
    // Reports a failed instantiate but still returns the null, because gtest's ASSERT macros need
    // a function returning void. A test that must stop on null needs its own ASSERT_TRUE.
    GameObject* build(const Template& t) {
        GameObject* o = h.scene().instantiate(t, nullptr);
        EXPECT_TRUE(o) << t.name();
        return o;
    }

    test::Harness h;
    Base* base = nullptr;
};

TEST_F(LevelContentTest, EveryPoolHoldsItsTemplatesUnderUniqueRegisteredNames) {
    // One set spans the pools and the single templates, so a name used in two pools is caught too.
    std::set<std::string> names;
    auto all = pools();
    for (size_t g = 0; g < all.size(); ++g) {
        SCOPED_TRACE(kRingPoolNames[g]);
        ASSERT_EQ(static_cast<int>(all[g]->size()), kRingPoolSizes[g]);
        for (const Template& t : *all[g]) {
            ASSERT_TRUE(t);
            EXPECT_TRUE(names.insert(t.name()).second) << "duplicate " << t.name();
            EXPECT_TRUE(Templates::find(t.name()) == t) << t.name();
        }
    }
    for (const Template* t :
         {&base->finish, &base->UnitGeom, &base->boost, &base->flash, &base->pumpin}) {
        ASSERT_TRUE(*t);
        EXPECT_TRUE(names.insert(t->name()).second) << "duplicate " << t->name();
        EXPECT_TRUE(Templates::find(t->name()) == *t) << t->name();
    }
}

TEST_F(LevelContentTest, EveryRingIsSoundAndFair) {
    const RingPools& content = ringPools();
    auto all = pools();
    for (size_t g = 0; g < all.size(); ++g) {
        for (size_t i = 0; i < all[g]->size(); ++i) {
            // Template i of pool g is paired with def i of the same pool by position alone, so the
            // install order has to follow the catalog's. Otherwise the section and the traced name
            // would belong to another ring.
            const RingDef& def = content.pools[g][i];
            SCOPED_TRACE(def.name);
            GameObject* layer = build((*all[g])[i]);
            ASSERT_TRUE(layer);
            EXPECT_EQ(layer->tag(), "Untagged");
            EXPECT_FALSE(layer->getComponent<Renderer>());
            ASSERT_FALSE(test::ringPieces(layer).empty());
            for (GameObject* p : test::ringPieces(layer)) {
                EXPECT_NE(p->tag(), "Finish");
                EXPECT_TRUE(p->getComponent<MeshCollider>()) << p->name();
            }
            const Coverage c = coverageOf(layer, def.innerRadius, def.outerRadius, def.thickness);
            const auto gaps = c.gaps();
            ASSERT_FALSE(gaps.empty()) << "every ring needs a way through";
            bool besideSafe = false;
            for (const auto& [len, safe] : gaps) {
                // A 30 degree gap normally gives 30 empty entries. The limit of 29 leaves one
                // degree for rounding where an arc's edge falls on a sampled middle.
                EXPECT_GE(len, 29) << "a gap narrower than 30 degrees";
                besideSafe = besideSafe || safe;
            }
            EXPECT_TRUE(besideSafe) << "some gap must have safe ground beside it";
            EXPECT_GT(c.count("Untagged"), 0) << "somewhere to land";
        }
    }
}

TEST_F(LevelContentTest, DifficultyRisesFromBeginToHell) {
    const RingPools& content = ringPools();
    auto all = pools();
    std::array<float, 6> deadlyShare{};
    for (size_t g = 0; g < all.size(); ++g) {
        float sum = 0;
        for (size_t i = 0; i < all[g]->size(); ++i) {
            const RingDef& def = content.pools[g][i];
            GameObject* layer = build((*all[g])[i]);
            const Coverage c = coverageOf(layer, def.innerRadius, def.outerRadius, def.thickness);
            // The share goes by angle, not by number of pieces: 90 deadly degrees add 0.25.
            // Dividing the sum by the pool's size later makes pools of different sizes comparable.
            sum += static_cast<float>(c.count("Fail")) / 360.0f;
            if (g == 0) {
                // This counts pieces, not degrees, so one long deadly run that maxPieceArc splits
                // in two would already break the limit.
                int deadlyPieces = 0;
                for (GameObject* p : test::ringPieces(layer))
                    deadlyPieces += p->compareTag("Fail");
                EXPECT_LE(deadlyPieces, 1)
                    << def.name << ": a first ring has at most one deadly piece";
            }
            if (g == 5) {
                // Checked ring by ring, 100 degrees being a share of about 0.28, because a mild
                // ring could otherwise hide behind harsher ones in the mean.
                EXPECT_GE(c.count("Fail"), 100) << def.name << ": hell rings are mostly danger";
            }
        }
        deadlyShare[g] = sum / static_cast<float>(all[g]->size());
    }
    for (size_t g = 1; g < deadlyShare.size(); ++g) {
        EXPECT_GT(deadlyShare[g], deadlyShare[g - 1])
            << kRingPoolNames[g] << " is not more dangerous than " << kRingPoolNames[g - 1];
    }
    // The rise from pool to pool may be tiny, so the two ends are compared as well. With at least
    // 0.278 for each hell ring, this adds a demand only when begin's mean goes above about 0.069.
    EXPECT_GT(deadlyShare[5], 4.0f * deadlyShare[0]);
    // Hell has rings with a single way through.
    int singleGap = 0;
    for (size_t i = 0; i < all[5]->size(); ++i) {
        const RingDef& def = content.pools[5][i];
        singleGap +=
            coverageOf(build((*all[5])[i]), def.innerRadius, def.outerRadius, def.thickness)
                .gaps()
                .size() == 1;
    }
    EXPECT_GE(singleGap, 3);
}

TEST_F(LevelContentTest, DecorationsAndItemHoldersSitOnTheRightGround) {
    const RingPools& content = ringPools();
    auto all = pools();
    std::set<std::string> seen;
    int holders = 0;
    for (size_t g = 0; g < all.size(); ++g) {
        for (size_t i = 0; i < all[g]->size(); ++i) {
            const RingDef& def = content.pools[g][i];
            SCOPED_TRACE(def.name);
            GameObject* layer = build((*all[g])[i]);
            const Coverage c = coverageOf(layer, def.innerRadius, def.outerRadius, def.thickness);
            for (GameObject* d : test::childrenOf(layer)) {
                if (test::isRingPieceTag(d->tag())) continue;
                seen.insert(d->tag());
                // The decoration's own local position picks the ground. An empty string means it
                // hangs over a gap, which fails whichever branch below is taken.
                const std::string& ground = c.under(angleOf(d->transform().localPosition()));
                SCOPED_TRACE(d->tag());
                if (d->tag() == "coin" || d->tag() == "diamond" || d->tag() == "crown") {
                    ++holders;
                    EXPECT_EQ(ground, "Untagged") << "the ball must be able to stand under an item";
                } else if (d->tag() == "Fail_0") {
                    EXPECT_EQ(ground, "Fail") << "spikes mark deadly ground";
                } else {
                    // Third-kind pieces disappear under most themes; nothing may float there.
                    EXPECT_TRUE(ground == "Untagged" || ground == "Fail") << "'" << ground << "'";
                }
            }
        }
    }
    EXPECT_GE(holders, 8);
    for (const char* tag : {"wall", "window", "fence", "warning labels", "candy", "miner lamp",
                            "zhizhu", "dragonfruit", "Fail_0", "coin", "diamond", "crown"}) {
        EXPECT_TRUE(seen.count(tag)) << tag << " is on no template";
    }
}

TEST_F(LevelContentTest, FinishRingIsWholeAndTaggedFinish) {
    GameObject* layer = build(base->finish);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->tag(), "Finish");
    const RingDef& def = ringPools().finish;
    const Coverage c = coverageOf(layer, def.innerRadius, def.outerRadius, def.thickness);
    EXPECT_EQ(c.count("Finish"), 360);
    // This goes over all children, not just ring pieces, so a decoration with a tag of its own
    // would fail here.
    for (GameObject* p : test::childrenOf(layer))
        EXPECT_EQ(p->tag(), "Finish");
}

TEST_F(LevelContentTest, ColumnSegmentIsAFifteenUnitCylinderCentredOnItsOrigin) {
    GameObject* seg = build(base->UnitGeom);
    ASSERT_TRUE(seg);
    const Mesh* m = test::meshOf(seg);
    ASSERT_TRUE(m);
    test::expectWellFormedMesh(*m, "column");
    EXPECT_NEAR(m->bounds.extents.y * 2.0f, 15.0f, 1e-4f);
    EXPECT_NEAR(m->bounds.center.y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->bounds.extents.x, kColumnRadius, 1e-3f);
    EXPECT_LT(kColumnRadius, ringPools().pools[0][0].innerRadius) << "the rings clear the column";
    EXPECT_EQ(seg->getComponent<MeshRenderer>()->sharedMaterial(),
              sharedMaterials().baseCylinderRef);

    // The finish cut runs through a segment's side: what it keeps is the whole wall from the
    // cut up, and nothing below it.
    constexpr float kCutY = -2.0f;
    seg->addComponent<MeshClipFunctions>()->Cut(M_Plane{kCutY, identityQuat()});
    // The mesh is fetched again because m was read before the cut.
    const Mesh* cut = test::meshOf(seg);
    ASSERT_TRUE(cut);
    float wall = 0.0f;
    for (size_t t = 0; t + 2 < cut->triangles.size(); t += 3) {
        const Vec3& a = cut->vertices[static_cast<size_t>(cut->triangles[t])];
        const Vec3& b = cut->vertices[static_cast<size_t>(cut->triangles[t + 1])];
        const Vec3& c = cut->vertices[static_cast<size_t>(cut->triangles[t + 2])];
        for (const Vec3& v : {a, b, c})
            EXPECT_GE(v.y, kCutY - 1e-4f);
        const Vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. n.y over that length is 0 for
        // an upright wall and 1 or -1 for a flat cap, so the 0.5 limit keeps walls and drops caps.
        // A triangle without area adds nothing.
        if (std::fabs(n.y) < 0.5f * glm::length(n)) wall += 0.5f * glm::length(n);
    }
    // The column is a prism, so its girth is the number of sides times the chord 2 r sin(pi / n),
    // a little less than 2 pi r: six sides would give 6 r instead of 6.28 r.
    const float around = 2.0f * kColumnSides * kColumnRadius * std::sin(kPi / kColumnSides);
    // With a height of 15 centred on the origin, the top is at 7.5 and the cut at -2, so 9.5 units
    // of wall remain.
    EXPECT_NEAR(wall, around * (0.5f * kColumnHeight - kCutY), 1e-2f);
}

TEST_F(LevelContentTest, PickupTemplatesCarryTheirTriggers) {
    const std::vector<std::pair<const Template*, std::string>> cases = {
        {&base->boost, "Boost"}, {&base->flash, "Flash"}, {&base->pumpin, "pumpin"}};
    for (const auto& [t, tag] : cases) {
        GameObject* p = build(*t);
        ASSERT_TRUE(p);
        EXPECT_TRUE(test::meshOf(p)) << tag;
        ASSERT_EQ(p->transform().childCount(), 1u) << tag;
        // The tag that names the pickup is looked for on the child, next to the collider, and not
        // on the visible parent.
        EXPECT_EQ(p->transform().child(0)->gameObject()->tag(), tag);
        auto* box = p->transform().child(0)->gameObject()->getComponent<BoxCollider>();
        ASSERT_TRUE(box) << tag;
        EXPECT_TRUE(box->isTrigger);
    }
}

TEST_F(LevelContentTest, FirstPlatformStandsUnderTheBallWithDecorationsToHide) {
    ASSERT_EQ(base->platforms.size(), 1u);
    GameObject* first = base->platforms[0].get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, base->firstPlatform.get());
    EXPECT_EQ(first->transform().parent(), &base->transform());
    EXPECT_NEAR(glm::length(first->transform().localPosition()), 0.0f, 1e-6f);
    const RingDef& def = ringPools().firstPlatform;
    const Coverage c = coverageOf(first, def.innerRadius, def.outerRadius, def.thickness);
    // Angles run from +x towards +z, so 270 is the -z side, where the ball's line is.
    EXPECT_EQ(c.under(270.0f), "Untagged") << "the ball starts over safe ground";
    EXPECT_FALSE(c.gaps().empty());
    std::set<std::string> tags;
    for (GameObject* d : test::childrenOf(first))
        tags.insert(d->tag());
    for (const char* t : {"candy", "zhizhu", "wall", "dragonfruit"})
        EXPECT_TRUE(tags.count(t)) << t;

    GameObject* branch = base->mainBranch.get();
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->name(), "mainBranch");
    // Unlike the first platform, which hangs under the Base, this object is a root of the scene.
    EXPECT_FALSE(branch->transform().parent());
}

TEST_F(LevelContentTest, ReloadsReuseTheSameTemplates) {
    // Both templates are copied, not held by reference, because the reload replaces the scene that
    // owns the Base they are read from.
    const Template firstBegin = base->begin[0];
    const Template finish = base->finish;
    h.scene().reload();
    h.step();
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->begin[0] == firstBegin);
    EXPECT_TRUE(base->finish == finish);
    EXPECT_EQ(base->platforms.size(), 1u);
    EXPECT_TRUE(base->platforms[0].get());
}

}  // namespace
}  // namespace rf
