// The loot of a captured ship through the event queue: the screen opens on a taken ship, goods
// and men move by click and drag between its four grids under the loot's own rule, and Deal sends
// the loot as its game messages, whose handler moves the goods, the men and all of the gold; a
// loot the world can no longer make is refused whole with the screen's message. A BMP of the
// screen is written in the test folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/LootOrders.h"
#include "core/MainFrame.h"
#include "platform/System.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "tests/windows/GridPointer.h"
#include "frontend/GameWindows.h"
#include "windows/HighSeaWnd.h"
#include "windows/LootDialog.h"
#include "windows/ToolTipControl.h"

namespace {

uint64_t Crates(const CCargo* cargo, uint32_t kind) {
  uint64_t n = 0;
  for (int list = 0; cargo != nullptr && list < CCargo::kLists; ++list)
    for (const CSupplyBox& box : cargo->GetList(list).GetBoxes())
      if (box.kind == kind) n += box.count;
  return n;
}

// The cell of a grid's shown list where the first unit of a kind lies.
int32_t CellOfKind(const CWndTSupplys& grid, uint32_t kind) {
  int32_t cell = 0;
  for (const CSupplyBox& box : grid.Shown().GetBoxes()) {
    if (box.kind == kind) return cell;
    cell += box.count;
  }
  return CWndTSupplys::kNoCell;
}

constexpr uint32_t kSilk = 20;
constexpr uint32_t kSailors = 28;

struct Loot : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* player = nullptr;
  CMobileShip* prize = nullptr;
  std::vector<plat::Message> orders;  // the loot's messages, in order
  std::string folder = harness::MakeTempFolder("loot");

  void SetUp() override {
    player = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(player, nullptr);
    // A Darn 10-gunner alongside, boarded and carried: crewless and taken.
    prize = new CMobileShip("Captain Test", "Gannet", game.Mobiles()->NewId(), kClass10Gunner, 1, 2, false, 1);
    prize->SetPosition({4060, 4000});
    ASSERT_TRUE(game.Mobiles()->AddMobile(prize));
    prize->SetFlags(mobileflag::kAlwaysAwake);
    ASSERT_TRUE(prize->SetActiveByDistance(0));
    ASSERT_TRUE(game.Mobiles()->RebuildActiveSet());
    prize->GetCrew()->SetMen(0);
    prize->SetFlags(mobileflag::kRemoveWhenAsleep);
    prize->AddCargoItem(kSilk, 5000.0f, 10, 5, false);    // the dearest luxuries, shown first
    prize->AddCargoItem(kSailors, 9000.0f, 5, 3, false);  // three crates of five men
    prize->GetCargo()->SetGold(900);
    player->GetCargo()->SetGold(1000);
    player->GetCrew()->SetMen(player->GetCrew()->GetCapacity() - 20);  // room for the men taken
    game.flow.state = kStateSeaView;
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id >= LOOT_BEGIN && m.id <= LOOT_COMPLETE) orders.push_back(m);
    });
  }
  void TearDown() override { h.system().setDispatchObserver(nullptr); }

  CDlgLoot* Dialog() { return dynamic_cast<CDlgLoot*>(h.frame()->lootDlg); }
  CDlgLoot& Open() {
    game.OpenLoot(player, prize);
    h.Pump();
    CDlgLoot* dialog = Dialog();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  playtest::GridPointer pointer{h};
  void Point(plat::Point at) { pointer.Point(at); }
  void Drag(const CWndTSupplys& grid, int32_t from, int32_t to) { pointer.Drag(grid, from, to); }
  void ClickCell(const CWndTSupplys& grid, int32_t cell) { pointer.ClickCell(grid, cell); }
  void Deal(CDlgLoot& dialog) {
    Point({320, 100});
    h.Click(dialog.DealButton().clientToScreen({48, 32}));
  }
};

TEST_F(Loot, ACapturedShipIsLootedOfGoodsMenAndGold) {
  CDlgLoot& dialog = Open();
  EXPECT_EQ(game.flow.state, kStateTradeWithShip);
  EXPECT_EQ(dialog.rect(), h.frame()->clientRect()) << "over the frame's whole client area";
  EXPECT_TRUE(dialog.DealEnabled()) << "looting is always possible";
  EXPECT_EQ(dialog.PlayerCash(), 1000u);
  game.OpenLoot(player, prize);
  EXPECT_EQ(Dialog(), &dialog) << "a second opening only brings it to the top";

  // Two crates of silk, a drag over two cells of the prize's rations first.
  const uint32_t food = dialog.GetGrid(CDlgTrade::kPartnerHold).Shown().GetHeadPosition()->kind;
  Drag(dialog.GetGrid(CDlgTrade::kPartnerHold), 0, 1);
  ASSERT_EQ(dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown().GetTotalUnits(), 2u);
  Drag(dialog.GetGrid(CDlgTrade::kPartnerOffer), 0, 1);
  ASSERT_EQ(dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown().GetTotalUnits(), 0u) << "and back again";
  EXPECT_EQ(dialog.GetGrid(CDlgTrade::kPartnerHold).Shown().GetHeadPosition()->kind, food);
  h.Click(dialog.Tab(3, true).clientToScreen({16, 16}));
  ASSERT_EQ(CellOfKind(dialog.GetGrid(CDlgTrade::kPartnerHold), kSilk), 0);
  Drag(dialog.GetGrid(CDlgTrade::kPartnerHold), 0, 1);
  ASSERT_EQ(dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown().GetTotalUnits(), 2u);
  // A crate of five sailors from its special goods.
  h.Click(dialog.Tab(4, true).clientToScreen({16, 16}));
  const int32_t sailors = CellOfKind(dialog.GetGrid(CDlgTrade::kPartnerHold), kSailors);
  ASSERT_NE(sailors, CWndTSupplys::kNoCell);
  ClickCell(dialog.GetGrid(CDlgTrade::kPartnerHold), sailors);
  // One crate of the player's rations left on the prize.
  h.Click(dialog.Tab(0, false).clientToScreen({16, 16}));
  const uint32_t ration = dialog.GetGrid(CDlgTrade::kPlayerHold).Shown().GetHeadPosition()->kind;
  ClickCell(dialog.GetGrid(CDlgTrade::kPlayerHold), 0);
  EXPECT_EQ(dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown().GetTotalUnits(), 3u);
  EXPECT_EQ(dialog.GetGrid(CDlgTrade::kPlayerOffer).Shown().GetTotalUnits(), 1u);
  // No prices: the balance shows the player's gold and zeros throughout.
  EXPECT_EQ(dialog.PlayerCash(), 1000u);
  EXPECT_EQ(dialog.PlayerTotal() + dialog.PartnerTotal() + dialog.PlayerPays() + dialog.PartnerPays(), 0u);
  EXPECT_TRUE(h.SaveScreen(folder + "/loot.bmp"));
  EXPECT_EQ(Crates(prize->GetCargo(), kSilk), 5u) << "nothing in the world changed yet";

  const uint32_t men = player->GetCrew()->GetMen();
  const uint64_t rations = Crates(player->GetCargo(), ration);
  const uint64_t theirRations = Crates(prize->GetCargo(), ration);
  const uint64_t silk = Crates(player->GetCargo(), kSilk);
  Deal(dialog);
  EXPECT_EQ(Dialog(), nullptr) << "the screen is gone";
  EXPECT_EQ(game.flow.state, kStateSeaView);
  ASSERT_GE(orders.size(), 5u);
  EXPECT_EQ(orders.front().id, static_cast<uint32_t>(LOOT_BEGIN));
  EXPECT_EQ(orders.front().l, prize->GetId());
  EXPECT_EQ(orders.back().id, static_cast<uint32_t>(LOOT_COMPLETE));
  EXPECT_EQ(Crates(player->GetCargo(), kSilk), silk + 2);
  EXPECT_EQ(Crates(prize->GetCargo(), kSilk), 3u);
  EXPECT_EQ(player->GetCrew()->GetMen(), men + 5) << "the sailors join the crew";
  EXPECT_EQ(Crates(player->GetCargo(), kSailors), 0u);
  EXPECT_EQ(Crates(prize->GetCargo(), kSailors), 2u);
  EXPECT_EQ(Crates(player->GetCargo(), ration), rations - 1);
  EXPECT_EQ(Crates(prize->GetCargo(), ration), theirRations + 1);
  EXPECT_EQ(player->GetCargo()->GetGold(), 1900u) << "all of its gold";
  EXPECT_EQ(prize->GetCargo()->GetGold(), 0u);

  // A loot with nothing moved still takes the gold there is.
  prize->GetCargo()->SetGold(40);
  orders.clear();
  Deal(Open());
  EXPECT_EQ(orders.size(), 2u) << "begun and completed";
  EXPECT_EQ(player->GetCargo()->GetGold(), 1940u);
  EXPECT_EQ(prize->GetCargo()->GetGold(), 0u);
}

TEST_F(Loot, TheLootsOwnRuleMovesNoMoneyAndLimitsMenByTheCrew) {
  CDlgLoot& dialog = Open();
  // The port's and the other ship's grids take nothing here.
  for (int32_t mode = 2; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(dialog.MoveGoods(mode, CSupplyBox(0, 1.0f, 100, 1)));
  }
  // Men are limited by the room in the crew, a crate of five counting five.
  CCrewMobileObject& crew = *player->GetCrew();
  crew.SetMen(crew.GetCapacity() - 7);
  CDlgLoot& again = dialog;
  again.Leave();
  CDlgLoot& fresh = Open();
  EXPECT_TRUE(fresh.MoveGoods(6, CSupplyBox(kSailors, 10.0f, 5, 1)));
  EXPECT_FALSE(fresh.MoveGoods(6, CSupplyBox(kSailors, 10.0f, 5, 1))) << "ten men where seven fit";
  EXPECT_TRUE(fresh.MoveGoods(6, CSupplyBox(kSailors, 10.0f, 2, 1)));
  EXPECT_EQ(fresh.PlayerTotal() + fresh.PartnerTotal(), 0u) << "no money moves";
  // Goods taken stop at the player's capacity, counting what is taken already.
  const uint32_t capacity = fresh.GetPlayerCapacity();
  const uint32_t held = fresh.GetGrid(CDlgTrade::kPlayerHold).GetCargoCategoryUnits(3);
  uint32_t taken = 0;
  while (fresh.MoveGoods(6, CSupplyBox(kSilk, 10.0f, 10, 1))) ++taken;
  EXPECT_EQ(taken, std::min<uint32_t>(capacity - held, 32));
}

TEST_F(Loot, ALootTheWorldCannotMakeIsRefusedWhole) {
  struct Case {
    const char* name;
    void (*meanwhile)(Loot&);
    const char* text;
  };
  const Case cases[] = {
      {"the prize is gone", [](Loot& t) { t.prize->ClearFlags(mobileflag::kRemoveWhenAsleep); },
       loot::RefusalText(loot::Refusal::kGone)},
      {"the silk is gone", [](Loot& t) { t.prize->GetCargo()->GetList(3).RemoveAll(); },
       loot::RefusalText(loot::Refusal::kGoodsGone)},
      {"the purse is full", [](Loot& t) { t.player->GetCargo()->SetGold(0xFFFFFFF0u); },
       loot::RefusalText(loot::Refusal::kPurseFull)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prize->SetFlags(mobileflag::kRemoveWhenAsleep);
    prize->GetCargo()->GetList(3).RemoveAll();
    prize->AddCargoItem(kSilk, 5000.0f, 10, 5, false);
    player->GetCargo()->SetGold(1000);
    orders.clear();
    CDlgLoot& dialog = Open();
    h.Click(dialog.Tab(3, true).clientToScreen({16, 16}));
    ClickCell(dialog.GetGrid(CDlgTrade::kPartnerHold), 0);
    ASSERT_EQ(dialog.GetGrid(CDlgTrade::kPartnerOffer).Shown().GetTotalUnits(), 1u);
    c.meanwhile(*this);
    const uint64_t silk = Crates(player->GetCargo(), kSilk);
    const uint32_t gold = player->GetCargo()->GetGold();
    Deal(dialog);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(h.windows().SeaView()->messageText, c.text) << "on the status line";
    EXPECT_TRUE(orders.empty()) << "nothing proposed";
    EXPECT_EQ(Crates(player->GetCargo(), kSilk), silk);
    EXPECT_EQ(player->GetCargo()->GetGold(), gold);
  }
}

TEST_F(Loot, TheHandlerRefusesWholeALootThatCameWhenTheWorldHadChanged) {
  // The messages as a peer sends them: more silk than the prize holds, with gold to take.
  const uint32_t first = static_cast<uint32_t>(player->GetId()) << 16;
  const uint64_t silk = Crates(player->GetCargo(), kSilk);
  const uint32_t men = player->GetCrew()->GetMen();
  h.Post(LOOT_BEGIN, first, prize->GetId());
  h.Post(LOOT_CRATES, first, words::EncodeLootCrates({kSailors, 1, false}));
  h.Post(LOOT_CRATES, first, words::EncodeLootCrates({kSilk, 6, false}));
  h.Post(LOOT_COMPLETE, first, prize->GetId());
  h.Pump();
  EXPECT_EQ(h.windows().SeaView()->messageText, loot::RefusalText(loot::Refusal::kGoodsGone));
  EXPECT_EQ(Crates(player->GetCargo(), kSilk), silk);
  EXPECT_EQ(Crates(prize->GetCargo(), kSilk), 5u);
  EXPECT_EQ(player->GetCrew()->GetMen(), men);
  EXPECT_EQ(prize->GetCargo()->GetGold(), 900u) << "not even the gold";
  // Crates of a loot not begun, and a completion for another ship, change nothing.
  h.Post(LOOT_CRATES, first, words::EncodeLootCrates({kSilk, 1, false}));
  h.Post(LOOT_COMPLETE, first, prize->GetId());
  h.Post(LOOT_BEGIN, first, prize->GetId());
  h.Post(LOOT_COMPLETE, first, player->GetId());
  h.Pump();
  EXPECT_EQ(prize->GetCargo()->GetGold(), 900u);
}

TEST_F(Loot, TheScreensButtonsAndLabelsTellWhatTheyAreAfterASecond) {
  CDlgLoot& dialog = Open();
  const CToolTipControl& tip = dialog.ToolTip();
  struct Case {
    plat::Point at;
    const char* text;
  };
  const Case cases[] = {
      {dialog.DealButton().clientToScreen({48, 32}), "Complete looting"},
      {dialog.Tab(0, false).clientToScreen({16, 16}), "Rations"},
      {dialog.Tab(4, false).clientToScreen({16, 16}), "Special"},
      {dialog.Tab(1, true).clientToScreen({16, 16}), "Loot Ammo"},
      {dialog.Tab(3, true).clientToScreen({16, 16}), "Loot Luxuries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Point({320, 100});
    Point(c.at);
    h.Advance(CToolTipControl::kAutomaticDelayMs);
    ASSERT_TRUE(tip.Shown());
    EXPECT_EQ(tip.ShownText(), c.text);
  }
  EXPECT_TRUE(h.SaveScreen(folder + "/loot-tip.bmp"));
}

TEST_F(Loot, NoScreenOpensOnAShipNotTakenOrGone) {
  prize->ClearFlags(mobileflag::kRemoveWhenAsleep);
  game.OpenLoot(player, prize);
  h.Pump();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(game.flow.state, kStateSeaView);
  EXPECT_EQ(h.windows().SeaView()->messageText, loot::RefusalText(loot::Refusal::kGone));
  game.OpenLoot(player, nullptr);
  EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
