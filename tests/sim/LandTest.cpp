// The land map's grid: run look-ups and their cursor, the code decoders, the sea test with its
// wrap and clamp, shore facings, dock points and land on a segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "core/ProcessState.h"
#include "sim/Land.h"
#include "tests/sim/LandTestSupport.h"

namespace {

using landtest::Code;
using landtest::RawSection;
namespace lc = sample::landcode;

constexpr uint32_t kSe = 5;

// 3 columns of 4 rows: tiles 0..2 land, 3..6 sea, 7 a coast, 8..11 land of another region.
RawSection FourRuns() {
  RawSection s;
  s.across = 3;
  s.down = 4;
  s.runs = {{2, lc::Land(kSe)}, {6, lc::OpenSea()}, {7, lc::Coast(kSe, 5, 1)}, {11, lc::Land(2)}};
  return s;
}

std::unique_ptr<CLand> ReadRaw(const RawSection& s) {
  std::string error;
  auto land = landtest::Read(s.Bytes(), error);
  EXPECT_NE(land, nullptr) << error;
  return land;
}

TEST(LandLookupTest, IndexZeroAnswersTheFirstRunAndResetsTheCursor) {
  auto land = ReadRaw(FourRuns());
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetTileCode(2, 1), Code(lc::Land(2)));  // index 9
  EXPECT_EQ(land->GetTileCursorIndex(), 9u);
  EXPECT_EQ(land->GetTileCursorRun(), 3u);
  EXPECT_EQ(land->GetTileCode(0, 0), Code(lc::Land(kSe)));
  EXPECT_EQ(land->GetTileCursorIndex(), 0u);
  EXPECT_EQ(land->GetTileCursorRun(), 0u);
}

TEST(LandLookupTest, TheSameTileTwiceKeepsTheCursorAndABackwardRequestFindsItsRun) {
  auto land = ReadRaw(FourRuns());
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetTileCode(1, 1), Code(lc::OpenSea()));  // index 5, run 1
  EXPECT_EQ(land->GetTileCode(1, 1), Code(lc::OpenSea()));
  EXPECT_EQ(land->GetTileCursorIndex(), 5u);
  EXPECT_EQ(land->GetTileCursorRun(), 1u);
  // From the last run back into the middle of run 1: run 0 ends below it, so run 1 holds it.
  EXPECT_EQ(land->GetTileCode(2, 3), Code(lc::Land(2)));
  EXPECT_EQ(land->GetTileCode(1, 0), Code(lc::OpenSea()));  // index 4
  EXPECT_EQ(land->GetTileCursorIndex(), 4u);
  EXPECT_EQ(land->GetTileCursorRun(), 1u);
  // Back onto a run's last tile, and into the first run.
  EXPECT_EQ(land->GetTileCode(2, 3), Code(lc::Land(2)));
  EXPECT_EQ(land->GetTileCode(1, 3), Code(lc::Coast(kSe, 5, 1)));  // index 7
  EXPECT_EQ(land->GetTileCursorRun(), 2u);
  EXPECT_EQ(land->GetTileCode(0, 1), Code(lc::Land(kSe)));  // index 1
  EXPECT_EQ(land->GetTileCursorRun(), 0u);
}

TEST(LandLookupTest, PastTheLastRunAnswersCcAndLeavesTheCursor) {
  RawSection s = FourRuns();
  s.runs.pop_back();  // the runs now end at tile 7 of 12
  auto land = ReadRaw(s);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetTileCode(1, 2), Code(lc::OpenSea()));  // index 6
  EXPECT_EQ(land->GetTileCode(2, 2), CLand::kPastLastRun);
  EXPECT_EQ(land->GetTileCursorIndex(), 6u);
  EXPECT_EQ(land->GetTileCursorRun(), 1u);
  // "cc" is a harbour of region 3: land to the sea test, facing east.
  uint32_t region = 0, size = 0, entry = 0;
  EXPECT_TRUE(CLand::DecodeSettlementTile(CLand::kPastLastRun, region, size, entry));
  EXPECT_EQ(region, 3u);
  EXPECT_FALSE(land->IsSeaAt({2 * 64 + 5, 2 * 64 + 5}, 1));
}

// Any order of requests, and two lands asked in turn, give the answers of a plain search.
TEST(LandLookupTest, AnswersDoNotDependOnTheOrderOfRequests) {
  sample::SampleLand a = sample::SampleLand::Sea(40, 30), b = sample::SampleLand::Sea(17, 23);
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (auto* d : {&a, &b})
    for (uint16_t& code : d->tiles)
      if (next() % 3 != 0) code = next() % 2 ? lc::Land(next() % 6) : lc::Battery(1, 1 + next() % 3, 1 + next() % 8);
  auto landA = landtest::Read(a), landB = landtest::Read(b);
  ASSERT_NE(landA, nullptr);
  ASSERT_NE(landB, nullptr);
  std::vector<uint32_t> order(a.tiles.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  auto check = [&](const std::vector<uint32_t>& indexes) {
    for (uint32_t i : indexes) {
      ASSERT_EQ(landA->GetTileCode(i / 30, i % 30), Code(a.tiles[i])) << i;
      const uint32_t j = i % b.tiles.size();
      ASSERT_EQ(landB->GetTileCode(j / 23, j % 23), Code(b.tiles[j])) << j;
    }
  };
  check(order);
  std::reverse(order.begin(), order.end());
  check(order);
  for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[next() % (i + 1)]);
  check(order);
}

// Network tests run several games in one process, each on its own thread: each land's cursor
// is its own, so neither game's look-ups disturb the other's.
TEST(LandLookupTest, GamesOnTwoThreadsEachKeepTheirOwnCursor) {
  auto worker = [](int map, int& mismatches) {
    ProcessState process;
    ScopedProcessState scope(process);
    const sample::SampleLand d = sample::MakeDeathmatchLand(map);
    std::string error;
    auto land = landtest::Read(sample::EncodeLandSection(d), error);
    if (land == nullptr) {
      ++mismatches;
      return;
    }
    uint32_t seed = static_cast<uint32_t>(map);
    const auto n = static_cast<uint32_t>(d.tiles.size());
    for (int pass = 0; pass < 20; ++pass) {
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t i = pass % 2 == 0 ? k : (seed = seed * 1103515245u + 12345u) % n;
        if (land->GetTileCode(i / d.tilesDown, i % d.tilesDown) != Code(d.tiles[i])) ++mismatches;
      }
    }
  };
  int a = 0, b = 0;
  std::thread first(worker, 3, std::ref(a)), second(worker, 8, std::ref(b));
  first.join();
  second.join();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST(LandDecoderTest, EachDecoderAcceptsOnlyItsClassAndSplitsTheBytes) {
  struct Case {
    uint16_t code;
    int decoder;  // which one answers true
    uint32_t a, b, c;
  } cases[] = {
      {lc::OpenSea(), 0, 0, 0, 0},
      {lc::Coast(4, 13, 3), 1, 4, 13, 3},
      {lc::Building(15, 6, 9), 2, 15, 6, 9},
      {lc::BuildingCover(), 3, 0, 0, 0},
      {lc::Battery(2, 3, 8), 4, 2, 3, 8},
      {lc::Land(1), 5, 1, 0, 0},
      {lc::LandDetail(0, 7), 6, 0, 7, 0},
      {lc::Harbour(5, 2, 3), 7, 5, 2, 29},  // side 3 is entry 29 of the facing table
      {0x2100, -1, 0, 0, 0},                // sea of another type counts as land
      {0x5020, -1, 0, 0, 0},                // land of another sub-kind
      {0x7000, -1, 0, 0, 0},                // class 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const TileCode code = Code(c.code);
    uint32_t a = 99, b = 99, d = 99;
    const bool answers[8] = {
        CLand::IsOpenSeaTile(code),          CLand::DecodeCoastTile(code, a, b, d),
        CLand::DecodeClass1Tile(code, a, b, d), CLand::IsClass3Tile(code),
        CLand::DecodeClass4Tile(code, a, b, d), CLand::DecodeClass5Tile(code, a),
        CLand::DecodeClass5SubTile(code, a, b), CLand::DecodeSettlementTile(code, a, b, d)};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(answers[k], k == c.decoder) << "decoder " << k;
    a = b = d = 0;
    switch (c.decoder) {
      case 1: CLand::DecodeCoastTile(code, a, b, d); break;
      case 2: CLand::DecodeClass1Tile(code, a, b, d); break;
      case 4: CLand::DecodeClass4Tile(code, a, b, d); break;
      case 5: CLand::DecodeClass5Tile(code, a); break;
      case 6: CLand::DecodeClass5SubTile(code, a, b); break;
      case 7: CLand::DecodeSettlementTile(code, a, b, d); break;
      default: break;
    }
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(d, c.c);
  }
}

TEST(LandDecoderTest, CodesThatIndexNoTableAreRefused) {
  struct Case {
    uint16_t code;
    const char* refusal;  // null: accepted
  } cases[] = {
      {lc::Coast(5, 26, 4), nullptr},       {lc::Coast(6, 5, 1), "region 6"},
      {lc::Coast(0, 27, 1), "shape 27"},    {lc::Coast(0, 63, 1), "shape 63"},
      {lc::Building(3, 7, 1), nullptr},     {lc::Building(3, 8, 1), "kind 8"},
      {lc::Battery(0, 3, 8), nullptr},      {lc::Battery(0, 0, 1), "size 0"},
      {lc::Battery(0, 4, 1), "size 4"},     {lc::Battery(0, 1, 9), "facing 9"},
      {lc::Battery(9, 1, 1), "region 9"},   {lc::LandDetail(2, 8), nullptr},
      {lc::LandDetail(2, 9), "detail 9"},   {lc::LandDetail(2, 0), "detail 0"},
      {0x5520, nullptr},                    {lc::Harbour(3, 3, 4), nullptr},
      {lc::Harbour(3, 0, 1), "size 0"},     {lc::Harbour(3, 1, 5), "side 5"},
      {lc::Harbour(3, 1, 0), "side 0"},     {0x2F00, nullptr},
      {0x3FFF, nullptr},                    {0x7FFF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string why = CLand::CheckTileCode(Code(c.code));
    if (c.refusal == nullptr) EXPECT_EQ(why, "");
    else EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
  }
}

// A 4 x 3 grid: column 3 land, row 2 of column 1 land, everything else sea.
struct LandSeaTest : ::testing::Test {
  void SetUp() override {
    sample::SampleLand d = sample::SampleLand::Sea(4, 3);
    for (uint32_t r = 0; r < 3; ++r) d.At(3, r) = lc::Land(kSe);
    d.At(1, 2) = lc::Land(kSe);
    d.At(0, 0) = lc::Coast(kSe, 5, 1);
    d.At(2, 0) = lc::Harbour(kSe, 1, 1);
    d.At(2, 1) = 0x2300;  // sea of type 3: shows the sea, counts as land
    land = landtest::Read(d);
    ASSERT_NE(land, nullptr);
  }
  std::unique_ptr<CLand> land;
};

TEST_F(LandSeaTest, XWrapsAndYIsClampedIntoTheWorld) {
  ASSERT_EQ(land->GetWorldWidth(), 256);
  ASSERT_EQ(land->GetWorldHeight(), 192);
  struct Case {
    IntPoint p;
    bool sea;
  } cases[] = {
      {{-1, 70}, false},        // the last column
      {{255, 70}, false},       //
      {{256, 70}, true},        // the first column again
      {{-257, 70}, false},      // more than a world width west still wraps into the grid
      {{64 + 5, 191}, false},   // row 2 of column 1
      {{64 + 5, 292}, false},   // below the bottom: the last row
      {{64 + 5, -500}, true},   // above the top: the first row
      {{2 * 64 + 5, 70}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(land->IsSeaAt(c.p, 1), c.sea) << c.p.x << ", " << c.p.y;
}

TEST_F(LandSeaTest, OnlyOpenSeaIsSeaWithoutThePixelTestAndWithoutPictures) {
  // No image archive is open, so coast and harbour tiles have no pictures: land either way.
  for (uint8_t pixel : {0, 1}) {
    EXPECT_TRUE(land->IsSeaAt({64 + 10, 10}, pixel));
    EXPECT_FALSE(land->IsSeaAt({10, 10}, pixel)) << "coast";
    EXPECT_FALSE(land->IsSeaAt({2 * 64 + 10, 10}, pixel)) << "harbour";
  }
}

TEST(LandEmptyTest, ALandNotYetReadIsOpenSeaEverywhere) {
  CLand land;
  IntPoint centre;
  EXPECT_TRUE(land.IsSeaAt({100, 100}, 1));
  EXPECT_EQ(land.GetShoreFacing({100, 100}, centre), landtable::kNoFacing);
  EXPECT_EQ(centre, (IntPoint{95, 95}));
  EXPECT_FALSE(land.IsLandOnSegment({0, 0}, {1000, 1000}, 0.0));
  EXPECT_EQ(land.GetTileCode(0, 0), Code(lc::OpenSea()));
  EXPECT_EQ(land.GetWorldWidth(), -1);
  EXPECT_FALSE(land.IsLoaded());
}

TEST(LandShoreTest, FacingsOfCoastsAndHarboursAndTheTileCentre) {
  struct Case {
    uint16_t code;
    uint8_t facing;
  } cases[] = {
      {lc::Coast(0, 0, 1), 10}, {lc::Coast(0, 2, 1), 7},  {lc::Coast(0, 5, 4), 0},  {lc::Coast(0, 8, 2), 4},
      {lc::Coast(0, 9, 1), 9},  {lc::Coast(0, 10, 1), 6}, {lc::Coast(0, 15, 1), 1}, {lc::Coast(0, 16, 1), 3},
      {lc::Coast(0, 22, 1), 8}, {lc::Coast(0, 23, 1), 2}, {lc::Coast(0, 26, 3), 8}, {lc::Harbour(0, 1, 1), 0},
      {lc::Harbour(0, 2, 2), 4}, {lc::Harbour(0, 3, 3), 2}, {lc::Harbour(0, 1, 4), 6}, {lc::OpenSea(), 10},
      {lc::Land(0), 10},        {lc::Battery(0, 1, 1), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    sample::SampleLand d = sample::SampleLand::Sea(3, 3);
    d.At(1, 2) = c.code;
    auto land = landtest::Read(d);
    ASSERT_NE(land, nullptr);
    IntPoint centre;
    EXPECT_EQ(land->GetShoreFacing({64 + 63, 128}, centre), c.facing);
    EXPECT_EQ(centre, (IntPoint{64 + 31, 128 + 31}));
  }
}

// An island across the seam of a world 8 tiles wide: column 7 and column 0, rows 0..3, each tile
// a coast of its own facing. Off the seam a point faces as the tile the sea test reads for it,
// and the centre lies in the point's own tile, so a bounce there runs toward the water.
TEST(LandShoreTest, TheFacingWrapsAtTheSeamAsTheSeaTestDoes) {
  sample::SampleLand d = sample::SampleLand::Sea(8, 4);
  d.At(0, 0) = lc::Coast(0, 5, 1);   // facing 0
  d.At(0, 1) = lc::Coast(0, 15, 1);  // 1
  d.At(0, 2) = lc::Coast(0, 16, 1);  // 3
  d.At(0, 3) = lc::Coast(0, 8, 1);   // 4
  d.At(7, 1) = lc::Coast(0, 2, 1);   // 7
  d.At(7, 2) = lc::Coast(0, 3, 1);   // 5
  auto land = landtest::Read(d);
  ASSERT_NE(land, nullptr);
  ASSERT_EQ(land->GetWorldWidth(), 512);
  struct Case {
    IntPoint p;
    IntPoint wrapped;  // the point the sea test reads
    uint8_t facing;
  } cases[] = {
      {{-5, 64 + 10}, {507, 64 + 10}, 7},           // just west of 0
      {{-64, 128 + 63}, {448, 128 + 63}, 5},        // the west edge of the last column
      {{-65, 64}, {447, 64}, 10},                   // one column further west: sea
      {{512, 64}, {0, 64}, 1},                      // at the width
      {{512 + 63, 128 + 5}, {63, 128 + 5}, 3},      // just short of a tile past it
      {{2 * 512 + 5, 64 + 1}, {5, 64 + 1}, 1},      // two widths out
      {{-512 - 5, 64 + 10}, {507, 64 + 10}, 7},     // a width and a bit west
      {{5, -70}, {5, 0}, 0},                        // above the top: the first row
      {{512 + 5, 4 * 64 + 70}, {5, 4 * 64 - 1}, 4}, // below the bottom and past the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    IntPoint wrappedCentre;
    ASSERT_EQ(land->GetShoreFacing(c.wrapped, wrappedCentre), c.facing);
    IntPoint centre;
    EXPECT_EQ(land->GetShoreFacing(c.p, centre), c.facing);
    EXPECT_EQ(centre, (IntPoint{wrappedCentre.x + c.p.x - c.wrapped.x, wrappedCentre.y})) << "in the point's own tile";
    EXPECT_EQ(land->IsSeaAt(c.p, 0), land->IsSeaAt(c.wrapped, 0));
  }
}

TEST(LandShoreTest, DockPointsLieOnTheEdgeTheShoreFaces) {
  struct Case {
    uint16_t code;
    IntPoint dock;  // tile (2, 1): X = 128, Y = 64
  } cases[] = {
      {lc::Harbour(0, 1, 1), {128 + 31, 64}},
      {lc::Harbour(0, 1, 2), {128 + 31, 64 + 63}},
      {lc::Harbour(0, 1, 3), {128 + 63, 64 + 31}},  // east: the middle of the east edge
      {lc::Harbour(0, 1, 4), {128, 64 + 31}},
      {lc::Coast(0, 23, 1), {128 + 63, 64 + 31}},
      {lc::Coast(0, 2, 1), {128, 64}},  // a diagonal shore: the corner
      {lc::Land(0), {128, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    sample::SampleLand d = sample::SampleLand::Sea(4, 3);
    d.At(2, 1) = c.code;
    auto land = landtest::Read(d);
    ASSERT_NE(land, nullptr);
    IntPoint dock;
    land->GetDockPoint(2, 1, dock);
    EXPECT_EQ(dock, c.dock);
  }
}

// A 10 x 10 sea with land at tile (5, 5) and along the last column.
struct LandSegmentTest : ::testing::Test {
  void SetUp() override {
    sample::SampleLand d = sample::SampleLand::Sea(10, 10);
    d.At(5, 5) = lc::Land(0);
    for (uint32_t r = 0; r < 10; ++r) d.At(9, r) = lc::Land(0);
    land = landtest::Read(d);
    ASSERT_NE(land, nullptr);
  }
  std::unique_ptr<CLand> land;
};

TEST_F(LandSegmentTest, SamplesStartAtTheStartDistanceAndNeverReachTheEnd) {
  const IntPoint onLand{5 * 64 + 10, 5 * 64 + 10};
  const IntPoint atSea{100, 100};
  struct Case {
    IntPoint a, b;
    double start;
    bool land;
    const char* why;
  } cases[] = {
      {onLand, onLand, 0.0, true, "A = B with start 0 samples A once"},
      {atSea, atSea, 0.0, false, "A = B at sea"},
      {onLand, {onLand.x + 50, onLand.y}, 51.0, false, "a start past the end samples nothing"},
      {onLand, {onLand.x + 50, onLand.y}, 50.0, true, "a start equal to the length samples there once"},
      // From the west, the land tile spans x 320..383: samples at 128 + 64k from x = 10.
      {{10, 330}, {400, 330}, 128.0, true, "a sample at x 330 falls on the land"},
      {{10, 330}, {330, 330}, 128.0, false, "the end itself is never sampled"},
      {{10, 330}, {400, 330}, 380.0, false, "the first sample lies past the land"},
      // Westward from x 40 the second sample (x = -24) wraps into the last column.
      {{40, 100}, {-100, 100}, 0.0, true, "samples wrap east-west"},
      {{40, 100}, {-100, 100}, 64.0 + 40.0 + 1.0, false, "... unless none lands past the edge"},
      // Far below the grid the samples are clamped to its last row.
      {{5 * 64 + 10, 1000}, {5 * 64 + 10, 2000}, 0.0, false, "the last row of column 5 is sea"},
      {{9 * 64 + 10, 1000}, {9 * 64 + 10, 2000}, 0.0, true, "the last row of column 9 is land"},
  };
  for (const Case& c : cases) EXPECT_EQ(land->IsLandOnSegment(c.a, c.b, c.start), c.land) << c.why;
}

}  // namespace
