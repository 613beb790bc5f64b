// Particle simulation from ParticleSystem state: bursts on play, the rate while emitting,
// lifetime, gravity, spread, the colour fade, and independence from the game's random draws.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/particle_sim.h"
#include "platform/random.h"
#include "platform/statics.h"

namespace rf {
namespace {

// The engine supplies the scene and wakes the components, while the tests drive the simulator by
// hand and so choose the exact time between updates.
class ParticleSimTest : public ::testing::Test {
  protected:
    void SetUp() override { Statics::resetAll(); }
    ParticleSystem* system(ParticleEmission e) {
        GameObject* go = engine.scene().createObject("Sparks");
        go->transform().setLocalPosition({1, 2, 3});
        auto* ps = go->addComponent<ParticleSystem>();
        ps->emission = e;
        engine.step();  // awake and start
        return ps;
    }
    void advance(float seconds) {
        // The small margin absorbs rounding in the float sum, so advance(1.0f) makes 60 updates
        // and not a 61st.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f)
            sim.update(engine.scene(), 1.0f / 60.0f);
    }
    Engine engine{std::make_shared<ScriptedInput>()};
    ParticleSimulator sim;
};

TEST_F(ParticleSimTest, EachPlayBurstsOnceFromTheSystemsPosition) {
    ParticleSystem* ps = system({.burst = 12, .lifetime = 1.0f});
    sim.update(engine.scene(), 0);
    EXPECT_EQ(sim.particleCount(), 0u) << "nothing before play";
    ps->play();
    // An update of zero seconds lets the burst out without ageing or moving it, which is why the
    // first particle can be compared with the system's exact position.
    sim.update(engine.scene(), 0);
    ASSERT_EQ(sim.particleCount(), 12u);
    EXPECT_EQ(sim.systems().at(ps).particles[0].position, Vec3(1, 2, 3));
    sim.update(engine.scene(), 0.1f);
    EXPECT_EQ(sim.particleCount(), 12u) << "one burst per play, not per frame";
    ps->play();
    sim.update(engine.scene(), 0);
    // The first 12 are only 0.1 s into their one-second life, so the second burst adds to them.
    EXPECT_EQ(sim.particleCount(), 24u);
}

TEST_F(ParticleSimTest, RateEmitsWhileEmittingAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = system({.rate = 30, .burst = 0, .lifetime = 2.0f, .loop = true});
    ps->play();
    advance(1.0f);
    // 30 a second for one second gives 30, and none has died yet because the lifetime is two
    // seconds. The margin of one allows for rounding in the emission.
    EXPECT_NEAR(static_cast<double>(sim.particleCount()), 30.0, 1.0);
    ps->stop(true, false);  // stop emitting, let the living ones run out
    advance(2.01f);
    EXPECT_EQ(sim.particleCount(), 0u);
}

TEST_F(ParticleSimTest, GravityPullsDownAndZeroSpreadGoesStraightUp) {
    ParticleSystem* ps =
        system({.burst = 20, .lifetime = 5.0f, .speed = 5.0f, .gravity = 10.0f, .spread = 0.0f});
    ps->play();
    sim.update(engine.scene(), 0);
    for (const Particle& p : sim.systems().at(ps).particles) {
        EXPECT_NEAR(p.velocity.x, 0.0f, 1e-4f);
        EXPECT_GT(p.velocity.y, 0.0f);
    }
    // Starting at 5 units/s with a pull of 10, a particle stops rising after 0.5 s and is at about
    // -5 after one second. The five-second lifetime keeps it alive for the check.
    advance(1.0f);
    for (const Particle& p : sim.systems().at(ps).particles)
        EXPECT_LT(p.velocity.y, 0.0f);
}

TEST_F(ParticleSimTest, ColourFadesFromStartToEnd) {
    ParticleEmission e;
    e.colorStart = Color(1, 0, 0, 1);
    e.colorEnd = Color(0, 0, 1, 0);
    Particle p;
    p.lifetime = 2.0f;
    EXPECT_EQ(ParticleSimulator::colorOf(e, p), e.colorStart);
    // Half of the two-second life is a fade of 0.5: red drops from 1 to 0.5, blue rises from 0 to
    // 0.5, and alpha falls to 0.5 as well.
    p.age = 1.0f;
    EXPECT_EQ(ParticleSimulator::colorOf(e, p), Color(0.5f, 0, 0.5f, 0.5f));
    p.age = 2.0f;
    EXPECT_EQ(ParticleSimulator::colorOf(e, p), e.colorEnd);
}

TEST_F(ParticleSimTest, HiddenSystemsLoseTheirParticles) {
    ParticleSystem* ps = system({.burst = 5, .lifetime = 3.0f});
    ps->play();
    sim.update(engine.scene(), 0);
    ps->gameObject()->setActive(false);
    sim.update(engine.scene(), 0.016f);
    EXPECT_EQ(sim.particleCount(), 0u);
}

// The first draw after seeding is noted, then the same seed is set again and particles are
// simulated before drawing. One draw taken from the shared generator by the simulation would shift
// the sequence and change the value.
TEST_F(ParticleSimTest, DrawingDoesNotDisturbTheGamesRandomDraws) {
    Random::seed(42);
    float expected = Random::value();
    Random::seed(42);
    ParticleSystem* ps = system({.burst = 50, .lifetime = 1.0f});
    ps->play();
    advance(0.5f);
    EXPECT_EQ(Random::value(), expected);
}

}  // namespace
}  // namespace rf
