// Land batteries: the gun reloading by the garrison's share, the scan of the active set for a
// hostile mobile in reach, the fan of three shots on known draws, and the sample world's
// batteries firing at a hostile ship off their coasts in a running game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/GunShot.h"
#include "sim/Port.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

using simtest::SimFixture;
using simtest::SimWorld;

// Nation numbers as the world's relation table takes them. The tests rely on Zu being hostile to
// the first and friendly to the second, which the constructor sets up.
constexpr int32_t kAnglish = 0, kNorthPirate = 2, kZu = 6;
constexpr IntPoint kBatteryAt{2000, 2000};
constexpr double kBallSpeed = 18.75;

// The port is declared after f and so is destroyed before it, while the simulation it belongs to
// still exists.
struct LandBatteryTest : ::testing::Test {
  LandBatteryTest() {
    f.mobiles.Initialize();
    f.host.missionTick = 1;
    f.theWorld.SetRelation(kZu, kAnglish, CWorld::kHostile);
    f.theWorld.SetRelation(kZu, kNorthPirate, CWorld::kFriendly);
  }

  // A Zu port with a building and a battery at kBatteryAt.
  CPort::CPortLandBattery& MakeBattery(int32_t tech = 4, uint16_t garrison = 20, int32_t facing = 0) {
    // This replaces the port of an earlier call and destroys its batteries, so a reference
    // returned before is dead from here on. Tests that compare two batteries must save their
    // numbers first.
    port = std::make_unique<CPort>("Fort", 0, 0, tech, 1900, 1900, 2, kZu, -1);
    port->AddBuilding(2, 4);
    port->AddBattery(garrison, kBatteryAt, facing);
    return *port->GetBatteries()[0];
  }
  // A ship at a point, in the active set, the player's ship the first one made.
  CMobileShip* Ship(IntPoint at, int32_t nation) {
    CMobileShip* ship = f.AddShip(kClass38Gunner, at, 90.0, nation, true);
    // The player has to be set before the active set is rebuilt; the tests then find that ship in
    // slot 0, where the scan begins.
    if (SimPlayerMobile() == nullptr) f.MakePlayer(ship);
    f.mobiles.RebuildActiveSet();
    return ship;
  }
  size_t Shots() const { return f.theProjectiles.GetCount(); }

  SimFixture f;
  std::unique_ptr<CPort> port;
};

// --- Reload -----------------------------------------------------------------------------------

TEST_F(LandBatteryTest, TheGunReloadsByTheGarrisonsShareAndAnEmptyBatteryNever) {
  // The ticks follow from the gun's rate x 0.02734375 x the share of men. Tech 4 with all 20 gains
  // 0.8 x 0.02734375 = 0.021875 a tick, and 0.995 / 0.021875 = 45.5, so it is loaded at tick 46.
  // Half the men take 91.
  struct Case {
    int32_t tech;  // the gun's size: tech 0 size 0 (rate 3.0), tech 4 size 3 (rate 0.8)
    int16_t men;   // of 20
    int ticks;     // until loaded; 0 never
  } cases[] = {{4, 20, 46}, {4, 10, 91}, {0, 20, 13}, {0, 10, 25}, {4, 0, 0}};
  for (const Case& c : cases) {
    CPort::CPortLandBattery& battery = MakeBattery(c.tech);
    // Only the present garrison changes. The full garrison stays at the 20 given to MakeBattery,
    // so 10 men make a share of one half.
    battery.garrison = c.men;
    battery.gun.SetReadiness(0.0);
    int loaded = 0;
    // The limit ends the case without men, where loaded stays 0.
    for (int t = 1; t <= 4000 && loaded == 0; ++t) {
      port->Tick();
      // No ship exists in this test, so a loaded gun finds no target and keeps its readiness to be
      // read here.
      if (battery.gun.GetReadiness() > 0.995) loaded = t;
    }
    EXPECT_EQ(loaded, c.ticks) << "tech " << c.tech << ", " << c.men << " men";
  }
  // A battery at half strength gains half of what a full one gains in a tick.
  CPort::CPortLandBattery& full = MakeBattery(3);
  full.gun.SetReadiness(0.0);
  port->Tick();
  // The value is copied out because the next MakeBattery destroys this battery.
  const double whole = full.gun.GetReadiness();
  CPort::CPortLandBattery& half = MakeBattery(3);
  half.garrison = 10;
  half.gun.SetReadiness(0.0);
  port->Tick();
  EXPECT_NEAR(half.gun.GetReadiness(), whole / 2, 1e-9);
  EXPECT_NEAR(whole, 1.0 * 0.02734375, 1e-9) << "size 2 reloads at 1.0 a tick of a full crew's work";
}

// Five tech levels share four sizes: levels 1 and 2 both get size 1.
TEST_F(LandBatteryTest, ABatteryIsBuiltWithAPowderedCannonOfItsTechLevelsSize) {
  struct Case {
    int32_t tech, size;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}};
  for (const Case& c : cases) {
    // Garrison and facing differ from the helper's defaults, so the checks below cannot pass on a
    // default.
    const CPort::CPortLandBattery& b = MakeBattery(c.tech, 40, 90);
    EXPECT_EQ(b.gun.GetSize(), c.size) << c.tech;
    EXPECT_EQ(b.gun.GetType(), gun::kCannon);
    EXPECT_EQ(b.gun.GetUpgradeLevel(), 3);
    EXPECT_TRUE(b.gun.HasPowder());
    EXPECT_EQ(b.gun.GetSlot(), 0);
    EXPECT_EQ(b.gun.GetCurrentShotType(), gun::kBall);
    EXPECT_EQ(b.gun.GetReadiness(), 1.0) << "loaded from the start";
    EXPECT_EQ(b.kind, CPort::CPortLandBattery::kKind);
    EXPECT_EQ(b.garrison, 40);
    EXPECT_EQ(b.fullGarrison, 40);
    EXPECT_EQ(b.facing, 90);
    // The reach is the same for all five levels and equals the 320 units a battery's shot flies in
    // the fan test.
    EXPECT_EQ(b.reach, 320.0);
  }
}

// --- The scan -----------------------------------------------------------------------------------

TEST_F(LandBatteryTest, AHostileMobileWithinReachInAnyDirectionMakesTheBatteryFire) {
  // Distance is a straight line, not taken axis by axis: 225 on both axes is 318.2 and inside, 227
  // on both is 321.0 and outside. The limit itself does not count as within reach.
  struct Case {
    IntPoint at;
    int32_t nation;
    bool fires;
    const char* why;
  } cases[] = {
      {{kBatteryAt.x + 319, kBatteryAt.y}, kAnglish, true, "319 units east"},
      {{kBatteryAt.x, kBatteryAt.y + 319}, kAnglish, true, "behind it: the battery does not aim"},
      {{kBatteryAt.x + 225, kBatteryAt.y + 225}, kAnglish, true, "318.2 units away"},
      {{kBatteryAt.x + 227, kBatteryAt.y + 227}, kAnglish, false, "321.0 units away"},
      {{kBatteryAt.x + 320, kBatteryAt.y}, kAnglish, false, "at 320 it is out of reach"},
      {{kBatteryAt.x + 100, kBatteryAt.y}, kNorthPirate, false, "a friendly ship"},
      {{kBatteryAt.x + 100, kBatteryAt.y}, kZu, false, "a ship of its own nation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case in a world of its own: one ship, the player's.
    SimFixture g;
    g.mobiles.Initialize();
    g.host.missionTick = 1;
    g.theWorld.SetRelation(kZu, kAnglish, CWorld::kHostile);
    g.theWorld.SetRelation(kZu, kNorthPirate, CWorld::kFriendly);
    CPort fort("Fort", 0, 0, 4, 1900, 1900, 1, kZu, -1);
    fort.AddBattery(20, kBatteryAt, 0);
    CMobileShip* ship = g.AddShip(kClass38Gunner, c.at, 90.0, c.nation, true);
    g.MakePlayer(ship);
    g.mobiles.RebuildActiveSet();
    ASSERT_EQ(g.mobiles.GetActiveMobile(0), ship);
    // FindTarget looks without firing, so it can be asked before the tick that fires. The gun is
    // loaded from the start, and a single tick is enough.
    EXPECT_EQ(fort.GetBatteries()[0]->FindTarget(fort), c.fires ? ship : nullptr);
    fort.Tick();
    EXPECT_EQ(g.theProjectiles.GetCount(), c.fires ? 3u : 0u);
  }
}

TEST_F(LandBatteryTest, ReachIsMeasuredAcrossTheEastWestSeam) {
  port = std::make_unique<CPort>("Seam", 0, 0, 4, 60, 1900, 1, kZu, -1);
  port->AddBattery(20, {60, 2000}, 0);
  // The ship is 200 short of the eastern edge and the battery 60 past it, 260 in all. Measured
  // without wrapping, the distance would be nearly the width of the world.
  CMobileShip* ship = Ship({SimFixture::kWidth - 200, 2000}, kAnglish);
  EXPECT_EQ(port->GetBatteries()[0]->FindTarget(*port), ship) << "260 units west, over the seam";
  port->Tick();
  EXPECT_EQ(Shots(), 3u);
}

TEST_F(LandBatteryTest, TheScanTakesTheActiveSetFromSlotZeroAndNothingElse) {
  CPort::CPortLandBattery& battery = MakeBattery();
  // The player's ship in slot 0, another hostile ship nearer the battery in a later slot.
  CMobileShip* player = Ship({kBatteryAt.x + 300, kBatteryAt.y}, kAnglish);
  CMobileShip* nearer = Ship({kBatteryAt.x + 50, kBatteryAt.y}, kAnglish);
  ASSERT_EQ(f.mobiles.GetActiveMobile(0), player);
  // The first hostile ship in slot order wins, not the closest: this one is 300 units away, the
  // other 50.
  EXPECT_EQ(battery.FindTarget(*port), player) << "slot 0 is considered first";
  // Once the ship in slot 0 is of the battery's own nation the scan passes over it and goes on to
  // the next slot.
  player->SetNation(kZu);
  EXPECT_EQ(battery.FindTarget(*port), nearer);
  // A hostile mobile that is not in the active set is not seen.
  f.mobiles.ClearActiveSlot(nearer->GetId());
  EXPECT_EQ(battery.FindTarget(*port), nullptr);
  port->Tick();
  EXPECT_EQ(Shots(), 0u);
  // Without a container there is nothing to scan.
  f.sim.container = nullptr;
  EXPECT_EQ(battery.FindTarget(*port), nullptr);
}

TEST_F(LandBatteryTest, AnUnloadedOrDestroyedGunDoesNotFire) {
  CPort::CPortLandBattery& battery = MakeBattery();
  Ship({kBatteryAt.x + 100, kBatteryAt.y}, kAnglish);
  battery.gun.SetCondition(0.0);
  port->Tick();
  EXPECT_EQ(Shots(), 0u) << "a destroyed gun";
  battery.gun.SetCondition(4.0);
  // With no garrison the tick adds nothing, so the readiness set by the test is exactly what the
  // firing check sees.
  battery.garrison = 0;
  battery.gun.SetReadiness(0.995);
  port->Tick();
  EXPECT_EQ(Shots(), 0u) << "0.995 is not loaded, and no man reloads it";
  // The limit is strict: 0.995 does not fire and 0.9951 does. Men are needed to reload, not to
  // fire.
  battery.gun.SetReadiness(0.9951);
  port->Tick();
  EXPECT_EQ(Shots(), 3u);
  EXPECT_EQ(battery.gun.GetReadiness(), 0.0);
  // Fire skips the scan for a target but still checks the gun, which the shot before left at 0.
  battery.Fire(*port);
  EXPECT_EQ(Shots(), 3u) << "fired straight away while unloaded, it fires nothing";
}

// --- The fan ------------------------------------------------------------------------------------

TEST_F(LandBatteryTest, TheFanLeavesAtTheFacingAndTwentyDegreesEitherSideOnKnownDraws) {
  // The order is the facing, then 20 degrees to the left, then 20 to the right, wrapped to 0..359:
  // for a facing of 350 the last is 370 - 360 = 10, and for 10 the second is -10 + 360 = 350.
  struct Case {
    int32_t facing;
    int32_t headings[3];
  } cases[] = {{0, {0, 340, 20}}, {350, {350, 330, 10}}, {10, {10, 350, 30}}, {180, {180, 160, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    while (f.theProjectiles.GetCount() != 0) f.theProjectiles.StepAll();  // none left from the last case
    f.host.sounds.clear();
    f.host.muzzleSmoke.clear();
    CPort::CPortLandBattery& battery = MakeBattery(4, 20, c.facing);
    const uint16_t cursor = f.random.Cursor();
    battery.Fire(*port);
    ASSERT_EQ(Shots(), 3u);
    ASSERT_EQ(f.host.muzzleSmoke.size(), 3u);
    // Three shots at three draws each make nine. Changing the number or order of the draws would
    // shift every later random result of the simulation.
    EXPECT_EQ(f.random.Cursor(), (cursor + 9) % CRandomTable::kSize) << "a damage roll and two scatters a shot";
    for (int i = 0; i < 3; ++i) {
      const auto* shot = dynamic_cast<const CGunShot*>(f.theProjectiles.GetAt(static_cast<size_t>(i)));
      ASSERT_NE(shot, nullptr);
      const double h = c.headings[i] * kDegreesToRadians;
      // Shot i uses three entries in a row: damage, then x scatter, then y scatter. For i = 1 they
      // are cursor + 4, + 5 and + 6.
      const int draw = cursor + 1 + 3 * i;
      // A cannon of size 3 at upgrade 3: class 3, 7..12 a roll, three times that for a battery.
      EXPECT_EQ(shot->GetDamage(), 3 * ((f.random.Entry(draw) & 0xFF) % 6 + 7)) << i;
      // The middle shot leaves from the battery's own point, the outer two 8 units out along their
      // headings. The scatter added below is % 10 - 5, so -5 to 4 units on each axis.
      const double out = i == 0 ? 0.0 : 8.0;
      EXPECT_NEAR(shot->GetOrigin().x, kBatteryAt.x + std::sin(h) * out + f.random.Entry(draw + 1) % 10 - 5, 1e-9) << i;
      EXPECT_NEAR(shot->GetOrigin().y, kBatteryAt.y - std::cos(h) * out + f.random.Entry(draw + 2) % 10 - 5, 1e-9) << i;
      EXPECT_NEAR(shot->GetVelocity().x, std::sin(h) * kBallSpeed, 1e-9) << i;
      EXPECT_NEAR(shot->GetVelocity().y, -std::cos(h) * kBallSpeed, 1e-9) << i;
      EXPECT_EQ(shot->GetType(), CProjectile::kBatteryBallType);
      EXPECT_EQ(shot->GetKind(), 0u);
      // No ship owns the shot; the nation on the next line is what tells whose it is.
      EXPECT_EQ(shot->GetOwnerId(), CProjectile::kNoOwner);
      EXPECT_EQ(shot->GetFiringNation(), kZu);
      // Range 200 + 20 x 6 along the heading's larger axis, at speed 18.75.
      const double along = std::max(std::fabs(std::sin(h)), std::fabs(std::cos(h))) * 320.0 / kBallSpeed;
      // Straight along an axis it is 320 / 18.75 = 17.07 steps; at 340 degrees the larger part is
      // cos 20 = 0.94, giving 16.04. The tolerance of 1 leaves room for rounding to whole steps.
      EXPECT_NEAR(shot->GetStepsLeft(), along, 1.0) << i;
      // The cannon smoke of each shot, where it leaves and along its heading.
      const auto& [smokeAt, smokeBearing] = f.host.muzzleSmoke[static_cast<size_t>(i)];
      EXPECT_NEAR(smokeAt.x, kBatteryAt.x + std::sin(h) * out, 1e-9);
      EXPECT_NEAR(smokeAt.y, kBatteryAt.y - std::cos(h) * out, 1e-9);
      // The smoke leaves from the unscattered point and keeps the whole-degree heading, so this
      // can be compared exactly.
      EXPECT_EQ(smokeBearing, c.headings[i]);
    }
    ASSERT_EQ(f.host.sounds.size(), 1u) << "the battery's fire sounds once";
    EXPECT_TRUE(f.host.sounds[0].placed);
    EXPECT_EQ(f.host.sounds[0].at, (DoublePoint{kBatteryAt.x * 1.0, kBatteryAt.y * 1.0}));
  }
}

TEST_F(LandBatteryTest, ABatteryFiresSafelyWithoutAListOrAContainerAndAPortWithoutOneTicks) {
  CPort::CPortLandBattery& battery = MakeBattery();
  // The battery must fire as usual with nowhere to put its shots: the gun is emptied and the nine
  // draws are taken, so the random sequence is the same with or without a list.
  f.sim.projectiles = nullptr;
  f.sim.container = nullptr;
  const uint16_t cursor = f.random.Cursor();
  battery.Fire(*port);
  EXPECT_EQ(battery.gun.GetReadiness(), 0.0);
  EXPECT_EQ(f.random.Cursor(), (cursor + 9) % CRandomTable::kSize) << "the draws are taken all the same";
  EXPECT_EQ(Shots(), 0u);
  CPort bare("Bare", 0, 0, 2, 0, 0, 0, kZu, -1);
  for (int i = 0; i < 3; ++i) bare.Tick();
  EXPECT_TRUE(bare.GetBatteries().empty());
}

// --- In a running game ----------------------------------------------------------------------------

TEST(LandBatteryGame, EverySampleBatteryFiresOnAHostileShipOffItsCoastAndItsShotsFly) {
  // The compact land, then the ten multiplayer maps.
  for (int map = 0; map <= 10; ++map) {
    SCOPED_TRACE(map);
    SimWorld w;
    const sample::SampleLand sample = map == 0 ? sample::MakeCompactLand() : sample::MakeDeathmatchLand(map);
    std::string error;
    CLand* land = w.ReadLand(sample::EncodeLandSection(sample), &error);
    ASSERT_NE(land, nullptr) << error;
    // The simulation takes its size from the land before any port looks for ships, since distances
    // wrap at the world's width.
    w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
    for (uint32_t p = 0; p < land->GetPortCount(); ++p) {
      CPort* port = land->GetPort(p);
      SCOPED_TRACE(port->GetName());
      ASSERT_FALSE(port->GetBatteries().empty());
      const CPort::CPortLandBattery& battery = *port->GetBatteries()[0];
      // Open sea within reach of the battery, and a nation the port is hostile to.
      IntPoint sea{-1, -1};
      // The search goes outward in rings from 64 to 288 units, trying 24 bearings on each, and
      // stops at the first sea point. Staying under 300 leaves a margin within the reach of 320
      // for a ship that drifts.
      for (int32_t r = 64; r < 300 && sea.x < 0; r += 16)
        for (int32_t a = 0; a < 360 && sea.x < 0; a += 15) {
          const IntPoint at{battery.x + static_cast<int32_t>(std::lround(r * std::sin(a * kDegreesToRadians))),
                            battery.y - static_cast<int32_t>(std::lround(r * std::cos(a * kDegreesToRadians)))};
          if (at.y > 0 && land->IsSeaAt(at, true)) sea = at;
        }
      ASSERT_GE(sea.x, 0) << "open sea within the battery's reach";
      int32_t enemy = -1;
      for (int32_t n = 0; n < 12 && enemy < 0; ++n)
        if (port->IsHostileTo(n)) enemy = n;
      ASSERT_GE(enemy, 0);
      CMobileShip* ship = w.AddShip(kClass38Gunner, sea, 0.0, enemy, true);
      w.MakePlayer(ship);
      w.container->RebuildActiveSet();
      const uint32_t shipsHitBefore = w.game.players.slots[0].shotsHit;
      bool fired = false;
      // A few ticks are allowed for the battery to see the ship. Its shots are known by their
      // firing nation, as they have no owner.
      for (int t = 0; t < 3 && !fired; ++t) {
        w.game.ProcessTick(0);
        for (size_t i = 0; i < w.game.Projectiles()->GetCount(); ++i)
          fired = fired || w.game.Projectiles()->GetAt(i)->GetFiringNation() == port->GetNation();
      }
      EXPECT_TRUE(fired);
      EXPECT_EQ(w.game.players.slots[0].shotsHit, shipsHitBefore) << "a battery's shot is no player's hit";
      // Forty ticks are more than the 17 or so steps a battery's ball flies, so the first fan runs
      // its whole course in the game.
      for (int t = 0; t < 40; ++t) w.game.ProcessTick(0);
      // The game's pointers to the player's ship are cleared before the ship is deleted, or they
      // would dangle. The deletion also leaves the sea empty for the next port's turn.
      w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
      w.container->DeleteMobile(ship->GetId());
    }
  }
}

}  // namespace
