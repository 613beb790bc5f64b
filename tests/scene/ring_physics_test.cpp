// Built rings under the real physics step: the ball dropped on the ball's line lands on the
// piece under it, falls through a gap turned under it, and enters an item holder's trigger.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "scene/RingRecipe.h"

namespace rf {
namespace {

class Reports : public Behaviour {
  public:
    std::vector<std::string> contacts;  // tags of touched colliders' objects
    std::vector<std::string> triggers;  // tags of entered trigger volumes
    void onCollisionEnter(Collision& c) override { contacts.push_back(c.gameObject->tag()); }
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject()->tag()); }
};

struct DropCase {
    const char* name;
    const char* sectors;
    float yaw;  // of the layer, degrees
    std::vector<RingDecoration> decorations;
    const char* firstContact;  // "" = falls through
    const char* firstTrigger;  // "" = none
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class RingDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(RingDropTest, BallMeetsWhatIsUnderIt) {
    const DropCase& c = GetParam();
    Statics::resetAll();
    Physics::gravity = {0.0f, -60.0f, 0.0f};
    Scene scene;
    PhysicsWorld world;

    GameObject* layer = makeRing(scene, {.sectors = c.sectors, .decorations = c.decorations});
    layer->transform().setRotation(angleAxis(c.yaw, {0, 1, 0}));

    // The game's ball: radius about 0.8, locked to x = 0, z = -4.
    GameObject* ball = scene.createObject("ball");
    ball->transform().setPosition({0.0f, 6.0f, -kBallRadius});
    auto* body = ball->addComponent<Rigidbody>();
    body->freezePositionX = true;
    body->freezePositionZ = true;
    ball->addComponent<SphereCollider>()->radius = 0.8f;
    auto* reports = ball->addComponent<Reports>();

    for (int i = 0; i < 120 && reports->contacts.empty(); ++i)
        world.step(scene, 1.0f / 60.0f);

    const std::string contact = reports->contacts.empty() ? "" : reports->contacts.front();
    const std::string trigger = reports->triggers.empty() ? "" : reports->triggers.front();
    EXPECT_EQ(contact, c.firstContact);
    EXPECT_EQ(trigger, c.firstTrigger);
    if (contact.empty()) {
        EXPECT_LT(ball->transform().position().y, -5.0f) << "fell through the gap";
    }
}

// Twelve sectors; sector 10 (centred on 210 degrees) comes under the ball at a yaw of -60.
INSTANTIATE_TEST_SUITE_P(
    Drops, RingDropTest,
    ::testing::Values(
        DropCase{"SafeSectorUnderTheBall", "SSSSSSSSS___", 0.0f, {}, "Untagged", ""},
        DropCase{"DeadlySectorUnderTheBall", "FSSSSSSSS___", 0.0f, {}, "Fail", ""},
        DropCase{"GapTurnedUnderTheBall", "SSSSSSSSS___", -60.0f, {}, "", ""},
        DropCase{"NarrowestGapLetsTheBallThrough", "SSSSSSSSSS_S", -60.0f, {}, "", ""},
        DropCase{
            "ItemOverTheBallsLanding", "SSSSSSSSS___", 0.0f, {{"coin", 0}}, "Untagged", "coin"},
        DropCase{"FinishRing", "XXXXXXXXXXXX", 37.0f, {}, "Finish", ""}),
    [](const ::testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace rf
