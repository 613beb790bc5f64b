// The ball among ring pieces: resting, bouncing, tunnelling, contact and trigger reports, pieces
// that turn with the tower, and handlers that change the world while it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "ring_mesh.h"

namespace rf {
namespace {

using fixtures::makeSector;
using fixtures::SectorDef;

// Records the reports an object receives; an optional reaction runs inside the handler.
class Journal : public Behaviour {
  public:
    std::vector<std::string> entries;
    std::vector<Collision> collisions;
    std::function<void(Collision&)> onContact;
    std::function<void(Collider&)> onTrigger;

    // The entry and a copy of the collision are stored before the reaction runs, so a reaction
    // that destroys an object can't lose the record. The copy still holds plain pointers, which
    // are good only while those objects live.
    void onCollisionEnter(Collision& c) override {
        entries.push_back("hit " + c.gameObject->name());
        collisions.push_back(c);
        if (onContact) onContact(c);
    }
    void onTriggerEnter(Collider& other) override {
        entries.push_back("enter " + other.gameObject()->name());
        if (onTrigger) onTrigger(other);
    }
    // Counts whole entries, not parts of them: "hit piece" does not match "hit piece 2".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
};

constexpr float kRadius = 0.4f;
constexpr float kBallZ = -2.0f;  // over the middle of the ring's width, at 180 degrees

// Handles to one ball's parts. The pointers belong to the scene and dangle once the ball is
// destroyed; only the material is shared. The height is that of the centre, so a ball resting on a
// surface at 0 reads 0.4.
struct Ball {
    GameObject* go;
    Rigidbody* body;
    SphereCollider* sphere;
    PhysicMaterialRef material;
    Journal* journal;
    float y() const { return go->transform().position().y; }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::resetAll();
        // Set before each test because one case below turns gravity off. At 60 frames a second, 30
        // units/s² adds 0.5 units/s per frame, and the frame counts in these tests are chosen with
        // that fall in mind.
        Physics::gravity = {0.0f, -30.0f, 0.0f};
    }

    Ball makeBall(float y, float bounciness = 0.0f) {
        GameObject* go = scene.createObject("ball");
        go->transform().setPosition({0.0f, y, kBallZ});
        auto* body = go->addComponent<Rigidbody>();
        // With x and z frozen the ball can only move vertically, so it stays over the same spot of
        // the ring and its height alone tells what happened.
        body->freezePositionX = true;
        body->freezePositionZ = true;
        auto* sphere = go->addComponent<SphereCollider>();
        sphere->radius = kRadius;
        auto mat = std::make_shared<PhysicMaterial>();
        mat->bounciness = bounciness;
        sphere->sharedMaterial = mat;
        auto* journal = go->addComponent<Journal>();
        return {go, body, sphere, mat, journal};
    }

    // A ring piece with its mesh collider (taken from its MeshFilter) and a journal.
    GameObject* makePiece(const std::string& name, const SectorDef& def,
                          Transform* parent = nullptr) {
        GameObject* go = scene.createObject(name, parent);
        go->addComponent<MeshFilter>()->sharedMesh = makeSector(def);
        go->addComponent<MeshCollider>();
        go->addComponent<Journal>();
        return go;
    }

    // A whole ring at height `top` with its gap between `gapFrom` and `gapTo` degrees.
    GameObject* makeRingWithGap(float gapFrom, float gapTo, Transform* parent, float top = 0.0f) {
        GameObject* ring = scene.createObject("ring", parent);
        // The piece covers what the gap leaves, going on past 360 where needed. A gap of 0 to 60
        // gives a piece from 60 to 360; a gap of 240 to 300 gives one from 300 to 600, which wraps
        // round to 240.
        makePiece("piece", {.fromDeg = gapTo, .toDeg = gapFrom + 360.0f, .top = top},
                  &ring->transform());
        return ring;
    }

    void run(int frames) { engine.run(frames); }

    // The engine must be declared before the two references, since members are initialised in
    // order and both are bound to parts of it.
    Engine engine{std::make_shared<ScriptedInput>()};
    Scene& scene = engine.scene();
    PhysicsWorld& world = engine.physics();
};

// ---- Resting and bouncing --------------------------------------------------------------------

struct BounceCase {
    float bounciness;
    float ringBounciness;  // < 0: the ring has no material
};

// GoogleTest finds this overload by argument type and uses it to describe the case when one fails,
// instead of dumping the struct's bytes.
void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << "ball " << c.bounciness << ", ring " << c.ringBounciness;
}

class DropOntoRing : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(DropOntoRing, RestsOrReboundsToTheHeightTheBouncinessImplies) {
    const BounceCase bc = GetParam();
    const float drop = 6.0f;
    // The height is that of the centre, so the radius is added to make the bottom of the ball fall
    // exactly 6 units to the ring's top at 0.
    Ball ball = makeBall(kRadius + drop, bc.bounciness);
    GameObject* piece = makePiece("piece", {});
    if (bc.ringBounciness >= 0.0f) {
        auto m = std::make_shared<PhysicMaterial>();
        m->bounciness = bc.ringBounciness;
        piece->getComponent<MeshCollider>()->sharedMaterial = m;
    }
    // The bouncier of the two materials decides: ball 0.3 on ring 0.7 gives 0.7, and so does ball
    // 0.7 on ring 0. The -1 that stands for no ring material loses to the ball's value.
    const float e = std::max(bc.bounciness, bc.ringBounciness);

    // Fall, then follow the first rebound to its top.
    float apex = -1.0f;
    bool rebounded = false;
    for (int i = 0; i < 240; ++i) {
        float vyBefore = ball.body->velocity.y;
        run(1);
        float vy = ball.body->velocity.y;
        // A rebound shows as a downward speed before the frame and an upward one after it. From
        // then on the highest point is kept until the ball starts down again, so the loop ends
        // before a second landing.
        if (!rebounded && vyBefore < 0.0f && vy > 0.0f) rebounded = true;
        if (rebounded) {
            apex = std::max(apex, ball.y() - kRadius);
            if (vy < 0.0f) break;
        }
        ASSERT_GE(ball.y(), kRadius - 0.01f) << "sank into the ring at frame " << i;
    }
    if (e == 0.0f) {
        EXPECT_FALSE(rebounded);
        EXPECT_NEAR(ball.y(), kRadius, 0.01f);
        // One frame of gravity alone is 0.5 units/s, so a resting ball may show a little speed,
        // depending on when in the step it is read.
        EXPECT_NEAR(ball.body->velocity.y, 0.0f, 1.0f);
    } else {
        ASSERT_TRUE(rebounded);
        // The ball leaves with e times its landing speed, and height goes with the square of
        // speed. From 6 units, 0.5 gives 1.5 and 0.9 gives 4.86. A tenth of that plus 0.05 is
        // allowed for the frame steps.
        EXPECT_NEAR(apex, e * e * drop, 0.1f * e * e * drop + 0.05f);
    }
    EXPECT_EQ(ball.journal->count("hit piece"), 1);
}

INSTANTIATE_TEST_SUITE_P(Materials, DropOntoRing,
                         ::testing::Values(BounceCase{0.0f, -1.0f}, BounceCase{0.5f, -1.0f},
                                           BounceCase{0.9f, -1.0f}, BounceCase{0.0f, 0.7f},
                                           BounceCase{0.3f, 0.7f}, BounceCase{0.7f, 0.0f}));

TEST_F(PhysicsTest, ContactReportsTheTouchedPieceToBothSides) {
    Ball ball = makeBall(3.0f);
    GameObject* piece = makePiece("piece", {});
    run(60);
    ASSERT_EQ(ball.journal->collisions.size(), 1u);
    const Collision& c = ball.journal->collisions[0];
    EXPECT_EQ(c.gameObject, piece);
    EXPECT_EQ(c.collider, piece->getComponent<MeshCollider>());
    // The normal points from the touched object towards the one that receives the report, so the
    // ball sees +1 and the piece, further down, sees -1 for the same touch.
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(c.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(c.point.z, kBallZ, 1e-3f);
    // This has to be the speed before the contact was resolved. A fall of 2.6 units ends at about
    // -12.5, while a value read afterwards would be near 0 for a ball without bounce.
    EXPECT_LT(c.relativeVelocity.y, -5.0f);  // falling onto it

    auto* other = piece->getComponent<Journal>();
    ASSERT_EQ(other->collisions.size(), 1u);
    EXPECT_EQ(other->collisions[0].gameObject, ball.go);
    EXPECT_EQ(other->collisions[0].collider, ball.sphere);
    EXPECT_NEAR(other->collisions[0].normal.y, -1.0f, 1e-3f);
}

// ---- Tunnelling --------------------------------------------------------------------------------

struct FastCase {
    // At 60 frames a second, 300 units/s is 5 units per frame and 60000 is 1000. Both are far more
    // than the ball's width of 0.8, so testing only the position at the end of a step would miss
    // the ring.
    float speed;      // units/s downward
    float thickness;  // 0: a single sheet
};

void PrintTo(const FastCase& c, std::ostream* os) {
    *os << c.speed << " units/s, thickness " << c.thickness;
}

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBall, NeverPassesThroughAThinRing) {
    const FastCase fc = GetParam();
    Ball ball = makeBall(12.0f);
    ball.body->velocity = {0.0f, -fc.speed, 0.0f};
    makePiece("piece", {.thickness = fc.thickness});
    for (int i = 0; i < 30; ++i) {
        run(1);
        // Checked after every frame, because a ball that passed through and was pushed back later
        // would still end at the right height.
        ASSERT_GE(ball.y(), kRadius - 0.01f) << "frame " << i;
    }
    EXPECT_NEAR(ball.y(), kRadius, 0.01f);
    EXPECT_EQ(ball.journal->count("hit piece"), 1);
}

TEST_P(FastBall, NeverPassesThroughATurningRingFromBelow) {
    // Upward, through the underside, while the tower turns under it every frame.
    const FastCase fc = GetParam();
    // Without gravity the ball keeps its upward speed until it hits, then has nothing to pull it
    // off the underside. That is why a single contact is expected although the ring goes on
    // turning.
    Physics::gravity = {0.0f, 0.0f, 0.0f};
    GameObject* tower = scene.createObject("tower");
    makePiece("piece", {.thickness = fc.thickness}, &tower->transform());
    Ball ball = makeBall(-12.0f);
    ball.body->velocity = {0.0f, fc.speed, 0.0f};
    for (int i = 0; i < 30; ++i) {
        // The tower is turned before the step, so the collision has to work with this frame's
        // rotation and not the one from the frame before.
        tower->transform().setLocalRotation(angleAxis(7.0f * static_cast<float>(i), {0, 1, 0}));
        run(1);
        // From below, the limit is the underside: with the top at 0 and a thickness of 0.05 the
        // centre may not rise above -0.45, give or take 0.01.
        ASSERT_LE(ball.y(), -fc.thickness - kRadius + 0.01f) << "frame " << i;
    }
    EXPECT_EQ(ball.journal->count("hit piece"), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBall,
                         ::testing::Values(FastCase{30.0f, 0.0f}, FastCase{300.0f, 0.0f},
                                           FastCase{300.0f, 0.05f}, FastCase{3000.0f, 0.0f},
                                           FastCase{60000.0f, 0.05f}));

// ---- Contact begins ------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactBeginsOncePerTouchAndAgainAfterLeaving) {
    Ball ball = makeBall(2.0f);
    makePiece("piece", {});
    run(120);  // lands and rests for about two seconds
    EXPECT_EQ(ball.journal->count("hit piece"), 1);

    // A hop at 8 units/s rises about 1.07 units and lasts about 0.53 s, so the ball clearly leaves
    // the ring and has landed again long before the 120 frames are over.
    ball.body->velocity = {0.0f, 8.0f, 0.0f};  // hop off and land again
    run(120);
    EXPECT_EQ(ball.journal->count("hit piece"), 2);
}

// A piece no body came near for seconds has given its world geometry back, and makes it again
// when the ball returns, though the piece itself never moved.
TEST_F(PhysicsTest, PieceLeftAloneForSecondsStopsTheBallComingBack) {
    Ball ball = makeBall(1.0f);
    makePiece("piece", {});
    run(30);
    ASSERT_NEAR(ball.y(), kRadius, 0.02f);
    ball.body->isKinematic = true;  // held far above for three seconds
    ball.go->transform().setPosition({0.0f, 40.0f, kBallZ});
    run(180);
    ball.body->isKinematic = false;
    run(150);
    EXPECT_NEAR(ball.y(), kRadius, 0.02f);
    EXPECT_EQ(ball.journal->count("hit piece"), 2);
}

TEST_F(PhysicsTest, EveryBounceIsItsOwnContact) {
    Ball ball = makeBall(4.0f, 0.9f);
    makePiece("piece", {});
    int bounces = 0;
    for (int i = 0; i < 300; ++i) {
        float before = ball.body->velocity.y;
        run(1);
        // Bounces are counted from the change of direction, independently of the reports, so the
        // two totals can be compared. A contact that was kept alive between two bounces would
        // leave the journal short.
        if (before < 0.0f && ball.body->velocity.y > 0.0f) ++bounces;
    }
    EXPECT_GE(bounces, 3);
    EXPECT_EQ(ball.journal->count("hit piece"), bounces);
}

TEST_F(PhysicsTest, ReenabledColliderBeginsAgain) {
    Ball ball = makeBall(1.0f);
    GameObject* piece = makePiece("piece", {});
    run(60);
    ASSERT_EQ(ball.journal->count("hit piece"), 1);
    auto* collider = piece->getComponent<MeshCollider>();
    // One frame without the collider is enough to end the touch, although the ball sinks by less
    // than 0.01 in that time. Enabling it again must therefore count as a new contact.
    collider->enabled = false;
    run(1);
    collider->enabled = true;
    run(30);
    EXPECT_EQ(ball.journal->count("hit piece"), 2);
    EXPECT_NEAR(ball.y(), kRadius, 0.02f);  // pushed back out on top
}

// A smashed ring's pieces fly with their colliders off. One switched on again takes part where
// it is then: under the ball it was moved to, and not where it was switched off.
TEST_F(PhysicsTest, ColliderMovedWhileDisabledCollidesWhereItIsWhenEnabled) {
    GameObject* piece = makePiece("piece", {});
    piece->transform().setLocalPosition({0.0f, -20.0f, 0.0f});
    Ball ball = makeBall(2.0f);
    ball.body->isKinematic = true;  // held until the piece is in place
    run(2);
    auto* collider = piece->getComponent<MeshCollider>();
    collider->enabled = false;
    run(2);
    piece->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    run(2);
    collider->enabled = true;
    ball.body->isKinematic = false;
    run(60);
    EXPECT_NEAR(ball.y(), kRadius, 0.02f) << "lands on the piece moved under it";

    collider->enabled = false;
    run(2);
    piece->transform().setLocalPosition({0.0f, -20.0f, 0.0f});
    run(2);
    collider->enabled = true;
    run(150);
    EXPECT_NEAR(ball.y(), -20.0f + kRadius, 0.02f) << "falls to where the piece went";
    EXPECT_EQ(ball.journal->count("hit piece"), 2);
}

// ---- Colliders that take no part -------------------------------------------------------------

enum class Absent { DisabledCollider, InactiveObject, InactiveParent, DestroyedCollider };

void PrintTo(Absent a, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of its members.
    const char* names[] = {"disabled collider", "inactive object", "inactive parent",
                           "destroyed collider"};
    *os << names[static_cast<int>(a)];
}

class AbsentCollider : public PhysicsTest, public ::testing::WithParamInterface<Absent> {};

TEST_P(AbsentCollider, IsFallenThrough) {
    Ball ball = makeBall(3.0f);
    GameObject* ring = scene.createObject("ring");
    // The piece sits under a ring object so that the inactive-parent case can switch off the ring
    // and leave the piece's own flag alone.
    GameObject* piece = makePiece("piece", {}, &ring->transform());
    switch (GetParam()) {
        case Absent::DisabledCollider:
            piece->getComponent<MeshCollider>()->enabled = false;
            break;
        case Absent::InactiveObject:
            piece->setActive(false);
            break;
        case Absent::InactiveParent:
            ring->setActive(false);
            break;
        case Absent::DestroyedCollider:
            // Only the collider component goes. The piece and its journal stay, and the journal is
            // asked further down.
            scene.destroy(piece->getComponent<MeshCollider>());
            break;
    }
    run(60);
    // One second of free fall covers about 15 units, so from 3 the ball ends near -12, well past
    // the limit. A piece that still held it would leave it at 0.4.
    EXPECT_LT(ball.y(), -5.0f);
    EXPECT_TRUE(ball.journal->entries.empty());
    EXPECT_TRUE(piece->getComponent<Journal>()->entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AbsentCollider,
                         ::testing::Values(Absent::DisabledCollider, Absent::InactiveObject,
                                           Absent::InactiveParent, Absent::DestroyedCollider));

// ---- Triggers ------------------------------------------------------------------------------

struct TriggerCase {
    // The three cases cover a slow entry, a ball that moves 5 units per frame past a box only 0.1
    // high, and a box 6 high that the ball stays inside for many frames. One report is due in all
    // three.
    float speed;
    float height;  // of the box
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.speed << " units/s through a box " << c.height << " high";
}

class TriggerEntry : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEntry, FiresOnceAndLetsTheBallThrough) {
    const TriggerCase tc = GetParam();
    Ball ball = makeBall(6.0f);
    ball.body->velocity = {0.0f, -tc.speed, 0.0f};
    GameObject* holder = scene.createObject("holder");
    holder->transform().setPosition({0.0f, 2.0f, kBallZ});
    GameObject* item = scene.createObject("coin", &holder->transform());
    auto* box = item->addComponent<BoxCollider>();
    box->size = {1.0f, tc.height, 1.0f};
    box->isTrigger = true;
    auto* itemJournal = item->addComponent<Journal>();
    makePiece("piece", {.top = -4.0f});

    run(90);
    EXPECT_EQ(ball.journal->count("enter coin"), 1);
    EXPECT_EQ(itemJournal->count("enter ball"), 1);
    // A trigger gives an enter report but no contact, and it takes no speed from the ball.
    EXPECT_EQ(ball.journal->count("hit coin"), 0);
    EXPECT_NEAR(ball.y(), -4.0f + kRadius, 0.02f);  // went through the box onto the ring
}

INSTANTIATE_TEST_SUITE_P(Boxes, TriggerEntry,
                         ::testing::Values(TriggerCase{0.0f, 1.0f}, TriggerCase{300.0f, 0.1f},
                                           TriggerCase{20.0f, 6.0f}));

TEST_F(PhysicsTest, TriggerLeftAndEnteredAgainFiresAgain) {
    Ball ball = makeBall(kRadius + 0.05f);
    makePiece("piece", {});
    GameObject* item = scene.createObject("coin");
    item->transform().setPosition({0.0f, 0.5f, kBallZ});
    auto* box = item->addComponent<BoxCollider>();
    box->isTrigger = true;
    run(10);
    EXPECT_EQ(ball.journal->count("enter coin"), 1);  // resting inside it: once
    // Switching the coin off for a frame ends the overlap, so its return counts as a new entry
    // though neither object has moved.
    item->setActive(false);
    run(1);
    item->setActive(true);
    run(1);
    EXPECT_EQ(ball.journal->count("enter coin"), 2);
}

// ---- Pieces that turn with the tower ------------------------------------------------------------

struct TurnCase {
    float towerDeg;
    bool falls;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "tower at " << c.towerDeg << " degrees, " << (c.falls ? "falls" : "blocked");
}

// A tower at t degrees puts the gap at t to t + 60, and the ball stands over 180. Its radius of
// 0.4 at 2 units from the axis covers about 11.5 degrees to each side, so it falls clear only from
// about 132 to 168. At 135 the gap is 135 to 195: it falls. At 200 the gap is 200 to 260: it is
// blocked.
class TurnedTower : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedTower, GapUnderTheBallLetsItFall) {
    // The gap is at 0..60 degrees in the ring's own frame; the ball is over 180 degrees.
    const TurnCase tc = GetParam();
    GameObject* tower = scene.createObject("tower");
    tower->transform().setLocalRotation(angleAxis(tc.towerDeg, {0, 1, 0}));
    makeRingWithGap(0.0f, 60.0f, &tower->transform());
    makeRingWithGap(0.0f, 60.0f, &tower->transform(), -6.0f);  // a second layer, turned alike
    Ball ball = makeBall(2.0f);
    run(90);
    if (tc.falls) {
        // In 90 frames a free ball drops more than 30 units, so ending below -12 with no entries
        // means it passed both layers without touching either.
        EXPECT_LT(ball.y(), -12.0f);
        EXPECT_TRUE(ball.journal->entries.empty());
    } else {
        EXPECT_NEAR(ball.y(), kRadius, 0.02f);
        EXPECT_EQ(ball.journal->count("hit piece"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedTower,
                         ::testing::Values(TurnCase{0.0f, false}, TurnCase{150.0f, true},
                                           TurnCase{-150.0f, false}, TurnCase{100.0f, false},
                                           TurnCase{135.0f, true}, TurnCase{165.0f, true},
                                           TurnCase{-210.0f, true}, TurnCase{200.0f, false}));

TEST_F(PhysicsTest, TurningTheGapUnderARestingBallDropsItToTheNextLayer) {
    GameObject* tower = scene.createObject("tower");
    makeRingWithGap(0.0f, 60.0f, &tower->transform());
    // The lower gap is offset so that it isn't under the ball when the upper one lets it through.
    // Turned by a degrees it ends at 300 + a, which reaches the ball's centre at 180 only when a
    // is 240, the last angle of the loop.
    makeRingWithGap(240.0f, 300.0f, &tower->transform(), -6.0f);
    Ball ball = makeBall(1.0f);
    run(30);
    ASSERT_NEAR(ball.y(), kRadius, 0.02f);

    // Turn by a degree a frame: the gap is under the ball from about 132 to 168 degrees.
    float angle = 0.0f;
    for (int i = 0; i < 240; ++i) {
        angle += 1.0f;
        tower->transform().setLocalRotation(angleAxis(angle, {0, 1, 0}));
        run(1);
    }
    EXPECT_NEAR(ball.y(), -6.0f + kRadius, 0.02f);
    // Both pieces have the same name, so the count covers one landing on each layer.
    EXPECT_EQ(ball.journal->count("hit piece"), 2);
}

TEST_F(PhysicsTest, PieceMovedIntoARestingBallPushesItOut) {
    GameObject* piece = makePiece("piece", {});
    Ball ball = makeBall(1.0f);
    run(30);
    ASSERT_NEAR(ball.y(), kRadius, 0.02f);
    // The piece is moved by its transform and has no speed of its own, so the ball can only get
    // out by being pushed clear of the overlap, from 0.4 up to 0.7.
    piece->transform().setLocalPosition({0.0f, 0.3f, 0.0f});  // most of the way up the ball
    run(1);
    EXPECT_NEAR(ball.y(), 0.3f + kRadius, 0.02f);
    EXPECT_EQ(ball.journal->count("hit piece"), 1);  // still the same touch
}

TEST_F(PhysicsTest, ScaledPieceCollidesWhereItIsDrawn) {
    // Non-uniform scale on the parent: the slab's top (0.5 thick, top at 0.25 locally) ends up
    // at 0.25 × 4 = 1 in the world.
    GameObject* tower = scene.createObject("tower");
    tower->transform().setLocalScale({1.0f, 4.0f, 1.0f});
    tower->transform().setLocalRotation(angleAxis(30.0f, {0, 1, 0}));
    makePiece("piece", {.top = 0.25f}, &tower->transform());
    // The ball is not under the tower, so its radius isn't scaled and its centre comes to rest at
    // 1.4.
    Ball ball = makeBall(5.0f);
    run(90);
    EXPECT_NEAR(ball.y(), 1.0f + kRadius, 0.02f);
}

TEST_F(PhysicsTest, MeshColliderFollowsAChangedMesh) {
    GameObject* piece = makePiece("piece", {});
    Ball ball = makeBall(1.0f);
    run(30);
    ASSERT_NEAR(ball.y(), kRadius, 0.02f);
    MeshRef mesh = piece->getComponent<MeshFilter>()->sharedMesh;
    for (Vec3& v : mesh->vertices)
        v.y -= 3.0f;
    // The vertices are edited in place and the mesh object stays the same, so this call is what
    // tells the collider that its copy of the shape is out of date. The ball then falls 3 units to
    // the lowered surface.
    mesh->markChanged();
    run(60);
    EXPECT_NEAR(ball.y(), -3.0f + kRadius, 0.02f);

    // A mesh set on the collider wins over the object's mesh.
    piece->getComponent<MeshCollider>()->sharedMesh = makeSector({.top = -8.0f});
    run(60);
    EXPECT_NEAR(ball.y(), -8.0f + kRadius, 0.02f);
}

TEST_F(PhysicsTest, MeshChangedFarFromTheBallIsThereBeforeTheBallArrives) {
    GameObject* piece = makePiece("piece", {.top = -100.0f});
    Ball ball = makeBall(10.0f);
    // This step lets the physics see the piece at -100, far from the ball. If those old bounds
    // were kept after the edit, the piece would be passed over as too far away and the ball would
    // fall through.
    run(1);
    MeshRef mesh = piece->getComponent<MeshFilter>()->sharedMesh;
    for (Vec3& v : mesh->vertices)
        v.y += 100.0f;  // now right under the falling ball
    mesh->markChanged();
    run(90);
    EXPECT_NEAR(ball.y(), kRadius, 0.02f);
}

TEST_F(PhysicsTest, BoundsFollowTheTransformChain) {
    GameObject* parent = scene.createObject("parent");
    parent->transform().setLocalPosition({0.0f, -5.0f, 0.0f});
    parent->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    parent->transform().setLocalRotation(angleAxis(90.0f, {0, 1, 0}));
    GameObject* item = scene.createObject("item", &parent->transform());
    auto* box = item->addComponent<BoxCollider>();
    box->center = {1.0f, 0.0f, 0.0f};
    box->size = {1.0f, 2.0f, 4.0f};
    // Scaled along the parent's x (2 × 1 wide, centre at 2), then turned: x becomes −z.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, -5.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, -2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadMeshIndicesAreSkippedWithALogLine) {
    std::vector<std::string> lines;
    PlatformLog::setSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    GameObject* piece = makePiece("piece", {});
    MeshRef mesh = piece->getComponent<MeshFilter>()->sharedMesh;
    // Each inserted triple holds one index out of range, 9999 and -1, and the single 0 added at
    // the end leaves an incomplete triangle, which accounts for the three in the message.
    // Inserting six indices keeps the good triangles grouped in threes.
    mesh->triangles.insert(mesh->triangles.begin(), {0, 9999, 1, -1, 0, 1});
    mesh->triangles.push_back(0);
    Ball ball = makeBall(2.0f);
    run(60);
    // The sink writes to a local vector by reference, so it is removed before the test ends.
    PlatformLog::setSink({});
    EXPECT_NEAR(ball.y(), kRadius, 0.02f);  // the good triangles still hold it
    ASSERT_EQ(lines.size(), 1u);            // once per mesh version, not once per step
    EXPECT_NE(lines[0].find("[MeshCollider]"), std::string::npos);
    EXPECT_NE(lines[0].find("3 bad triangle entries"), std::string::npos);
}

// ---- The body ------------------------------------------------------------------------------

TEST_F(PhysicsTest, KinematicBodyStaysWhereItIsAndKeepsItsVelocity) {
    Ball ball = makeBall(0.2f);  // overlapping the ring
    makePiece("piece", {});
    ball.body->isKinematic = true;
    ball.body->velocity = {0.0f, -10.0f, 0.0f};
    run(60);
    // A kinematic body is neither pulled by gravity nor pushed out of the ring it overlaps, and it
    // makes no reports.
    EXPECT_FLOAT_EQ(ball.y(), 0.2f);
    EXPECT_FLOAT_EQ(ball.body->velocity.y, -10.0f);
    EXPECT_TRUE(ball.journal->entries.empty());

    // Dynamic again: it moves on from that velocity and is pushed out on top.
    ball.go->transform().setPosition({0.0f, 5.0f, kBallZ});
    ball.body->isKinematic = false;
    run(1);
    // The kept speed of 10 alone moves the ball 1/6 of a unit in one frame. A body that had lost
    // its velocity would have dropped less than 0.01 and fail here.
    EXPECT_LT(ball.y(), 5.0f - 10.0f / 60.0f + 0.01f);
}

TEST_F(PhysicsTest, LockedAxesNeverMove) {
    Ball ball = makeBall(3.0f, 0.8f);
    // The speeds along the frozen axes are set on purpose: they must be cleared, not merely
    // ignored when the ball is moved.
    ball.body->velocity = {5.0f, 0.0f, -5.0f};
    // A tilted piece: the ball hits a slope but may only move up and down.
    GameObject* tilt = scene.createObject("tilt");
    // The slope's normal leans along z, so pushing the ball straight out along it would shift z.
    // The whole correction has to be made in y. Under the ball the slope is about 0.73 high, so a
    // height above 0 means it held.
    tilt->transform().setLocalRotation(angleAxis(20.0f, {1, 0, 0}));
    makePiece("piece", {}, &tilt->transform());
    run(120);
    EXPECT_FLOAT_EQ(ball.go->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(ball.go->transform().position().z, kBallZ);
    EXPECT_EQ(ball.body->velocity.x, 0.0f);
    EXPECT_EQ(ball.body->velocity.z, 0.0f);
    EXPECT_GT(ball.y(), 0.0f);
}

TEST_F(PhysicsTest, DragSlowsTheFall) {
    struct Row {
        float drag;
        float minSpeed, maxSpeed;  // after two seconds of falling from rest
    };
    const Row rows[] = {
        {0.0f, 59.0f, 61.0f},   // 30 × 2
        {-3.0f, 59.0f, 61.0f},  // negative drag acts as none
        {1.0f, 24.0f, 27.0f},   // ≈ g/k (1 − e^(−2k)) = 25.9
        {5.0f, 5.0f, 6.5f},     // terminal, ≈ g (1 − k·dt)/k = 5.5
    };
    for (const Row& row : rows) {
        // There is no ring, and from 1000 units up nothing comes in the ball's way during the two
        // seconds. Only gravity and drag set the speed.
        Ball ball = makeBall(1000.0f);
        ball.body->drag = row.drag;
        run(120);
        float speed = -ball.body->velocity.y;
        EXPECT_GE(speed, row.minSpeed) << "drag " << row.drag;
        EXPECT_LE(speed, row.maxSpeed) << "drag " << row.drag;
        scene.destroy(ball.go);
        // One more frame lets the destroyed ball go before the next row puts a new one in the same
        // place.
        run(1);
    }
}

TEST_F(PhysicsTest, PausedGameDoesNotMove) {
    Ball ball = makeBall(5.0f);
    Time::timeScale = 0.0f;
    run(30);
    EXPECT_FLOAT_EQ(ball.y(), 5.0f);
    // Gravity must not build up speed while time stands still, or the ball would lurch when the
    // game goes on.
    EXPECT_EQ(ball.body->velocity.y, 0.0f);
}

// ---- Handlers that change the world
// ---------------------------------------------------------------

enum class Reaction { MakeKinematic, DestroyOther, DisableOther, DestroyBall, DeactivateBall };

void PrintTo(Reaction r, std::ostream* os) {
    // As with the other enum, the names are looked up by value and must keep its order.
    const char* names[] = {"make kinematic", "destroy other", "disable other", "destroy ball",
                           "deactivate ball"};
    *os << names[static_cast<int>(r)];
}

class HandlerChangesWorld : public PhysicsTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(HandlerChangesWorld, IsSafe) {
    const Reaction r = GetParam();
    Ball ball = makeBall(2.0f);
    // Two pieces meet under the ball, so one step reports two contacts.
    GameObject* left = makePiece("left", {.fromDeg = 90.0f, .toDeg = 180.0f});
    GameObject* right = makePiece("right", {.fromDeg = 180.0f, .toDeg = 270.0f});
    int ballReports = 0;  // counted here: a destroyed ball's journal is gone after the frame
    // The reaction runs in the middle of the physics step, while the second contact of the same
    // step may still be waiting to be reported. It therefore changes the world that the remaining
    // report depends on.
    ball.journal->onContact = [&](Collision& c) {
        ++ballReports;
        switch (r) {
            case Reaction::MakeKinematic:
                ball.body->isKinematic = true;
                break;
            case Reaction::DestroyOther:
                // The piece is destroyed at once, so the collision's pointers can't be used after
                // this call.
                scene.destroyImmediate(c.gameObject);
                break;
            case Reaction::DisableOther:
                c.collider->enabled = false;
                break;
            case Reaction::DestroyBall:
                scene.destroyImmediate(ball.go);
                break;
            case Reaction::DeactivateBall:
                ball.go->setActive(false);
                break;
        }
    };
    run(60);
    switch (r) {
        case Reaction::MakeKinematic:
            // Both pieces touched in the same step are reported; then the ball stays.
            EXPECT_EQ(ball.journal->count("hit left") + ball.journal->count("hit right"), 2);
            // The kinematic ball keeps the place the step gave it, with its bottom on the ring,
            // for the rest of the 60 frames.
            EXPECT_NEAR(ball.y(), kRadius, 0.02f);
            break;
        case Reaction::DestroyOther:
        case Reaction::DisableOther:
            // The first report removes one piece, the second removes the other: the ball falls.
            EXPECT_EQ(ball.journal->entries.size(), 2u);
            // The ball lands after about a third of a second, which leaves two thirds to fall
            // several units once both pieces are out of the way.
            EXPECT_LT(ball.y(), -2.0f);
            break;
        case Reaction::DestroyBall:
        case Reaction::DeactivateBall:
            // The first report takes the ball away: the second contact is not reported.
            EXPECT_EQ(ballReports, 1);
            // The touched piece may or may not hear of the first contact, depending on which side
            // is told first, so one entry or none is accepted. Two would mean that a contact was
            // reported after the ball had gone.
            EXPECT_LE(left->getComponent<Journal>()->entries.size() +
                          right->getComponent<Journal>()->entries.size(),
                      1u);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Reactions, HandlerChangesWorld,
                         ::testing::Values(Reaction::MakeKinematic, Reaction::DestroyOther,
                                           Reaction::DisableOther, Reaction::DestroyBall,
                                           Reaction::DeactivateBall));

}  // namespace
}  // namespace rf
