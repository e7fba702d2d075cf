// The ship-yard through the event queue: a click on a cell prices the choice against the gold,
// the grid offers only what the gold covers, Deal sends the order and its handler raises the
// level and takes the gold; a refund reads as one; the page button turns the three pages. A
// BMP of each page is written in the test folder.
#include <gtest/gtest.h>

#include <string>
#include "platform/System.h"

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/MainFrame.h"
#include "sim/Cargo.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "windows/ShipYardDialog.h"

namespace {

constexpr int32_t kLuxuryRow = 15;
constexpr int32_t kLuxuryLine = kLuxuryRow % 10;

struct Yard : ::testing::Test {
  harness::GameHarness h;
  CGame& game = h.game();
  CMobileShip* ship = nullptr;
  std::string folder = harness::MakeTempFolder("dialogs");

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(ship, nullptr);
    ship->SetLuxuryLevel(1);
    ship->GetCargo()->SetGold(2000);
    game.OpenShipYard(nullptr, nullptr);
    h.Pump();
    ASSERT_NE(Dialog(), nullptr);
  }
  void TearDown() override { game.DestroyWorld(); }
  CDlgShipYard* Dialog() { return dynamic_cast<CDlgShipYard*>(h.frame()->shipYardDlg); }
  // As the player does: the pointer moves there (a button it leaves lets the capture go), then
  // presses.
  void ClickAt(plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
    h.Click(at);
  }
  void ClickCell(int32_t line, int32_t level) { ClickAt(Dialog()->clientToScreen(CDlgShipYard::CellCentre(line, level))); }
};

TEST_F(Yard, AChoiceIsPricedAndDealRaisesTheLevelAndTakesTheGold) {
  CDlgShipYard& yard = *Dialog();
  EXPECT_EQ(game.flow.state, kStateShipYard);
  EXPECT_EQ(yard.rect(), h.frame()->clientRect());
  EXPECT_EQ(yard.Gold(), 2000u);
  const std::array<const char*, 3> pages = {"ship-yard-page-1", "ship-yard-page-2", "ship-yard-page-3"};
  for (int32_t page = 0; page < 3; ++page) {
    SCOPED_TRACE(pages[static_cast<size_t>(page)]);
    EXPECT_EQ(yard.Page(), page);
    EXPECT_EQ(yard.PageCaption(), "UPGRADE pg " + std::to_string(page + 1) + " of 3");
    h.frame()->RenderFrame();
    EXPECT_TRUE(h.SaveScreen(folder + "/" + pages[static_cast<size_t>(page)] + ".bmp"));
    ClickAt(yard.PageButton().clientToScreen({10, 10}));
  }
  EXPECT_EQ(yard.Page(), 0) << "back to the first after the third";
  ClickAt(yard.PageButton().clientToScreen({10, 10}));
  ASSERT_EQ(yard.Page(), 1);

  // Luxury from 1: level 2 costs 500 and 3 another 750, 4 another 1000, past the 2000.
  EXPECT_EQ(yard.StateOf(kLuxuryRow, 1), CDlgShipYard::kCurrent);
  EXPECT_EQ(yard.StateOf(kLuxuryRow, 0), CDlgShipYard::kDown);
  EXPECT_EQ(yard.StateOf(kLuxuryRow, 3), CDlgShipYard::kUp);
  EXPECT_EQ(yard.StateOf(kLuxuryRow, 4), CDlgShipYard::kNone);
  EXPECT_EQ(yard.LevelText(kLuxuryLine), "");
  EXPECT_EQ(yard.NameText(4), "Sails&Rigging") << "a doubled ampersand shows as one";
  ClickCell(kLuxuryLine, 3);
  EXPECT_EQ(yard.Pending(), -1250);
  EXPECT_EQ(yard.CostCaption(), "Upgrade Cost");
  EXPECT_EQ(yard.CostText(kLuxuryLine), "-1250");
  EXPECT_EQ(yard.CurrentLevel(kLuxuryRow), 3);
  EXPECT_EQ(yard.StateOf(kLuxuryRow, 4), CDlgShipYard::kNone) << "the rest of the gold does not cover it";
  EXPECT_EQ(ship->GetLuxuryLevel(), 1u) << "nothing changes before the Deal";
  h.frame()->RenderFrame();
  EXPECT_TRUE(h.SaveScreen(folder + "/ship-yard-chosen.bmp"));

  ClickAt(yard.DealButton().clientToScreen({10, 10}));
  h.Pump();
  EXPECT_EQ(ship->GetLuxuryLevel(), 3u);
  EXPECT_EQ(ship->GetCargo()->GetGold(), 750u);
  EXPECT_EQ(yard.Gold(), 750u);
  EXPECT_EQ(yard.Pending(), 0);
  EXPECT_EQ(yard.CurrentLevel(kLuxuryRow), 3);
  EXPECT_EQ(Dialog(), &yard) << "the yard stays open after a Deal";

  // Going down refunds: 250 x (1 + 2 + 3).
  ClickCell(kLuxuryLine, 0);
  EXPECT_EQ(yard.Pending(), 1500);
  EXPECT_EQ(yard.CostCaption(), "Refund");
  EXPECT_EQ(yard.LevelText(kLuxuryLine), "MIN");
}

}  // namespace
