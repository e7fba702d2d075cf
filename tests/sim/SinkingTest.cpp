// The sailing ship's sinking: when it starts, the way the hull takes it down, its 49 ticks, the
// credit of its sinker, the survivors' boat the removal pass leaves, and the survivors, gold and
// hold a ship leaves behind when it is put back into play; the damage and deck readings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/GunShot.h"
#include "sim/Launch.h"
#include "tests/sim/DamageTestSupport.h"

namespace {

using damagetest::AddMerchant;
using damagetest::CTestShot;
using damagetest::PointInSection;
using damagetest::SteerDraw20;
using simtest::SimFixture;
using simtest::SimWorld;
using Sections = std::array<double, 8>;

// The slot of a case in which nobody is credited. No slot index equals it, so the loop over the
// slots then expects 0 in each of them.
constexpr int kNone = -1;

// The first mobile of a class registered after an id, or null.
CMobileObject* FirstOfClassAfter(const CMobileContainer& c, uint16_t after, int32_t classCode) {
  // The sum is taken in 32 bits, so an id of 65535 gives 65536 and an empty scan, not a wrap back
  // to id 0. Ids whose mobile has been removed give null and are passed over.
  for (uint32_t id = after + 1u; id < c.GetIdCount(); ++id)
    if (CMobileObject* m = c.GetMobile(id); m != nullptr && m->GetClassCode() == classCode) return m;
  return nullptr;
}

// Section 0 is the bow and 7 the stern; sections 3 and 4 stand for the port and starboard sides.
// The stern is compared with the bow before the sides are, so with the bow at 0.3 and the stern at
// 0.2 the mode is 1, although the port side holds a section at 0. A group that only equals the bow
// does not count as below it.
TEST(Sinking, TheShipGoesDownByItsLowestHullGroupEachComparedWithTheBow) {
  struct Case {
    const char* what;
    Sections hull;
    int32_t mode;
  } cases[] = {
      {"all groups equal: bow first", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"the bow lowest", {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0},
      {"the stern lowest", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0}, 1},
      {"the port side lowest", {0.1, 0.1, 0.1, 0, 0.1, 0.1, 0.1, 0.1}, 2},
      {"the starboard side lowest", {0.1, 0.1, 0.1, 0.1, 0, 0.1, 0.1, 0.1}, 3},
      {"stern and a side below the bow: the stern", {0.3, 0.1, 0.1, 0, 0.1, 0.1, 0.1, 0}, 1},
      {"a side lower than the stern, which is below the bow", {0.3, 0.1, 0.1, 0, 0.1, 0.1, 0.1, 0.2}, 1},
      {"both sides below the bow: the port side", {0.3, 0.1, 0.1, 0, 0.1, 0.1, 0.1, 0.3}, 2},
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
    ship->GetHull()->sections = c.hull;
    // The sinking is started directly, so these hulls need not be worn down to the sinking limit;
    // the row with the stern at 0.2, for one, has a mean of 0.125. The mode is chosen here from
    // the sections as they stand.
    ship->StartSinking();
    EXPECT_EQ(ship->GetSinkMode(), c.mode) << c.what;
  }
}

// The limit is inclusive. Dividing by 8 changes only the exponent of a double, so 0.32 / 8 is the
// very value 0.04 and the boundary can be tested without a tolerance; 0.3200001 / 8 is
// 0.0400000125 and the ship stays afloat.
TEST(Sinking, AMeanHullOfFourHundredthsOrLessStartsTheSinkingInTheUpdate) {
  struct Case {
    Sections hull;
    bool sinks;
  } cases[] = {
      {{0.32, 0, 0, 0, 0, 0, 0, 0}, true},  // a mean of exactly 0.04
      {{0.3200001, 0, 0, 0, 0, 0, 0, 0}, false},
      {{0, 0, 0, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
    ship->GetHull()->sections = c.hull;
    // One plain update with no hit and no Destroy call, so the ship can only go down because the
    // update itself looks at the mean of the hull.
    ship->Update(1);
    EXPECT_EQ(ship->IsSinking(), c.sinks) << c.hull[0];
    EXPECT_EQ(ship->IsSteady(), c.sinks) << "a sinking image stops rocking";
  }
}

// The sinking gains 0.0208 a tick: 48 ticks make 0.9984, still short of 1, and the 49th makes
// 1.0192. The image tips 0.75 degrees a tick along with it, and 49 x 0.75 is the 36.75 of the
// table. The bow goes down with a positive pitch and the stern with a negative one; port heels
// positive, starboard negative.
TEST(Sinking, AShipGoesDownInFortyNineTicksTippedByItsMode) {
  struct Case {
    Sections hull;
    double pitch;
    double heel;
  } cases[] = {
      {{0.5, 1, 1, 1, 1, 1, 1, 1}, 36.75, 0.0},
      {{1, 1, 1, 1, 1, 1, 1, 0.5}, -36.75, 0.0},
      {{1, 1, 1, 0.5, 1, 1, 1, 1}, 0.0, 36.75},
      {{1, 1, 1, 1, 0.5, 1, 1, 1}, 0.0, -36.75},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.mobiles.Initialize();
    CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
    CMobileShip* sinker = f.AddShip(kClass38Gunner, {3000, 1000}, 0.0);
    ship->GetHull()->sections = c.hull;
    // Drops whatever the setting up has played, so that the comparison below with a list of one
    // file also proves that the sinking plays nothing else.
    f.host.sounds.clear();
    // The hull still has a mean of 0.9375, far above the sinking limit: Destroy sinks the ship
    // whatever its state, and the one damaged section serves only to choose the mode.
    ship->Destroy(sinker->GetId());
    EXPECT_TRUE(ship->IsSinking());
    EXPECT_EQ(ship->GetFlags() & (mobileflag::kCollides | mobileflag::kHittable), 0) << "no more contacts nor hits";
    EXPECT_EQ(ship->GetCrew()->GetMen(), 0u);
    EXPECT_EQ(f.host.SoundFiles(), std::vector<std::string>{"Sounds\\Ship_Sinking1.wav"});
    EXPECT_EQ(ship->GetHull()->lastHitter, sinker->GetId());
    EXPECT_FALSE(ship->HasHalfStock());
    // The ship is updated directly and not through the container, so no removal pass runs. The
    // object therefore outlives its 49th tick and can still be read after it has been marked for
    // removal.
    for (int tick = 1; tick <= 48; ++tick) ship->Update(1);
    EXPECT_EQ(ship->GetFlags() & mobileflag::kPendingRemoval, 0) << "still afloat after 48 ticks";
    EXPECT_TRUE(f.host.effects.empty());
    ship->Update(1);
    EXPECT_NE(ship->GetFlags() & mobileflag::kPendingRemoval, 0) << "gone down in the 49th";
    ASSERT_EQ(f.host.effects.size(), 1u);
    EXPECT_EQ(f.host.effects[0].first, SeaEffect::kShipSunk);
    EXPECT_EQ(f.host.effects[0].second, ship->GetPosition());
    EXPECT_NEAR(ship->GetPitch(), c.pitch, 1e-9);
    EXPECT_NEAR(ship->GetSinkHeel(), c.heel, 1e-9);
    if (c.heel != 0.0) {
      EXPECT_NEAR(ship->GetHeel(), c.heel, 1e-9);
    }
    // A ship marked for removal may be updated once more before it is taken away; that update must
    // not put out a second sinking effect.
    ship->Update(1);
    EXPECT_EQ(f.host.effects.size(), 1u) << "once";
  }
}

// In a single game only the player's ship earns credit, only for an enemy, and always in slot 0
// whatever its id. In a network game the sinker's id is itself the slot, as long as it is below 8.
// Half stock is independent of the credit: it marks a ship that sank itself.
TEST(Sinking, TheSinkerIsCreditedOnlyWhenItIsAPlayersShip) {
  struct Case {
    const char* what;
    bool network;
    int sinker;  // an index of the ships below; -1 itself, -2 nobody
    bool hostile;
    int slot;
    bool halfStock;
  } cases[] = {
      {"single: the player's ship sinks an enemy", false, 10, true, 0, false},
      {"single: the player's ship sinks a friend", false, 10, false, kNone, false},
      {"single: another ship sinks it", false, 3, true, kNone, false},
      {"single: it sinks itself", false, -1, true, kNone, true},
      {"network: a player's ship", true, 3, true, 3, false},
      {"network: slot 0's ship", true, 0, true, 0, false},
      // Mended: an id of 8 or more is nobody's slot, not slot 0's.
      {"network: a ship of id 9", true, 9, true, kNone, false},
      {"network: nobody", true, -2, true, kNone, false},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.sim.rules.networkGame = c.network;
    std::vector<CMobileShip*> ships;
    // The container is empty, so the eleven ships take the ids 0 to 10 and an index into the
    // vector is also the mobile's id. This gives ids on both sides of the limit of 8 slots, and
    // the player's ship the id 10, which could not be mistaken for a slot.
    for (int i = 0; i < 11; ++i) ships.push_back(f.AddShip(kClass38Gunner, {500 + 300 * i, 3000}, 0.0, 1));
    f.MakePlayer(ships[10]);
    CMobileWithSails* target = AddMerchant(f, {1000, 1000}, 2);
    // The target is of nation 2 and all the possible sinkers are of nation 1. A relation of 2
    // makes them enemies; the friendly case uses 1.
    f.theWorld.SetRelation(2, 1, c.hostile ? 2 : 1);
    // The target's own id is known only now that it is registered, so the table holds -1 for it
    // and the value is put in here.
    const uint16_t sinker =
        c.sinker == -1 ? target->GetId() : (c.sinker == -2 ? kNoMobile : ships[static_cast<size_t>(c.sinker)]->GetId());
    target->Destroy(sinker);
    // Every slot is looked at, not just the expected one, so a credit that lands in a wrong slot
    // fails the case as well.
    for (int slot = 0; slot < 8; ++slot)
      EXPECT_EQ(f.host.shipsSunk[static_cast<size_t>(slot)], slot == c.slot ? 1u : 0u) << c.what << ", slot " << slot;
    EXPECT_EQ(target->HasHalfStock(), c.halfStock) << c.what;
    // The target is already sinking, so this second call must leave the count as it is. Where
    // nobody was credited, the check below falls back on slot 0 and expects 0 there.
    target->Destroy(sinker);
    EXPECT_EQ(f.host.shipsSunk[c.slot == kNone ? 0 : static_cast<size_t>(c.slot)], c.slot == kNone ? 0u : 1u)
        << c.what << ": a ship going down is not sunk again";
  }
}

// Uses the world with the real game behind it instead of the recording host, so that the counts
// are read from the game's own player slots.
TEST(Sinking, TheGameKeepsThePlayersHitsAndSinkingsInItsSlot) {
  SimWorld w;
  CMobileShip* player = w.AddShip(kClass38Gunner, {3000, 1000}, 0.0, 1, false);
  w.MakePlayer(player);
  CMobileWithSails* target = AddMerchant(w, {1000, 1000}, 2);
  w.world->SetRelation(2, 1, 2);
  CTestShot shot(player->GetId(), 0, 10);
  ASSERT_TRUE(SteerDraw20(w.game.Random(), 0));
  ASSERT_TRUE(target->HitTestPoint(&shot, PointInSection(*target, 3)));
  // The hit alone leaves the ship afloat. Emptying the hull lets the next update sink it, and as
  // Update is given no sinker, the credit has to come from the hitter that the shot left behind in
  // the hull.
  target->GetHull()->sections.fill(0.0);
  target->Update(1);
  ASSERT_TRUE(target->IsSinking());
  EXPECT_EQ(w.game.players.slots[0].shotsHit, 1);
  EXPECT_EQ(w.game.players.slots[0].hostileShipsSunk, 1);
}

// Runs the whole path without calling Destroy: balls step through the projectile list and wear
// down the hull, the container's update finds it at the limit and starts the sinking, and a later
// pass removes the ship and registers the boat.
TEST(Sinking, ShotsInFlightSinkAShipWhichCreditsItsSinkerAndPutsOutSurvivors) {
  SimFixture f;
  // Without a mission in play the removal pass puts out no survivors, and the search for the boat
  // at the end would find nothing.
  f.host.missionInPlay = true;
  CMobileShip* player = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 1, false);
  f.MakePlayer(player);
  CMobileWithSails* target = AddMerchant(f, {1000, 940}, 2);
  f.theWorld.SetRelation(2, 1, 2);
  ASSERT_TRUE(f.mobiles.RebuildActiveSet());
  const uint16_t targetId = target->GetId();
  // Taken before the first shot, so that whatever has a higher id must have been registered during
  // the fight or the sinking.
  const uint16_t lastId = static_cast<uint16_t>(f.mobiles.GetIdCount() - 1);
  int shots = 0;
  // Balls of the player's ship, fired due north from inside its own hull, which they leave
  // untouched, into the merchant until it goes down.
  while (!target->IsSinking() && shots < 60) {
    auto ball = std::make_unique<CGunShot>(player->GetId());
    ball->Fire(60, 0, player->GetPrecisePosition(), 0.0, 0.0, false);
    f.theProjectiles.Append(std::move(ball));
    // A ball gets at most eight ticks and the loop ends early once it is gone. Projectiles move
    // before the mobiles are updated, so a hit counts in the hull check of the same tick. The
    // limit of 60 shots keeps a target that never sinks from hanging the test.
    for (int tick = 0; tick < 8 && f.theProjectiles.GetCount() != 0; ++tick) {
      f.theProjectiles.StepAll();
      f.mobiles.UpdateMobiles();
    }
    ++shots;
  }
  ASSERT_TRUE(target->IsSinking()) << shots << " shots";
  EXPECT_EQ(player->GetHull()->hits, 0) << "its own shots pass through it";
  // Rules out a comparison of 0 with 0 in the next check, which requires the ship's own count of
  // hits to agree with the count credited to the player.
  EXPECT_GT(f.host.shotsHit[0], 0u);
  EXPECT_EQ(target->GetHull()->hits, f.host.shotsHit[0]);
  EXPECT_EQ(target->GetHull()->lastHitter, player->GetId());
  EXPECT_EQ(f.host.shipsSunk[0], 1u);
  // 49 ticks take the ship down and the pass after them removes it, so 50 are enough; ticks
  // already spent on the last ball only shorten the wait.
  for (int tick = 0; tick < 50 && f.mobiles.GetMobile(targetId) != nullptr; ++tick) f.mobiles.UpdateMobiles();
  EXPECT_EQ(f.mobiles.GetMobile(targetId), nullptr);
  CMobileObject* boat = FirstOfClassAfter(f.mobiles, lastId, kClassLaunch);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->AsLaunch()->GetLaunchState(), kLaunchSurvivors);
}

// The last three rows each spoil one condition for the boat: the mission in play, a captain who is
// not a cashcow, and a ship that is not flagged to go when asleep. A network game does not prevent
// the boat; it only changes whom the boat flees from.
TEST(Survivors, TheRemovalPassOfASunkShipPutsOutItsLaunchWithAQuarterOfTheHold) {
  struct Case {
    const char* what;
    bool inPlay;
    bool network;
    const char* captain;
    bool flaggedToGo;
    bool boat;
  } cases[] = {
      {"a mission in play", true, false, "Captain Trader", false, true},
      {"a network game", true, true, "Captain Trader", false, true},
      {"no mission in play (or one loading)", false, false, "Captain Trader", false, false},
      {"a cashcow", true, false, "cashcow Cow", false, false},
      {"a ship that goes when asleep", true, false, "Captain Trader", true, false},
  };
  for (const Case& c : cases) {
    SimFixture f;
    f.host.missionInPlay = c.inPlay;
    f.sim.rules.networkGame = c.network;
    f.sim.rules.removalRules = 1;
    CMobileShip* player = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 1, false);
    f.MakePlayer(player);
    auto* ship =
        f.Register(new CMobileWithSails(c.captain, "Trader", f.mobiles.NewId(), kClassMerchantLarge, 1, 2, true, 0),
                   IntPoint{1400, 1000});
    // A distance of 0 wakes the ship. This has to come before the hold is filled, since a sleeping
    // mobile has no components yet.
    ship->SetActiveByDistance(0);
    SimFixture::Turn(*ship, 0.0);
    if (c.flaggedToGo) ship->SetFlags(mobileflag::kRemoveWhenAsleep);
    // The stock the ship came with is cleared first, so the quarters are exact: 400 gold leaves
    // 100 and 8 crates leave 2.
    ship->GetCargo()->Empty();
    ship->GetCargo()->SetGold(400);
    ship->AddCargoItem(12, 300.0f, 100, 8, false);
    ASSERT_TRUE(f.mobiles.RebuildActiveSet());
    const uint16_t id = ship->GetId();
    const uint16_t lastId = static_cast<uint16_t>(f.mobiles.GetIdCount() - 1);
    ship->Destroy(player->GetId());
    // The 49th update only marks the ship. The removal is done by the next call, so the ship is
    // still found here and its last position can be read for comparison with the boat's; its
    // pointer is not used after that call.
    for (int tick = 0; tick < 49; ++tick) f.mobiles.UpdateMobiles();
    const IntPoint wreck = ship->GetPosition();
    ASSERT_EQ(f.mobiles.GetMobile(id), ship) << c.what << ": afloat until the removal pass";
    f.mobiles.UpdateMobiles();
    EXPECT_EQ(f.mobiles.GetMobile(id), nullptr) << c.what;
    CMobileObject* found = FirstOfClassAfter(f.mobiles, lastId, kClassLaunch);
    ASSERT_EQ(found != nullptr, c.boat) << c.what;
    if (found == nullptr) continue;
    CLaunch* boat = found->AsLaunch();
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->GetLaunchState(), kLaunchSurvivors);
    EXPECT_EQ(boat->GetMotherShip(), nullptr);
    EXPECT_EQ(boat->GetPosition(), wreck);
    EXPECT_NE(boat->GetFlags() & mobileflag::kRemoveWhenAsleep, 0);
    EXPECT_TRUE(boat->HasComponents());
    EXPECT_NE(boat->GetName().find("Trader Survivors"), std::string::npos) << boat->GetName();
    EXPECT_EQ(boat->GetCargo()->GetGold(), 100u);
    EXPECT_EQ(boat->GetCargo()->GetList(2).GetTotalUnits(), 2u) << "8 crates / 4";
    bool active = false;
    for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot)
      active = active || f.mobiles.GetActiveMobile(slot) == boat;
    EXPECT_TRUE(active) << c.what << ": sorted in by the pass's fill";
    ASSERT_NE(boat->GetBehavior(), nullptr);
    EXPECT_EQ(boat->GetBehavior()->GetMode(), Evade);
    EXPECT_EQ(boat->GetBehavior()->GetAction(), Flee);
    // It flees from the player's ship; in a network game, whose player's ship differs from
    // peer to peer, from nobody.
    EXPECT_EQ(boat->GetBehavior()->GetTargetId(), c.network ? kNoMobile : player->GetId()) << c.what;
    // The game's end deletes the boat, and the ships still afloat put out none into a
    // container that is going.
  }
}

// Unlike the removal pass, which saves a quarter, putting the ship back into play hands over all
// of the gold and the hold: 500 gold, 3 units of item 12 and 2 of item 6 go into the boat,
// together with the men.
TEST(Survivors, PuttingAShipBackIntoPlayLeavesItsGoldHoldAndAHundredMenInALaunch) {
  SimFixture f;
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 70.0, 2);
  ASSERT_NE(ship->GetGrapplingTurret(), nullptr);
  ASSERT_TRUE(ship->SetGrapplingLineState(1));
  CCargo& hold = *ship->GetCargo();
  hold.Empty();
  hold.SetGold(500);
  hold.AddItem(CSupplyBox(12, 300.0f, 100, 3));
  hold.AddItem(CSupplyBox(6, 200.0f, 200, 2));
  ship->GetHull()->sections.fill(0.0);
  ship->Update(1);
  ASSERT_TRUE(ship->IsSinking());
  const uint16_t lastId = static_cast<uint16_t>(f.mobiles.GetIdCount() - 1);
  // Only what Respawn itself posts is to be counted, so messages from fixing the hook or from the
  // sinking are dropped first.
  f.host.postedTypes.clear();
  f.host.postedWords.clear();
  ship->Respawn({4000, 4000});
  CMobileObject* found = FirstOfClassAfter(f.mobiles, lastId, kClassLaunch);
  ASSERT_NE(found, nullptr);
  CLaunch* boat = found->AsLaunch();
  EXPECT_NE(boat->GetName().find("Survivors of Test"), std::string::npos) << boat->GetName();
  EXPECT_EQ(boat->GetPosition(), (IntPoint{1000, 1000}));
  EXPECT_NEAR(boat->GetAttitude()->heading, 70.0, 1e-9);
  EXPECT_EQ(boat->GetNation(), 2);
  EXPECT_TRUE(boat->IsAiControlled());
  const CCargo& cargo = *boat->GetCargo();
  EXPECT_EQ(cargo.GetGold(), 500u);
  EXPECT_EQ(cargo.GetList(2).GetTotalUnits(), 3u);
  EXPECT_EQ(cargo.GetList(1).GetTotalUnits(), 2u);
  ASSERT_EQ(cargo.GetList(4).GetBoxes().size(), 1u);
  const CSupplyBox men = cargo.GetList(4).GetBoxes().front();
  EXPECT_EQ(men.kind, 29u);
  EXPECT_EQ(men.value, 0.0f);
  EXPECT_EQ(static_cast<uint32_t>(men.contents) * men.count, 100u) << "5 boxes of 20 land lubbers";
  // The line of a hook out is cut; the ship comes back whole, afloat and the player's kind.
  ASSERT_EQ(f.host.postedTypes, std::vector<uint32_t>{CUT_GRAPPLING_LINE});
  // The ship's id travels in the upper 16 bits of the first word, and the lower 16 bits are zero.
  EXPECT_EQ(f.host.postedWords[0].first, static_cast<uint32_t>(ship->GetId()) << 16);
  EXPECT_EQ(f.host.postedWords[0].second, 0x7FFFFFFFu);
  EXPECT_FALSE(ship->IsSinking());
  EXPECT_EQ(ship->GetSinkMode(), 0);
  EXPECT_EQ(ship->GetSinkProgress(), 0.0);
  EXPECT_EQ(ship->GetPitch(), 0.0);
  EXPECT_FALSE(ship->IsAiControlled());
  // The 500 gold went into the boat, so the ship must not keep them too, or the gold would be
  // doubled.
  EXPECT_EQ(ship->GetCargo()->GetGold(), 0u);
  EXPECT_EQ(ship->GetHull()->sections[0], 1.0);
  EXPECT_EQ(ship->GetCrew()->GetMen(), ship->GetCrew()->GetCapacity()) << "a new crew";
  EXPECT_EQ(ship->GetGrapplingLineState(), 0);
  // A line that is idle is not cut.
  f.host.postedTypes.clear();
  ship->Respawn({5000, 5000});
  EXPECT_TRUE(f.host.postedTypes.empty());
  // A cashcow put back into play is marked to go (mended: after the base has set the flag byte
  // anew, which would wipe the mark).
  auto* cow = f.Register(
      new CMobileWithSails("cashcow Cow", "Come", f.mobiles.NewId(), kClassMerchantSmall, 1, 2, true, 0),
      IntPoint{6000, 1000});
  cow->SetActiveByDistance(0);
  cow->Respawn({6000, 2000});
  EXPECT_NE(cow->GetFlags() & mobileflag::kPendingRemoval, 0);
}

// The half-stock mark is set by Destroy, read when Respawn stocks the hold, and cleared there, so
// it lasts for one restocking.
TEST(Survivors, AShipThatSankItselfRestocksAtHalfWhenItIsBackInPlay) {
  // Two games of the same draws: one ship sinks itself, the other is sunk by another.
  std::array<uint32_t, 2> rations{};
  for (int self = 0; self < 2; ++self) {
    SimFixture f;
    CMobileShip* ship = f.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
    // The other game names id 7 as the sinker. The ship is the only mobile here, so 7 is certainly
    // not its own id, and nothing but the sinker differs between the two games.
    ship->Destroy(self == 1 ? ship->GetId() : 7);
    EXPECT_EQ(ship->HasHalfStock(), self == 1);
    ship->Respawn({4000, 4000});
    rations[static_cast<size_t>(self)] = ship->GetCargo()->GetList(0).GetTotalUnits();
    EXPECT_FALSE(ship->HasHalfStock()) << "used up by the stocking";
  }
  EXPECT_LT(rations[1], rations[0]);
  // Allows for halves that are rounded up: of 7 units a half of 4 passes, as 8 is at least 7,
  // while 3 would not.
  EXPECT_GE(rations[1] * 2, rations[0]);
}

// The reading is the lost part of the mean hull plus the progress of the sinking. Ten ticks after
// Destroy that is 0.208 + 0.1 = 0.308. Ships of nations 6 and 7 read 0 even with half their hull
// gone, and so does a ship that is asleep.
TEST(Readings, TheDamageOfTheShipsPictureCountsTheSinking) {
  SimFixture f;
  CMobileWithSails* ship = AddMerchant(f, {1000, 1000});
  ship->GetHull()->sections = {1, 1, 1, 0.2, 1, 1, 1, 1};  // a mean of 0.9
  EXPECT_NEAR(ship->GetDamage(), 0.1, 1e-12);
  ship->Destroy(kNoMobile);
  for (int tick = 0; tick < 10; ++tick) ship->Update(1);
  EXPECT_NEAR(ship->GetDamage(), 10 * 0.0208 + 0.1, 1e-12);
  for (int32_t nation : {6, 7}) {
    CMobileWithSails* undamaged = AddMerchant(f, {3000, 1000}, nation);
    undamaged->GetHull()->sections.fill(0.5);
    EXPECT_EQ(undamaged->GetDamage(), 0.0) << nation;
  }
  CMobileWithSails* asleep = AddMerchant(f, {5000, 1000});
  // The greatest possible distance puts the ship to sleep; the false result confirms that it is
  // not active.
  ASSERT_FALSE(asleep->SetActiveByDistance(0xFFFFFFFFu));
  EXPECT_EQ(asleep->GetDamage(), 0.0);
}

// The level is the number of limits that both sides have passed, and a flag marks the one side
// that has passed a further limit. In the row {0, 0, 0.4, 0, 0.4, 0, 0.4, 0} port has damage 1 and
// starboard 1 - 1.2 / 4 = 0.7: both are past 0.5, giving level 1, and only port is past 0.83. The
// damage cannot exceed 1, so 1.16 is never reached.
TEST(Readings, TheDecksFloodedOnBothSidesByDeckCount) {
  struct Case {
    int32_t classCode;
    Sections hull;
    int32_t decks;
    bool port;
    bool starboard;
  } cases[] = {
      // One deck: 0, whatever the damage, and the flags as they were (true, false).
      {kClass38Gunner, {0, 0, 0, 0, 0, 0, 0, 0}, 0, true, false},
      // Two decks: 0.66, then 0.99. The sides' damage: 1 - (sides + (bow + stern) / 2) / 4.
      {kClass74Gunner, {1, 1, 1, 1, 1, 1, 1, 1}, 0, false, false},
      {kClass74Gunner, {1, 0, 1, 0, 1, 0, 1, 1}, 0, true, false},
      {kClass74Gunner, {1, 0, 0, 0, 0, 0, 0, 1}, 1, false, false},
      {kClass74Gunner, {0, 0, 0, 0, 0, 0, 0, 0}, 2, false, false},
      // Three decks: 0.5, 0.83, 1.16.
      {kClass120Gunner, {1, 0, 1, 0, 1, 0, 1, 1}, 0, true, false},
      {kClass120Gunner, {1, 0, 0, 0, 0, 0, 0, 1}, 1, false, false},
      {kClass120Gunner, {0, 0, 0.4, 0, 0.4, 0, 0.4, 0}, 1, true, false},
      {kClass100Gunner, {0, 0, 0, 0, 0, 0, 0, 0}, 2, false, false},
  };
  for (const Case& c : cases) {
    SimFixture f;
    CMobileShip* ship = f.AddShip(c.classCode, {1000, 1000}, 0.0);
    ship->GetHull()->sections = c.hull;
    // The flags start with opposite values so that a row shows whether the call wrote them: with
    // one deck they come back untouched, and with more decks port has to be cleared when neither
    // side is ahead.
    bool port = true;
    bool starboard = false;
    EXPECT_EQ(ship->GetDeckDamageLevel(port, starboard), c.decks) << c.classCode << " " << c.hull[1];
    EXPECT_EQ(port, c.port) << c.classCode << " " << c.hull[1];
    EXPECT_EQ(starboard, c.starboard) << c.classCode << " " << c.hull[1];
  }
}

}  // namespace
