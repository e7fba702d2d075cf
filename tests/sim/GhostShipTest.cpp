// The ghost ship's three kinds hunting the player's ship: kind 0 boards, kind 1 fights with grape
// and turns a boarding, kind 2 is shot; and what all kinds share: half damage, no collisions, a
// drive from the sails alone, and vanishing once they have boarded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/Behavior.h"
#include "sim/Boarding.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/GhostShip.h"
#include "sim/Grappling.h"
#include "sim/MobileFactoryShips.h"
#include "sim/Projectile.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

constexpr uint32_t kGhostGold = 39;

// A shot of a fixed damage, as a gun shot carries it.
class CTestShot final : public CProjectile {
 public:
  CTestShot(uint16_t owner, uint16_t damage) : CProjectile(owner), damage_(damage) { type_ = 0; }
  uint16_t GetDamage() const override { return damage_; }
  void SetDamage(uint16_t value) override { damage_ = value; }

 private:
  uint16_t damage_;
};

// The player's 38-gunner at rest heading north, its men at the marines, and a ghost of a kind at
// a distance east of it.
struct Haunted {
  SimFixture f;
  CMobileShip* player = nullptr;
  CGhostShip* ghost = nullptr;

  Haunted(uint32_t kind, int32_t distance) {
    player = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
    player->SetFlags(mobileflag::kAlwaysAwake);
    f.MakePlayer(player);
    player->GetCrew()->SetJobTargets({0.0, 0.0, 0.0, 0.0, 1.0});
    for (int t = 0; t < 300; ++t) player->GetCrew()->Tick();
    player->AddCargoItem(kGhostGold, 1.0f, 1, 1, false);
    ghost = static_cast<CGhostShip*>(
        CreateGhostShip(f.mobiles, kind, "Roger the Red", "Ghost Ship", kClass120Gunner, 0, 4, 6, true));
    ghost->SetPosition({1000 + distance, 1000});
    ghost->SetFlags(mobileflag::kAlwaysAwake);
    ghost->SetActiveByDistance(0);
    SimFixture::Turn(*ghost, 0.0);
    f.mobiles.RebuildActiveSet();
  }
  void Tick() {
    f.theProjectiles.StepAll();
    f.mobiles.UpdateMobiles();
    ++f.host.missionTick;
  }
  // The first point of the ghost's hull inside it: a point a shot there would strike.
  IntPoint OnHull() const { return ghost->GetPosition(); }
};

TEST(GhostShip, EveryKindHuntsThePlayerSailsWithoutTheWindAndCollidesWithNoShip) {
  for (uint32_t kind = 0; kind < CGhostShip::kKinds; ++kind) {
    SCOPED_TRACE(kind);
    Haunted h(kind, 300);
    EXPECT_TRUE(h.ghost->IsGhost());
    EXPECT_EQ(h.ghost->GetGhostKind(), kind);
    ASSERT_NE(h.ghost->GetBehavior(), nullptr);
    EXPECT_EQ(h.ghost->GetBehavior()->GetTargetId(), h.player->GetId());
    EXPECT_EQ(h.ghost->GetFlags() & mobileflag::kCollides, 0);
    EXPECT_EQ(h.ghost->GetManoeuvreFactor(), 1.0);
    EXPECT_EQ(h.ghost->GetSpeedFactor(), 1.0);
    // No sail, no drive; half sail on whole sails drives it as hard as it goes.
    h.ghost->GetSails().SetSailSetting(0.0);
    h.ghost->Integrate(1.0);
    EXPECT_EQ(Length(h.ghost->GetKinematics()->drive), 0.0);
    h.ghost->GetSails().SetSailSetting(0.5);
    h.ghost->Integrate(1.0);
    EXPECT_NEAR(Length(h.ghost->GetKinematics()->drive), h.ghost->GetAccelFactor(), 1e-12);
    // Grape in every gun of the kind that fights with it.
    int guns = 0, grape = 0;
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
      if (const CProjectileLauncher* g = h.ghost->GetGuns().GetGun(slot)) {
        ++guns;
        grape += g->GetSelectedShotType() == gun::kGrape ? 1 : 0;
      }
    ASSERT_GT(guns, 100);
    EXPECT_EQ(grape, kind == CGhostShip::kTurnsTheTables ? guns : 0);
  }
}

TEST(GhostShip, ShotPassesThroughTheFirstTwoKindsAndTheThirdTakesHalfItsDamage) {
  for (uint32_t kind = 0; kind < CGhostShip::kKinds; ++kind) {
    SCOPED_TRACE(kind);
    Haunted h(kind, 300);
    CTestShot shot(h.player->GetId(), 31);
    if (kind != CGhostShip::kPlain) {
      EXPECT_FALSE(h.ghost->HitTestPoint(&shot, h.OnHull())) << "the shot passes through";
      EXPECT_EQ(h.ghost->GetHull()->hits, 0);
    }
    CTestShot struck(h.player->GetId(), 31);
    h.ghost->ShotToSection(3, &struck, {1300.0, 1000.0});
    EXPECT_EQ(struck.GetDamage(), 15) << "a hit of 31 takes 15";
  }
}

TEST(GhostShip, AHookCatchesAGhostShotWouldPassThrough) {
  Haunted h(CGhostShip::kBoards, 70);
  ASSERT_TRUE(h.player->FireGrapplingHook(grappling::kStarboard));
  bool held = false;
  for (int t = 0; t < 20 && !held; ++t) {
    h.Tick();
    held = h.ghost->GetKinematics()->grappleCount == 1;
  }
  EXPECT_TRUE(held);
}

TEST(GhostShip, KindZeroBoardsWithinRangeTakesTheGoldAndKillsThreeQuartersThenVanishesFarAway) {
  Haunted h(CGhostShip::kBoards, 40);
  const uint32_t men = h.player->GetCrew()->GetMen();
  h.Tick();
  ASSERT_TRUE(h.ghost->HasBoarded());
  EXPECT_EQ(h.player->GetCrew()->GetMen(), men - static_cast<uint32_t>(std::floor(men * 0.75 + 0.5)));
  EXPECT_FALSE(h.player->HasCargoItem(kGhostGold)) << "the gold is taken";
  EXPECT_EQ(h.f.host.messages.back().first, CGhostShip::kBoardedText);
  EXPECT_EQ(h.ghost->GetBehavior()->GetMode(), static_cast<uint32_t>(Evade));
  // It stays while its target is near, and goes once it is over 1200 units away.
  for (int t = 0; t < 10; ++t) h.Tick();
  ASSERT_NE(h.f.mobiles.GetMobile(h.ghost->GetId()), nullptr);
  const uint16_t id = h.ghost->GetId();
  SimFixture::Place(*h.player, {1000, 2300});
  h.Tick();
  h.Tick();
  EXPECT_EQ(h.f.mobiles.GetMobile(id), nullptr) << "vanished";
}

TEST(GhostShip, KindOneTurnsABoardingAgainstTheBoardersWhoCastOff) {
  Haunted h(CGhostShip::kTurnsTheTables, 70);
  ASSERT_TRUE(h.player->FireGrapplingHook(grappling::kStarboard));
  for (int t = 0; t < 20 && h.ghost->GetKinematics()->grappleCount == 0; ++t) h.Tick();
  ASSERT_EQ(h.ghost->GetKinematics()->grappleCount, 1);
  // Hooked, it heaves to.
  h.ghost->GetSails().SetSailSetting(1.0);
  for (int t = 0; t < 4; ++t) h.Tick();
  const auto* crew = static_cast<const CCrewWithSails*>(h.ghost->GetCrew());
  EXPECT_EQ(crew->GetFurlTarget(), 0.0);
  const uint32_t men = h.player->GetCrew()->GetMen();
  const uint32_t ghostMen = h.ghost->GetCrew()->GetMen();
  const uint16_t cursor = h.f.random.Cursor();
  h.player->ResolveBoarding(*h.ghost);
  EXPECT_EQ(h.player->GetCrew()->GetMen(), men - men / 2) << "half the boarders die";
  EXPECT_EQ(h.ghost->GetCrew()->GetMen(), ghostMen) << "no ghost is hurt";
  EXPECT_TRUE(h.ghost->HasBoarded());
  EXPECT_EQ(h.f.theProjectiles.GetHookCount(), 0u) << "the boarders cast off";
  EXPECT_EQ(h.f.random.Cursor(), cursor) << "no draw: nothing was left to chance";
}

TEST(GhostShip, KindTwoIsBoardedAsAnyShipIsAgainstItsWholeCrew) {
  Haunted h(CGhostShip::kPlain, 70);
  const uint32_t capacity = h.ghost->GetCrew()->GetCapacity();
  const uint32_t marines = h.player->GetCrew()->GetMenOnJob(kJobMarines);
  const uint16_t cursor = h.f.random.Cursor();
  h.player->ResolveBoarding(*h.ghost);
  EXPECT_EQ(h.f.random.Cursor(), static_cast<uint16_t>(cursor + 1)) << "one draw";
  EXPECT_LT(boarding::StrengthRatio(marines, capacity), 0.2) << "its whole crew defends it";
}

}  // namespace
