// The damage a drawn frame shows: smoke and fire by a hull's damage quarter for the sailing ships
// afloat in the active set, read by the scene and changing nothing simulated; and the player's
// ship put back into play telling the host its class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/CyclicRedundancyCheck.h"
#include "scene/ShipDamageShows.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

// Every state the peers compare, and the random table's cursor.
uint32_t StateOf(const SimFixture& f) {
  CCyclicRedundancyCheck crc;
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot)
    if (const CMobileObject* m = f.mobiles.GetActiveMobile(slot)) m->AddStateToChecksum(crc);
  crc.AddWord(f.random.Cursor());
  return crc.Register();
}

std::vector<scene::ShipDamageShow> ShowsOf(const SimFixture& f) {
  std::vector<scene::ShipDamageShow> shows;
  scene::ForEachShipDamageShow(f.mobiles, [&](const scene::ShipDamageShow& show) { shows.push_back(show); });
  return shows;
}

TEST(DamageEffects, AHullSmokesBelowThreeQuartersAndBurnsBelowAHalf) {
  struct Case {
    double integrity;  // every section's
    bool smokes;
    uint32_t quarter;
    bool burns;
  };
  // The quarter is taken a float's epsilon low, so a hull of exactly three quarters is in the
  // quarter below it.
  const Case cases[] = {
      {1.0, false, 0, false}, {0.76, false, 0, false}, {0.75, true, 2, false}, {0.51, true, 2, false},
      {0.5, true, 1, true},   {0.26, true, 1, true},   {0.25, true, 0, true},  {0.1, true, 0, true},
      // Mended: no integrity at all smokes as the worst quarter, not at no level.
      {0.0, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.integrity);
    SimFixture f;
    CMobileShip* ship = f.AddShip(kClass38Gunner, {2000, 1900}, 0.0);
    f.MakePlayer(ship);
    ASSERT_TRUE(f.mobiles.RebuildActiveSet());
    ship->GetHull()->sections.fill(c.integrity);
    const std::vector<scene::ShipDamageShow> shows = ShowsOf(f);
    ASSERT_EQ(shows.size(), c.smokes ? 1u : 0u);
    if (c.smokes) {
      EXPECT_EQ(shows[0].quarter, c.quarter);
      EXPECT_EQ(shows[0].at, ship->GetPosition());
      EXPECT_EQ(shows[0].shipTicks, ship->GetTickCount());
      EXPECT_EQ(shows[0].burns, c.burns);
    }
  }
}

TEST(DamageEffects, OnlySailingShipsAfloatInTheActiveSetShowTheirDamage) {
  SimFixture f;
  CMobileShip* afloat = f.AddShip(kClass38Gunner, {2000, 2000}, 0.0);
  CMobileShip* sinking = f.AddShip(kClass38Gunner, {2100, 2000}, 0.0);
  auto* merchant = f.Register(new CMobileWithSails("Captain Trade", "Wares", f.mobiles.NewId(), kClassMerchantLarge, 1, 2,
                                                   true, 0),
                              IntPoint{2200, 2000});
  merchant->SetActiveByDistance(0);
  CMobileObject* launch = f.AddMobile(kClassLaunch, {2300, 2000});
  launch->SetActiveByDistance(0);
  // A damaged ship outside the active set.
  CMobileShip* outside = f.AddShip(kClass38Gunner, {2400, 2000}, 0.0);
  f.MakePlayer(afloat);
  ASSERT_TRUE(f.mobiles.RebuildActiveSet());
  ASSERT_TRUE(f.mobiles.ClearActiveSlot(outside->GetId()));
  for (CMobileShip* ship : {afloat, sinking, outside}) ship->GetHull()->sections.fill(0.3);
  merchant->GetHull()->sections.fill(0.3);
  sinking->GetHull()->sections.fill(0.0);
  sinking->Update(1);
  ASSERT_TRUE(sinking->IsSinking());
  sinking->GetHull()->sections.fill(0.3);

  const uint32_t before = StateOf(f);
  std::vector<IntPoint> smoking;
  size_t burning = 0;
  for (const scene::ShipDamageShow& show : ShowsOf(f)) {
    smoking.push_back(show.at);
    burning += show.burns ? 1 : 0;
  }
  std::sort(smoking.begin(), smoking.end(), [](const IntPoint& a, const IntPoint& b) { return a.x < b.x; });
  EXPECT_EQ(smoking, (std::vector<IntPoint>{afloat->GetPosition(), merchant->GetPosition()}))
      << "the sinking ship, the launch and the ship outside the active set show nothing";
  EXPECT_EQ(burning, 2u);
  EXPECT_EQ(StateOf(f), before) << "a drawn frame changes nothing the peers compare";
}

TEST(DamageEffects, ThePlayersShipBackInPlayTellsTheHostItsClassAndNoOtherShipDoes) {
  SimFixture f;
  CMobileShip* player = f.AddShip(kClass38Gunner, {2000, 2000}, 0.0, 0, false);
  CMobileShip* other = f.AddShip(kClass10Gunner, {2500, 2000}, 0.0);
  f.MakePlayer(player);
  other->Respawn({3000, 3000});
  EXPECT_TRUE(f.host.playerRespawns.empty());
  player->Respawn({4000, 4000});
  EXPECT_EQ(f.host.playerRespawns, std::vector<int32_t>{kClass38Gunner});
}

}  // namespace
