/*
 * Drives particle emitters through fixed time steps and checks how many particles exist, how they
 * move and how they look. Particles come either from Play followed by simulation, which runs the
 * rate and bursts, or from Emit, which adds them at once without Play. Most tests start from
 * settings that emit nothing and keep particles alive for long, then switch on just the feature
 * under test. Counts are therefore exact, while sampled values are checked against ranges.
 */
#include "engine/render/ParticleEmitter.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace Engine::Render;

namespace {

constexpr float Step = 0.02f;

// Adding 0.5 rounds to the nearest step count, so a quotient that lands just under a whole number
// does not lose a step: 0.5 seconds gives 25 steps.
void Advance(ParticleEmitter& s, float seconds) {
    const int steps = static_cast<int>(seconds / Step + 0.5f);
    for (int i = 0; i < steps; ++i) {
        s.Simulate(Step);
    }
}

// With no rate and a lifetime of 10 seconds, longer than the tests here simulate, particles come
// only from what a test adds, and none expire unless it shortens the lifetime. The live count then
// equals the number emitted.
ParticleSettings Quiet() {
    ParticleSettings s;
    s.RateOverTime = 0.0f;
    s.StartLifetime = MinMax::Constant(10.0f);
    return s;
}

} // namespace

TEST(ParticleEmitter, RateAndBurstsEmitTheirCounts) {
    struct Case {
        const char* Name;
        float Rate;
        int BurstCount;
        float Seconds;
        bool Looping;
        float Duration;
        int Expected;
    };
    // Only whole particles appear, so 25 per second for 0.5 seconds gives 12, not 12.5. A
    // one-second loop run for 2.5 seconds starts at 0, 1 and 2, so a burst of 5 gives 15. Without
    // looping, a rate of 10 stops after its single second, at 10.
    const Case cases[] = {
        {"rate over one second", 10.0f, 0, 1.0f, true, 5.0f, 10},
        {"rate over a fraction", 25.0f, 0, 0.5f, true, 5.0f, 12},
        {"burst at start", 0.0f, 30, 0.1f, true, 5.0f, 30},
        {"burst each loop", 0.0f, 5, 2.5f, true, 1.0f, 15},
        {"non-looping stops after its duration", 10.0f, 0, 3.0f, false, 1.0f, 10},
        {"non-looping burst fires once", 0.0f, 8, 3.5f, false, 1.0f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ParticleSettings settings = Quiet();
        settings.RateOverTime = c.Rate;
        settings.Looping = c.Looping;
        settings.Duration = c.Duration;
        if (c.BurstCount > 0) {
            // In the settings BurstCount is how many entries of Bursts are in use, whereas the
            // case's BurstCount is how many particles the one burst releases.
            settings.BurstCount = 1;
            settings.Bursts[0] = Burst{0.0f, c.BurstCount};
        }
        ParticleEmitter system(settings);
        system.Play();
        Advance(system, c.Seconds);
        EXPECT_EQ(system.ParticleCount(), c.Expected);
    }
}

TEST(ParticleEmitter, ParticlesLiveTheirStartLifetime) {
    ParticleSettings settings = Quiet();
    settings.StartLifetime = MinMax::Constant(0.5f);
    settings.BurstCount = 1;
    settings.Bursts[0] = Burst{0.0f, 20};
    settings.Looping = false;
    settings.Duration = 0.1f;
    ParticleEmitter system(settings);
    system.Play();
    // At 0.4 seconds emission has long ended but the 0.5 second lifetimes have not; the further
    // 0.2 passes them. Both conditions are needed before the system counts as finished.
    Advance(system, 0.4f);
    EXPECT_EQ(system.ParticleCount(), 20);
    Advance(system, 0.2f);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_FALSE(system.IsPlaying()); // a finished non-looping system stops by itself
}

TEST(ParticleEmitter, RangesSampleInsideAndUpperConstantIsSettable) {
    ParticleSettings settings = Quiet();
    settings.StartLifetime = MinMax::Range(1.0f, 2.0f);
    settings.StartSpeed = MinMax::Range(3.0f, 6.0f);
    settings.BurstCount = 1;
    settings.Bursts[0] = Burst{0.0f, 200};
    ParticleEmitter system(settings);
    system.Play();
    // One very short step is enough to fire the burst at time zero, and leaves the speeds
    // practically as they were sampled.
    system.Simulate(0.001f);
    ASSERT_EQ(system.ParticleCount(), 200);
    // Both start outside the 1 to 2 range on the far side, so the first particle replaces them.
    float shortest = 10.0f;
    float longest = 0.0f;
    for (const Particle& p : system.Particles()) {
        shortest = std::min(shortest, p.Lifetime);
        longest = std::max(longest, p.Lifetime);
        const float speed = glm::length(p.Velocity);
        EXPECT_GE(speed, 3.0f - 1e-3f);
        EXPECT_LE(speed, 6.0f + 1e-3f);
    }
    EXPECT_GE(shortest, 1.0f);
    EXPECT_LE(longest, 2.0f);
    // Out of 200 samples the spread should be wide; a sampler that returned one fixed value would
    // pass the range checks but fail here.
    EXPECT_GT(longest - shortest, 0.5f);

    MinMax speed = MinMax::Range(3.0f, 6.0f);
    EXPECT_EQ(speed.UpperConstant(), 6.0f);
    speed.SetUpperConstant(8.0f);
    EXPECT_EQ(speed.Min, 3.0f);
    EXPECT_EQ(speed.UpperConstant(), 8.0f);
    // A constant has a single value, so setting the upper one moves Min along with it. The range
    // above keeps its Min of 3.
    MinMax constant = MinMax::Constant(2.0f);
    constant.SetUpperConstant(4.0f);
    EXPECT_EQ(constant.Min, 4.0f);
    EXPECT_EQ(constant.UpperConstant(), 4.0f);
}

TEST(ParticleEmitter, StopPauseAndClear) {
    ParticleSettings settings = Quiet();
    settings.RateOverTime = 50.0f;
    ParticleEmitter system(settings);
    system.Play();
    Advance(system, 0.2f);
    const int before = system.ParticleCount();
    // 50 per second for 0.2 seconds.
    ASSERT_EQ(before, 10);

    system.Pause();
    const float age = system.Particles()[0].Age;
    // A paused system ignores simulated time altogether: nothing is born and nothing ages.
    Advance(system, 1.0f);
    EXPECT_EQ(system.ParticleCount(), before);
    EXPECT_EQ(system.Particles()[0].Age, age);
    system.Play(); // resumes without restarting the cycle
    Advance(system, 0.2f);
    // The earlier 10 plus 10 more from another 0.2 seconds; the paused second adds none.
    EXPECT_EQ(system.ParticleCount(), 20);

    system.Stop();
    Advance(system, 1.0f);
    EXPECT_EQ(system.ParticleCount(), 20); // emission ended, the living stay
    EXPECT_FALSE(system.IsEmitting());
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST(ParticleEmitter, CapacityIsNeverExceeded) {
    ParticleSettings settings = Quiet();
    settings.MaxParticles = 16;
    settings.BurstCount = 1;
    settings.Bursts[0] = Burst{0.0f, 100};
    ParticleEmitter system(settings);
    system.Play();
    Advance(system, 0.1f);
    // The burst asks for 100, and the excess over MaxParticles is dropped.
    EXPECT_EQ(system.ParticleCount(), 16);
}

TEST(ParticleEmitter, GravityShapesAndSimulationSpace) {
    ParticleSettings settings = Quiet();
    settings.StartSpeed = MinMax::Constant(0.0f);
    settings.GravityModifier = 1.0f;
    settings.Radius = 0.0f;
    settings.Space = SimulationSpace::World;
    ParticleEmitter system(settings);
    system.SetTransform({0, 10, 0}, glm::quat(1, 0, 0, 0));
    system.Emit(1);
    // Stepping at 0.02 shifts the sum by about 9.8 * 0.02 / 2 = 0.098 over one second, which the
    // 0.15 tolerance covers.
    Advance(system, 1.0f);
    // Explicit Euler lands near the exact 4.9 m drop.
    EXPECT_NEAR(system.WorldPosition(system.Particles()[0]).y, 10.0f - 4.9f, 0.15f);

    // World particles stay where they were born; local ones move with the emitter.
    ParticleSettings still = Quiet();
    // Zero speed and zero radius put the particle exactly on the emitter, so its position shows
    // the effect of the transform alone.
    still.StartSpeed = MinMax::Constant(0.0f);
    still.Radius = 0.0f;
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        still.Space = space;
        ParticleEmitter s(still);
        s.SetTransform({1, 0, 0}, glm::quat(1, 0, 0, 0));
        s.Emit(1);
        // The emitter moves after the birth: a world particle stays at x = 1, a local one is
        // carried to 5.
        s.SetTransform({5, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_FLOAT_EQ(s.WorldPosition(s.Particles()[0]).x, space == SimulationSpace::World ? 1.0f : 5.0f);
    }

    // A cone sends particles up its axis within its angle; a sphere all around.
    ParticleSettings cone = Quiet();
    cone.ConeAngle = 20.0f;
    cone.Radius = 1.0f;
    ParticleEmitter coneSystem(cone);
    coneSystem.Emit(200);
    for (const Particle& p : coneSystem.Particles()) {
        // The dot product of two unit vectors is the cosine of the angle between them.
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.Velocity), EmitterAxis)));
        EXPECT_LE(angle, 20.0f + 0.01f);
    }
    ParticleSettings sphere = Quiet();
    sphere.Shape = EmitterShape::Sphere;
    ParticleEmitter sphereSystem(sphere);
    sphereSystem.Emit(200);
    int downward = 0;
    for (const Particle& p : sphereSystem.Particles()) {
        EXPECT_LE(glm::length(p.Position), 1.0f + 1e-4f);
        downward += p.Velocity.y < 0.0f ? 1 : 0;
    }
    // With directions spread evenly about 100 of 200 point down; the wide limits allow for chance
    // but still catch a one-sided shape.
    EXPECT_GT(downward, 50);
    EXPECT_LT(downward, 150);
}

TEST(ParticleEmitter, ColourAndSizeChangeOverLifetime) {
    ParticleSettings settings = Quiet();
    settings.StartLifetime = MinMax::Constant(1.0f);
    settings.StartColor = {1, 0.5f, 0, 1};
    settings.ColorKeyCount = 2;
    settings.ColorOverLifetime[0] = {0.0f, {1, 1, 1, 1}};
    settings.ColorOverLifetime[1] = {1.0f, {1, 1, 1, 0}};
    settings.StartSize = MinMax::Constant(2.0f);
    settings.EndSizeFactor = 0.0f;
    ParticleEmitter system(settings);
    system.Emit(1);
    // This is half of the one-second life. Alpha is midway from 1 to 0, green is the start
    // colour's 0.5 times the keys' 1, and size is 2 times a factor midway from 1 to 0, giving 1.
    Advance(system, 0.5f);
    const Particle& p = system.Particles()[0];
    EXPECT_NEAR(system.ColorOf(p).a, 0.5f, 0.01f);
    EXPECT_NEAR(system.ColorOf(p).g, 0.5f, 0.01f);
    EXPECT_NEAR(system.SizeOf(p), 1.0f, 0.02f);
}

// Both emitters take the same steps from the same seed, so positions must match exactly, without a
// tolerance. The step sequence matters as much as the seed.
TEST(ParticleEmitter, SameSeedSameParticles) {
    ParticleSettings settings;
    settings.StartSpeed = MinMax::Range(1.0f, 4.0f);
    settings.Shape = EmitterShape::Sphere;
    settings.Seed = 42;
    ParticleEmitter a(settings);
    ParticleEmitter b(settings);
    a.Play();
    b.Play();
    Advance(a, 1.0f);
    Advance(b, 1.0f);
    // Fatal, because the loop indexes both lists up to the first one's count.
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[static_cast<std::size_t>(i)].Position,
                  b.Particles()[static_cast<std::size_t>(i)].Position);
    }
}
