// Reading the land section: the generated sample lands, the port records they make, the long
// count form, and bad sections of every kind refused with a diagnostic and without a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/Land.h"
#include "sim/Port.h"
#include "tests/sim/LandTestSupport.h"
#include "tests/sim/SimTestWorld.h"

namespace {

namespace lc = sample::landcode;
using landtest::Code;

// kNa is the region given to the land, coast, harbour and battery codes below; building codes take
// kNaSet in that place instead.
constexpr uint32_t kNa = 2;
constexpr uint32_t kNaSet = 4;

// A 6 x 5 land with one port: harbour (2, 1) open to the north, a size-2 battery at (3, 2)
// listed first, then a building of kind 2 at (2, 2).
sample::SampleLand SmallLand() {
  sample::SampleLand d = sample::SampleLand::Sea(6, 5);
  // The fill leaves a ring of sea round an island of 4 x 3 tiles. It must come before the single
  // tiles below, which overwrite parts of it.
  for (uint32_t c = 1; c <= 4; ++c)
    for (uint32_t r = 1; r <= 3; ++r) d.At(c, r) = lc::Land(kNa);
  d.At(1, 1) = lc::Coast(kNa, 2, 1);
  d.At(2, 1) = lc::Harbour(kNa, 1, 1);
  d.At(3, 2) = lc::Battery(kNa, 2, 1);
  d.At(2, 2) = lc::Building(kNaSet, 2, 1);
  d.buildingTileCountHint = 2;
  sample::SamplePort port;
  port.name = "Tern";
  port.goodsProfile = 3;
  port.techLevel = 2;
  port.harbourColumn = 2;
  port.harbourRow = 1;
  // The extra garrison goes to the first building record alone, so the order of the records below
  // decides which building is stronger.
  port.extraGarrison = 10;
  port.nationCode = 4;
  port.buildings = {{3, 2}, {2, 2}};
  d.ports.push_back(port);
  return d;
}

// Reading a land draws each port's stock from the game's random table, so a world has to exist
// while the tests run, even though they do not name it.
struct LandSectionTest : ::testing::Test {
  simtest::SimWorld w;
};

TEST_F(LandSectionTest, TheCampaignLandReadsWholeAndStopsAtItsLastField) {
  const sample::SampleLand d = sample::MakeCompactLand();
  std::vector<uint8_t> bytes = sample::EncodeLandSection(d);
  const size_t sectionBytes = bytes.size();
  // These bytes read as 0xDEADBEEF, low byte first. Reading that value after the load proves that
  // the loader took neither a byte too many nor one too few.
  for (uint8_t b : {0xEF, 0xBE, 0xAD, 0xDE}) bytes.push_back(b);  // what the world file has next
  CLand land;
  plat::ByteReader in(bytes);
  std::string error;
  ASSERT_TRUE(land.Load(in, error, false, nullptr)) << error;
  EXPECT_TRUE(land.IsLoaded());
  EXPECT_EQ(in.position(), sectionBytes);
  EXPECT_EQ(in.u32(), 0xDEADBEEFu);
  EXPECT_EQ(land.GetTilesAcross(), 64u);
  EXPECT_EQ(land.GetTilesDown(), 48u);
  EXPECT_EQ(land.GetWorldWidth(), 64 * 64);
  EXPECT_EQ(land.GetWorldHeight(), 48 * 64);
  // The grid is stored as runs, so each tile is looked up and compared with the sample's own; a
  // run that ended one tile early or late would show here.
  for (uint32_t c = 0; c < d.tilesAcross; ++c)
    for (uint32_t r = 0; r < d.tilesDown; ++r) ASSERT_EQ(land.GetTileCode(c, r), Code(d.At(c, r))) << c << ", " << r;
  ASSERT_EQ(land.GetPortCount(), 6u);
  const char* names[] = {"Kestrel Bay", "Fennick", "Hollin Quay", "Oarstead", "Tamsworth", "Greywater"};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(land.GetPort(i)->GetName(), names[i]);
  // The index one past the last port gives null rather than an error.
  EXPECT_EQ(land.GetPort(6), nullptr);
  // Footprints do not overlap, so the map holds as many tiles as the hint counts.
  EXPECT_EQ(land.GetBuildingTiles().size(), d.buildingTileCountHint);
}

TEST_F(LandSectionTest, EveryMultiplayerMapReadsWithPortsThatHaveBuildingsAndABattery) {
  for (int map = 1; map <= 10; ++map) {
    SCOPED_TRACE(map);
    auto land = landtest::Read(sample::MakeDeathmatchLand(map));
    ASSERT_NE(land, nullptr);
    ASSERT_GE(land->GetPortCount(), 2u);
    for (uint32_t i = 0; i < land->GetPortCount(); ++i) {
      const CPort* port = land->GetPort(i);
      EXPECT_FALSE(port->GetBatteries().empty()) << port->GetName();
      // Batteries are counted among the buildings too, so more buildings than batteries means at
      // least one building that is not a battery.
      EXPECT_GT(port->GetBuildings().size(), port->GetBatteries().size()) << port->GetName();
    }
  }
  // Map numbers outside 1..10 are the nearest map.
  EXPECT_EQ(sample::EncodeLandSection(sample::MakeDeathmatchLand(0)),
            sample::EncodeLandSection(sample::MakeDeathmatchLand(1)));
  EXPECT_EQ(sample::EncodeLandSection(sample::MakeDeathmatchLand(11)),
            sample::EncodeLandSection(sample::MakeDeathmatchLand(10)));
}

TEST_F(LandSectionTest, PortRecordsBecomePortsWithBuildingsBatteriesAndFootprints) {
  auto land = landtest::Read(sample::MakeCompactLand());
  ASSERT_NE(land, nullptr);
  const CPort& kestrel = *land->GetPort(0);
  EXPECT_EQ(kestrel.GetNation(), 0);  // code 1: Anglish
  EXPECT_EQ(kestrel.GetFoundingNation(), 0);
  EXPECT_EQ(kestrel.GetGoodsProfile(), 3);
  EXPECT_EQ(kestrel.GetTechLevel(), 4);
  // The dock is the middle of the harbour's open side: for tile (10, 5) open to the north that is
  // x = 640 + 31 = 671 on the top edge, y = 320.
  EXPECT_EQ(kestrel.GetDockPoint(), (IntPoint{10 * 64 + 31, 5 * 64}));  // a harbour open to the north
  EXPECT_EQ(kestrel.GetBuildingCount(), 3u);
  ASSERT_EQ(kestrel.GetBuildings().size(), 3u);
  EXPECT_EQ(kestrel.GetBuildings()[0]->kind, 2);
  // An ordinary building holds two men per kind number, so kind 2 gives 4 before the extra 10, and
  // the kind 4 building further down holds 8.
  EXPECT_EQ(kestrel.GetBuildings()[0]->fullGarrison, 2 * 2 + 10) << "the first record takes the extra garrison";
  EXPECT_EQ(kestrel.GetBuildings()[1]->kind, CPort::CPortLandBattery::kKind);
  EXPECT_EQ(kestrel.GetBuildings()[1]->fullGarrison, 40);
  EXPECT_EQ(kestrel.GetBuildings()[2]->fullGarrison, 8);
  ASSERT_EQ(kestrel.GetBatteries().size(), 1u);
  const CPort::CPortLandBattery& battery = *kestrel.GetBatteries()[0];
  EXPECT_EQ(battery.facing, 0);
  // A battery stands at the middle of its tile, (11, 6), which is 704 + 31 = 735 across and 384 +
  // 31 = 415 down.
  EXPECT_EQ(battery.x, 11 * 64 + 31);
  EXPECT_EQ(battery.y, 6 * 64 + 31);
  EXPECT_EQ(battery.gun.GetSize(), 3) << "tech level 4";
  // Kind 4 at (8, 7) covers two columns of two rows.
  const auto& tiles = land->GetBuildingTiles();
  // The key runs down the columns: column * 48 + row, 48 being the rows of this land, so (8, 7) is
  // 391. The value has the port's index in the upper 16 bits and the building's index within that
  // port in the lower 16.
  for (uint32_t c : {8u, 9u})
    for (uint32_t r : {7u, 8u}) EXPECT_EQ(tiles.at(c * 48 + r), (0u << 16) | 2u) << c << ", " << r;
  // Tile (10, 7) is the first column east of the footprint.
  EXPECT_EQ(tiles.count(10 * 48 + 7), 0u);
  // Kind 6 at (42, 27) covers four columns of three rows.
  uint32_t kindSix = 0;
  // Counting over the whole map, and not just within the expected rectangle, also catches tiles
  // marked outside it. Port 2's building 2 has the value 131074.
  for (const auto& [tile, value] : tiles) kindSix += value == ((2u << 16) | 2u);
  EXPECT_EQ(kindSix, 12u);
  EXPECT_EQ(tiles.at(45 * 48 + 29), (2u << 16) | 2u);
  // Greywater: nation code 11 (Vandal), a battery aimed west with the guns of tech level 4.
  const CPort& greywater = *land->GetPort(5);
  // A nation code in the file is not the nation's number in the game, and the two do not differ by
  // a fixed amount: code 1 is nation 0, code 4 is 1 and code 11 is 5.
  EXPECT_EQ(greywater.GetNation(), 5);
  EXPECT_EQ(greywater.GetBatteries()[0]->facing, 270);
  // With the open side to the west the dock lies on the tile's left edge, half way down.
  EXPECT_EQ(greywater.GetDockPoint(), (IntPoint{58 * 64, 41 * 64 + 31}));
}

TEST_F(LandSectionTest, TheFirstRecordBeingASizeTwoBatteryWithExtraTenHoldsFifty) {
  auto land = landtest::Read(SmallLand());
  ASSERT_NE(land, nullptr);
  const CPort& port = *land->GetPort(0);
  EXPECT_EQ(port.GetNation(), 1);  // code 4: Darn
  ASSERT_EQ(port.GetBuildings().size(), 2u);
  // A battery starts from 40 men and gets the extra 10 as the first record. The kind 2 building
  // comes second and keeps its plain 4.
  EXPECT_EQ(port.GetBuildings()[0]->garrison, 50);
  EXPECT_EQ(port.GetBuildings()[1]->garrison, 4);
}

TEST_F(LandSectionTest, AKindSixInTheLastColumnWrapsEastAndACoverTakesTheLastBuildingsKind) {
  sample::SampleLand d = sample::SampleLand::Sea(6, 5);
  // Cover tiles carry no kind of their own. They fill rows 1 to 3 first, so that the building and
  // its footprint lie on tiles a record may name.
  for (uint32_t c = 0; c < 6; ++c)
    for (uint32_t r = 1; r <= 3; ++r) d.At(c, r) = lc::BuildingCover();
  d.At(5, 1) = lc::Building(kNaSet, 6, 1);
  d.At(3, 0) = lc::Harbour(kNa, 1, 1);
  sample::SamplePort port;
  port.name = "Wrap";
  port.harbourColumn = 3;
  port.nationCode = 2;
  // The order matters: (5, 1) sets kind 6, and the cover at (0, 2) then takes that kind over. The
  // first footprint is columns 5, 0, 1 and 2 by rows 1 to 3, the second columns 0 to 3 by rows 2
  // to 4.
  port.buildings = {{5, 1}, {0, 2}};
  d.ports.push_back(port);
  auto land = landtest::Read(d);
  ASSERT_NE(land, nullptr);
  const auto& tiles = land->GetBuildingTiles();
  // The cover's record came last and took kind 6 too; its own footprint overwrote the map.
  for (uint32_t c : {5u, 0u, 1u, 2u})
    for (uint32_t r = 1; r <= 3; ++r) {
      // Keys use the 5 rows of this land. Only the port's half of the value is compared, because
      // the two footprints share tiles and the building's half differs between them.
      ASSERT_EQ(tiles.count(c * 5 + r), 1u) << c << ", " << r;
      EXPECT_EQ(tiles.at(c * 5 + r) >> 16, 0u);
    }
  EXPECT_EQ(tiles.at(5 * 5 + 1), 0u) << "building 0";
  EXPECT_EQ(tiles.at(0 * 5 + 2), 1u) << "building 1, written over building 0";
  // Tile (3, 1) lies between the two: the first footprint ends at column 2 and the second starts
  // at row 2.
  EXPECT_EQ(tiles.count(3 * 5 + 1), 0u);
  EXPECT_EQ(land->GetPort(0)->GetBuildings()[1]->kind, 6);
  // Two men for each of kind 6, without extra garrison, which belongs to the first record.
  EXPECT_EQ(land->GetPort(0)->GetBuildings()[1]->fullGarrison, 12);
  EXPECT_EQ(land->GetPort(0)->GetNation(), 11);  // code 2: Bengal
}

TEST_F(LandSectionTest, ARunArrayOf65535BytesOrMoreUsesTheLongCount) {
  sample::SampleLand d = sample::SampleLand::Sea(128, 128);
  // Changing the code on every tile makes each of the 128 * 128 tiles a run of its own. At 5 bytes
  // each that is 81920 bytes, more than the two-byte count can give, so that count holds the
  // marker 0xFFFF instead.
  for (size_t i = 0; i < d.tiles.size(); i += 2) d.tiles[i] = lc::Land(0);  // 16384 runs
  const std::vector<uint8_t> bytes = sample::EncodeLandSection(d);
  ASSERT_EQ(bytes[16], 0xFF);
  ASSERT_EQ(bytes[17], 0xFF);
  auto land = landtest::Read(d);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetRunCount(), 16384u);
  // Tiles are numbered down the columns: (127, 126) is 127 * 128 + 126 = 16382, an even number and
  // so land, while the last tile, 16383, is odd and stayed sea.
  EXPECT_EQ(land->GetTileCode(127, 126), Code(lc::Land(0)));
  EXPECT_EQ(land->GetTileCode(127, 127), Code(lc::OpenSea()));
}

// --- Bad sections -----------------------------------------------------------------------------

struct Offsets {
  // The first run follows the two-byte array count at offset 16. This holds for the short count
  // form only, which is what the small land uses.
  size_t runs = 18;
  size_t port = 0;  // the first port record
};

Offsets Find(const std::vector<uint8_t>& bytes) {
  Offsets o;
  // Two of the count's bytes are enough for the small land, which has at most 30 runs.
  const uint32_t runCount = bytes[8] | bytes[9] << 8;
  // The 8 bytes between the runs and the first port are the port count and the building-tile hint,
  // 4 bytes each; the cases below reach them as port - 8 and port - 4.
  o.port = o.runs + 5 * runCount + 8;
  return o;
}

// Gives the offset of the first run with this code. A run is 5 bytes, a three-byte tile number and
// then the code, both with the high byte first, unlike the section's counts.
size_t RunOf(const std::vector<uint8_t>& bytes, uint16_t code) {
  const Offsets o = Find(bytes);
  for (size_t at = o.runs; at + 5 <= o.port - 8; at += 5)
    if (bytes[at + 3] == (code >> 8) && bytes[at + 4] == (code & 0xFF)) return at;
  // The failure is recorded and the function goes on to return an offset, so a changed sample land
  // fails the test instead of quietly editing the wrong bytes.
  ADD_FAILURE() << "no run of code " << code;
  return 0;
}

// Both writers store the low byte first and do not check the offset, so the caller must leave room
// for the whole value.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The building-tile hint only sizes the map: it may ask for no more than the building records
// the ports can still bring, so a tiny section cannot make the loader reserve a huge table, not
// even with the rest of a world file behind it.
TEST_F(LandSectionTest, TheBuildingHintReservesNoMoreThanThePortsRecordsCanFill) {
  landtest::RawSection tiny;
  tiny.across = 4096;
  tiny.down = 4096;
  // One run that ends at tile 16777215 fills the whole grid; that is also the largest number its
  // three bytes can hold.
  tiny.runs = {{4096u * 4096u - 1, lc::OpenSea()}};
  // The hint equals the number of tiles, so the check against the grid lets it pass and only the
  // limit set by the port records can keep the table small.
  tiny.hint = 4096u * 4096u;
  const std::vector<uint8_t> section = tiny.Bytes();
  // 18 bytes up to the runs, 5 for the single run and 8 for the two counts.
  ASSERT_EQ(section.size(), 31u);
  for (size_t behind : {size_t{0}, size_t{1} << 20}) {
    SCOPED_TRACE(testing::Message() << behind << " bytes of the file behind the section");
    std::vector<uint8_t> bytes = section;
    bytes.resize(section.size() + behind, 0xAB);
    CLand land;
    plat::ByteReader in(bytes);
    std::string error;
    ASSERT_TRUE(land.Load(in, error, false, nullptr)) << error;
    EXPECT_EQ(in.position(), section.size());
    EXPECT_TRUE(land.GetBuildingTiles().empty());
    EXPECT_LE(land.GetBuildingTiles().bucket_count(), 16u) << "no table reserved for tiles that cannot come";
  }
}

TEST_F(LandSectionTest, ASectionCutShortAnywhereIsRefusedAsEndingEarly) {
  const std::vector<uint8_t> whole = sample::EncodeLandSection(SmallLand());
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    std::string error;
    EXPECT_EQ(landtest::Read(cut, error), nullptr);
    // The wording matters as much as the refusal: at each length the loader has to notice the
    // missing bytes before it complains about a count or a code.
    EXPECT_NE(error.find("ends inside"), std::string::npos) << error;
  }
  std::string error;
  // The uncut section must still read, or the refusals above would prove nothing about the cuts.
  EXPECT_NE(landtest::Read(whole, error), nullptr) << error;
}

TEST_F(LandSectionTest, LyingCountsAndCodesOutOfRangeAreRefusedByName) {
  using Edit = std::function<void(std::vector<uint8_t>&, const Offsets&)>;
  struct Case {
    const char* what;
    Edit edit;
    const char* diagnostic;
  };
  // Kept in a variable because two cases look for this tile. The low byte of a code has the kind
  // or size in its upper half, so 0x91 is kind 9, 0x01 is kind 0, and for a harbour 0x15 is size
  // 1, side 5.
  const uint16_t building = lc::Building(kNaSet, 2, 1);
  // Offsets of the form o.port + 2 + 4 skip the two-byte name length and the four letters of
  // "Tern". From there the goods profile is at 0, the tech level at 2, the harbour's column and
  // row at 3 and 5, the building count at 11, the nation code at 12 and the first building's
  // column and row at 13 and 15. Limits are missed by one where possible: the grid has 6 * 5 = 30
  // tiles, so the hint tried is 31.
  const Case cases[] = {
      {"one run more than the bytes hold", [](auto& b, auto&) { b[8] += 1; }, "runs of 5"},
      {"a byte count of one run less", [](auto& b, auto&) { b[16] -= 5; }, "runs of 5"},
      {"the long count marker before a short array", [](auto& b, auto&) { Put16(b, 16, 0xFFFF); }, "runs of 5"},
      {"no runs", [](auto& b, auto&) { Put32(b, 8, 0); Put16(b, 16, 0); }, "no runs"},
      {"a grid without columns", [](auto& b, auto&) { Put32(b, 0, 0); }, "holds no tiles"},
      {"a grid wider than a port record can name", [](auto& b, auto&) { Put32(b, 0, 70000); }, "larger than"},
      {"a grid of more tiles than runs can index", [](auto& b, auto&) { Put32(b, 0, 5000); Put32(b, 4, 5000); },
       "larger than"},
      {"runs out of order", [](auto& b, auto& o) { b[o.runs + 5 + 2] = 0; }, "not after run 0"},
      {"a coast of region 6", [&](auto& b, auto&) { b[RunOf(b, lc::Coast(kNa, 2, 1)) + 3] = 0x06; }, "region 6"},
      {"a harbour of side 5", [&](auto& b, auto&) { b[RunOf(b, lc::Harbour(kNa, 1, 1)) + 4] = 0x15; }, "side 5"},
      {"a battery of size 4", [&](auto& b, auto&) { b[RunOf(b, lc::Battery(kNa, 2, 1)) + 4] = 0x41; }, "size 4"},
      {"a building of kind 9", [&](auto& b, auto&) { b[RunOf(b, building) + 4] = 0x91; }, "kind 9"},
      {"a port count the bytes cannot hold", [](auto& b, auto& o) { Put32(b, o.port - 8, 1000); }, "1000 port records"},
      {"more ports than the map keeps", [](auto& b, auto& o) { Put32(b, o.port - 8, 0x10000); }, "65535"},
      {"a building hint past the grid", [](auto& b, auto& o) { Put32(b, o.port - 4, 31); }, "building tile count 31"},
      {"a name longer than the section", [](auto& b, auto& o) { Put16(b, o.port, 200); },
       "ends inside port 0's record"},
      {"more building records than follow", [](auto& b, auto& o) { b[o.port + 2 + 4 + 11] = 3; }, "building records"},
      {"nation code 0", [](auto& b, auto& o) { b[o.port + 2 + 4 + 12] = 0; }, "nation code 0"},
      {"nation code 13", [](auto& b, auto& o) { b[o.port + 2 + 4 + 12] = 13; }, "nation code 13"},
      {"goods profile 22", [](auto& b, auto& o) { b[o.port + 2 + 4] = 22; }, "goods profile 22"},
      {"tech level 5", [](auto& b, auto& o) { b[o.port + 2 + 4 + 2] = 5; }, "tech level 5"},
      {"a harbour past the last column", [](auto& b, auto& o) { Put16(b, o.port + 2 + 4 + 3, 6); },
       "harbour tile (6, 1)"},
      {"a harbour past the last row", [](auto& b, auto& o) { Put16(b, o.port + 2 + 4 + 5, 5); }, "harbour tile (2, 5)"},
      {"a building past the grid", [](auto& b, auto& o) { Put16(b, o.port + 2 + 4 + 13, 99); }, "outside the grid"},
      {"a first building on plain land",
       [](auto& b, auto& o) { Put16(b, o.port + 2 + 4 + 13, 1); Put16(b, o.port + 2 + 4 + 15, 3); },
       "neither a building nor a battery"},
      {"a building of kind 0", [&](auto& b, auto&) { b[RunOf(b, building) + 4] = 0x01; }, "building kind 0"},
  };
  const std::vector<uint8_t> good = sample::EncodeLandSection(SmallLand());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case edits its own copy, so the section has one fault at a time and the diagnostic can
    // be tied to it.
    std::vector<uint8_t> bad = good;
    c.edit(bad, Find(good));
    CLand land;
    plat::ByteReader in(bad);
    std::string error;
    EXPECT_FALSE(land.Load(in, error, false, nullptr));
    // The land is loaded directly and not through the helper, so that the object can still be
    // asked after the refusal: it must not count as loaded.
    EXPECT_FALSE(land.IsLoaded());
    EXPECT_NE(error.find(c.diagnostic), std::string::npos) << error;
    // Even with a false count the reader must not have moved past the end of the bytes.
    EXPECT_LE(in.position(), bad.size());
  }
}

}  // namespace
