// The mobile object's contract: flags and levels from construction, components, names, hostility,
// routes, respawn, hull damage and its spreading, hull points and the state report.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Rudder.h"
#include "sim/WaypointRoute.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

TEST(MobileObject, ConstructionSetsFlagsLevelAndDefaults) {
  SimWorld w;
  // The exact flag bytes show what control decides: 0xC4 and 0xD0 share the bits 0xC0, an AI
  // object adds 0x04 and a human-controlled one adds 0x10. No components exist yet, so all of
  // these answers come from the object itself.
  CMobileObject ai(5, kClass38Gunner, 3, 4, true);
  EXPECT_EQ(ai.GetFlags(), 0xC4);
  EXPECT_EQ(ai.GetReach(), 2);
  EXPECT_EQ(ai.GetLevel(), 4);
  EXPECT_EQ(ai.GetNation(), 13);
  EXPECT_EQ(ai.GetName(), "Nameless");
  EXPECT_EQ(ai.GetClassDisplayName(), "38-gunner");
  EXPECT_FALSE(ai.HasComponents());
  CMobileObject human(6, kClassIcebergSmall, 0, 0, false);
  EXPECT_EQ(human.GetFlags(), 0xD0);
  EXPECT_EQ(human.GetClassDisplayName(), "Iceberg(Small)");
  // Class code 42 has no display name; the lookup answers with an empty string, so a caller can
  // print the result without a check.
  CMobileObject odd(7, 42, 1, 1, true);
  EXPECT_EQ(odd.GetClassDisplayName(), "");
}

// Who controls the ship decides which components it gets: an AI ship has a behavior and no trail,
// a human-controlled one has a trail and supply usage but a null behavior. Code that reaches for
// either has to test for null first.
TEST(MobileObject, ComponentsOfAnAiAndOfAHumanControlledObject) {
  SimWorld w;
  CMobileShip* ai = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, true);
  EXPECT_NE(ai->GetBehavior(), nullptr);
  EXPECT_EQ(ai->GetTrail(), nullptr);
  EXPECT_EQ(ai->GetBehavior()->GetTactic(), SideOn);
  EXPECT_EQ(ai->GetBehavior()->GetEngageRange(), 640u) << "reach 1: the second search range";
  EXPECT_NEAR(ai->GetRudder()->GetLimit(), 1.05 * 48.0, 1e-12) << "AI level 2";
  EXPECT_EQ(ai->GetHull()->hullLevel, 1) << "condition 2";
  EXPECT_EQ(ai->GetCrew()->GetMen(), 250u);
  EXPECT_EQ(ai->GetCargo()->GetCapacity(), 18);
  EXPECT_EQ(ai->GetKinematics()->lastScrapeTick, 64);
  CMobileShip* human = w.AddShip(kClass38Gunner, {1200, 1000}, 0.0, 0, false);
  EXPECT_EQ(human->GetBehavior(), nullptr);
  ASSERT_NE(human->GetTrail(), nullptr);
  EXPECT_NE(human->GetSupplyUsage(), nullptr);
  EXPECT_EQ(human->GetRudder()->GetLimit(), 48.0);
  EXPECT_EQ(human->GetHull()->hullLevel, 0);
  // The rule is switched on before the third ship is built, and the same AddShip call that gave
  // hull level 0 now gives 2.
  w.game.Rules().networkGame = true;
  CMobileShip* networked = w.AddShip(kClass38Gunner, {1400, 1000}, 0.0, 0, false);
  EXPECT_EQ(networked->GetHull()->hullLevel, 2);
}

TEST(MobileObject, TheTradeWillingDrawComesFromTheLockStepTable) {
  // Plain mobiles of the ship classes: a sailing ship draws its condition, gold and hold too.
  SimWorld w(9);
  // Every check below compares with this one reading, so the three wakes together may use up a
  // single word. The cast matters because before + 1 is computed as an int: a cursor of 65535 has
  // to wrap to 0, not reach 65536.
  const uint16_t before = w.game.Random().Cursor();
  w.AddMobile(kClass38Gunner, {1000, 1000}, true)->SetActiveByDistance(0);
  EXPECT_EQ(w.game.Random().Cursor(), static_cast<uint16_t>(before + 1)) << "one word per AI wake";
  w.AddMobile(kClass38Gunner, {1000, 1200}, false)->SetActiveByDistance(0);
  EXPECT_EQ(w.game.Random().Cursor(), static_cast<uint16_t>(before + 1)) << "no draw for the player's kind";
  CMobileObject* merchant = w.AddMobile(kClassMerchantSmall, {1000, 1400}, true);
  // The flag is set before the wake, because the wake is where the trade decision falls. With it
  // set the merchant is refused without a draw; a draw here would shift every later random number
  // for all peers.
  merchant->SetFlags(mobileflag::kAlwaysAwake);
  merchant->SetActiveByDistance(0);
  EXPECT_FALSE(merchant->GetBehavior()->IsTradeWilling()) << "a routed merchant never trades";
  EXPECT_EQ(w.game.Random().Cursor(), static_cast<uint16_t>(before + 1));
}

TEST(MobileObject, CaptainNamesAndRanks) {
  SimWorld w;
  // The rows cover each outcome: ranks 0, 3, 4 and 6 put a prefix before the name of an AI
  // 38-gunner, and rank 7 discards the name. The rest keep the name as given: one with its own
  // title, a human-controlled object, a canoe, and names such as the last two.
  struct Case {
    bool ai;
    int32_t classCode;
    const char* name;
    int32_t rank;
    const char* shown;
  } cases[] = {
      {true, kClass38Gunner, "Blackwell", 0, "Captain Blackwell"},
      {true, kClass38Gunner, "Blackwell", 3, "Admiral Blackwell"},
      {true, kClass38Gunner, "Blackwell", 4, "Rear Adm. Blackwell"},
      {true, kClass38Gunner, "Blackwell", 6, "Dead Blackwell"},
      {true, kClass38Gunner, "Blackwell", 7, "Nameless"},
      {true, kClass38Gunner, "capt. Hook", 2, "capt. Hook"},
      {false, kClass38Gunner, "Blackwell", 2, "Blackwell"},
      {true, kClassCanoe, "Blackwell", 2, "Blackwell"},
      {true, kClass38Gunner, "Roger the Red", 2, "Roger the Red"},
      {true, kClass38Gunner, "I am no captain", 0, "I am no captain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A new object for each row keeps a name set by one row from hiding a failure in the next.
    CMobileObject m(0, c.classCode, 1, 1, c.ai);
    m.SetCaptainName(c.name, c.rank);
    EXPECT_EQ(m.GetName(), c.shown);
  }
  CMobileObject nobody(0, kClass38Gunner, 1, 1, true);
  nobody.SetCaptainName("captain nobody", 3);
  // The test accepts any of the six substitutes, so it does not depend on which one is picked.
  // Comparing the whole string also proves that rank 3 added no "Admiral" here.
  const std::string stand[] = {"Valdo", "Numero", "Huevo", "Gorda", "Mackinaw", "Borscha"};
  EXPECT_NE(std::find(std::begin(stand), std::end(stand), nobody.GetName()), std::end(stand))
      << "a substitute name, without a prefix: " << nobody.GetName();
}

TEST(MobileObject, HostilityByRelationTargetAndNetwork) {
  SimWorld w;
  CMobileShip* anglish = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0);
  CMobileShip* darn = w.AddShip(kClass38Gunner, {1200, 1000}, 0.0, 1);
  CMobileShip* panton = w.AddShip(kClass38Gunner, {1400, 1000}, 0.0, 8);
  EXPECT_TRUE(anglish->IsEnemy(*darn));
  EXPECT_FALSE(anglish->IsEnemy(*panton)) << "neutral";
  // Only one side takes a target, yet both directions turn hostile: IsEnemy looks at the other
  // ship's behavior as well as at its own, on top of the relation between the nations.
  panton->GetBehavior()->SetTarget(anglish->GetId(), false, 0);
  EXPECT_TRUE(anglish->IsEnemy(*panton)) << "the other's AI targets it";
  EXPECT_TRUE(panton->IsEnemy(*anglish));
  // The relation table is not symmetric: South Pirate is neutral towards Vandal, not back.
  CMobileShip* southPirate = w.AddShip(kClass38Gunner, {1600, 1000}, 0.0, 3);
  CMobileShip* vandal = w.AddShip(kClass38Gunner, {1800, 1000}, 0.0, 5);
  // This sets nation 5's relation towards nation 3 and leaves the opposite entry alone, so the two
  // calls that follow must disagree. Whoever asks has to put the ship whose view counts on the
  // left.
  w.world->SetRelation(5, 3, 2);
  EXPECT_FALSE(southPirate->IsEnemy(*vandal));
  EXPECT_TRUE(vandal->IsEnemy(*southPirate));
  w.game.Rules().networkGame = true;
  // The network rule answers before identity or nation is looked at, so a ship is even its own
  // enemy. A search for enemies cannot rely on IsEnemy to leave out the searching ship.
  EXPECT_TRUE(anglish->IsEnemy(*anglish)) << "everyone is an enemy in a network game";
}

TEST(MobileObject, RespawnMakesAHumanControlledShipWithFreshComponents) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 45.0, 0, true);
  // The damage is there to be undone: a section back at 1.0 after the respawn proves that the hull
  // is new and was not carried over from the destroyed ship.
  ship->GetHull()->sections[0] = 0.1;
  ship->Destroy(0);
  ship->Respawn({3000, 3100});
  // The flags are compared as a whole, so a bit left over from the AI ship or from its destruction
  // fails the test just as a missing one does.
  EXPECT_EQ(ship->GetFlags(), mobileflag::kAwake | mobileflag::kComponents | mobileflag::kAlwaysAwake |
                                  mobileflag::kCollides | mobileflag::kHittable);
  EXPECT_FALSE(ship->IsAiControlled());
  EXPECT_EQ(ship->GetPosition(), (IntPoint{3000, 3100}));
  EXPECT_EQ(ship->GetHull()->sections[0], 1.0);
  EXPECT_EQ(ship->GetBehavior(), nullptr);
  EXPECT_NE(ship->GetTrail(), nullptr);
  // A whale cannot be removed in the middle of a respawn.
  CMobileObject* whale = w.AddMobile(kClassWhaleLarge, {500, 500});
  // The whale has to be awake for the respawn to have something to replace. The container must
  // then still return the same pointer under the same id.
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  whale->Respawn({600, 600});
  EXPECT_EQ(w.container->GetMobile(whale->GetId()), whale);
}

TEST(MobileObject, RoutesPlaceTheObjectAndKeepItAwake) {
  SimWorld w;
  // The ship is built and registered by hand, not through AddShip, so it has no components yet.
  // The check after the one-point record depends on that.
  CMobileShip* ship = w.Register(new CMobileShip("c", "s", w.container->NewId(), kClassMerchantLarge, 1, 2, true, 0),
                                 IntPoint{0, 0});
  WaypointRouteRecord one;
  one.count = 1;
  one.points[0] = {100, 200};
  ship->SetRoute(one, true);
  EXPECT_EQ(ship->GetPosition(), (IntPoint{100, 200}));
  EXPECT_EQ(ship->GetRoute(), nullptr) << "one point places, it makes no route";
  EXPECT_FALSE(ship->HasComponents());
  WaypointRouteRecord two;
  two.count = 2;
  two.points[0] = {300, 400};
  two.points[1] = {900, 400};
  // The two waits lie on either side of the floor of 32, so 5 is raised to it. The floor belongs
  // to SetRoute: SetRouteWait stores a smaller value unchanged, as the wander test shows with 10.
  two.waits[0] = 5;
  two.waits[1] = 600;
  ship->SetRoute(two, true);
  ASSERT_NE(ship->GetRoute(), nullptr);
  EXPECT_TRUE(ship->HasComponents());
  EXPECT_NE(ship->GetFlags() & mobileflag::kAlwaysAwake, 0);
  EXPECT_EQ(ship->GetRoute()->GetWait(0), 32) << "waits floored at 32";
  // The object is placed on the first point, so the next waypoint is already the second one.
  EXPECT_EQ(ship->GetNextWaypoint(), (IntPoint{900, 400}));
  EXPECT_EQ(ship->GetBehavior()->GetMode(), Route);
  EXPECT_EQ(ship->GetBehavior()->GetAction(), Status) << "a merchant on a route trades no more";
  // SetRouteWait takes no index; it changes the wait of the last point, which is index 1 on this
  // route.
  EXPECT_TRUE(ship->SetRouteWait(30000));
  EXPECT_EQ(ship->GetRoute()->GetWait(1), 30000);
  WaypointRouteRecord none;
  ship->SetRoute(none, true);
  EXPECT_EQ(ship->GetPosition(), (IntPoint{300, 400})) << "an empty record changes nothing";
}

TEST(MobileObject, AWanderRouteLeadsToASeaPoint320UnitsAway) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {4000, 4000}, 0.0);
  const uint16_t cursor = w.game.Random().Cursor();
  ship->SetWanderRoute();
  ASSERT_NE(ship->GetRoute(), nullptr);
  // The draw count is part of the contract, since peers that use up different numbers of random
  // words drift apart.
  EXPECT_EQ(w.game.Random().Cursor(), static_cast<uint16_t>(cursor + 1)) << "one bearing drawn";
  const IntPoint next = ship->GetNextWaypoint();
  // The tolerance of 1 is needed because the waypoint lies on whole units and the distance is
  // itself rounded.
  EXPECT_NEAR(GetWrappedDistanceRounded(ship->GetPosition(), next), 320, 1);
  EXPECT_EQ(ship->GetRoute()->GetWait(0), 40);
  EXPECT_EQ(ship->GetRoute()->GetWait(1), 120);
  EXPECT_TRUE(ship->SetRouteWait(10));
  EXPECT_EQ(ship->GetRoute()->GetWait(1), 10) << "the last point's wait";
  EXPECT_EQ(ship->GetRoute()->GetWait(0), 40);
}

TEST(MobileObject, SectionDamageSpreadsAlongTheNeighbourRow) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);  // hull level 0
  // The reference writes straight into the live hull, so each assignment below sets up a fresh
  // starting state for the next hit.
  auto& s = ship->GetHull()->sections;
  // 38-gunner of nation 0: strength 65; damage 13 takes 1.3 x 13 / 65 = 0.26.
  EXPECT_TRUE(ship->DamageSection(2, 13, {}));
  EXPECT_NEAR(s[2], 0.74, 1e-12);
  // A section at 0.1 that loses 0.3 passes the 0.2 on to section 1, its first neighbour.
  s = {0.1, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  // Damage 15 takes 1.3 x 15 / 65 = 0.3. Section 0 can give only 0.1 of it and stops at zero; the
  // other 0.2 brings section 1 from 0.5 to 0.3.
  EXPECT_TRUE(ship->DamageSection(0, 15, {}));
  EXPECT_NEAR(s[0], 0.0, 1e-12);
  EXPECT_NEAR(s[1], 0.3, 1e-12);
  // Neighbours already gone are skipped.
  s = {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0};
  // Sections 0, 1 and 2 are empty, so the whole 0.3 travels along the row to section 3 and leaves
  // 0.5 - 0.3 = 0.2.
  EXPECT_TRUE(ship->DamageSection(0, 15, {}));
  EXPECT_NEAR(s[3], 0.2, 1e-12) << "row 0 runs 1 2 3 ...";
  // With nothing left to take the damage the call returns false and no section drops below zero.
  // An index outside 0 to 7 gets the same false, so the result alone does not tell a lost hull
  // from a bad section.
  s.fill(0.0);
  EXPECT_FALSE(ship->DamageSection(4, 1, {})) << "the hull is gone";
  for (double v : s) EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(ship->DamageSection(8, 1, {})) << "no ninth section";
  EXPECT_FALSE(ship->DamageSection(-1, 1, {}));
  EXPECT_FALSE(ship->IsSteady());
  EXPECT_DOUBLE_EQ(ship->GetDamage(), 1.0);
}

TEST(MobileObject, TheCollisionResponseRecordsDamagesTurnsAndSetsTheVelocity) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  // The velocity (3, 4) has length 5 and is scaled to length 1, which gives (0.6, 0.8) with the
  // direction kept. It goes into both velocity and step.
  ship->ApplyCollision(7, 0.0, C2dVector(3.0, 4.0), 13, 5);
  EXPECT_EQ(ship->GetHull()->lastHitter, 7);
  EXPECT_NEAR(ship->GetHull()->sections[5], 0.74, 1e-12);
  EXPECT_DOUBLE_EQ(ship->GetKinematics()->velocity.x, 0.6) << "cut to length 1";
  EXPECT_DOUBLE_EQ(ship->GetKinematics()->step.y, 0.8);
  // A velocity shorter than 1 is stored as it is, and it replaces the old one: x becomes 0.1, not
  // 0.7.
  ship->ApplyCollision(9, 0.0, C2dVector(0.1, 0.0), 0, 2);
  EXPECT_EQ(ship->GetHull()->lastHitter, 7) << "no damage, no new hitter";
  EXPECT_DOUBLE_EQ(ship->GetKinematics()->velocity.x, 0.1);
}

TEST(MobileObject, HullPointsWithoutComponentsLieSixtyFourUnitsNorthAndSouth) {
  SimWorld w;
  CMobileObject* m = w.AddMobile(kClass38Gunner, {1000, 1000});
  EXPECT_EQ(m->GetHullPoint(0), (IntPoint{1000, 936}));
  EXPECT_EQ(m->GetHullPoint(5), (IntPoint{1000, 1064}));
  EXPECT_EQ(m->GetOutlineSize().width, 1);
  ASSERT_TRUE(m->SetActiveByDistance(0));
  // The heading is pinned to 0 so that the points stay on x = 1000 and only y has to be checked.
  SimWorld::Turn(*m, 0.0);
  EXPECT_EQ(m->GetHullPoint(0), (IntPoint{1000, 980})) << "979.69 rounded";
  // The factor stretches the distance from the centre before rounding: point 0 lies 20.31 units
  // north, twice that is 40.62, and 1000 - 40.62 = 959.38 gives 959.
  EXPECT_EQ(m->GetHullPointToward(0, 2.0), (IntPoint{1000, 959}));
  EXPECT_EQ(m->GetTrialOutlinePoint(5), (IntPoint{1000, 1025}));
}

TEST(MobileObject, CargoItemsNeedComponentsOrAWakeUp) {
  SimWorld w;
  CMobileObject* m = w.AddMobile(kClass38Gunner, {1000, 1000});
  // The last argument decides whether a sleeping object is woken for the item. Without it the item
  // is dropped, not kept for later: had both lots counted, the value below would be floor((1000 +
  // 1) x 0.5) = 500.
  m->AddCargoItem(33, 500.0f, 1, 1, false);
  EXPECT_FALSE(m->HasCargoItem(33)) << "asleep: no cargo to add to";
  m->AddCargoItem(33, 500.0f, 1, 1, true);
  EXPECT_TRUE(m->HasCargoItem(33));
  EXPECT_NE(m->GetFlags() & mobileflag::kAlwaysAwake, 0);
  EXPECT_EQ(m->GetValue(), 250u) << "floor((500 + 1) x 0.5)";
}

TEST(MobileObject, SailValuesComeFromTheSailsOfSailingShipsOnly) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  ship->GetSails().SetSailSetting(0.5);
  // 0.5 x 13 = 6.5 is cut to 6 steps, while the setting itself keeps its exact 0.5.
  EXPECT_EQ(ship->GetSailSteps(), 6) << "whole thirteenths";
  EXPECT_DOUBLE_EQ(ship->GetSailSetting(), 0.5);
  CMobileObject whale(0, kClassWhaleLarge, 1, 1, true);
  EXPECT_EQ(whale.GetSailSteps(), 13);
  EXPECT_EQ(whale.GetSailSetting(), 1.0);
  // Having sails depends on the type of the object, not on its class code. Without them it reports
  // full sail, 13 steps and 1.0, so callers need no special case.
  CMobileObject plain(1, kClass38Gunner, 1, 1, true);
  EXPECT_EQ(plain.GetSailSteps(), 13) << "a ship's class code on an object without sails";
  EXPECT_EQ(plain.GetSailSetting(), 1.0);
  EXPECT_EQ(plain.AsSailingShip(), nullptr);
  EXPECT_EQ(ship->AsSailingShip(), ship);
}

TEST(MobileObject, TheStateReportNamesPositionHeadingAndHull) {
  SimWorld w;
  CMobileShip* ship = w.AddShip(kClass38Gunner, {1000, 2000}, 90.0, 0, false);
  // SetName stores the text as it stands, while SetCaptainName may add a prefix or substitute a
  // name.
  ship->SetName("Captain Wren");
  ship->GetGuns().shotsFired = 12;
  // The hull's hits supply the ShotsHit figure of the report, and the guns' counter supplies
  // ShotsFired. The two different values would reveal a mix-up.
  ship->GetHull()->hits = 3;
  EXPECT_EQ(ship->FormatStateDump(),
            "Mobile #0, Captain Wren\n  ( 1000.00,  2000.00)   Head=   90.000   Rudder=   0.0000   Hull=   1.0000"
            "   Sail=   1.0000   Guns=   1.0000\n   ShotsFired = 12, ShotsHit = 3\n");
}

TEST(MobileObject, EngagementNeedsATargetShipWithinTheEngageRange) {
  SimWorld w;
  CMobileShip* hunter = w.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 1);
  CMobileShip* prey = w.AddShip(kClass38Gunner, {1600, 1000}, 0.0, 0, false);
  EXPECT_EQ(hunter->GetEngagementState(), 3);
  hunter->GetBehavior()->SetTarget(prey->GetId(), false, 0);
  EXPECT_EQ(hunter->GetEngagementState(), 4) << "600 units, within 640";
  // At 700 units the prey is beyond 640 and the state falls back to 3, although the target is
  // still set.
  SimWorld::Place(*prey, {1700, 1000});
  EXPECT_EQ(hunter->GetEngagementState(), 3);
  EXPECT_EQ(prey->GetEngagementState(), 3) << "a human-controlled ship is never engaged";
  // No mobile has the id 77. Asking for the state has a side effect here: besides the answer 3,
  // the behavior's target is back at kNoMobile afterwards.
  hunter->GetBehavior()->SetTarget(77, false, 0);
  EXPECT_EQ(hunter->GetEngagementState(), 3);
  EXPECT_EQ(hunter->GetBehavior()->GetTargetId(), kNoMobile) << "a stale id is reset";
}

}  // namespace
