// The land's ports: look-ups by tile and view, shots on buildings, and the chart's discovery
// bits with their defaults, their carry-over block and a ship coming near.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Mission.h"
#include "graphics/Viewport.h"
#include "platform/Files.h"
#include "sim/Land.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "tests/sim/LandTestSupport.h"
#include "tests/sim/SimTestWorld.h"

namespace {

namespace lc = sample::landcode;

// A row of harbours along row 1 of a sea 64 tiles wide, one port each, without buildings.
sample::SampleLand LandWithPorts(uint32_t n) {
  // Column i holds port i's harbour, so n may be at most 64, the width of this sea. The harbour
  // tile and the port's record must name the same place, because a record only points at a tile of
  // the grid.
  sample::SampleLand d = sample::SampleLand::Sea(64, 4);
  for (uint32_t i = 0; i < n; ++i) {
    d.At(i, 1) = lc::Harbour(2, 1, 2);
    sample::SamplePort port;
    port.name = "Port " + std::to_string(i);
    port.harbourColumn = static_cast<uint16_t>(i);
    port.harbourRow = 1;
    port.nationCode = 1;
    d.ports.push_back(port);
  }
  return d;
}

// The helpers hand the land to the caller instead of putting it into the game, so a test can hold
// several lands at once, as the carry-over test does.
struct LandPortsTest : ::testing::Test {
  std::unique_ptr<CLand> Campaign() {
    auto land = landtest::Read(sample::MakeCompactLand());
    // Distances here wrap round the world's edges, so the simulation has to know the size of the
    // land under test. For the sample land that is 4096 x 3072 pixels.
    if (land != nullptr) w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
    return land;
  }
  // A null origin stands for a land read outside a campaign. The failure is only an EXPECT,
  // because gtest's ASSERT cannot be used in a function that returns a value; callers therefore
  // test the pointer before using it.
  std::unique_ptr<CLand> WithPorts(uint32_t n, const PortDiscoveryOrigin* origin = nullptr, bool network = false) {
    std::string error;
    auto land = landtest::Read(sample::EncodeLandSection(LandWithPorts(n)), error, network, origin);
    EXPECT_NE(land, nullptr) << error;
    return land;
  }

  simtest::SimWorld w;
};

TEST_F(LandPortsTest, DiscoveryKeepsOneBitPerPortAndOnlyInSinglePlayer) {
  // The byte count is ports / 8 + 1, not the count rounded up: 8 ports already take 2 bytes and 16
  // take 3, and a land without ports still has 1.
  struct Case {
    uint32_t ports;
    uint32_t bytes;
  } cases[] = {{0, 1}, {7, 1}, {8, 2}, {16, 3}, {20, 3}};
  for (const Case& c : cases) {
    auto land = WithPorts(c.ports);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetDiscoveryByteCount(), c.bytes) << c.ports;
    for (uint8_t b : land->GetDiscoveryBits()) EXPECT_EQ(b, 0) << "without a mission the bits stay clear";
  }
  // A network game keeps none, and its chart knows every port.
  auto network = WithPorts(3, nullptr, true);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->GetDiscoveryByteCount(), 0u);
  // Neither the far-off point nor the cleared flag matters in a network game, yet the index is
  // still checked: 3 is one past the last port and gives null.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(network->DiscoverPort(i, {-9999, -9999}, 0), network->GetPort(i));
  EXPECT_EQ(network->DiscoverPort(3, {0, 0}, 1), nullptr);
}

TEST_F(LandPortsTest, ACampaignStartsFromTheDefaultTableOfItsParity) {
  // Only whether the campaign number is even or odd selects the table: 0 and 2 share one row of
  // bits, 1, 3 and 5 the other. Twenty ports give three bytes to compare.
  struct Case {
    PortDiscoveryOrigin origin;
    std::vector<uint8_t> bits;
  } cases[] = {
      {{0, 0, {}}, {0xff, 0xff, 0xfd}},
      {{2, 0, {}}, {0xff, 0xff, 0xfd}},
      {{1, 0, {}}, {0x00, 0x08, 0xc0}},
      {{5, 0, {}}, {0x00, 0x08, 0xc0}},
      {{3, 4, {}}, {0x00, 0x08, 0xc0}},  // a later mission without a carried block
  };
  for (const Case& c : cases) {
    auto land = WithPorts(20, &c.origin);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetDiscoveryBits(), c.bits) << c.origin.campaign;
  }
  // More bytes than the table holds stay clear beyond its 26.
  sample::SampleLand many = sample::SampleLand::Sea(250, 1);
  // 220 ports need 220 / 8 + 1 = 28 bytes, two more than the table has, so bytes 26 and 27 show
  // what happens past its end. The sea is 250 tiles wide to give each harbour its own column.
  for (uint32_t i = 0; i < 220; ++i) {
    many.At(i, 0) = lc::Harbour(2, 1, 2);
    many.ports.push_back({"P", 0, 0, 0, static_cast<uint16_t>(i), 0, 0, 1, {}});
  }
  const PortDiscoveryOrigin odd{1, 0, {}};
  std::string error;
  auto land = landtest::Read(sample::EncodeLandSection(many), error, false, &odd);
  ASSERT_NE(land, nullptr) << error;
  ASSERT_EQ(land->GetDiscoveryByteCount(), 28u);
  EXPECT_EQ(land->GetDiscoveryBits()[25], 0x01);
  EXPECT_EQ(land->GetDiscoveryBits()[26], 0x00);
  EXPECT_EQ(land->GetDiscoveryBits()[27], 0x00);
}

// The sample land's 6 ports fit in one byte, which is 0x00 by the odd table and 0xff by the even
// one.
TEST_F(LandPortsTest, TheGamesCampaignMissionGivesTheDefaultsOnLoad) {
  w.mission->campaignMission = 1;
  w.mission->campaign = 1;
  w.mission->missionIndex = 0;
  const std::vector<uint8_t> bytes = sample::EncodeLandSection(sample::MakeCompactLand());
  plat::ByteReader in(bytes);
  std::string error;
  ASSERT_TRUE(w.game.LoadLandSection(in, error)) << error;
  EXPECT_EQ(w.game.Land()->GetDiscoveryBits(), std::vector<uint8_t>{0x00});
  w.mission->campaign = 0;
  // A reader moves on as it is read, so each load takes a new one over the same bytes.
  plat::ByteReader again(bytes);
  ASSERT_TRUE(w.game.LoadLandSection(again, error)) << error;
  EXPECT_EQ(w.game.Land()->GetDiscoveryBits(), std::vector<uint8_t>{0xff});
  // The campaign number stays 0 here. If the loader still used the tables the byte would be 0xff,
  // so 0x00 shows that campaignMission decides first.
  w.mission->campaignMission = 0;
  plat::ByteReader fourth(bytes);
  ASSERT_TRUE(w.game.LoadLandSection(fourth, error)) << error;
  EXPECT_EQ(w.game.Land()->GetDiscoveryBits(), std::vector<uint8_t>{0x00}) << "a single-player map starts clear";
  w.mission->campaignMission = 1;
  // campaignMission is on again, so the empty result can only come from the network rule, which
  // outranks the campaign's defaults.
  w.game.Rules().networkGame = true;
  plat::ByteReader third(bytes);
  ASSERT_TRUE(w.game.LoadLandSection(third, error)) << error;
  EXPECT_EQ(w.game.Land()->GetDiscoveryByteCount(), 0u);
}

TEST_F(LandPortsTest, TheCarryOverBlockTravelsToTheNextMission) {
  auto won = WithPorts(20);
  ASSERT_NE(won, nullptr);
  // The land was read without an origin and its bits were clear; this call fills them from the odd
  // table, 00 08 c0, before the discovery below adds one more.
  won->LoadPortDiscovery({1, 0, {}});
  w.game.Sim().worldSize = {won->GetWorldWidth(), won->GetWorldHeight()};
  ASSERT_NE(won->DiscoverPort(17, won->GetPort(17)->GetDockPoint(), 1), nullptr);
  const std::vector<uint8_t> block = won->EncodePortDiscovery();
  // The block is a four-byte count, low byte first, and then the bits. Port 17 is bit 17 % 8 = 1
  // of byte 17 / 8 = 2, which turns the table's 0xc0 into 0xc2.
  EXPECT_EQ(block, (std::vector<uint8_t>{3, 0, 0, 0, 0x00, 0x08, 0xc2}));

  const PortDiscoveryOrigin next{1, 1, block};
  auto later = WithPorts(20, &next);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetDiscoveryBits(), won->GetDiscoveryBits());
  EXPECT_TRUE(later->IsPortDiscovered(17));
  EXPECT_FALSE(later->IsPortDiscovered(16));

  // The first mission never takes a block, even when it is handed one.
  const PortDiscoveryOrigin first{0, 0, block};
  // Campaign 0 has the even table, whose bytes differ from the block's, so a block taken by
  // mistake would show.
  auto fresh = WithPorts(20, &first);
  EXPECT_EQ(fresh->GetDiscoveryBits(), (std::vector<uint8_t>{0xff, 0xff, 0xfd}));
}

// The mission index is 3, so the block is used, and campaign 1 makes 00 08 c0 the sign of a fall
// back to the defaults. In the third case the last byte must be 0, which is neither the 0xAA that
// follows the block nor the default 0xc0.
TEST_F(LandPortsTest, TheStoredCountOfABlockIsNotThisLandsCount) {
  struct Case {
    std::vector<uint8_t> block;
    std::vector<uint8_t> bits;  // what a land of 20 ports (3 bytes) reads
    const char* why;
  } cases[] = {
      {{6, 0, 0, 0, 1, 2, 3, 4, 5, 6}, {1, 2, 3}, "a block of a land with more ports gives this land's 3 bytes"},
      {{3, 0, 0, 0, 7, 8, 9, 0xAA, 0xBB}, {7, 8, 9}, "what follows the block is not read"},
      {{2, 0, 0, 0, 7, 8, 0xAA, 0xBB}, {7, 8, 0}, "a shorter block fills only its own bytes"},
      {{6, 0, 0, 0, 1, 2}, {0x00, 0x08, 0xc0}, "a block cut short gives the defaults"},
      {{0, 0, 0}, {0x00, 0x08, 0xc0}, "a count cut short gives the defaults"},
      {{}, {0x00, 0x08, 0xc0}, "no block gives the defaults"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PortDiscoveryOrigin origin{1, 3, c.block};
    auto land = WithPorts(20, &origin);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetDiscoveryBits(), c.bits);
  }
}

TEST_F(LandPortsTest, APortIsDiscoveredWhenAShipSailsWithinRangeOfItsDock) {
  CLand* land = w.ReadLand(sample::EncodeLandSection(sample::MakeCompactLand()));
  ASSERT_NE(land, nullptr);
  w.game.Sim().worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
  // Fennick's dock is the middle of its harbour's east edge; a ship sails at it from the east,
  // along a row of open sea.
  const IntPoint dock = land->GetPort(1)->GetDockPoint();
  ASSERT_EQ(dock, (IntPoint{21 * 64 + 63, 20 * 64 + 31}));
  // Heading 270 is west, straight at the dock. From 2000 pixels away the ship has to cover about
  // 656 to come inside the range of 1344, and the loop gives it 600 ticks for that.
  auto* ship = w.AddDrivenShip(kClass38Gunner, {dock.x + 2000, dock.y}, 270.0, 1.0);
  w.container->RebuildActiveSet();
  EXPECT_EQ(land->DiscoverPort(1, ship->GetPosition(), 1), nullptr);
  int found = -1;
  for (int tick = 1; tick <= 600 && found < 0; ++tick) {
    w.game.ProcessTick(0);
    const IntPoint at = ship->GetPosition();
    // The request without the flag has to come first: once the port is discovered, it is returned
    // whatever the flag, as the check after the loop shows.
    EXPECT_EQ(land->DiscoverPort(1, at, 0), nullptr) << "only a request with the flag discovers";
    if (land->DiscoverPort(1, at, 1) != nullptr) {
      found = tick;
      EXPECT_LT(GetWrappedDistanceRounded(at, dock), 1344);
      // The slack of 12 pixels allows for the ship's movement within one tick, since its position
      // is looked at only between ticks.
      EXPECT_GE(GetWrappedDistanceRounded(at, dock), 1344 - 12) << "found as soon as it came within range";
    }
  }
  ASSERT_GT(found, 0);
  EXPECT_TRUE(land->IsPortDiscovered(1));
  EXPECT_EQ(land->DiscoverPort(1, {0, 0}, 0), land->GetPort(1)) << "a discovered port stays discovered";
  // Port 0 was never asked about, and its bit is still clear.
  EXPECT_FALSE(land->IsPortDiscovered(0));
  EXPECT_EQ(land->DiscoverPort(99, dock, 1), nullptr);
}

TEST_F(LandPortsTest, PortsAreFoundByTheirHarbourAndBuildingTiles) {
  auto land = Campaign();
  ASSERT_NE(land, nullptr);
  // Points are in pixels, 64 to a tile: the second one, (2943, 1919), is the last pixel of tile
  // (45, 29). A building answers on its whole footprint, not just on the tile its record names.
  struct Case {
    IntPoint p;
    int port;  // -1: none
  } cases[] = {
      {{40 * 64 + 10, 24 * 64 + 10}, 2},  // Hollin Quay's harbour
      {{45 * 64 + 63, 29 * 64 + 63}, 2},  // the last tile of its kind-6 building
      {{39 * 64 + 1, 36 * 64 + 1}, 3},    // Oarstead's battery
      {{38 * 64 + 1, 37 * 64 + 1}, 3},    // Oarstead's harbour
      {{39 * 64 + 1, 37 * 64 + 1}, -1},   // plain shore beside it
      {{100, 100}, -1},                   // open sea
  };
  for (const Case& c : cases)
    EXPECT_EQ(land->GetPortAtPoint(c.p), c.port < 0 ? nullptr : land->GetPort(static_cast<uint32_t>(c.port)))
        << c.p.x << ", " << c.p.y;
}

TEST_F(LandPortsTest, OnlyAViewWithExactlyOneHarbourNamesAPort) {
  auto land = Campaign();
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetOnlyPortInRect({2500, 1500, 2700, 1700}), land->GetPort(2))
      << "tiles 39..42 x 23..26: Hollin Quay's harbour";
  // Reaching down to 2450 adds rows up to 38, and with them Oarstead's harbour at (38, 37). Two
  // harbours leave no single answer, so the result is null, just as with none.
  EXPECT_EQ(land->GetOnlyPortInRect({2400, 1500, 2700, 2450}), nullptr) << "Hollin Quay's and Oarstead's";
  EXPECT_EQ(land->GetOnlyPortInRect({0, 1500, 512, 1980}), nullptr);
  // The right and bottom edges are not in the view: a view ending at Hollin Quay's tile misses it.
  EXPECT_EQ(land->GetOnlyPortInRect({2000, 1000, 40 * 64, 24 * 64 + 1}), nullptr);
  // One pixel wider than the view before: its last column is now pixel 2560, the first of tile 40.
  EXPECT_EQ(land->GetOnlyPortInRect({2000, 1000, 40 * 64 + 1, 24 * 64 + 1}), land->GetPort(2));
}

TEST_F(LandPortsTest, ShotsOverLandReachOnlyStandingBuildings) {
  auto land = Campaign();
  ASSERT_NE(land, nullptr);
  CProjectile shot(1);
  EXPECT_EQ(land->HitBuildingAt(&shot, {100, 100}), 0u) << "no building";
  EXPECT_FALSE(shot.IsHit());
  // The index counts the port's building records, in which batteries stand among the other
  // buildings.
  CPort::CPortBuilding* battery = land->GetPort(3)->GetBuilding(1);
  ASSERT_NE(battery, nullptr);
  const IntPoint onBattery{39 * 64 + 20, 36 * 64 + 20};
  EXPECT_EQ(land->HitBuildingAt(&shot, onBattery), 1u) << "a standing battery: the port's strike";
  EXPECT_TRUE(shot.IsHit());
  battery->garrison = 0;
  EXPECT_EQ(land->GetPort(3)->GetBuildingDamage(1), 100);
  // A new projectile is needed because the first is already marked as hit, and this check is that
  // a destroyed building leaves the mark unset.
  CProjectile another(1);
  EXPECT_EQ(land->HitBuildingAt(&another, onBattery), 100u) << "a destroyed one answers its damage";
  EXPECT_FALSE(another.IsHit());
  battery->garrison = static_cast<int16_t>(battery->fullGarrison / 2);
  // Damage is the lost share of the garrison in percent: none left gives 100, half left gives 50.
  EXPECT_EQ(land->GetPort(3)->GetBuildingDamage(1), 50);
}

TEST_F(LandPortsTest, EveryPortDrawsItsStockFromTheGameRandomTable) {
  // The cursor is noted before the land is read, since reading is what draws: one entry for each
  // of the 6 ports. Comparing with the noted value keeps the test independent of earlier draws.
  const uint16_t before = w.game.Random().Cursor();
  auto land = Campaign();
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(w.game.Random().Cursor(), before + 6);
  // The cursor steps before it reads, so the first port gets the entry at before + 1 and not the
  // one at before.
  EXPECT_EQ(land->GetPort(0)->GetStockRoll(),
            static_cast<float>(w.game.Random().Entry(before + 1)) * kRandomWordScale);
}

}  // namespace
