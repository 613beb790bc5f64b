// Transforms, the clock, the random generator and the pointer model.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace rf {
namespace {

// Checks transforms, DateTime, Random and Input through their public calls. One transform test
// compares the matrices a transform keeps with ones composedWorld multiplies out again from the
// local values, and expectNear names the change after which they differ. Random and Input keep
// their state in statics, so their tests seed or reset before they read, and the order of calls
// matters there.
TEST(Transform, WorldValuesFollowTheParentChain) {
    Scene scene;
    GameObject* tower = scene.createObject("tower");
    GameObject* ring = scene.createObject("ring", &tower->transform());
    ring->transform().setLocalPosition({8, -15, 0});
    tower->transform().setLocalRotation(angleAxis(90, {0, 1, 0}));
    Vec3 p = ring->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -15, 1e-4);
    EXPECT_NEAR(p.z, -8, 1e-4);  // +x turned 90 degrees about y points to -z
    Vec3 f = tower->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // With true the world pose is kept and the local values are rewritten: local (8, -15, 0) under
    // the turned tower becomes about (0, -15, -8) at the root. Left alone, z would read 0.
    ring->transform().setParent(nullptr, true);
    EXPECT_NEAR(ring->transform().position().z, -8, 1e-4);
    EXPECT_EQ(tower->transform().childCount(), 0u);
}

// Made afresh from the local values up the chain, for comparing with what a transform keeps.
Mat4 composedWorld(const Transform& t) {
    Mat4 m(1.0f);
    for (const Transform* p = &t; p; p = p->parent()) {
        // Scale acts first, then rotation, then translation. Each parent goes on the left of what
        // is built so far, so a piece under a holder comes out as holder * piece.
        m = glm::translate(Mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
            glm::scale(Mat4(1.0f), p->localScale()) * m;
    }
    return m;
}

void expectNear(const Mat4& a, const Mat4& b, const char* what, const char* after) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " after " << after;
    }
}

// A transform keeps its local matrix, and a root its inverse, between changes: every way of
// changing a pose or a parent must be seen by the next question, asked just before it too.
TEST(Transform, KeptMatricesFollowEveryChange) {
    Scene scene;
    Transform& holder = scene.createObject("holder")->transform();
    Transform& piece = scene.createObject("piece")->transform();
    // The rows run in order on the same two transforms and build on each other's poses, so they
    // can't be reordered freely: the holder carries the piece only between the two setParent rows.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"holder moved",
         [&] {
             holder.setLocalPosition({1, 2, 3});
         }},
        {"holder turned",
         [&] {
             holder.setLocalRotation(angleAxis(40, {0, 1, 0}));
         }},
        {"holder scaled",
         [&] {
             holder.setLocalScale({2, 1, 0.5f});
         }},
        {"holder given Euler angles",
         [&] {
             holder.setLocalEulerAngles({10, 20, 30});
         }},
        {"piece put under the holder", [&] { piece.setParent(&holder, false); }},
        {"piece translated",
         [&] {
             piece.translate({0, -1, 0}, Space::World);
         }},
        {"piece rotated",
         [&] {
             piece.rotate({1, 0, 0}, 45);
         }},
        {"holder moved with the piece",
         [&] {
             holder.setPosition({-4, 0, 1});
         }},
        {"piece back at the root", [&] { piece.setParent(nullptr, true); }},
        {"piece moved as a root",
         [&] {
             piece.setPosition({5, 5, 5});
         }},
    };
    for (const auto& [name, change] : changes) {
        for (Transform* t : {&holder, &piece}) {
            (void)t->localMatrix();
            (void)t->worldToLocalMatrix();
        }
        change();
        // Both are checked though a row changes just one, since moving the holder must also renew
        // the world matrix of the piece while it is a child.
        for (Transform* t : {&holder, &piece}) {
            const Mat4 world = composedWorld(*t);
            expectNear(t->localToWorldMatrix(), world, "world matrix", name);
            expectNear(t->worldToLocalMatrix() * world, Mat4(1.0f), "inverse", name);
        }
    }
}

TEST(Transform, EulerAppliesYawOutermost) {
    // The order shows in y: were the yaw applied first, +z would turn to +x, the pitch about x
    // would leave it there, and v.y would be 0.
    Quat q = euler(90, 90, 0);
    Vec3 v = q * Vec3(0, 0, 1);  // pitch down to -y, then the yaw leaves it there
    EXPECT_NEAR(v.y, -1, 1e-5);
    EXPECT_NEAR(yawOf(angleAxis(30, {0, 1, 0})), 30, 1e-4);
}

TEST(DateTimeTest, ClockTextRoundTripsAndRejectsOtherForms) {
    DateTime t = DateTime::fromParts(2019, 3, 7, 14, 5, 9);
    EXPECT_EQ(t.toClockText(), "2019-03-07   14:05:09");
    EXPECT_EQ(DateTime::parseClockText("2019-03-07   14:05:09"), t);
    // Each text breaks one rule: one space instead of three, a one-digit month, no date at all,
    // nothing, a day February lacks, a trailing character.
    for (const char* bad : {"2019-03-07 14:05:09", "2019-3-07   14:05:09", "null", "",
                            "2019-02-30   00:00:00", "2019-03-07   14:05:09x"}) {
        EXPECT_FALSE(DateTime::parseClockText(bad)) << bad;
    }
    EXPECT_EQ(DateTime::parseGeneral(t.toGeneralText()), t);
    EXPECT_EQ(DateTime::parseGeneral("2019-03-07T14:05:09"), t);
    EXPECT_FALSE(DateTime::parseGeneral("yesterday"));
}

TEST(DateTimeTest, TicksMatchTheCalendar) {
    // 2019-08-26 20:44:01 is 637024490410000000 ticks.
    EXPECT_EQ(DateTime::fromParts(2019, 8, 26, 20, 44, 1).ticks, 637024490410000000LL);
    DateTime leap = DateTime::fromParts(2024, 2, 29, 23, 59, 59);
    DateTime next = leap.addSeconds(1);
    EXPECT_EQ(next.year(), 2024);
    EXPECT_EQ(next.month(), 3);
    EXPECT_EQ(next.day(), 1);
    EXPECT_EQ(next.hour(), 0);
}

TEST(RandomTest, SeededSequencesRepeatAndRangesHold) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i)
        a.push_back(Random::range(-5, 5));
    Random::seed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::range(-5, 5), a[static_cast<size_t>(i)]);
    for (int v : a) {
        EXPECT_GE(v, -5);
        // Integer ranges leave out the upper bound, so -5 to 5 yields -5 up to 4, while the float
        // range below may return 360 itself.
        EXPECT_LT(v, 5);
    }
    for (int i = 0; i < 1000; ++i) {
        float f = Random::range(0.0f, 360.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 360.0f);
    }
    // Empty and reversed integer ranges give their lower bound.
    EXPECT_EQ(Random::range(6, 6), 6);
    EXPECT_EQ(Random::range(6, 2), 6);
}

TEST(InputTest, EventsFollowTheSamples) {
    Statics::resetAll();
    ScriptedInput in;
    in.drag({100, 500}, {300, 500}, 3);
    std::vector<std::tuple<bool, bool, bool>> seen;
    for (int i = 0; i < 4; ++i) {
        // Each frame's sample must be in before the reads. This drag of 3 fills four frames:
        // press, two held, release; the press and release frames do not count as held.
        Input::beginFrame(in.sample());
        seen.emplace_back(Input::pressed(), Input::held(), Input::released());
    }
    std::vector<std::tuple<bool, bool, bool>> want = {
        {true, false, false}, {false, true, false}, {false, true, false}, {false, false, true}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Input::position().x, 300);
}

}  // namespace
}  // namespace rf
