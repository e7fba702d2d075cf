// The sailing ship: its names and cashcows, the components it makes (gold, hold, supply use),
// the starting condition, rations, luxuries and starvation, recruits and cargo, and its value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/Rudder.h"
#include "sim/SimMath.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;
using simtest::SimWorld;

// Drives sailing ships through their life: construction, waking, supply use, starvation, taking
// cargo and valuation. The fixture builds a ship, registers it and wakes it; waking stocks the
// hold and, for a human ship, sets up the supply use. Most expected random results come from a
// copy of the game's random table taken just before the call under test. The test repeats the
// draws on the copy and compares both values and cursors, so an added, dropped or reordered draw
// fails. Tests on supplies write the usage slots directly to bring a ship to the edge of an event,
// then issue for one tick.
constexpr std::array<const char*, 6> kStandByNames = {"Valdo", "Numero", "Huevo", "Gorda", "Mackinaw", "Borscha"};
constexpr const char* kStarving =
    "You starve the men, captain.  We must restock our rations and order the cook to feed them their fill.";
// Shown when a whole debt falls due with nobody aboard. The call that kills the last men still
// shows the other text.
constexpr const char* kStarved = "Our crew has starved to death!";

// A sailing ship that can be given a crew of any capacity before its components are made.
class CrewedShip : public CMobileWithSails {
 public:
  using CMobileWithSails::CMobileWithSails;
  // Call this before the ship wakes. The starvation test depends on waking to keep this crew,
  // since its idle share is measured against the capacity given here.
  void GiveCrew(uint16_t capacity) { crew_ = std::make_unique<CCrewWithSails>(this, capacity, 4); }
};

// Each test gets a new SimFixture, and with it a world, random table and host of its own. Ships
// made within one test share these, so draws and messages pile up unless the test copies or clears
// them.
struct SailingShip : ::testing::Test {
  // A ship of the class, registered; awake unless said. AI level 4 never starts battered.
  CrewedShip* Ship(int32_t classCode, bool ai, const std::string& captain = "Captain Test", int32_t nation = 0,
                   uint8_t level = 4, bool wake = true) {
    auto* ship = new CrewedShip(captain, "Test", f.container->NewId(), classCode, 1, level, ai, nation);
    f.Register(ship, {2000, 2000});
    // A test that predicts the draws made on waking passes wake = false, copies the random table
    // and then wakes the ship itself.
    if (wake) ship->SetActiveByDistance(0);
    return ship;
  }
  // The local player's single-player merchant with an empty hold.
  CrewedShip* PlayerShip(int32_t classCode = kClassMerchantSmall) {
    CrewedShip* ship = Ship(classCode, false);
    f.MakePlayer(ship);
    // Waking has just stocked the hold, as no campaign is running by default, so it is emptied for
    // tests that count crates or value.
    ship->GetCargo()->Empty();
    return ship;
  }
  // Searches the lists in order and returns the first box of the kind, or null. The pointer leads
  // into the cargo itself, so look the box up again after changing the hold.
  static const CSupplyBox* Box(const CMobileObject& m, uint32_t kind) {
    const CCargo& cargo = *m.GetCargo();
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : cargo.GetList(list).GetBoxes())
        if (box.kind == kind) return &box;
    return nullptr;
  }
  // Counts the first box found only, and reads an absent kind as 0.
  static uint32_t Crates(const CMobileObject& m, uint32_t kind) {
    const CSupplyBox* box = Box(m, kind);
    return box != nullptr ? box->count : 0;
  }
  // The slots as these tests use them: 0 is the rations used per man and tick, 1 the starvation
  // per man and tick, 2 the starvation debt. Slots 3 to 6 hold the shares of the four rations and
  // 7 to 10 those of the four luxuries, so kind 1 uses slot 4 and kind 19 slot 8. An AI ship has
  // no usage record, so pass human ships only.
  static std::array<float, 15>& Usage(CMobileObject& m) { return m.GetSupplyUsage()->values; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& [text, base] : f.host.messages) {
      EXPECT_EQ(base, 32);
      texts.push_back(text);
    }
    return texts;
  }

  SimFixture f;
};

// --- Names and cashcows --------------------------------------------------------------------------

TEST_F(SailingShip, TheUnnamedShipTakesAStandByNameDrawnFromTheGameTable) {
  // The placeholder matches in either case but only as a whole: the shorter "I HAVE NO NAME" below
  // is kept as a real name.
  for (const char* name : {"I HAVE NO NAME YET", "i have No Name yet"}) {
    SCOPED_TRACE(name);
    // Copied before the constructor runs, because the constructor advances the game's own table.
    CRandomTable copy = f.random;
    CMobileWithSails ship("Captain X", name, 0, kClassMerchantSmall, 1, 2, true, 0);
    EXPECT_EQ(ship.GetShipName(), kStandByNames[copy.Word() % 6]);
    EXPECT_EQ(f.random.Cursor(), copy.Cursor()) << "one word";
  }
  const uint16_t before = f.random.Cursor();
  CMobileWithSails named("Captain X", "I HAVE NO NAME", 0, kClassMerchantSmall, 1, 2, true, 0);
  EXPECT_EQ(named.GetShipName(), "I HAVE NO NAME");
  EXPECT_EQ(named.GetName(), "Captain X");
  EXPECT_EQ(f.random.Cursor(), before) << "a named ship draws nothing";
  ASSERT_NE(named.GetLaunch(), nullptr) << "every sailing ship has its launch";
  EXPECT_EQ(named.GetLaunch()->GetLaunchState(), kLaunchAboard);
}

TEST_F(SailingShip, CashcowsAreNumberedInTheGamesOrderAndNamedAfterTheKeyword) {
  struct Case {
    const char* captain;
    const char* name;
    uint8_t number;
  } cases[] = {
      {"cashcow Cash Cow Lg", "Cash Cow Lg", 1},
      {"Old cashcow Bob", "Bob", 2},
      {"Cashcow Bob", "Cashcow Bob", 0},  // the keyword is case-sensitive
      {"cashcow", "", 3},                  // nothing after the keyword
      {"cashcowX", "", 4},                 // only the separator after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captain);
    // The ships are made in table order and share one counter. "Cashcow Bob" does not match and
    // uses up no number, so the next match gets 3 and not 4. Text before the keyword is dropped,
    // and so is the one character after it, whatever it is.
    CrewedShip* ship = Ship(kClassMerchantLarge, true, c.captain, 2, 0);
    EXPECT_EQ(ship->GetName(), c.name);
    EXPECT_EQ(ship->GetCashcowNumber(), c.number);
    if (c.number == 0) continue;
    // Number 4, for example, heads just under 120 degrees, short of it by the tolerance.
    EXPECT_DOUBLE_EQ(ship->GetAttitude()->heading, c.number * 30.0 - kSimTolerance);
    EXPECT_EQ(ship->GetCargo()->GetGold(), 10000u);
    const std::array<std::pair<uint32_t, float>, 3> hoard = {{{24, 500.0f}, {25, 1000.0f}, {26, 1500.0f}}};
    for (const auto& [kind, value] : hoard) {
      const CSupplyBox* box = Box(*ship, kind);
      ASSERT_NE(box, nullptr) << kind;
      EXPECT_EQ(box->count, 5);
      EXPECT_EQ(box->contents, 10);
      EXPECT_EQ(box->value, value);
    }
    EXPECT_EQ(Crates(*ship, 0), 0u) << "no stock";
    // Five crates each at 500, 1000 and 1500 make the 15000. The 10000 gold does not enter the
    // value.
    EXPECT_EQ(ship->GetValue(), 7500u) << "floor((15000 + 1) x 0.5)";
    EXPECT_NE(ship->GetFlags() & mobileflag::kRemoveWhenAsleep, 0);
    EXPECT_EQ(ship->GetCrew()->GetMen(), 0u);
    EXPECT_EQ(ship->GetCrew()->GetIdleShare(), 0.0);
    EXPECT_EQ(ship->GetRudder()->GetAngle(), 0.0);
    EXPECT_EQ(ship->GetSails().GetSailSetting(), 0.0);
  }
  // A new game numbers its cashcows from 1 again, whatever an earlier one counted to.
  CMobileContainer next;
  // A new container is enough to restart the numbering, so the count belongs to the container and
  // not to the class.
  f.sim.container = &next;
  CMobileWithSails fresh("cashcow Moo", "Test", 0, kClassMerchantSmall, 1, 0, true, 0);
  EXPECT_EQ(fresh.GetCashcowNumber(), 1);
  // Restored before the test ends, so that the fixture does not keep a pointer to the local
  // container.
  f.sim.container = &f.mobiles;
}

// --- The components: gold, hold and supply use ---------------------------------------------------

// The split of one category's amount over its kinds, the first taking the remainder; at least
// one box of the first ten kinds, none of a later kind with no count.
using StockRow = std::array<std::array<int, 2>, 5>;
// Repeats the stocking rule on the copied table. The boxes come out in rising order of kind, which
// is why the caller sorts the held ones before comparing.
std::vector<std::pair<uint32_t, uint32_t>> ExpectedStock(CRandomTable& copy, const StockRow& row, bool half) {
  const std::array<std::vector<uint32_t>, 5> kinds = {
      {{0, 1, 2, 3}, {6, 7, 8}, {12, 13, 14}, {18, 19, 20, 21}, {24, 25, 26}}};
  std::vector<std::pair<uint32_t, uint32_t>> boxes;
  for (size_t c = 0; c < 5; ++c) {
    // The amount runs from the base to base + range - 1, so {8, 12} gives 12 to 19. A range of 1
    // adds nothing but still draws its byte, which keeps the cursor in step.
    const int amount = copy.Byte() % row[c][0] + row[c][1];
    const int n = static_cast<int>(kinds[c].size());
    for (int i = 0; i < n; ++i) {
      // 14 rations over four kinds are 3 each with 2 left over, so the counts are 5, 3, 3 and 3.
      int count = amount / n + (i == 0 ? amount % n : 0);
      // Halving is done per kind and rounds up: 5, 3, 3, 3 become 3, 2, 2, 2, which is 9 and not
      // half of 14.
      if (half) count = (count + 1) / 2;
      // The first three categories hold 4 + 3 + 3 = 10 kinds, and each gets a box even from an
      // amount of 0. Luxuries and stores may have none.
      if (c < 3) count = std::max(count, 1);
      if (count > 0) boxes.emplace_back(kinds[c][static_cast<size_t>(i)], static_cast<uint32_t>(count));
    }
  }
  return boxes;
}

TEST_F(SailingShip, TheHoldIsStockedFromTheTableWithOneDrawPerCategory) {
  struct Case {
    int32_t classCode;
    StockRow row;  // {range, base} of rations, ammunition, supplies, luxuries, stores
    bool half;
  } cases[] = {
      {kClass120Gunner, {{{8, 12}, {8, 12}, {5, 10}, {8, 11}, {5, 2}}}, false},
      {kClass120Gunner, {{{8, 12}, {8, 12}, {5, 10}, {8, 11}, {5, 2}}}, true},
      {kClass10Gunner, {{{3, 2}, {5, 1}, {2, 1}, {2, 1}, {1, 0}}}, false},
      {kClassMerchantSmall, {{{8, 8}, {1, 0}, {8, 3}, {8, 12}, {6, 3}}}, false},
      {kClassMerchantSmall, {{{8, 8}, {1, 0}, {8, 3}, {8, 12}, {6, 3}}}, true},
      {kClassLaunch, {{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.classCode << (c.half ? ", half stock" : ""));
    CrewedShip* ship = PlayerShip();
    ship->SetHalfStock(c.half);
    // Taken after the ship is made, because its first stocking and its heading have already drawn
    // from the table.
    CRandomTable copy = f.random;
    ship->StockHold(c.classCode);
    const auto expected = ExpectedStock(copy, c.row, c.half);
    EXPECT_EQ(f.random.Cursor(), copy.Cursor()) << "one byte a category";
    std::vector<std::pair<uint32_t, uint32_t>> held;
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : ship->GetCargo()->GetList(list).GetBoxes()) held.emplace_back(box.kind, box.count);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected);
    EXPECT_FALSE(ship->HasHalfStock()) << "half stock serves one stocking";
  }
  // Classes without a row of their own get one box of each of the first ten kinds and nothing
  // else; each kind's box carries its list's worth and contents.
  CrewedShip* ship = PlayerShip();
  // An iceberg has no row, so it stands for the fallback: amounts of 0 raised to one box for the
  // first ten kinds.
  ship->StockHold(kClassIcebergSmall);
  struct Stocked {
    uint32_t kind;
    float value;
    uint16_t contents;
  } stocked[] = {{0, 1, 100},    {1, 5, 100},    {2, 10, 100},   {3, 30, 100},   {6, 200, 200},
                 {7, 200, 200},  {8, 200, 200},  {12, 300, 100}, {13, 400, 100}, {14, 500, 100}};
  for (const Stocked& s : stocked) {
    const CSupplyBox* box = Box(*ship, s.kind);
    ASSERT_NE(box, nullptr) << s.kind;
    EXPECT_EQ(box->count, 1);
    EXPECT_EQ(box->value, s.value) << s.kind;
    EXPECT_EQ(box->contents, s.contents) << s.kind;
  }
  EXPECT_EQ(ship->GetCargo()->GetList(3).GetCount() + ship->GetCargo()->GetList(4).GetCount(), 0u);
}

TEST_F(SailingShip, APlayersHoldIsRestockedOutsideCampaignsAndByTheCampaignsMask) {
  struct Case {
    int32_t mission;  // the running campaign mission; -1 none
    int32_t nation;
    const char* captain;
    bool network;
    bool stocked;
  } cases[] = {
      {-1, 0, "Captain Test", false, true}, {1, 0, "Captain Test", false, false},
      {2, 0, "Captain Test", false, true},  {13, 0, "Captain Test", false, true},
      {15, 0, "Captain Test", false, false}, {15, 1, "Captain Test", false, true},
      {7, 2, "Captain Test", false, true},  {5, 3, "Captain Test", false, true},
      {4, 3, "Captain Test", false, false}, {9, 6, "Captain Test", false, true},  // nation 6: nation 0's mask
      {1, 6, "Captain Test", false, false}, {1, 0, "deck HAND", false, true},
      {40, 0, "Captain Test", false, false}, {-1, 0, "Captain Test", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", nation " << c.nation << ", " << c.captain);
    f.host.campaignMission = c.mission;
    f.sim.rules.networkGame = c.network;
    CRandomTable copy = f.random;
    // The ship wakes inside this call, so the mission, the network rule and the table copy must be
    // set before it. The captain's name "deck HAND" overrides the mask: nation 0 gets no stock in
    // mission 1, yet that ship does.
    CrewedShip* ship = Ship(kClassMerchantSmall, false, c.captain, c.nation);
    EXPECT_EQ(ship->GetCargo()->GetList(0).GetCount() > 0, c.stocked);
    EXPECT_EQ(ship->GetCargo()->GetGold(), 0u);
    // Five bytes of stock, then the heading of a single-player ship.
    for (int i = 0; c.stocked && i < 5; ++i) copy.Byte();
    // The heading is drawn after the stock. A network ship draws none, and a ship left unstocked
    // draws only this word.
    if (!c.network) copy.Word();
    EXPECT_EQ(f.random.Cursor(), copy.Cursor());
  }
  f.sim.rules.networkGame = false;
  f.host.campaignMission = -1;
  // The supply use: rations by the hold's room per man, starvation by the crew's size.
  CrewedShip* ship = Ship(kClassMerchantSmall, false);
  // The hold's room of 26 is shared by 70 men. The full crew thus uses 26 x 3.4722223e-5, about
  // 0.0009 of a crate a tick, so a crate lasts about 1108 ticks.
  EXPECT_FLOAT_EQ(Usage(*ship)[0], 26.0f / 70.0f * 3.4722223e-5f);
  EXPECT_FLOAT_EQ(Usage(*ship)[1], 0.0010416667f / 70.0f);
  CRandomTable copy = f.random;
  for (int i = 0; i < 5; ++i) copy.Byte();
  // The product is formed in single precision before it is widened. Computing it in double could
  // differ in the last bits and fail the exact comparison.
  const double heading = static_cast<double>(static_cast<float>(copy.Word()) * kRandomWordScale) * 360.0;
  CrewedShip* other = Ship(kClassMerchantSmall, false);
  EXPECT_EQ(other->GetAttitude()->heading, heading) << "a fraction of the circle from the game's table";
}

TEST_F(SailingShip, AnAiShipDrawsItsGoldAfterItsConditionThenStocksItsHold) {
  struct Case {
    uint8_t level;
    uint32_t chance;  // in 100, of a battered start
  } cases[] = {{0, 70}, {2, 50}, {4, 0}, {6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Left asleep so that the copy below starts right before the draws of waking.
    CrewedShip* ship = Ship(kClassMerchantLarge, true, "Captain Test", 0, c.level, false);
    CRandomTable copy = f.random;
    ship->SetActiveByDistance(0);
    copy.Word();  // the behaviour's trade-willing draw
    // The chance is drawn even at level 4, where it is 0. Only a battered ship draws two more
    // bytes, one for the hull and one for the sails, which shifts the gold and stock draws after
    // them.
    if (copy.Byte() % 100 < c.chance) {
      copy.Byte();
      copy.Byte();
    }
    // 20 to 399 pieces times level + 1: level 0 gets 20 to 399, level 6 gets 140 to 2793.
    const uint32_t gold = (copy.Word() % 380u + 20u) * (c.level + 1u);
    for (int i = 0; i < 5; ++i) copy.Byte();
    EXPECT_EQ(ship->GetCargo()->GetGold(), gold);
    EXPECT_EQ(f.random.Cursor(), copy.Cursor());
    EXPECT_GT(ship->GetCargo()->GetList(0).GetCount(), 0u);
    EXPECT_EQ(ship->GetSupplyUsage(), nullptr) << "an AI ship uses no supplies";
  }
}

TEST_F(SailingShip, AShipFittedOutBeforeHandsItsBehaviourTheStandardElevationsWhenItWakes) {
  CrewedShip* ship = Ship(kClassMerchantLarge, true);
  ASSERT_TRUE(ship->IsFittedOut());
  // The largest distance puts the ship to sleep. The second waking then meets a ship already
  // fitted out, and the firing ranges must still reach its behaviour.
  EXPECT_FALSE(ship->SetActiveByDistance(0xFFFFFFFFu));
  ASSERT_TRUE(ship->SetActiveByDistance(0));
  // Elevations 5, 5 and 15 over the base ranges of ball, grape and ball shot.
  const double ranges[3] = {200.0, 160.0, 400.0};
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(ship->GetBehavior()->GetFiringRange(i), ranges[i]) << i;
  EXPECT_EQ(ship->GetLaunch()->GetMotherShip(), ship);
}

TEST_F(SailingShip, TheStartingConditionBattersHullAndSailsByChance) {
  const std::array<uint32_t, 8> chances = {70, 60, 50, 40, 0, 50, 5, 0};
  const std::array<int32_t, 8> hullLevels = {0, 0, 1, 3, 4, 1, 4, 0};
  int battered = 0;
  // Conditions with a high chance are repeated to get both outcomes from the table. The count
  // checked at the end makes sure the battered branch ran at least once.
  for (int32_t condition : {0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 9, 9}) {
    SCOPED_TRACE(condition);
    // A human ship draws no condition when it wakes, so ApplyCondition below starts from a sound
    // hull.
    CrewedShip* ship = Ship(kClassMerchantLarge, false);
    const uint32_t groups[3] = {126, 128, 130};
    const uint32_t strengths[3] = {120, 160, 120};
    ship->GetSails().SetUp(3, groups, strengths);
    CRandomTable copy = f.random;
    ship->ApplyCondition(condition);
    // A condition beyond the table counts as the last one.
    const size_t index = static_cast<size_t>(std::min(condition, 7));
    double hull = 1.0, sails = 1.0;
    // Conditions 4, 7 and 9 have chance 0 but still use up this byte.
    if (copy.Byte() % 100 < chances[index]) {
      ++battered;
      // The + 1 means a battered ship loses something even on a byte of 0: 0.3 / 255, about
      // 0.0012. A byte of 255 takes slightly over 0.3. The sails have their own byte and lose up
      // to about 0.2.
      hull -= (copy.Byte() + 1) / 255.0 * 0.3;
      sails -= (copy.Byte() + 1) / 255.0 * 0.2;
    }
    EXPECT_EQ(f.random.Cursor(), copy.Cursor());
    for (double section : ship->GetHull()->sections) EXPECT_DOUBLE_EQ(section, hull) << "one amount for all eight";
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(ship->GetSails().GetCondition(i), sails);
    EXPECT_EQ(ship->GetHullLevel(), condition < 8 ? hullLevels[index] : 0) << "the base ignores a condition past 7";
  }
  EXPECT_GT(battered, 0);
}

// --- Rations, luxuries and starvation ------------------------------------------------------------

TEST_F(SailingShip, TheIssuedKindIsTheOrderedOneOrTheNearestAboardLowerFirst) {
  struct Case {
    std::vector<int32_t> aboard;  // kind positions 0..3
    int32_t ordered;              // position
    int32_t issued;
    uint8_t order;  // the order afterwards
  } cases[] = {
      {{0, 1, 2, 3}, 1, 1, 2},  // aboard: the order stands (initial 2)
      {{0, 3}, 2, 0, 1},        // the nearest lower one first
      {{3}, 1, 3, 4},           // then the nearest higher one
      {{2}, 0, 2, 3},
      {{}, 2, -1, 0},           // none: the order falls to 0
      {{1}, 9, 1, 2},           // any argument is safe
  };
  for (bool luxury : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (luxury ? "luxuries " : "rations ") << c.ordered);
      CrewedShip* ship = PlayerShip();
      const uint32_t first = luxury ? 18 : 0;
      // Kind positions count from 0 while orders count from 1, with order 0 for none. Position 1
      // is therefore order 2, the order a new ship starts with.
      for (int32_t position : c.aboard)
        ship->GetCargo()->AddItem(CSupplyBox(first + static_cast<uint32_t>(position), 1.0f, 10, 1));
      // The search also rewrites the order to match the kind found. Any lower kind wins over a
      // higher one: with 0 and 3 aboard and 2 ordered, position 0 is issued although 3 is closer.
      EXPECT_EQ(ship->FindSupplyKind(luxury, c.ordered), c.issued);
      const CCrewConditions& orders = *ship->GetCrewConditions();
      EXPECT_EQ(luxury ? orders.GetLuxuries() : orders.GetRations(), c.order);
      EXPECT_EQ(luxury ? orders.GetRations() : orders.GetLuxuries(), 2) << "the other order stands";
    }
  }
}

TEST_F(SailingShip, RationsTakeACrateAtAWholeShareAndTheLastCrateWarnsOnce) {
  CrewedShip* ship = PlayerShip();
  CCargo& cargo = *ship->GetCargo();
  cargo.AddItem(CSupplyBox(1, 5.0f, 100, 2));
  std::array<float, 15>& u = Usage(*ship);
  // One tick's use by the full crew of 70, as slot 0 holds the use of one man.
  const float perTick = 70.0f * u[0];
  // Half a tick short of a whole share, so one issue passes 1, takes a crate and carries half a
  // tick's use over.
  u[4] = 1.0f - perTick / 2.0f;
  ship->IssueRations(1);
  EXPECT_EQ(Crates(*ship, 1), 1u);
  EXPECT_FLOAT_EQ(u[4], 1.0f - perTick / 2.0f + perTick - 1.0f);
  // The share now passes 1 on the last crate. Unlike the issue before, no whole is taken off it.
  u[4] = 1.0f;
  ship->IssueRations(1);
  EXPECT_EQ(Crates(*ship, 1), 0u);
  EXPECT_GT(u[4], 1.0f) << "the last crate gone, the share stays whole for the next kind";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"We've run out of Salted Meat, sir"}));
  // Nothing left: the order falls to 0 and the crew starves, also once rations come aboard.
  ship->IssueRations(1);
  EXPECT_EQ(ship->GetCrewConditions()->GetRations(), 0);
  // The debt grows by the men aboard times slot 1, here 0.0010416667 for 70 men. It is still far
  // below 1, so nobody dies and no starvation message comes.
  EXPECT_FLOAT_EQ(u[2], 70.0f * u[1]);
  EXPECT_FLOAT_EQ(ship->GetCrewConditions()->GetRating(0), 1.0f - 0.02f);
  EXPECT_FLOAT_EQ(ship->GetCrewConditions()->GetRating(2), 1.0f - 0.02f);
  cargo.AddItem(CSupplyBox(3, 30.0f, 100, 4));
  // -1 is what an order of 0 gives once 1 is subtracted, so food aboard is not touched until the
  // order is raised again.
  ship->IssueRations(-1);
  EXPECT_FLOAT_EQ(u[2], 2.0f * 70.0f * u[1]) << "a rations order of 0 starves the crew with food aboard";
  // Fed again: the debt goes into the share of the kind issued.
  const float debt = u[2];
  ship->GetCrewConditions()->SetRations(4);
  ship->IssueRations(ship->GetCrewConditions()->GetRations() - 1);
  EXPECT_EQ(u[2], 0.0f);
  // Two hungry ticks left a debt of about 0.0021. Added to the tick's 0.0009, the share is about
  // 0.003, so no crate is used yet.
  EXPECT_FLOAT_EQ(u[6], perTick + debt);
  EXPECT_EQ(Crates(*ship, 3), 4u);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(SailingShip, LuxuriesRunOutLikeRationsAndTheOrderFollowsTheKindIssued) {
  CrewedShip* ship = PlayerShip();
  CCargo& cargo = *ship->GetCargo();
  cargo.AddItem(CSupplyBox(19, 20.0f, 10, 1));
  cargo.AddItem(CSupplyBox(21, 75.0f, 10, 1));
  std::array<float, 15>& u = Usage(*ship);
  // A whole share of coffee, position 1 among the luxuries, so the next issue takes the only
  // crate.
  u[8] = 1.0f;
  ship->IssueLuxuries(1);  // coffee
  EXPECT_EQ(Crates(*ship, 19), 0u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"We've run out of Coffee, sir"}));
  // Coffee is gone and position 0 is not aboard, so the search goes up to position 3, which is
  // order 4 and slot 10.
  ship->IssueLuxuries(1);
  EXPECT_EQ(ship->GetCrewConditions()->GetLuxuries(), 4) << "whiskey is issued next";
  EXPECT_GT(u[10], 0.0f);
  cargo.UseOne(3, 21);
  // With no luxury left the order falls to 0, as with rations, but the debt in slot 2 must not
  // grow.
  ship->IssueLuxuries(3);
  EXPECT_EQ(ship->GetCrewConditions()->GetLuxuries(), 0);
  EXPECT_EQ(u[2], 0.0f) << "no luxuries is no starvation";
  ship->IssueLuxuries(-1);
  EXPECT_EQ(u[2], 0.0f);
}

TEST_F(SailingShip, WarningsWaitForAnIdleStatusLineAndAreThePlayersOnly) {
  for (bool idle : {false, true}) {
    for (bool player : {false, true}) {
      SCOPED_TRACE(testing::Message() << (idle ? "idle" : "busy") << (player ? ", the player's" : ", another"));
      f.host.messages.clear();
      f.host.statusLineBusy = !idle;
      // Each combination gets a fresh ship, since its only crate is used up by the issue.
      CrewedShip* ship = Ship(kClassMerchantSmall, false);
      if (player) f.MakePlayer(ship);
      ship->GetCargo()->Empty();
      ship->GetCargo()->AddItem(CSupplyBox(0, 1.0f, 100, 1));
      Usage(*ship)[3] = 1.0f;
      ship->IssueRations(0);
      EXPECT_EQ(Crates(*ship, 0), 0u) << "the crate goes all the same";
      EXPECT_EQ(f.host.messages.size(), idle && player ? 1u : 0u);
      // Cleared so that the next ship does not count as the player's unless the loop makes it so.
      f.sim.player = {};
    }
  }
}

TEST_F(SailingShip, StarvationKillsAHundredthOfTheCapacityPerWholeDebtAtLeastOne) {
  struct Case {
    uint16_t capacity;
    uint32_t men;
    float debt;
    uint32_t deaths;
    const char* message;  // null: none
  } cases[] = {
      {10, 10, 1.0f, 1, kStarving},    // floor(0.1 + 0.5) is 0: still one
      {250, 250, 1.0f, 2, kStarving},  // the single-precision 0.01: 2.4999999 + 0.5
      {260, 260, 1.0f, 3, kStarving},
      {999, 999, 1.0f, 10, kStarving},
      {260, 2, 1.0f, 2, kStarving},  // the deaths stop when nobody is left
      {260, 0, 1.5f, 0, kStarved},
      {260, 100, 0.5f, 0, nullptr},  // no whole debt yet
  };
  // The deaths follow the capacity, not the men alive: 260 x 0.01 + 0.5 = 3.1 gives 3, and 999
  // gives 10. With two men aboard the same 3 are due but only two can die.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " men, " << c.men << " aboard");
    f.host.messages.clear();
    f.host.missionTick = c.capacity;  // any crew location to start from
    CrewedShip* ship = Ship(kClassMerchantLarge, false, "Captain Test", 0, 4, false);
    // The order matters: the crew goes in while the ship sleeps, and waking then works out the
    // starvation rate from its capacity.
    ship->GiveCrew(c.capacity);
    ship->SetActiveByDistance(0);
    f.MakePlayer(ship);
    ship->GetCrew()->SetMen(c.men);
    // The issue below adds one more tick of hunger. A debt of 1 is therefore due at once, while
    // 0.5 stays short of a whole.
    Usage(*ship)[2] = c.debt;
    ship->IssueRations(-1);
    EXPECT_EQ(ship->GetCrew()->GetMen(), c.men - c.deaths);
    // Idle men are measured against the capacity: 257 survivors of 260 give about 0.988, not 1.
    EXPECT_NEAR(ship->GetCrew()->GetIdleShare(), static_cast<double>(c.men - c.deaths) / c.capacity, 1e-12);
    if (c.message != nullptr) EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
    else EXPECT_TRUE(f.host.messages.empty());
    f.sim.player = {};
  }
}

TEST_F(SailingShip, AFullCrewStarvesAboutEvery960TicksAndHalfACrewEvery1920) {
  for (uint32_t men : {250u, 125u}) {
    CrewedShip* ship = Ship(kClass38Gunner, false);
    ship->GetCrew()->SetMen(men);
    int ticks = 0;
    // The tick bound ends the loop if nobody ever dies; the comparison below then fails instead of
    // the test hanging.
    while (ship->GetCrew()->GetMen() == men && ticks < 5000) {
      ship->IssueRations(-1);
      ++ticks;
    }
    // The full crew adds 0.0010416667 a tick, and 1 / 0.0010416667 is 960. Half the men add half
    // as much, which takes 1920 ticks. The tolerance of 2 allows for rounding summed over many
    // ticks.
    const int expected = men == 250 ? 960 : 1920;
    EXPECT_NEAR(ticks, expected, 2) << men << " men";
  }
}

TEST_F(SailingShip, TheUpdateIssuesSuppliesOnlyForASinglePlayerHumanShip) {
  struct Case {
    bool ai;
    bool network;
    bool issues;
  } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ai ? "AI" : "human") << (c.network ? ", network" : ""));
    f.sim.rules.networkGame = c.network;
    CrewedShip* ship = Ship(kClassMerchantSmall, c.ai);
    ship->GetCargo()->Empty();
    ship->GetCargo()->AddItem(CSupplyBox(1, 5.0f, 100, 3));    // meat, the rations order 2
    ship->GetCargo()->AddItem(CSupplyBox(19, 20.0f, 10, 3));   // coffee, the luxuries order 2
    // An AI ship has no usage record, so the pointer is tested. Shares of 1.5 are enough for
    // exactly one crate of each kind in one update, so an unchanged count shows that nothing was
    // issued.
    if (SupplyUsage* usage = ship->GetSupplyUsage()) {
      usage->values[4] = 1.5f;
      usage->values[8] = 1.5f;
    }
    ship->Update(1);
    EXPECT_EQ(Crates(*ship, 1), c.issues ? 2u : 3u);
    EXPECT_EQ(Crates(*ship, 19), c.issues ? 2u : 3u);
  }
  f.sim.rules.networkGame = false;
}

// --- Recruits, cargo and value -------------------------------------------------------------------

TEST_F(SailingShip, TakingACargoRecruitsFirstThenTakesTheGoldAndEveryCrate) {
  CrewedShip* ship = PlayerShip();
  CCrewMobileObject& crew = *ship->GetCrew();
  // The capacity is 70, which leaves 30 places. The lubbers, two crates of five, fill 10 and come
  // first, so 20 remain for the 30 sailors.
  crew.SetMen(40);
  CCargo other(0);
  other.AddItem(CSupplyBox(29, 300.0f, 5, 2));  // ten land lubbers
  other.AddItem(CSupplyBox(24, 200.0f, 10, 1));
  other.AddItem(CSupplyBox(28, 100.0f, 30, 1));  // thirty seasoned sailors, of whom 20 fit
  other.AddItem(CSupplyBox(0, 1.0f, 100, 1));
  other.SetGold(300);
  std::string report;
  // The report names 30 sailors though only 20 join, because it counts the men in the box and not
  // those taken on.
  ship->TakeCargo(other, &report);
  EXPECT_EQ(report,
            "10 Land lubbers added to crew, 30 Seasoned sailors added to crew, 300 Gold, A crate of Rations, A crate of "
            "Special Items");
  EXPECT_EQ(crew.GetMen(), 70u) << "up to the capacity";
  EXPECT_NEAR(crew.GetIdleShare(), 1.0, 1e-12) << "the men taken on are idle";
  // Only the lubbers lower this rating. The sailors who joined cost nothing.
  EXPECT_FLOAT_EQ(ship->GetCrewConditions()->GetRating(2), 1.0f - 0.1f) << "ten lubbers at 0.01 each";
  EXPECT_EQ(other.GetGold(), 0u);
  EXPECT_EQ(ship->GetCargo()->GetGold(), 300u);
  // Gold and recruits leave the other cargo, but its ordinary crates stay: kind 24 is now in both
  // holds.
  ASSERT_EQ(other.GetList(4).GetCount(), 1u) << "the recruits left the other cargo";
  EXPECT_EQ(other.GetList(4).GetBoxes().front().kind, 24u);
  EXPECT_EQ(Crates(*ship, 24), 1u);
  EXPECT_EQ(Crates(*ship, 0), 1u);
  EXPECT_EQ(Crates(*ship, 28) + Crates(*ship, 29), 0u) << "recruits are crew, not cargo";
  // A full crew takes no one, and the report still names the box's men.
  CSupplyBoxList recruits;
  recruits.Add(CSupplyBox(28, 100.0f, 12, 1), 0);
  report.clear();
  ship->RecruitFromCargo(recruits, &report);
  // The text ends in a separator because TakeCargo appends the gold and crates after it.
  EXPECT_EQ(report, "12 Seasoned sailors added to crew, ");
  EXPECT_EQ(crew.GetMen(), 70u);
  // The box is used up even though no man could join.
  EXPECT_EQ(recruits.GetCount(), 0u);
}

TEST_F(SailingShip, TheValueCountsEachUpgradeLevelBelowFiveAtItsPrice) {
  CrewedShip* ship = PlayerShip();
  auto& crew = static_cast<CCrewWithSails&>(*ship->GetCrew());
  // Run before each case, since the setters change one shared ship and an earlier level would add
  // to the next value.
  auto reset = [&] {
    ship->GetSails().SetRiggingLevel(0);
    ship->SetLuxuryLevel(0);
    crew.SetDamageControlLevel(0);
    ship->SetHullLevel(0);
    crew.SetSailorsLevel(0);
    crew.SetMarinesLevel(0);
    for (int i = 0; i < CMobileWithSails::kUpgrades; ++i) ship->SetUpgradeLevel(i, 0);
    ship->SetSurgeon(false);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    uint32_t value;
  } cases[] = {
      {"rigging 3", [&] { ship->GetSails().SetRiggingLevel(3); }, 360},
      {"luxury 2", [&] { ship->SetLuxuryLevel(2); }, 240},
      {"damage control 4", [&] { crew.SetDamageControlLevel(4); }, 480},
      {"hull 1", [&] { ship->SetHullLevel(1); }, 500},
      {"sailors 2", [&] { crew.SetSailorsLevel(2); }, 240},
      {"marines 3", [&] { crew.SetMarinesLevel(3); }, 750},
      {"navigation 4", [&] { ship->SetUpgradeLevel(CMobileWithSails::kNavigationUpgrade, 4); }, 1000},
      {"gunner 1", [&] { ship->SetUpgradeLevel(CMobileWithSails::kGunnerUpgrade, 1); }, 250},
      {"surgeon", [&] { ship->SetSurgeon(true); }, 120},
      {"another upgrade", [&] { ship->SetUpgradeLevel(3, 4); }, 0},
      {"rigging 5 is no level", [&] { ship->GetSails().SetRiggingLevel(5); }, 0},
      {"hull 7 is no level", [&] { ship->SetHullLevel(7); }, 0},
      {"navigation 200 is no level", [&] { ship->SetUpgradeLevel(CMobileWithSails::kNavigationUpgrade, 200); }, 0},
  };
  // The hold is empty, so the value of each case is the price of its upgrade alone.
  for (const Case& c : cases) {
    reset();
    c.set();
    EXPECT_EQ(ship->GetValue(), c.value) << c.what;
  }
  reset();
  // One crate worth 1500 adds floor((1500 + 1) x 0.5) = 750.
  ship->GetCargo()->AddItem(CSupplyBox(26, 1500.0f, 10, 1));
  // No reset in between, so the last setter for a field wins. Rigging ends at 5, the hull at 7 and
  // navigation at 200, and all three count nothing.
  for (const Case& c : cases) c.set();
  // The cargo's 750 and every level that stayed below 5: luxury, damage control, sailors,
  // marines, gunner and surgeon.
  EXPECT_EQ(ship->GetValue(), 750u + 240 + 480 + 240 + 750 + 250 + 120) << "all at once";
  // An index outside the upgrades is refused on both sides, and reading one gives 0.
  EXPECT_FALSE(ship->SetUpgradeLevel(8, 1));
  EXPECT_FALSE(ship->SetUpgradeLevel(-1, 1));
  EXPECT_EQ(ship->GetUpgradeLevel(8), 0);
}

// --- The game's answers --------------------------------------------------------------------------

TEST(SailingShipInTheGame, WarningsWaitForTheStatusLineAndTheMissionSaysWhichCampaignMission) {
  // Uses the real game and its windows instead of the fixture's recording host, to check the
  // answers the ship code gets from it.
  SimWorld w;
  SimHost& host = *w.game.Sim().host;
  host.ShowStatusMessageWhenIdle("Sail ho!", 32);
  EXPECT_EQ(w.StatusText(), "Sail ho!") << "an idle line takes it";
  host.ShowStatusMessageWhenIdle("Land ho!", 32);
  EXPECT_EQ(w.StatusText(), "Sail ho!") << "a line still showing keeps its text";
  // A line counts as idle once its ticks are used up, even though the old text is still stored.
  w.windows.SeaView()->messageTicksLeft = 0;
  host.ShowStatusMessageWhenIdle("Land ho!", 32);
  EXPECT_EQ(w.StatusText(), "Land ho!") << "its time ran out";
  EXPECT_EQ(host.RunningCampaignMission(), -1) << "a multiplayer mission";
  ASSERT_TRUE(w.mission->StartCampaignMission(1, 5));
  // The host numbers missions from 0, so the fifth mission is 4. -1 is left for no campaign.
  EXPECT_EQ(host.RunningCampaignMission(), 4);
  // A starving crew's warning waits while the line shows another text.
  w.windows.SeaView()->messageTicksLeft = 20;
  auto* ship = new CMobileWithSails("Captain Test", "Test", w.container->NewId(), kClassMerchantSmall, 1, 2, false, 1);
  w.Register(ship, {1000, 1000});
  ship->SetActiveByDistance(0);
  w.MakePlayer(ship);
  // A whole debt makes the next issue starve the crew and ask for the warning, which must not
  // replace the text still showing.
  ship->GetSupplyUsage()->values[2] = 1.0f;
  ship->IssueRations(-1);
  EXPECT_EQ(w.StatusText(), "Land ho!");
  w.windows.SeaView()->messageTicksLeft = 0;
  // Set to a whole debt again, so that the second issue also asks for the warning, now with the
  // line idle.
  ship->GetSupplyUsage()->values[2] = 1.0f;
  ship->IssueRations(-1);
  EXPECT_EQ(w.StatusText(), kStarving);
  // Drops the game's pointers to the ship before the world is torn down.
  w.game.SetPlayerShipPointers(nullptr, nullptr, nullptr);
}

}  // namespace
