// The dialogs' own controls on a test dialog over the frame, driven through the event queue: the
// picture buttons' pictures as the pointer moves, presses and meets a disabled button; the
// rescaling of a dialog laid out at 1.5 times; the supply grid's hover, click and drag, each
// unit handed to the dialog; the flicker-free label; the dialogs' life in their slots; and the
// trade, loot, ship-yard and cargo dialogs as the frame opens them (a BMP of each written in the
// test folder); the tool tips of buttons and grid cells after a second's rest.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "frontend/GameWindows.h"
#include "graphics/Dib.h"
#include "platform/Keys.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "resources/Resources.h"
#include "sim/Cargo.h"
#include "tests/harness/GameHarness.h"
#include "windows/ChildRescaler.h"
#include "windows/DialogBase.h"
#include "windows/FlickerFreeLabel.h"
#include "windows/CargoDialog.h"
#include "windows/TradeDialog.h"
#include "windows/PictureButton.h"
#include "windows/SupplyGrid.h"
#include "windows/SupplyImages.h"
#include "windows/ToolTipControl.h"
#include "windows/TradeDialog.h"

namespace {

// Rectangles for a 640 x 480 layout, in the dialog's coordinates. At scale 1 the tests also hand
// these numbers to the mouse as screen positions, so the dialog has to lie at the screen's origin
// for them to hit.
constexpr plat::Rect kButtonA{100, 100, 164, 124};
constexpr plat::Rect kButtonB{164, 100, 228, 124};  // right beside A
constexpr plat::Rect kButtonC{300, 100, 364, 124};
constexpr plat::Rect kGroup{400, 40, 560, 200};
constexpr plat::Rect kInGroup{10, 20, 31, 41};  // in the group's own coordinates
constexpr plat::Rect kLabel{40, 300, 200, 330};
constexpr plat::Rect kGridAt{200, 160, 328, 448};  // nine rows of four cells
// 32 right of and 12 below button A's corner, which is why the first test compares this screen
// pixel with pixel (32, 12) of A's hover picture.
constexpr plat::Point kMiddleOfA{132, 112};

// A dialog with the controls under test, its own picture behind them, and the supply grid's
// owner: the player's hold and a port's goods, a refusal rule and a record of every unit moved.
class TestDialog final : public CDialogBase, public SupplyGridOwner {
 public:
  // The grid gets the dialog itself as its owner while the dialog is still being built. The
  // cargoes, declared after the grid, do not exist yet at that point; the tests fill them and call
  // SetContents only after the dialog is open.
  TestDialog(const std::string& dataFolder, int32_t gridMode) : CDialogBase(dataFolder), grid(*this, gridMode) {}

  CPictureButton a, b, c;
  plat::Window group;
  plat::Window inGroup;
  CStaticNoFlicker label;
  CWndTSupplys grid;
  CSupplyImages icons;
  CDib picture;
  // Each event in the order it came. A test clears the list before the step it wants to check, so
  // that the last entry belongs to that step.
  std::vector<CPictureButton::Event> events;
  // The cargoes the grids show, the capacities and what the dialog takes.
  CCargo playerCargo{0};
  CCargo partnerCargo{0};
  uint32_t playerCapacity = 28;
  // The default matches none of the kinds the tests put in a grid, so nothing is refused until a
  // test sets a kind here.
  uint32_t refusedKind = 0xFFFF;
  std::vector<CSupplyBox> moved;
  int unavailable = 0;

  const CDib* DialogPicture() const override { return &picture; }
  const CCargo* GetPlayerCargo() const override { return &playerCargo; }
  uint32_t GetPlayerCapacity() const override { return playerCapacity; }
  int32_t GetPlayerNation() const override { return 0; }
  const CCargo* GetPartnerCargo() const override { return &partnerCargo; }
  uint32_t GetPartnerCapacity() const override { return 28; }
  // The answer decides where the unit ends up: true lets it leave the grid, while false makes the
  // grid take it back. The refusal is tested before the unit is recorded, so moved holds accepted
  // units alone.
  bool MoveGoods(int32_t, const CSupplyBox& unit) override {
    if (unit.kind == refusedKind) return false;
    moved.push_back(unit);
    return true;
  }
  // Counts the call and still runs the base's own version, so the test can see a refusal being
  // sounded without replacing what the dialog does.
  bool PlayUnavailableSound() override {
    ++unavailable;
    return CDialogBase::PlayUnavailableSound();
  }

  // The event is recorded before anything acts on it. A move goes to the base's hover tracking and
  // a press sets the third picture; the control does not do this by itself, so the picture tests
  // depend on these two lines.
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override {
    events.push_back(event);
    if (event == CPictureButton::Event::MouseMove) TrackButtonHover(button, x, y);
    if (event == CPictureButton::Event::MouseDown) button.SetState(CPictureButton::kPressed);
  }

 protected:
  // The order matters: the base prepares first, then all controls are created at their template
  // size, and only then are they rescaled, since a control created after ScaleControls would keep
  // its unscaled place. The data folder's name already ends in a separator, so paths are simply
  // appended.
  bool OnInitDialog() override {
    CDialogBase::OnInitDialog();
    const std::string exit = DataFolder() + "Port\\Trade\\ButExit";
    a.Create(*this, TemplateRect(kButtonA), 1);
    b.Create(*this, TemplateRect(kButtonB), 2);
    c.Create(*this, TemplateRect(kButtonC), 3);
    group.create(this, TemplateRect(kGroup), plat::style::Child | plat::style::Visible);
    // Its parent is the group and not the dialog, so its rectangle counts from the group's corner.
    // This is the one nested window with which the rescaler tests check descendants.
    inGroup.create(&group, TemplateRect(kInGroup), plat::style::Child | plat::style::Visible);
    label.Create(*this, TemplateRect(kLabel), 4);
    grid.Create(*this, TemplateRect(kGridAt), 5);
    ScaleControls();
    for (CPictureButton* button : {&a, &b, &c}) SetButtonPictures(*button, exit + ".bmp", exit + "Foc.bmp", exit + "Dep.bmp");
    // Only A gets a tip. B stays without one so that a test can move from a button with a tip
    // straight to one without.
    ToolTip().AddTool(a, "Leave the market");
    picture.LoadFromBaggage(DataFolder() + "Port\\Trade\\BkgrndTrade.bmp", false);
    icons.Load(DataFolder());
    return true;
  }
  void PaintDialog(plat::DeviceContext& dc) override {
    // Skips the copy while the picture has no pixels, as it has none until OnInitDialog has loaded
    // it near its end.
    if (picture.bits() != nullptr) picture.BltToDC(dc, 640, 480, 0, 0, 0, 0);
  }
};

struct Dialogs : ::testing::Test {
  // The harness is declared first because the game reference below is taken from it; members are
  // initialised in the order they are declared.
  harness::GameHarness h;
  CGame& game = h.game();
  TestDialog* dialog = nullptr;
  // Null whenever no dialog is open. Create is given its address, and the dialog clears it when
  // its window goes, so after a close this is the pointer to ask and not the dialog pointer beside
  // it.
  plat::Window* slot = nullptr;
  std::string folder = harness::MakeTempFolder("dialogs");

  // Runs the clock on for five seconds and then removes the front end, so that the test dialog
  // opens over the bare frame. The last pump handles whatever the removal left in the queue.
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.Advance(5000);
    game.DestroyFrontEnd();
    h.Pump();
  }
  // A test that closed its own dialog has left the slot null, so nothing is destroyed twice. The
  // dialog goes before the world does.
  void TearDown() override {
    if (slot != nullptr) slot->destroyWindow();
    game.DestroyWorld();
  }
  // Opens a dialog of the given layout scale and grid mode. The scale has to be set before Create,
  // since OnInitDialog already places the controls by it. There is no matching delete: destroying
  // the window also deletes the dialog.
  void Open(double scale = 1.0, int32_t gridMode = 2) {
    dialog = new TestDialog(game.DataFolder(), gridMode);
    dialog->SetTemplateScale(scale);
    ASSERT_TRUE(dialog->Create(res::kDialogTrade, h.frame(), &slot));
    slot = dialog;
    h.Pump();
  }
  // Pumps after each single move, so two calls are handled as two separate moves. The hover tests
  // need that, as leaving one button and entering the next take a move each.
  void Point(plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
  }
  void Button(bool down, plat::Point at) {
    h.system().inputMouseButton(0, down, at);
    h.Pump();
  }
  static plat::Point Screen(const plat::Window& w, plat::Point local) { return w.clientToScreen(local); }
};

// --- Picture buttons ---------------------------------------------------------------------------

TEST_F(Dialogs, PictureButtonsShowHoverPressedAndNormalAsThePointerMovesAndLeaveADisabledOneAlone) {
  Open();
  CPictureButton& a = dialog->a;
  CPictureButton& b = dialog->b;
  CPictureButton& c = dialog->c;
  for (CPictureButton* button : {&a, &b, &c}) {
    ASSERT_NE(button->Picture(0), nullptr);
    ASSERT_NE(button->Picture(0)->bits(), nullptr) << "the sample button pictures";
    EXPECT_EQ(button->Shown(), button->Picture(0)) << "normal at first";
  }
  // Disabled before the pointer comes near, so that the later moves onto C meet a button that is
  // already disabled.
  c.SetState(CPictureButton::kDisabled);

  Point(kMiddleOfA);
  EXPECT_EQ(a.Shown(), a.Picture(1)) << "hover";
  EXPECT_EQ(h.system().capture(), &a);
  EXPECT_EQ(h.system().focus(), &a);
  const plat::Surface& screen = h.Screen();
  EXPECT_EQ(screen.pixel(kMiddleOfA.x, kMiddleOfA.y), *a.Picture(1)->GetPixelAddress(32, 12)) << "on the screen too";

  // Straight onto the neighbour: the first keeps the capture until this move leaves it.
  Point({kButtonB.left + 10, 112});
  EXPECT_EQ(a.Shown(), a.Picture(0));
  EXPECT_EQ(b.Shown(), b.Picture(0)) << "the neighbour waits for its own move";
  EXPECT_EQ(h.system().capture(), nullptr);
  Point({kButtonB.left + 11, 112});
  EXPECT_EQ(b.Shown(), b.Picture(1));

  Button(true, {kButtonB.left + 11, 112});
  EXPECT_EQ(b.Shown(), b.Picture(2)) << "pressed";
  // Drops the moves and the press recorded so far; what remains to look at comes from the release
  // alone.
  dialog->events.clear();
  Button(false, {kButtonB.left + 11, 112});
  ASSERT_FALSE(dialog->events.empty());
  EXPECT_EQ(dialog->events.back(), CPictureButton::Event::Click) << "a press and release on it is a click";

  // B still has the capture, so this first move is spent on leaving it. Only the second one is C's
  // own, and that is the move which must change nothing.
  Point({kButtonC.left + 10, 112});  // leaves B
  Point({kButtonC.left + 11, 112});
  EXPECT_EQ(c.Shown(), c.Picture(2)) << "a disabled button keeps its look";
  EXPECT_EQ(h.system().capture(), nullptr) << "and takes no capture";
  EXPECT_TRUE(h.SaveScreen(folder + "/test-dialog.bmp"));
}

// The picture follows from the state: hover takes picture 1, while pressed and disabled share
// picture 2. GetState tells those two apart, being true for the disabled one.
TEST_F(Dialogs, PictureButtonStatesPickTheirPictures) {
  Open();
  CPictureButton& a = dialog->a;
  a.SetState(CPictureButton::kDisabled);
  EXPECT_TRUE(a.GetState());
  EXPECT_EQ(a.Shown(), a.Picture(2));
  a.SetState(CPictureButton::kPressed);
  EXPECT_FALSE(a.GetState());
  EXPECT_EQ(a.Shown(), a.Picture(2)) << "the same third look, not disabled";
  a.SetState(7);
  EXPECT_EQ(a.Shown(), a.Picture(2)) << "another state only repaints";
  // Only the normal picture is given, and it is an empty one. Shown then has to return null for
  // hover instead of falling back to the normal picture.
  a.SetPictures(std::make_shared<CDib>(), nullptr, nullptr);
  a.SetState(CPictureButton::kHover);
  EXPECT_EQ(a.Shown(), nullptr) << "no hover picture shows none";
}

// --- The rescaler ------------------------------------------------------------------------------

TEST_F(Dialogs, ADialogLaidOutAtOneAndAHalfTimesShrinksEveryControlByItsFactors) {
  Open(1.5);
  ASSERT_EQ(dialog->rect().width(), 960);
  ASSERT_EQ(dialog->rect().height(), 721) << "481 pixels of template at 1.5, truncated";
  // The two factors differ slightly, 0.6667 across and 0.6657 down, because the height is 721 and
  // not 720. The expected values must therefore use each one for its own axis.
  const double x = 640.0 / 960;
  const double y = 480.0 / 721;
  EXPECT_DOUBLE_EQ(dialog->XFactor(), x);
  EXPECT_DOUBLE_EQ(dialog->YFactor(), y);
  struct Control {
    const plat::Window* window;
    plat::Rect laidOut;
  };
  for (const Control c : {Control{&dialog->a, kButtonA}, Control{&dialog->b, kButtonB}, Control{&dialog->c, kButtonC},
                          Control{&dialog->group, kGroup}, Control{&dialog->inGroup, kInGroup},
                          Control{&dialog->label, kLabel}, Control{&dialog->grid, kGridAt}}) {
    SCOPED_TRACE(c.window->controlId());
    // Repeats the same two steps in the same order. Multiplying by 1.5 * f in one go would skip
    // the inner cut and could differ by a pixel: 41 becomes 61, not 61.5, before the factor is
    // applied.
    auto at = [](int32_t v, double f) { return static_cast<int32_t>(static_cast<int32_t>(v * 1.5) * f); };
    const plat::Rect expected{at(c.laidOut.left, x), at(c.laidOut.top, y), at(c.laidOut.right, x), at(c.laidOut.bottom, y)};
    EXPECT_EQ(c.window->rect(), expected);
    // Back within a pixel of where the 640 x 480 layout put it.
    EXPECT_LE(std::abs(c.window->rect().left - c.laidOut.left), 1);
    EXPECT_LE(std::abs(c.window->rect().bottom - c.laidOut.bottom), 1);
  }
  // A length without a direction takes the mean of both factors: 140 * 0.6662 = 93.27, so 93.
  EXPECT_EQ(dialog->ScaleLength(140), static_cast<int32_t>(140 * (x + y) * 0.5));
}

// A side of up to two pixels over 640 or 480 still counts as full size, so the 481 pixel high
// template is not shrunk. At 643 the factor drops to 640 / 643 while the other side, within its
// limit, stays at 1.
TEST_F(Dialogs, TheFactorsStayOneUpTo642By482AndEachSideCountsAlone) {
  Open();
  struct Case {
    int32_t w;
    int32_t h;
    double x;
    double y;
  };
  for (const Case c : {Case{640, 481, 1.0, 1.0}, Case{642, 482, 1.0, 1.0}, Case{643, 480, 640.0 / 643, 1.0},
                       Case{800, 600, 0.8, 0.8}}) {
    SCOPED_TRACE(c.w);
    dialog->move({0, 0, c.w, c.h});
    dialog->ComputeScale();
    EXPECT_DOUBLE_EQ(dialog->XFactor(), c.x);
    EXPECT_DOUBLE_EQ(dialog->YFactor(), c.y);
  }
  // Uses the factors left by the last case, 0.8 on both sides: 140 * 0.8 = 112, and -141 * 0.8 =
  // -112.8, which becomes -112 and not -113.
  EXPECT_EQ(dialog->ScaleLength(140), 112);
  EXPECT_EQ(dialog->ScaleLength(-141), -112) << "truncated toward zero";
}

// Corners are scaled, not sizes, so equal widths can come out unequal. Both buttons are 21 wide:
// A's edges 10 and 31 become 5 and 15, a width of 10, while B's 11 and 32 become 5 and 16, a width
// of 11.
TEST_F(Dialogs, TheRescalerScalesCornersEachTruncatedAndNestedWindowsInTheirOwnParent) {
  Open();
  dialog->a.move({10, 20, 31, 41});
  dialog->b.move({11, 0, 32, 1});
  dialog->inGroup.move({2, 4, 6, 8});
  const plat::Rect group = dialog->group.rect();
  CChildSizeWndEnumerator rescaler(0.5, 0.75);
  // With true the walk also reaches windows inside other children. The nested window is scaled in
  // its own parent's coordinates, 2 to 1 and 4 to 3, and so is not shifted by the group's new
  // place as well.
  ASSERT_TRUE(rescaler.Enumerate(dialog, true));
  EXPECT_EQ(dialog->a.rect(), (plat::Rect{5, 15, 15, 30}));
  EXPECT_EQ(dialog->b.rect(), (plat::Rect{5, 0, 16, 0})) << "width 11 and height 0, corner by corner";
  EXPECT_EQ(dialog->inGroup.rect(), (plat::Rect{1, 3, 3, 6}));
  EXPECT_EQ(dialog->group.rect().left, static_cast<int32_t>(group.left * 0.5));
  // Only the direct children without all descendants.
  CChildSizeWndEnumerator again(2.0, 2.0);
  ASSERT_TRUE(again.Enumerate(dialog, false));
  EXPECT_EQ(dialog->inGroup.rect(), (plat::Rect{1, 3, 3, 6}));
  EXPECT_EQ(dialog->a.rect(), (plat::Rect{10, 30, 30, 60}));
}

// --- The supply grid ---------------------------------------------------------------------------

// A port's goods: three of kind 0, three of kind 6, then 34 of kind 12 (40 units; the grid shows
// 36), highest value first.
void FillPort(CCargo& cargo) {
  cargo.AddItem(CSupplyBox(0, 50.0f, 1, 3));
  cargo.AddItem(CSupplyBox(6, 40.0f, 1, 3));
  cargo.AddItem(CSupplyBox(12, 30.0f, 1, 34));
}

// Uses grid mode 2, the default of Open, in which the grid shows the partner's goods one category
// at a time. The cargo is filled before SetContents and ShowCategory, which put it on show.
TEST_F(Dialogs, ASupplyGridSelectsARunByDragAndHandsEachUnitToItsDialogHighestFirst) {
  Open();
  CWndTSupplys& grid = dialog->grid;
  FillPort(dialog->partnerCargo);
  grid.SetContents(&dialog->icons, 0, 0xFFFFFFFF);
  // The port's grid shows one category at a time: all three kinds lie in different lists.
  grid.ShowCategory(1);
  ASSERT_EQ(grid.Shown().GetTotalUnits(), 3u);
  grid.ShowCategory(0);
  ASSERT_EQ(grid.Shown().GetTotalUnits(), 3u);

  // Hover over cell 1, press there, drag back to cell 0 and release: units 1 and 0 move, the
  // higher cell first.
  const plat::Point cell1 = Screen(grid, {32 + 16, 16});
  Point(cell1);
  EXPECT_TRUE(grid.IsSelected(1)) << "the hovered cell is lit";
  EXPECT_NE(grid.TipText().find("Hard Tack"), std::string::npos) << "its unit described: " << grid.TipText();
  Button(true, cell1);
  Point(Screen(grid, {16, 16}));
  EXPECT_TRUE(grid.IsSelected(0) && grid.IsSelected(1) && !grid.IsSelected(2));
  EXPECT_TRUE(h.SaveScreen(folder + "/supply-grid-drag.bmp"));
  // Nothing is handed over until the button is released; up to then the drag only marks cells. Of
  // the three units shown two go, which leaves the one expected below.
  Button(false, Screen(grid, {16, 16}));
  ASSERT_EQ(dialog->moved.size(), 2u);
  EXPECT_EQ(grid.Shown().GetTotalUnits(), 1u);
  EXPECT_FALSE(grid.IsSelected(0)) << "the selection is cleared";
}

// The 40 units lie in one row of cells: kind 0 in cells 0 to 2, kind 6 in 3 to 5 and kind 12 from
// 6 on. The drag over 5 to 2 therefore covers three units of kind 6 and one of kind 0.
TEST_F(Dialogs, ASupplyGridDragFromCellFiveBackToTwoMovesFourUnitsAndARefusedOneComesBack) {
  Open(1.0, 3);  // a pile of goods asked of a port: one list, 32 cells
  CWndTSupplys& grid = dialog->grid;
  grid.SetContents(&dialog->icons, 0, 0xFFFFFFFF);
  for (const CSupplyBox& box : {CSupplyBox(0, 50.0f, 1, 3), CSupplyBox(6, 40.0f, 1, 3), CSupplyBox(12, 30.0f, 1, 34)})
    grid.AddBox(box);
  ASSERT_EQ(grid.Shown().GetTotalUnits(), 40u);
  // Set before the drag, so that the last of the four units, the one in cell 2, is turned down
  // after three were accepted. This shows that a refusal does not undo the moves before it: 40 - 3
  // = 37.
  dialog->refusedKind = 0;
  Point(Screen(grid, {32 + 16, 32 + 16}));  // cell 5
  Button(true, Screen(grid, {32 + 16, 32 + 16}));
  Point(Screen(grid, {64 + 16, 16}));  // cell 2
  for (const int32_t cell : {2, 3, 4, 5}) EXPECT_TRUE(grid.IsSelected(cell)) << cell;
  Button(false, Screen(grid, {64 + 16, 16}));
  std::vector<uint32_t> kinds;
  for (const CSupplyBox& unit : dialog->moved) {
    kinds.push_back(unit.kind);
    EXPECT_EQ(unit.count, 1u) << "one unit at a time";
  }
  EXPECT_EQ(kinds, (std::vector<uint32_t>{6, 6, 6})) << "cells 5, 4 and 3; the unit of cell 2 was refused";
  EXPECT_EQ(dialog->unavailable, 1) << "the refusal sounds";
  EXPECT_EQ(grid.Shown().GetTotalUnits(), 37u) << "the refused unit is back";

  // A press and release on one cell moves exactly that unit.
  dialog->moved.clear();
  // After the drag three units of kind 0 and 34 of kind 12 remain, so cell 8 holds kind 12. The
  // refusal of kind 0 is still in force but does not touch it.
  Point(Screen(grid, {16, 64 + 16}));  // cell 8
  h.Click(Screen(grid, {16, 64 + 16}));
  ASSERT_EQ(dialog->moved.size(), 1u);
  EXPECT_EQ(dialog->moved[0].kind, 12u);
}

// A point left of or above the grid is pulled to column or row 0: {-40, 70} is row 2, column 0, so
// cell 8. One past the right edge takes the cell after the row's last: y = 37 is row 1, whose
// cells are 4 to 7, and the result is 8. Results such as 39 or 44 lie beyond the 36 cells, so a
// caller has to compare them with the units it holds.
TEST_F(Dialogs, TheClampedCellOfADragEndsRowsAtTheNextRowsFirstCell) {
  struct Case {
    plat::Point at;
    int32_t cell;
  };
  for (const Case c : {Case{{16, 16}, 0}, Case{{5 * 32, 32 + 5}, 8}, Case{{-40, 70}, 8}, Case{{-40, -40}, 0},
                       Case{{70, -40}, 2}, Case{{127, 9 * 32 + 5}, 39}, Case{{5 * 32, 10 * 32}, 36}, Case{{0, 10 * 32}, 44}}) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(CWndTSupplys::CellFromPointClamped(c.at), c.cell);
  }
  // Without clamping, column and row are simply combined: x = 160 is column 5 of row 0, hence 5.
  // Below the ninth row, from y = 288 on, the answer is -1.
  EXPECT_EQ(CWndTSupplys::CellFromPoint({5 * 32, 0}), 5) << "kept quirk: a fifth column is the next row";
  EXPECT_EQ(CWndTSupplys::CellFromPoint({0, 9 * 32}), -1);
  // The way back from a cell to its rectangle: 6 is row 1, column 2, so its corner is at 2 * 32
  // and 1 * 32.
  EXPECT_EQ(CWndTSupplys::GetCellRect(6), (plat::Rect{64, 32, 96, 64}));
}

TEST_F(Dialogs, ADragBeyondTheUnitsKeepsTheRunItHad) {
  Open(1.0, 1);
  CWndTSupplys& grid = dialog->grid;
  grid.SetContents(&dialog->icons, 0, 0xFFFFFFFF);
  grid.AddBox(CSupplyBox(18, 10.0f, 1, 6));  // cells 0..5
  Point(Screen(grid, {16, 32 + 16}));        // cell 4
  Button(true, Screen(grid, {16, 32 + 16}));
  Point(Screen(grid, {32 + 16, 32 + 16}));  // cell 5
  // x = 164 lies outside the 128 pixel wide grid, and the grid still follows the drag. Cell 8 is
  // past the last unit in cell 5, so this move is ignored and the run 4 to 5 stays as it was.
  Point(Screen(grid, {5 * 32 + 4, 32 + 16}));  // past row 1's right edge: cell 8, which holds nothing
  EXPECT_TRUE(grid.IsSelected(4) && grid.IsSelected(5));
  EXPECT_FALSE(grid.IsSelected(8));
  Button(false, Screen(grid, {5 * 32 + 4, 32 + 16}));
  EXPECT_EQ(dialog->moved.size(), 2u);
}

// Compares the top five bits of red and blue and the top six of red and green, ignoring the lower
// ones. Red 90, green 89 and blue 95 thus still pass as grey.
bool IsGrey(const CDib& picture, plat::Point at) {
  const uint16_t p = *picture.GetPixelAddress(at.x, at.y);
  const plat::ColorRef c = plat::colorOfPixel(p);
  return c.red() >> 3 == c.blue() >> 3 && c.red() >> 2 == c.green() >> 2;
}

TEST_F(Dialogs, AHoldGreysTheCellsItsShipCannotUseAndShowsTheModeOverAnEmptyCell) {
  Open(1.0, 0);
  CWndTSupplys& grid = dialog->grid;
  // Set before SetContents, since the grid asks the dialog for the capacity. This mode has 28
  // cells and the ship uses 24, so exactly cells 24 to 27 must be grey.
  dialog->playerCapacity = 24;  // a 120-gun ship
  dialog->playerCargo.AddItem(CSupplyBox(1, 5.0f, 1, 2));
  grid.SetContents(&dialog->icons, 0, 0xFFFFFFFF);
  grid.ShowCategory(0);
  ASSERT_EQ(grid.Shown().GetTotalUnits(), 2u) << "a copy of the hold";
  // The added unit goes into the grid's own copy, which the check of the dialog's cargo below
  // proves: it still has two.
  grid.AddBox(CSupplyBox(2, 5.0f, 1, 1));
  EXPECT_EQ(dialog->playerCargo.GetList(0).GetTotalUnits(), 2u) << "the grid never changes the hold";
  for (const int32_t cell : {24, 25, 26, 27}) {
    const plat::Rect r = CWndTSupplys::GetCellRect(cell);
    EXPECT_TRUE(IsGrey(grid.Picture(), {r.left + 3, r.top + 3})) << cell;
  }
  const plat::Rect free = CWndTSupplys::GetCellRect(10);
  EXPECT_FALSE(IsGrey(grid.Picture(), {free.left + 3, free.top + 3})) << "a usable cell keeps the dialog's picture";
  Point(Screen(grid, {32 + 16, 64 + 16}));  // cell 9, empty
  EXPECT_EQ(grid.TipText(), "Free space in hold for cargo");
  EXPECT_TRUE(grid.IsSelected(9));
  Point(Screen(grid, {-20, 64 + 16}));  // off the grid: the hover ends
  EXPECT_FALSE(grid.IsSelected(9));
  EXPECT_EQ(h.system().capture(), nullptr);
}

// The frame is not the kind's number: kind 6 has frame 4 and kind 12 frame 7. Mission icons count
// from 0 again, kind 31 being frame 0 and kind 42 frame 11, so a frame means nothing without the
// mission flag.
TEST(SupplyIcons, EachKindHasItsFrameAndThePeopleTheirOtherLook) {
  struct Case {
    uint32_t kind;
    bool otherLook;
    bool mission;
    uint32_t frame;
  };
  for (const Case c : {Case{0, false, false, 0}, Case{3, false, false, 3}, Case{6, false, false, 4}, Case{8, true, false, 6},
                       Case{12, false, false, 7}, Case{18, false, false, 10}, Case{24, false, false, 14},
                       Case{28, false, false, 18}, Case{28, true, false, 21}, Case{29, true, false, 22},
                       Case{31, false, true, 0}, Case{42, true, true, 11}}) {
    SCOPED_TRACE(c.kind);
    CSupplyImages::Icon icon{};
    ASSERT_TRUE(CSupplyImages::IconOf(c.kind, c.otherLook, icon));
    EXPECT_EQ(icon.mission, c.mission);
    EXPECT_EQ(icon.frame, c.frame);
  }
  // IconOf reports a kind without an icon by returning false, so a caller must check the result
  // before it uses the icon.
  CSupplyImages::Icon none{};
  EXPECT_FALSE(CSupplyImages::IconOf(30, false, none)) << "kind 30 has no icon";
  // The cells a grid offers depend on its mode: 36 are nine rows, 28 seven and 32 eight. A mode
  // beyond the last one has none.
  EXPECT_EQ(CWndTSupplys::CapacityOf(2), 36);
  EXPECT_EQ(CWndTSupplys::CapacityOf(0), 28);
  EXPECT_EQ(CWndTSupplys::CapacityOf(7), 32);
  EXPECT_EQ(CWndTSupplys::CapacityOf(8), 0);
}

// --- The flicker-free label ------------------------------------------------------------------

TEST_F(Dialogs, ALabelComposesItsTextOverThePictureBeneathIt) {
  Open();
  CStaticNoFlicker& label = dialog->label;
  label.SetText("before its picture");  // nothing: there is no background yet
  // The rectangle names the part of the picture that serves as background. It is the label's own
  // place in the dialog, so the label's text appears to stand directly on the dialog's picture.
  ASSERT_TRUE(label.Attach(&dialog->picture, kLabel, plat::rgb(255, 255, 255), CStaticNoFlicker::kCentre));
  // Returns a copy of the whole back buffer, since each later SetText may change the buffer
  // itself. Whole rows are taken by rowPixels, which covers any padding at their ends.
  auto pixels = [&] {
    const CDib& b = label.BackBuffer();
    return std::vector<uint16_t>(b.bits(), b.bits() + static_cast<size_t>(b.rowPixels()) * b.rows());
  };
  label.SetText("");
  const std::vector<uint16_t> plain = pixels();
  EXPECT_EQ(plain[0], *dialog->picture.GetPixelAddress(kLabel.left, kLabel.top)) << "the piece of the picture beneath";
  label.SetText("1234 Gold");
  const std::vector<uint16_t> once = pixels();
  EXPECT_NE(once, plain) << "the text is drawn";
  label.SetText("1234 Gold");
  EXPECT_EQ(pixels(), once) << "the same text twice gives the same pixels";
  const int32_t minusFive = -5;
  // The number is passed by address. The same pixels as for the text "-5" show that it is written
  // as a plain decimal with its sign.
  label.SetNumber(&minusFive);
  const std::vector<uint16_t> number = pixels();
  label.SetText("-5");
  EXPECT_EQ(pixels(), number);
  h.Pump();
  const plat::Surface& screen = h.Screen();
  const CDib& b = label.BackBuffer();
  EXPECT_EQ(screen.pixel(kLabel.left, kLabel.top), *b.GetPixelAddress(0, 0)) << "copied to the screen in one piece";
}

// --- The dialogs' life -----------------------------------------------------------------------

TEST_F(Dialogs, EnterAndEscapeLeaveADialogOpenAndDestroyingItClearsItsSlot) {
  Open();
  // Gives the button the focus so that both keys reach a control of this dialog.
  dialog->a.setFocus();
  h.PressKey(plat::vk::Return);
  h.PressKey(plat::vk::Escape);
  ASSERT_EQ(slot, dialog) << "still open";
  EXPECT_TRUE(dialog->exists());
  // From here on only the slot is read. The window takes the dialog object with it.
  dialog->destroyWindow();
  EXPECT_EQ(slot, nullptr) << "cleared as the window went";
}

// A control's handler that closes its own dialog returns before the dialog is deleted.
class ClosingDialog final : public CDialogBase {
 public:
  CPictureButton close;
  // Static, because the count has to be read after the object itself is gone.
  static inline int deleted = 0;
  ~ClosingDialog() override { ++deleted; }
  void OnButtonEvent(CPictureButton&, CPictureButton::Event event, int32_t, int32_t) override {
    if (event != CPictureButton::Event::MouseDown) return;
    // The call comes from a button that is a member of this dialog. Deleting the dialog at once
    // would destroy the button while its own code is still running, so the deletion has to wait
    // until the press has returned.
    destroyWindow();
    EXPECT_EQ(deleted, 0) << "not while the press is handled";
  }

 protected:
  // Does without the base's preparation and the template scaling: the button needs only a place to
  // be clicked.
  bool OnInitDialog() override { return close.Create(*this, {10, 10, 60, 40}, 1); }
};

TEST_F(Dialogs, AButtonClosesItsDialogFromItsOwnPress) {
  // The count outlives a test, so it is set back before each use.
  ClosingDialog::deleted = 0;
  auto* closing = new ClosingDialog;
  ASSERT_TRUE(closing->Create(res::kDialogYesNo, h.frame(), &slot));
  slot = closing;
  // The press closes the dialog, and the release of the same click then finds it gone; the whole
  // click has to get through that.
  h.Click(closing->close.clientToScreen({5, 5}));
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(ClosingDialog::deleted, 1) << "deleted once the press had returned";
}

// --- The trade, loot, ship-yard and cargo dialogs ----------------------------------------------

TEST(GameDialogs, EachDialogStateOpensItsDialogOverTheFrameAndItsWayOutReturnsToTheSea) {
  // Builds its own harness with a player's ship at sea, where the fixture has none, because the
  // real dialogs are opened by the game and kept in the frame's slots.
  harness::GameHarness h;
  ASSERT_NE(harness::StartGameWithPlayerShip(h, {4000, 4000}, true), nullptr);
  CGame& game = h.game();
  const std::string folder = harness::MakeTempFolder("dialogs");
  auto Point = [&](plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
  };
  CMainFrame& frame = *h.frame();
  struct Case {
    const char* name;
    void (*open)(CGame&);
    // A pointer to the frame's member and not its value, so that each look at it below reads what
    // the slot holds at that moment, including null after the close.
    plat::Window* CMainFrame::*slot;
    int32_t state;
  };
  for (const Case c : {Case{"trade-with-port", [](CGame& g) { g.OpenTradeWithPort(nullptr, nullptr); },
                            &CMainFrame::tradeWithPortDlg, kStateTradeWithPort},
                       Case{"trade-with-ship", [](CGame& g) { g.OpenTradeWithShip(nullptr, nullptr); },
                            &CMainFrame::tradeWithShipDlg, kStateTradeWithShip}}) {
    SCOPED_TRACE(c.name);
    c.open(game);
    h.Pump();
    // The trade screens, each its picture and its way out (the loot opens only on a taken ship:
    // its own test opens it).
    plat::Window* open = frame.*(c.slot);
    ASSERT_NE(open, nullptr) << "the state keeps its dialog";
    // Both states use the same dialog class; only the slot and the state differ. The picture and
    // button taken from it belong to the dialog and must not be used after the click that closes
    // it.
    auto* trade = dynamic_cast<CDlgTrade*>(open);
    ASSERT_NE(trade, nullptr);
    const CDib& picture = trade->Picture();
    CPictureButton& way = trade->LeaveButton();
    EXPECT_EQ(game.flow.state, c.state);
    EXPECT_EQ(open->rect(), frame.clientRect()) << "over the frame's whole client area";
    ASSERT_NE(picture.bits(), nullptr);
    EXPECT_EQ(h.Screen().pixel(320, 240), *picture.GetPixelAddress(320, 240));
    EXPECT_TRUE(h.SaveScreen(folder + "/" + c.name + ".bmp"));
    // A second opening only brings it to the top.
    c.open(game);
    EXPECT_EQ(frame.*(c.slot), open);
    // Worked out while the button still exists, as the click needs the point on the screen.
    const plat::Point exit = way.clientToScreen({10, 10});
    Point(exit);
    EXPECT_EQ(way.Shown(), way.Picture(1));
    h.Click(exit);
    EXPECT_EQ(frame.*(c.slot), nullptr);
    EXPECT_EQ(game.flow.state, kStateSeaView);
  }

  // The cargo dialog lies over the ship control panel and changes no state.
  h.Post(plat::msg::Command, res::kCommandCargo);
  h.Pump();
  auto* cargo = dynamic_cast<CDlgCargo*>(frame.cargoDlg);
  ASSERT_NE(cargo, nullptr);
  EXPECT_TRUE(frame.IsCargoDialogOpen());
  EXPECT_EQ(cargo->Ship(), game.PlayerMobile());
  EXPECT_EQ(cargo->rect(), (plat::Rect{0, 128, 128, 480}));
  EXPECT_EQ(game.flow.state, kStateSeaView);
  // Draws the frame again under the open dialog; only then does the next check show that the
  // dialog stays on top. Its top is at 128, so screen row 130 is row 2 of its picture.
  frame.RenderFrame();
  EXPECT_EQ(h.Screen().pixel(2, 130), *cargo->Picture().GetPixelAddress(2, 2)) << "over the frame drawn beneath";
  EXPECT_TRUE(h.SaveScreen(folder + "/cargo.bmp"));
  frame.move({10, 10, 650, 490});
  EXPECT_EQ(cargo->rect(), (plat::Rect{0, 128, 128, 480})) << "placed again when the frame moves";
  h.Click(cargo->ExitButton().clientToScreen({10, 10}));
  EXPECT_EQ(frame.cargoDlg, nullptr);
}

// --- Tool tips ---------------------------------------------------------------------------------

constexpr uint32_t kTipDelay = CToolTipControl::kAutomaticDelayMs;

// The tip is up with a text, on the screen below the pointer, a frame round its box.
void ExpectTipShown(harness::GameHarness& h, const CToolTipControl& tip, const std::string& text, plat::Point pointer) {
  ASSERT_TRUE(tip.Shown());
  EXPECT_EQ(tip.ShownText(), text);
  const plat::Rect box = tip.screenRect();
  EXPECT_GE(box.top, pointer.y) << "below the pointer, never under it";
  EXPECT_FALSE(box.contains(pointer));
  EXPECT_TRUE(CToolTipControl::kScreen.contains({box.left, box.top}));
  EXPECT_LE(box.right, CToolTipControl::kScreen.right);
  EXPECT_LE(box.bottom, CToolTipControl::kScreen.bottom);
  const plat::Surface& screen = h.Screen();
  EXPECT_NE(screen.pixel(box.left, box.top), screen.pixel(box.left + 1, box.top + 1)) << "a frame round it";
}

TEST_F(Dialogs, AButtonsTipShowsAfterASecondOfRestAndAPressHidesIt) {
  Open();
  const CToolTipControl& tip = dialog->ToolTip();
  EXPECT_TRUE(tip.Active());
  EXPECT_EQ(tip.InitialDelay(), kTipDelay);
  const plat::Point over{132, 112};
  Point(over);
  // Stops one millisecond short, and the single one after it completes the delay, which pins the
  // moment exactly.
  h.Advance(kTipDelay - 1);
  EXPECT_FALSE(tip.Shown()) << "not before the delay";
  h.Advance(1);
  ExpectTipShown(h, tip, "Leave the market", over);
  EXPECT_TRUE(h.SaveScreen(folder + "/dialog-tip.bmp"));

  Point({over.x + 2, over.y});
  EXPECT_TRUE(tip.Shown()) << "moving within the tool keeps it";
  Button(true, {over.x + 2, over.y});
  EXPECT_FALSE(tip.Shown()) << "a press hides it";
  Button(false, {over.x + 2, over.y});
  h.Advance(3 * kTipDelay);
  EXPECT_FALSE(tip.Shown()) << "and the same tool stays quiet while the pointer rests on it";

  // Off the button and back: it is due again.
  Point({kButtonA.left - 20, 112});
  Point(over);
  h.Advance(kTipDelay);
  EXPECT_TRUE(tip.Shown());
  h.Advance(tip.PopDelay());
  EXPECT_FALSE(tip.Shown()) << "it pops after its delay";
}

TEST_F(Dialogs, LeavingTheToolHidesTheTipAndCancelsOneThatWasDue) {
  Open();
  const CToolTipControl& tip = dialog->ToolTip();
  const plat::Point over{132, 112};
  Point(over);
  h.Advance(kTipDelay);
  ASSERT_TRUE(tip.Shown());
  // Onto the neighbour, which has no tip: the first button's capture sees the pointer leave.
  Point({kButtonB.left + 10, 112});
  EXPECT_FALSE(tip.Shown());
  // The hidden tip still knows its last place. Its screen position less the dialog's gives the
  // pixel of the dialog's picture that must be visible there again.
  EXPECT_EQ(h.Screen().pixel(tip.screenRect().left, tip.screenRect().top),
            *dialog->picture.GetPixelAddress(tip.screenRect().left - dialog->screenRect().left,
                                             tip.screenRect().top - dialog->screenRect().top))
      << "the dialog painted again where the box was";

  // Due but not yet shown, then off the tool onto the dialog itself: nothing shows.
  Point({kButtonB.left + 80, 60});
  Point(over);
  h.Advance(kTipDelay / 2);
  // Leaves after half the delay. The wait that follows is long enough for the tip to have appeared
  // if its timer were still running.
  Point({60, 60});
  h.Advance(2 * kTipDelay);
  EXPECT_FALSE(tip.Shown());
}

TEST_F(Dialogs, AGridCellsTipNamesItsUnitOrTheGridsModeAfterASecond) {
  Open();
  CWndTSupplys& grid = dialog->grid;
  dialog->partnerCargo.AddItem(CSupplyBox(0, 50.0f, 1, 3));
  grid.SetContents(&dialog->icons, 0, 0xFFFFFFFF);
  grid.ShowCategory(0);
  ASSERT_EQ(grid.Shown().GetTotalUnits(), 3u);
  const CToolTipControl& tip = grid.ToolTip();
  // There is a tool for each cell the largest grid can have, whatever is shown, so the three units
  // here do not limit the count.
  EXPECT_EQ(tip.ToolCount(), static_cast<size_t>(CWndTSupplys::kMostCells));

  const plat::Point cell1 = grid.clientToScreen({32 + 16, 16});
  Point(cell1);
  // Kept now, because TipText follows the hovered cell and will change with the next move.
  const std::string unit = grid.TipText();
  ASSERT_NE(unit.find("Hard Tack"), std::string::npos) << unit;
  h.Advance(kTipDelay - 1);
  EXPECT_FALSE(tip.Shown());
  h.Advance(1);
  ExpectTipShown(h, tip, unit, cell1);
  EXPECT_TRUE(h.SaveScreen(folder + "/supply-grid-tip.bmp"));

  // Another cell: the box goes, and after a second comes back with that cell's text; an empty
  // cell names the grid's mode.
  const plat::Point empty = grid.clientToScreen({16, 32 * 2 + 16});
  Point(empty);
  EXPECT_FALSE(tip.Shown());
  h.Advance(kTipDelay);
  ExpectTipShown(h, tip, grid.GetModeTipText(), empty);
  EXPECT_FALSE(grid.GetModeTipText().empty());

  Button(true, empty);
  EXPECT_FALSE(tip.Shown()) << "a press hides it";
  h.Advance(2 * kTipDelay);
  EXPECT_FALSE(tip.Shown()) << "nor does it show while the button is down";
  Button(false, empty);

  // Off the grid: the hover ends and no tip is due.
  Point(grid.clientToScreen({16, 16}));
  Point({kGridAt.right + 40, kGridAt.top + 16});
  h.Advance(2 * kTipDelay);
  EXPECT_FALSE(tip.Shown());
}

TEST_F(Dialogs, TheCursorHasItsPictureFromStartUpBeforeAnyDialogOpens) {
  const plat::HeadlessBackend::CursorPicture* picture = h.backend().definedCursor(res::kGameCursor);
  ASSERT_NE(picture, nullptr) << "given at start-up, not by the first dialog";
  // A copy of the pixels, so the comparison at the end does not depend on what the backend does
  // with its own picture in between.
  const std::vector<uint32_t> before = picture->argb;
  Open();
  slot->destroyWindow();
  Open();
  picture = h.backend().definedCursor(res::kGameCursor);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->argb, before) << "the dialogs leave it as it was";
}

TEST_F(Dialogs, ThePointerTakesTheDialogsCursorOverADialogAndItsControls) {
  Open();
  for (const plat::Point at : {plat::Point{60, 60}, kMiddleOfA}) {
    SCOPED_TRACE(at.x);
    // A number other than the game's cursor, set anew for each point, so the check cannot pass on
    // what the previous round left behind.
    h.system().setCursor(161);  // as a window beneath had set it
    Point(at);
    EXPECT_EQ(h.system().cursor(), res::kGameCursor);
    EXPECT_EQ(h.backend().shownCursor(), res::kGameCursor) << "the backend shows it";
  }
  const plat::HeadlessBackend::CursorPicture* picture = h.backend().definedCursor(res::kGameCursor);
  ASSERT_NE(picture, nullptr) << "the cursor has the sample picture";
  EXPECT_EQ(picture->width, 32);
  EXPECT_EQ(picture->height, 32);
  EXPECT_EQ(picture->hotSpot, (plat::Point{0, 0}));
  // The top byte is the opacity. With 32 pixels to a row, index 31 is the top right corner, which
  // must be fully transparent.
  EXPECT_EQ(picture->argb[0] >> 24, 0xFFu) << "the arrow's tip is opaque";
  EXPECT_EQ(picture->argb[31], 0u) << "magenta shows through";
}

// The box starts 20 below the pointer. At y = 470 it would end at 504, past 480, so it moves up to
// end at the pointer: 470 - 14 = 456. At x = 630 it would reach 680, so it starts at 640 - 50 =
// 590. A width of 700 would start at -60; it starts at 0 and is cut to 640.
TEST(ToolTipPlace, TheBoxGoesBelowThePointerOrAboveItAndStaysOnTheScreen) {
  struct Case {
    const char* name;
    plat::Point pointer;
    plat::Point size;
    plat::Rect expected;
  };
  const Case cases[] = {
      {"below", {100, 100}, {50, 14}, {100, 120, 150, 134}},
      {"above at the bottom", {100, 470}, {50, 14}, {100, 456, 150, 470}},
      {"left of the right edge", {630, 100}, {50, 14}, {590, 120, 640, 134}},
      {"wider than the screen", {10, 10}, {700, 14}, {0, 30, 640, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CToolTipControl::PlaceBox(c.pointer, c.size), c.expected);
  }
}

}  // namespace
