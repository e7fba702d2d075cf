// A grid of goods icons on a trade-family dialog: hovering, clicking and dragging over its cells.
#include "windows/SupplyGrid.h"

#include <algorithm>

#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "windows/SupplyImages.h"

namespace {

// Paints a list of goods boxes as rows of 32-pixel icons, one cell a unit, and turns mouse moves
// and presses into a selected run of cells. The pointer shown_ names the list in use, a cargo list
// for a holdings grid or the grid's own list for a transfer grid, and painting, hovering and
// releasing count their units through it. With the button up, moves go to Hover, which lights one
// cell and renews its tip; with it down they go to Drag, which stretches the run from anchorCell_.
// The release takes the selected units out and offers them to the owner through MoveGoods.
constexpr int32_t kLastRow = 9;
constexpr int32_t kLastColumn = 4;
constexpr int32_t kBeyondGrid = 36;
constexpr uint32_t kSailorsKind = 28;
constexpr uint32_t kLandLubbersKind = 29;
constexpr uint32_t kGreyLift = 10;

// Each half is read as a signed 16-bit number, because a captured pointer reports negative places
// left of or above the grid: a low half of 0xFFFB is x = -5.
plat::Point PointOf(uint32_t l) { return {static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>(l >> 16)}; }

// The player's ships of these nations show the other look of the people kinds.
bool OtherLookNation(int32_t nation) { return nation == 1 || nation == 3; }

}  // namespace

// The shown list is a member of the grid itself, so shown_ needs no owner and is never null.
CWndTSupplys::CWndTSupplys(SupplyGridOwner& owner, int32_t mode) : owner_(owner), mode_(mode), shown_(&ownList_) {
  if (IsHoldings()) shown_ = &ownCargo_.GetList(0);
}

// Fails only when the window cannot be made; without its tip the grid still works.
bool CWndTSupplys::Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id) {
  if (!create(&dialog, rect, plat::style::Child | plat::style::Visible, {}, id)) return false;
  // The tip lives on the dialog, so its box may reach past the grid.
  if (toolTip_.Create(dialog)) {
    // Every cell starts with the mode's text, and Hover replaces it cell by cell. The tool id of
    // cell + 1 must match the one Hover passes to UpdateTipText.
    const std::string text = GetModeTipText();
    for (int32_t cell = 0; cell < kMostCells; ++cell)
      toolTip_.AddTool(*this, static_cast<uint32_t>(cell + 1), GetCellRect(cell), text);
    toolTip_.Activate(true);
    toolTip_.SetAutomaticDelay(CToolTipControl::kAutomaticDelayMs);
  }
  return true;
}

bool CWndTSupplys::preTranslateMessage(const plat::Message& message) {
  const bool mouse = message.id == plat::msg::MouseMove || message.id == plat::msg::LButtonDown ||
                     message.id == plat::msg::LButtonUp;
  // Under capture, moves from outside the grid arrive here too, and they tell the tip that the
  // pointer has left its cell.
  if (mouse && message.window == handle()) toolTip_.RelayEvent(message);
  return false;
}

const plat::MessageMap* CWndTSupplys::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CWndTSupplys::OnEraseBackground>(plat::msg::EraseBackground),
      plat::on<&CWndTSupplys::OnPaint>(plat::msg::Paint),
      plat::on<&CWndTSupplys::OnLButtonUp>(plat::msg::LButtonUp),
      plat::on<&CWndTSupplys::OnCreate>(plat::msg::Create),
      plat::on<&CWndTSupplys::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CWndTSupplys::OnLButtonDown>(plat::msg::LButtonDown),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

// The capacities are whole rows of four: 36 cells make nine rows, 28 seven and 32 eight. An
// unknown mode gets 0, so nothing is drawn and a release moves nothing.
uint16_t CWndTSupplys::CapacityOf(int32_t mode) {
  switch (mode) {
    case 2: return 36;
    case 0: case 4: case 6: return 28;
    case 1: case 3: case 5: case 7: return 32;
    default: return 0;
  }
}

// --- Cell geometry ---------------------------------------------------------------------------

plat::Rect CWndTSupplys::GetCellRect(int32_t cell) {
  const int32_t x = kCell * (cell % kColumns);
  const int32_t y = kCell * (cell / kColumns);
  return {x, y, x + kCell, y + kCell};
}

bool CWndTSupplys::IsPointInCell(int32_t cell, plat::Point p) { return GetCellRect(cell).contains(p); }

int32_t CWndTSupplys::CellFromPoint(plat::Point p) {
  // Kept quirk: the divisions truncate toward zero, so the 31 pixels left of and above the
  // grid count as its first column and row, and a fifth column as the next row's first cell.
  const int32_t cell = p.x / kCell + kColumns * (p.y / kCell);
  // The bound is on the cell number, not on the column: (0, 288) gives 4 * 9 = 36 and so kNoCell,
  // while (130, 10) gives column 4 of row 0 and so cell 4.
  return cell >= 0 && cell < kMostCells ? cell : kNoCell;
}

// Never negative, so Drag may compare the result with an unsigned unit count. In row 2, x = -40
// gives 4 * 2 = 8, the row's first cell, and x = 200 gives 8 + 4 = 12, the next row's first.
// Results of 36 and more are left to the caller to turn down.
int32_t CWndTSupplys::CellFromPointClamped(plat::Point p) {
  const int32_t c = p.x / kCell;
  const int32_t r = p.y / kCell;
  if (c < 0) return r < 0 ? 0 : kColumns * r;
  if (r < 0) return c;
  if (r <= kLastRow) return c <= kLastColumn ? c + kColumns * r : kColumns * r + kColumns;
  return c <= kLastColumn ? kColumns * r + kColumns : kBeyondGrid;
}

bool CWndTSupplys::DrawCellIcon(const CSupplyImages& icons, CDib& destination, int32_t cell, uint32_t kind, bool lit,
                                bool otherLook) {
  const plat::Rect r = GetCellRect(cell);
  return icons.DrawIcon(destination, kind, {r.left, r.top}, lit, otherLook);
}

void CWndTSupplys::GreyCell(CDib& destination, int32_t cell) {
  // The pixels are reached through the memory device context, which holds this picture only while
  // it is selected there.
  if (!destination.isSelected()) return;
  plat::DeviceContext& dc = destination.memoryDC();
  const plat::Rect r = GetCellRect(cell);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      const plat::ColorRef c = dc.getPixel(x, y);
      if (c == plat::kInvalidColor) continue;
      const uint32_t red = c.value & 0xFF;
      const uint32_t green = (c.value >> 8) & 0xFF;
      const uint32_t blue = (c.value >> 16) & 0xFF;
      // A pixel of 200, 100, 60 becomes 360 / 3 + 10 = 130 in all three parts. White would reach
      // 265 and is held at 255, since a larger sum would wrap round in eight bits.
      const auto grey = static_cast<uint8_t>(std::min<uint32_t>((red + green + blue) / 3 + kGreyLift, 255));
      dc.setPixel(x, y, plat::rgb(grey, grey, grey));
    }
  }
}

// --- Contents --------------------------------------------------------------------------------

void CWndTSupplys::SetContents(const CSupplyImages* icons, uint32_t crewAboard, uint32_t crewLimit) {
  icons_ = icons;
  crewAboard_ = crewAboard;
  crewLimit_ = crewLimit;
  const CCargo* cargo = nullptr;
  if (mode_ == 0) cargo = owner_.GetPlayerCargo();
  else if (mode_ == 2 || mode_ == 4 || mode_ == 6) cargo = owner_.GetPartnerCargo();
  if (cargo == nullptr) return;
  for (int list = 0; list < CCargo::kLists; ++list) {
    const CSupplyBoxList& boxes = cargo->GetList(list);
    for (auto at = boxes.GetHeadPosition(); !boxes.IsEnd(at);) AddBox(boxes.GetNext(at));
  }
}

void CWndTSupplys::ShowCategory(uint32_t category) {
  category_ = category;
  // For a holdings grid this moves the pointer to another list; painting, tips and moves follow it
  // without further change.
  if (IsHoldings()) shown_ = &ownCargo_.GetList(static_cast<int>(ListOfCategory(category)));
  Redraw();
}

// Holdings go to ownCargo_ and goods in transfer to ownList_, so one of the two stays empty for
// the grid's whole life. The category counts and GetCrewInGrid each read one store and mean
// something only for a grid of the matching kind.
void CWndTSupplys::AddBox(const CSupplyBox& box) {
  if (IsHoldings()) ownCargo_.AddItem(box);
  else ownList_.Add(box, 0);
  Redraw();
}

// On an empty list, out is left as it was.
bool CWndTSupplys::TakeOne(CSupplyBox& out) {
  if (shown_->GetCount() == 0) return false;
  shown_->TakeUnitAt(0, out);
  Redraw();
  return true;
}

void CWndTSupplys::MoveAll() {
  while (shown_->GetCount() != 0) {
    // The box is copied and removed before it is offered, so the list shrinks at each turn and the
    // loop ends even when the dialog refuses. The whole box goes in one call, unlike the single
    // units of a release.
    CSupplyBox box = *shown_->GetHeadPosition();
    shown_->RemoveAt(shown_->GetHeadPosition());
    owner_.MoveGoods(mode_, box);
  }
  Redraw();
}

uint32_t CWndTSupplys::GetCargoCategoryUnits(uint32_t category) const {
  return ownCargo_.GetList(static_cast<int>(ListOfCategory(category))).GetTotalUnits();
}

uint32_t CWndTSupplys::GetListCategoryUnits(uint32_t category) const { return ownList_.GetUnitsOfCategory(category); }

uint32_t CWndTSupplys::GetCrewInGrid() const {
  uint32_t people = 0;
  // A box of 3 units with 5 sailors in each adds 15.
  for (const CSupplyBox& box : ownList_.GetBoxes())
    if (box.kind == kSailorsKind || box.kind == kLandLubbersKind) people += static_cast<uint32_t>(box.contents) * box.count;
  return people;
}

std::string CWndTSupplys::GetModeTipText() const {
  // The bound keeps a mode without a string from indexing past the table; it gets an empty text,
  // for which the tip shows no box.
  if (mode_ < 0 || mode_ >= static_cast<int32_t>(res::kStringSupplyGridModes.size())) return {};
  return res::LoadString(res::kStringSupplyGridModes[static_cast<size_t>(mode_)]);
}

// --- Painting --------------------------------------------------------------------------------

intptr_t CWndTSupplys::OnCreate(uint32_t, uint32_t) {
  // Kept for OnPaint, which cuts the piece of the dialog's picture behind the grid from this
  // place.
  gridRect_ = rect();
  // The size is raised to at least 1 by 1, and the picture stays selected because both GreyCell
  // and the background copy work through its memory device context.
  if (!picture_.Create(static_cast<uint32_t>(std::max(rect().width(), 1)), std::max(rect().height(), 1)) ||
      !picture_.SelectIntoMemoryDC())
    return -1;
  ClearSelection();
  return 0;
}

// The update paints at once, so a change is on screen before the caller goes on.
void CWndTSupplys::Redraw() {
  invalidate();
  update();
}

// Reports the background as erased: OnPaint covers the whole grid from its picture, and a separate
// erase would flicker.
intptr_t CWndTSupplys::OnEraseBackground(uint32_t, uint32_t) { return 1; }

intptr_t CWndTSupplys::OnPaint(uint32_t, uint32_t) {
  validate();
  // The area is validated already, so a paint skipped here is not made up later; lifting the
  // suppression needs a redraw of its own.
  if (suppressPaint_) return 0;
  if (const CDib* back = owner_.DialogPicture(); back != nullptr && back->bits() != nullptr)
    back->BltRectToDC(picture_.memoryDC(), gridRect_, 0, 0);
  const uint16_t capacity = GetCapacity();
  if (icons_ != nullptr) {
    const bool otherLook = OtherLookNation(owner_.GetPlayerNation());
    // The cell number runs on across the boxes: counts of 3 and 2 fill cells 0 to 2 and 3 to 4.
    // TakeUnitAt and DescribeUnit are given the same numbers.
    int32_t cell = 0;
    // Units beyond the capacity are neither drawn nor selectable.
    for (const CSupplyBox& box : shown_->GetBoxes()) {
      for (uint32_t unit = 0; unit < box.count && cell < capacity; ++unit, ++cell)
        DrawCellIcon(*icons_, picture_, cell, box.kind, IsSelected(cell), otherLook);
    }
  }
  // A holdings grid greys the cells its ship cannot use; a port's grid has no such bound.
  uint32_t usable = capacity;
  if (mode_ == 0) usable = owner_.GetPlayerCapacity();
  else if (mode_ == 4 || mode_ == 6) usable = owner_.GetPartnerCapacity();
  // Greying comes after the icons because it works on the pixels already there. In mode 0 with a
  // ship of 20 cells, cells 20 to 27 turn grey; a ship of 28 or more leaves none grey.
  for (uint32_t cell = usable; cell < capacity; ++cell) GreyCell(picture_, static_cast<int32_t>(cell));
  plat::DeviceContext dc = getDC();
  picture_.BltToDC(dc, rect().width(), rect().height(), 0, 0, 0, 0);
  return 0;
}

// --- The pointer -----------------------------------------------------------------------------

void CWndTSupplys::SelectRun(int32_t from, int32_t to) {
  ClearSelection();
  if (from == kNoCell || to == kNoCell) return;
  for (int32_t cell = std::min(from, to); cell <= std::max(from, to) && cell < kMostCells; ++cell)
    selected_[static_cast<size_t>(cell)] = true;
}

void CWndTSupplys::Hover(plat::Point p) {
  plat::System& sys = system();
  // The capture keeps moves coming after the pointer has left the grid; without it the test below
  // would miss the leaving and the last cell would stay lit.
  if (!hoverCapture_) {
    setCapture();
    hoverCapture_ = true;
  }
  if (p.x <= 0 || p.y <= 0 || p.x >= rect().width() || p.y >= rect().height()) {
    sys.releaseCapture();
    hoverCapture_ = false;
    anchorCell_ = kNoCell;
    ClearSelection();
    Redraw();
    return;
  }
  const int32_t cell = CellFromPoint(p);
  // While hovering, anchorCell_ holds the cell last lit. Moves within it stop here, so they
  // neither repaint nor restart the tip's delay.
  if (cell == anchorCell_) return;
  anchorCell_ = cell;
  if (cell != kNoCell) {
    if (!shown_->DescribeUnit(static_cast<uint32_t>(cell), tipText_)) tipText_ = GetModeTipText();
    // Switching the tip off hides its box and stops its timers; switching it on starts the delay
    // afresh, so the new text appears after a rest and not at once.
    toolTip_.Activate(false);
    toolTip_.UpdateTipText(*this, static_cast<uint32_t>(cell + 1), tipText_);
    toolTip_.Activate(true);
  }
  SelectRun(anchorCell_, anchorCell_);
  Redraw();
}

void CWndTSupplys::Drag(plat::Point p) {
  const int32_t end = CellFromPointClamped(p);
  if (end == endCell_) return;
  endCell_ = end;
  // A drag beyond the last cell, or onto a cell that holds no unit, keeps the run it had.
  if (end < kMostCells && shown_->GetTotalUnits() > static_cast<uint32_t>(end)) SelectRun(anchorCell_, endCell_);
  Redraw();
}

intptr_t CWndTSupplys::OnMouseMove(uint32_t, uint32_t l) {
  // The button decides what a move means: Hover would drop the run at the grid's edge, while Drag
  // keeps it.
  if (buttonDown_) Drag(PointOf(l));
  else Hover(PointOf(l));
  return 0;
}

intptr_t CWndTSupplys::OnLButtonDown(uint32_t, uint32_t l) {
  buttonDown_ = true;
  setCapture();
  toolTip_.Activate(false);
  // The hovered cell stays selected: a click moves it.
  anchorCell_ = endCell_ = CellFromPoint(PointOf(l));
  return 0;
}

intptr_t CWndTSupplys::OnLButtonUp(uint32_t, uint32_t) {
  // Cells past this count hold no drawn unit, so a selected empty cell is passed over.
  const uint32_t units = std::min<uint32_t>(shown_->GetTotalUnits(), GetCapacity());
  buttonDown_ = false;
  system().releaseCapture();
  // Mended: the hover capture was noted as held after the release let it go, so the next
  // hover never took it again and the grid kept a cell lit after the pointer had left.
  hoverCapture_ = false;
  // From the highest cell down, so the numbers of the cells not yet taken stay valid.
  for (int32_t cell = static_cast<int32_t>(units) - 1; cell >= 0; --cell) {
    if (!IsSelected(cell)) continue;
    CSupplyBox unit;
    // The unit leaves the list before it is offered, and a refusal puts it back so that it is not
    // lost.
    if (!shown_->TakeUnitAt(static_cast<uint32_t>(cell), unit)) continue;
    if (!owner_.MoveGoods(mode_, unit)) {
      owner_.PlayUnavailableSound();
      shown_->Add(unit, 0);
    }
  }
  // With no anchor, the next move counts as a new cell and lights it, even where the button was
  // released.
  anchorCell_ = endCell_ = kNoCell;
  ClearSelection();
  Redraw();
  toolTip_.Activate(true);
  return 0;
}
