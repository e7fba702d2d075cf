// A port's assault: the marines a launch lands, their reinforcement from the boat, the garrison's
// losses by building, the parties that fall and the capture that garrisons the port with the
// survivors and carries off the men beyond its room as cargo; and a trading launch's visit.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MarineParty.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "tests/sim/SimTestWorld.h"

namespace {

using simtest::SimFixture;

constexpr int32_t kAnglish = 0, kDarn = 1;
constexpr uint32_t kMenKind = 29;
constexpr const char* kFallen = "Our men have fallen captain. The port remains in enemy hands!";
constexpr const char* kTaken = "The city is ours, Captain.  Your marines shall stay to rebuild the garrison.";

struct PortAssault : ::testing::Test {
  PortAssault() {
    f.mobiles.Initialize();
    f.world->SetRelation(kAnglish, kDarn, CWorld::kHostile);
    f.world->SetRelation(kDarn, kAnglish, CWorld::kHostile);
    f.host.missionTick = 100;  // T mod 3 = 1
  }
  ~PortAssault() override {
    for (CMobileShip* ship : ships)
      if (CLaunch* launch = ship->GetLaunch(); launch != nullptr && f.container->GetMobile(launch->GetId()) == launch)
        f.container->UnregisterMobile(launch->GetId());
  }

  // A Darn port with buildings of those kinds and garrisons, and no men in its stock.
  std::unique_ptr<CPort> MakePort(const std::vector<std::pair<int32_t, uint16_t>>& buildings) {
    auto port = std::make_unique<CPort>("Gull Rock", 0, 0, 2, 2000, 2000, static_cast<uint16_t>(buildings.size()), kDarn, -1);
    for (const auto& [kind, garrison] : buildings) port->AddBuilding(kind, garrison);
    CSupplyBoxList& list = port->GetCargo().GetList(static_cast<int>(ListOfCategory(CategoryOfKind(kMenKind))));
    for (auto at = list.GetHeadPosition(); !list.IsEnd(at);) {
      if (at->kind == kMenKind) {
        list.RemoveAt(at);
        at = list.GetHeadPosition();
      } else {
        ++at;
      }
    }
    return port;
  }

  // A ship of a nation whose launch is docked at the port with marines of a level, landed.
  CLaunch* Land(CPort& port, uint8_t men, int32_t level, int32_t nation = kAnglish) {
    CMobileShip* ship = f.AddShip(kClass38Gunner, {1800, 2000}, 90.0, nation);
    ships.push_back(ship);
    CLaunch* launch = ship->GetLaunch();
    EXPECT_TRUE(launch->SendMarines(&port, men, level));
    launch->SetLaunchState(kLaunchDocked);
    port.ReceiveLaunch(*launch);
    return launch;
  }

  static uint32_t Garrison(const CPort& port, uint32_t i) {
    return static_cast<uint32_t>(port.GetBuildings()[i]->garrison);
  }

  // The men of the port's cargo (kind 29), crate by crate: contents of each box x its count.
  static std::vector<std::pair<uint16_t, uint16_t>> MenBoxes(const CPort& port) {
    std::vector<std::pair<uint16_t, uint16_t>> boxes;
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : port.GetCargo().GetList(list).GetBoxes())
        if (box.kind == kMenKind) boxes.emplace_back(box.contents, box.count);
    return boxes;
  }

  static uint32_t Crates(const CCargo& cargo, uint32_t kind) {
    uint32_t n = 0;
    for (int list = 0; list < CCargo::kLists; ++list)
      for (const CSupplyBox& box : cargo.GetList(list).GetBoxes()) n += box.kind == kind ? box.count : 0;
    return n;
  }

  bool Heard(const std::string& text) const {
    for (const auto& m : f.host.messages)
      if (m.first == text) return true;
    return false;
  }

  SimFixture f;
  std::vector<CMobileShip*> ships;
};

TEST_F(PortAssault, AMarinePartyIsMadeWithTheBoatAndStrikesByItsLevel) {
  CMarineParty empty(kNoMobile, kAnglish, 0, CMarineParty::kNoLevel);
  EXPECT_EQ(empty.Strikes(), 0) << "(-1 + 2) / 2";
  for (int32_t level = 0; level <= 4; ++level) {
    CMarineParty party(kNoMobile, kAnglish, 1, level);
    EXPECT_EQ(party.Strikes(), (level + 2) / 2) << level;
  }
  CMarineParty full(kNoMobile, kAnglish, 254, 0);
  EXPECT_TRUE(full.Gain());
  EXPECT_FALSE(full.Gain()) << "a byte: reinforcements stop at 255";
  EXPECT_EQ(full.GetCount(), 255);

  // A ship's launch makes its party when it is put out: 0 men of level -1.
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1000, 1000}, 0.0);
  ships.push_back(ship);
  auto port = MakePort({{0, 10}});
  CLaunch* launch = ship->GetLaunch();
  ASSERT_TRUE(launch->SendToPort(port.get(), 0, {}));
  ASSERT_NE(launch->GetMarineParty(), nullptr);
  EXPECT_EQ(launch->GetMarineParty()->GetCount(), 0);
  EXPECT_EQ(launch->GetMarineParty()->GetLevel(), CMarineParty::kNoLevel);
}

TEST_F(PortAssault, ALoneLevelFourPartyStrikesThreeATickForTwoTicksThenFalls) {
  auto port = MakePort({{0, 20}});
  CLaunch* launch = Land(*port, 2, 4);
  ASSERT_EQ(port->GetParties().size(), 1u);
  EXPECT_EQ(port->GetParties()[0]->GetCount(), 2) << "two men go ashore";
  EXPECT_EQ(launch->GetMarineParty()->GetCount(), 0);
  // The boat, empty, is called home: it is aboard at once, and no launch is left at the dock.
  launch->Recall();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard);
  port->Tick();
  EXPECT_EQ(Garrison(*port, 0), 17u);
  EXPECT_EQ(port->GetParties()[0]->GetCount(), 1);
  EXPECT_FALSE(Heard(kFallen));
  port->Tick();
  EXPECT_EQ(Garrison(*port, 0), 14u);
  EXPECT_TRUE(port->GetParties().empty());
  EXPECT_TRUE(Heard(kFallen));
  EXPECT_EQ(port->GetNation(), kDarn);
}

TEST_F(PortAssault, TheBoatPutsTwoAshoreATickAndTheLastOneAlone) {
  auto port = MakePort({{0, 200}});
  CLaunch* launch = Land(*port, 7, 0);
  const CMarineParty& ashore = *port->GetParties()[0];
  // Landing 5 left in the boat; each tick two come ashore while it holds two or more, and one
  // marine falls.
  const struct {
    uint8_t boat, ashore;
  } after[] = {{3, 3}, {1, 4}, {0, 4}};
  for (const auto& a : after) {
    port->Tick();
    SCOPED_TRACE(a.boat);
    EXPECT_EQ(ashore.GetCount(), a.ashore);
  }
  EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard) << "the empty boat went home";
  EXPECT_EQ(port->GetDockedLaunchId(), kNoMobile);
}

TEST_F(PortAssault, PartiesOfThePortsOwnNationNeitherFightNorFall) {
  auto port = MakePort({{0, 20}});
  Land(*port, 2, 4, kDarn);
  for (int i = 0; i < 5; ++i) port->Tick();
  EXPECT_EQ(Garrison(*port, 0), 20u);
  ASSERT_EQ(port->GetParties().size(), 1u);
  EXPECT_EQ(port->GetParties()[0]->GetCount(), 3) << "it took the one man the boat still put ashore";
}

TEST_F(PortAssault, LossesGoToTheStrongestMannedBuildingAndOfTwoAlikeToTheOneWithMoreMen) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, uint16_t>> buildings;
    uint32_t hit;
  };
  const Case cases[] = {
      {"the battery over the houses", {{2, 9}, {6, 5}, {3, 9}}, 1},
      {"of two batteries the one with more men", {{6, 4}, {6, 9}, {1, 30}}, 1},
      {"the first of two alike", {{6, 9}, {6, 4}}, 0},
      {"an empty battery counts for nothing", {{6, 0}, {2, 7}}, 1},
      {"no one manned: building 0", {{3, 0}, {6, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto port = MakePort(c.buildings);
    std::vector<uint32_t> before;
    for (uint32_t i = 0; i < c.buildings.size(); ++i) before.push_back(Garrison(*port, i));
    port->ApplyAssaultLosses(2);
    for (uint32_t i = 0; i < c.buildings.size(); ++i) {
      const uint32_t expected = i == c.hit && before[i] >= 2 ? before[i] - 2 : (i == c.hit ? 0 : before[i]);
      EXPECT_EQ(Garrison(*port, i), expected) << i;
    }
  }
}

TEST_F(PortAssault, TheSurvivorsGarrisonThePortAndTheMenBeyondItsRoomBecomeCargo) {
  // Three buildings of three men; level-4 marines strike 3 a tick, so the port falls on the
  // third tick with 5 ashore and 2 in the boat: 7 survivors, 2 for each building and one more for
  // building T mod 3 = 1, first.
  {
    auto port = MakePort({{0, 3}, {0, 3}, {0, 3}});
    CLaunch* launch = Land(*port, 10, 4);
    f.MakePlayer(ships.back());
    for (int i = 0; i < 3; ++i) port->Tick();
    EXPECT_EQ(port->GetNation(), kAnglish);
    EXPECT_TRUE(port->GetParties().empty());
    EXPECT_EQ(Garrison(*port, 0), 2u);
    EXPECT_EQ(Garrison(*port, 1), 3u);
    EXPECT_EQ(Garrison(*port, 2), 2u);
    EXPECT_TRUE(MenBoxes(*port).empty());
    EXPECT_EQ(launch->GetLaunchState(), kLaunchAboard) << "the boat's marines went ashore, and it home";
    EXPECT_EQ(launch->GetMarinesAboard(), 0u);
    EXPECT_TRUE(Heard(kTaken));
    EXPECT_EQ(f.host.SoundFiles().back(), "Sounds\\Men_Cheering.wav");
    EXPECT_EQ(f.host.portsOccupied[0], 1u) << "a hostile port taken";
    // Taken, the port no longer fights its new owners: another landing of theirs stays idle.
    Land(*port, 4, 4);
    port->Tick();
    EXPECT_EQ(Garrison(*port, 1), 3u);
    f.MakePlayer(nullptr);
  }
  // Three buildings of two men, level-0 marines: the port falls on the sixth tick with 8 ashore
  // and 28 in the boat. 36 survivors over 6 places leave 30 over, of whom 22 become cargo: a
  // crate of 20 and a crate of 2.
  {
    auto port = MakePort({{0, 2}, {0, 2}, {0, 2}});
    Land(*port, 42, 0);
    for (int i = 0; i < 6; ++i) port->Tick();
    EXPECT_EQ(port->GetNation(), kAnglish);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Garrison(*port, i), 2u);
    // The two crates merge by kind, as in every hold, keeping the contents of the last.
    EXPECT_EQ(MenBoxes(*port), (std::vector<std::pair<uint16_t, uint16_t>>{{2, 2}}));
    EXPECT_EQ(Crates(port->GetCargo(), kMenKind), 2u);
  }
}

TEST_F(PortAssault, AMarinesShipThatLeftTheWorldStillTakesThePortForItsNation) {
  auto port = MakePort({{0, 1}});
  CLaunch* launch = Land(*port, 2, 4);
  launch->Recall();
  // The ship goes, and with it the launch; its marines ashore fight on.
  CMobileShip* ship = ships.back();
  ships.pop_back();
  f.container->RemoveMobile(ship->GetId());
  port->Tick();
  EXPECT_EQ(port->GetNation(), kAnglish);
  EXPECT_FALSE(Heard(kTaken)) << "no owner to tell";
  EXPECT_EQ(Garrison(*port, 0), 1u) << "one survivor";
}

TEST_F(PortAssault, ATradingLaunchSellsBuysAndTakesItsChangeAndIsSentHomeAfter64Ticks) {
  auto port = MakePort({{0, 10}});
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1800, 2000}, 90.0);
  ships.push_back(ship);
  CLaunch* launch = ship->GetLaunch();
  // Two crates of kind 6 to sell, and an order for three of kind 0 and one of a kind the port
  // has none of; the launch carries 50 gold.
  CSupplyBoxList goods;
  goods.Add(CSupplyBox(6, 100.0f, 200, 2), 0);
  const uint32_t portGold = port->GetCargo().GetGold();
  ASSERT_GT(Crates(port->GetCargo(), 0), 3u) << "the port stocks kind 0";
  launch->goodsToReceive.Add(CSupplyBox(0, 0.0f, 0, 3), 0);
  launch->goodsToReceive.Add(CSupplyBox(27, 0.0f, 0, 1), 0);
  ASSERT_TRUE(launch->SendToPort(port.get(), 50, goods));
  launch->SetLaunchState(kLaunchDocked);
  port->ReceiveLaunch(*launch);
  const uint32_t paid = 2u * static_cast<uint32_t>(port->GetBuyingPrice(6));
  const uint32_t cost = 3u * static_cast<uint32_t>(port->GetSellingPrice(0));
  EXPECT_EQ(launch->GetCargo()->GetGold(), 50 + paid - cost);
  EXPECT_EQ(port->GetCargo().GetGold(), portGold - paid + cost);
  EXPECT_EQ(Crates(*launch->GetCargo(), 0), 3u);
  EXPECT_EQ(Crates(*launch->GetCargo(), 27), 0u) << "the port has none";
  EXPECT_EQ(Crates(*launch->GetCargo(), 6), 0u) << "what it sold stays in the port";
  EXPECT_TRUE(launch->goodsToReceive.GetBoxes().empty());
  EXPECT_FALSE(port->MarinesLanded());
  EXPECT_EQ(port->GetLaunchCountdown(), 64);
  for (int i = 0; i < 63; ++i) port->Tick();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchDocked);
  port->Tick();
  EXPECT_EQ(launch->GetLaunchState(), kLaunchReturning);
  EXPECT_EQ(port->GetDockedLaunchId(), kNoMobile);
}

TEST_F(PortAssault, APoorPortPaysWhatItHasAndALaunchBuysWhatItsPurseCovers) {
  auto port = MakePort({{0, 10}});
  port->GetCargo().SetGold(0);
  CMobileShip* ship = f.AddShip(kClass38Gunner, {1800, 2000}, 90.0);
  ships.push_back(ship);
  CLaunch* launch = ship->GetLaunch();
  const uint32_t price = static_cast<uint32_t>(port->GetSellingPrice(0));
  launch->goodsToReceive.Add(CSupplyBox(0, 0.0f, 0, 5), 0);
  ASSERT_TRUE(launch->SendToPort(port.get(), 2 * price + price / 2, {}));
  launch->SetLaunchState(kLaunchDocked);
  port->ReceiveLaunch(*launch);
  EXPECT_EQ(Crates(*launch->GetCargo(), 0), 2u) << "two crates paid for";
  EXPECT_EQ(launch->GetCargo()->GetGold(), price / 2) << "and the change";
  EXPECT_EQ(port->GetCargo().GetGold(), 2 * price);
}

}  // namespace
