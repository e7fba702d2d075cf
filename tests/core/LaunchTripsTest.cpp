// The launch's trips in a whole headless game, on the game's own messages: to a port to trade
// and back, with marines that wear the garrison down and take the port, to a meeting half way
// with another ship's launch; and every errand at once, with the gold and goods of all ships,
// launches and ports adding up on every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/Mission.h"
#include "net/NetHandler.h"
#include "platform/Files.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "sim/World.h"
#include "tests/harness/GameHarness.h"
#include "tests/sim/Scenario.h"
#include "tools/sample/SampleLand.h"

namespace {

constexpr uint32_t kMostTicks = 4000;
constexpr uint32_t kMenKind = 29;  // a captured port's men beyond its room, as cargo

// Every crate of every kind and all the gold of a set of holds.
struct Holdings {
  uint64_t gold = 0;
  std::map<uint32_t, uint64_t> crates;

  void Add(const CCargo* cargo) {
    if (cargo == nullptr) return;
    gold += cargo->GetGold();
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : cargo->GetList(list).GetBoxes()) crates[box.kind] += box.count;
  }
  friend bool operator==(const Holdings&, const Holdings&) = default;
  friend void PrintTo(const Holdings& h, std::ostream* out) {
    *out << h.gold << " gold";
    for (const auto& [kind, n] : h.crates) *out << ", " << n << " of kind " << kind;
  }
};

struct LaunchTrips : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* player = nullptr;
  CPort* port = nullptr;
  // The player's hold feeds its crew, so a count over many ticks may leave it out.
  bool countPlayer = true;

  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {4000, 3700}, true);
    ASSERT_NE(player, nullptr);
    const std::vector<uint8_t> bytes = sample::EncodeLandSection(simtest::OnePortLand(10));
    plat::ByteReader in(bytes);
    std::string error;
    ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
    ASSERT_EQ(game.Land()->GetPortCount(), 1u);
    port = game.Land()->GetPort(0);
    game.World()->windStrength = 0;
    for (int32_t nation : {0, 3}) {
      game.World()->SetRelation(nation, port->GetNation(), CWorld::kHostile);
      game.World()->SetRelation(port->GetNation(), nation, CWorld::kHostile);
    }
  }

  // A point of open sea at a distance north of the dock.
  IntPoint OffDock(int32_t north, int32_t east = 0) const {
    return {port->GetDockPoint().x + east, port->GetDockPoint().y - north};
  }

  // An AI warship of a nation at a point, awake always and at rest.
  CMobileShip* AddShip(IntPoint at, int32_t nation, const std::string& name = "Test") {
    auto* ship = new CMobileShip("Captain Moss", name, game.Mobiles()->NewId(), kClass38Gunner, 1, 2, true, nation);
    ship->SetPosition(at);
    EXPECT_TRUE(game.Mobiles()->AddMobile(ship));
    ship->SetFlags(mobileflag::kAlwaysAwake);
    ship->SetActiveByDistance(0);
    game.Mobiles()->RebuildActiveSet();
    return ship;
  }

  void Send(uint32_t type, const CMobileObject& ship, uint32_t second) {
    h.Post(type, static_cast<uint32_t>(ship.GetId()) << 16, second);
    h.Pump();
  }
  void Carry(const CMobileObject& ship, uint32_t kind, uint32_t crates, bool toReceive = false) {
    Send(LAUNCH_CARGO, ship, words::EncodeLaunchCargo({static_cast<uint8_t>(kind), static_cast<uint8_t>(crates), toReceive}));
  }
  // Every ship holds still in the water: the launches do the moving.
  void Moor(CMobileObject& ship) {
    Send(REQ_NEW_FURLING, ship, 0);
    if (auto* crew = dynamic_cast<CCrewWithSails*>(ship.GetCrew())) crew->SetJobTargets({0.0, 0.0, 0.5, 0.0, 0.0});
  }

  // One tick, then the orders it made (the launches' helm and way) delivered, as the frame does.
  void Tick() { h.Tick(); }
  template <class Test>
  bool TickUntil(Test test, uint32_t most = kMostTicks) {
    return h.TickUntil(test, most);
  }

  static uint32_t Crates(const CCargo* cargo, uint32_t kind) {
    Holdings h;
    h.Add(cargo);
    return static_cast<uint32_t>(h.crates[kind]);
  }

  // The gold and goods of every ship's hold and launch and of the port.
  Holdings Everything() const {
    Holdings all;
    all.Add(&port->GetCargo());
    CMobileContainer* mobiles = game.Mobiles();
    for (uint32_t id = 0; id < mobiles->GetIdCount(); ++id) {
      CMobileObject* m = mobiles->GetMobile(id);
      if (m == nullptr) continue;
      if (CLaunch* launch = m->AsLaunch()) {
        // A launch away is a mobile of the container; its ship's hold is counted with the ship.
        all.Add(launch->GetCargo());
        all.gold += launch->tradeGold;
        continue;
      }
      if (m->AsSailingShip() == nullptr || (m == player && !countPlayer)) continue;
      all.Add(m->GetCargo());
      const CLaunch* launch = m->AsSailingShip()->GetLaunch();
      if (launch != nullptr && !launch->IsAway()) {
        all.Add(launch->GetCargo());
        all.gold += launch->tradeGold;
      }
    }
    all.crates.erase(kMenKind);
    return all;
  }
};

TEST_F(LaunchTrips, ALaunchRowsToThePortToTradeAndBack) {
  player->SetPosition(OffDock(260));
  Moor(*player);
  CCargo& hold = *player->GetCargo();
  hold.SetGold(500);
  player->AddCargoItem(6, 150.0f, 200, 4, false);
  const uint32_t rationsBefore = Crates(&hold, 0);
  const uint32_t shotBefore = Crates(&hold, 6);
  ASSERT_GT(Crates(&port->GetCargo(), 0), 2u);
  // Two crates of kind 6 to sell, two of kind 0 to buy, 100 gold to carry.
  Carry(*player, 6, 2);
  Carry(*player, 0, 2, true);
  Send(LAUNCH_GOLD, *player, 100);
  const Holdings before = Everything();
  Send(LAUNCH_TO_PORT, *player, 0);
  CLaunch& launch = *player->GetLaunch();
  ASSERT_EQ(launch.GetLaunchState(), kLaunchToPort);
  EXPECT_EQ(hold.GetGold(), 400u) << "the gold is in the launch";
  EXPECT_EQ(Crates(&hold, 6), shotBefore - 2);
  EXPECT_EQ(Crates(launch.GetCargo(), 6), 2u);
  EXPECT_TRUE(TickUntil([&] { return launch.GetLaunchState() == kLaunchDocked; })) << "it reaches the dock";
  EXPECT_EQ(port->GetDockedLaunchId(), launch.GetId());
  EXPECT_TRUE(TickUntil([&] { return launch.GetLaunchState() == kLaunchReturning; }, 70)) << "sent home after 64 ticks";
  EXPECT_TRUE(TickUntil([&] { return launch.GetLaunchState() == kLaunchAboard; })) << "and back aboard";
  EXPECT_EQ(game.Mobiles()->GetMobile(launch.GetId()), nullptr);
  const uint32_t sold = 2u * static_cast<uint32_t>(port->GetBuyingPrice(6));
  const uint32_t bought = 2u * static_cast<uint32_t>(port->GetSellingPrice(0));
  EXPECT_EQ(hold.GetGold(), 500u + sold - bought);
  EXPECT_EQ(Crates(&hold, 0), rationsBefore + 2);
  EXPECT_EQ(Crates(&hold, 6), shotBefore - 2);
  EXPECT_EQ(Everything(), before) << "nothing made or lost on the way";
}

TEST_F(LaunchTrips, MarinesWearTheGarrisonDownAndTakeThePort) {
  player->SetPosition(OffDock(240));
  Moor(*player);
  auto& crew = *static_cast<CCrewWithSails*>(player->GetCrew());
  crew.SetMarinesLevel(2);
  // Without marines the order is refused.
  Send(LAUNCH_MARINES, *player, 0);
  EXPECT_FALSE(player->GetLaunch()->IsAway());
  crew.SetJobTargets({0.0, 0.0, 0.2, 0.0, 0.4});
  ASSERT_TRUE(TickUntil([&] { return crew.GetMenOnJob(kJobMarines) >= 40; }, 600));
  const uint32_t men = crew.GetMen();
  const uint32_t marines = crew.GetMenOnJob(kJobMarines);
  const uint32_t garrison = port->GetGarrisonNow();
  ASSERT_GT(garrison, 0u);
  ASSERT_LT(garrison + 10, marines) << "enough marines to win";
  Send(LAUNCH_MARINES, *player, 0);
  CLaunch& launch = *player->GetLaunch();
  ASSERT_EQ(launch.GetLaunchState(), kLaunchToPort);
  EXPECT_EQ(crew.GetMenOnJob(kJobMarines), 0u) << "the marines job empties at once";
  EXPECT_EQ(launch.GetMarinesAboard(), marines);
  EXPECT_EQ(crew.GetMen(), men) << "the crew counts its marines away in the launch";
  EXPECT_TRUE(TickUntil([&] { return !port->GetParties().empty(); })) << "the marines land";
  EXPECT_TRUE(TickUntil([&] { return port->GetNation() == player->GetNation(); }, 400)) << "and take the port";
  EXPECT_GT(port->GetGarrisonNow(), 0u) << "the survivors are its garrison";
  EXPECT_LE(port->GetGarrisonNow(), port->GetGarrison());
  EXPECT_EQ(launch.GetLaunchState(), kLaunchAboard);
  EXPECT_EQ(game.players.slots[0].portsOccupied, 1u);
  EXPECT_LT(crew.GetMen(), men) << "the marines stay ashore";
}

TEST_F(LaunchTrips, TwoLaunchesMeetHalfWayAndExchangeGoodsAndGold) {
  player->SetPosition({2000, 2000});
  CMobileShip* other = AddShip({2400, 2000}, 3, "Heron");
  game.Mission()->tradingShipName = "Heron";
  for (CMobileObject* ship : {static_cast<CMobileObject*>(player), static_cast<CMobileObject*>(other)}) Moor(*ship);
  player->GetCargo()->SetGold(300);
  other->GetCargo()->SetGold(700);
  player->AddCargoItem(12, 300.0f, 100, 3, false);
  other->AddCargoItem(20, 50.0f, 10, 5, false);
  const uint32_t ours12 = Crates(player->GetCargo(), 12), ours20 = Crates(player->GetCargo(), 20);
  const uint32_t theirs12 = Crates(other->GetCargo(), 12), theirs20 = Crates(other->GetCargo(), 20);
  Carry(*player, 12, 3);
  Send(LAUNCH_GOLD, *player, 120);
  Carry(*other, 20, 4);
  Send(LAUNCH_GOLD, *other, 80);
  const Holdings before = Everything();
  Send(LAUNCH_TO_SHIP, *player, other->GetId());
  CLaunch& ours = *player->GetLaunch();
  CLaunch& theirs = *other->GetLaunch();
  ASSERT_EQ(ours.GetLaunchState(), kLaunchToMeeting);
  ASSERT_EQ(theirs.GetLaunchState(), kLaunchToMeeting);
  EXPECT_TRUE(player->IsTradeStopped());
  EXPECT_TRUE(other->IsTradeStopped());
  EXPECT_TRUE(TickUntil([&] { return ours.GetLaunchState() == kLaunchExchanged && theirs.GetLaunchState() == kLaunchExchanged; }));
  EXPECT_NEAR(ours.GetPosition().x, 2200, 20) << "half way";
  EXPECT_NEAR(theirs.GetPosition().x, 2200, 20);
  EXPECT_EQ(Everything(), before);
  EXPECT_TRUE(TickUntil([&] { return !ours.IsAway() && !theirs.IsAway(); }));
  EXPECT_EQ(Crates(player->GetCargo(), 20), ours20 + 4);
  EXPECT_EQ(Crates(player->GetCargo(), 12), ours12 - 3);
  EXPECT_EQ(Crates(other->GetCargo(), 12), theirs12 + 3);
  EXPECT_EQ(Crates(other->GetCargo(), 20), theirs20 - 4);
  EXPECT_EQ(player->GetCargo()->GetGold(), 300u - 120u + 80u);
  EXPECT_EQ(other->GetCargo()->GetGold(), 700u - 80u + 120u);
  EXPECT_FALSE(player->IsTradeStopped());
  EXPECT_FALSE(other->IsTradeStopped());
  EXPECT_EQ(Everything(), before);
}

TEST_F(LaunchTrips, OnEveryErrandTheGoldAndGoodsOfAllShipsLaunchesAndPortsAddUpOnEveryTick) {
  // A trader at the port, two ships meeting, a third whose trade trip is recalled half way, and a
  // fourth whose launch is shot on its way: computer captains all, whose crews eat nothing from
  // the hold. The player's ship looks on from afar and is not counted.
  player->SetPosition(OffDock(2500));
  countPlayer = false;
  CMobileShip* trader = AddShip(OffDock(260), 0);
  CMobileShip* meetA = AddShip(OffDock(900, -300), 0, "Heron");
  CMobileShip* meetB = AddShip(OffDock(900, 300), 0, "Plover");
  CMobileShip* recalled = AddShip(OffDock(300, -400), 0);
  CMobileShip* shot = AddShip(OffDock(300, 400), 0);
  game.Mission()->tradingShipName = "Plover";
  std::vector<CMobileShip*> ships = {trader, meetA, meetB, recalled, shot};
  for (CMobileShip* ship : ships) {
    Moor(*ship);
    // A computer captain sails on while its launch is away on a port errand; these lie at
    // anchor, as one stopped for a trade does, until the launch is back.
    ship->SetTradeStopped(true);
    ship->GetCargo()->SetGold(1000);
    ship->AddCargoItem(7, 200.0f, 200, 6, false);
    ship->AddCargoItem(13, 400.0f, 100, 2, false);
    Carry(*ship, 7, 3);
    Carry(*ship, 13, 1);
    Carry(*ship, 1, 2, true);
    Send(LAUNCH_GOLD, *ship, 250);
  }
  std::map<const CMobileShip*, uint32_t> sevens;
  for (CMobileShip* ship : ships) sevens[ship] = Crates(ship->GetCargo(), 7);
  const Holdings before = Everything();
  Send(LAUNCH_TO_PORT, *trader, 0);
  Send(LAUNCH_TO_SHIP, *meetA, meetB->GetId());
  Send(LAUNCH_TO_PORT, *recalled, 0);
  Send(LAUNCH_TO_PORT, *shot, 0);
  for (CMobileShip* ship : ships) ASSERT_TRUE(ship->GetLaunch()->IsAway()) << ship->GetId();
  bool docked = false, exchanged = false;
  for (uint32_t t = 0; t < kMostTicks; ++t) {
    if (t == 40) Send(LAUNCH_RECALL, *recalled, words::kLaunchRecallWord);
    if (t == 60) {
      CLaunch& boat = *shot->GetLaunch();
      ASSERT_TRUE(boat.IsAway());
      boat.Lose(player->GetId(), true);
    }
    Tick();
    docked = docked || trader->GetLaunch()->GetLaunchState() == kLaunchDocked;
    exchanged = exchanged || meetA->GetLaunch()->GetLaunchState() == kLaunchExchanged;
    ASSERT_EQ(Everything(), before) << "tick " << t;
    bool away = false;
    for (CMobileShip* ship : ships) away = away || ship->GetLaunch()->IsAway();
    if (!away) break;
  }
  EXPECT_TRUE(docked);
  EXPECT_TRUE(exchanged);
  for (CMobileShip* ship : ships) EXPECT_FALSE(ship->GetLaunch()->IsAway()) << ship->GetId();
  EXPECT_EQ(Crates(recalled->GetCargo(), 7), sevens.at(recalled)) << "the recalled launch brought its load home";
  EXPECT_EQ(Crates(shot->GetCargo(), 7), sevens.at(shot)) << "and so did the lost one";
  EXPECT_EQ(shot->GetCargo()->GetGold(), 1000u);
}

TEST_F(LaunchTrips, ALaunchTakesItsSpeedStepsAndASecondOrderWhileAwayIsRefused) {
  player->SetPosition(OffDock(400));
  Send(LAUNCH_TO_PORT, *player, 0);
  CLaunch& launch = *player->GetLaunch();
  ASSERT_TRUE(launch.IsAway());
  Send(REQ_NEW_FURLING, launch, 7);
  EXPECT_EQ(launch.GetSailSteps(), 7);
  EXPECT_DOUBLE_EQ(launch.GetSailSetting(), 7.0 / 13.0);
  Send(REQ_NEW_FURLING, launch, 14);
  EXPECT_EQ(launch.GetSailSteps(), 7) << "out of range: dropped";
  const IntPoint next = launch.GetNextWaypoint();
  Send(LAUNCH_MARINES, *player, 0);
  Send(LAUNCH_TO_PORT, *player, 0);
  EXPECT_EQ(launch.GetLaunchState(), kLaunchToPort);
  EXPECT_EQ(launch.GetNextWaypoint(), next);
  Send(LAUNCH_TO_PORT, *player, 5);  // no such port
  Send(LAUNCH_RECALL, *player, words::kLaunchRecallWord);
  EXPECT_EQ(launch.GetLaunchState(), kLaunchReturning);
}

// In a network game the order travels to the host as a record, and only the host's relay of it,
// which every peer runs in the same place of the stream, sends the launch.
TEST(LaunchOrderInANetworkGame, TravelsAsARecordAndActsWhenTheHostRelaysIt) {
  harness::GameHarness h;
  ASSERT_TRUE(h.Start());
  h.Advance(5000);
  CNetHandler* net = harness::HostLobby(h, 3);
  ASSERT_NE(net, nullptr);
  harness::StartHostedGame(h, *net);
  CGame& game = h.game();
  ASSERT_NE(game.Mission(), nullptr);
  ASSERT_GT(game.Land()->GetPortCount(), 0u);
  game.flow.state = kStateSeaView;
  CMobileWithSails* ship = game.PlayerSailShip();
  ASSERT_NE(ship, nullptr);
  const size_t before = harness::RecordsOf(*net).size();
  game.PostGameMessage(CVM_LaunchToPort(ship->GetId(), 0));
  h.Pump();
  EXPECT_FALSE(ship->GetLaunch()->IsAway()) << "not on the sender's word alone";
  std::vector<harness::NetRecord> records = harness::RecordsOf(*net);
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(before));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, static_cast<uint32_t>(LAUNCH_TO_PORT));
  EXPECT_EQ(records[0].first >> 16, ship->GetId());
  EXPECT_EQ(records[0].second, 0u);
  harness::Relay(h, records);
  EXPECT_TRUE(ship->GetLaunch()->IsAway());
  game.DestroyWorld();
}

}  // namespace
