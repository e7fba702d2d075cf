// The ship record of the campaign carry-over file: what each kind of object writes, how a
// record comes back into a ship in a normal and a restock step, the gold it pays, and the
// records and files that are refused whole, leaving the ship as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileMissionRecord.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using missionrecord::kNoLevel;
using missionrecord::ShipRecord;

// The bytes come from a real CCargo, so a test record has the same layout as one a ship writes. A
// failed write is reported by EXPECT_TRUE but does not stop the caller, which then goes on with
// whatever bytes were written.
std::vector<uint8_t> CargoRecord(uint32_t gold, std::initializer_list<CSupplyBox> boxes) {
  CCargo cargo(0);
  cargo.SetGold(gold);
  for (const CSupplyBox& box : boxes) cargo.AddItem(box);
  plat::ByteWriter out;
  EXPECT_TRUE(cargo.Write(out, nullptr));
  return out.data();
}

// The encoded form of a record, for tests that need the raw bytes: to feed a reader, to cut them
// short or to change single bytes before reading.
std::vector<uint8_t> Bytes(const ShipRecord& record) {
  plat::ByteWriter out;
  missionrecord::Encode(record, out);
  return out.data();
}

// A record with no levels, no ships sunk and an empty hold of no gold.
ShipRecord EmptyRecord(uint16_t crew = 0) {
  ShipRecord r;
  r.crew = crew;
  // The empty hold still needs its own cargo header. A record that ends after the fixed bytes is
  // refused, so leaving this vector empty would make each test fail on the record instead of on
  // what it checks.
  r.cargo = CargoRecord(0, {});
  return r;
}

// What a reading may change, to see that a refused one changed nothing.
struct ShipState {
  uint32_t men = 0;
  uint32_t value = 0;
  uint32_t gold = 0;
  uint32_t boxes = 0;
  int32_t hull = 0;
  friend bool operator==(const ShipState&, const ShipState&) = default;
};
// A missing crew or hold counts as zeros, so the snapshot can be taken of a mobile that has
// neither.
ShipState StateOf(const CMobileObject& m) {
  ShipState s;
  s.men = m.GetCrew() != nullptr ? m.GetCrew()->GetMen() : 0;
  s.value = m.GetValue();
  s.gold = m.GetCargo() != nullptr ? m.GetCargo()->GetGold() : 0;
  s.boxes = m.GetCargo() != nullptr ? m.GetCargo()->GetBoxCount() : 0;
  s.hull = m.GetHullLevel();
  return s;
}

struct RecordFixture : ::testing::Test {
  simtest::SimFixture f;

  // The ship is also made the player's, and a later call in the same test makes its own new ship
  // the player's in turn. Tests that loop over cases rely on this to start each one with a fresh
  // ship.
  CMobileShip* Warship(int32_t classCode = kClass38Gunner, int32_t nation = 0) {
    CMobileShip* ship = f.AddShip(classCode, {2000, 2000}, 0.0, nation, false);
    f.MakePlayer(ship);
    return ship;
  }
  CMobileWithSails* Merchant(int32_t nation = 0) {
    auto* ship = f.Register(new CMobileWithSails("Captain Test", "Trader", f.container->NewId(), kClassMerchantLarge, 1, 2,
                                                 false, nation),
                            IntPoint{3000, 2000});
    // A distance of 0 wakes the ship. Crew, hold and the other components exist only once a mobile
    // is awake, so this has to come before a test touches any of them.
    ship->SetActiveByDistance(0);
    return ship;
  }
  // Runs the whole path from struct to bytes to ship. The bytes are kept in a local because the
  // reader works on them until ReadMissionRecord returns.
  static bool Read(CMobileObject& m, const ShipRecord& record, bool restock, uint32_t mission, std::string* error = nullptr) {
    const std::vector<uint8_t> bytes = Bytes(record);
    plat::ByteReader in(bytes);
    return m.ReadMissionRecord(in, restock, mission, error);
  }
};

TEST_F(RecordFixture, AWarshipWritesItsLevelsAndItsHoldWhichItEmpties) {
  CMobileShip* ship = Warship();
  CProjectileLaunchers& guns = ship->GetGuns();
  guns.SetUpgradeLevel(2, 0, -1);
  guns.SetPowderUpgrade(true);
  // From here to the surgeon the levels are set in the order of the record's nine setting bytes,
  // as 1, 2, 3, 4, 1, 2, 3, 4 and 1. Neighbours differ, so two bytes written in swapped order
  // would fail the comparison below.
  ship->GetSails().SetRiggingLevel(1);
  ship->SetLuxuryLevel(2);
  ship->GetCrew()->SetDamageControlLevel(3);
  ship->SetHullLevel(4);
  // The sailors' level belongs to the crew type that works sails, not to the base class GetCrew
  // returns. The cast holds for a warship; on a launch or canoe it would give null.
  dynamic_cast<CCrewWithSails*>(ship->GetCrew())->SetSailorsLevel(1);
  ship->GetCrew()->SetMarinesLevel(2);
  ship->SetUpgradeLevel(CMobileWithSails::kNavigationUpgrade, 3);
  ship->SetUpgradeLevel(CMobileWithSails::kGunnerUpgrade, 4);
  ship->SetSurgeon(true);
  ship->GetCrew()->SetMen(150);
  CCargo& hold = *ship->GetCargo();
  // Emptied first, so that the one box added below is the whole hold and the exact size check can
  // count a single box.
  hold.Empty();
  hold.SetGold(4321);
  hold.AddItem(CSupplyBox(7, 20.0f, 200, 5));

  plat::ByteWriter out;
  ASSERT_TRUE(ship->WriteMissionRecord(out, 3, nullptr));
  const std::vector<uint8_t>& b = out.data();
  // The fixed part is 23 bytes: 2 for the crew, 2 for ships sunk, 10 gun bytes from offset 4 and 9
  // setting bytes from offset 14. The cargo record follows at offset 23 with its header and one
  // box.
  ASSERT_EQ(b.size(), missionrecord::kFixedBytes + cargorecord::kHeaderBytes + cargorecord::kBoxBytes);
  // Both counts are stored low byte first: 150 men are written as 150, 0.
  EXPECT_EQ(b[0] | b[1] << 8, static_cast<int>(ship->GetCrew()->GetMen()));
  EXPECT_EQ(b[2] | b[3] << 8, 3) << "ships sunk";
  int cannons = 0;
  // The four cannon bytes need not all be in use, so each may hold the level that was set or
  // kNoLevel. The count after the loop makes sure that they are not all kNoLevel.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(b[4 + i] == 2 || b[4 + i] == kNoLevel) << "cannon byte " << i << " is " << int{b[4 + i]};
    cannons += b[4 + i] == 2;
  }
  EXPECT_GT(cannons, 0) << "a 38-gunner has cannons";
  EXPECT_EQ(b[4 + 9], 1) << "the powder flag";
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 14, b.begin() + 23), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
  // The expected bytes come from a separate hold filled with the same gold and box, so this checks
  // that the ship adds nothing of its own to the cargo part.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 23, b.end()), CargoRecord(4321, {CSupplyBox(7, 20.0f, 200, 5)}));
  EXPECT_EQ(hold.GetBoxCount(), 0u) << "the cargo record empties the hold";
  EXPECT_EQ(hold.GetGold(), 4321u) << "and keeps the gold";
}

TEST_F(RecordFixture, AMerchantWritesNoGunsAndALaunchOrCanoeNoLevelsAtAll) {
  CMobileWithSails* merchant = Merchant();
  merchant->SetLuxuryLevel(3);
  // A launch at home aboard its ship, outside the container, which never deletes launches.
  auto launch = std::make_unique<CLaunch>("Captain Boat", f.container->NewId(), false, 0);
  launch->SetPosition({4000, 2000});
  // The launch was made by hand and not registered, so it must be placed and woken here before it
  // has a hold to write.
  launch->SetActiveByDistance(0);
  CMobileObject* canoe = f.AddMobile(kClassCanoe, {5000, 2000}, false);
  canoe->SetActiveByDistance(0);
  struct Case {
    const char* what;
    CMobileObject* m;
    // Whether the mobile has settings to write. Where it has none, all nine bytes must be
    // kNoLevel.
    bool settings;
  };
  for (const Case& c : {Case{"merchant", merchant, true}, Case{"launch", launch.get(), false}, Case{"canoe", canoe, false}}) {
    SCOPED_TRACE(c.what);
    plat::ByteWriter out;
    ASSERT_TRUE(c.m->WriteMissionRecord(out, 0, nullptr));
    plat::ByteReader in(out.data());
    ShipRecord r;
    std::string error;
    ASSERT_TRUE(missionrecord::Decode(in, r, error)) << error;
    // Holds for the merchant as well: it has levels but no guns, so its ten gun bytes say "none"
    // while its setting bytes carry real values.
    EXPECT_EQ(r.guns, missionrecord::NoLevels<missionrecord::kGunBytes>());
    if (c.settings) {
      EXPECT_EQ(r.settings[missionrecord::kLuxury], 3);
      // Here 0 and kNoLevel differ: 0 says the ship can have a surgeon and has none, kNoLevel says
      // the object has no such setting.
      EXPECT_EQ(r.settings[missionrecord::kSurgeon], 0) << "a real byte: no surgeon";
    } else {
      EXPECT_EQ(r.settings, missionrecord::NoLevels<missionrecord::kSettingBytes>());
    }
    EXPECT_GE(r.cargo.size(), cargorecord::kHeaderBytes) << "and its cargo record";
  }
}

TEST_F(RecordFixture, ARecordReadBackInANormalStepGivesTheShipItsCrewLevelsAndHold) {
  CMobileShip* from = Warship();
  from->GetGuns().SetUpgradeLevel(3, -1, -1);
  from->GetGuns().SetPowderUpgrade(true);
  from->SetHullLevel(2);
  from->SetUpgradeLevel(CMobileWithSails::kGunnerUpgrade, 2);
  from->SetSurgeon(true);
  from->GetCrew()->SetMen(100);
  from->GetCargo()->Empty();
  from->GetCargo()->AddItem(CSupplyBox(19, 80.0f, 50, 4));
  // The value without the goods, so that two ships of one class can be compared by their levels
  // although their holds differ. It is taken before the write, which empties this hold.
  const uint32_t levels = from->GetValue() - from->GetCargo()->GetValue();
  plat::ByteWriter out;
  ASSERT_TRUE(from->WriteMissionRecord(out, 0, nullptr));

  CMobileShip* to = f.AddShip(kClass38Gunner, {6000, 6000}, 0.0, 0, false);
  // Clears the new ship's own stores, so the luxuries counted below can only have come from the
  // record.
  to->GetCargo()->Empty();
  plat::ByteReader in(out.data());
  // Missions are counted from 0 here, so 2 is the third mission.
  ASSERT_TRUE(to->ReadMissionRecord(in, false, 2, nullptr));
  EXPECT_EQ(to->GetCrew()->GetMen(), 100u);
  EXPECT_EQ(to->GetHullLevel(), 2);
  EXPECT_TRUE(to->HasSurgeon());
  EXPECT_TRUE(to->GetGuns().GetPowderUpgrade());
  EXPECT_EQ(to->GetValue() - to->GetCargo()->GetValue(), levels) << "every level came across";
  // Units are crates: the box of 4 crates counts as 4, whatever its contents of 50. Only this list
  // is checked because a hold without rations is also given hard tack by the reading.
  EXPECT_EQ(to->GetCargo()->GetList(3).GetUnitsOfCategory(3), 4u) << "the luxuries";
  EXPECT_EQ(to->GetCargo()->GetGold(), 1000u) << "the bonus of the third mission; nothing else";
}

TEST_F(RecordFixture, ANormalStepCutsTheCrewToTheShipAndSkipsBytesThatAreNoLevel) {
  CMobileShip* ship = Warship(kClass10Gunner);
  ship->SetHullLevel(1);
  ship->SetLuxuryLevel(2);
  // Read before the record is applied, since the set-up does not fix the rigging level and the
  // test only needs it unchanged.
  const uint32_t rigging = ship->GetSails().GetRiggingLevel();
  // 0xFFFF is the most the crew field can hold, 65535 men, against the 70 a 10-gunner carries. Too
  // many men are cut down, not treated as a bad record.
  ShipRecord r = EmptyRecord(0xFFFF);
  // Levels run from 1 to 4. The values 5, 0 and kNoLevel are each skipped on their own: they
  // neither refuse the record nor keep the good marines byte beside them from being taken.
  r.settings[missionrecord::kHull] = 5;
  r.settings[missionrecord::kLuxury] = 0;
  r.settings[missionrecord::kRigging] = kNoLevel;
  r.settings[missionrecord::kMarines] = 4;
  ASSERT_TRUE(Read(*ship, r, false, 1));
  EXPECT_EQ(ship->GetCrew()->GetMen(), ship->GetCrew()->GetCapacity()) << "no more men than the ship carries";
  EXPECT_EQ(ship->GetHullLevel(), 1) << "5 is no level";
  EXPECT_EQ(ship->GetLuxuryLevel(), 2u) << "0 is no level";
  EXPECT_EQ(ship->GetSails().GetRiggingLevel(), rigging) << "0xFF is none";
  EXPECT_EQ(ship->GetCrew()->GetMarinesLevel(), 4u);
}

TEST_F(RecordFixture, AMerchantInANormalStepTakesTheSettingsAndPaysForGunsItCannotMount) {
  CMobileWithSails* merchant = Merchant();
  ShipRecord r = EmptyRecord(20);
  // The same pattern as a warship writes: rigging, luxury, damage control, hull, sailors, marines,
  // navigation, gunner and surgeon.
  r.settings = {1, 2, 3, 4, 1, 2, 3, 4, 1};
  ASSERT_TRUE(Read(*merchant, r, false, 1));
  EXPECT_EQ(merchant->GetLuxuryLevel(), 2u);
  EXPECT_EQ(merchant->GetHullLevel(), 4);
  EXPECT_EQ(merchant->GetUpgradeLevel(CMobileWithSails::kGunnerUpgrade), 4);
  EXPECT_TRUE(merchant->HasSurgeon());
  EXPECT_EQ(merchant->GetCargo()->GetGold(), 1000u) << "ten 0xFF gun bytes pay nothing";
  r.guns[0] = 2;  // a warship's cannons, read into a merchant
  // A second merchant keeps the gold and levels of the first reading out of this sum. Cannons of
  // level 2 pay 2 x 215 = 430, so the hold ends with 1430, even though this is a normal step in
  // which a warship would have kept them.
  CMobileWithSails* other = Merchant();
  ASSERT_TRUE(Read(*other, r, false, 1));
  EXPECT_EQ(other->GetCargo()->GetGold(), 1000u + 2 * 215);
}

TEST_F(RecordFixture, ARestockStepKeepsTheCrewAndLevelsAndPaysForThemAndTheGoods) {
  CMobileShip* ship = Warship();
  const uint32_t men = ship->GetCrew()->GetMen();
  const int32_t hull = ship->GetHullLevel();
  // The 5 men differ from the crew of the set-up, so a restock that took over the record's crew
  // would be seen.
  ShipRecord r = EmptyRecord(5);
  r.settings[missionrecord::kHull] = 3;
  // A restock sells the goods at half their value, rounded per crate: floor(9.0 x 0.5 + 0.5) = 5,
  // times 3 crates is 15. The whole sum is 100 + 1500 + 15 + 1000 = 2615.
  r.cargo = CargoRecord(100, {CSupplyBox(0, 9.0f, 100, 3)});
  ASSERT_TRUE(Read(*ship, r, true, 1));
  EXPECT_EQ(ship->GetCrew()->GetMen(), men) << "the crew the set-up gave";
  EXPECT_EQ(ship->GetHullLevel(), hull) << "the hull level is paid, not kept";
  EXPECT_EQ(ship->GetCargo()->GetGold(), 100u + 1500 + 15 + 1000) << "stored, hull, goods sold, bonus";
}

// The gold a reading pays: ships sunk, converted levels and the campaign's bonus, on top of the
// stored gold.
TEST_F(RecordFixture, TheGoldOfAReadingFollowsShipsSunkConversionsAndTheBonusTable) {
  struct Case {
    const char* what;
    int32_t nation;
    bool restock;
    uint32_t mission;
    uint16_t sunk;
    size_t gunByte;  // a level 2 in this gun byte; kGunBytes for none
    uint32_t expected;
  };
  // One past the last gun byte, so it cannot be mistaken for a real one. It must not be used as an
  // index, hence the test before the write to r.guns below.
  constexpr size_t kNoGun = missionrecord::kGunBytes;
  // Each sum starts with the 500 of the stored gold. Ships sunk pay 1000 each, the bonus depends
  // on nation and mission, and levels pay only where the ship does not keep them. Missions count
  // from 0, so 24 is the last with a bonus and 25 the first without.
  const Case cases[] = {
      {"three sunk, mission 1 of nation 0", 0, false, 1, 3, kNoGun, 500 + 3000 + 1000},
      {"first mission's bonus", 1, false, 0, 0, kNoGun, 500 + 4000},
      {"a pirate's mission 1", 2, false, 1, 0, kNoGun, 500 + 2500},
      {"a nation past the pirates counts as the first row", 5, false, 1, 0, kNoGun, 500 + 1000},
      {"the last Darn mission's bonus", 1, false, 24, 0, kNoGun, 500 + 10000},
      {"no bonus past the table", 0, false, 25, 0, kNoGun, 500},
      {"restocked cannons", 0, true, 1, 0, 0, 500 + 1000 + 2 * 215},
      {"restocked chasers", 0, true, 1, 0, 4, 500 + 1000 + 2 * 300},
      {"restocked carronades", 0, true, 1, 0, 8, 500 + 1000 + 2 * 400},
      {"the powder flag pays 600 in all", 0, true, 1, 0, 9, 500 + 1000 + 600},
      {"cannons kept in a normal step pay nothing", 0, false, 1, 0, 0, 500 + 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new ship for each case, so that gold and levels from one reading cannot add to the next.
    CMobileShip* ship = Warship(kClass38Gunner, c.nation);
    ShipRecord r = EmptyRecord();
    r.shipsSunk = c.sunk;
    if (c.gunByte != kNoGun) r.guns[c.gunByte] = 2;
    r.cargo = CargoRecord(500, {CSupplyBox(1, 2.0f, 100, 4)});
    ASSERT_TRUE(Read(*ship, r, c.restock, c.mission));
    // Goods turn into gold only in a restock; a normal step keeps them in the hold, which is why
    // the same box adds nothing there.
    const uint32_t sold = c.restock ? 4 : 0;  // floor(2.0 x 0.5 + 0.5) x 4
    EXPECT_EQ(ship->GetCargo()->GetGold(), c.expected + sold);
  }
}

TEST_F(RecordFixture, AHoldWithFewerThanTwoRationsIsToppedUpWithHardTack) {
  struct Case {
    uint16_t rations;  // crates of meat in the record
    uint32_t hardTack;
  };
  // The shortfall is made up to two crates of rations: 1 crate of meat gets 1 of hard tack, none
  // gets 2, and 2 or more get nothing.
  for (const Case c : {Case{5, 0}, Case{2, 0}, Case{1, 1}, Case{0, 2}}) {
    SCOPED_TRACE(c.rations);
    CMobileShip* ship = Warship();
    ship->GetCargo()->Empty();
    ShipRecord r = EmptyRecord();
    if (c.rations > 0) r.cargo = CargoRecord(0, {CSupplyBox(1, 2.0f, 100, c.rations)});
    ASSERT_TRUE(Read(*ship, r, false, 1));
    uint32_t hardTack = 0;
    // The list holds the meat too, so only kind 0 is counted. The loop also checks that the added
    // crates are ordinary ones, full and of value 1.
    for (const CSupplyBox& box : ship->GetCargo()->GetList(0).GetBoxes())
      if (box.kind == 0) {
        hardTack += box.count;
        EXPECT_EQ(box.contents, 100);
        EXPECT_EQ(box.value, 1.0f);
      }
    EXPECT_EQ(hardTack, c.hardTack);
  }
}

// What a ship took from a record it writes back as a record the next mission reads, either way
// it may take it. Record gold 0xFFFFFF73 with goods on a small merchant, found by fuzzing,
// read well and then, with the mission's bonus on top, wrote a record that was refused.
TEST_F(RecordFixture, WhatAShipTookFromARecordWritesBackReadable) {
  // The rule at stake: stored gold plus what the goods would sell for must fit in 32 bits, or the
  // record is refused. A reading that adds a bonus or prize gold therefore has to cut the gold, or
  // the ship could not write a readable record afterwards.
  constexpr uint32_t kMostGold = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    int32_t classCode;
    bool restock;
    uint32_t gold;
    uint16_t sunk;
    CSupplyBox goods;  // in the record, and the record's sale of them is within its gold
    std::optional<CSupplyBox> held;  // in the hold before the reading
  };
  // The first record lies 140 below the limit and its goods sell for 5 x 10 = 50, so it reads, but
  // only 90 are left for a bonus of 1000. The others sit exactly on the limit: 2 crates of value
  // 40 sell for 40, and 5 of value 24 for 5 x 12 = 60.
  const Case cases[] = {
      {"the fuzzer's small merchant", kClassMerchantSmall, false, 0xFFFFFF73u, 0, CSupplyBox(7, 20.0f, 200, 5), {}},
      {"all the gold beside the goods and ships sunk on top", kClass38Gunner, false, kMostGold - 40, 7,
       CSupplyBox(14, 40.0f, 1, 2), {}},
      {"goods merged with the hold's own", kClassMerchantLarge, false, kMostGold - 60, 0, CSupplyBox(20, 24.0f, 100, 5),
       CSupplyBox(20, 30.0f, 100, 4)},
      {"a restock beside the hold's own goods", kClass38Gunner, true, kMostGold - 60, 3, CSupplyBox(20, 24.0f, 100, 5),
       CSupplyBox(8, 10.0f, 100, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMobileWithSails* ship = nullptr;
    // Merchant class codes come after those of the warships, so this splits the cases between the
    // two types. Both end up as CMobileWithSails, which is as much as the rest of the loop needs.
    if (c.classCode >= kClassMerchantLarge) {
      ship = f.Register(new CMobileWithSails("Captain Test", "Trader", f.container->NewId(), c.classCode, 1, 2, false, 0),
                        IntPoint{3000, 2000});
      ship->SetActiveByDistance(0);
    } else {
      ship = Warship(c.classCode);
    }
    CCargo& hold = *ship->GetCargo();
    hold.Empty();
    if (c.held) hold.AddItem(*c.held);
    ShipRecord r = EmptyRecord(10);
    r.shipsSunk = c.sunk;
    r.cargo = CargoRecord(c.gold, {c.goods});
    {
      // Decoded once by itself first, so that a failure further down is known to come from the
      // ship's handling of the record and not from a record that was over the limit to begin with.
      ShipRecord decoded;
      const std::vector<uint8_t> bytes = Bytes(r);
      plat::ByteReader in(bytes);
      std::string error;
      ASSERT_TRUE(missionrecord::Decode(in, decoded, error)) << "the record itself reads: " << error;
    }
    std::string error;
    ASSERT_TRUE(Read(*ship, r, c.restock, 1, &error)) << error;
    // In a normal step the goods must survive and the gold is cut around them. In a restock the
    // goods are sold, so their kind must be gone, while the hold's own goods of another kind
    // remain.
    EXPECT_EQ(hold.HasKind(c.goods.kind), !c.restock) << "the goods stay; the gold gives way";
    uint64_t sale = 0;
    // Adds up the sale of whatever is now in the hold, including earlier goods and any hard tack
    // the reading added. The cast drops the fraction, as in floor(24.0 x 0.5 + 0.5) = 12, and 64
    // bits keep the sum from wrapping.
    for (int i = 0; i < CCargo::kLists; ++i)
      for (const CSupplyBox& box : hold.GetList(i).GetBoxes()) sale += static_cast<uint64_t>(box.value * 0.5 + 0.5) * box.count;
    // An exact match, not merely "at most": it also catches a reading that cuts more gold than the
    // goods require.
    EXPECT_EQ(hold.GetGold() + sale, kMostGold) << "the gold is what the goods leave of the most there is";

    plat::ByteWriter out;
    // Has to come after the sum above, because writing the record empties the hold.
    ASSERT_TRUE(ship->WriteMissionRecord(out, c.sunk, &error)) << error;
    ShipRecord written;
    plat::ByteReader in(out.data());
    EXPECT_TRUE(missionrecord::Decode(in, written, error)) << error;
  }
}

// Bad records: every one is refused whole, the ship left exactly as it was.
TEST_F(RecordFixture, ABadRecordIsRefusedWholeAndChangesNothing) {
  CMobileShip* ship = Warship();
  // The record is meant to differ from the new ship in crew, levels and goods, so that applying
  // even part of it would alter the snapshot.
  ShipRecord good = EmptyRecord(40);
  good.shipsSunk = 7;
  good.guns.fill(3);
  good.settings.fill(2);
  good.cargo = CargoRecord(900, {CSupplyBox(7, 20.0f, 200, 5), CSupplyBox(19, 80.0f, 50, 2)});
  const std::vector<uint8_t> bytes = Bytes(good);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
  // Every length from 0 up to one byte short of the full record, so each field is cut at each of
  // its bytes.
  for (size_t n = 0; n < bytes.size(); ++n)
    bad.emplace_back("cut to " + std::to_string(n) + " bytes", std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  bad.emplace_back("a byte after the cargo record", longer);
  std::vector<uint8_t> zeroCrates = bytes;
  zeroCrates[missionrecord::kFixedBytes + cargorecord::kHeaderBytes + 5] = 0;  // the first box's count
  bad.emplace_back("a box of no crates", zeroCrates);
  std::vector<uint8_t> moreBoxes = bytes;
  moreBoxes[missionrecord::kFixedBytes + 4] = 200;  // the box count
  bad.emplace_back("a box count past the file", moreBoxes);
  // Each of the 5 crates sells for floor(1000.0 x 0.5 + 0.5) = 500, 2500 in all, while the stored
  // gold leaves room for only 15.
  std::vector<uint8_t> rich = Bytes([&] {
    ShipRecord r = good;
    r.cargo = CargoRecord(0xFFFFFFF0u, {CSupplyBox(7, 1000.0f, 200, 5)});
    return r;
  }());
  bad.emplace_back("goods that sell for more gold than a hold holds", rich);

  // One snapshot serves the whole loop, since the same ship is used throughout and no refusal may
  // change it.
  const ShipState before = StateOf(*ship);
  for (const auto& [what, b] : bad) {
    SCOPED_TRACE(what);
    plat::ByteReader in(b);
    std::string error;
    EXPECT_FALSE(ship->ReadMissionRecord(in, false, 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(in.position(), 0u) << "the reader stays where it was";
    EXPECT_EQ(StateOf(*ship), before);
  }
  // The good record must come last because it does change the ship. It also proves the loop meant
  // something: the ship can take this record, and StateOf notices when it does.
  plat::ByteReader in(bytes);
  EXPECT_TRUE(ship->ReadMissionRecord(in, false, 1, nullptr)) << "the good record reads";
  EXPECT_NE(StateOf(*ship), before);
}

TEST(CarryOverFile, TheDiscoveryBlockIsSkippedByItsOwnCountAndALyingCountRefusesTheFile) {
  ShipRecord record = EmptyRecord(12);
  record.shipsSunk = 2;
  const std::vector<uint8_t> ship = Bytes(record);
  // The count and the real block length are separate arguments so that they can disagree. The file
  // is the count in 4 bytes, the block, then the ship record, with nothing else to mark where the
  // record starts.
  auto file = [&](uint32_t count, size_t blockBytes) {
    plat::ByteWriter out;
    out.u32(count);
    out.bytes(std::vector<uint8_t>(blockBytes, 0xA5).data(), blockBytes);
    out.bytes(ship.data(), ship.size());
    return out.data();
  };
  struct Case {
    const char* what;
    uint32_t count;
    size_t blockBytes;
    bool reads;
  };
  // A wrong count makes the record start in the wrong place: with 20 for 26 it begins on six
  // filler bytes, with 30 it begins four bytes late. The count 0xFFFFFFFF would wrap round in 32
  // bits when added to an offset and seem to lie inside the file.
  for (const Case& c : {Case{"a true count", 26, 26, true}, Case{"an empty block", 0, 0, true},
                        Case{"a count short of the block", 20, 26, false}, Case{"a count past the block", 30, 26, false},
                        Case{"a count past the file", 0xFFFFFFFFu, 26, false}}) {
    SCOPED_TRACE(c.what);
    ShipRecord read;
    std::string error;
    EXPECT_EQ(missionrecord::DecodeFile(file(c.count, c.blockBytes), read, error), c.reads) << error;
    if (c.reads) {
      EXPECT_EQ(read, record);
    }
  }
  ShipRecord read;
  std::string error;
  // Only two of the count's four bytes are there, so the file ends before the block length is
  // known.
  EXPECT_FALSE(missionrecord::DecodeFile(std::vector<uint8_t>{1, 0}, read, error)) << "a count cut short";
}

}  // namespace
