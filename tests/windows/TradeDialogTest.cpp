// The trade with a port through the event queue: the screen opens over the frame for the
// player's launch, goods move by click and drag between the four grids, the balance follows the
// moves, and Deal proposes the trip as the launch's orders, whose handlers send the launch, which
// comes back with the goods; a deal the launch cannot carry whole is refused whole. A BMP of the
// screen is written in the test folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "sim/World.h"
#include "frontend/GameWindows.h"
#include "tests/harness/GameHarness.h"
#include "windows/HighSeaWnd.h"
#include "windows/ToolTipControl.h"
#include "tests/sim/Scenario.h"
#include "tests/windows/GridPointer.h"
#include "tools/sample/SampleLand.h"
#include "windows/ShipYardDialog.h"
#include "windows/TradeWithPort.h"
#include "windows/TradeWithShip.h"

namespace {

constexpr uint32_t kMostTicks = 4000;

uint64_t Crates(const CCargo* cargo, uint32_t kind) {
  uint64_t n = 0;
  if (cargo == nullptr) return 0;
  for (int list = 0; list < CCargo::kLists; ++list)
    for (const CSupplyBox& box : cargo->GetList(list).GetBoxes())
      if (box.kind == kind) n += box.count;
  return n;
}

struct PortTrade : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* player = nullptr;
  CPort* port = nullptr;
  std::vector<plat::Message> orders;  // the launch's orders the dialog posted, in order
  std::string folder = harness::MakeTempFolder("trade");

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
    player->SetPosition({port->GetDockPoint().x, port->GetDockPoint().y - 260});
    h.Post(REQ_NEW_FURLING, static_cast<uint32_t>(player->GetId()) << 16, 0);
    h.Pump();
    game.flow.state = kStateSeaView;
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id >= kFirstLaunchMessage && m.id <= kLastLaunchMessage) orders.push_back(m);
    });
  }
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    game.DestroyWorld();
  }

  CDlgTradeWithPort* Dialog() { return dynamic_cast<CDlgTradeWithPort*>(h.frame()->tradeWithPortDlg); }
  // As the port page's trade button opens it: the launch's errand to the port.
  CDlgTradeWithPort& Open() {
    h.frame()->TradeByLaunch(port);
    h.Pump();
    CDlgTradeWithPort* dialog = Dialog();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  playtest::GridPointer pointer{h};
  void Point(plat::Point at) { pointer.Point(at); }
  void Drag(const CWndTSupplys& grid, int32_t from, int32_t to) { pointer.Drag(grid, from, to); }
  void ClickCell(const CWndTSupplys& grid, int32_t cell) { pointer.ClickCell(grid, cell); }
  void Tick() { h.Tick(); }
  template <class Test>
  bool TickUntil(Test test, uint32_t most = kMostTicks) {
    return h.TickUntil(test, most);
  }
};

TEST_F(PortTrade, GoodsMovedByClickAndDragAreBalancedAndDealSendsTheLaunchWhichComesBackWithThem) {
  CCargo& hold = *player->GetCargo();
  hold.SetGold(5000);

  CDlgTradeWithPort& dialog = Open();
  EXPECT_EQ(game.flow.state, kStateTradeWithPort);
  EXPECT_EQ(dialog.rect(), h.frame()->clientRect()) << "over the frame's whole client area";
  EXPECT_FALSE(dialog.DealEnabled()) << "nothing on the table";
  EXPECT_EQ(dialog.PlayerCash(), 5000u);
  EXPECT_EQ(dialog.GetGrid(CDlgTrade::kPartnerHold).Shown().GetTotalUnits(),
            port->GetCargo().GetList(0).GetTotalUnits()) << "the port's rations shown first";

  // Two rations of the port's dearest kind, by a drag over cells 1 and 0: the port's side is
  // worth their value.
  const CSupplyBox rations = *dialog.GetGrid(CDlgTrade::kPartnerHold).Shown().GetHeadPosition();
  ASSERT_GE(rations.count, 2u);
  const uint64_t rationsBefore = Crates(&hold, rations.kind);
  Drag(dialog.GetGrid(CDlgTrade::kPartnerHold), 1, 0);
  const CSupplyBoxList& asked = dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown();
  ASSERT_EQ(asked.GetTotalUnits(), 2u);
  const auto value = static_cast<uint32_t>(std::lround(rations.value));
  EXPECT_EQ(dialog.PartnerTotal(), 2 * value);
  EXPECT_EQ(dialog.PlayerPays(), 2 * value) << "the player's cash settles the difference";
  EXPECT_EQ(dialog.PlayerCash(), 5000u - 2 * value);
  EXPECT_TRUE(dialog.DealEnabled());

  // Two crates of the player's dearest ammunition, on its tab: valued at the port's buying
  // price.
  ASSERT_GE(hold.GetList(1).GetTotalUnits(), 2u);
  h.Click(dialog.Tab(1, false).clientToScreen({16, 16}));
  EXPECT_EQ(dialog.ShownCategory(), 1u);
  EXPECT_TRUE(dialog.Tab(1, true).GetState()) << "both tabs of the row latched";
  ClickCell(dialog.GetGrid(CDlgTrade::kPlayerHold), 0);
  ClickCell(dialog.GetGrid(CDlgTrade::kPlayerHold), 0);
  ASSERT_EQ(dialog.GetGrid(CDlgTrade::kPlayerOffer).Shown().GetTotalUnits(), 2u);
  const uint32_t shot = dialog.GetGrid(CDlgTrade::kPlayerOffer).Shown().GetHeadPosition()->kind;
  const uint64_t shotBefore = Crates(&hold, shot);
  const uint32_t sold = 2u * static_cast<uint32_t>(port->GetBuyingPrice(shot));
  EXPECT_EQ(dialog.PlayerTotal(), std::max(sold, 2 * value));
  // One back and forth leaves the balance where it was.
  const uint32_t before = dialog.PlayerTotal();
  ClickCell(dialog.GetGrid(CDlgTrade::kPlayerOffer), 0);
  ClickCell(dialog.GetGrid(CDlgTrade::kPlayerHold), 0);
  EXPECT_EQ(dialog.PlayerTotal(), before);
  EXPECT_TRUE(h.SaveScreen(folder + "/trade-with-port.bmp"));
  EXPECT_EQ(Crates(&hold, shot), shotBefore) << "nothing in the world changed yet";

  // Deal: the orders go out, the sea view comes back, the launch rows to the port and back.
  h.Click(dialog.DealButton().clientToScreen({48, 32}));
  EXPECT_EQ(h.frame()->tradeWithPortDlg, nullptr) << "the dialog is gone";
  EXPECT_EQ(game.flow.state, kStateSeaView);
  std::vector<uint32_t> types;
  for (const plat::Message& m : orders) types.push_back(m.id);
  EXPECT_EQ(types, (std::vector<uint32_t>{LAUNCH_CARGO, LAUNCH_CARGO, LAUNCH_GOLD, LAUNCH_TO_PORT}));
  CLaunch& launch = *player->GetLaunch();
  ASSERT_EQ(launch.GetLaunchState(), kLaunchToPort);
  EXPECT_EQ(Crates(launch.GetCargo(), shot), 2u);
  EXPECT_TRUE(TickUntil([&] { return launch.GetLaunchState() == kLaunchDocked; })) << "the launch reaches the port";
  EXPECT_EQ(Crates(launch.GetCargo(), shot), 0u) << "the port took the shot";
  EXPECT_TRUE(TickUntil([&] { return launch.GetLaunchState() == kLaunchAboard; })) << "and comes back";
  EXPECT_EQ(Crates(&hold, rations.kind), rationsBefore + 2) << "the rations bought";
  EXPECT_EQ(Crates(&hold, shot), shotBefore - 2) << "the shot sold";
  EXPECT_EQ(hold.GetGold(), 5000u + sold - 2u * static_cast<uint32_t>(port->GetSellingPrice(rations.kind)))
      << "at the port's prices";
}

TEST_F(PortTrade, ADealTheLaunchCannotMakeWholeIsRefusedWhole) {
  CCargo& hold = *player->GetCargo();
  struct Case {
    const char* name;
    uint32_t gold;
    bool launchAway;
  };
  for (const Case& c : {Case{"launch away", 5000, true}, Case{"no gold for the port's price", 1, false}}) {
    SCOPED_TRACE(c.name);
    orders.clear();
    hold.SetGold(c.gold);
    CDlgTradeWithPort& dialog = Open();
    // The launch put out meanwhile.
    if (c.launchAway) player->GetLaunch()->SetLaunchState(kLaunchToPort);
    // Whatever the balance allows (a crate the port values at 1 gold), the deal is checked
    // against the trip and the port's own price.
    ASSERT_GT(port->GetSellingPrice(3), 1);
    ASSERT_TRUE(dialog.MoveGoods(2, CSupplyBox(3, 1.0f, 100, 1)));
    ASSERT_TRUE(dialog.DealEnabled());
    h.Click(dialog.DealButton().clientToScreen({48, 32}));
    EXPECT_EQ(h.frame()->tradeWithPortDlg, nullptr);
    EXPECT_TRUE(orders.empty()) << "nothing proposed";
    player->GetLaunch()->SetLaunchState(kLaunchAboard);
  }
}

// The launch's errand opens the trade: the ship heaves to, the screen shows the port's rumour, and
// a friendly port's ship-yard is the way on; a neutral port's is closed, and a launch away opens
// nothing.
TEST_F(PortTrade, TheLaunchsErrandOpensTheTradeWithTheRumourAndTheWayOnToAFriendlyShipYard) {
  std::vector<uint32_t> furls;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == REQ_NEW_FURLING) furls.push_back(m.l);
  });
  port->AddRumour("The governor's daughter sails at dawn.");
  struct Case {
    const char* name;
    uint32_t relation;
    bool yard;
  };
  for (const Case& c : {Case{"friendly", CWorld::kFriendly, true}, Case{"neutral", CWorld::kNeutral, false}}) {
    SCOPED_TRACE(c.name);
    game.World()->SetRelation(port->GetNation(), player->GetNation(), c.relation);
    furls.clear();
    CDlgTradeWithPort& dialog = Open();
    EXPECT_EQ(game.flow.state, kStateTradeWithPort);
    EXPECT_EQ(furls, std::vector<uint32_t>{0}) << "the ship heaves to";
    EXPECT_EQ(dialog.GetPortRumour(), "The governor's daughter sails at dawn.");
    // Each frame draws the radar into the screen's picture and onto the screen.
    const auto radarSquare = [&] {
      std::vector<uint16_t> pixels;
      for (int32_t y = 0; y < 128; y += 4)
        for (int32_t x = 0; x < 128; x += 4) pixels.push_back(*dialog.Picture().GetPixelAddress(x, y));
      return pixels;
    };
    const std::vector<uint16_t> backdrop = radarSquare();
    Tick();
    h.frame()->RenderFrame();
    EXPECT_NE(radarSquare(), backdrop) << "the radar drawn into the picture";
    EXPECT_EQ(h.Screen().pixel(64, 40), *dialog.Picture().GetPixelAddress(64, 40)) << "and shown";
    // The rumour covers the two offers, and goes again.
    h.Click(dialog.RumourButton().clientToScreen({64, 32}));
    EXPECT_TRUE(dialog.RumourShown());
    EXPECT_TRUE(dialog.RumourText().isVisible());
    EXPECT_FALSE(dialog.GetGrid(CDlgTrade::kPlayerOffer).isVisible());
    if (c.yard) {
      EXPECT_TRUE(h.SaveScreen(folder + "/trade-with-port-rumour.bmp"));
    }
    h.Click(dialog.RumourButton().clientToScreen({64, 32}));
    EXPECT_FALSE(dialog.RumourShown());
    EXPECT_TRUE(dialog.GetGrid(CDlgTrade::kPlayerOffer).isVisible());
    EXPECT_EQ(dialog.ShipYardButton().isEnabled(), c.yard);
    if (c.yard) {
      Point({320, 100});
      Point(dialog.ShipYardButton().clientToScreen({64, 64}));
      h.Advance(CToolTipControl::kAutomaticDelayMs);
      EXPECT_EQ(dialog.ToolTip().ShownText(), "Upgrade ship at friendly ShipYard");
    }
    Point({320, 100});
    h.Click(dialog.ShipYardButton().clientToScreen({64, 64}));
    EXPECT_EQ(h.frame()->shipYardDlg != nullptr, c.yard) << "the way on to the ship-yard";
    if (c.yard) {
      EXPECT_EQ(game.flow.state, kStateShipYard);
      EXPECT_EQ(Dialog(), &dialog) << "the trade stays open beneath";
      // The yard shows the port's nation as the trade does.
      CDib nationality;
      ASSERT_TRUE(nationality.Create(640, 480));
      CDlgTradeWithPort::DrawNationality(game, game.DataFolder(), port->GetNation(), nationality);
      const auto* yard = dynamic_cast<CDlgShipYard*>(h.frame()->shipYardDlg);
      ASSERT_NE(yard, nullptr);
      EXPECT_EQ(*yard->Picture().GetPixelAddress(384, 20), *nationality.GetPixelAddress(384, 20));
      EXPECT_TRUE(h.SaveScreen(folder + "/ship-yard-of-port.bmp"));
      game.OpenTradeWithPort(nullptr, nullptr);
      EXPECT_EQ(game.flow.state, kStateTradeWithPort);
    }
    Point({320, 100});
    h.Click(dialog.LeaveButton().clientToScreen({64, 32}));
    ASSERT_EQ(Dialog(), nullptr);
  }
  player->GetLaunch()->SetLaunchState(kLaunchToPort);
  h.frame()->TradeByLaunch(port);
  h.Pump();
  EXPECT_EQ(Dialog(), nullptr) << "the launch must come back first";
  EXPECT_EQ(h.windows().SeaView()->messageText, CLaunch::kAwayText);
  player->GetLaunch()->SetLaunchState(kLaunchAboard);
}

// The hidden port of the first campaign's sixteenth mission: leaving its trade, or reading its
// rumour, turns its nation and the player's hostile through the trade's message, on every peer;
// the same port name in another mission, or another name there, changes nothing.
// A port's special rumour (the text a mission gives it) is told before its ordinary ones, and
// shown as soon as the screen is first painted.
TEST_F(PortTrade, APortsSpecialRumourIsShownAtTheFirstPaint) {
  port->AddRumour("The governor's daughter sails at dawn.");
  port->SetText("The treasure fleet lies at anchor off the north cape.");
  CDlgTradeWithPort& dialog = Open();
  EXPECT_EQ(dialog.GetPortRumour(), "The treasure fleet lies at anchor off the north cape.");
  h.frame()->RenderFrame();
  h.Pump();
  EXPECT_TRUE(dialog.RumourShown());
  EXPECT_TRUE(dialog.RumourText().isVisible());
  h.Click(dialog.RumourButton().clientToScreen({64, 32}));
  EXPECT_FALSE(dialog.RumourShown()) << "once told, it goes like any rumour";
  h.frame()->RenderFrame();
  h.Pump();
  EXPECT_FALSE(dialog.RumourShown()) << "and is not shown again by a later paint";
}

TEST_F(PortTrade, LeavingTheHiddenPortsTradeTurnsItsNationsHostile) {
  sample::SampleLand hidden = simtest::OnePortLand(10);
  hidden.ports[0].name = "PELVAROSI";
  const std::vector<uint8_t> bytes = sample::EncodeLandSection(hidden);
  plat::ByteReader in(bytes);
  std::string error;
  ASSERT_TRUE(game.Land()->Load(in, error, false, nullptr)) << error;
  port = game.Land()->GetPort(0);
  CMission& mission = *game.Mission();
  std::vector<uint32_t> left;
  h.system().setDispatchObserver([&](const plat::Message& m) {
    if (m.id == TRADE_LEFT) left.push_back(m.l);
  });
  struct Case {
    const char* name;
    uint32_t missionIndex;
    bool byRumour;
    bool hostile;
  };
  for (const Case& c : {Case{"another mission", 14, false, false}, Case{"left", 15, false, true},
                        Case{"its rumour read", 15, true, true}}) {
    SCOPED_TRACE(c.name);
    mission.campaignMission = 1;
    mission.campaign = 0;
    mission.missionIndex = c.missionIndex;
    for (auto [a, b] : {std::pair{0, 8}, std::pair{8, 0}}) game.World()->SetRelation(a, b, CWorld::kNeutral);
    left.clear();
    CDlgTradeWithPort& dialog = Open();
    if (c.byRumour) {
      h.Click(dialog.RumourButton().clientToScreen({64, 32}));
      h.Click(dialog.RumourButton().clientToScreen({64, 32}));
    } else {
      Point({320, 100});
      h.Click(dialog.LeaveButton().clientToScreen({64, 32}));
    }
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(left.size(), c.hostile ? 1u : 0u);
    const uint32_t relation = c.hostile ? CWorld::kHostile : CWorld::kNeutral;
    EXPECT_EQ(game.World()->GetRelation(0, 8), relation);
    EXPECT_EQ(game.World()->GetRelation(8, 0), relation);
  }
  // A message for another port of the land changes nothing.
  for (auto [a, b] : {std::pair{0, 8}, std::pair{8, 0}}) game.World()->SetRelation(a, b, CWorld::kNeutral);
  h.Post(TRADE_LEFT, static_cast<uint32_t>(player->GetId()) << 16, 7);
  h.Pump();
  EXPECT_EQ(game.World()->GetRelation(0, 8), CWorld::kNeutral);
}

// The balance's cases, on moves handed to the dialog as its grids hand them.
TEST_F(PortTrade, TheBalanceSettlesTheDifferenceWithThePlayersCash) {
  player->GetCargo()->SetGold(100);
  CDlgTradeWithPort& dialog = Open();
  const uint32_t buy = static_cast<uint32_t>(port->GetBuyingPrice(6));
  ASSERT_GT(buy, 0u);
  // Worth exactly the port's goods: Deal with both cash fields 0.
  ASSERT_TRUE(dialog.MoveGoods(0, CSupplyBox(6, 1.0f, 200, 1)));
  ASSERT_TRUE(dialog.MoveGoods(2, CSupplyBox(0, static_cast<float>(buy), 100, 1)));
  EXPECT_TRUE(dialog.DealEnabled());
  EXPECT_EQ(dialog.PlayerPays(), 0u);
  EXPECT_EQ(dialog.PartnerPays(), 0u);
  // More taken than the cash covers: all the cash committed, Deal off; one back brings it back.
  ASSERT_TRUE(dialog.MoveGoods(2, CSupplyBox(0, 150.0f, 100, 1)));
  EXPECT_FALSE(dialog.DealEnabled());
  EXPECT_EQ(dialog.PlayerPays(), 100u);
  EXPECT_EQ(dialog.PlayerCash(), 0u);
  ASSERT_TRUE(dialog.MoveGoods(3, CSupplyBox(0, 150.0f, 100, 1)));
  EXPECT_TRUE(dialog.DealEnabled());
  EXPECT_EQ(dialog.PlayerCash(), 100u) << "the committed cash back first";
  // More offered than taken: the port pays the difference.
  ASSERT_TRUE(dialog.MoveGoods(0, CSupplyBox(6, 1.0f, 200, 1)));
  EXPECT_EQ(dialog.PartnerPays(), buy);
  EXPECT_EQ(dialog.PartnerTotal(), dialog.PlayerTotal());
  // Values round half away from zero; a negative amount never takes a zero total below 0.
  CDlgTradeWithPort& fresh = dialog;
  fresh.ResetBalance();
  EXPECT_EQ(fresh.PartnerTotal(), 0u);
  ASSERT_TRUE(fresh.MoveGoods(2, CSupplyBox(18, -2.5f, 10, 1)));
  EXPECT_EQ(fresh.PartnerTotal(), 0u) << "not added";
  ASSERT_TRUE(fresh.MoveGoods(2, CSupplyBox(18, 2.5f, 10, 1)));
  EXPECT_EQ(fresh.PartnerTotal(), 3u);
  // Men are limited by the crew limit, not by cells: the port's side has none.
  EXPECT_TRUE(fresh.MoveGoods(0, CSupplyBox(28, 25.0f, 5, 1)));
  // A grid of the loot is not the port's.
  EXPECT_FALSE(fresh.MoveGoods(6, CSupplyBox(0, 1.0f, 100, 1)));
}

TEST_F(PortTrade, ATradeWithAShipSendsBothLaunchesToTheirMeetingAndEachBringsTheOthersGoods) {
  player->SetPosition({2000, 2000});
  auto* other = new CMobileShip("Captain Moss", "Heron", game.Mobiles()->NewId(), kClass38Gunner, 1, 2, true, 3);
  other->SetPosition({2400, 2000});
  ASSERT_TRUE(game.Mobiles()->AddMobile(other));
  other->SetFlags(mobileflag::kAlwaysAwake);
  other->SetActiveByDistance(0);
  game.Mobiles()->RebuildActiveSet();
  game.Mission()->tradingShipName = "Heron";
  h.Post(REQ_NEW_FURLING, static_cast<uint32_t>(other->GetId()) << 16, 0);
  h.Pump();
  player->GetCargo()->SetGold(3000);
  other->GetCargo()->SetGold(700);
  other->AddCargoItem(20, 5000.0f, 10, 5, false);  // the dearest, shown first
  const uint64_t oursBefore = Crates(player->GetCargo(), 20);
  const uint64_t theirsBefore = Crates(other->GetCargo(), 20);

  game.OpenTradeWithShip(player->GetLaunch(), other->GetLaunch());
  h.Pump();
  auto* dialog = dynamic_cast<CDlgTradeWithShip*>(h.frame()->tradeWithShipDlg);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->PricingPort(), port) << "the only port values the goods";
  // Three of the other ship's luxuries, from its luxuries tab, at the port's selling price.
  h.Click(dialog->Tab(3, true).clientToScreen({16, 16}));
  const CSupplyBox head = *dialog->GetGrid(CDlgTrade::kPartnerHold).Shown().GetHeadPosition();
  ASSERT_EQ(head.kind, 20u);
  for (int i = 0; i < 3; ++i) ClickCell(dialog->GetGrid(CDlgTrade::kPartnerHold), 0);
  EXPECT_EQ(dialog->PartnerTotal(), 3u * static_cast<uint32_t>(port->GetSellingPrice(20)));
  EXPECT_EQ(dialog->PlayerPays(), dialog->PartnerTotal());
  EXPECT_TRUE(h.SaveScreen(folder + "/trade-with-ship.bmp"));
  const uint32_t pays = dialog->PlayerPays();
  h.Click(dialog->DealButton().clientToScreen({48, 32}));
  EXPECT_EQ(h.frame()->tradeWithShipDlg, nullptr);
  CLaunch& ours = *player->GetLaunch();
  CLaunch& theirs = *other->GetLaunch();
  ASSERT_EQ(ours.GetLaunchState(), kLaunchToMeeting);
  ASSERT_EQ(theirs.GetLaunchState(), kLaunchToMeeting);
  EXPECT_TRUE(TickUntil([&] { return !ours.IsAway() && !theirs.IsAway(); }));
  EXPECT_EQ(Crates(player->GetCargo(), 20), oursBefore + 3);
  EXPECT_EQ(Crates(other->GetCargo(), 20), theirsBefore - 3);
  EXPECT_EQ(player->GetCargo()->GetGold(), 3000u - pays);
  EXPECT_EQ(other->GetCargo()->GetGold(), 700u + pays);
}

// Thousands of moves from fixed seeds, each through a grid as a drop hands it: no unit is made
// or lost among the four grids, no offer outgrows its cells, the cash committed and the cash left
// always make the player's gold, and an open Deal means the two sides balance.
TEST_F(PortTrade, RandomMovesKeepEveryUnitAndTheBalanceHolds) {
  for (const uint32_t seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const uint32_t gold = seed == 7 ? 0 : 300 * seed;  // an empty purse among them
    player->GetCargo()->SetGold(gold);
    player->AddCargoItem(28, 25.0f, 10, 2, false);  // men as goods
    CDlgTradeWithPort& dialog = Open();
    const auto count = [&] {
      std::map<uint32_t, uint64_t> units;
      for (const CDlgTrade::Grid g : {CDlgTrade::kPlayerHold, CDlgTrade::kPlayerOffer, CDlgTrade::kPartnerHold,
                                      CDlgTrade::kPartnerOffer}) {
        for (uint32_t category = 0; category < CDlgTrade::kCategories; ++category) {
          dialog.SelectCategory(category, false);
          for (const CSupplyBox& box : dialog.GetGrid(g).Shown().GetBoxes())
            if (g == CDlgTrade::kPlayerHold || g == CDlgTrade::kPartnerHold || category == 0) units[box.kind] += box.count;
        }
      }
      return units;
    };
    const std::map<uint32_t, uint64_t> before = count();
    for (int step = 0; step < 1500; ++step) {
      dialog.SelectCategory(random() % CDlgTrade::kCategories, false);
      const auto grid = static_cast<CDlgTrade::Grid>(random() % 4);
      CSupplyBox unit;
      if (!dialog.GetGrid(grid).TakeOne(unit)) continue;
      if (!dialog.MoveGoods(dialog.GetGrid(grid).Mode(), unit)) dialog.GetGrid(grid).AddBox(unit);
      ASSERT_EQ(uint64_t{dialog.PlayerCash()} + dialog.PlayerPays(), gold) << "step " << step;
      if (dialog.DealEnabled()) {
        ASSERT_EQ(dialog.PlayerTotal(), dialog.PartnerTotal()) << "step " << step;
      } else if (dialog.PlayerTotal() < dialog.PartnerTotal()) {
        ASSERT_EQ(dialog.PlayerCash(), 0u) << "step " << step;
      }
      for (uint32_t category = 0; category <= kOtherCategory; ++category) {
        ASSERT_LE(dialog.GetGrid(CDlgTrade::kPlayerOffer).GetListCategoryUnits(category), 32u);
        ASSERT_LE(dialog.GetGrid(CDlgTrade::kPartnerOffer).GetListCategoryUnits(category), 32u);
      }
    }
    EXPECT_EQ(count(), before) << "every unit is in one of the four grids";
    h.Click(dialog.LeaveButton().clientToScreen({64, 32}));
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_EQ(player->GetCargo()->GetGold(), gold) << "leaving changes nothing";
  }
}

}  // namespace
