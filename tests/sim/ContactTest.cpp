// The contact passes: outline contacts and their classification, the ram response, boats that
// raid or are picked up (also in the middle of a pass), and the repeated passes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>
#include <functional>
#include <bit>

#include "graphics/Viewport.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/SimMath.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

// A ship that counts the hull damage it is dealt.
class CCountingShip : public CMobileShip {
 public:
  CCountingShip(uint16_t id, int32_t classCode) : CMobileShip("c", "s", id, classCode, 1, 2, false, 0) {}
  bool DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) override {
    ++calls;
    lastDamage = damage;
    return CMobileShip::DamageSection(section, damage, point);
  }
  int calls = 0;
  uint16_t lastDamage = 0;
};

struct ContactFixture : ::testing::Test {
  SimWorld w;
  CMobileContainer& c = *w.container;

  // Makes the given mobile the player's and builds the active set.
  void Activate(CMobileObject* player) {
    w.MakePlayer(player);
    ASSERT_TRUE(c.RebuildActiveSet());
  }

  static double Loss(const CMobileObject& m, int section) { return 1.0 - m.GetHull()->sections[static_cast<size_t>(section)]; }
};

TEST_F(ContactFixture, BowToBowBothTakeDamageAndArePushedApart) {
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);   // bow at y 969.22
  CMobileShip* b = w.AddShip(kClass120Gunner, {1000, 940}, 180.0, 0, false);  // bow at y 970.78
  Activate(a);
  a->GetKinematics()->velocity = C2dVector(0.0, -0.2);
  b->GetKinematics()->velocity = C2dVector(0.0, 0.2);
  int point = -1;
  ASSERT_EQ(c.FindOutlineContact(a->GetTrialOutline(), b->GetTrialOutline(), point), 1);
  EXPECT_EQ(point, 0) << "A's bow lies in B";
  ASSERT_TRUE(c.CheckShipCollisions());
  // Equal masses: damage floor((0.2 + 1) x 1 x 0.5 + 0.5) = 1, of strength 120 at hull level 0.
  EXPECT_NEAR(Loss(*a, 0), 1.3 / 120.0, 1e-12);
  EXPECT_NEAR(Loss(*b, 0), 1.3 / 120.0, 1e-12);
  EXPECT_EQ(a->GetHull()->lastHitter, b->GetId());
  EXPECT_EQ(b->GetHull()->lastHitter, a->GetId());
  // Each takes the other's velocity and 0.1 of the unit vector between them, apart.
  EXPECT_NEAR(a->GetKinematics()->velocity.y, 0.2 + 0.1, 1e-8);
  EXPECT_NEAR(b->GetKinematics()->velocity.y, -0.2 - 0.1, 1e-8);
  EXPECT_EQ(a->GetKinematics()->collisionCountdown, 64);
  EXPECT_EQ(b->GetKinematics()->collisionCountdown, 0) << "only the ship whose point went in";
  // Both contact levers point straight along the headings: 90 degrees, no turn.
  EXPECT_EQ(a->GetAttitude()->heading, 0.0);
  EXPECT_EQ(b->GetAttitude()->heading, 180.0);
  // The trial positions moved with the new steps.
  EXPECT_NEAR(a->GetAttitude()->newY, 1000.0 + 6.0 * 0.3, 1e-8);
}

TEST_F(ContactFixture, ABowInTheSideStopsTheRammerAndPushesTheRammed) {
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 90.0, 0, false);  // bow at x 1030.78
  CMobileShip* b = w.AddShip(kClass120Gunner, {1040, 1000}, 0.0, 0, false);   // port side at x 1028.76
  Activate(a);
  a->GetKinematics()->velocity = C2dVector(0.5, 0.0);
  b->GetKinematics()->velocity = C2dVector(0.0, 0.0);
  ASSERT_TRUE(c.CheckShipCollisions());
  EXPECT_EQ(a->GetKinematics()->velocity, C2dVector(0.0, 0.0)) << "case 1: the rammer stops dead";
  EXPECT_NEAR(b->GetKinematics()->velocity.x, 0.5, 1e-8) << "and the rammed takes both momenta";
  EXPECT_GT(Loss(*a, 0), 0.0) << "the rammer's bow";
  EXPECT_GT(Loss(*b, 3), 0.0) << "the rammed ship's port middle section";
  EXPECT_EQ(Loss(*b, 0), 0.0);
  // floor((0.5 + 1) x 0.5 + 0.5) = 1 for B, floor((0 + 1) x 0.5 + 0.5) = 1 for A.
  EXPECT_NEAR(Loss(*b, 3), 1.3 / 120.0, 1e-12);
}

TEST_F(ContactFixture, SideToSideTheMassesShareOutDamageSpeedAndTurn) {
  // A 120-gunner (mass 100) and a 10-gunner (mass 30) abreast, both heading north: A's
  // starboard point 7 (1011.24, 1009.02) lies in B's port aft section.
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* b = w.AddShip(kClass10Gunner, {1014, 1000}, 0.0, 0, false);
  int point = -1;
  ASSERT_EQ(c.FindOutlineContact(a->GetTrialOutline(), b->GetTrialOutline(), point), 1);
  ASSERT_EQ(point, 7);
  int sectionA = -1, sectionB = -1;
  c.ClassifyContact(sectionA, sectionB, a->GetTrialOutline()->GetHullPolygon().GetPoint(7), *b->GetTrialOutline(), 7);
  ASSERT_EQ(sectionA, 4);
  ASSERT_EQ(sectionB, 5);
  a->GetKinematics()->velocity = C2dVector(0.1, 0.0);
  b->GetKinematics()->velocity = C2dVector(-0.1, 0.0);
  ASSERT_TRUE(c.ApplyRam(a, b, 7));
  const double rBA = (30.0 + kSimTolerance) / 100.0;
  const double rAB = (100.0 + kSimTolerance) / 30.0;
  // Case 3, no bow: each takes the other's velocity scaled by the mass ratio, 0.5 apart.
  EXPECT_NEAR(a->GetKinematics()->velocity.x, rBA * -0.1 - 0.5, 1e-12);
  EXPECT_NEAR(b->GetKinematics()->velocity.x, rAB * 0.1 + 0.5, 1e-12);
  EXPECT_EQ(a->GetKinematics()->velocity.y, 0.0);
  // floor(1.1 x 0.3 x 0.5 + 0.5) = 0 for the heavy ship; floor(1.1 x 3.33 x 0.5 + 0.5) = 2.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(a->GetHull()->sections[static_cast<size_t>(s)], 1.0) << s;
  EXPECT_EQ(a->GetHull()->lastHitter, kNoMobile) << "no damage, no hitter";
  EXPECT_NEAR(Loss(*b, 5), 1.3 * 2 / 25.0, 1e-12) << "10-gunner strength 25";
  EXPECT_EQ(b->GetHull()->lastHitter, a->GetId());
  // Turns: A's lever is atan2(-9.02, 11.24), so kA = rBA x 9.02 / 11.24, turned by 1.5 kA;
  // B's lever lies behind its beam, its turn to port is held at 1.5 degrees.
  EXPECT_NEAR(a->GetAttitude()->heading, 1.5 * rBA * 9.02 / 11.24, 1e-5);
  EXPECT_NEAR(b->GetAttitude()->heading, 358.5, 1e-12);
}

TEST_F(ContactFixture, ShipsOfEqualMassStandingStillTakeOnePointEach) {
  auto* a = w.Register(new CCountingShip(c.NewId(), kClass38Gunner), IntPoint{1000, 1000});
  auto* b = w.Register(new CCountingShip(c.NewId(), kClass38Gunner), IntPoint{1000, 961});
  a->SetActiveByDistance(0);
  b->SetActiveByDistance(0);
  SimWorld::Turn(*a, 0.0);
  SimWorld::Turn(*b, 180.0);
  Activate(a);
  ASSERT_TRUE(c.CheckShipCollisions());
  EXPECT_EQ(a->lastDamage, 1);
  EXPECT_EQ(b->lastDamage, 1);
}

TEST_F(ContactFixture, EachShipTakesTheDamageInItsOwnSection) {
  // A heads north; B heads east with its bow section around A's port middle point (point 3).
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* b = w.AddShip(kClass120Gunner, {962, 1009}, 90.0, 0, false);
  int sectionA = -1, sectionB = -1;
  const DoublePoint p = a->GetTrialOutline()->GetHullPolygon().GetPoint(3);
  c.ClassifyContact(sectionA, sectionB, p, *b->GetTrialOutline(), 3);
  ASSERT_EQ(sectionA, 3);
  ASSERT_EQ(sectionB, 0);
  ASSERT_TRUE(c.ApplyRam(a, b, 3));
  EXPECT_GT(Loss(*a, 3), 0.0) << "A's side was struck";
  EXPECT_EQ(Loss(*a, 0), 0.0);
  EXPECT_GT(Loss(*b, 0), 0.0) << "B struck with its bow";
  EXPECT_EQ(Loss(*b, 3), 0.0);
}

TEST_F(ContactFixture, AContactPointInNoSectionDamagesNothingOfThatShip) {
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* b = w.AddShip(kClass120Gunner, {3000, 3000}, 0.0, 0, false);
  int sectionA = -1, sectionB = -1;
  c.ClassifyContact(sectionA, sectionB, a->GetTrialOutline()->GetHullPolygon().GetPoint(0), *b->GetTrialOutline(), 0);
  EXPECT_EQ(sectionB, 8);
  ASSERT_TRUE(c.ApplyRam(a, b, 0));
  for (int s = 0; s < 8; ++s) EXPECT_EQ(b->GetHull()->sections[static_cast<size_t>(s)], 1.0) << s;
  EXPECT_GT(Loss(*a, 0), 0.0);
}

TEST_F(ContactFixture, ContactSectionsOfTheTenOutlinePoints) {
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* b = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  const int expected[10] = {0, 0, 3, 3, 7, 7, 7, 4, 4, 0};
  for (int k = 0; k < 10; ++k) {
    int sectionA = -1, sectionB = -1;
    c.ClassifyContact(sectionA, sectionB, a->GetTrialOutline()->GetHullPolygon().GetPoint(static_cast<uint32_t>(k)),
                      *b->GetTrialOutline(), k);
    EXPECT_EQ(sectionA, expected[k]) << k;
  }
}

TEST_F(ContactFixture, TheBroadTestCoversHullsHeadingEastAndWest) {
  // Bow to bow, 60 units apart: the bounding heights are only 23, the lengths 68. (B is a unit
  // off A's line, so that no ray of the point test runs through one of its vertices.)
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 90.0, 0, false);
  CMobileShip* b = w.AddShip(kClass120Gunner, {1060, 1001}, 270.0, 0, false);
  Activate(a);
  EXPECT_TRUE(c.CheckShipCollisions());
  EXPECT_GT(Loss(*a, 0), 0.0);
  EXPECT_GT(Loss(*b, 0), 0.0);
}

TEST_F(ContactFixture, ShipsThatDoNotCollideAreLeftAlone) {
  CMobileShip* a = w.AddShip(kClass120Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* b = w.AddShip(kClass120Gunner, {1000, 900}, 0.0, 0, false);
  CMobileShip* ghost = w.AddShip(kClass120Gunner, {1000, 1010}, 0.0, 0, false);
  ghost->ClearFlags(mobileflag::kCollides);
  Activate(a);
  EXPECT_FALSE(c.CheckShipCollisions()) << "too far apart, and the overlapping one does not collide";
  EXPECT_EQ(Loss(*b, 0), 0.0);
  EXPECT_EQ(Loss(*a, 7), 0.0);
}

TEST_F(ContactFixture, ContactsThatKeepOccurringAreResolvedTwentyOneTimesThenTheShipsMove) {
  auto* a = w.Register(new CCountingShip(c.NewId(), kClass120Gunner), IntPoint{1000, 1000});
  auto* b = w.Register(new CCountingShip(c.NewId(), kClass120Gunner), IntPoint{1000, 1001});
  a->SetActiveByDistance(0);
  b->SetActiveByDistance(0);
  Activate(a);
  const uint16_t ticks = a->GetTickCount();
  ASSERT_TRUE(c.UpdateMobiles());
  EXPECT_EQ(a->calls, 21) << "the first pass and twenty repeats";
  EXPECT_EQ(a->GetTickCount(), ticks + 1) << "the movement pass runs anyway";
}

TEST_F(ContactFixture, ACanoeRaidKillsMenOnceAndTheCanoeLeaves) {
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileObject* canoe = w.AddMobile(kClassCanoe, {1007, 1000});
  ASSERT_TRUE(canoe->SetActiveByDistance(0));
  SimWorld::Turn(*canoe, 0.0);
  const uint16_t canoeId = canoe->GetId();
  Activate(ship);
  const uint32_t men = ship->GetCrew()->GetMen();
  EXPECT_FALSE(c.CheckShipCollisions()) << "a raid is no ram";
  EXPECT_EQ(ship->GetCrew()->GetMen(), men - 3) << "no marines: three men lost, from the idle ones";
  EXPECT_EQ(w.StatusText(), "Captain, the savages have boarded our ship and killed three men!");
  EXPECT_NE(canoe->GetFlags() & mobileflag::kPendingRemoval, 0);
  c.CheckShipCollisions();
  EXPECT_EQ(ship->GetCrew()->GetMen(), men - 3) << "a canoe that is leaving raids no more";
  c.UpdateMobiles();
  EXPECT_EQ(c.GetMobile(canoeId), nullptr);
  for (int h = 0; h < 8; ++h) EXPECT_EQ(ship->GetHull()->sections[static_cast<size_t>(h)], 1.0);
}

TEST_F(ContactFixture, MarinesRepelARaidWithOneManLost) {
  CMobileShip* player = w.AddShip(kClass38Gunner, {1200, 1200}, 0.0, 0, false);
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, true);  // marines 0.2
  CMobileObject* canoe = w.AddMobile(kClassCanoe, {993, 1000});
  ASSERT_TRUE(canoe->SetActiveByDistance(0));
  SimWorld::Turn(*canoe, 0.0);
  Activate(player);
  const uint32_t men = ship->GetCrew()->GetMen();
  c.CheckShipCollisions();
  EXPECT_EQ(ship->GetCrew()->GetMen(), men - 1);
  EXPECT_EQ(w.StatusText(), "") << "only the player's ship reports a raid";
}

TEST_F(ContactFixture, BoatsOfAKindPassThroughEachOther) {
  CMobileShip* player = w.AddShip(kClass38Gunner, {1500, 1500}, 0.0, 0, false);
  for (int32_t kind : {kClassCanoe, kClassLaunch}) {
    CMobileObject* one = w.AddMobile(kind, {1000, 1000 + 100 * kind});
    CMobileObject* two = w.AddMobile(kind, {1001, 1000 + 100 * kind});
    ASSERT_TRUE(one->SetActiveByDistance(0));
    ASSERT_TRUE(two->SetActiveByDistance(0));
    SimWorld::Turn(*one, 0.0);
    SimWorld::Turn(*two, 0.0);
  }
  Activate(player);
  EXPECT_FALSE(c.CheckShipCollisions());
  EXPECT_EQ(c.GetEntries()->GetSize(), 5);
  for (int32_t i = 0; i < c.GetEntries()->GetSize(); ++i)
    EXPECT_EQ(c.GetEntries()->GetAt(i)->mobile->GetFlags() & mobileflag::kPendingRemoval, 0);
}

TEST_F(ContactFixture, ALifeboatPickedUpInThePassIsDeletedAndThePassGoesOn) {
  CMobileShip* player = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  auto* boat = new CLaunch("Captain Boat", c.NewId(), true, 0);
  boat->SetLaunchState(kLaunchLifeboat);
  w.Register(boat, {1009, 1000});
  ASSERT_TRUE(boat->SetActiveByDistance(0));
  SimWorld::Turn(*boat, 0.0);
  boat->GetCargo()->SetGold(100);
  boat->GetCargo()->AddItem(CSupplyBox(7, 200.0f, 200, 2));
  boat->tradeGold = 50;
  const uint16_t boatId = boat->GetId();
  // Two more ships in contact further down the slots, to be resolved in the same pass.
  CMobileShip* c1 = w.AddShip(kClass38Gunner, {1300, 1000}, 0.0, 0, false);
  CMobileShip* c2 = w.AddShip(kClass38Gunner, {1300, 961}, 180.0, 0, false);
  CViewport& view = *w.game.MainViewport();
  view.SetTrackedId(player->GetId());
  Activate(player);
  const uint32_t gold = player->GetCargo()->GetGold();
  EXPECT_TRUE(c.CheckShipCollisions());
  EXPECT_EQ(c.GetMobile(boatId), nullptr);
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    const CMobileObject* m = c.GetActiveMobile(slot);
    if (m != nullptr) {
      EXPECT_NE(m->GetId(), boatId);
    }
  }
  EXPECT_EQ(player->GetCargo()->GetGold(), gold + 150);
  EXPECT_TRUE(player->HasCargoItem(7));
  EXPECT_EQ(w.StatusText(), "Sir, we picked up 150 Gold, 2 crates of Ammunition");
  EXPECT_GT(Loss(*c1, 0), 0.0) << "the pass went on after the pick-up";
  EXPECT_GT(Loss(*c2, 0), 0.0);
}

TEST_F(ContactFixture, AShipsLaunchComesBackAboardAndAnOutboundOnePasses) {
  CMobileShip* mother = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  CMobileShip* stranger = w.AddShip(kClass38Gunner, {1300, 1300}, 0.0, 0, false);
  auto outbound = std::make_unique<CLaunch>("Captain Boat", c.NewId(), true, 0);
  outbound->SetMotherShip(mother);
  outbound->SetLaunchState(kLaunchToPort);
  w.Register(outbound.get(), {1009, 1000});
  ASSERT_TRUE(outbound->SetActiveByDistance(0));
  SimWorld::Turn(*outbound, 0.0);
  auto returning = std::make_unique<CLaunch>("Captain Boat", c.NewId(), true, 0);
  returning->SetMotherShip(mother);
  returning->SetLaunchState(kLaunchReturning);
  w.Register(returning.get(), {1309, 1300});
  ASSERT_TRUE(returning->SetActiveByDistance(0));
  SimWorld::Turn(*returning, 0.0);
  Activate(mother);
  EXPECT_FALSE(c.CheckShipCollisions());
  EXPECT_EQ(c.GetMobile(outbound->GetId()), outbound.get()) << "leaving its own ship";
  EXPECT_EQ(c.GetMobile(returning->GetId()), nullptr) << "picked up by the stranger";
  EXPECT_EQ(returning->GetLaunchState(), kLaunchAboard) << "back aboard, its ship's again";
  (void)stranger;
  // The container never deletes a launch that belongs to its ship.
  c.UnregisterMobile(outbound->GetId());
}

// A pile of 14 hulls scattered over 120 units, so that their slots lie in no order along x;
// two share a centre's x, one does not collide. Returns each round's answer and every ship's
// state after it.
std::vector<std::string> RunPile(const std::function<bool(CMobileContainer&)>& pass) {
  SimWorld w;
  std::vector<CMobileObject*> ships;
  uint32_t seed = 12345;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 14; ++i) {
    const IntPoint at{i == 13 ? 2000 : 1940 + static_cast<int32_t>(draw(120)), 2000 + static_cast<int32_t>(draw(120))};
    ships.push_back(w.AddShip(kClass120Gunner, at, static_cast<double>(draw(360)), static_cast<int32_t>(i % 2), false));
  }
  ships[0]->GetAttitude()->newX = 2000.0;  // the first shares the last one's x
  ships[5]->ClearFlags(mobileflag::kCollides);
  w.MakePlayer(ships[0]);
  EXPECT_TRUE(w.container->RebuildActiveSet());
  std::vector<std::string> rounds;
  for (int round = 0; round < 8; ++round) {
    std::string state = pass(*w.container) ? "contact" : "none";
    for (CMobileObject* m : ships) {
      const AttitudeRecord& a = *m->GetAttitude();
      const KinematicsRecord& k = *m->GetKinematics();
      for (double v : {a.newX, a.newY, a.heading, k.velocity.x, k.velocity.y, m->GetHull()->sections[0], m->GetHull()->sections[7]})
        state += " " + std::to_string(std::bit_cast<uint64_t>(v));
    }
    rounds.push_back(state);
    for (CMobileObject* m : ships) m->Move();
    for (CMobileObject* m : ships) m->Update(1);
  }
  return rounds;
}

// The ship pass tests only the pairs whose trial bounds meet, found by a sweep that remembers its
// last order; it must answer as a pass that tries every pair in order does, round after round as
// the pile moves: the same responses in the same order, to the bit.
TEST(ShipPass, AnswersAsAPassOverEveryPairInOrder) {
  auto pairByPair = [](CMobileContainer& c) {
    bool collided = false;
    for (int i = 0; i < CMobileContainer::kActiveSlots - 1; ++i)
      for (int j = i + 1; j < CMobileContainer::kActiveSlots; ++j)
        if (c.CollidePair(i, j)) collided = true;
    return collided;
  };
  const std::vector<std::string> swept = RunPile([](CMobileContainer& c) { return c.CheckShipCollisions(); });
  const std::vector<std::string> reference = RunPile(pairByPair);
  ASSERT_EQ(swept.size(), reference.size());
  int contacts = 0;
  for (size_t round = 0; round < swept.size(); ++round) {
    EXPECT_EQ(swept[round], reference[round]) << "round " << round;
    contacts += swept[round].starts_with("contact") ? 1 : 0;
  }
  EXPECT_GE(contacts, 4) << "the pile must keep touching";
}

// Within a round of contact passes the ship pass passes over the pairs that found no contact
// while neither ship has changed: the rounds must end as rounds of passes that remember
// nothing and try every pair, through every repeat, to the bit.
TEST(ShipPass, ARoundEndsAsOneThatRemembersNothing) {
  int roundsWithContacts = 0;
  auto forgetful = [&roundsWithContacts](CMobileContainer& c) {
    auto pass = [&c](bool refresh) {
      bool moved = c.CheckLandCollisions(refresh);
      for (int i = 0; i < CMobileContainer::kActiveSlots - 1; ++i)
        for (int j = i + 1; j < CMobileContainer::kActiveSlots; ++j)
          if (c.CollidePair(i, j)) moved = true;
      return moved;
    };
    bool moved = pass(false);
    roundsWithContacts += moved ? 1 : 0;
    for (int repeat = 0; moved && repeat < CMobileContainer::kMaxContactRepeats; ++repeat) moved = pass(true);
    return true;
  };
  const std::vector<std::string> remembered = RunPile([](CMobileContainer& c) {
    c.ResolveCollisions();
    return true;
  });
  const std::vector<std::string> reference = RunPile(forgetful);
  ASSERT_EQ(remembered.size(), reference.size());
  for (size_t round = 0; round < remembered.size(); ++round)
    EXPECT_EQ(remembered[round], reference[round]) << "round " << round;
  EXPECT_GE(roundsWithContacts, 4) << "the pile must keep touching";
}

}  // namespace
