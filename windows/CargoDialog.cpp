// The cargo dialog over the ship control panel and its five category tabs.
#include "windows/CargoDialog.h"

#include <algorithm>
#include <tuple>

#include "audio/Sound.h"
#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "sim/Cargo.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/SimHost.h"
#include "windows/ShipControlWnd.h"
#include "windows/SupplyGrid.h"

namespace {

// Shows one ship's cargo as a grid of crates, one category at a time, and turns a selection of
// cells into an order to throw crates overboard. SetShip keeps the ship's id, and later steps look
// the ship up again; painting, refreshing or changing category closes the dialog once the cargo is
// gone. The tabs are a separate window held by handle, which calls back into ShowCategory when a
// tab is chosen. The mouse handlers set the selection flags that DrawCells shows and
// ThrowOverboard reads. The order is posted as a game message, so the cargo is not changed here.
constexpr const char* kBackground = "Port\\Trade\\BkgrndTradeAtSea.bmp";
constexpr const char* kButton = "Port\\Trade\\ButExit";
constexpr const char* kSplash = "Sounds\\Splash_Sound5.wav";
constexpr const char* kFontFace = "Times New Roman";
constexpr int16_t kLabelPoints = 14;
// Ours: the buttons' captions, small enough for "Throw Overboard" across 128 pixels.
constexpr int16_t kCaptionPoints = 11;
constexpr plat::ColorRef kYellow = plat::rgb(255, 255, 0);
// Classes 0..8 sail under a ship's name; the others go by their class's name.
constexpr int32_t kLastNamedClass = 8;
// In the order SetPictures takes them, since the tabs' OnInitDialog hands looks 0, 1 and 2 on
// unchanged. Each strip holds the tabs side by side.
constexpr std::array<const char*, 3> kTabStrips = {"Port\\Trade\\sidetabs.BMP",
                                                                      "Port\\Trade\\sidetabslit.BMP",
                                                                      "Port\\Trade\\sidetabsin.BMP"};

// The halves of the packed point are signed: 0x0005FFFE is x = -2, y = 5. Read as unsigned, a
// pointer just left of the window would seem to be at x = 65534.
int32_t XOf(uint32_t point) { return static_cast<int16_t>(point & 0xFFFF); }
int32_t YOf(uint32_t point) { return static_cast<int16_t>(point >> 16); }

// A button picture with its caption written over it, since both buttons share one picture.
std::shared_ptr<const CDib> Captioned(const std::string& path, const std::string& caption, const plat::Font& font) {
  auto picture = std::make_shared<CDib>();
  // A picture that fails to load is still handed back, without its caption, so the pointer is
  // never null.
  if (!picture->LoadFromBaggage(path, false) || !picture->SelectIntoMemoryDC()) return picture;
  plat::DeviceContext& dc = picture->memoryDC();
  dc.setBkMode(plat::BkMode::Transparent);
  dc.setTextColor(kYellow);
  const plat::Font previous = dc.selectFont(font);
  const plat::Rect all{0, 0, static_cast<int32_t>(picture->width()), static_cast<int32_t>(picture->rows())};
  dc.drawText(caption, all, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
  // The device context stays with the picture after this call, so the caller's font is taken out
  // of it again.
  dc.selectFont(previous);
  return picture;
}

}  // namespace

// --- The tabs --------------------------------------------------------------------------------

CDlgCargoTabs::CDlgCargoTabs(CGame& game, CDlgCargo& owner) : CDialogBase(game.DataFolder()), game_(game), owner_(owner) {}

bool CDlgCargoTabs::OnInitDialog() {
  CDialogBase::OnInitDialog();
  move({0, 0, kTab, kTab * static_cast<int32_t>(kTabs)});
  std::array<CDib, 3> strips;
  for (size_t s = 0; s < strips.size(); ++s) strips[s].LoadFromBaggage(DataFolder() + kTabStrips[s], false);
  for (uint32_t i = 0; i < kTabs; ++i) {
    const int32_t top = kTab * static_cast<int32_t>(i);
    tabs_[i].Create(*this, {0, top, kTab, top + kTab}, kControlTab[i]);
    std::array<std::shared_ptr<const CDib>, 3> looks;
    for (size_t s = 0; s < strips.size(); ++s) {
      auto frame = std::make_shared<CDib>();
      // Tab i is cut from kTab * i pixels along the strip. The frames are copies, so the strips
      // can go when this method ends.
      if (frame->Create(kTab, kTab)) strips[s].CopyTo(*frame, kTab, kTab, kTab * i, 0, 0, 0);
      looks[s] = std::move(frame);
    }
    tabs_[i].SetPictures(looks[0], looks[1], looks[2]);
    tabs_[i].SetState(CPictureButton::kNormal);
  }
  // The move above only gives the window its size at a provisional place; this one puts it beside
  // the cargo dialog.
  PlaceBesideOwner();
  for (uint32_t i = 0; i < kTabs; ++i) ToolTip().AddTool(tabs_[i], kCategoryTips[i]);
  // Latches the first tab without a click and, through the owner's ShowCategory, makes the grid
  // show the same category.
  Select(0, false);
  return true;
}

// Called from both sides, by the tabs when they are made and by the owner when it is placed, so it
// does nothing until both windows exist.
void CDlgCargoTabs::PlaceBesideOwner() {
  if (!owner_.exists() || !exists()) return;
  const plat::Rect cargo = owner_.rect();
  const int32_t top = cargo.top + CDlgCargo::kShipNameRect.bottom + 5;
  move({cargo.right, top, cargo.right + kTab, top + kTab * static_cast<int32_t>(kTabs)});
}

void CDlgCargoTabs::Select(uint32_t category, bool sound) {
  if (category >= kTabs) return;
  // The sound depends on the tab's state before the click, so it comes before the states change.
  if (sound) PlayClickSound(tabs_[category].GetState());
  for (CPictureButton& tab : tabs_)
    if (tab.GetState()) tab.SetState(CPictureButton::kNormal);
  // Latched after the loop, which would otherwise set this tab back to normal too.
  LatchButton(tabs_[category]);
  owner_.ShowCategory(category);
}

// A tab acts on the press, not on the full click as the cargo dialog's own buttons do.
void CDlgCargoTabs::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  for (uint32_t i = 0; i < kTabs; ++i) {
    if (&button != &tabs_[i]) continue;
    if (event == CPictureButton::Event::MouseDown) Select(i, true);
    else if (event == CPictureButton::Event::MouseMove) TrackButtonHover(button, x, y);
  }
}

// --- The cargo dialog ------------------------------------------------------------------------

CDlgCargo::CDlgCargo(CGame& game) : CDialogBase(game.DataFolder()), game_(game) {}

CDlgCargo::~CDlgCargo() { DestroyTabs(); }

// Looks the tabs up by handle each time, so tabs that have already deleted themselves give null
// and not a dangling pointer.
CDlgCargoTabs* CDlgCargo::GetTabsDialog() const {
  return tabs_ == plat::kNoWindow ? nullptr : dynamic_cast<CDlgCargoTabs*>(system().find(tabs_));
}

// Runs from both OnDestroy and the destructor; the cleared handle makes the second call do
// nothing.
void CDlgCargo::DestroyTabs() {
  if (CDlgCargoTabs* tabs = GetTabsDialog(); tabs != nullptr && tabs->exists()) tabs->destroyWindow();
  tabs_ = plat::kNoWindow;
}

const plat::MessageMap* CDlgCargo::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CDlgCargo::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CDlgCargo::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CDlgCargo::OnLButtonUp>(plat::msg::LButtonUp),
      plat::on<&CDlgCargo::OnDestroy>(plat::msg::Destroy),
  };
  static const plat::MessageMap kMap{CDialogBase::messageMap(), kEntries};
  return &kMap;
}

bool CDlgCargo::OnInitDialog() {
  CDialogBase::OnInitDialog();
  ScaleControls();
  PlaceOverShipControl();
  picture_.LoadFromBaggage(DataFolder() + kBackground, false);
  // An off-screen picture of the grid alone: its own (0, 0) is the top left corner of kCellArea.
  cells_.Create(static_cast<uint32_t>(kCellArea.width()), kCellArea.height());
  cells_.SelectIntoMemoryDC();
  // The font size is given in tenths of a point, hence the factor of ten.
  labelFont_ = plat::Font::createPointFont(ScaleLength(kLabelPoints) * 10, kFontFace);
  for (auto [label, place, id] : {std::tuple{&shipName_, kShipNameRect, kControlShipName},
                                  std::tuple{&gold_, kGoldRect, kControlGold}}) {
    label->Create(*this, place, id);
    label->SetFont(labelFont_);
    label->Attach(&picture_, place, kYellow, CStaticNoFlicker::kCentre);
  }
  const std::string button = DataFolder() + kButton;
  const plat::Font captionFont = plat::Font::createPointFont(ScaleLength(kCaptionPoints) * 10, kFontFace);
  for (auto [b, place, id, caption] : {std::tuple{&exit_, kExitRect, kControlExit, "Exit Cargo"},
                                       std::tuple{&throw_, kThrowRect, kControlThrow, "Throw Overboard"}}) {
    b->Create(*this, place, id);
    // Each button loads its own copies of the shared pictures, because the caption is drawn into
    // the pixels.
    b->SetPictures(Captioned(button + ".bmp", caption, captionFont), Captioned(button + "Foc.bmp", caption, captionFont),
                   Captioned(button + "Dep.bmp", caption, captionFont));
    b->SetState(CPictureButton::kNormal);
  }
  icons_.Load(DataFolder());
  tipText_ = kEmptyCellTip;
  AddToolTips();
  return true;
}

void CDlgCargo::AddToolTips() {
  CToolTipControl& tip = ToolTip();
  tip.AddTool(exit_, "Go back to ship view");
  tip.AddTool(throw_, "Into the sea with selected cargo");
  tip.AddTool(*this, kControlGold, kGoldRect, "Your gold pieces");
  tip.AddTool(*this, kControlShipName, kShipNameRect, "Name of ship");
  // One tool a cell (its index + 1), which names the unit under the pointer.
  for (int32_t cell = 0; cell < kCells; ++cell) {
    // Cell rectangles are relative to the grid, while the tools need them relative to the dialog,
    // so the grid's corner is added.
    const plat::Rect r = CWndTSupplys::GetCellRect(cell);
    tip.AddTool(*this, static_cast<uint32_t>(cell + 1),
                {r.left + kCellArea.left, r.top + kCellArea.top, r.right + kCellArea.left, r.bottom + kCellArea.top},
                kEmptyCellTip);
  }
}

// While the dialog is being set up there are no tabs yet; on later calls they move along with it.
void CDlgCargo::PlaceOverShipControl() {
  move(shippanel::kShipPanelRect);
  if (CDlgCargoTabs* tabs = GetTabsDialog()) tabs->PlaceBesideOwner();
}

// 0xFFFF stands for no ship. Callers must expect null.
CMobileObject* CDlgCargo::Ship() const { return shipId_ == 0xFFFF ? nullptr : game_.GetMobileById(shipId_); }

CCargo* CDlgCargo::ShipCargo() const {
  CMobileObject* ship = Ship();
  return ship != nullptr ? ship->GetCargo() : nullptr;
}

void CDlgCargo::Close() {
  if (exists()) destroyWindow();
}

void CDlgCargo::ShowGold(const CCargo& cargo) { gold_.SetText(std::to_string(cargo.GetGold())); }

void CDlgCargo::SetShip(CMobileObject* ship) {
  if (ship == nullptr) {
    Close();
    return;
  }
  shipId_ = ship->GetId();
  otherLook_ = ship->GetNation() == 1 || ship->GetNation() == 3;
  capacity_ = GetCargoCapacity(static_cast<uint32_t>(ship->GetClassCode()));
  // ShowList has closed the dialog when it returns false. When it returns true the ship has cargo,
  // which the unchecked GetCargo() at the end relies on.
  if (!ShowList(0)) return;
  if (GetTabsDialog() == nullptr) {
    // Made over the frame, as the cargo dialog is, so that both stay with it. It is held by its
    // handle: it deletes itself, and may go after this dialog.
    auto* tabs = new CDlgCargoTabs(game_, *this);
    if (tabs->Create(res::kDialogCargoTabs, parent(), nullptr)) tabs_ = tabs->handle();
    else delete tabs;
  }
  const CMobileWithSails* sailing = ship->AsSailingShip();
  shipName_.SetText(sailing != nullptr && ship->GetClassCode() <= kLastNamedClass ? sailing->GetShipName()
                                                                                   : ship->GetName());
  ShowGold(*ship->GetCargo());
}

// Switches the grid to a category, or closes the dialog and returns false when there is no cargo.
// Hover and selection are cell numbers within one list, so they are reset; otherwise crates of the
// new category would appear selected.
bool CDlgCargo::ShowList(uint32_t category) {
  if (ShipCargo() == nullptr) {
    Close();
    return false;
  }
  category_ = category;
  hoverCell_ = kNoCell;
  lastCell_ = kNoCell;
  dropValid_ = false;
  selected_.fill(false);
  InvalidateCells();
  return true;
}

void CDlgCargo::ShowCategory(uint32_t category) {
  if (category < CCargo::kLists) ShowList(category);
}

// The cargo is checked before the id, so news of another mobile also closes the dialog if its own
// ship has gone.
void CDlgCargo::Refresh(uint32_t mobileId) {
  const CCargo* cargo = ShipCargo();
  if (cargo == nullptr) {
    Close();
    return;
  }
  if (mobileId != shipId_) return;
  InvalidateCells();
  ShowGold(*cargo);
}

void CDlgCargo::InvalidateCells() {
  if (exists()) invalidate();
}

plat::Point CDlgCargo::CellOrigin(int32_t cell) {
  const plat::Rect r = CWndTSupplys::GetCellRect(cell);
  return {kCellArea.left + r.left, kCellArea.top + r.top};
}

void CDlgCargo::DrawCells() {
  // The background goes back first, which wipes the icons of the last drawing.
  if (picture_.bits() != nullptr) picture_.BltRectToDC(cells_.memoryDC(), kCellArea, 0, 0);
  const CMobileObject* ship = Ship();
  const CCargo* cargo = ship != nullptr ? ship->GetCargo() : nullptr;
  // A ship without the kComponents flag closes the dialog as well, even if it still has cargo.
  if (cargo == nullptr || (ship->GetFlags() & mobileflag::kComponents) == 0) {
    Close();
    return;
  }
  int32_t cell = 0;
  // Boxes are laid out unit by unit without gaps: boxes of 3 and 2 units fill cells 0 to 2 and 3
  // to 4. Units beyond the last cell are not drawn.
  for (const CSupplyBox& box : cargo->GetList(static_cast<int>(category_)).GetBoxes()) {
    for (uint32_t unit = 0; unit < box.count && cell < kCells; ++unit, ++cell)
      CWndTSupplys::DrawCellIcon(icons_, cells_, cell, box.kind, IsSelected(cell), otherLook_);
  }
  // With a capacity of 10, cells 10 and up are greyed. This comes after the icons, so a crate
  // beyond the capacity is greyed too.
  for (int32_t grey = static_cast<int32_t>(capacity_); grey < kCells; ++grey) CWndTSupplys::GreyCell(cells_, grey);
}

void CDlgCargo::PaintDialog(plat::DeviceContext& dc) {
  if (picture_.bits() != nullptr) picture_.BltToDC(dc, rect().width(), rect().height(), 0, 0, 0, 0);
  DrawCells();
  // DrawCells may have closed the dialog, so its window is checked before the grid is copied to
  // it.
  if (exists()) cells_.BltToDC(dc, kCellArea.width(), kCellArea.height(), 0, 0, kCellArea.left, kCellArea.top);
  // The frame paints this dialog again over every frame it draws; the tabs beside it, a window
  // of their own, are painted again with it, or the play screen would cover them.
  if (CDlgCargoTabs* tabs = GetTabsDialog(); tabs != nullptr && tabs->exists() && tabs->isVisible()) {
    tabs->invalidate();
    tabs->update();
  }
}

int32_t CDlgCargo::HitTestCell(plat::Point p) {
  if (!kCellArea.contains(p)) return kNoCell;
  return CWndTSupplys::CellFromPoint({p.x - kCellArea.left, p.y - kCellArea.top});
}

// Crates fill the cells from 0 without gaps, so a cell is filled when the list has more units than
// its index: with 5 crates, cell 4 is filled and cell 5 is not.
int32_t CDlgCargo::FilledCellAt(plat::Point p) const {
  const int32_t cell = HitTestCell(p);
  const CCargo* cargo = ShipCargo();
  if (cell == kNoCell || cargo == nullptr) return kNoCell;
  return cargo->GetList(static_cast<int>(category_)).HasMoreThan(static_cast<uint32_t>(cell)) ? cell : kNoCell;
}

// Starts a new selection. A filled cell becomes its fixed end, kept in hoverCell_, and its moving
// end, kept in lastCell_; a press on an empty cell clears the old selection.
intptr_t CDlgCargo::OnLButtonDown(uint32_t, uint32_t point) {
  selecting_ = true;
  selected_.fill(false);
  const int32_t cell = FilledCellAt({XOf(point), YOf(point)});
  if (cell != kNoCell) {
    lastCell_ = cell;
    hoverCell_ = cell;
    selected_[static_cast<size_t>(cell)] = true;
  }
  InvalidateCells();
  return 0;
}

intptr_t CDlgCargo::OnMouseMove(uint32_t, uint32_t point) {
  const int32_t cell = FilledCellAt({XOf(point), YOf(point)});
  // Empty cells are ignored, so dragging over them leaves the selection as it was.
  if (cell == kNoCell) return 0;
  if (selecting_) {
    if (cell == lastCell_ || hoverCell_ == kNoCell) return 0;
    lastCell_ = cell;
    const int32_t low = std::min(hoverCell_, cell);
    const int32_t high = std::max(hoverCell_, cell);
    // Every flag is rewritten, so the run can shrink or turn round: from a press on cell 5,
    // dragging to 2 selects 2 to 5, and then dragging to 7 selects 5 to 7.
    for (int32_t i = 0; i < kCells; ++i) selected_[static_cast<size_t>(i)] = i >= low && i <= high;
    InvalidateCells();
    return 0;
  }
  if (system().focus() != this) setFocus();
  if (cell != hoverCell_) {
    hoverCell_ = cell;
    const CCargo* cargo = ShipCargo();
    if (cargo == nullptr || !cargo->GetList(static_cast<int>(category_)).DescribeUnit(static_cast<uint32_t>(cell), tipText_))
      tipText_ = kEmptyCellTip;
    // The tip is switched off while its text changes, and only when the pointer enters another
    // filled cell. The tool's id is the cell + 1, as AddToolTips gave it.
    ToolTip().Activate(false);
    ToolTip().UpdateTipText(*this, static_cast<uint32_t>(cell + 1), tipText_);
    ToolTip().Activate(true);
    InvalidateCells();
  }
  return 0;
}

// Ends the drag but keeps the selected cells, which ThrowOverboard reads later.
intptr_t CDlgCargo::OnLButtonUp(uint32_t, uint32_t point) {
  selecting_ = false;
  dropValid_ = FilledCellAt({XOf(point), YOf(point)}) != kNoCell;
  InvalidateCells();
  return 0;
}

intptr_t CDlgCargo::OnDestroy(uint32_t, uint32_t) {
  // The tabs belong to the frame, not to this dialog, so they have to be destroyed explicitly.
  DestroyTabs();
  return 0;
}

void CDlgCargo::ThrowOverboard() {
  if (game_.IsNetworkGame()) {
    game_.Ui().seaView.ShowStatusMessage(kNoThrowInNetworkGame, kStatusTextBase);
    throw_.SetState(CPictureButton::kNormal);
    return;
  }
  // The cells that hold a crate; the handler takes them out on every peer.
  words::CargoThrow order{static_cast<uint8_t>(category_), 0};
  const CCargo* cargo = ShipCargo();
  // The test comes before the decrement, so the loop runs from kCells - 1 down to 0.
  for (int32_t cell = kCells; cell-- > 0;) {
    if (!selected_[static_cast<size_t>(cell)]) continue;
    selected_[static_cast<size_t>(cell)] = false;
    // Checked again because the list may have shrunk since the cells were selected. Each crate
    // sets the bit of its cell: cells 0 and 2 give 5.
    if (cargo != nullptr && cargo->GetList(static_cast<int>(category_)).HasMoreThan(static_cast<uint32_t>(cell)))
      order.cells |= 1u << cell;
  }
  if (order.cells != 0) {
    game_.PostGameMessage(CVM_CargoThrowOverboard(shipId_, words::EncodeCargoThrow(order)));
    InvalidateCells();
    dropValid_ = false;
    CSound splash;
    splash.SetFile(DataFolder() + kSplash, false);
    splash.PlaySoundOnce();
  } else {
    // No selected cell holds a crate, so no order is posted.
    PlayUnavailableSound();
  }
  // The press left the button in its pressed look; both outcomes end here and release it.
  throw_.SetState(CPictureButton::kNormal);
}

void CDlgCargo::OnExit() { Close(); }

void CDlgCargo::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  switch (event) {
    case CPictureButton::Event::MouseMove: TrackButtonHover(button, x, y); break;
    // A press changes only the look; the action waits for the Click event.
    case CPictureButton::Event::MouseDown: button.SetState(CPictureButton::kPressed); break;
    case CPictureButton::Event::Click:
      if (&button == &exit_) OnExit();
      else if (&button == &throw_) ThrowOverboard();
      break;
  }
}
