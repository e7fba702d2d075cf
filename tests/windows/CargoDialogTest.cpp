// The cargo dialog through the event queue: the cargo command opens it over the ship control
// panel with its five tabs beside it, a tab shows its category, cells past the capacity are
// grey, a drag selects a run of cells and Throw Overboard sends the order whose handler empties
// them; the throw handler from fixed seeds. A BMP of each tab is written in the test folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/HoldOrders.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "frontend/GameWindows.h"
#include "platform/Keys.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "sim/Cargo.h"
#include "sim/MobileShip.h"
#include "tests/harness/GameHarness.h"
#include "windows/CargoDialog.h"
#include "windows/ToolTipControl.h"

namespace {

// Drives the dialog with simulated mouse and key input and reads the outcome from the hold, the
// screen's pixels and the throw orders seen by a dispatch observer. The fixture stocks two lists
// with known boxes, so a cell number on the screen can be traced to a crate in a box. A click on
// the throw button packs the selected cells into one message, and the handler unpacks it and takes
// the crates. The packing and the handler are also tested alone, without a window. Cell points are
// relative to the dialog, and this corner turns them into screen points.
constexpr plat::Point kDialogAt{0, 128};

struct Cargo : ::testing::Test {
  harness::GameHarness h;
  // A reference into h, so h has to be declared first: members are initialised in the order they
  // are declared.
  CGame& game = h.game();
  CMobileShip* ship = nullptr;
  std::string folder = harness::MakeTempFolder("dialogs");
  // Copies of the orders as they are dispatched, so a test can count what was sent apart from what
  // the handler did with it.
  std::vector<plat::Message> thrown;

  void SetUp() override {
    ship = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->GetCargo(), nullptr);
    CCargo& cargo = *ship->GetCargo();
    // Emptied first, so the cell numbers depend on nothing but the boxes added below.
    for (int i = 0; i < CCargo::kLists; ++i) cargo.GetList(i).RemoveAll();
    // A box takes one cell for each crate, in list order: 5 crates here and 4 in the next box fill
    // cells 0 to 8, nine units in all.
    cargo.GetList(0).Add(CSupplyBox(0, 9.0f, 1, 5), 0);  // cells 0-4
    cargo.GetList(0).Add(CSupplyBox(1, 4.0f, 1, 4), 0);  // cells 5-8
    cargo.GetList(1).Add(CSupplyBox(6, 3.0f, 1, 2), 0);
    cargo.SetGold(1234);
    h.system().setDispatchObserver([this](const plat::Message& m) {
      if (m.id == CARGO_THROW_OVERBOARD) thrown.push_back(m);
    });
  }
  // The observer keeps a pointer to this fixture. thrown is declared after h and so destroyed
  // before it, and an observer left in place could write into a dead vector while the harness
  // shuts down.
  void TearDown() override {
    h.system().setDispatchObserver(nullptr);
    game.DestroyWorld();
  }
  // Looked up afresh at each call: null while no cargo dialog is open, since the cast passes a
  // null pointer through.
  CDlgCargo* Dialog() { return dynamic_cast<CDlgCargo*>(h.frame()->cargoDlg); }
  // CellOrigin gives a cell's corner within the dialog, and 16 pixels more each way puts the point
  // inside the cell instead of on its border.
  static plat::Point CellPoint(int32_t cell) {
    const plat::Point at = CDlgCargo::CellOrigin(cell);
    return {kDialogAt.x + at.x + 16, kDialogAt.y + at.y + 16};
  }
  // Each stage is pumped before the next is queued, so the dialog has taken the press at `from`
  // before the mouse moves on. `from` may be the higher cell, as in Drag(5, 2).
  void Drag(int32_t from, int32_t to) {
    h.system().inputMouseMove(CellPoint(from));
    h.system().inputMouseButton(0, true, CellPoint(from));
    h.Pump();
    h.system().inputMouseMove(CellPoint(to));
    h.Pump();
    h.system().inputMouseButton(0, false, CellPoint(to));
    h.Pump();
  }
  void Open() {
    h.Post(plat::msg::Command, res::kCommandCargo);
    h.Pump();
    ASSERT_NE(Dialog(), nullptr);
  }
};

// Each frame of the play screen draws the frame image over the whole window: the tabs beside the
// dialog are shown again over it, as the dialog is.
TEST_F(Cargo, TheTabsStayDrawnOverTheFrameAndEveryButtonAndCellTellsWhatItIs) {
  Open();
  CDlgCargo& dialog = *Dialog();
  CDlgCargoTabs& tabs = *dialog.GetTabsDialog();
  // The game ticks for this one frame and is stopped again before the tips are waited for.
  h.process().ticking = 1;
  h.Tick();
  h.frame()->RenderFrame();
  // The strip is 32 wide and 160 high for five tabs, so each is 32 high and tab 1 covers y 32 to
  // 63. Point (16, 48) is therefore (16, 16) within that tab, the pixel compared below.
  const plat::Point corner = tabs.clientToScreen({16, 48});
  const CDib* look = tabs.Tab(1).Shown();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(h.Screen().pixel(corner.x, corner.y), *look->GetPixelAddress(16, 16)) << "the ammunition tab on the screen";
  h.process().ticking = 0;

  struct Case {
    const CDialogBase* dialog;
    plat::Point at;
    const char* text;
  };
  // Cell 20 lies beyond the nine ration crates in cells 0 to 8, so it must give the empty cell's
  // tip.
  const Case cases[] = {
      {&dialog, dialog.ExitButton().clientToScreen({64, 16}), "Go back to ship view"},
      {&dialog, dialog.ThrowButton().clientToScreen({64, 16}), "Into the sea with selected cargo"},
      {&dialog, CellPoint(20), CDlgCargo::kEmptyCellTip},
      {&tabs, tabs.Tab(2).clientToScreen({16, 16}), "Supplies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A point outside both the dialog and its tabs, so each case starts with the mouse entering
    // its control from elsewhere and cannot pass on the tip of the case before.
    h.system().inputMouseMove({300, 300});
    h.Pump();
    h.system().inputMouseMove(c.at);
    h.Pump();
    h.Advance(CToolTipControl::kAutomaticDelayMs);
    const CToolTipControl& tip = const_cast<CDialogBase*>(c.dialog)->ToolTip();
    ASSERT_TRUE(tip.Shown());
    EXPECT_EQ(tip.ShownText(), c.text);
  }
}

TEST_F(Cargo, TheCommandOpensItWithItsTabsAndEachTabShowsItsCategory) {
  Open();
  CDlgCargo& dialog = *Dialog();
  EXPECT_EQ(dialog.rect(), (plat::Rect{0, 128, 128, 480})) << "over the ship control panel";
  EXPECT_EQ(game.flow.state, kStateSeaView) << "changes no state";
  CDlgCargoTabs* tabs = dialog.GetTabsDialog();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->rect(), (plat::Rect{128, 128 + 33, 160, 128 + 33 + 160})) << "beside it, below the name label";
  EXPECT_TRUE(tabs->Tab(0).GetState()) << "rations latched";
  EXPECT_EQ(dialog.Capacity(), GetCargoCapacity(static_cast<uint32_t>(ship->GetClassCode())));
  // A second command leaves the open dialog as it is.
  h.Post(plat::msg::Command, res::kCommandCargo);
  h.Pump();
  EXPECT_EQ(Dialog(), &dialog);

  const std::vector<const char*> names = {"rations", "ammunition", "supplies", "luxuries", "special"};
  for (uint32_t c = 0; c < CDlgCargoTabs::kTabs; ++c) {
    SCOPED_TRACE(names[c]);
    h.Click(tabs->Tab(c).clientToScreen({16, 16}));
    EXPECT_EQ(dialog.Category(), c);
    for (uint32_t other = 0; other < CDlgCargoTabs::kTabs; ++other) EXPECT_EQ(tabs->Tab(other).GetState(), other == c);
    h.frame()->RenderFrame();
    const plat::Surface& screen = h.Screen();
    const CCargo& cargo = *ship->GetCargo();
    const uint32_t units = cargo.GetList(static_cast<int>(c)).GetTotalUnits();
    // A filled cell shows its icon, an empty usable cell the picture, a cell past the capacity grey.
    if (units > 0) {
      // The picture is drawn from the dialog's corner, so the same cell offset finds the matching
      // pixel in the picture and, with kDialogAt added, on the screen.
      const plat::Point at = CDlgCargo::CellOrigin(0);
      EXPECT_NE(screen.pixel(kDialogAt.x + at.x + 16, kDialogAt.y + at.y + 16),
                *dialog.Picture().GetPixelAddress(at.x + 16, at.y + 16));
    }
    // Cells fill from 0 without gaps, so the unit count is also the index of the first empty cell:
    // 9 for rations, 2 for ammunition, 0 for the other three.
    const int32_t empty = static_cast<int32_t>(units);
    if (empty < static_cast<int32_t>(dialog.Capacity())) {
      const plat::Point at = CDlgCargo::CellOrigin(empty);
      EXPECT_EQ(screen.pixel(kDialogAt.x + at.x + 16, kDialogAt.y + at.y + 16),
                *dialog.Picture().GetPixelAddress(at.x + 16, at.y + 16));
    }
    // A ship whose capacity reaches the last cell has no grey one to look at, hence the guard.
    if (dialog.Capacity() < CDlgCargo::kCells) {
      const plat::Point at = CDlgCargo::CellOrigin(CDlgCargo::kCells - 1);
      EXPECT_NE(screen.pixel(kDialogAt.x + at.x + 16, kDialogAt.y + at.y + 16),
                *dialog.Picture().GetPixelAddress(at.x + 16, at.y + 16))
          << "greyed";
    }
    EXPECT_TRUE(h.SaveScreen(folder + "/cargo-" + names[c] + ".bmp"));
  }
  h.Click(tabs->Tab(0).clientToScreen({16, 16}));
  // Placed again with the frame; the tabs follow.
  h.frame()->move({10, 10, 650, 490});
  // The frame's corner went to (10, 10) at an unchanged 640 x 480, and the dialog's rectangle must
  // come out the same as before the move.
  EXPECT_EQ(dialog.rect(), (plat::Rect{0, 128, 128, 480}));
  EXPECT_EQ(tabs->rect().left, 128);

  h.Click(dialog.ExitButton().clientToScreen({10, 10}));
  EXPECT_EQ(h.frame()->cargoDlg, nullptr);
  // The frame's children are searched by type, so the old tabs pointer is not followed after the
  // dialog has closed.
  EXPECT_EQ(h.frame()->children().end(),
            std::find_if(h.frame()->children().begin(), h.frame()->children().end(),
                         [](plat::Window* w) { return dynamic_cast<CDlgCargoTabs*>(w) != nullptr; }))
      << "the tabs go with it";
}

TEST_F(Cargo, ADraggedRunIsThrownOverboardByTheHandler) {
  Open();
  CDlgCargo& dialog = *Dialog();
  // Pressing on cell 5 and moving to cell 2 selects cells 2 to 5.
  Drag(5, 2);
  // The run includes both ends and does not depend on the direction of the drag.
  for (int32_t cell = 0; cell < CDlgCargo::kCells; ++cell) EXPECT_EQ(dialog.IsSelected(cell), cell >= 2 && cell <= 5) << cell;
  // Moving on to an empty cell keeps the selection.
  h.system().inputMouseMove(CellPoint(20));
  h.Pump();
  EXPECT_TRUE(dialog.IsSelected(2));
  h.frame()->RenderFrame();
  EXPECT_TRUE(h.SaveScreen(folder + "/cargo-selected.bmp"));

  h.Click(dialog.ThrowButton().clientToScreen({10, 10}));
  ASSERT_EQ(thrown.size(), 1u) << "one order for the whole run";
  // The ship's id travels in the upper 16 bits of the first word, with the lower half zero.
  EXPECT_EQ(thrown[0].w, static_cast<uint32_t>(ship->GetId()) << 16);
  // Category 0, with bits 2 to 5 set for cells 2 to 5.
  EXPECT_EQ(words::DecodeCargoThrow(thrown[0].l), (words::CargoThrow{0, 0b111100}));
  const CSupplyBoxList& rations = ship->GetCargo()->GetList(0);
  EXPECT_EQ(rations.GetTotalUnits(), 5u) << "cells 2 to 5 went";
  // Cells 2, 3 and 4 belong to the first box and cell 5 to the second, so 5 - 3 = 2 and 4 - 1 = 3
  // crates are left, and neither box runs empty.
  ASSERT_EQ(rations.GetCount(), 2u);
  EXPECT_EQ(rations.GetBoxes().front().count, 2u);
  EXPECT_EQ(rations.GetBoxes().back().count, 3u);
  EXPECT_FALSE(dialog.IsSelected(2));
  EXPECT_EQ(ship->GetCargo()->GetGold(), 1234u);

  // Nothing selected: nothing sent.
  h.Click(dialog.ThrowButton().clientToScreen({10, 10}));
  EXPECT_EQ(thrown.size(), 1u);
  EXPECT_FALSE(dialog.ThrowButton().GetState());
}

TEST_F(Cargo, NoThrowInANetworkGameAndNoHandlerTakesOne) {
  Open();
  CDlgCargo& dialog = *Dialog();
  Drag(0, 1);
  game.Rules().networkGame = true;
  h.Click(dialog.ThrowButton().clientToScreen({10, 10}));
  // Checked before the post below, because the observer would record that message too.
  EXPECT_TRUE(thrown.empty()) << "refused in the dialog";
  // A peer's record of one changes nothing either.
  h.Post(CARGO_THROW_OVERBOARD, static_cast<uint32_t>(ship->GetId()) << 16, words::EncodeCargoThrow({0, 3}));
  h.Pump();
  EXPECT_EQ(ship->GetCargo()->GetList(0).GetTotalUnits(), 9u);
  game.Rules().networkGame = false;
}

TEST_F(Cargo, KeysPressedWhileItHasTheFocusStillReachTheFrame) {
  Open();
  Dialog()->setFocus();
  ASSERT_EQ(h.system().focus(), Dialog());
  h.process().ticking = 1;
  h.PressKey(plat::vk::Escape);
  EXPECT_NE(h.frame()->yesNoDlg, nullptr) << "Escape asks whether to abandon ship";
  h.process().ticking = 0;
}

TEST(CargoThrowWords, FieldsRoundTripBitByBit) {
  // The category takes the low 3 bits and cell n takes bit n + 3: cell 27 lands on bit 30, and
  // cell 0 on bit 3, which is the 8 in the next check.
  EXPECT_EQ(words::EncodeCargoThrow({4, 1u << 27}), 4u | (1u << 30));
  EXPECT_EQ(words::EncodeCargoThrow({3, 1}), 3u | 8u);
  const words::CargoThrow all{7, (1u << 28) - 1};
  EXPECT_EQ(words::DecodeCargoThrow(words::EncodeCargoThrow(all)), all);
  EXPECT_EQ(words::DecodeCargoThrow(0xFFFFFFFFu), all) << "bit 31 is no field";
}

TEST(CargoThrowHandler, SeparateCellsTakeOneCrateEachFromTheirBoxes) {
  CCargo cargo(0);
  cargo.GetList(0).Add(CSupplyBox(0, 9.0f, 1, 5), 0);
  cargo.GetList(0).Add(CSupplyBox(1, 4.0f, 1, 4), 0);
  // Cell 3 falls in the first box (cells 0 to 4) and cell 7 in the second (cells 5 to 8), so each
  // loses one crate.
  EXPECT_EQ(holdorders::ThrowOverboard(cargo, {0, (1u << 3) | (1u << 7)}), 2u);
  ASSERT_EQ(cargo.GetList(0).GetCount(), 2u);
  EXPECT_EQ(cargo.GetList(0).GetBoxes().front().count, 4u);
  EXPECT_EQ(cargo.GetList(0).GetBoxes().back().count, 3u);
  // The packed category has 3 bits and can say 5, 6 or 7, so the handler has to check it before it
  // picks a list.
  EXPECT_EQ(holdorders::ThrowOverboard(cargo, {5, 1}), 0u) << "no sixth list";
}

// From fixed seeds: random holds (full ones among them) and random cell masks; every crate a
// marked cell held goes, every other stays, and the gold is untouched.
TEST(CargoThrowHandler, PropertyEveryMarkedCrateGoesAndNoOther) {
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    CCargo cargo(static_cast<uint8_t>(below(2) == 0 ? 28 : 0));
    cargo.SetGold(below(4) == 0 ? 0xFFFFFFFFu : random());
    const uint32_t category = below(5);
    CSupplyBoxList& list = cargo.GetList(static_cast<int>(category));
    const uint32_t boxes = below(7);
    for (uint32_t b = 0; b < boxes; ++b)
      list.Add(CSupplyBox(category * 6 + below(6), static_cast<float>(below(50)), 1, static_cast<uint16_t>(1 + below(10))), 28);
    // The crate each cell shows before, by kind.
    std::vector<uint32_t> kinds;
    // Read back from the list and not noted while adding, so the test assumes nothing about how
    // Add joins, cuts or refuses a box. The index in kinds is the cell number.
    for (const CSupplyBox& box : list.GetBoxes()) kinds.insert(kinds.end(), box.count, box.kind);
    const uint32_t mask = static_cast<uint32_t>(random()) & ((1u << 28) - 1);
    const uint32_t gold = cargo.GetGold();
    const uint32_t thrown = holdorders::ThrowOverboard(cargo, {static_cast<uint8_t>(category), mask});
    std::vector<uint32_t> expected;
    // The mask has bits for 28 cells, so crates beyond them must stay. Testing the cell first also
    // keeps the shift below 32, past which it would be undefined.
    for (uint32_t cell = 0; cell < kinds.size(); ++cell)
      if (cell >= 28 || (mask >> cell & 1u) == 0) expected.push_back(kinds[cell]);
    std::vector<uint32_t> after;
    for (const CSupplyBox& box : list.GetBoxes()) after.insert(after.end(), box.count, box.kind);
    // Sorted on both sides, so the crates left are compared by kind and number and not by their
    // order in the list.
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    // The count is of crates really taken: marked cells that held nothing add nothing to it.
    EXPECT_EQ(thrown, kinds.size() - expected.size());
    EXPECT_EQ(cargo.GetGold(), gold);
    for (int other = 0; other < CCargo::kLists; ++other) {
      if (static_cast<uint32_t>(other) == category) continue;
      EXPECT_EQ(cargo.GetList(other).GetTotalUnits(), 0u);
    }
  }
}

}  // namespace
