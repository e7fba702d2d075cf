// The ship-yard of a friendly port.
#include "windows/ShipYardDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "platform/DeviceContext.h"
#include "sim/Cargo.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "windows/TradeWithPort.h"

namespace {

// Keeps a trial copy of a ship's fittings, in which the player moves each row to another level and
// sees the price before anything is ordered. SetUp picks the ship, and ReadLevels takes its levels
// and unit costs into cells_, the grid that holds both the chosen level of each row and which
// other levels are open. A press goes through ChooseAt, which adds the price difference to
// pending_ and works out all the cells again, because every choice changes what the rest can
// afford. OnDeal posts the differences from dealt_ as orders, and Refresh later takes the real
// gold and levels back from the ship.
constexpr const char* kFolder = "Port\\Upgrade\\";
constexpr const char* kFontFace = "Times New Roman";
// 12.8 and 10.4 point, in tenths.
constexpr int16_t kNameTenths = 128;
constexpr int16_t kTextTenths = 104;
constexpr plat::ColorRef kPale = plat::rgb(203, 227, 239);
constexpr plat::ColorRef kBlack = plat::rgb(0, 0, 0);
constexpr plat::ColorRef kCostRed = plat::rgb(203, 0, 0);
// The order follows CellState, a plain and a focused picture for each state, because PaintDialog
// computes the index from the state's number.
constexpr std::array<const char*, 6> kCellPictures = {"GridCurrent.bmp",       "GridCurrentFoc.bmp",
                                                      "GridDowngradeable.bmp", "GridDowngradeableFoc.bmp",
                                                      "GridUpgradeable.bmp",   "GridUpgradeableFoc.bmp"};
constexpr std::array<const char*, 3> kPageCaptions = {"UPGRADE pg 1 of 3", "UPGRADE pg 2 of 3", "UPGRADE pg 3 of 3"};

// The cast to int16_t keeps the sign: a packed half of 0xFFFF becomes -1, not 65535, so a point
// left of or above the client area fails the grid test.
int32_t XOf(uint32_t point) { return static_cast<int16_t>(point & 0xFFFF); }
int32_t YOf(uint32_t point) { return static_cast<int16_t>(point >> 16); }

}  // namespace

// The fills are needed because the members start as zeros, and a zero cell means kCurrent. Without
// them CurrentLevel would report level 0 for every row before a ship has been read.
CDlgShipYard::CDlgShipYard(CGame& game) : CDialogBase(game.DataFolder()), game_(game) {
  opening_.fill(shipyard::kNotOffered);
  dealt_.fill(shipyard::kNotOffered);
  for (auto& row : cells_) row.fill(kNone);
}

CDlgShipYard::~CDlgShipYard() = default;

// The entries and the map are static because the caller gets a pointer that must outlive this
// call.
const plat::MessageMap* CDlgShipYard::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CDlgShipYard::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CDlgShipYard::OnMouseMove>(plat::msg::MouseMove),
  };
  static const plat::MessageMap kMap{CDialogBase::messageMap(), kEntries};
  return &kMap;
}

bool CDlgShipYard::OnInitDialog() {
  CDialogBase::OnInitDialog();
  ScaleControls();
  FitToParentClient();
  const std::string folder = DataFolder() + kFolder;
  // The background must be a member that stays in place: every label below is attached to its
  // address.
  picture_.LoadFromBaggage(folder + "BkgrndShipYard.bmp", false);
  for (size_t i = 0; i < cellPictures_.size(); ++i) cellPictures_[i].LoadFromBaggage(folder + kCellPictures[i], false);
  nameFont_ = plat::Font::createPointFont(ScaleLength(kNameTenths), kFontFace);
  textFont_ = plat::Font::createPointFont(ScaleLength(kTextTenths), kFontFace);
  for (int32_t i = 0; i < kPageRows; ++i) {
    const int32_t top = 170 + kCell * i;
    const size_t line = static_cast<size_t>(i);
    struct Label {
      CStaticNoFlicker& label;
      plat::Rect place;
      uint32_t id;
      const plat::Font& font;
      plat::ColorRef colour;
    };
    // The ids jump from 1087 to 1091 because 1088 to 1090 belong to the page button and the two
    // money captions.
    static constexpr std::array<uint32_t, kPageRows> kLevelIds = {1085, 1086, 1087, 1091, 1092, 1093, 1094, 1095, 1096, 1097};
    for (const Label& l : {Label{names_[line], {148, top, 272, top + 20}, 1075u + static_cast<uint32_t>(i), nameFont_, kPale},
                           Label{levels_[line], {276, top, 324, top + 20}, kLevelIds[line], textFont_, kBlack},
                           Label{costs_[line], {451, top, 499, top + 20}, 1098u + static_cast<uint32_t>(i), textFont_, kCostRed}}) {
      l.label.Create(*this, l.place, l.id);
      l.label.SetFont(l.font);
      l.label.Attach(&picture_, l.place, l.colour, CStaticNoFlicker::kRight);
    }
  }
  // Rectangles, ids and money_ share one order: gold caption, gold, cost caption, pending sum.
  // ShowMoney relies on these indices.
  static constexpr std::array<plat::Rect, 4> kMoneyRects = {
      plat::Rect{20, 420, 140, 444}, plat::Rect{20, 452, 140, 476}, plat::Rect{144, 420, 264, 444}, plat::Rect{144, 452, 264, 476}};
  static constexpr std::array<uint32_t, 4> kMoneyIds = {kControlGoldCaption, kControlGold, kControlCostCaption, kControlPending};
  for (size_t i = 0; i < money_.size(); ++i) {
    money_[i].Create(*this, kMoneyRects[i], kMoneyIds[i]);
    money_[i].SetFont(nameFont_);
    money_[i].Attach(&picture_, kMoneyRects[i], kPale, CStaticNoFlicker::kCentre);
  }
  money_[0].SetText("Total Gold");
  pageButton_.Create(*this, kPageRect, kControlPage);
  back_.Create(*this, kBackRect, kControlBackToTrade);
  deal_.Create(*this, kDealRect, kControlDeal);
  for (auto [button, name] : {std::pair{&pageButton_, "butUpgrade"}, std::pair{&back_, "butTrade"}, std::pair{&deal_, "butDeal"}}) {
    const std::string base = folder + name;
    SetButtonPictures(*button, base + ".bmp", base + "Foc.bmp", base + "Dep.bmp");
  }
  ShowMoney();
  return true;
}

// Looks the ship up by id on each call instead of keeping a pointer. The result is null before
// SetUp has found a ship, when the id finds no mobile, or when the mobile is not a sailing ship,
// so callers must test it.
CMobileWithSails* CDlgShipYard::Ship() const {
  CMobileObject* mobile = shipId_ == 0xFFFF ? nullptr : game_.GetMobileById(shipId_);
  return mobile != nullptr ? mobile->AsSailingShip() : nullptr;
}

// The order matters: gold_ is set before ReadLevels, since SetRowLevel measures upgrades against
// it, and ShowPage comes last because it copies the finished cells into the labels. With no ship
// the rows stay not offered.
void CDlgShipYard::SetUp(CPort* port, CLaunch* launch) {
  if (port != nullptr) CDlgTradeWithPort::DrawNationality(game_, DataFolder(), port->GetNation(), picture_);
  // The ship being fitted is the launch's mother ship; without a launch, the player's own.
  CMobileWithSails* ship = launch != nullptr ? launch->GetMotherShip() : game_.PlayerSailShip();
  if (ship == nullptr) return;
  shipId_ = ship->GetId();
  gold_ = ship->GetCargo() != nullptr ? ship->GetCargo()->GetGold() : 0;
  ReadLevels(true);
  ShowMoney();
  ShowPage(0);
}

void CDlgShipYard::ReadLevels(bool opening) {
  const CMobileWithSails* ship = Ship();
  if (ship == nullptr) return;
  reading_ = shipyard::Read(*ship);
  dealt_ = reading_.level;
  // Kept quirk: only the repair rows' opening levels are read again after a Deal, so the cost
  // column goes on showing the change from the levels the ship had when the yard opened.
  for (int32_t row = 0; row < shipyard::kRowSlots; ++row)
    if (opening || row < shipyard::kRepairRows) opening_[static_cast<size_t>(row)] = reading_.level[static_cast<size_t>(row)];
  // Puts every row back to the ship's own level, so choices not yet paid for are dropped from the
  // grid. reading_ must already be filled, as SetRowLevel takes the unit costs from it.
  for (int32_t row = 0; row < shipyard::kRowSlots; ++row) SetRowLevel(row, reading_.level[static_cast<size_t>(row)]);
}

// The chosen level is stored nowhere else: it is the position of the row's one kCurrent cell.
int32_t CDlgShipYard::CurrentLevel(int32_t row) const {
  for (int32_t k = 0; k < kLevels; ++k)
    if (cells_[static_cast<size_t>(row)][static_cast<size_t>(k)] == kCurrent) return k;
  return shipyard::kNotOffered;
}

// Rebuilds one row around its chosen level. Call it again whenever gold_ or pending_ changes, or
// the cells will offer upgrades by an old budget.
void CDlgShipYard::SetRowLevel(int32_t row, int32_t level) {
  auto& cells = cells_[static_cast<size_t>(row)];
  if (level == shipyard::kNotOffered) {
    cells.fill(kNone);
    return;
  }
  // pending_ is negative while upgrades are owed, so the sum is what is left to spend: 500 gold
  // with -200 pending leaves 300.
  const int64_t budget = static_cast<int64_t>(gold_) + pending_;
  const int64_t unit = reading_.unitCost[static_cast<size_t>(row)];
  int64_t running = 0;
  for (int32_t k = 0; k < kLevels; ++k) {
    CellState& cell = cells[static_cast<size_t>(k)];
    if (k == level) {
      cell = kCurrent;
    } else if (k > level) {
      // Reaching level k costs the unit times k on top of all the steps before it. With unit 100,
      // level 1 and a budget of 450, level 2 costs 200 and is offered; level 3 brings the sum to
      // 500 and is not, nor is level 4 at 900.
      running += unit * k;
      cell = running <= budget ? kUp : kNone;
    } else {
      // A switch row has no steps in between, so the only lower cell it offers is kOff.
      cell = shipyard::IsSwitchRow(row) && k != shipyard::kOff ? kNone : kDown;
    }
  }
}

// Keeps a copy of the text beside the label, which the text accessors return.
void CDlgShipYard::SetLabel(CStaticNoFlicker& label, std::string& shown, const std::string& text) {
  shown = text;
  label.SetText(text);
}

void CDlgShipYard::ShowRow(int32_t row) {
  const size_t line = static_cast<size_t>(row % kPageRows);
  // A label shows a doubled ampersand as one.
  std::string name = shipyard::Row(row).name;
  if (const size_t at = name.find("&&"); at != std::string::npos) name.erase(at, 1);
  SetLabel(names_[line], nameTexts_[line], name);
  const int32_t level = CurrentLevel(row);
  std::string text;
  if (row < shipyard::kRepairRows) {
    // A repair row shows the integrity the chosen level would give, each level removing a quarter
    // of the damage. Damage 0.4 at level 1 leaves 0.75 * 0.4 = 0.3, shown as 70/100. A row at the
    // top level or not offered shows 100/100.
    int32_t integrity = 100;
    if (level != shipyard::kNotOffered && level != shipyard::kTopLevel)
      integrity = 100 - static_cast<int32_t>(std::floor(0.5 + (1.0 - 0.25 * level) * reading_.damage[static_cast<size_t>(row)] * 100.0));
    text = std::to_string(integrity) + "/100";
  } else if (level == shipyard::kTopLevel) {
    text = "MAX";
  } else if (level == 0) {
    text = "MIN";
  }
  SetLabel(levels_[line], levelTexts_[line], text);
  // Priced from the opening level, not from the last choice, so the column shows the row's whole
  // change, while pending_ adds up single steps.
  const std::string cost =
      level == shipyard::kNotOffered
          ? std::string()
          : std::to_string(shipyard::ChangeOf(reading_.unitCost[static_cast<size_t>(row)], opening_[static_cast<size_t>(row)], level));
  SetLabel(costs_[line], costTexts_[line], cost);
}

// A page number out of range falls back to the first page.
void CDlgShipYard::ShowPage(int32_t page) {
  if (page < 0 || page >= kPages) page = 0;
  page_ = page;
  pageCaption_ = kPageCaptions[static_cast<size_t>(page)];
  for (int32_t line = 0; line < kPageRows; ++line) {
    const int32_t row = page * kPageRows + line;
    if (row < shipyard::kRows) {
      ShowRow(row);
      continue;
    }
    // The last page has rows 20 to 22 only; its other lines are blanked so that the previous
    // page's texts do not remain.
    const size_t l = static_cast<size_t>(line);
    SetLabel(names_[l], nameTexts_[l], "");
    SetLabel(levels_[l], levelTexts_[l], "");
    SetLabel(costs_[l], costTexts_[l], "");
  }
  if (exists()) invalidate();
}

void CDlgShipYard::ShowMoney() {
  money_[1].SetText(std::to_string(gold_));
  // The sum is shown without its sign, and the caption tells the direction: -250 reads as an
  // upgrade cost of 250, +250 as a refund of 250.
  money_[3].SetText(std::to_string(std::llabs(pending_)));
  costCaption_ = pending_ > 0 ? "Refund" : "Upgrade Cost";
  money_[2].SetText(costCaption_);
}

plat::Point CDlgShipYard::CellCentre(int32_t line, int32_t level) {
  return {kGridRect.left + kCell * level + kCell / 2, kGridRect.top + kCell * line + kCell / 2};
}

// Turns the point into a level and an absolute row. On page 1, (380, 200) gives level 52 / 24 = 2
// and row 32 / 24 + 10 = 11.
void CDlgShipYard::ChooseAt(plat::Point p) {
  if (!kGridRect.contains(p)) return;
  const int32_t level = (p.x - kGridRect.left) / kCell;
  const int32_t row = (p.y - kGridRect.top) / kCell + kPageRows * page_;
  if (row >= shipyard::kRows) return;
  const CellState state = cells_[static_cast<size_t>(row)][static_cast<size_t>(level)];
  // Only kDown and kUp cells can be chosen, which is how the budget set by SetRowLevel is
  // enforced.
  if (state == kCurrent || state == kNone) return;
  // The old level must be read and pending_ updated before the cells are rebuilt, since the
  // rebuild moves the current cell and measures against the new budget.
  const int32_t current = CurrentLevel(row);
  pending_ += shipyard::ChangeOf(reading_.unitCost[static_cast<size_t>(row)], current, level);
  ShowMoney();
  // The budget has changed: every row is offered again.
  for (int32_t r = 0; r < shipyard::kRowSlots; ++r) SetRowLevel(r, r == row ? level : CurrentLevel(r));
  ShowPage(page_);
}

intptr_t CDlgShipYard::OnLButtonDown(uint32_t, uint32_t point) {
  ChooseAt({XOf(point), YOf(point)});
  return 0;
}

intptr_t CDlgShipYard::OnMouseMove(uint32_t, uint32_t point) {
  const plat::Point p{XOf(point), YOf(point)};
  int32_t row = -1;
  int32_t level = -1;
  if (kGridRect.contains(p)) {
    level = (p.x - kGridRect.left) / kCell;
    row = (p.y - kGridRect.top) / kCell + kPageRows * page_;
  }
  // Repaints only when the pointer enters another cell, not on every move. Outside the grid both
  // values are -1, which matches no cell and clears the highlight.
  if (row == hoverRow_ && level == hoverLevel_) return 0;
  hoverRow_ = row;
  hoverLevel_ = level;
  invalidate();
  return 0;
}

void CDlgShipYard::PaintDialog(plat::DeviceContext& dc) {
  if (picture_.bits() != nullptr) picture_.BltToDC(dc, rect().width(), rect().height(), 0, 0, 0, 0);
  for (int32_t line = 0; line < kPageRows; ++line) {
    const int32_t row = page_ * kPageRows + line;
    if (row >= shipyard::kRows) break;
    for (int32_t k = 0; k < kLevels; ++k) {
      const CellState state = cells_[static_cast<size_t>(row)][static_cast<size_t>(k)];
      // This skip also guards the index below: kNone is 3 and would give frame 6, past the six
      // pictures.
      if (state == kNone) continue;
      // A hovered kUp cell gives 2 * 2 + 1 = 5, the focused upgrade picture.
      const size_t frame = 2u * state + (row == hoverRow_ && k == hoverLevel_ ? 1u : 0u);
      const CDib& cell = cellPictures_[frame];
      if (cell.bits() != nullptr)
        cell.BltToDC(dc, kCell, kCell, 0, 0, kGridRect.left + kCell * k, kGridRect.top + kCell * line);
    }
  }
}

void CDlgShipYard::OnNextPage() {
  PlayClickSound(pageButton_.GetState());
  ShowPage((page_ + 1) % kPages);
}

// Posts the choices and settles the shown money at once, without waiting for the ship to change.
// dealt_ is left alone here; ReadLevels renews it when Refresh runs.
void CDlgShipYard::OnDeal() {
  PlayClickSound(deal_.GetState());
  // One order a page that changed; the handler prices each from the ship as it then is.
  bool sent = false;
  for (int32_t page = 0; page < kPages; ++page) {
    words::ShipYardOrder order;
    order.page = static_cast<uint8_t>(page);
    bool changed = false;
    for (uint32_t i = 0; i < words::kYardPageRows; ++i) {
      const int32_t row = page * kPageRows + static_cast<int32_t>(i);
      if (row >= shipyard::kRows) break;
      const int32_t level = CurrentLevel(row);
      // Rows that are not offered or unchanged keep the order's default entry, and a page with
      // only such rows sends nothing.
      if (level == shipyard::kNotOffered || level == dealt_[static_cast<size_t>(row)]) continue;
      order.levels[i] = static_cast<uint8_t>(level);
      changed = true;
    }
    if (!changed) continue;
    game_.PostGameMessage(CVM_ShipYardOrder(shipId_, words::EncodeShipYardOrder(order)));
    sent = true;
  }
  // An estimate until Refresh reads the cargo: 1000 gold with -300 pending shows 700. The sum is
  // done in 64 bits and held at zero, because gold_ is unsigned and would wrap.
  gold_ = static_cast<uint32_t>(std::max<int64_t>(0, static_cast<int64_t>(gold_) + pending_));
  pending_ = 0;
  dealSent_ = sent;
  ShowMoney();
}

// Ignores changes to any ship but the one being fitted.
void CDlgShipYard::Refresh(uint32_t mobileId) {
  CMobileWithSails* ship = Ship();
  if (ship == nullptr || mobileId != shipId_) return;
  if (ship->GetCargo() != nullptr) gold_ = ship->GetCargo()->GetGold();
  // After a Deal the levels are the ship's again (an order refused shows as it stayed); choices
  // not yet paid for stay pending otherwise.
  if (dealSent_) {
    // Cleared at once so that later cargo changes take the other branch and keep the player's new
    // choices.
    dealSent_ = false;
    ReadLevels(false);
  } else {
    // Each row keeps its chosen level, but its upgrade cells are worked out again from the new
    // gold.
    for (int32_t r = 0; r < shipyard::kRowSlots; ++r) SetRowLevel(r, CurrentLevel(r));
  }
  ShowMoney();
  ShowPage(page_);
}

void CDlgShipYard::OnBackToTrade() {
  PlayClickSound(back_.GetState());
  game_.OpenTradeWithPort(nullptr, nullptr);
  // The window is tested after the call, since opening the trade dialog may have closed this one.
  if (exists()) back_.SetState(CPictureButton::kNormal);
}

void CDlgShipYard::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  switch (event) {
    case CPictureButton::Event::MouseMove: TrackButtonHover(button, x, y); break;
    case CPictureButton::Event::MouseDown: button.SetState(CPictureButton::kPressed); break;
    case CPictureButton::Event::Click:
      if (&button == &pageButton_) OnNextPage();
      else if (&button == &deal_) OnDeal();
      else if (&button == &back_) OnBackToTrade();
      // The reset comes after the handler, which passes the button's state to the click sound, and
      // needs the window to be still there.
      if (exists()) button.SetState(CPictureButton::kNormal);
      break;
  }
}
