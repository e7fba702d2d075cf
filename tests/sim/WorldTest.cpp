// The world: the wind's changes from a fixed seed and their rule, the relation table, the
// set-up, the ambient spawns with their timing and draws, the chart trigger and the ambient
// sounds' cosmetic chance, the sea-point search, the wind vector, projectiles and the wrap split.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/RandomTable.h"
#include "graphics/Viewport.h"
#include "platform/Files.h"
#include "sim/GunShot.h"
#include "sim/Land.h"
#include "sim/MobileFactory.h"
#include "sim/Projectile.h"
#include "sim/SimMath.h"
#include "sim/World.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::RecordingSimHost;
using simtest::SimFixture;
using simtest::SimWorld;

// A timer with this value cannot run out: the world acts on a tick that is greater than the timer,
// and no 32-bit tick is greater than this. Tests use it to silence one part of the world while
// they watch another.
constexpr uint32_t kNever = 0xFFFFFFFFu;
constexpr uint16_t kOpenSea = 0x2000;
constexpr uint16_t kPlainLand = 0x5000;

// A land section of across x down tiles from runs of {last tile index, tile code}, no ports.
std::vector<uint8_t> LandSection(uint32_t across, uint32_t down, const std::vector<std::pair<uint32_t, uint16_t>>& runs) {
  std::vector<uint8_t> b;
  // Appends a number in four bytes, lowest byte first, so 4096 becomes 00 10 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(across);
  u32(down);
  u32(static_cast<uint32_t>(runs.size()));
  u32(0);
  // Each run takes five bytes, and their total is written in two bytes, lowest first. A section
  // can therefore hold at most 13107 runs before that length overflows.
  const uint32_t bytes = static_cast<uint32_t>(runs.size() * 5);
  b.push_back(static_cast<uint8_t>(bytes));
  b.push_back(static_cast<uint8_t>(bytes >> 8));
  for (auto [last, code] : runs) {
    // Unlike the counts above, a run is written highest byte first: three bytes for its last tile
    // index, then two for the code. A land run that ends at tile 1023 is stored as 00 03 FF 50 00.
    b.insert(b.end(), {static_cast<uint8_t>(last >> 16), static_cast<uint8_t>(last >> 8), static_cast<uint8_t>(last),
                       static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)});
  }
  u32(0);  // ports
  u32(0);  // building hint
  return b;
}

// The heading in degrees and the bearing in radians that an entry of the table gives.
double EntryHeading(uint16_t v) { return static_cast<double>(static_cast<float>(v) * kRandomWordScale) * 360.0; }
double EntryBearing(uint16_t v) { return static_cast<double>(static_cast<float>(v) * kRandomWordScale) * kTwoPi; }

// Joins a simulated world built from seed 7 with helpers that lay out land, place the player's
// ship and move the random table to a wanted entry. The wind is off from the start, so a test that
// counts draws sees only those it causes itself.
struct WorldFixture : ::testing::Test {
  WorldFixture() {
    // Drops whatever building the world has printed, so that the first DebugOutput call returns
    // only text the test has caused.
    w.system.clearCapturedDebugOutput();
    world.nextWindTick = kNever;  // each test lets the wind blow when it wants it
  }

  // A land of 64 x 64 tiles (4096 units square): land in columns below landColumns, sea east of
  // them. The world takes its size from it.
  void UseLand(uint32_t landColumns) {
    // Tile indexes run down one column before the next begins, so a column is 64 indexes long.
    // With landColumns 16 the land run ends at tile 1023 and the sea run at 4095, which puts the
    // shore at x 1024. At 0 or 64 one of the two runs would be empty and is left out.
    std::vector<std::pair<uint32_t, uint16_t>> runs;
    if (landColumns > 0) runs.push_back({landColumns * 64 - 1, kPlainLand});
    if (landColumns < 64) runs.push_back({64 * 64 - 1, kOpenSea});
    const std::vector<uint8_t> bytes = LandSection(64, 64, runs);
    plat::ByteReader in(bytes);
    std::string error;
    land = w.land;
    // A failed ASSERT leaves this helper only. The calling test goes on, with the world's size not
    // yet set.
    ASSERT_TRUE(land->ReadTileList(in, error)) << error;
    // Set by hand because most tests that call this never call Init, which would take the size
    // from the land.
    w.sim.worldSize = {4096, 4096};
  }

  CMobileShip* PlayerShip(IntPoint at, double heading = 0.0) {
    CMobileShip* ship = w.AddShip(kClass38Gunner, at, heading);
    // Tick needs a player's ship for everything but the wind: without one there are no spawns,
    // chart checks or ambient sounds.
    w.MakePlayer(ship);
    return ship;
  }

  // Draws single bytes until the next wind change (period byte, change byte) has a change byte
  // that matches.
  void SkipToWindByte(const std::function<bool(uint8_t)>& matches) {
    for (int i = 0; i < 2 * CRandomTable::kSize; ++i) {
      // The look ahead is done on a copy, so the real table moves by one byte for each miss and
      // stays put on a match. The world's next wind change then draws its period first and the
      // matching byte second. Two rounds of the table are tried before giving up.
      CRandomTable next = random;
      next.Byte();
      if (matches(next.Byte())) return;
      random.Byte();
    }
    FAIL() << "no such byte in the table";
  }
  // Draws words until the next one gives a bearing that matches.
  void SkipToBearing(const std::function<bool(double)>& matches) {
    for (int i = 0; i < 2 * CRandomTable::kSize; ++i) {
      // The copy keeps the matching word undrawn, so the next thing that draws a word from the
      // real table, such as FindSeaNear, gets exactly this bearing.
      CRandomTable next = random;
      if (matches(EntryBearing(next.Word()))) return;
      random.Word();
    }
    FAIL() << "no such bearing in the table";
  }
  std::string DebugOutput() {
    // Reading also empties the captured text, so each call returns only what was printed since the
    // one before.
    std::string text = w.system.capturedDebugOutput();
    w.system.clearCapturedDebugOutput();
    return text;
  }

  // Must stay the first member: the references below bind to its parts, and members are
  // initialised in the order of their declaration.
  SimFixture w{7};
  CWorld& world = *w.world;
  CRandomTable& random = w.random;
  // Null until UseLand has run.
  CLand* land = nullptr;
};

// --- Wind ------------------------------------------------------------------------------------

struct WindChange {
  uint32_t tick;
  int32_t strength;
  int32_t direction;
  friend bool operator==(const WindChange&, const WindChange&) = default;
};

std::string Format(const std::vector<WindChange>& changes) {
  std::ostringstream out;
  for (const WindChange& c : changes) out << "      {" << c.tick << ", " << c.strength << ", " << c.direction << "},\n";
  return out.str();
}

// Golden: seed 1, Init, then ticks 1..24000. After a deliberate change of the rule or of the
// table's fill, the failure message prints the new list in this form, to paste here.
TEST(WorldWindTest, TheWindChangesTheSameWayFromTheSameSeed) {
  // No ship is placed and spawns are off, so the wind alone draws from the table. One extra draw
  // anywhere would shift every later entry of the list.
  SimWorld w(1);
  CWorld& world = *w.world;
  world.Init();
  std::vector<WindChange> changes{{0, world.windStrength, world.windDirection}};
  for (uint32_t t = 1; t <= 24000; ++t) {
    const int32_t strength = world.windStrength, direction = world.windDirection;
    world.Tick(t, false);
    // A wind change that leaves both values alone makes no entry. This is why the list has gaps
    // longer than the longest period of 1087 ticks: from 1945 to 3983 is 2038 ticks, two periods
    // with an unseen change between them.
    if (world.windStrength != strength || world.windDirection != direction)
      changes.push_back({t, world.windStrength, world.windDirection});
  }
  const std::vector<WindChange> expected = {
      {0, 3, 8},       {961, 2, 7},     {1945, 3, 6},    {3983, 4, 5},    {5048, 5, 4},    {8078, 6, 3},
      {9049, 5, 2},    {10027, 6, 2},   {13049, 7, 2},   {14077, 8, 1},   {15114, 7, 0},   {16095, 8, 15},
      {17112, 9, 14},  {18079, 8, 13},  {19139, 7, 12},  {20165, 8, 11},  {21237, 7, 10},  {23348, 8, 9},
  };
  EXPECT_EQ(changes, expected) << Format(changes);
}

TEST_F(WorldFixture, TheFirstWindChangeComesAtTick961AndTheNextUpTo1087TicksLater) {
  world.nextWindTick = 960;
  random.Byte();  // past the game's first draw
  const uint16_t before = random.StateWord();
  world.Tick(960, false);
  EXPECT_EQ(random.StateWord(), before) << "not yet";
  // A copy of the table taken just before the tick gives the same values as the world is about to
  // draw. Drawing from it in the expected order predicts the results, and comparing the cursors
  // afterwards proves the number of draws. Later tests use the same method.
  CRandomTable replay = random;
  world.Tick(961, false);
  const uint8_t period = replay.Byte();
  replay.Byte();
  // The new period is added to the old timer value, 960, and not to the tick 961 on which the
  // change came, so the extra tick does not build up over time.
  EXPECT_EQ(world.nextWindTick, 960u + 960u + period);
  EXPECT_GE(world.nextWindTick, 1920u);
  EXPECT_LE(world.nextWindTick, 960u + 1087u);
  EXPECT_EQ(random.Cursor(), replay.Cursor()) << "two draws: the period, then the change";
}

TEST_F(WorldFixture, TheChangeBytesBitsRaiseLowerAndBackTheWind) {
  struct Case {
    const char* what;
    int32_t strength, direction;
    std::function<bool(uint8_t)> byte;
    int32_t newStrength, newDirection;
  };
  // Bit 8 raises the strength and bit 4 turns the direction back by one. Bit 4 also lowers the
  // strength, but only when bit 8 has not raised it. So at 6 both bits give 7, while at 12, where
  // nothing can be raised, both bits give 11. The mask 12 leaves the byte's other bits free.
  const Case cases[] = {
      {"bit 8 alone raises", 6, 5, [](uint8_t r) { return (r & 12) == 8; }, 7, 5},
      {"bits 8 and 4 raise and back the wind", 6, 5, [](uint8_t r) { return (r & 12) == 12; }, 7, 4},
      {"bit 4 alone lowers and backs", 6, 5, [](uint8_t r) { return (r & 12) == 4; }, 5, 4},
      {"neither bit changes nothing", 6, 5, [](uint8_t r) { return (r & 12) == 0; }, 6, 5},
      {"at 12 bits 8 and 4 lower", 12, 5, [](uint8_t r) { return (r & 12) == 12; }, 11, 4},
      {"at 12 bit 8 alone changes nothing", 12, 5, [](uint8_t r) { return (r & 12) == 8; }, 12, 5},
      {"at 0 bit 4 alone cannot lower", 0, 5, [](uint8_t r) { return (r & 12) == 4; }, 0, 4},
      {"backing from north gives 15", 3, 0, [](uint8_t r) { return (r & 12) == 4; }, 2, 15},
  };
  random.Byte();  // past the game's first draw
  uint32_t t = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkipToWindByte(c.byte);
    world.windStrength = c.strength;
    world.windDirection = c.direction;
    // The timer gets the old value of t and the tick the new one, so the change is due at once:
    // timer 2000 with tick 2001, then 2001 with 2002. The table was already placed by
    // SkipToWindByte, and nothing may draw from it in between.
    world.nextWindTick = t++;
    world.Tick(t, false);
    EXPECT_EQ(world.windStrength, c.newStrength);
    EXPECT_EQ(world.windDirection, c.newDirection);
  }
}

TEST_F(WorldFixture, TheWindOnlyEverBacksAndStaysWithinItsStrengths) {
  // The change byte is never the game's first draw, so its veer bit (128) is never set.
  world.Init();
  // The fixture has switched the wind off, so it has to be given a due tick again.
  world.nextWindTick = 960;
  int changes = 0;
  for (uint32_t t = 1; t <= 400000; ++t) {
    const int32_t strength = world.windStrength, direction = world.windDirection;
    world.Tick(t, false);
    if (direction != world.windDirection) {
      // Adding 15 modulo 16 is one step back without a negative number: 5 becomes 4, and 0 becomes
      // 15.
      ASSERT_EQ(world.windDirection, (direction + 15) % 16) << "tick " << t;
      ++changes;
    }
    ASSERT_LE(std::abs(world.windStrength - strength), 1);
    ASSERT_GE(world.windStrength, 0);
    ASSERT_LE(world.windStrength, 12);
  }
  // At no more than 1087 ticks apart, 400000 ticks hold at least 367 wind changes. Only those that
  // turn the direction are counted, and the bound is low enough to hold for them while still
  // showing that the loop tested something.
  EXPECT_GT(changes, 100);
}

TEST_F(WorldFixture, TheWindVectorGrowsWithTheStrengthInThreeSteps) {
  // The samples sit at the ends of each step: strengths 1 and 4 give length 1, 5 and 8 give 2, 9
  // and 12 give 3. Direction 4 is east and y grows southward, so north is negative. Directions 16
  // and -1 lie outside 0..15 and give no wind at all, whatever the strength.
  const struct {
    int32_t strength, direction;
    double x, y;
  } cases[] = {{0, 4, 0, 0},  {1, 4, 1, 0},  {4, 4, 1, 0},  {5, 0, 0, -2}, {8, 8, 0, 2},
               {9, 12, -3, 0}, {12, 4, 3, 0}, {6, 16, 0, 0}, {6, -1, 0, 0}};
  for (const auto& c : cases) {
    world.windStrength = c.strength;
    world.windDirection = c.direction;
    const C2dVector v = world.GetWindVector();
    EXPECT_DOUBLE_EQ(v.x, c.x) << c.strength << " " << c.direction;
    EXPECT_DOUBLE_EQ(v.y, c.y) << c.strength << " " << c.direction;
  }
  world.windStrength = 12;
  world.windDirection = 2;  // north-east: 3 x (sin 45, -cos 45)
  EXPECT_NEAR(world.GetWindVector().x, 3 * std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(world.GetWindVector().y, -3 * std::sqrt(0.5), 1e-12);
}

// --- Set-up and relations --------------------------------------------------------------------

TEST_F(WorldFixture, InitTakesTheWorldFromTheLandAndTheFirstWindFromTwoDraws) {
  UseLand(0);
  // A size that is plainly wrong, so that the 4096 checked below can only have come from the land.
  // The relation changed on the next line serves the same end for the default table.
  w.sim.worldSize = {1, 1};
  world.SetRelation(0, 1, 0);
  CRandomTable replay = random;
  // The result tells only whether the ambient sounds can be heard. On false the size, the wind,
  // the iceberg band and the relations are still set, as the checks below show.
  EXPECT_FALSE(world.Init()) << "no sound device: the ambient sounds cannot be heard";
  EXPECT_EQ(w.sim.worldSize.width, 4096);
  EXPECT_EQ(w.sim.worldSize.height, 4096);
  // The low three bits plus 2 give a first strength of 2 to 9, so a game never opens in a calm or
  // at the full 12.
  EXPECT_EQ(world.windStrength, (replay.Byte() & 7) + 2) << "strength first";
  EXPECT_EQ(world.windDirection, replay.Byte() & 15);
  EXPECT_EQ(random.StateWord(), replay.StateWord());
  EXPECT_EQ(world.icebergBand, 614);  // floor(4096 x 0.15 + 0.5)
  EXPECT_EQ(world.GetRelation(0, 1), CWorld::kHostile) << "the default relations again";
  w.host.soundAvailable = true;
  EXPECT_TRUE(world.Init()) << "with a sound device they can";
  EXPECT_TRUE(w.host.sounds.empty()) << "setting up plays nothing";
}

TEST_F(WorldFixture, InitWithoutALandSizeKeepsTheWorldsSize) {
  // No land has been read here, so Init has to work from this size. The band is 15 percent of the
  // height: 4000 x 0.15 = 600.
  w.sim.worldSize = {8192, 4000};
  world.Init();
  EXPECT_EQ(w.sim.worldSize.width, 8192);
  EXPECT_EQ(world.icebergBand, 600);
  EXPECT_NE(DebugOutput().find("World: the land map has no size"), std::string::npos);
  EXPECT_GE(world.windStrength, 2);
  EXPECT_LE(world.windStrength, 9);
}

TEST(WorldRelationsTest, TheDefaultTableIsTheGamesOwnAndNotSymmetric) {
  CWorld world;
  // Read a pair as how nation a regards nation b. The pairs 3, 5 and 5, 3 differ, and nation 12 is
  // neutral even to itself. Indexes outside 0..13 are answered with neutral rather than read from
  // the table.
  const struct {
    int32_t a, b;
    uint32_t relation;
  } cases[] = {
      {3, 5, CWorld::kNeutral},   {5, 3, CWorld::kFriendly},  {12, 12, CWorld::kNeutral}, {13, 13, CWorld::kFriendly},
      {0, 1, CWorld::kHostile},   {1, 0, CWorld::kHostile},   {2, 13, CWorld::kNeutral},  {7, 0, CWorld::kFriendly},
      {0, 7, CWorld::kFriendly},  {12, 11, CWorld::kHostile}, {11, 12, CWorld::kNeutral}, {-1, 0, CWorld::kNeutral},
      {0, 14, CWorld::kNeutral},  {14, 14, CWorld::kNeutral},
  };
  for (const auto& c : cases) EXPECT_EQ(world.GetRelation(c.a, c.b), c.relation) << c.a << " " << c.b;
  int hostile = 0, asymmetric = 0;
  for (int a = 0; a < CWorld::kNations; ++a) {
    EXPECT_EQ(world.GetRelation(a, a), a == 12 ? CWorld::kNeutral : CWorld::kFriendly) << a;
    for (int b = 0; b < CWorld::kNations; ++b) {
      // Both directions of a pair are counted, so the 76 below is out of 14 x 14 = 196 ordered
      // pairs.
      hostile += world.GetRelation(a, b) == CWorld::kHostile ? 1 : 0;
      asymmetric += world.GetRelation(a, b) != world.GetRelation(b, a) ? 1 : 0;
    }
  }
  EXPECT_EQ(hostile, 76);
  EXPECT_GT(asymmetric, 0);
}

TEST(WorldRelationsTest, SettingARelationChangesOneDirectionOnly) {
  CWorld world;
  world.SetRelation(3, 5, CWorld::kHostile);
  EXPECT_EQ(world.GetRelation(3, 5), CWorld::kHostile);
  EXPECT_EQ(world.GetRelation(5, 3), CWorld::kFriendly);
  // These writes must be dropped. An index used unchecked could land in another nation's row,
  // which the comparison of the whole table at the end would show.
  for (auto [a, b] : std::initializer_list<std::pair<int32_t, int32_t>>{{-1, 0}, {0, -1}, {14, 0}, {0, 14}})
    world.SetRelation(a, b, CWorld::kHostile);
  // Neutral is the default for this pair, so putting it back makes the whole table equal to the
  // default again.
  world.SetRelation(3, 5, CWorld::kNeutral);
  EXPECT_EQ(world.relations, CWorld::DefaultRelations()) << "nations outside 0..13 change nothing";
}

// --- Spawns ----------------------------------------------------------------------------------

TEST(WorldSpawnTest, WhalesAndIcebergsComeOnTheirTicksByTheTicksParity) {
  struct Case {
    const char* what;
    bool whale;
    uint32_t due;  // the timer's value; the spawn comes on the tick after
    int32_t shipY;
    int32_t expectedClass;  // -1: none
  };
  // The spawn comes one tick after the timer's value, so timer 8400 acts on tick 8401, which is
  // odd and gives the large kind. Icebergs also need the ship within the band of 600 units at the
  // southern edge, from y 3400 down: 3900 is inside it and 3300 is not.
  const Case cases[] = {
      {"the first whale, on odd tick 8401, is large", true, 8400, 2000, kClassWhaleLarge},
      {"a whale on an even tick is small", true, 8401, 2000, kClassWhaleSmall},
      {"the first iceberg, on odd tick 1921, is large", false, 1920, 3900, kClassIcebergLarge},
      {"an iceberg on an even tick is small", false, 1921, 3900, kClassIcebergSmall},
      {"no iceberg 700 units from the southern edge", false, 1920, 3300, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so that the counts, the ids and the random table start alike.
    SimFixture fresh(7);
    CWorld& world = *fresh.world;
    fresh.sim.worldSize = {8192, 4000};
    world.Init();  // iceberg band 600
    // Set after Init, and needed because this world does not come from WorldFixture. A wind change
    // on the same tick would add two draws.
    world.nextWindTick = kNever;
    fresh.MakePlayer(fresh.AddShip(kClass38Gunner, {4000, c.shipY}, 0.0));
    world.nextWhaleTick = c.whale ? c.due : kNever;
    world.nextIcebergTick = c.whale ? kNever : c.due;
    // Ids are handed out in order, so the present count is the id that the next object will get.
    const uint16_t firstNewId = fresh.container->GetIdCount();
    world.Tick(c.due, true);
    EXPECT_EQ(fresh.container->GetIdCount(), firstNewId) << "not before the timer has run out";
    CRandomTable replay = fresh.random;
    world.Tick(c.due + 1, true);
    const uint16_t timer = replay.Word();
    // The timer is drawn before anything else and counts from its old value. A whale is followed
    // by the next attempt 8400 to 12599 ticks later, an iceberg by one 1920 to 3839 ticks later.
    // The timer moves on even when nothing is spawned, so a refused iceberg waits a full period
    // too.
    EXPECT_EQ(c.whale ? world.nextWhaleTick : world.nextIcebergTick,
              c.whale ? c.due + 8400 + timer % 4200 : c.due + 1920 + timer % 1920);
    CMobileObject* spawned = fresh.container->GetMobile(firstNewId);
    if (c.expectedClass < 0) {
      EXPECT_EQ(spawned, nullptr);
      EXPECT_EQ(world.icebergCount, 0);
      EXPECT_EQ(fresh.random.Cursor(), replay.Cursor()) << "only the timer drew";
      continue;
    }
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetClassCode(), c.expectedClass);
    EXPECT_EQ(c.whale ? world.whaleCount : world.icebergCount, 1);
    const double radius = c.whale ? 320.0 : 960.0;
    const IntPoint centre{4000, c.shipY};
    const double bearing = EntryBearing(replay.Word());
    // Bearing 0 is north, hence sine for x and minus cosine for y.
    IntPoint at{RoundHalfAway(centre.x + radius * std::sin(bearing)),
                RoundHalfAway(centre.y - radius * std::cos(bearing))};
    // A point past the southern edge is put 240 units inside it. With the ship at 3900 and a
    // radius of 960, a bearing due south gives 4860, which becomes 3760. The centres used here
    // cannot reach the other edges, so only this case is repeated.
    if (at.y >= 4000) at.y = 4000 - 240;
    EXPECT_EQ(spawned->GetPosition(), at);
    const double heading = EntryHeading(replay.Word());
    EXPECT_EQ(fresh.random.Cursor(), replay.Cursor()) << "timer, place, heading";
    ASSERT_TRUE(spawned->SetActiveByDistance(0));
    EXPECT_DOUBLE_EQ(spawned->GetAttitude()->heading, heading) << "its start heading";
  }
}

TEST_F(WorldFixture, OneTickDrawsWhaleIcebergAndWindInTheirOrder) {
  w.sim.worldSize = {8192, 4000};
  world.Init();
  PlayerShip({4000, 3900});
  // With all three timers equal, tick 10001 does everything at once. The ship at y 3900 is near
  // enough the southern edge for an iceberg, and the odd tick makes both spawns large.
  world.nextWhaleTick = world.nextIcebergTick = world.nextWindTick = 10000;
  CRandomTable replay = random;
  world.Tick(10001, true);
  // The order of these draws is part of the rule: each spawn takes timer, place and heading before
  // the next one starts, and the wind comes last. Swapping any two would give the same number of
  // draws but different values, and so a different game from the same seed.
  const uint16_t whaleTimer = replay.Word();
  replay.Word();  // the whale's place
  const double whaleHeading = EntryHeading(replay.Word());
  const uint16_t icebergTimer = replay.Word();
  replay.Word();  // the iceberg's place
  const double icebergHeading = EntryHeading(replay.Word());
  const uint8_t windPeriod = replay.Byte();
  replay.Byte();
  EXPECT_EQ(random.StateWord(), replay.StateWord());
  EXPECT_EQ(world.nextWhaleTick, 10000u + 8400u + whaleTimer % 4200u);
  EXPECT_EQ(world.nextIcebergTick, 10000u + 1920u + icebergTimer % 1920u);
  EXPECT_EQ(world.nextWindTick, 10000u + 960u + windPeriod);
  // The player's ship has id 0, so the whale, which comes first, has id 1 and the iceberg id 2.
  CMobileObject* whale = w.container->GetMobile(1);
  CMobileObject* iceberg = w.container->GetMobile(2);
  ASSERT_NE(whale, nullptr);
  ASSERT_NE(iceberg, nullptr);
  EXPECT_EQ(whale->GetClassCode(), kClassWhaleLarge);
  EXPECT_EQ(iceberg->GetClassCode(), kClassIcebergLarge);
  ASSERT_TRUE(whale->SetActiveByDistance(0));
  ASSERT_TRUE(iceberg->SetActiveByDistance(0));
  EXPECT_DOUBLE_EQ(whale->GetAttitude()->heading, whaleHeading);
  EXPECT_DOUBLE_EQ(iceberg->GetAttitude()->heading, icebergHeading);
}

TEST_F(WorldFixture, AtMostThreeWhalesAndADestroyedOneMakesRoom) {
  PlayerShip({4000, 2000});
  std::vector<uint16_t> whales;
  for (uint32_t t = 101; t <= 105; t += 1) {
    // Forces an attempt on every tick. Ticks 101 to 103 fill the three places, and 104 and 105
    // find the count full.
    world.nextWhaleTick = t - 1;
    const uint16_t next = w.container->GetIdCount();
    const uint16_t before = random.Cursor();
    world.Tick(t, true);
    EXPECT_EQ(world.whaleCount, std::min<uint32_t>(t - 100, 3)) << t;
    if (w.container->GetIdCount() > next) whales.push_back(next);
    if (t > 103) {
      // The cursor goes back to 0 after the last entry, so the expected value needs the modulo.
      EXPECT_EQ(random.Cursor(), (before + 1) % CRandomTable::kSize) << "a full count still draws the timer";
    }
  }
  EXPECT_EQ(whales.size(), 3u);
  // Removing the whale from the container must reach the world's count without help from the test.
  // If it did not, the three places would stay taken for the rest of the game.
  ASSERT_TRUE(w.container->RemoveMobile(whales[0]));
  EXPECT_EQ(world.whaleCount, 2);
  world.nextWhaleTick = 200;
  world.Tick(201, true);
  EXPECT_EQ(world.whaleCount, 3);
  EXPECT_NE(w.container->GetMobile(static_cast<uint32_t>(w.container->GetIdCount() - 1)), nullptr);
  CWorld other;
  other.OnWhaleDestroyed();
  other.OnIcebergDestroyed();
  EXPECT_EQ(other.whaleCount, 0) << "never below 0";
  EXPECT_EQ(other.icebergCount, 0);
}

TEST_F(WorldFixture, ACountIsGivenBackWhenNoSeaPointIsFound) {
  UseLand(64);
  PlayerShip({2000, 2000});
  world.nextWhaleTick = 100;
  world.nextIcebergTick = 100;
  world.icebergBand = 1 << 20;  // the ship is near enough the southern edge
  // Two leaves room for a third, so the whale gets as far as the search for a sea point. That
  // search fails on a land without sea, and the place already counted has to be given back, or
  // failed attempts alone would soon fill the count.
  world.whaleCount = 2;
  const uint16_t ids = w.container->GetIdCount();
  world.Tick(101, true);
  EXPECT_EQ(w.container->GetIdCount(), ids) << "no whale and no iceberg";
  EXPECT_EQ(world.whaleCount, 2) << "the two whales about, not one more";
  EXPECT_EQ(world.icebergCount, 0);
  EXPECT_NE(DebugOutput().find("Land everywhere around.. unable to find location on sea tile"), std::string::npos);
}

TEST(WorldSpawnTest, NoSpawnAndNoDrawWhenSpawnsAreOffInANetworkGameOrWithoutAShip) {
  const struct {
    const char* what;
    bool allowed, network, ship;
  } cases[] = {
      {"spawns off", false, false, true}, {"network game", true, true, true}, {"no player's ship", true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimFixture fresh(3);
    fresh.sim.rules.networkGame = c.network;
    CWorld& world = *fresh.world;
    if (c.ship) fresh.MakePlayer(fresh.AddShip(kClass38Gunner, {4000, 8000}, 0.0));
    world.nextWindTick = kNever;
    world.nextWhaleTick = world.nextIcebergTick = 100;
    // An equal state word means that not even a timer was drawn. This differs from a full count,
    // where the timer is drawn and moves on. Here the timers stay at 100 although they are due.
    const uint16_t state = fresh.random.StateWord();
    const uint16_t ids = fresh.container->GetIdCount();
    world.Tick(101, c.allowed);
    EXPECT_EQ(fresh.random.StateWord(), state);
    EXPECT_EQ(fresh.container->GetIdCount(), ids);
    EXPECT_EQ(world.nextWhaleTick, 100u);
    EXPECT_EQ(world.nextIcebergTick, 100u);
  }
}

TEST_F(WorldFixture, WithoutAPlayersShipOnlyTheWindChanges) {
  world.nextWindTick = 100;
  const uint32_t chartTick = world.nextChartTick, gullTick = world.nextSeagullTick;
  world.Tick(1000, true);
  EXPECT_NE(world.nextWindTick, 100u);
  EXPECT_EQ(world.nextChartTick, chartTick);
  EXPECT_EQ(world.nextSeagullTick, gullTick);
}

// --- Chart trigger and ambient sounds --------------------------------------------------------

TEST_F(WorldFixture, TheChartIsAskedToRedrawEvery16TicksOnceTheShipMoved65Units) {
  w.sim.worldSize = {4096, 4096};
  CMobileShip* ship = PlayerShip({1000, 1000});
  struct Step {
    uint32_t tick;
    IntPoint shipAt;
    IntPoint chart;
    uint32_t nextCheck;
    bool asked;  // the chart is asked to let the land discover the ports near the ship
  };
  // The ship has moved when x or y alone differs by more than 64 from the last chart position. The
  // step of 35 and 35 shows that the two are not added up. The timer goes on by 16 at each check,
  // asked or not, and the chart position changes only when the ship has moved, so slow drift adds
  // up until it counts.
  const Step steps[] = {
      {1, {1000, 1000}, {1000, 1000}, 16, true},  // from (0, 0): moved
      {17, {1064, 1000}, {1000, 1000}, 32, false},  // 64 is not far enough
      {20, {1065, 1000}, {1000, 1000}, 32, false},  // far enough, but no check before tick 33
      {33, {1065, 1000}, {1065, 1000}, 48, true},
      {49, {1065, 935}, {1065, 935}, 64, true},   // 65 north
      {65, {1100, 900}, {1065, 935}, 80, false},  // 35 and 35
      {81, {4090, 900}, {4090, 900}, 96, true},
      {97, {10, 900}, {10, 900}, 112, true},  // 16 units across the seam, 4080 unwrapped: moved
  };
  for (const Step& s : steps) {
    SimWorld::Place(*ship, s.shipAt);
    // The host's counter only grows, so each step compares it with its value just before the tick.
    const uint32_t requests = w.host.chartDiscoveryRequests;
    world.Tick(s.tick, false);
    EXPECT_EQ((IntPoint{world.chartX, world.chartY}), s.chart) << "tick " << s.tick;
    EXPECT_EQ(world.nextChartTick, s.nextCheck) << "tick " << s.tick;
    EXPECT_EQ(w.host.chartDiscoveryRequests - requests, s.asked ? 1u : 0u) << "tick " << s.tick;
  }
}

TEST_F(WorldFixture, TheAmbientSoundsDrawOnlyCosmeticChance) {
  PlayerShip({2000, 2000}, 270.0);
  UseLand(16);  // land west of x 1024, 976 units ahead of a ship heading west
  plat::CrtRandom& cosmetic = w.system.cosmeticRandom();
  const uint32_t cosmeticBefore = cosmetic.state();
  const uint16_t state = random.StateWord();
  // Spawns are off and the wind never comes, so a change in the game table could only be due to
  // the chart, the gull or the shore. Such a draw would shift the later wind and spawns.
  for (uint32_t t = 1; t <= 2000; ++t) world.Tick(t, false);
  EXPECT_EQ(random.StateWord(), state) << "the chart, the gull and the shore never touch the game table";
  EXPECT_NE(cosmetic.state(), cosmeticBefore);
}

TEST_F(WorldFixture, TheGullCriesWhenLandIsAheadThenAgainAfterAWhile) {
  CMobileShip* ship = PlayerShip({2000, 2000}, 270.0);
  UseLand(16);
  // Makes the shore check due on the same tick as the gull, to show which of them goes first.
  world.nextShoreTick = 160;
  world.Tick(161, false);
  EXPECT_EQ(world.seagullWaiting, 0) << "land 976 units ahead: the first cry";
  // The first cry only moves the timer from 160 to 168, so the second follows 8 ticks later. After
  // that one the gull rests for 160 to 239 ticks.
  EXPECT_EQ(world.nextSeagullTick, 168u);
  EXPECT_EQ(world.nextShoreTick, 160u) << "no shore check on a gull's tick";
  world.Tick(169, false);
  EXPECT_EQ(world.seagullWaiting, 1) << "the second cry";
  EXPECT_GE(world.nextSeagullTick, 168u + 160u);
  EXPECT_LE(world.nextSeagullTick, 168u + 239u);
  EXPECT_EQ(world.nextShoreTick, 160u);

  // The gull is no longer due, so the shore check that has waited since tick 160 gets its turn.
  // Its new time still counts from 160 and not from this tick.
  world.Tick(170, false);
  EXPECT_GE(world.nextShoreTick, 160u + 64u) << "now the shore's turn";
  EXPECT_LE(world.nextShoreTick, 160u + 143u);

  SimWorld::Turn(*ship, 0.0);  // north, away from the land
  const uint32_t look = world.nextSeagullTick + 1;
  world.Tick(look, false);
  EXPECT_EQ(world.seagullWaiting, 1) << "no land ahead";
  world.Tick(look + 8, false);
  // Two looks of 8 ticks each, counted from the timer's old value look - 1: the first sets look +
  // 7, and the second, on tick look + 8, sets look + 15.
  EXPECT_EQ(world.nextSeagullTick, look - 1 + 16) << "looking every 8 ticks";
}

TEST_F(WorldFixture, TheOceanLoopStartsOnlyWithItsOptionAndOnlyOnceUntilStopped) {
  // True does not mean that something plays: the call returns it with the option off and also for
  // a loop that is already running.
  EXPECT_TRUE(world.StartAmbientSound(false));
  EXPECT_TRUE(w.host.sounds.empty()) << "the option is off";
  EXPECT_TRUE(world.StartAmbientSound(true));
  ASSERT_EQ(w.host.sounds.size(), 1u);
  const RecordingSimHost::Sound& loop = w.host.sounds[0];
  EXPECT_EQ(loop.file, "Sounds\\Ocean_Loop.wav");
  EXPECT_TRUE(loop.loop);
  EXPECT_FALSE(loop.placed);
  EXPECT_EQ(loop.volume, -2000);
  EXPECT_TRUE(world.StartAmbientSound(true));
  EXPECT_EQ(w.host.sounds.size(), 1u) << "a loop that is playing is not started again";
  world.StopAmbientSound();
  EXPECT_TRUE(w.host.looping.empty());
  EXPECT_TRUE(world.StartAmbientSound(true));
  EXPECT_EQ(w.host.sounds.size(), 2u) << "a stopped loop starts again";
}

TEST_F(WorldFixture, TheOceanLoopIsStoppedOnlyWhilePlayingAndStartsAgainAfterwards) {
  world.StopAmbientSound();
  EXPECT_TRUE(w.host.stopped.empty()) << "nothing plays yet";
  world.StartAmbientSound(true);
  world.StopAmbientSound();
  // Asserted because the next line reads the first entry, which would be out of range if nothing
  // had been stopped.
  ASSERT_EQ(w.host.stopped.size(), 1u);
  EXPECT_EQ(w.host.stopped[0], "Sounds\\Ocean_Loop.wav");
  world.StopAmbientSound();
  EXPECT_EQ(w.host.stopped.size(), 1u) << "a stopped loop is not stopped again";
  world.StartAmbientSound(true);
  EXPECT_EQ(w.host.sounds.size(), 2u) << "a stopped loop starts again";
}

// --- The sea-point search --------------------------------------------------------------------

TEST_F(WorldFixture, TheSeaSearchTakesItsBearingFromOneEntry) {
  const struct {
    const char* what;
    IntPoint centre;
    // Picks a bearing that really carries the point past the edge in question. The margin of one
    // unit keeps rounding to whole units from bringing it back inside.
    std::function<bool(double)> bearing;
    // What the point must be after the edges are dealt with. Due north from y 100 gives -220,
    // which becomes 240. Due south from 8100 gives 8420, which becomes 7952. Due west from x 100
    // gives -220, which wraps to 7972. Rows are moved inside, columns go round.
    std::function<bool(IntPoint)> expected;
  } cases[] = {
      {"open sea: the first point", {4000, 4000}, [](double) { return true; },
       [](IntPoint p) { return std::abs(GetWrappedDistance({4000.0, 4000.0}, {double(p.x), double(p.y)}) - 320) < 1; }},
      {"north of row 0 becomes row 240", {3000, 100}, [](double a) { return 100 - 320 * std::cos(a) < -1; },
       [](IntPoint p) { return p.y == 240; }},
      {"south of the world becomes H - 240", {3000, 8100}, [](double a) { return 8100 - 320 * std::cos(a) > 8193; },
       [](IntPoint p) { return p.y == 8192 - 240; }},
      {"west of 0 wraps by W", {100, 3000}, [](double a) { return 100 + 320 * std::sin(a) < -1; },
       [](IntPoint p) { return p.x > 8192 - 320 && p.x < 8192; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SkipToBearing(c.bearing);
    const uint16_t cursor = random.Cursor();
    const IntPoint p = world.FindSeaNear(c.centre, 320.0);
    EXPECT_TRUE(c.expected(p)) << p.x << ", " << p.y;
    EXPECT_EQ(random.Cursor(), (cursor + 1) % CRandomTable::kSize);
  }
}

TEST_F(WorldFixture, TheSeaSearchTurnsPastLandAndGivesUpWhenThereIsNone) {
  UseLand(16);  // land west of x 1024
  // From x 900 a radius of 320 reaches the sea only where its sine is at least 124 / 320, roughly
  // between bearings 23 and 157 degrees. Twenty different draws make it likely that many start on
  // land and have to turn.
  for (int i = 0; i < 20; ++i) {
    const IntPoint p = world.FindSeaNear({900, 2000}, 320.0);
    ASSERT_GE(p.x, 1024) << "a sea point, found by turning";
    EXPECT_TRUE(world.IsSeaAt(p, false));
  }
  UseLand(64);
  const uint16_t cursor = random.Cursor();
  // The point -1, -1 means that no sea was found. Callers have to check for it before they use the
  // result as a place.
  EXPECT_EQ(world.FindSeaNear({900, 2000}, 320.0), (IntPoint{-1, -1}));
  EXPECT_EQ(random.Cursor(), (cursor + 1) % CRandomTable::kSize) << "one draw, however long the search";
  EXPECT_EQ(DebugOutput(), "Land everywhere around.. unable to find location on sea tile");
  EXPECT_FALSE(world.IsSeaAt({10, 10}, true));
  w.sim.land = nullptr;
  EXPECT_TRUE(world.IsSeaAt({10, 10}, true)) << "without a land every point is sea";
}

// --- Projectiles -----------------------------------------------------------------------------

class CTarget : public CMobileObject {
 public:
  CTarget(uint16_t id) : CMobileObject(id, kClass38Gunner, 1, 1, false) {}
  bool HitTestPoint(CProjectile*, const IntPoint&) override {
    // Claims every hit and counts the questions, so a test can tell a projectile that was never
    // offered to the mobiles from one that missed.
    ++asked;
    return true;
  }
  int asked = 0;
};

class CHook : public CProjectile {
 public:
  // The kind belongs to the base class, so it can only be set in the body, after the base has been
  // built.
  CHook() : CProjectile(0) { kind_ = kHookKind; }
};

TEST_F(WorldFixture, AProjectileOverSeaAsksTheActiveMobilesAndOverLandDoesNot) {
  auto* target = w.Register(new CTarget(w.container->NewId()), {2000, 2000});
  ASSERT_TRUE(target->SetActiveByDistance(0));
  w.MakePlayer(target);
  // The projectile is offered to the active mobiles only, so the target has to be made active and
  // the set rebuilt before the first shot.
  ASSERT_TRUE(w.container->RebuildActiveSet());
  UseLand(16);
  CProjectile shot(7);
  world.ProjectileAtPoint(&shot, {2000, 2000});
  EXPECT_TRUE(shot.IsHit());
  EXPECT_EQ(target->asked, 1);
  CGunShot overLand(7);
  CHook hook;
  world.ProjectileAtPoint(&overLand, {500, 2000});
  world.ProjectileAtPoint(&hook, {500, 2000});
  // A null projectile is accepted and does nothing.
  world.ProjectileAtPoint(nullptr, {2000, 2000});
  world.ProjectileEnds(&overLand, {500, 2000});
  world.ProjectileEnds(&shot, {2000, 2000});
  EXPECT_FALSE(overLand.IsHit()) << "no building on that tile";
  EXPECT_FALSE(hook.IsHit());
  // Still the one question from the first shot: neither the points over land, nor the null
  // projectile, nor the ends of the two shots reached the target.
  EXPECT_EQ(target->asked, 1);
}

// --- The wrap split --------------------------------------------------------------------------

TEST_F(WorldFixture, ARectangleSplitsAtTheEastWestSeam) {
  w.sim.worldSize = {4000, 3000};
  const plat::Rect kEmpty{};
  struct Case {
    const char* what;
    plat::Rect in;
    bool result;
    // After a split, r0 is the part that left the world, brought in at the other side, and r1 the
    // part that stayed. Without one, r1 is empty. r2 is the whole rectangle pushed back inside at
    // its full size: 3800..4312 is 512 wide and becomes 3488..4000. Above or below the world there
    // is no wrap, so all of it is moved in.
    plat::Rect r0, r1, r2;
  };
  const Case cases[] = {
      {"inside", {100, 100, 612, 580}, false, {100, 100, 612, 580}, kEmpty, {100, 100, 612, 580}},
      {"touching the east edge", {3488, 0, 4000, 480}, false, {3488, 0, 4000, 480}, kEmpty, {3488, 0, 4000, 480}},
      {"across the west edge: 0..90 and W - 10..W", {-10, 0, 90, 100}, true, {3990, 0, 4000, 100}, {0, 0, 90, 100},
       {0, 0, 100, 100}},
      {"across the east edge", {3800, 100, 4312, 580}, true, {0, 100, 312, 580}, {3800, 100, 4000, 580},
       {3488, 100, 4000, 580}},
      {"above the top", {100, -50, 612, 430}, true, {100, 0, 612, 480}, kEmpty, {100, 0, 612, 480}},
      {"below the bottom", {100, 2800, 612, 3280}, true, {100, 2520, 612, 3000}, kEmpty, {100, 2520, 612, 3000}},
      {"below the bottom and across the east edge", {3900, 2900, 4100, 3100}, true, {0, 2800, 100, 3000},
       {3900, 2800, 4000, 3000}, {3800, 2800, 4000, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // r1 starts with other values to show that it is emptied when there is no split, and not just
    // left alone.
    plat::Rect r0 = c.in, r1{1, 2, 3, 4}, r2;
    EXPECT_EQ(CWorld::SplitAtWrap(r0, r1, r2), c.result);
    EXPECT_EQ(r0, c.r0);
    EXPECT_EQ(r1, c.r1);
    EXPECT_EQ(r2, c.r2);
    plat::Rect view = c.in, wrap{1, 2, 3, 4}, whole;
    EXPECT_EQ(SplitAtWrap(view, wrap, whole, w.sim.worldSize), c.result) << "the world's split is the geometry's";
    EXPECT_EQ(view, c.r0);
    EXPECT_EQ(wrap, c.r1);
    EXPECT_EQ(whole, c.r2);
    // The right side is exclusive, so a rectangle that ends exactly at 4000 touches the edge
    // without being past it.
    EXPECT_EQ(world.IsPastEastEdge(c.in), c.in.right > 4000);
  }
}

}  // namespace
