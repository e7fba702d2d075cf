// A battle as the game plays one: scripted ship commands sent through the game's message path
// to warships in a running game on the compact sample land, its random table seeded by the message
// that starts every game. Two of them duel across the east-west seam until one sinks; a third
// lies off a hostile port, shelling its buildings and the land behind them under the fire of its
// battery; then the port trades. The test counts what each part of the battle did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "core/Game.h"
#include "base/VeyraMessage.h"
#include "scene/LandView.h"
#include "sim/Cargo.h"
#include "sim/CrewWithGuns.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "sim/Projectile.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/SimTestWorld.h"
#include "tools/sample/SampleLand.h"

namespace {

constexpr int32_t kOurs = 0, kTheirs = 1;
constexpr uint32_t kAmmunitionList = 1;
constexpr uint32_t kRepairTheGuns = 1, kRepairTheHull = 3;
constexpr uint32_t kSuppliesList = 2, kIron = 12, kWood = 14;
constexpr uint32_t kMostTicks = 4000;
// The ticks of hull repair after the duel.
constexpr int kHullRepairTicks = 200;
constexpr uint32_t kSeed = 1;
// The side guns of both sides in one selection, and the order's modes.
constexpr uint8_t kSideGunsA = 2, kSideGunsB = 41;
constexpr uint8_t kModePort = 1, kModeStarboard = 2, kModeBoth = 3;

// The units of a kind (or of every kind) in one list of a cargo.
uint32_t UnitsOf(const CCargo& cargo, uint32_t list, int64_t kind = -1) {
  uint32_t units = 0;
  for (const CSupplyBox& box : cargo.GetList(static_cast<int>(list)).GetBoxes())
    if (kind < 0 || box.kind == static_cast<uint32_t>(kind)) units += box.count;
  return units;
}

// The first deck cannon of a side: port guns on even slots, starboard on odd.
const CProjectileLauncher& FirstGun(const CMobileShip& ship, int side) {
  int slot = side;
  while (slot + 2 < gun::kDeckSlots && ship.GetGuns().GetGun(slot) == nullptr) slot += 2;
  return *ship.GetGuns().GetGun(slot);
}

double HullSum(const CMobileObject& m) {
  double sum = 0.0;
  for (double s : m.GetHull()->sections) sum += s;
  return sum;
}

// What a ship takes from a tick, read from its state before and after; crew hits counted by the
// shot type the other ship is firing.
struct ShipWatch {
  double hull = 0.0, sails = 0.0, guns = 0.0;
  uint32_t men = 0;
  int hullHits = 0, sailHits = 0, gunHits = 0, crewHits = 0, gunRepairs = 0;
  std::array<int, 3> crewHitsUnder{};

  void Start(const CMobileShip& s) {
    hull = HullSum(s);
    sails = s.GetSails().GetMeanCondition();
    guns = s.GetGuns().GetAverageDamage();
    men = s.GetCrew()->GetMen();
  }
  void Observe(const CMobileShip& s, int32_t shotTypeFiredAtIt = 0) {
    if (!s.IsSinking()) {
      hullHits += HullSum(s) < hull ? 1 : 0;
      sailHits += s.GetSails().GetMeanCondition() < sails ? 1 : 0;
      gunHits += s.GetGuns().GetAverageDamage() > guns ? 1 : 0;
      gunRepairs += s.GetGuns().GetAverageDamage() < guns ? 1 : 0;
      const bool crewHit = s.GetCrew()->GetMen() < men;
      crewHits += crewHit ? 1 : 0;
      crewHitsUnder[static_cast<size_t>(shotTypeFiredAtIt)] += crewHit ? 1 : 0;
    }
    Start(s);
  }
};

// Every projectile in flight, followed from tick to tick by its origin: where it was, and whether
// it ran out its flight over the sea, or crossed the seam.
struct FlightWatch {
  struct Seen {
    DoublePoint origin, at;
    C2dVector velocity;
    uint16_t stepsLeft;
  };
  std::map<const CProjectile*, Seen> flying;
  size_t mostInFlight = 0;
  int seamCrossings = 0, splashes = 0;

  void Observe(const CProjectileList& list, const CLand& land, double width) {
    std::map<const CProjectile*, Seen> now;
    mostInFlight = std::max(mostInFlight, list.GetCount());
    for (size_t i = 0; i < list.GetCount(); ++i) {
      const CProjectile* p = list.GetAt(i);
      const Seen s{p->GetOrigin(), p->GetPosition(), p->GetVelocity(), p->GetStepsLeft()};
      auto was = flying.find(p);
      if (was != flying.end() && was->second.origin == s.origin && std::fabs(s.at.x - was->second.at.x) > width / 2)
        ++seamCrossings;
      now[p] = s;
    }
    for (const auto& [p, s] : flying) {
      if (now.contains(p) && now[p].origin == s.origin) continue;
      if (s.stepsLeft > 1) continue;  // it struck something on the way
      const double x = std::fmod(s.at.x + s.velocity.x * s.stepsLeft + width, width);
      const IntPoint end{static_cast<int32_t>(x), static_cast<int32_t>(s.at.y + s.velocity.y * s.stepsLeft)};
      splashes += land.IsSeaAt(end, true) ? 1 : 0;
    }
    flying = std::move(now);
  }
};

// The tiles of plain land (neither sea nor a building's) that show a shot's mark.
std::set<uint32_t> PlainLandMarks(const CLandView& view) {
  const CLand& land = view.Land();
  std::set<uint32_t> tiles;
  const int32_t tile = 64, down = land.GetWorldHeight() / tile;
  for (const auto& [index, frame] : view.GetAnimation().hitMarkers) {
    const int32_t column = static_cast<int32_t>(index) / down, row = static_cast<int32_t>(index) % down;
    const plat::Rect area{column * tile, row * tile, (column + 1) * tile, (row + 1) * tile};
    if (!land.MayHoldBuilding(area) && !land.IsSeaAt({column * tile + tile / 2, row * tile + tile / 2}, false))
      tiles.insert(index);
  }
  return tiles;
}

// The hull's four groups a sinking compares: bow, stern, port side, starboard side.
std::array<double, 4> HullGroups(const std::array<double, HullRecord::kSections>& h) {
  return {(h[0] + (h[1] + h[2]) / 2.0) / 3.0, (h[7] + (h[5] + h[6]) / 2.0) / 3.0, (h[3] + (h[1] + h[5]) / 2.0) / 3.0,
          (h[4] + (h[2] + h[6]) / 2.0) / 3.0};
}

struct Battle : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CLand* land = nullptr;
  CPort* port = nullptr;
  CMobileShip* player = nullptr;  // the player's 38-gunner, west of the seam
  CMobileShip* enemy = nullptr;   // a Darn 38-gunner east of it, of a stouter hull
  CMobileShip* raider = nullptr;  // a 38-gunner off the hostile port's harbour

  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {1000, 1000}, true);
    ASSERT_NE(player, nullptr);
    // Every game starts with its seed; every chance of the battle draws from that table.
    h.Post(RANDOM_SEED, 0, kSeed);
    h.Pump();
    ASSERT_TRUE(game.Random().IsSeeded());
    const std::vector<uint8_t> section = sample::EncodeLandSection(sample::MakeCompactLand());
    plat::ByteReader in(section);
    std::string error;
    ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
    land = game.Land();
    const int32_t width = land->GetWorldWidth();
    game.Sim().worldSize = {width, land->GetWorldHeight()};
    // Greywater, whose island lies across the seam: its buildings on tiles (60, 41) to (61, 42),
    // its battery on (59, 42), its harbour on (58, 41); plain land north and south of them.
    port = land->GetPort(5);
    ASSERT_EQ(port->GetName(), "Greywater");
    // Heading north, 150 units apart across the seam: the player's starboard faces the enemy's port.
    Place(*player, {width - 75, 1500});
    enemy = AddShip(kClass38Gunner, {75, 1500}, kTheirs, "Kite");
    // South of the harbour: its broadside spans the buildings' row 42 and the plain land of row
    // 43, in the battery's line of fire.
    raider = AddShip(kClass38Gunner, {58 * 64 + 8, 42 * 64 + 52}, kOurs, "Heron");
    for (int32_t other : {kTheirs, port->GetNation()}) {
      game.World()->SetRelation(kOurs, other, CWorld::kHostile);
      game.World()->SetRelation(other, kOurs, CWorld::kHostile);
    }
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    h.process().ticking = 1;  // orders are taken while the game runs
  }
  void TearDown() override { h.process().ticking = 0; }

  static void Place(CMobileShip& ship, IntPoint at) {
    simtest::MobilePlacing::Place(ship, at);
    simtest::MobilePlacing::Turn(ship, 0.0);
  }
  CMobileShip* AddShip(int32_t classCode, IntPoint at, int32_t nation, const char* name) {
    auto* ship = new CMobileShip("Captain Test", name, game.Mobiles()->NewId(), classCode, 1, 2, false, nation);
    ship->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(ship));
    ship->SetFlags(mobileflag::kAlwaysAwake);
    EXPECT_TRUE(ship->SetActiveByDistance(0));
    Place(*ship, at);
    return ship;
  }

  // The ship's commands, sent as every peer's game sends them.
  void Send(uint32_t type, const CMobileObject& ship, uint32_t second) {
    h.Post(type, static_cast<uint32_t>(ship.GetId()) << 16, second);
    h.Pump();
  }
  void Fire(const CMobileObject& ship, uint8_t mode, uint8_t pattern) {
    Send(REQ_GUNFIRE, ship, words::EncodeGunFire({kSideGunsA, kSideGunsB, mode, false, false, pattern, 0, -1}));
  }
  void Men(const CMobileObject& ship, uint32_t job, uint32_t sixtieths) {
    Send(CHANGE_MEN_ON_JOB, ship, words::EncodeMenOnJob(sixtieths, 60, job));
  }
  static const CCrewWithGuns& Crew(const CMobileShip& ship) { return *static_cast<CCrewWithGuns*>(ship.GetCrew()); }
};

TEST_F(Battle, TwoWarshipsDuelAcrossTheSeamUntilOneSinksWhileABatteryDefendsItsPort) {
  const double width = land->GetWorldWidth();
  for (CMobileShip* ship : {player, enemy, raider}) {
    Send(REQ_NEW_FURLING, *ship, 0);
    Send(REQ_NEW_HEADING, *ship, words::EncodeHeading({0, false, false}));
  }
  // Three times the men on the guns that face the enemy as on the far side's; a few at repairs,
  // and those on the guns. The enemy has a few men on its facing guns and none on the far
  // side's, more at its repairs; the raider mans only the guns that face the port.
  Men(*player, kJobStarboardGuns, 45);
  Men(*player, kJobPortGuns, 15);
  Men(*player, kJobRepair, 6);
  Send(REPAIR_CREW_EMPHASIS, *player, kRepairTheGuns);
  Men(*enemy, kJobPortGuns, 4);
  Men(*enemy, kJobRepair, 40);
  Men(*raider, kJobStarboardGuns, 40);
  const uint32_t ammunition = UnitsOf(*player->GetCargo(), kAmmunitionList);
  ASSERT_GT(ammunition, 0u);
  ASSERT_GT(UnitsOf(*player->GetCargo(), kSuppliesList, kIron), 0u);
  ASSERT_GT(UnitsOf(*player->GetCargo(), kSuppliesList, kWood), 0u);
  const SupplyUsage& used = *player->GetSupplyUsage();

  ShipWatch playerWatch, enemyWatch, raiderWatch;
  FlightWatch flights;
  playerWatch.Start(*player);
  enemyWatch.Start(*enemy);
  raiderWatch.Start(*raider);
  const uint16_t enemyId = enemy->GetId(), raiderId = raider->GetId(), lastId = static_cast<uint16_t>(game.Mobiles()->GetIdCount() - 1);
  const CPort::CPortBuilding& building = *port->GetBuilding(0);
  const int16_t buildingMen = building.garrison;
  const CPort::CPortLandBattery& battery = *port->GetBatteries()[0];
  std::array<int, 4> patternsFired{};
  uint8_t pattern = 0;
  int playerOrders = 0, enemyOrders = 0, batteryFans = 0, sinkingTicks = 0, sinkMode = -1;
  std::array<double, HullRecord::kSections> sunkHull{};
  double sinkPitch = 0.0, sinkHeel = 0.0;
  bool enemyGone = false;
  double loadedStarboard = 0.0, loadedPort = 0.0;

  // The first order fires both sides, the far one into the empty sea; the guns then load by the
  // men on each side.
  for (int t = 0; t < 30; ++t) game.ProcessTick(0);
  Fire(*player, kModeBoth, 0);
  for (int t = 0; t < 10; ++t) game.ProcessTick(0);
  const uint32_t firstBroadside = player->GetGuns().shotsFired;
  loadedStarboard = FirstGun(*player, 1).GetReadiness();
  loadedPort = FirstGun(*player, 0).GetReadiness();
  game.ProcessTick(0);
  loadedStarboard = FirstGun(*player, 1).GetReadiness() - loadedStarboard;
  loadedPort = FirstGun(*player, 0).GetReadiness() - loadedPort;

  for (uint32_t tick = 1; tick <= kMostTicks && !enemyGone; ++tick) {
    // Each pattern in turn as the guns load, and the shot type changed with every round of the
    // four: ball, chain for the rigging, grape for the men. A two-volley pattern fires its second
    // volley on the order given again.
    if (!enemy->IsSinking() && FirstGun(*player, 1).GetReadiness() > 0.99) {
      const bool secondVolley = Crew(*player).GetPatterns().GetCount() != 0;
      if (!secondVolley) {
        pattern = static_cast<uint8_t>(playerOrders % 4);
        if (pattern == 0) {
          const auto shot = static_cast<uint8_t>(playerOrders / 4 % 3);
          Send(CHANGE_SHOT_TYPE, *player, words::EncodeShotType({kSideGunsA, kSideGunsB, kModeStarboard, shot}));
        }
        ++playerOrders;
      }
      Fire(*player, kModeStarboard, secondVolley ? static_cast<uint8_t>(kTwoVolleys) : pattern);
    }
    // The enemy's order over both sides' guns, its starboard guns unmanned, ends with its port
    // volley: it is given again as soon as it has.
    if (Crew(*enemy).GetPatterns().GetCount() == 0 && !enemy->IsSinking()) {
      Fire(*enemy, kModePort, 0);
      ++enemyOrders;
    }
    const bool raiderAfloat = game.Mobiles()->GetMobile(raiderId) != nullptr && !raider->IsSinking();
    if (raiderAfloat && Crew(*raider).GetPatterns().GetCount() == 0) Fire(*raider, kModeStarboard, 0);
    const uint32_t fired = player->GetGuns().shotsFired;
    game.ProcessTick(0);
    if (player->GetGuns().shotsFired > fired) ++patternsFired[pattern];
    if (battery.gun.GetReadiness() == 0.0) ++batteryFans;

    flights.Observe(*game.Projectiles(), *land, width);
    playerWatch.Observe(*player);
    ASSERT_FALSE(player->IsSinking()) << "the player lost the duel on tick " << tick;
    if (raiderAfloat) raiderWatch.Observe(*raider);
    if (game.Mobiles()->GetMobile(enemyId) == nullptr) {
      enemyGone = true;
      break;
    }
    if (enemy->IsSinking() && sinkingTicks == 0) sunkHull = enemy->GetHull()->sections;
    enemyWatch.Observe(*enemy, FirstGun(*player, 1).GetCurrentShotType());
    if (enemy->IsSinking() && (enemy->GetFlags() & mobileflag::kPendingRemoval) == 0) ++sinkingTicks;
    sinkMode = enemy->GetSinkMode();
    sinkPitch = enemy->GetSinkPitch();
    sinkHeel = enemy->GetSinkHeel();
  }
  const float ironUsed = used.values[SupplyUsage::kIron], woodUsed = used.values[SupplyUsage::kWood];

  SCOPED_TRACE(testing::Message() << "orders " << playerOrders << ", most in flight " << flights.mostInFlight
                                  << ", splashes " << flights.splashes
                                  << ", seam crossings " << flights.seamCrossings);
  // The guns load by their crews' shares.
  EXPECT_GT(firstBroadside, 19u) << "both sides fired";
  EXPECT_GT(loadedPort, 0.0);
  EXPECT_GT(loadedStarboard, 1.2 * loadedPort) << "the side of twice the men loads faster";
  // Every pattern fired, spending ammunition.
  for (int p = 0; p < 4; ++p) EXPECT_GT(patternsFired[static_cast<size_t>(p)], 0) << "pattern " << p;
  EXPECT_LT(UnitsOf(*player->GetCargo(), kAmmunitionList), ammunition);
  // The shots flew over the seam, struck the ships by location (the hull, the sails, the guns
  // and the men, grape among them), splashed and fell on the land.
  EXPECT_GT(flights.seamCrossings, 20);
  EXPECT_GT(flights.mostInFlight, 20u);
  EXPECT_GT(flights.splashes, 10);
  EXPECT_GT(enemyWatch.hullHits, 3);
  EXPECT_GT(enemyWatch.sailHits, 0);
  EXPECT_GT(enemyWatch.gunHits, 0);
  EXPECT_GT(enemyWatch.crewHits, 0);
  EXPECT_GT(enemyWatch.crewHitsUnder[kShotGrape], 0);
  EXPECT_GT(enemyOrders, 5) << "the enemy answered again and again";
  EXPECT_GT(playerWatch.hullHits, 0);
  EXPECT_GT(playerWatch.gunHits, 0);
  EXPECT_FALSE(PlainLandMarks(*game.LandView()).empty()) << "a shot fell on plain land";
  // The men at repairs mended the guns, which uses iron; the hull's wood waits for its turn.
  EXPECT_GT(playerWatch.gunRepairs, 0);
  EXPECT_GT(ironUsed, 0.0f);
  EXPECT_EQ(woodUsed, 0.0f);
  // The enemy went down in its 49 ticks by the lowest of its hull's groups (the bow unless
  // another lies lower), pitched or heeled that way, credited to the player, and put out its
  // survivors.
  ASSERT_TRUE(enemyGone);
  EXPECT_EQ(sinkingTicks, 49);
  const std::array<double, 4> groups = HullGroups(sunkHull);
  ASSERT_GE(sinkMode, 0);
  ASSERT_LT(sinkMode, 4);
  if (sinkMode == 0)
    EXPECT_LE(groups[0], *std::min_element(groups.begin() + 1, groups.end()));
  else
    EXPECT_LT(groups[static_cast<size_t>(sinkMode)], groups[0]);
  // Modes 0 and 1 pitch the ship one way and the other, 2 and 3 heel it.
  constexpr std::array<std::array<int, 2>, 4> kSinkSigns = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  const auto sign = [](double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); };
  EXPECT_EQ(sign(sinkPitch), kSinkSigns[static_cast<size_t>(sinkMode)][0]);
  EXPECT_EQ(sign(sinkHeel), kSinkSigns[static_cast<size_t>(sinkMode)][1]);
  EXPECT_EQ(game.players.slots[0].hostileShipsSunk, 1);
  EXPECT_GT(game.players.slots[0].shotsHit, 10);
  int survivors = 0;
  for (uint32_t id = lastId + 1u; id < game.Mobiles()->GetIdCount(); ++id)
    if (CMobileObject* m = game.Mobiles()->GetMobile(id); m != nullptr && m->GetClassCode() == kClassLaunch)
      survivors += m->AsLaunch()->GetLaunchState() == kLaunchSurvivors ? 1 : 0;
  EXPECT_EQ(survivors, 1);
  // The battery fired its fans at the raider, and the raider's shots emptied the building.
  EXPECT_GT(batteryFans, 2);
  EXPECT_GT(raiderWatch.hullHits, 0);
  EXPECT_LT(building.garrison, buildingMen);

  // With the duel over, the men at repairs turn to the hull: that uses wood, and no iron.
  Send(REPAIR_CREW_EMPHASIS, *player, kRepairTheHull);
  for (int t = 0; t < kHullRepairTicks; ++t) game.ProcessTick(0);
  EXPECT_GT(used.values[SupplyUsage::kWood], woodUsed);
  EXPECT_EQ(used.values[SupplyUsage::kIron], ironUsed);

  // After the battle the port still trades: stocked and priced, it sells a crate of its stock
  // into the player's hold for its asking price, above what it pays.
  CCargo& stock = port->GetCargo();
  CCargo& hold = *player->GetCargo();
  int list = 0;
  while (list < CCargo::kLists && stock.GetList(list).GetCount() == 0) ++list;
  ASSERT_LT(list, CCargo::kLists) << "the port is stocked";
  const uint32_t kind = stock.GetList(list).GetBoxes().front().kind;
  const int32_t asks = port->GetSellingPrice(kind), pays = port->GetBuyingPrice(kind);
  EXPECT_GT(pays, 0);
  EXPECT_GT(asks, pays);
  const uint32_t stockUnits = UnitsOf(stock, static_cast<uint32_t>(list), kind);
  const uint32_t holdUnits = UnitsOf(hold, static_cast<uint32_t>(list), kind);
  CSupplyBox crate;
  ASSERT_TRUE(stock.GetList(list).TakeOneOfKind(kind, crate));
  EXPECT_EQ(hold.AddItem(crate), 1u);
  EXPECT_EQ(UnitsOf(stock, static_cast<uint32_t>(list), kind), stockUnits - 1);
  EXPECT_EQ(UnitsOf(hold, static_cast<uint32_t>(list), kind), holdUnits + 1);
}

}  // namespace
