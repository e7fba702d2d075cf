// The common screen of the three exchanges: its controls, the moving rule of the four grids and
// the cash balance that settles the difference of the two sides.
#include "windows/TradeDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/TradeRules.h"
#include "platform/DeviceContext.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/MobileObject.h"
#include "sim/Port.h"
#include "sim/SimHost.h"
#include "windows/RadarWnd.h"

namespace {

// Builds the exchange screen, checks each move of a unit between the grids and keeps both sides
// equal in value with cash. A move runs through MoveGoods: CheckRoom tests the space, AddToTotal
// books the price, UpdateBalance settles again, and the unit joins the opposite grid.
// UpdateBalance drives both the labels and the Deal button. The grids exist from the constructor,
// but their windows, the tabs and the fonts come from OnInitDialog. SetUpPlayerSide needs the
// player ship id and loads the cash that the balance works on. OnDeal and Leave both end at the
// sea view.
constexpr const char* kTradeFolder = "Port\\Trade\\";
constexpr const char* kFace = "Times New Roman";
constexpr int32_t kLargePoints = 220;
constexpr int32_t kMediumPoints = 200;
constexpr int32_t kSmallPoints = 100;
// Goes through ScaleLength before the font is made, while the three sizes above are used as they
// stand.
constexpr int16_t kLabelPoints = 170;
constexpr plat::ColorRef kLabelColour = plat::rgb(255, 255, 0);

// Units of these two kinds are limited by the number of men on the receiving side, not by cargo
// units; see CheckRoom.
constexpr uint32_t kSailorsKind = 28;
constexpr uint32_t kLandLubbersKind = 29;
bool IsPeopleKind(uint32_t kind) { return kind == kSailorsKind || kind == kLandLubbersKind; }

// The grids' places: player's hold, player's offer, partner's hold (a port's is taller),
// partner's offer.
constexpr plat::Rect kPlayerHoldRect{0, 192, 128, 416};
constexpr plat::Rect kPlayerOfferRect{184, 136, 312, 392};
constexpr plat::Rect kPortHoldRect{512, 192, 640, 480};
constexpr plat::Rect kShipHoldRect{512, 192, 640, 416};
constexpr plat::Rect kPartnerOfferRect{328, 136, 456, 392};

constexpr plat::Rect kDealRect{272, 416, 272 + 96, 416 + 64};
constexpr plat::Rect kLeaveRect{0, 128, 128, 128 + 64};
// The tab columns fill the gaps beside the holds: the left one starts at 128 where the player's
// hold ends, and the right one ends at 480 + 32 = 512 where the partner's hold begins.
constexpr int32_t kLeftTabX = 128;
constexpr int32_t kRightTabX = 480;
constexpr int32_t kTabTop = 192;
constexpr int32_t kTab = 32;

// The five labels in the order of the shown numbers: partner total, player total, player cash,
// cash the player pays, cash the partner pays.
struct LabelPlace {
  uint32_t id;
  plat::Rect rect;
};
// The order is shared with labels_ and with the values in ShowBalance, which are matched by index.
// Moving an entry here alone would put a number on the wrong label.
constexpr std::array<LabelPlace, 5> kLabels = {{
    {CDlgTrade::kControlPartnerTotal, {374, 452, 374 + 134, 452 + 24}},
    {CDlgTrade::kControlPlayerTotal, {134, 452, 134 + 134, 452 + 24}},
    {CDlgTrade::kControlPlayerCash, {6, 420, 6 + 118, 420 + 24}},
    {CDlgTrade::kControlPlayerPays, {134, 420, 134 + 134, 420 + 24}},
    {CDlgTrade::kControlPartnerPays, {374, 420, 374 + 134, 420 + 24}},
}};

// The flag strip's column of each nation's flag.
constexpr std::array<int32_t, 14> kFlagColumn = {0, 10, 4, 4, 3, 7, 9, 8, 6, 1, 5, 2, 0, 0};
constexpr int32_t kFlagWidth = 48;
constexpr int32_t kFlagHeight = 32;

// A unit value as whole gold: to the nearest, halves away from zero; not-a-number is 0.
int64_t RoundedValue(float value) {
  // Infinities give 0 as well. Finite values are held within plus or minus the u32 maximum before
  // rounding, so the cast to 64 bits cannot overflow; 2.5 becomes 3 and -2.5 becomes -3.
  const double v = static_cast<double>(value);
  if (!std::isfinite(v)) return 0;
  constexpr double kMost = static_cast<double>(std::numeric_limits<uint32_t>::max());
  return static_cast<int64_t>(std::round(std::clamp(v, -kMost, kMost)));
}


// Subtraction that stops at 0: Less(8, 5) is 3 and Less(5, 8) is 0.
uint32_t Less(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

}  // namespace

// The player's grids have the fixed modes 0 and 1, and only the partner's modes vary. All four
// pointers are set here and not replaced later, which is why the other methods use them without a
// null test.
CDlgTrade::CDlgTrade(CGame& game, int32_t partnerHoldMode, int32_t partnerOfferMode)
    : CDialogBase(game.DataFolder()), game_(game) {
  grids_[kPlayerHold] = std::make_unique<CWndTSupplys>(*this, 0);
  grids_[kPlayerOffer] = std::make_unique<CWndTSupplys>(*this, 1);
  grids_[kPartnerHold] = std::make_unique<CWndTSupplys>(*this, partnerHoldMode);
  grids_[kPartnerOffer] = std::make_unique<CWndTSupplys>(*this, partnerOfferMode);
}

CDlgTrade::~CDlgTrade() = default;

// --- Set-up ------------------------------------------------------------------------------------

bool CDlgTrade::OnInitDialog() {
  CDialogBase::OnInitDialog();
  FitToParentClient();
  // The picture must exist before the labels attach to it and before backdrops, flags or the radar
  // are drawn into it.
  picture_.Create(kLaidOutWidth, kLaidOutHeight);
  picture_.SelectIntoMemoryDC();
  deal_.Create(*this, kDealRect, kControlDeal);
  leave_.Create(*this, kLeaveRect, kControlLeave);
  const std::string folder = DataFolder() + kTradeFolder;
  SetButtonPictures(leave_, folder + "ButSail.bmp", folder + "ButSailFoc.bmp", folder + "ButSailDep.bmp");
  icons_.Load(DataFolder());
  // The hold's mode picks its rectangle: mode 2 gets the one 288 high, other modes the one 224
  // high.
  const bool portHold = grids_[kPartnerHold]->Mode() == 2;
  grids_[kPlayerHold]->Create(*this, kPlayerHoldRect, kControlPlayerHold);
  grids_[kPlayerOffer]->Create(*this, kPlayerOfferRect, kControlPlayerOffer);
  grids_[kPartnerHold]->Create(*this, portHold ? kPortHoldRect : kShipHoldRect, kControlPartnerHold);
  grids_[kPartnerOffer]->Create(*this, kPartnerOfferRect, kControlPartnerOffer);
  // The tabs' three looks, one strip each of five 32 x 32 frames.
  CDib normal, hover, pressed;
  normal.LoadFromBaggage(folder + "sidetabs.BMP", false);
  hover.LoadFromBaggage(folder + "sidetabslit.BMP", false);
  pressed.LoadFromBaggage(folder + "sidetabsin.BMP", false);
  for (uint32_t row = 0; row < kCategories; ++row) {
    for (bool right : {false, true}) {
      CPictureButton& tab = Tab(row, right);
      const int32_t x = right ? kRightTabX : kLeftTabX;
      const int32_t y = kTabTop + kTab * static_cast<int32_t>(row);
      // The ids are looked up by row because the right-hand ones do not run in sequence.
      tab.Create(*this, {x, y, x + kTab, y + kTab}, (right ? kControlRightTabs : kControlLeftTabs)[row]);
      std::array<std::shared_ptr<CDib>, 3> looks;
      const std::array<const CDib*, 3> strips = {&normal, &hover, &pressed};
      for (size_t i = 0; i < looks.size(); ++i) {
        // Each tab owns 32 x 32 copies of its frames, so the strips can go when this method ends.
        // Row 3, for example, copies from x = 96 and sits at y = 192 + 96 = 288. A strip that did
        // not load is skipped and the look keeps what Create gave it.
        looks[i] = std::make_shared<CDib>();
        looks[i]->Create(kTab, kTab);
        if (strips[i]->bits() != nullptr) strips[i]->CopyTo(*looks[i], kTab, kTab, kTab * row, 0, 0, 0);
      }
      tab.SetPictures(looks[0], looks[1], looks[2]);
      tab.SetState(CPictureButton::kNormal);
    }
  }
  for (uint32_t row = 0; row < kCategories; ++row) ToolTip().AddTool(Tab(row, false), kCategoryTips[row]);
  ToolTip().AddTool(deal_, "Buy, Sell and/or Trade");
  // Comes after all the buttons and grids are created, so that they are there to be scaled.
  ScaleControls();
  // Needs the tabs and grids made above. It is silent because no click caused it.
  SelectCategory(0, false);
  largeFont_ = plat::Font::createPointFont(kLargePoints, kFace);
  mediumFont_ = plat::Font::createPointFont(kMediumPoints, kFace);
  smallFont_ = plat::Font::createPointFont(kSmallPoints, kFace);
  return true;
}

// Looks the ship up by id on each call instead of keeping a pointer, so callers must handle null
// whenever the id no longer names a mobile.
CMobileObject* CDlgTrade::PlayerShip() const {
  return playerShipId_ == kNoShip ? nullptr : game_.GetMobileById(playerShipId_);
}

const CCargo* CDlgTrade::GetPlayerCargo() const {
  const CMobileObject* ship = PlayerShip();
  return ship != nullptr ? ship->GetCargo() : nullptr;
}

int32_t CDlgTrade::GetPlayerNation() const {
  const CMobileObject* ship = PlayerShip();
  return ship != nullptr ? ship->GetNation() : 0;
}

// Run after OnInitDialog, since it fills the icons, grids and labels prepared there. The cash is a
// working copy of the cargo's gold, which UpdateBalance then changes without touching the ship.
void CDlgTrade::SetUpPlayerSide(const CPort* pricingPort) {
  pricingPort_ = pricingPort;
  // A player ship id that names no mobile leaves the player's grids empty and the cash 0.
  if (CMobileObject* ship = PlayerShip()) {
    const CCargo* cargo = ship->GetCargo();
    playerCash_ = cargo != nullptr ? cargo->GetGold() : 0;
    playerCapacity_ = GetCargoCapacity(static_cast<uint32_t>(ship->GetClassCode()));
    const CCrewMobileObject* crew = ship->GetCrew();
    // A ship without crew data counts as 0 men with a limit of 0, so CheckRoom lets no sailors or
    // land lubbers come over to it. The offer grid has no limit of its own; the receiving hold's
    // limit applies.
    grids_[kPlayerHold]->SetContents(&icons_, crew != nullptr ? crew->GetMen() : 0, crew != nullptr ? crew->GetCapacity() : 0);
    grids_[kPlayerOffer]->SetContents(&icons_, 0, kNoCrewLimit);
  }
  PlaceBalanceLabels();
  AddLabelTip(kControlPlayerCash, "Your gold pieces");
  AddLabelTip(kControlPlayerPays, "Amount you need to pay");
  AddLabelTip(kControlPlayerTotal, "Total value of your goods and cash");
}

// The tip is tied to the label's rectangle on the dialog, not to the label's window. An id that is
// not in kLabels adds nothing.
void CDlgTrade::AddLabelTip(uint32_t id, const std::string& text) {
  for (const LabelPlace& place : kLabels)
    if (place.id == id) ToolTip().AddTool(*this, id, place.rect, text);
}

void CDlgTrade::SetPartnerTips(const std::string& tabPrefix, const std::string& deal, const std::string& partnerPays,
                               const std::string& partnerTotal) {
  for (uint32_t row = 0; row < kCategories; ++row) ToolTip().AddTool(Tab(row, true), tabPrefix + kCategoryTips[row]);
  ToolTip().AddTool(deal_, deal);
  AddLabelTip(kControlPartnerPays, partnerPays);
  AddLabelTip(kControlPartnerTotal, partnerTotal);
}

void CDlgTrade::FillPartnerSide(uint32_t crewAboard, uint32_t crewLimit) {
  grids_[kPartnerHold]->SetContents(&icons_, crewAboard, crewLimit);
  grids_[kPartnerOffer]->SetContents(&icons_, 0, kNoCrewLimit);
  // Applies the selected category to the new contents, so the hold agrees with the latched tabs.
  grids_[kPartnerHold]->ShowCategory(category_);
}

// Can run more than once: a label that exists keeps its window and only takes the font, place and
// colour again.
void CDlgTrade::PlaceBalanceLabels() {
  labelFont_ = plat::Font::createPointFont(ScaleLength(kLabelPoints), kFace);
  for (size_t i = 0; i < labels_.size(); ++i) {
    CStaticNoFlicker& label = labels_[i];
    if (!label.exists()) label.Create(*this, kLabels[i].rect, kLabels[i].id);
    label.SetFont(labelFont_);
    label.Attach(&picture_, kLabels[i].rect, kLabelColour, CStaticNoFlicker::kLeft);
  }
  ShowBalance();
}

// On failure the picture keeps its old content and false is returned. Only the part within the
// laid-out size is copied, and a smaller image leaves the rest as it was. Flags drawn earlier in
// the copied area are overwritten, so the backdrop has to come first.
bool CDlgTrade::LoadPicture(const std::string& path) {
  CDib loaded;
  if (!loaded.LoadFromBaggage(DataFolder() + path, false) || loaded.bits() == nullptr) return false;
  loaded.CopyTo(picture_, std::min<uint32_t>(loaded.width(), kLaidOutWidth), std::min<uint32_t>(loaded.rows(), kLaidOutHeight),
                0, 0, 0, 0);
  return true;
}

void CDlgTrade::DrawFlag(int32_t nation, int32_t x, int32_t y) {
  // Nations outside 0 to 13 have no entry in the table and draw nothing.
  if (nation < 0 || nation >= static_cast<int32_t>(kFlagColumn.size())) return;
  CDib strip;
  if (!strip.LoadFromBaggage(DataFolder() + kTradeFolder + "flagicons.bmp", false) || strip.bits() == nullptr) return;
  const auto column = static_cast<uint32_t>(kFlagColumn[static_cast<size_t>(nation)]);
  // The column selects a 48-pixel step in the strip: nation 5 has column 7, so its flag is read
  // from x = 336.
  strip.CopyTo(picture_, kFlagWidth, kFlagHeight, kFlagWidth * column, 0, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

void CDlgTrade::DrawCaption(plat::DeviceContext& dc, const std::string& text, const plat::Rect& box, bool large,
                            plat::ColorRef colour) {
  dc.setBkMode(plat::BkMode::Transparent);
  dc.selectFont(large ? largeFont_ : mediumFont_);
  dc.setTextColor(colour);
  dc.drawText(text, box, plat::dt::Center | plat::dt::WordBreak);
}

void CDlgTrade::PaintDialog(plat::DeviceContext& dc) {
  if (picture_.bits() != nullptr) picture_.BltToDC(dc, kLaidOutWidth, kLaidOutHeight, 0, 0, 0, 0);
}

void CDlgTrade::DrawRadar(CRadarWnd& radar) { radar.Draw(picture_, nullptr, nullptr); }

// --- Moving goods ------------------------------------------------------------------------------

int64_t CDlgTrade::PlayerPrice(const CSupplyBox& unit) const {
  return pricingPort_ != nullptr ? pricingPort_->GetBuyingPrice(unit.kind) : 0;
}

// The port's selling price is used only for modes 4 and 5 with a pricing port. Modes 2 and 3 use
// the unit's own value even when a port is set, as do 4 and 5 without one.
int64_t CDlgTrade::PartnerPrice(int32_t mode, const CSupplyBox& unit) const {
  const bool shipSide = mode == 4 || mode == 5;
  if (pricingPort_ != nullptr && shipSide) return pricingPort_->GetSellingPrice(unit.kind);
  return RoundedValue(unit.value);
}

bool CDlgTrade::AddToTotal(uint32_t& total, int64_t amount) {
  // False tells MoveGoods that nothing was booked and no new settlement is needed. A total above 0
  // still accepts a larger deduction: 5 with -8 becomes 0 and returns true.
  if (total == 0 && amount < 0) return false;
  // Made safe: a total stays within 0 and the u32 range rather than wrapping.
  const int64_t sum = static_cast<int64_t>(total) + amount;
  total = static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<uint32_t>::max()));
  return true;
}

// Tests whether the receiving side could hold the goods after the deal, so it adds what is already
// offered to what is aboard. Goods are counted per category, people by the men in their units.
bool CDlgTrade::CheckRoom(int32_t mode, const CSupplyBox& unit) const {
  const uint32_t cat = unit.category;
  const CWndTSupplys& playerHold = *grids_[kPlayerHold];
  const CWndTSupplys& playerOffer = *grids_[kPlayerOffer];
  const CWndTSupplys& partnerHold = *grids_[kPartnerHold];
  const CWndTSupplys& partnerOffer = *grids_[kPartnerOffer];
  // One box may stand for several men, so its contents are multiplied by its count, in 64 bits to
  // avoid overflow.
  const uint64_t men = static_cast<uint64_t>(unit.contents) * unit.count;
  // Sums in 64 bits: a port's side has a capacity of the whole u32 range.
  switch (mode) {
    case 0:
      if (playerOffer.GetListCategoryUnits(cat) >= playerOffer.GetCapacity()) return false;
      // The men being moved are part of the sum, so reaching the limit exactly is allowed: 40
      // aboard, 10 offered and 5 moving fit a limit of 55, but 6 moving do not.
      if (IsPeopleKind(unit.kind))
        return uint64_t{playerOffer.GetCrewInGrid()} + partnerHold.CrewAboard() + men <= partnerHold.CrewLimit();
      // The moving unit is not in the sum, so the strict comparison keeps a place for it. With a
      // capacity of 10, 6 aboard and 3 offered pass (9 < 10), while 6 and 4 do not. This counts on
      // the box being one unit.
      return uint64_t{partnerHold.GetCargoCategoryUnits(cat)} + playerOffer.GetListCategoryUnits(cat) < GetPartnerCapacity();
    case 1:
      // Taking a unit back also needs room, because the partner's offer has a claim on the same
      // hold. With a capacity of 10, 7 in the hold and 3 offered by the partner, the unit must
      // stay in the offer until the partner's offer shrinks.
      return uint64_t{partnerOffer.GetListCategoryUnits(cat)} + playerHold.GetCargoCategoryUnits(cat) < GetPlayerCapacity();
    case 2:
    case 4:
      if (partnerOffer.GetListCategoryUnits(cat) >= partnerOffer.GetCapacity()) return false;
      if (IsPeopleKind(unit.kind))
        return uint64_t{partnerOffer.GetCrewInGrid()} + playerHold.CrewAboard() + men <= playerHold.CrewLimit();
      return uint64_t{playerHold.GetCargoCategoryUnits(cat)} + partnerOffer.GetListCategoryUnits(cat) < GetPlayerCapacity();
    case 3:
    case 5:
      return uint64_t{playerOffer.GetListCategoryUnits(cat)} + partnerHold.GetCargoCategoryUnits(cat) < GetPartnerCapacity();
    default: return false;
  }
}

// Even modes move a unit into an offer and raise that side's total; odd modes take it back and
// lower it. Modes above 5 are refused here. The result follows CheckRoom alone, so a move without
// a booked price still returns true. The unit is only added to its destination here, not taken
// from the source grid.
bool CDlgTrade::MoveGoods(int32_t mode, const CSupplyBox& unit) {
  if (mode < 0 || mode > 5 || !CheckRoom(mode, unit)) return false;
  bool added = false;
  switch (mode) {
    case 0:
      // Without a pricing port the player's goods change no total, and the balance is left as it
      // is.
      if (pricingPort_ != nullptr) added = AddToTotal(playerTotal_, PlayerPrice(unit));
      break;
    case 1:
      if (pricingPort_ != nullptr) added = AddToTotal(playerTotal_, -PlayerPrice(unit));
      break;
    case 2:
    case 4: added = AddToTotal(partnerTotal_, PartnerPrice(mode, unit)); break;
    default: added = AddToTotal(partnerTotal_, -PartnerPrice(mode, unit)); break;
  }
  // The totals still contain the previous cash settlement at this point; UpdateBalance takes it
  // out before it compares the sides.
  if (added) UpdateBalance();
  // Each grid sends to the one opposite: a hold to its offer, an offer back to its hold.
  static constexpr std::array<Grid, 6> kDestination = {kPlayerOffer, kPlayerHold, kPartnerOffer,
                                                       kPartnerHold, kPartnerOffer, kPartnerHold};
  grids_[kDestination[static_cast<size_t>(mode)]]->AddBox(unit);
  return true;
}

// --- The balance -------------------------------------------------------------------------------

void CDlgTrade::UpdateBalance() {
  // The previous settlement undone first. Made safe: a total that moves took below what was
  // settled on it comes back to 0 rather than wrapping.
  partnerTotal_ = Less(partnerTotal_, partnerPays_);
  partnerPays_ = 0;
  playerTotal_ = Less(playerTotal_, playerPays_);
  playerCash_ += playerPays_;
  playerPays_ = 0;
  const uint32_t a = playerTotal_;
  const uint32_t b = partnerTotal_;
  bool enable = false;
  // With nothing of value on either side there is no deal to make.
  if (a == 0 && b == 0) {
    enable = false;
  } else if (a >= b) {
    if (a > b) {
      // The player's side is worth more, so the partner adds cash: 150 against 100 makes the
      // partner pay 50 and lifts its total to 150.
      partnerPays_ = a - b;
      partnerTotal_ = a;
    }
    enable = true;
  } else if (playerCash_ < b - a) {
    // The cash cannot cover the gap. With 100 against 150 and 30 in cash, all 30 is put in, the
    // player's total shows 130 and Deal stays disabled.
    playerPays_ = playerCash_;
    playerCash_ = 0;
    playerTotal_ += playerPays_;
  } else {
    // With 100 against 150 and 80 in cash, the player pays 50, keeps 30 and both totals stand at
    // 150.
    playerPays_ = b - a;
    playerCash_ -= b - a;
    playerTotal_ = b;
    enable = true;
  }
  EnableDeal(enable);
  ShowBalance();
}

void CDlgTrade::EnableDeal(bool enabled) {
  // Does nothing when the state is unchanged, so a balance update does not reset the button's look
  // while it is hovered or pressed.
  if (!deal_.exists() || deal_.isEnabled() == enabled) return;
  deal_.enable(enabled);
  // The looks come from LoadDealPictures and are null pointers until it has run.
  if (enabled) deal_.SetPictures(dealLooks_[0], dealLooks_[1], dealLooks_[2]);
  else deal_.SetPictures(dealDisabled_, nullptr, nullptr);
  deal_.SetState(CPictureButton::kNormal);
}

void CDlgTrade::ResetBalance() {
  const CCargo* cargo = GetPlayerCargo();
  // Without a cargo to read the gold from, the whole balance stays as it was.
  if (cargo == nullptr) return;
  // The payments must be cleared before UpdateBalance runs, or it would add the old payment to the
  // freshly read gold. With both totals at 0 it also disables Deal.
  partnerTotal_ = partnerPays_ = playerTotal_ = playerPays_ = 0;
  playerCash_ = cargo->GetGold();
  ShowBalance();
  UpdateBalance();
}

void CDlgTrade::ShowBalance() {
  // The labels show signed numbers: a total past the i32 range shows as its most.
  const std::array<uint32_t, 5> values = {partnerTotal_, playerTotal_, playerCash_, playerPays_, partnerPays_};
  for (size_t i = 0; i < labels_.size(); ++i) {
    shownNumbers_[i] = static_cast<int32_t>(std::min<uint32_t>(values[i], std::numeric_limits<int32_t>::max()));
    // The label is given the address of a member, which outlives this call, and not that of a
    // local.
    if (labels_[i].exists()) labels_[i].SetNumber(&shownNumbers_[i]);
  }
}

void CDlgTrade::LoadDealPictures(bool loot) {
  const std::string folder = DataFolder() + kTradeFolder;
  const std::string base = folder + (loot ? "butLoot" : "butTradeDeal");
  const std::array<std::string, 3> names = {base + ".bmp", base + "Foc.bmp", base + "Dep.bmp"};
  for (size_t i = 0; i < names.size(); ++i) {
    auto look = std::make_shared<CDib>();
    look->LoadFromBaggage(names[i], false);
    dealLooks_[i] = std::move(look);
  }
  auto disabled = std::make_shared<CDib>();
  disabled->LoadFromBaggage(folder + "butTradeDisabled.bmp", false);
  dealDisabled_ = std::move(disabled);
  dealPictures_ = true;
}

// Changes only the pictures; whether the button accepts clicks is set by EnableDeal.
void CDlgTrade::SetDealButtonMode(uint32_t mode) {
  if (mode <= kDealLoot) deal_.SetPictures(dealLooks_[0], dealLooks_[1], dealLooks_[2]);
  else deal_.SetPictures(dealDisabled_, nullptr, nullptr);
  deal_.SetState(CPictureButton::kNormal);
}

// --- The buttons -------------------------------------------------------------------------------

void CDlgTrade::SelectCategory(uint32_t category, bool withSound) {
  // The sound depends on whether the row was already latched, so the states are read before the
  // loop below clears them.
  if (withSound) PlayClickSound(Tab(category, false).GetState() || Tab(category, true).GetState());
  for (uint32_t row = 0; row < kCategories; ++row) {
    for (bool right : {false, true}) {
      if (Tab(row, right).GetState()) Tab(row, right).SetState(CPictureButton::kNormal);
    }
  }
  LatchButton(Tab(category, false));
  LatchButton(Tab(category, true));
  // Tab wraps the row in the same way, so tabs and grids agree even for a number past the last
  // row: 7 acts as 2.
  category_ = category % kCategories;
  grids_[kPlayerHold]->ShowCategory(category_);
  grids_[kPartnerHold]->ShowCategory(category_);
}

void CDlgTrade::OnDeal() {
  PlayClickSound(deal_.GetState());
  // The button's window is disabled while the balance does not allow a deal.
  if (deal_.isEnabled()) CompleteDeal();
  game_.ShowSeaView();
}

void CDlgTrade::Leave() {
  // The hidden port's trade left: its nations fall out on every peer, and the way back is silent.
  if (!portName_.empty() && traderules::IsHiddenPort(game_.Mission(), portName_)) {
    // A port that is not found in the land posts no message, but the sea view still comes back.
    if (const uint32_t index = PortIndexOf(pricingPort_); index != words::kNoPortTarget)
      game_.PostGameMessage(CVM_TradeLeft(playerShipId_, index));
    game_.ShowSeaView();
    return;
  }
  PlayClickSound(leave_.GetState());
  game_.ShowSeaView();
}

// Finds the port by comparing pointers, so it must be the land's own object and not a copy. A null
// port or a missing land gives kNoPortTarget.
uint32_t CDlgTrade::PortIndexOf(const CPort* port) const {
  const CLand* land = game_.Land();
  for (uint32_t i = 0; port != nullptr && land != nullptr && i < land->GetPortCount(); ++i)
    if (land->GetPort(i) == port) return i;
  return words::kNoPortTarget;
}

// Only records and shows the message; the return to the sea view is made by OnDeal after
// CompleteDeal.
void CDlgTrade::RefuseDeal(const std::string& message) {
  refusal_ = message;
  game_.ShowStatusMessage(message, kStatusTextBase);
}

// Each list is held against the launch's capacity on its own, not their sum: with room for 10, two
// lists of 10 pass and a single list of 11 fails. Empty goods pass.
bool CDlgTrade::LaunchCanCarry(const CSupplyBoxList& goods) {
  std::array<uint64_t, CCargo::kLists> units{};
  for (const CSupplyBox& box : goods.GetBoxes()) units[box.ListIndex() % CCargo::kLists] += box.count;
  const uint64_t room = GetCargoCapacity(kClassLaunch);
  return std::all_of(units.begin(), units.end(), [&](uint64_t n) { return n <= room; });
}

void CDlgTrade::PostCargoPlan(uint16_t shipId, const CSupplyBoxList& goods, bool toReceive) {
  // A plan's crates of one kind travel in one byte.
  constexpr uint32_t kMostCratesPerOrder = 255;
  for (const CSupplyBox& box : goods.GetBoxes()) {
    // Splits a large box into several orders: 600 crates go out as 255, 255 and 90. A box with a
    // count of 0 posts nothing.
    for (uint32_t left = box.count; left != 0;) {
      const uint32_t crates = std::min(left, kMostCratesPerOrder);
      left -= crates;
      // The kind is sent as one byte too, so it has to be below 256.
      const words::LaunchCargo order{static_cast<uint8_t>(box.kind), static_cast<uint8_t>(crates), toReceive};
      game_.PostGameMessage(CVM_LaunchCargo(shipId, words::EncodeLaunchCargo(order)));
    }
  }
}

// Buttons are told apart by address. An event that is neither a move nor a press is taken as the
// click itself.
void CDlgTrade::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  using Event = CPictureButton::Event;
  if (&button == &deal_ || &button == &leave_) {
    if (event == Event::MouseMove) TrackButtonHover(button, x, y);
    else if (event == Event::MouseDown) button.SetState(CPictureButton::kPressed);
    else if (&button == &deal_) OnDeal();
    else Leave();
    return;
  }
  for (uint32_t row = 0; row < kCategories; ++row) {
    if (&button != &Tab(row, false) && &button != &Tab(row, true)) continue;
    if (event == Event::MouseMove) {
      TrackButtonHover(button, x, y);
    } else if (event == Event::MouseDown) {
      // A tab sounds when it is pressed, before its state changes, which is why the release below
      // selects the category silently. Both tabs of the row go down together, whichever side was
      // pressed.
      PlayClickSound(Tab(row, false).GetState() || Tab(row, true).GetState());
      Tab(row, false).SetState(CPictureButton::kPressed);
      Tab(row, true).SetState(CPictureButton::kPressed);
    } else {
      SelectCategory(row, false);
    }
    return;
  }
}
