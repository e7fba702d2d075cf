// The mobile container: ids and registration, the sorted active set, waking and sleeping by
// distance, removal (also while a pass walks the slots), and the network active set.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Viewport.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimWorld;

// Runs each test against a fresh SimWorld and the container inside it. Tests register sleeping
// ships, move them with Place, then call RebuildActiveSet, or SortActiveEntries followed by
// FillActiveSet, and compare the slots with the expected ids. Moving a ship does not reorder
// anything by itself, so a test that expects a new order has to sort before it fills.
struct ContainerFixture : ::testing::Test {
  SimWorld w;
  // Bound to the container that w owns, so w must stay declared above it: members are initialised
  // in declaration order.
  CMobileContainer& c = *w.container;

  // A ship registered asleep, as the factories leave it.
  CMobileShip* Asleep(int32_t classCode, IntPoint at, uint32_t reach = 1, int32_t nation = 0, uint8_t level = 2) {
    // NewId uses up the next number on each call, so the order of the Asleep calls in a test fixes
    // the ids: the first ship gets 0, the second 1.
    return w.Register(new CMobileShip("Captain Test", "Test", c.NewId(), classCode, reach, level, true, nation), at);
  }

  // Empty slots are skipped, so the result shows order but hides gaps. A test that cares about
  // gaps has to look at GetActiveEntry or FilledSlots as well.
  std::vector<uint16_t> ActiveIds() const {
    std::vector<uint16_t> ids;
    for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot)
      if (const CMobileObject* m = c.GetActiveMobile(slot)) ids.push_back(m->GetId());
    return ids;
  }

  int FilledSlots() const {
    int n = 0;
    for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) n += c.GetActiveEntry(slot) != nullptr ? 1 : 0;
    return n;
  }
};

TEST_F(ContainerFixture, IdsFollowCreationOrderAndAreNeverHandedOutAgain) {
  CMobileShip* a = Asleep(kClass38Gunner, {100, 100});
  EXPECT_EQ(a->GetId(), 0);
  // Uses up id 1 without creating a mobile, which is why b gets 2 and looking up 1 gives null.
  c.ReserveId();  // a mission ship that is not created keeps its number
  CMobileShip* b = Asleep(kClass38Gunner, {200, 100});
  EXPECT_EQ(b->GetId(), 2);
  EXPECT_EQ(c.GetMobile(1), nullptr);
  EXPECT_EQ(c.GetMobile(2), b);
  // 0x10002 is cut to its low 16 bits, 0x0002, and so finds the same ship as id 2.
  EXPECT_EQ(c.GetMobile(0x10000u + 2), b) << "ids are the low 16 bits";
  EXPECT_EQ(c.GetMobile(3), nullptr) << "an id at the table's size";
  EXPECT_EQ(c.GetMobile(0xFFFF), nullptr);
  // The removal frees b, so the lines below use the literal id 2 and no longer touch the pointer.
  EXPECT_TRUE(c.RemoveMobile(b->GetId()));
  EXPECT_EQ(c.GetMobile(2), nullptr);
  EXPECT_FALSE(c.RemoveMobile(2)) << "gone already";
  EXPECT_FALSE(c.DeleteMobile(77));
  EXPECT_FALSE(c.UnregisterMobile(77));
  ASSERT_NE(c.GetMobile(3), nullptr);
  EXPECT_EQ(c.GetMobile(3)->GetClassCode(), kClassLaunch) << "the removed ship's survivors took the next id";
  EXPECT_EQ(Asleep(kClass38Gunner, {300, 100})->GetId(), 4) << "the removed id is not reused";
  // Ids 0 to 4 were used: a, the reserved number, b, the launch and the last ship. The count
  // includes the reserved and the removed id.
  EXPECT_EQ(c.GetIdCount(), 5);
}

TEST_F(ContainerFixture, RegistrationTakesTheFirstEmptyEntryThenAppends) {
  // Makes two null entries. The first two ships fill them without growing the list, and only the
  // third is appended, taking the size from 2 to 3.
  c.ReserveSlots(2);
  ASSERT_EQ(c.GetEntries()->GetSize(), 2);
  EXPECT_EQ(c.GetEntries()->GetAt(0), nullptr);
  CMobileShip* a = Asleep(kClass38Gunner, {100, 100});
  CMobileShip* b = Asleep(kClass38Gunner, {200, 100});
  CMobileShip* d = Asleep(kClass38Gunner, {300, 100});
  ASSERT_EQ(c.GetEntries()->GetSize(), 3);
  EXPECT_EQ(c.GetEntries()->GetAt(0)->mobile, a);
  EXPECT_EQ(c.GetEntries()->GetAt(1)->mobile, b);
  EXPECT_EQ(c.GetEntries()->GetAt(2)->mobile, d);
  // The key is not a measured distance yet. It holds half the world's width until a sort computes
  // the real one.
  EXPECT_EQ(c.GetEntries()->GetAt(2)->key, static_cast<uint32_t>(SimWorld::kWidth / 2)) << "a new entry's key";
}

TEST_F(ContainerFixture, MobilesWithoutAnIdOfTheirOwnAreRefused) {
  CMobileShip* a = Asleep(kClass38Gunner, {100, 100});
  // A refused mobile stays with the caller, so the test holds both in unique_ptr; the container
  // would not free them.
  auto twin = std::make_unique<CMobileObject>(a->GetId(), kClassWhaleLarge, 1, 1, true);
  EXPECT_FALSE(c.AddMobile(twin.get()));
  auto nobody = std::make_unique<CMobileObject>(kNoMobile, kClassWhaleLarge, 1, 1, true);
  EXPECT_FALSE(c.AddMobile(nobody.get()));
  EXPECT_FALSE(c.AddMobile(nullptr));
  // The refused twin must not have displaced a in the look-up table, nor left an entry behind in
  // the list.
  EXPECT_EQ(c.GetMobile(a->GetId()), a);
  EXPECT_EQ(c.GetEntries()->GetSize(), 1);
}

// The ships are registered in an order unlike the expected one: far 0, near 1, middle 2, player 3.
// With distances of 700, 100, 400 and 0 the slots must read 3, 1, 2, 0, which neither id order nor
// registration order would give.
TEST_F(ContainerFixture, TheActiveSetHoldsThePlayersShipFirstThenTheNearest) {
  CMobileShip* far = Asleep(kClass38Gunner, {1700, 1000});
  CMobileShip* near = Asleep(kClass38Gunner, {1100, 1000});
  CMobileShip* middle = Asleep(kClass38Gunner, {1000, 1400});
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  w.MakePlayer(player);
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_EQ(c.GetEntries()->GetAt(0)->mobile, player);
  EXPECT_EQ(c.GetEntries()->GetAt(0)->key, 0u);
  // The far one (700 units) lies inside its own wake range of 868.
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{player->GetId(), near->GetId(), middle->GetId(), far->GetId()}));
  // ActiveIds skips gaps, so this count only rules out extra entries in the set; the order of the
  // four comes from the check above.
  EXPECT_EQ(FilledSlots(), 4) << "the empty slots follow the filled ones";
  EXPECT_TRUE(near->HasComponents()) << "admitted mobiles are awake";
}

TEST_F(ContainerFixture, WithOnlyThePlayersShipTheOtherSlotsAreEmpty) {
  w.MakePlayer(Asleep(kClass38Gunner, {1000, 1000}));
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_NE(c.GetActiveEntry(0), nullptr);
  for (int slot = 1; slot < CMobileContainer::kActiveSlots; ++slot) EXPECT_EQ(c.GetActiveEntry(slot), nullptr);
}

TEST_F(ContainerFixture, RebuildFailsWithoutAPlayersShipOrEntries) {
  // The two failures have separate causes. First the list is empty; then it holds a ship, but none
  // has been made the player's.
  EXPECT_FALSE(c.RebuildActiveSet()) << "no entry at all";
  Asleep(kClass38Gunner, {1000, 1000});
  EXPECT_FALSE(c.RebuildActiveSet()) << "no player's ship";
}

// East, west and north all lie 300 units from the player, so only a stable sort keeps them in
// registration order.
TEST_F(ContainerFixture, EqualDistancesKeepTheirOrderAcrossSorts) {
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  CMobileShip* east = Asleep(kClass38Gunner, {1300, 1000});
  CMobileShip* west = Asleep(kClass38Gunner, {700, 1000});
  CMobileShip* north = Asleep(kClass38Gunner, {1000, 700});
  w.MakePlayer(player);
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{0, east->GetId(), west->GetId(), north->GetId()}));
  // West is now 250 away and moves to the front. East and north still tie at 300 and must keep
  // their order through this second sort too.
  SimWorld::Place(*west, {1000, 1250});  // now nearer than the others
  ASSERT_TRUE(c.SortActiveEntries());
  ASSERT_TRUE(c.FillActiveSet());
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{0, west->GetId(), east->GetId(), north->GetId()}));
}

// The distances from the player are 0, 1000, 4096 and 4097, at indices 0 to 3. The last near index
// is therefore 2: a key of 4096 still counts as near, 4097 does not.
TEST_F(ContainerFixture, TheNearRadiusEndsBeforeTheFirstKeyOf4097) {
  w.MakePlayer(Asleep(kClass38Gunner, {1000, 1000}));
  Asleep(kClass38Gunner, {1000, 2000});
  CMobileShip* at4096 = Asleep(kClass38Gunner, {1000, 5096});
  Asleep(kClass38Gunner, {1000, 5097});
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_EQ(c.GetEntries()->GetAt(2)->mobile, at4096);
  EXPECT_EQ(c.GetEntries()->GetAt(2)->key, 4096u);
  EXPECT_EQ(c.GetLastNearIndex(), 2);
  // All entries near: the index keeps its last value.
  c.RemoveMobile(3);
  SimWorld::Place(*c.GetEntries()->GetAt(2)->mobile, {1000, 1500});
  ASSERT_TRUE(c.SortActiveEntries());
  ASSERT_TRUE(c.FillActiveSet());
  EXPECT_EQ(c.GetLastNearIndex(), 2);
}

TEST(WakeRange, FollowsReachAndClass) {
  SimWorld w;
  // The range depends on both values: at reach 1 a 120-gunner gets 1024 but a 38-gunner only 868,
  // and the 38-gunner needs reach 2 to get 1024.
  struct Case {
    int32_t classCode;
    uint32_t reach;
    uint16_t range;
  } cases[] = {
      {kClass120Gunner, 0, 1024}, {kClass120Gunner, 1, 1024}, {kClass74Gunner, 4, 4096}, {kClass100Gunner, 5, 4096},
      {kClass38Gunner, 0, 868},   {kClass38Gunner, 1, 868},   {kClass38Gunner, 2, 1024}, {kClassWhaleLarge, 5, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classCode << "/" << c.reach);
    CMobileObject m(0, c.classCode, c.reach, 0, true);
    EXPECT_EQ(m.GetWakeRange(), c.range);
    // GetReach gives one less than the constructor was passed, except that 0 stays 0: 5 reads back
    // as 4, and both 1 and 0 as 0.
    EXPECT_EQ(m.GetReach(), c.reach == 0 ? 0 : static_cast<int32_t>(c.reach) - 1);
    // The comparison is strict. With a range of 868, key 868 leaves the mobile asleep and key 867
    // wakes it. The refusal is checked first, before the mobile has ever been awake.
    EXPECT_FALSE(m.SetActiveByDistance(c.range)) << "a key equal to the range is out of range";
    EXPECT_TRUE(m.SetActiveByDistance(c.range - 1u));
    EXPECT_TRUE(m.HasComponents());
  }
}

TEST_F(ContainerFixture, SleepFreesTheComponentsAndWakingMakesThemAnew) {
  // AI level 4 never starts battered, so a fresh hull is whole.
  CMobileShip* ship = Asleep(kClass38Gunner, {1000, 1000}, 1, 0, 4);
  ASSERT_TRUE(ship->SetActiveByDistance(0));
  // The damage is there to be lost. If sleeping kept the old hull, the section would still read
  // 0.25 and the hits 4 after waking.
  ship->GetHull()->sections[3] = 0.25;
  ship->GetHull()->hits = 4;
  // 5000 is far beyond this ship's range of 868, so the call puts it to sleep. From here until the
  // next wake GetHull returns null and must not be dereferenced.
  EXPECT_FALSE(ship->SetActiveByDistance(5000));
  EXPECT_FALSE(ship->HasComponents());
  EXPECT_EQ(ship->GetHull(), nullptr);
  EXPECT_EQ(c.GetMobile(ship->GetId()), ship) << "a ship only sleeps";
  ASSERT_TRUE(ship->SetActiveByDistance(10));
  EXPECT_EQ(ship->GetHull()->sections[3], 1.0);
  EXPECT_EQ(ship->GetHull()->hits, 0);
  EXPECT_NE(ship->GetCargo(), nullptr);
  EXPECT_NE(ship->GetCrew(), nullptr);
}

// The distance 2000 lies between the two ranges, 1024 and 4096, so the answer shows which of them
// is in force.
TEST_F(ContainerFixture, AfterFourHundredAndEightyTicksAwakeTheRangeFallsBackTo1024) {
  CMobileShip* ship = Asleep(kClass100Gunner, {1000, 1000}, 5);
  ASSERT_EQ(ship->GetWakeRange(), 4096);
  ASSERT_TRUE(ship->SetActiveByDistance(0));
  for (int i = 0; i < 480; ++i) ship->Move();
  EXPECT_TRUE(ship->SetActiveByDistance(2000)) << "480 ticks are not yet more than 480";
  // Tick 481 is the first past the limit. The wake check after tick 480 does not restart the
  // count, or this single Move would not be enough.
  ship->Move();
  EXPECT_FALSE(ship->SetActiveByDistance(2000));
  ship->SetFlags(mobileflag::kAlwaysAwake);
  // The ship is asleep at this point, so the flag does more than keep a mobile awake: it also
  // wakes one, even at the largest possible key.
  EXPECT_TRUE(ship->SetActiveByDistance(0xFFFFFFFFu)) << "always awake ignores distance";
}

TEST_F(ContainerFixture, WhalesIcebergsAndFlaggedMobilesAreRemovedWhenTheyFallAsleep) {
  // The 38-gunner appears twice to show that the flag alone decides its removal; whales and
  // icebergs go without it.
  struct Case {
    int32_t classCode;
    uint8_t extraFlags;
    bool removed;
  } cases[] = {
      {kClassWhaleLarge, 0, true},  {kClassIcebergSmall, 0, true}, {kClassCanoe, 0, false},
      {kClassLaunch, 0, false},     {kClass38Gunner, 0, false},    {kClass38Gunner, mobileflag::kRemoveWhenAsleep, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.classCode);
    CMobileObject* m = w.AddMobile(k.classCode, {1000, 1000});
    // Read before the mobile falls asleep, because the removed kinds are deleted by that call and
    // m then dangles.
    const uint16_t id = m->GetId();
    m->SetFlags(k.extraFlags);
    ASSERT_TRUE(m->SetActiveByDistance(0));
    // The mobile must be woken first, since removal belongs to the step from awake to asleep. 9000
    // lies past 4096, the widest range these tests expect.
    EXPECT_FALSE(m->SetActiveByDistance(9000));
    EXPECT_EQ(c.GetMobile(id) == nullptr, k.removed);
  }
}

TEST_F(ContainerFixture, AFillDoesNotSkipTheEntryAfterAWhaleThatLeft) {
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  w.MakePlayer(player);
  CMobileObject* whale = w.AddMobile(kClassWhaleLarge, {1100, 1000});
  CMobileShip* behind = Asleep(kClass38Gunner, {1300, 1000}, 3);  // wake range 1408
  CMobileObject* whale2 = w.AddMobile(kClassWhaleSmall, {1400, 1000});
  CMobileShip* last = Asleep(kClass38Gunner, {1500, 1000}, 3);
  ASSERT_TRUE(c.RebuildActiveSet());
  ASSERT_EQ(FilledSlots(), 5);
  // Both ids are saved now because the fill below deletes the whales.
  const uint16_t whaleId = whale->GetId();
  const uint16_t whale2Id = whale2->GetId();
  // Each whale now lies beyond its range of 868 but sorts just before a ship that stays.
  SimWorld::Place(*whale, {1000, 1900});
  SimWorld::Place(*behind, {1000, 1950});
  SimWorld::Place(*whale2, {1000, 2000});
  SimWorld::Place(*last, {1000, 2100});
  // The sorted distances are player 0, whale 900, behind 950, whale2 1000 and last 1100. When a
  // whale at index 1 is removed during the fill, behind moves down into index 1, so the pass has
  // to look at that index again or it would miss the ship.
  ASSERT_TRUE(c.SortActiveEntries());
  ASSERT_TRUE(c.FillActiveSet());
  EXPECT_EQ(c.GetMobile(whaleId), nullptr);
  EXPECT_EQ(c.GetMobile(whale2Id), nullptr);
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{player->GetId(), behind->GetId(), last->GetId()}));
  // Five entries less two whales. An index saved before the removals could point past the end,
  // hence the check on the near index below.
  EXPECT_EQ(c.GetEntries()->GetSize(), 3);
  EXPECT_LE(c.GetLastNearIndex(), 2) << "the near index stays inside the shrunken list";
}

TEST_F(ContainerFixture, RemovalTellsTheGameAndClearsThePlayersShip) {
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  CMobileShip* other = Asleep(kClass38Gunner, {1100, 1000});
  w.MakePlayer(player);
  CViewport& view = *w.game.MainViewport();
  view.Follow(player->GetId());
  // Fills slot 0 with the player and slot 1 with other, so the null checks below prove that
  // removal emptied slots that were in use.
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_TRUE(c.RemoveMobile(player->GetId()));
  EXPECT_EQ(w.game.PlayerMobile(), nullptr);
  EXPECT_EQ(view.TrackedId(), kNoMobile) << "the view stops following the removed ship";
  EXPECT_FALSE(view.Enabled());
  EXPECT_EQ(c.GetActiveMobile(0), nullptr);
  // Taken out without deleting: the mobile is the caller's again.
  ASSERT_TRUE(c.UnregisterMobile(other->GetId()));
  EXPECT_EQ(c.GetMobile(other->GetId()), nullptr);
  EXPECT_EQ(c.GetActiveMobile(1), nullptr);
  EXPECT_EQ(other->GetId(), 1) << "still alive";
  delete other;
}

TEST_F(ContainerFixture, AMobileFlaggedToGoIsRemovedUnupdatedAndTheSetIsResortedAtOnce) {
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  w.MakePlayer(player);
  auto* doomed = w.AddDrivenShip(kClass38Gunner, {1200, 1000}, 90.0, 1.0);
  CMobileShip* b = Asleep(kClass38Gunner, {1000, 1300});
  CMobileShip* d = Asleep(kClass38Gunner, {1000, 1500});
  ASSERT_TRUE(c.RebuildActiveSet());
  // Regular sorts fall on ticks that are multiples of 4. Starting at 2 makes the first tick 3, so
  // a new order there can only come from the removal.
  w.mission->tickCounter = 2;  // the next tick is 3: no regular re-sort
  SimWorld::Place(*d, {1000, 1100});  // would come first after a sort
  const uint16_t doomedId = doomed->GetId();
  doomed->SetLaunch(nullptr);  // no survivors' boat to sort in
  doomed->SetFlags(mobileflag::kPendingRemoval);
  w.mission->MissionTick();
  EXPECT_EQ(c.GetMobile(doomedId), nullptr);
  // d is now 100 units away and b 300, so d leads. Without the sort after the removal, b would
  // still come first from the rebuild.
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{player->GetId(), d->GetId(), b->GetId()}));
  // Without a removal, ticks that are not multiples of 4 leave the order alone.
  SimWorld::Place(*b, {1000, 1050});
  w.mission->MissionTick();  // tick 4: re-sorted
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{player->GetId(), b->GetId(), d->GetId()}));
  // d is 40 units away and b 50, so a sort would swap them; the unchanged order shows that tick 5
  // did none.
  SimWorld::Place(*d, {1040, 1000});  // nearer than b, clear of the player's hull
  w.mission->MissionTick();  // tick 5: not re-sorted
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{player->GetId(), b->GetId(), d->GetId()}));
}

TEST_F(ContainerFixture, TwoRemovalsInOnePassLeaveNoStaleSlot) {
  CMobileShip* player = Asleep(kClass38Gunner, {1000, 1000});
  w.MakePlayer(player);
  std::vector<CMobileShip*> ships;
  for (int i = 1; i <= 6; ++i) ships.push_back(Asleep(kClass38Gunner, {1000 + 60 * i, 1000}));
  ASSERT_TRUE(c.RebuildActiveSet());
  // These sit in slots 2, 3 and 6. The neighbouring pair catches a pass that skips the slot after
  // a removal, and the last ship catches a stale slot at the tail.
  for (CMobileShip* doomed : {ships[1], ships[2], ships[5]}) {
    doomed->SetLaunch(nullptr);  // no survivors' boats to sort in
    doomed->SetFlags(mobileflag::kPendingRemoval);
  }
  ASSERT_TRUE(c.UpdateMobiles());
  // Of ids 0 to 6, ids 2, 3 and 6 are gone, which leaves 0, 1, 4 and 5 with no slot still naming a
  // removed ship.
  EXPECT_EQ(ActiveIds(), (std::vector<uint16_t>{0, ships[0]->GetId(), ships[3]->GetId(), ships[4]->GetId()}));
  EXPECT_EQ(c.GetEntries()->GetSize(), 4);
}

TEST(NetworkActiveSet, SlotsFollowIdsAndStopAtTheFirstGap) {
  SimWorld w;
  w.game.Rules().networkGame = true;
  CMobileContainer& c = *w.container;
  for (int i = 0; i < 2; ++i) w.AddMobile(kClass38Gunner, {1000 + 100 * i, 1000});
  c.ReserveId();  // id 2 unused
  CMobileObject* fourth = w.AddMobile(kClass38Gunner, {1500, 1000});
  ASSERT_EQ(fourth->GetId(), 3);
  // Succeeds although no player's ship was set, unlike the single-player rebuild. The network set
  // goes by id and needs no ship to measure from.
  ASSERT_TRUE(c.RebuildActiveSet());
  EXPECT_EQ(c.GetActiveMobile(0), c.GetMobile(0));
  EXPECT_EQ(c.GetActiveMobile(1), c.GetMobile(1));
  // The fourth ship is registered and close by, but the set ends at the unused id 2. Id 3
  // therefore gets no slot and is not woken.
  for (int slot = 2; slot < CMobileContainer::kActiveSlots; ++slot) EXPECT_EQ(c.GetActiveEntry(slot), nullptr);
  EXPECT_TRUE(c.GetMobile(0)->HasComponents());
  EXPECT_FALSE(fourth->HasComponents());
}

TEST(NetworkActiveSet, AtMostFortyEightSlotsAndTheNearIndexStaysInTheList) {
  SimWorld w;
  w.game.Rules().networkGame = true;
  CMobileContainer& c = *w.container;
  for (int i = 0; i < 60; ++i) w.AddMobile(kClass38Gunner, {100 + 100 * (i % 30), 1000 + 100 * (i / 30)});
  // The table now covers 75 ids while the list holds 60 entries, so an index taken from the
  // table's size would run past the list.
  for (int i = 0; i < 15; ++i) c.ReserveId();  // the look-up table outgrows the entry list
  ASSERT_TRUE(c.RebuildActiveSet());
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) EXPECT_EQ(c.GetActiveMobile(slot), c.GetMobile(slot));
  EXPECT_FALSE(c.GetMobile(50)->HasComponents()) << "ids past the active set are never active";
  // 59 is the last valid index of the 60 entries, not 74, the last id in the table.
  EXPECT_EQ(c.GetLastNearIndex(), 59);
  // The order of the entries is the same on every peer: the registration order.
  for (int32_t i = 0; i < c.GetEntries()->GetSize(); ++i) EXPECT_EQ(c.GetEntries()->GetAt(i)->mobile->GetId(), i);
}

TEST(NetworkRemoval, WithoutAShipOfHisOwnTheLocalPlayerWatchesTheSinker) {
  SimWorld w;
  w.game.Rules().networkGame = true;
  w.game.Rules().removalRules = 1;
  CMobileContainer& c = *w.container;
  CMobileObject* sunk = w.AddMobile(kClass38Gunner, {1000, 1000});
  CMobileObject* sinker = w.AddMobile(kClass38Gunner, {1100, 1000});
  CMobileObject* unclaimed = w.AddMobile(kClass38Gunner, {1200, 1000});
  // Wakes the ships, so that sunk has a hull in which the last hitter can be recorded; a sleeping
  // ship's hull is null.
  ASSERT_TRUE(c.RebuildActiveSet());
  sunk->GetHull()->lastHitter = sinker->GetId();
  CViewport& main = *w.game.MainViewport();
  CViewport& chart = *w.game.SecondViewport();
  main.SetTrackedId(sunk->GetId());
  chart.SetTrackedId(sunk->GetId());
  // A precondition of the case: the views pass to the sinker because the local player has no ship
  // of his own.
  ASSERT_EQ(w.game.PlayerMobile(), nullptr);
  EXPECT_TRUE(c.RemoveMobile(sunk->GetId()));
  EXPECT_EQ(c.GetMobile(0), nullptr);
  EXPECT_EQ(main.TrackedId(), sinker->GetId());
  EXPECT_EQ(chart.TrackedId(), sinker->GetId());
  // The sea view is told separately from the two viewports, so all three have to change together.
  EXPECT_EQ(w.windows.SeaView()->followedId, sinker->GetId());
  // A ship that nobody hit leaves the views where they are.
  const uint16_t unclaimedId = unclaimed->GetId();
  main.SetTrackedId(unclaimedId);
  EXPECT_TRUE(c.RemoveMobile(unclaimedId));
  // The id no longer belongs to a registered mobile, yet the view keeps it. Code that reads
  // TrackedId must expect the look-up to return null.
  EXPECT_EQ(main.TrackedId(), unclaimedId);
  EXPECT_EQ(w.windows.SeaView()->followedId, sinker->GetId());
}

TEST(NetworkRemoval, WithoutRemovalRulesASunkShipIsRespawnedInstead) {
  SimWorld w;
  w.game.Rules().networkGame = true;
  w.game.Rules().removalRules = 0;
  CMobileContainer& c = *w.container;
  CMobileObject* ship = w.AddMobile(kClass38Gunner, {1000, 1000});
  ASSERT_TRUE(c.RebuildActiveSet());
  ASSERT_TRUE(ship->IsAiControlled());
  // A true result does not mean the mobile is gone. Here the same object stays registered under
  // its id, so the pointer remains valid, unlike after a removal under removal rules.
  EXPECT_TRUE(c.RemoveMobile(ship->GetId()));
  EXPECT_EQ(c.GetMobile(ship->GetId()), ship) << "still registered";
  EXPECT_FALSE(ship->IsAiControlled()) << "back as a human-controlled ship";
  EXPECT_TRUE(ship->HasComponents());
}

TEST(NetworkActiveSet, ALaunchJoinsTheFirstFreeSlotAtOnce) {
  SimWorld w;
  w.game.Rules().networkGame = true;
  CMobileContainer& c = *w.container;
  w.AddMobile(kClass38Gunner, {1000, 1000});
  w.AddMobile(kClass38Gunner, {1100, 1000});
  ASSERT_TRUE(c.RebuildActiveSet());
  auto* launch = new CLaunch("Captain Boat", c.NewId(), true, 0);
  // Set before Register, because registering already places the launch in the active set.
  launch->SetLaunchState(kLaunchLifeboat);
  w.Register(launch, {1200, 1000});
  // No rebuild runs in between. Ids 0 and 1 hold the first two slots, so the launch with id 2
  // takes slot 2 during registration itself.
  EXPECT_EQ(c.GetActiveMobile(2), launch);
}

// The distances to the escort are 500 for sameFar, 10 for otherNation and 100 for both tied ships.
// The nearest is ruled out by its nation, so the choice falls between the two at 100.
TEST_F(ContainerFixture, FollowingTheNearestMerchantOfTheSameNation) {
  CMobileShip* escort = Asleep(kClass38Gunner, {1000, 1000}, 1, 1);
  auto* sameFar = w.Register(new CMobileWithSails("c", "s", c.NewId(), kClassMerchantLarge, 1, 2, true, 1), IntPoint{1500, 1000});
  auto* otherNation = w.Register(new CMobileWithSails("c", "s", c.NewId(), kClassMerchantSmall, 1, 2, true, 2), IntPoint{1010, 1000});
  auto* tieLow = w.Register(new CMobileWithSails("c", "s", c.NewId(), kClassMerchantSmall, 1, 2, true, 1), IntPoint{1100, 1000});
  // The false argument makes this merchant human-controlled, which leads to the always-awake flag
  // checked below.
  auto* tieHigh = w.Register(new CMobileWithSails("c", "s", c.NewId(), kClassMerchantSmall, 1, 2, false, 1), IntPoint{900, 1000});
  (void)sameFar;
  (void)otherNation;
  (void)tieLow;
  ASSERT_TRUE(c.FollowNearestMerchant(escort->GetId()));
  EXPECT_EQ(escort->GetFollowId(), tieHigh->GetId()) << "a tie keeps the higher id";
  EXPECT_NE(escort->GetFlags() & mobileflag::kAlwaysAwake, 0) << "following a human-controlled merchant keeps it awake";
  EXPECT_TRUE(escort->HasComponents());
  // An id that no mobile has gives false and is not an error.
  EXPECT_FALSE(c.FollowNearestMerchant(999));
}

// The merchant is 50 units away and shares nation 0 with the escort, so its id of 0 is the one
// thing that keeps it from being followed.
TEST_F(ContainerFixture, AMerchantOfIdZeroIsNeverFollowed) {
  w.Register(new CMobileWithSails("c", "s", c.NewId(), kClassMerchantLarge, 1, 2, true, 0), IntPoint{1000, 1000});
  CMobileShip* escort = Asleep(kClass38Gunner, {1050, 1000});
  EXPECT_FALSE(c.FollowNearestMerchant(escort->GetId()));
  EXPECT_EQ(escort->GetFollowId(), kNoMobile);
}

TEST_F(ContainerFixture, SailingShipsAreCountedAmongTheFirstFortyEightEntries) {
  for (int i = 0; i < 50; ++i) Asleep(kClass38Gunner, {100 + 10 * i, 100});
  w.AddMobile(kClassWhaleLarge, {500, 500});
  // The 50 sailing ships come first in the list, so the count stops at 48 because of the limit.
  // The whale is entry 51 and lies beyond it.
  EXPECT_EQ(c.CountSailingShips(), 48u);
}

TEST(ContainerTables, MusketsFireOnFiveTicksOfSixteen) {
  std::vector<uint32_t> firing;
  for (uint32_t t = 0; t < 32; ++t)
    if (CMobileContainer::IsMusketTick(t)) firing.push_back(t);
  // Ticks 0, 2, 6, 8 and 10 fire, and the pattern repeats 16 later as 16, 18, 22, 24 and 26. Tick
  // 17 matches position 1, which does not fire.
  EXPECT_EQ(firing, (std::vector<uint32_t>{0, 2, 6, 8, 10, 16, 18, 22, 24, 26}));
  EXPECT_FALSE(CMobileContainer::IsMusketTick(17));
  EXPECT_FALSE(CMobileContainer::IsMusketTick(4));
}

TEST(ContainerTables, MassAndHullStrength) {
  // Strength depends on class and nation together: the 120-gunner has 135 for nation 5 but 120 for
  // nation 13. The unknown class 99 gives 0, while an unknown class's mass is 1.
  struct Strength {
    int32_t classCode, nation, strength;
  } strengths[] = {{kClass120Gunner, 5, 135}, {kClass10Gunner, 5, 35}, {kClassMerchantLarge, 11, 75},
                   {kClass120Gunner, 13, 120}, {kClass38Gunner, 1, 75}, {kClass18Gunner, 4, 30}, {99, 0, 0}};
  for (const Strength& s : strengths) EXPECT_EQ(CMobileContainer::GetHullStrength(s.classCode, s.nation), s.strength);
  EXPECT_EQ(CMobileContainer::GetClassMass(kClass120Gunner), 100);
  EXPECT_EQ(CMobileContainer::GetClassMass(kClassIcebergLarge), 125);
  EXPECT_EQ(CMobileContainer::GetClassMass(-1), 1) << "never a division by zero";
}

TEST(ContainerEffects, EachEffectIdPlaysItsFileAtItsPlaceThroughTheHost) {
  simtest::SimFixture f;
  CMobileContainer& c = f.mobiles;
  const DoublePoint at{120.5, 340.25};
  EXPECT_EQ(c.PlayEffect(17, at), 0) << "groups play nothing until the container is initialised";
  // The false result concerns the sailing tables only. The entry list exists afterwards and the
  // sounds play, as the checks below rely on.
  EXPECT_FALSE(c.Initialize()) << "no text archive: no sailing tables";
  ASSERT_NE(c.GetEntries(), nullptr);
  for (uint32_t id : {5u, 13u, 20u, 1000u}) EXPECT_EQ(c.PlayEffect(id, at), 0) << id;
  EXPECT_TRUE(f.host.sounds.empty()) << "ids without a sound ask for none";
  struct Case {
    uint32_t id;
    const char* file;  // a group plays one of its files; the recording host takes the first
  } cases[] = {{0, "Sounds\\Cannon_Fire_Hitting_Ship2.wav"}, {1, "Sounds\\Cannon_Fire_Hitting_Ship3.wav"},
               {16, "Sounds\\Land_Collision4.wav"},         {17, "Sounds\\Ship_Collision1.wav"},
               {18, "Sounds\\Musket_Fire1.wav"},            {19, "Sounds\\Ship_Sinking1.wav"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    // Emptied for each case, so that a size of 1 proves this id asked the host for exactly one
    // sound.
    f.host.sounds.clear();
    EXPECT_EQ(c.PlayEffect(k.id, at), 1);
    ASSERT_EQ(f.host.sounds.size(), 1u);
    EXPECT_EQ(f.host.sounds[0].file, k.file);
    EXPECT_TRUE(f.host.sounds[0].placed);
    EXPECT_EQ(f.host.sounds[0].at, at);
  }
  f.host.sounds.clear();
  // The second argument picks the file, 0.5 giving the medium sound and 0.9 the high one, and true
  // means unplaced. Id 10 has no gun sound, so three calls leave two recordings.
  EXPECT_EQ(c.PlayGunEffect(11, 0.5, true, at), 1);
  EXPECT_EQ(c.PlayGunEffect(11, 0.9, false, at), 1);
  EXPECT_EQ(c.PlayGunEffect(10, 0.5, true, at), 0);
  ASSERT_EQ(f.host.sounds.size(), 2u);
  EXPECT_EQ(f.host.sounds[0].file, "Sounds\\Cannon_eff_med0.wav");
  EXPECT_FALSE(f.host.sounds[0].placed) << "unplaced when asked so";
  EXPECT_EQ(f.host.sounds[1].file, "Sounds\\Cannon_eff_high0.wav");
  EXPECT_TRUE(f.host.sounds[1].placed);
  EXPECT_EQ(c.PlayEffectUnplaced(1), 1);
  EXPECT_EQ(c.PlayEffectUnplaced(2), 0);
  // Id 2 asked for nothing, so the last recording is still the one from id 1.
  EXPECT_EQ(f.host.sounds.back().file, "Sounds\\Cannon_Fire_Hitting_Ship3.wav");
  EXPECT_FLOAT_EQ(c.GetBaseFactor(7, kClass38Gunner, 1), 0.75f);
  // A zero base comes back as a tiny positive number, not as 0.
  EXPECT_FLOAT_EQ(c.GetBaseFactor(0, kClass38Gunner, 3), 1.1920929e-7f);
}

TEST(ContainerEffects, ARemovalTellsTheHostAndASunkShipsViewFollowsItsSinker) {
  simtest::SimFixture f;
  CMobileContainer& c = f.mobiles;
  CMobileObject* player = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0, 0, false);
  f.MakePlayer(player);
  CMobileObject* sunk = f.AddShip(kClass38Gunner, {1100, 1000}, 0.0);
  CMobileObject* sinker = f.AddShip(kClass38Gunner, {1200, 1000}, 0.0);
  ASSERT_TRUE(c.RebuildActiveSet());
  // Saved before the removals, after which the pointers to these ships must not be used.
  const uint16_t playerId = player->GetId(), sunkId = sunk->GetId();
  sunk->GetHull()->lastHitter = sinker->GetId();
  sunk->SetFlags(mobileflag::kPendingRemoval);
  c.UpdateMobiles();
  EXPECT_EQ(f.host.released, (std::vector<uint16_t>{sunkId})) << "its picture goes first";
  EXPECT_EQ(f.host.removed, (std::vector<uint16_t>{sunkId}));
  // The sinker is known here, since lastHitter was set, so the empty list comes from the game mode
  // and not from a missing hitter.
  EXPECT_TRUE(f.host.followed.empty()) << "single player: the views let go, they follow no sinker";
  EXPECT_TRUE(c.RemoveMobile(playerId));
  EXPECT_EQ(f.host.removed.back(), playerId);
  EXPECT_EQ(f.sim.player.mobile, nullptr) << "the player's ship is let go with it";

  // A network game with removal rules, whose local player has lost his ship and watches another.
  f.sim.rules = {true, 1, 0};
  CMobileObject* watched = f.AddShip(kClass38Gunner, {1300, 1000}, 0.0);
  watched->GetHull()->lastHitter = sinker->GetId();
  // The host has to name the watched ship before the removal, because the container switches the
  // view only if the ship being removed is the one viewed.
  f.host.viewedId = watched->GetId();
  EXPECT_TRUE(c.RemoveMobile(watched->GetId()));
  EXPECT_EQ(f.host.followed, (std::vector<uint16_t>{sinker->GetId()}));
  // The last notice is still the one for the player's ship, so this removal changed the view
  // without adding another.
  EXPECT_EQ(f.host.removed.back(), playerId) << "nobody's ship: no notice";
}

}  // namespace
