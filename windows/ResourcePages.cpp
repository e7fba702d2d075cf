// The resource panel's captain's menu and its officer pages: the ship's state in each officer's
// charge and the standing orders of the crew.
#include <cmath>
#include <cstdio>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"
#include "windows/ResourceWnd.h"

using namespace resource;

namespace {

constexpr int kCell = 64;
constexpr int kIcon = 40;
// Row 4 of the panel begins here in frame pixels. Mouse positions are relative to the window,
// where the same row begins at y 64, so the two scales lie 128 apart.
constexpr int kPortraitTop = 192;
// Row 17 in frame pixels: 192 + 13 * 16 = 400. ClickOfficerPage takes rows 17 to 20 as the cook,
// so the two have to move together.
constexpr int kCookTop = 400;
constexpr int kViewCargoRow = 20;
// Shares row 21 with kLastRow: on the captain's menu that row abandons ship, on the officer pages
// it is the View Cargo button.
constexpr int kAbandonRow = 21;
constexpr int kLastRow = 21;
// The cook's portrait on the provisions page; his remarks are topic 7.
constexpr int kCookPortrait = 7;
constexpr uint8_t kCookTopic = 7;
// Each officer page's portrait and remark topic, by page 2..8.
struct OfficerPage {
  int portrait;
  uint8_t topic;
};
// Indexed by page number less kProvisions, so the entries have to stay in page order: page 4 takes
// index 2, portrait 5 and topic 5.
constexpr OfficerPage kOfficerPages[] = {{6, 1}, {0, 0}, {5, 5}, {2, 3}, {1, 2}, {4, 4}, {3, 6}};
// Has no range check of its own; call it only while an officer page, 2 to 8, is open.
const OfficerPage& PageOf(int32_t page) { return kOfficerPages[page - kProvisions]; }

// Gun upgrade rows: the group and size of each after the powder row, in drawing order.
struct GunUpgradeRow {
  int32_t group;
  int32_t size;
};
// Entry i takes its label from kGunUpgradeNames[i + 1], as name 0 belongs to the powder row.
// Reordering one table means reordering the other.
constexpr GunUpgradeRow kGunUpgradeRows[] = {{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 3}, {1, 2}, {2, 2}, {2, 1}, {2, 0}};

// A level's name from a table; "None" for a level the table does not name.
template <size_t N>
const char* NameOf(const std::array<const char*, N>& names, int64_t level) {
  // The sign is tested before the cast, which would turn -1 into a huge index. Callers pass -1 on
  // purpose when there is no crew or mobile, to get "None".
  return level >= 0 && static_cast<size_t>(level) < N ? names[static_cast<size_t>(level)] : "None";
}

// "None" and a table's names, as the option blocks list them.
template <size_t N>
std::array<const char*, 5> WithNone(const std::array<const char*, N>& names) {
  // An option block has five rows, so only a table of four names fits behind "None". "None" has to
  // come first: the position in the list is the level shown as chosen and the level a click sends.
  static_assert(N == 4);
  return {"None", names[0], names[1], names[2], names[3]};
}

// Keeps the figure modulo 256 rather than clamping it: 300 would show as 44 and -1 as 255.
int LowByte(int value) { return static_cast<int>(static_cast<uint8_t>(value)); }

// The figures the pages show, read anew every frame.
int HullIntegrity(const CMobileObject* mobile) {
  // No mobile reads as 0, but a mobile without a hull record reads as undamaged. Otherwise the
  // mean of the sections is cut down to a whole percentage, so a mean of 0.999 shows 99.
  if (mobile == nullptr) return 0;
  const HullRecord* hull = mobile->GetHull();
  if (hull == nullptr) return 100;
  double sum = 0.0;
  for (double s : hull->sections) sum += s;
  return LowByte(static_cast<int>(sum / HullRecord::kSections * 100.0));
}

}  // namespace

// Mean condition of the sails as a percentage: 0 without a ship, 100 for a ship that has no sails.
// It rounds the loss down, where HullIntegrity rounds the remainder down. A mean of 0.75 loses
// 24.99999997, which floors to 24 and shows 76.
int resource::SailIntegrity(const CMobileWithSails* ship) {
  if (ship == nullptr) return 0;
  const CMastSail& sails = ship->GetSails();
  const auto n = static_cast<int>(sails.GetSailCount());
  // Stands when the sail count is zero, which also keeps the division below from running on zero.
  double mean = 1.0;
  if (n > 0) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += sails.GetCondition(i);
    mean = sum / n;
  }
  // Kept quirk: the scale just short of 100, so a sail a hair below whole still shows 100.
  return LowByte(100 - static_cast<int>(std::floor((1.0 - mean) * 99.99999988079071)));
}

// --- Page 1 --------------------------------------------------------------------------------------

void CResourceWnd::DrawCaptainsMenu(CDib& frame, const plat::Point* mouse, HudToolTip* tip) {
  // -1 means that the cursor is over no cell; the tip's placing below relies on it.
  int hovered = -1;
  // The highlight follows the system cursor and not the mouse argument, which serves only the tip.
  // A menu drawn with a null mouse can therefore still light a cell.
  if (const plat::System* system = plat::System::currentOrNull(); system != nullptr && exists()) {
    const plat::Rect r = screenRect();
    const int x = system->cursorPos().x - r.left;
    const int y = system->cursorPos().y - r.top;
    // Four rows of 16 pixels make a cell, and two cells stand side by side. At x 70, y 200 the row
    // is 12, less 4 is 8, a quarter of that is 2, so the cell is 2 * 2 + 1 = 5. Above row 4 the
    // result is negative and the byte cast makes it 254 or 255, which lights nothing.
    if (x > 0 && x < kPanelRect.width() && y > 0 && y < 320) hovered = static_cast<uint8_t>((((y >> 4) - 4) >> 2) * 2 + (x >> 6));
  }
  plat::DeviceContext& dc = frame.memoryDC();
  // The font and colour found here are put back at the end, as the drawing context belongs to the
  // frame and outlives this call.
  const plat::Font font = dc.selectFont(font_);
  const plat::ColorRef colour = dc.textColor();
  // Settled once before the loop: a tip that is already claimed keeps its text.
  const bool tipFree = mouse != nullptr && tip != nullptr && tip->claimed == 0;
  for (int i = 0; i < kOfficers; ++i) {
    // The inverse of the hover sum: cell 5 goes to x 64, y 192 + 128 = 320.
    const int ox = kCell * (i % 2);
    const int oy = kPortraitTop + kCell * (i / 2);
    // The cell number i gives the place on the panel, k the officer whose icon and title stand
    // there. The two orders are separate, so titles and icons must not be indexed by i.
    const uint8_t k = kMenuCells[static_cast<size_t>(i)].officer;
    const bool lit = i == hovered;
    if (lit && tipFree) {
      tip->claimed = 1;
      tip->text = kOfficerTitles[k];
    }
    (lit ? cellLit_ : cellNormal_).CopyTo(frame, kCell, kCell, 0, 0, static_cast<uint32_t>(ox), static_cast<uint32_t>(oy));
    (lit ? litIcons_ : icons_)[k].CopyTo(frame, kIcon, kIcon, 0, 0, static_cast<uint32_t>(ox + 12),
                                         static_cast<uint32_t>(oy + 8));
    // The shadow goes down first, one pixel left of and below the title, so that the title covers
    // it where they overlap.
    dc.setTextColor(kShadowColours[1]);
    dc.drawText(kOfficerTitles[k], plat::Rect{ox + 1, oy + 52, ox + 62, oy + 63}, plat::dt::Center);
    dc.setTextColor(kTextColour);
    dc.drawText(kOfficerTitles[k], plat::Rect{ox + 2, oy + 51, ox + 63, oy + 62}, plat::dt::Center);
  }
  DrawButtonRow(frame, kViewCargoRow, "View Cargo", kNormal, plat::dt::Center);
  DrawButtonRow(frame, kAbandonRow, "Abandon Ship", kNormal, plat::dt::Center);
  if (mouse != nullptr && tip != nullptr && tip->claimed != 0 && hovered >= 0) {
    // The tip opens above and to the right of the mouse.
    const int n = static_cast<int>(tip->text.size());
    // Reckoned at 20 characters a line, 5 pixels a character and 12 pixels a line. A text of 25
    // gets 2 lines, 24 pixels high and 125 / 2 = 62 wide; one of exactly 20 already gets two. The
    // count is at least 1, so it can divide the width.
    const int lines = n / 20 + 1;
    tip->rect = plat::Rect{mouse->x, mouse->y - 12 * lines, mouse->x + 5 * n / lines, mouse->y};
  }
  dc.setTextColor(colour);
  dc.selectFont(font);
}

void CResourceWnd::ClickCaptainsMenu(int row, int x) {
  if (row >= 4 && row <= 19) {
    // The same grid as the hover sum in DrawCaptainsMenu, starting from a row instead of a y: row
    // 13 at x 70 gives (9 / 4) * 2 + 1 = 5. Change both together, or the lit cell and the opened
    // page will differ.
    const int cell = ((row - 4) / 4) * 2 + x / kCell;
    if (cell >= 0 && cell < kOfficers) SetPage(kMenuCells[static_cast<size_t>(cell)].page);
  } else if (row == kViewCargoRow) {
    // Only this menu sets the page to kClosed before asking for the cargo; the officer pages call
    // ViewCargo and stay as they are.
    SetPage(kClosed);
    ViewCargo();
  } else if (row == kAbandonRow) {
    AbandonShip();
  }
}

// Posts the command to the main frame instead of acting on it here, so the panel's click handling
// finishes first. Without a main frame nothing happens.
void CResourceWnd::ViewCargo() {
  if (CMainFrame* frame = game_.MainFrame()) frame->post(plat::msg::Command, res::kCommandCargo, 0);
}

// Takes the same posted route as ViewCargo; no ship state changes here.
void CResourceWnd::AbandonShip() {
  if (CMainFrame* frame = game_.MainFrame()) frame->post(plat::msg::Command, res::kCommandAbandonShip, 0);
}

// --- Pages 2 to 8 ------------------------------------------------------------------------------------

void CResourceWnd::DrawOfficerPage(CDib& frame) {
  DrawPortrait(frame, PageOf(page_).portrait, kPortraitTop);
  switch (page_) {
    case kProvisions: DrawProvisionsPage(frame); break;
    case kCrewCondition: DrawCrewConditionPage(frame); break;
    case kGunnery: DrawGunneryPage(frame); break;
    // Both pages share one body, which looks at page_ again to choose its lower half.
    case kSailing:
    case kRepair: DrawHullAndSailsPage(frame); break;
    case kMarines: DrawMarinesPage(frame); break;
    case kPay: DrawPayPage(frame); break;
    default: break;
  }
}

// Draws ten rows, the powder and nine guns, and leaves row on the first one after them, so that
// the caller can fill the rest. From row 12 it ends on 21, the last row of the panel, so there is
// no room to start lower.
void CResourceWnd::DrawGunUpgradeRows(CDib& frame, const CProjectileLaunchers& launchers, int& row, int style) {
  DrawValueRow(frame, row++, kGunUpgradeNames[0], launchers.GetPowderUpgrade() ? "Yes" : "No", style);
  for (size_t i = 0; i < std::size(kGunUpgradeRows); ++i) {
    const int level = launchers.GetUpgradeLevel(kGunUpgradeRows[i].group, kGunUpgradeRows[i].size);
    // A level below zero draws the label alone, without a value. The row is still used up, so the
    // rows below keep their places.
    if (level > -1) DrawValueRow(frame, row, kGunUpgradeNames[i + 1], NameOf(kQualityNames, level), style);
    else DrawButtonRow(frame, row, kGunUpgradeNames[i + 1], style, plat::dt::Left);
    ++row;
  }
}

void CResourceWnd::DrawProvisionsPage(CDib& frame) {
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CCrewConditions* orders = ship != nullptr ? ship->GetCrewConditions() : nullptr;
  DrawValueRow(frame, 8, "Ship level", ship != nullptr ? NameOf(kShipLevelNames, ship->GetLuxuryLevel()) : "None", kNormal);
  DrawValueRow(frame, 9, "Surgeon on board", ship == nullptr ? "None" : ship->HasSurgeon() ? "Yes" : "No", kNormal);
  // The tabs take rows 10 and 11 and the chosen list rows 12 to 16, five entries whose position is
  // the order's level. Without a ship or its orders, level 0 is shown as chosen.
  DrawSelectorRows(frame, 10, kProvisionsTabs.data(), 2, provisionsView_);
  if (provisionsView_ == 0) DrawOptionBlock(frame, 12, {"None", "Ale", "Coffee", "Tobacco", "Whiskey"}, orders != nullptr ? orders->GetLuxuries() : 0);
  else DrawOptionBlock(frame, 12, {"None", "Hard Tack", "Salted Meat", "Vegetables", "Fresh Fruits"}, orders != nullptr ? orders->GetRations() : 0);
  DrawPortrait(frame, kCookPortrait, kCookTop);
  DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
}

void CResourceWnd::DrawCrewConditionPage(CDib& frame) {
  const CMobileObject* mobile = game_.PlayerMobile();
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CMobileShip* warship = game_.PlayerGunShip();
  const CCrewConditions* orders = ship != nullptr ? ship->GetCrewConditions() : nullptr;
  if (orders != nullptr) {
    static const char* const kRatings[] = {"Readiness", "Efficiency", "Morale"};
    // Ratings are fractions: 0.876 is cut down to 87.
    for (int i = 0; i < 3; ++i) DrawNumberRow(frame, 8 + i, kRatings[i], LowByte(static_cast<int>(orders->GetRating(i) * 100.0f)), kNormal);
  } else {
    DrawBlankRows(frame, 8, 10);
  }
  // Ship upgrades need only a sailing ship, gun upgrades a gun ship as well. A ship without guns
  // shows blank rows in the other view, though a click on row 11 still switches between them.
  if (ship != nullptr && upgradesView_ == 1) {
    const CCrewMobileObject* crew = mobile != nullptr ? mobile->GetCrew() : nullptr;
    DrawButtonRow(frame, 11, "Ship Upgrades", kLit, plat::dt::Center);
    DrawValueRow(frame, 12, "Hull Strength", NameOf(kQualityNames, mobile != nullptr ? mobile->GetHullLevel() : -1), kDown);
    DrawValueRow(frame, 13, "Sail Strength", NameOf(kQualityNames, ship->GetSails().GetRiggingLevel()), kDown);
    DrawValueRow(frame, 14, "Damage Repair", NameOf(kQualityNames, crew != nullptr ? crew->GetDamageControlLevel() : -1), kDown);
    DrawValueRow(frame, 15, "Sailors", NameOf(kSailorRatingNames, crew != nullptr ? crew->GetSailorsLevel() : -1), kDown);
    DrawValueRow(frame, 16, "Marines", NameOf(kMarineArmsNames, crew != nullptr ? crew->GetMarinesLevel() : -1), kDown);
    DrawValueRow(frame, 17, "Ship level", NameOf(kShipLevelNames, ship->GetLuxuryLevel()), kDown);
    DrawValueRow(frame, 18, "Surgeon on board", ship->HasSurgeon() ? "Yes" : "No", kDown);
    // The number is both the officer's title and the upgrade asked for, so the two have to agree;
    // 5 is also the gunnery page's "Ability".
    DrawValueRow(frame, 19, kOfficerTitles[0], NameOf(kAbilityNames, ship->GetUpgradeLevel(0)), kDown);
    DrawValueRow(frame, 20, kOfficerTitles[5], NameOf(kAbilityNames, ship->GetUpgradeLevel(5)), kDown);
    DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
  } else if (ship != nullptr && warship != nullptr) {
    DrawButtonRow(frame, 11, "Gun Upgrades", kLit, plat::dt::Center);
    int row = 12;
    DrawGunUpgradeRows(frame, warship->GetGuns(), row, kDown);
  } else {
    DrawBlankRows(frame, 11, kLastRow);
  }
}

void CResourceWnd::DrawGunneryPage(CDib& frame) {
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CMobileShip* warship = game_.PlayerGunShip();
  if (warship != nullptr) DrawNumberRow(frame, 8, "Gun Damage", warship->GunDamageSteps(100), kNormal);
  else DrawBlankRows(frame, 8, 8);
  // Counts the rows as they are used, since the ability and gun rows depend on the ship. With
  // both, the ability is on 9, the guns on 10 to 19 and one blank on 20; with neither, 9 to 20 are
  // blank.
  int row = 9;
  if (ship != nullptr) DrawValueRow(frame, row++, "Ability", NameOf(kAbilityNames, ship->GetUpgradeLevel(5)), kNormal);
  if (warship != nullptr) DrawGunUpgradeRows(frame, warship->GetGuns(), row, kNormal);
  DrawBlankRows(frame, row, kLastRow - 1);
  DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
}

void CResourceWnd::DrawHullAndSailsPage(CDib& frame) {
  const CMobileObject* mobile = game_.PlayerMobile();
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CCrewConditions* orders = ship != nullptr ? ship->GetCrewConditions() : nullptr;
  const CCrewMobileObject* crew = mobile != nullptr ? mobile->GetCrew() : nullptr;
  DrawNumberRow(frame, 8, "Hull Integrity", HullIntegrity(mobile), kNormal);
  DrawNumberRow(frame, 9, "Sail Integrity", SailIntegrity(ship), kNormal);
  DrawValueRow(frame, 10, "Hull Strength", NameOf(kQualityNames, mobile != nullptr ? mobile->GetHullLevel() : -1), kNormal);
  // The null test has to come before GetSails, which is called through the ship.
  DrawValueRow(frame, 11, "Sail Strength", ship != nullptr ? NameOf(kQualityNames, ship->GetSails().GetRiggingLevel()) : "None", kNormal);
  DrawValueRow(frame, 12, "Damage Repair", NameOf(kQualityNames, crew != nullptr ? crew->GetDamageControlLevel() : -1), kNormal);
  DrawValueRow(frame, 13, "Sailors", NameOf(kSailorRatingNames, crew != nullptr ? crew->GetSailorsLevel() : -1), kNormal);
  // Repair offers four choices, rows 15 to 18, and sailing three, rows 15 to 17, which is why the
  // blank rows start one apart.
  if (page_ == kRepair) {
    DrawButtonRow(frame, 14, "Repair Priority", kNormal, plat::dt::Center);
    DrawSelectorRows(frame, 15, kRepairPriorityNames.data(), 4, orders != nullptr ? orders->GetRepairPriority() : 0);
    DrawBlankRows(frame, 19, 20);
  } else {
    DrawButtonRow(frame, 14, "Sail Type", kNormal, plat::dt::Center);
    DrawSelectorRows(frame, 15, kSailTypeNames.data(), 3, orders != nullptr ? orders->GetSailType() : 0);
    DrawBlankRows(frame, 18, 20);
  }
  DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
}

void CResourceWnd::DrawMarinesPage(CDib& frame) {
  const CMobileObject* mobile = game_.PlayerMobile();
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CCrewConditions* orders = ship != nullptr ? ship->GetCrewConditions() : nullptr;
  const CCrewMobileObject* crew = mobile != nullptr ? mobile->GetCrew() : nullptr;
  DrawButtonRow(frame, 8, std::string("Marines ") + NameOf(kMarineArmsNames, crew != nullptr ? crew->GetMarinesLevel() : -1), kNormal, plat::dt::Center);
  // Four tabs on rows 9 to 12, then the five levels of the chosen order on rows 13 to 17. The view
  // numbers have to match kViewOrders in ClickOfficerPage, or a click would send a different order
  // from the one listed.
  DrawSelectorRows(frame, 9, kDisciplineTabs.data(), 4, disciplineView_);
  switch (disciplineView_) {
    case 0: DrawOptionBlock(frame, 13, WithNone(kPunishmentNames), orders != nullptr ? orders->GetDiscipline() : 0); break;
    case 1: DrawOptionBlock(frame, 13, WithNone(kPatrolNames), orders != nullptr ? orders->GetPatrolFrequency() : 0); break;
    // The duty hours go in as they are, without "None" in front, so level 0 is the table's own
    // first name. The wages on the pay page work the same way.
    case 2: DrawOptionBlock(frame, 13, kDutyHoursNames, orders != nullptr ? orders->GetDutyHours() : 0); break;
    default: DrawOptionBlock(frame, 13, WithNone(kStartingNames), orders != nullptr ? orders->GetStarting() : 0); break;
  }
  DrawBlankRows(frame, 18, 20);
  DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
}

void CResourceWnd::DrawPayPage(CDib& frame) {
  const CMobileObject* mobile = game_.PlayerMobile();
  const CMobileWithSails* ship = game_.PlayerSailShip();
  const CCrewConditions* orders = ship != nullptr ? ship->GetCrewConditions() : nullptr;
  const CCargo* cargo = mobile != nullptr ? mobile->GetCargo() : nullptr;
  DrawNumberRow(frame, 8, "Captain's Wealth", cargo != nullptr ? static_cast<int>(cargo->GetGold()) : 0, kNormal);
  DrawBlankRows(frame, 9, 9);
  DrawSelectorRows(frame, 10, kPayTabs.data(), 2, payView_);
  if (payView_ == 0) DrawOptionBlock(frame, 12, kWagesNames, orders != nullptr ? orders->GetWages() : 0);
  else DrawOptionBlock(frame, 12, WithNone(kPrizeMoneyNames), orders != nullptr ? orders->GetPrizeMoney() : 0);
  DrawBlankRows(frame, 17, 20);
  DrawButtonRow(frame, kLastRow, "View Cargo", kNormal, plat::dt::Center);
}

// Only posts the order; nothing is changed here, and the page marks a new level once the crew
// conditions report it. A ship without crew conditions sends nothing. The level is narrowed to a
// byte, which the callers' 0 to 4 fit.
void CResourceWnd::SendCrewOrder(uint8_t order, int level) {
  const CMobileWithSails* ship = game_.PlayerSailShip();
  if (ship == nullptr || ship->GetCrewConditions() == nullptr) return;
  game_.PostGameMessage(CVM_CrewOrder(ship->GetId(), words::EncodeCrewOrder({order, static_cast<uint8_t>(level)})));
}

// Turns a row into a tab change, an order, a remark or the cargo command, by the layout that the
// page's draw method uses. Tab changes stay in the panel, while orders go out as game messages.
void CResourceWnd::ClickOfficerPage(int row) {
  // Tested before the switch because the portrait stands on these rows on every officer page.
  if (row >= 4 && row <= 7) {
    SayOfficerText(PageOf(page_).topic);
    return;
  }
  using Order = CCrewConditions::Order;
  switch (page_) {
    case kProvisions:
      // The tab picks which order the five rows below it send: on the first tab row 14 orders
      // luxuries at level 2, on the second rations at level 2.
      if (row == 10 || row == 11) provisionsView_ = static_cast<uint8_t>(row - 10);
      else if (row >= 12 && row <= 16) SendCrewOrder(provisionsView_ == 0 ? Order::kOrderLuxuries : Order::kOrderRations, row - 12);
      else if (row >= 17 && row <= 20) SayOfficerText(kCookTopic);
      else if (row == kLastRow) ViewCargo();
      return;
    case kCrewCondition:
      // The cargo button is drawn only in view 1; in view 0 row 21 holds the last gun upgrade or a
      // blank, so it is not taken as a button.
      if (row == 11) upgradesView_ = upgradesView_ == 0 ? 1 : 0;
      else if (row == kLastRow && upgradesView_ == 1) ViewCargo();
      return;
    case kRepair:
      if (row >= 15 && row <= 18) {
        // The repair emphasis's handler sets the crew's priority and keeps the order, on every peer.
        if (const CMobileWithSails* ship = game_.PlayerSailShip())
          game_.PostGameMessage(CVM_ChangeRepairCrewEmphasis(ship->GetId(), static_cast<uint32_t>(row - 15)));
      } else if (row == kLastRow) ViewCargo();
      return;
    case kSailing:
      // Row 18 asks for sail type 3, which the order refuses.
      if (row >= 15 && row <= 18) SendCrewOrder(Order::kOrderSailType, row - 15);
      else if (row == kLastRow) ViewCargo();
      return;
    case kMarines: {
      // In the order of the tabs on rows 9 to 12. The mask where it is read keeps the index within
      // the four entries.
      static constexpr uint8_t kViewOrders[] = {Order::kOrderDiscipline, Order::kOrderPatrol, Order::kOrderDutyHours,
                                                Order::kOrderStarting};
      if (row >= 9 && row <= 12) disciplineView_ = static_cast<uint8_t>(row - 9);
      else if (row >= 13 && row <= 17) SendCrewOrder(kViewOrders[disciplineView_ & 3], row - 13);
      else if (row == kLastRow) ViewCargo();
      return;
    }
    case kPay:
      if (row == 10 || row == 11) payView_ = static_cast<uint8_t>(row - 10);
      else if (row >= 12 && row <= 16) SendCrewOrder(payView_ == 0 ? Order::kOrderWages : Order::kOrderPrizeMoney, row - 12);
      else if (row == kLastRow) ViewCargo();
      return;
    default: return;
  }
}
