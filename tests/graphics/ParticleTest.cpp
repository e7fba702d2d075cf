// Particles: the not-started marker, lifetimes given and defaulted, and stepping until dead.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>

#include "graphics/Particle.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Checks a particle's life: Init gives it a place, a velocity and a lifetime in ticks, and Step
// moves it and counts down, returning true once it is dead. A particle that was never initialised
// has lifetime 0 and counts as dead at once.
TEST(Particle, IsMarkedNotStartedUntilInitialised) {
  CParticle p;
  EXPECT_EQ(p.lifetime, 0u);
  EXPECT_EQ(std::bit_cast<uint64_t>(p.position.x), 0x47DFFFFFE0000000u);
  EXPECT_EQ(std::bit_cast<uint64_t>(p.velocity.y), 0x47DFFFFFE0000000u);
  EXPECT_TRUE(p.Step()) << "an unstarted particle is dead";
  EXPECT_EQ(p.position.x, CParticle::kNotStarted) << "and does not move";
}

TEST(Particle, MovesOncePerTickOfItsLifetime) {
  struct Case {
    uint32_t lifetime;
    C2dVector start, velocity;
  } cases[] = {{1, {10.0, 20.0}, {0.5, -0.25}}, {3, {-4.0, 0.0}, {1.0, 2.0}}, {5, {0.0, 0.0}, {0.0, 0.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lifetime);
    CParticle p;
    p.Init(c.start, c.velocity, c.lifetime);
    // A lifetime of n gives n moving steps, and only step n + 1 reports death. With lifetime 3,
    // (-4, 0) moves by (1, 2) to (-1, 6) and stays there.
    for (uint32_t t = 1; t <= c.lifetime; ++t) {
      EXPECT_FALSE(p.Step()) << "alive on tick " << t;
      EXPECT_EQ(p.lifetime, c.lifetime - t);
    }
    EXPECT_TRUE(p.Step()) << "dead on the step after its last";
    EXPECT_DOUBLE_EQ(p.position.x, c.start.x + c.lifetime * c.velocity.x);
    EXPECT_DOUBLE_EQ(p.position.y, c.start.y + c.lifetime * c.velocity.y);
    EXPECT_TRUE(p.Step());
    EXPECT_DOUBLE_EQ(p.position.x, c.start.x + c.lifetime * c.velocity.x) << "a dead particle stays";
  }
}

TEST(Particle, AnIntegerPointStartsAtTheSameDoubles) {
  CParticle p;
  p.InitAtPoint({7, -3}, {1.5, 0.0}, 2);
  EXPECT_EQ(p.position, (C2dVector{7.0, -3.0}));
  EXPECT_EQ(p.lifetime, 2u);
}

TEST(Particle, ALifetimeOfZeroLastsFiveMinutesAndACosmeticSpread) {
  // A window system on the headless backend, whose cosmetic generator gives the spread.
  plat::HeadlessBackend backend{plat::HeadlessOptions{}};
  // Must exist before Init is called with lifetime 0, since Init is handed no generator.
  plat::System system{backend};
  const uint32_t tableState = system.tableRandom().state();
  std::set<uint32_t> seen;
  for (int i = 0; i < 400; ++i) {
    CParticle p;
    p.Init({0, 0}, {0, 0}, 0);
    ASSERT_GE(p.lifetime, 4800u);
    ASSERT_LE(p.lifetime, 4863u);
    seen.insert(p.lifetime);
  }
  // The range 4800 to 4863 has 64 values; 400 draws should meet well over half of them.
  EXPECT_GT(seen.size(), 32u) << "the spread is drawn";
  EXPECT_EQ(system.tableRandom().state(), tableState) << "never from the lock-step generator";
}

}  // namespace
