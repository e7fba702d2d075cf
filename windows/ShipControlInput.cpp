// The ship control panel's mouse: band selection, side toggles, arming, aim, sails, wheel and
// the shot-type and pattern pop-ups.
#include <array>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "platform/Messages.h"
#include "platform/System.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "windows/ShipControlWnd.h"

using namespace shippanel;

namespace {

// Centre cell codes start here, even in the left half and odd in the right, so (code -
// kCentreCell) / 2 is the row and code & 1 the side.
constexpr int kCentreCell = CShipControlState::kSideCells;
constexpr const char* kArmSound = "Sounds\\Interface\\Icon_Arm_Cannons.wav";
constexpr const char* kLaunchAboardSound = "Sounds\\Darn Dialog\\Sorry_captain2.wav";
constexpr uint32_t kMostGunClass = 6;
constexpr int kShotRows = 3;
constexpr int kPatternRows = 4;
constexpr int kCentreLeft = 47;
constexpr int kCentreRight = 80;

// The edges have to match the column edges in CShipPanelOrders::HitTestSlot, where x from 47 to 80
// gives a centre cell. If they differed, HandleClick would take a gun cell for a centre row.
bool InGunColumns(int x) { return x < kCentreLeft || x > kCentreRight; }

}  // namespace

// Three different messages lead to OnFocusLost, which tells them apart by the id it is given.
struct ShipControlMessageMap {
  static constexpr std::array<plat::MessageMapEntry, 7> kEntries = {{
      plat::on<&CShipControlWnd::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CShipControlWnd::OnLButtonUp>(plat::msg::LButtonUp),
      plat::on<&CShipControlWnd::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CShipControlWnd::OnRButtonDown>(plat::msg::RButtonDown),
      plat::on<&CShipControlWnd::OnFocusLost>(plat::msg::KillFocus),
      plat::on<&CShipControlWnd::OnFocusLost>(plat::msg::CaptureChanged),
      plat::on<&CShipControlWnd::OnFocusLost>(plat::msg::Activate),
  }};
  static constexpr plat::MessageMap kMap = {nullptr, kEntries};
};

const plat::MessageMap* CShipControlWnd::messageMap() const { return &ShipControlMessageMap::kMap; }

// A capture change counts only when another window now holds the capture, so taking it for a drag
// of the panel's own does not end that drag. A zero low word in an activation message means the
// window is going inactive.
intptr_t CShipControlWnd::OnFocusLost(uint32_t id, uint32_t w, uint32_t) {
  // A lost focus, a capture taken by another window or the application's deactivation ends
  // any drag, with the mouse and the cursor let go.
  const bool lost = id == plat::msg::KillFocus || (id == plat::msg::CaptureChanged && system().capture() != this) ||
                    (id == plat::msg::Activate && (w & 0xFFFF) == 0);
  if (lost && (captured_ || clipped_)) CancelDrag();
  return 0;
}

// The orders are dropped in Post unless the view follows the player's ship, so clicks are refused
// up front under the same condition.
bool CShipControlWnd::ClickAllowed() const {
  return setUp_ != 0 && game_.IsGameRunning(true) && orders_.FollowsPlayerShip();
}

intptr_t CShipControlWnd::OnLButtonDown(uint32_t w, uint32_t l) {
  if (!ClickAllowed()) return defaultProc(plat::msg::LButtonDown, w, l);
  HandleClick(plat::unpackPoint(l));
  return 0;
}

void CShipControlWnd::HandleClick(plat::Point p) {
  // A click while the wheel is held only lets go of it, wherever it lands; nothing under the
  // pointer is hit.
  if (EndWheelHold()) {
    orders_.ReleaseWheel();
    return;
  }
  const uint8_t code = orders_.HitTestSlot(client_, p);
  if (InGunColumns(p.x)) {
    if (orders_.ToggleSideHeader(code, p)) {
      SetDragState(kDragDone, 0);
      orders_.ApplySideToggles();
      return;
    }
    // The state changes before the capture is taken: leaving a pop-up releases the capture, and in
    // the other order that would drop the one the band needs.
    SetDragState(kDragBand, 0);
    // A new band replaces the side toggles, so the next click on a header switches its side on
    // again.
    orders_.allPort = orders_.allStarboard = 0;
    orders_.bandStart = orders_.bandEnd = p;
    if (exists()) {
      setCapture();
      captured_ = true;
    }
    orders_.SetBandCorners(client_);
    orders_.RefreshSelection();
    return;
  }
  // The division folds both halves of a row together: with a first centre code of 126, codes 130
  // and 131 are both row 2.
  const int row = (code - kCentreCell) / 2;
  if (dragState_ == kDragShotPopup) {
    // Items count from the first shot-type row: if that is row 10, a click on row 11 is item 1. A
    // click outside the three items closes the pop-up and sends nothing.
    const int item = row - FirstRowOf(layout_, kRowShotType);
    if (item >= 0 && item < kShotRows) {
      orders_.SendShotType(static_cast<uint32_t>(item));
      FlashShotType();
    }
    SetDragState(kDragDone, 0);
    return;
  }
  if (dragState_ == kDragPatternPopup) {
    const int item = row - FirstRowOf(layout_, kRowPattern);
    if (item >= 0 && item < kPatternRows) orders_.SetFiringPattern(static_cast<uint32_t>(item));
    SetDragState(kDragDone, 0);
    return;
  }
  // The three arming rows break out of the switch to share the sound and the sync below; every
  // other row returns. Arming sends no order: the flags travel with the next fire order.
  bool armed = false;
  switch (RowKind(layout_, row)) {
    case kRowCarronade: armed = orders_.ToggleCarronades((code & 1) != 0); break;
    case kRowForeChaser: armed = orders_.ToggleForeChasers(); break;
    case kRowAftChaser: armed = orders_.ToggleAftChasers(); break;
    case kRowAim:
      game_.PlayCursorMoveSound(false);
      orders_.ClickAim(p, row);
      return;
    case kRowLaunch:
      // The recall goes as the launch's recall order, which every peer carries out in the tick.
      if (CMobileWithSails* away = game_.GetTrackedSailingShip();
          away != nullptr && away == game_.PlayerMobile()) {
        game_.PostGameMessage(CVM_LaunchRecall(away->GetId(), words::kLaunchRecallWord));
        game_.PlayCursorMoveSound(false);
      } else {
        orders_.PlaySound(kLaunchAboardSound);
      }
      return;
    case kRowMast: StartMastDrag(p); return;
    case kRowWheel:
      game_.PlayCursorMoveSound(false);
      GrabWheel();
      return;
    case kRowShotType:
      game_.PlayCursorMoveSound(false);
      SetDragState(kDragShotPopup, row);
      return;
    case kRowPattern:
      game_.PlayCursorMoveSound(false);
      SetDragState(kDragPatternPopup, row);
      return;
    case kRowCaptain:
      game_.PlayCursorMoveSound(false);
      game_.ShowPanelPage(1);
      return;
    default: return;
  }
  // Only arming is heard, but the centre cells are brought up to date after disarming as well.
  if (armed) orders_.PlaySound(kArmSound);
  orders_.SyncCentreSelection();
}

// Entering a pop-up captures the mouse and clips the cursor to its items: three shot rows from row
// 10 give y 160 to 208. Leaving one releases both. The row matters only for the pop-ups, and the
// band, sail and wheel drags must release their capture elsewhere.
void CShipControlWnd::SetDragState(uint32_t state, int row) {
  const uint32_t old = dragState_;
  dragState_ = state;
  if (state == kDragShotPopup || state == kDragPatternPopup) {
    const int rows = state == kDragShotPopup ? kShotRows : kPatternRows;
    CaptureAndClip({kCentreLeft, kRowHeight * row, kCentreRight, kRowHeight * (row + rows)});
    if (state == kDragShotPopup) ToggleShowShotType();
    return;
  }
  if (old == kDragShotPopup || old == kDragPatternPopup) ReleaseCaptureAndClip();
}

// The clip is two pixels wide, so the cursor can only slide along the mast. The level is sent at
// once, which makes a plain click set the sails without any move.
void CShipControlWnd::StartMastDrag(plat::Point p) {
  dragState_ = kDragSail;
  const int top = static_cast<int>(orders_.mastTop());
  CaptureAndClip({63, top, 65, top + kMastHeight});
  orders_.SendFurlLevel(orders_.FurlLevelFromPoint(p));
}

// The cell is compared first, so the sound and the item change only when the pointer enters
// another cell, not at every mouse message.
void CShipControlWnd::TrackPopupHover(plat::Point p) {
  const uint8_t code = orders_.HitTestSlot(client_, p);
  if (code == hoveredCell_) return;
  hoveredCell_ = code;
  const int row = (code - kCentreCell) / 2;
  if (dragState_ == kDragShotPopup) hoveredShotItem_ = row - FirstRowOf(layout_, kRowShotType);
  else hoveredPatternItem_ = row - FirstRowOf(layout_, kRowPattern);
  game_.PlayCursorMoveSound(false);
}

intptr_t CShipControlWnd::OnMouseMove(uint32_t w, uint32_t l) {
  const plat::Point p = plat::unpackPoint(l);
  // A pause or the end of the game ends a drag at the next move, if no frame is drawn first.
  if ((captured_ || clipped_) && !game_.IsGameRunning(true)) {
    CancelDrag();
    return defaultProc(plat::msg::MouseMove, w, l);
  }
  switch (dragState_) {
    case kDragBand: {
      orders_.bandEnd = p;
      const uint8_t code = orders_.HitTestSlot(client_, p);
      const GunSelection& s = orders_.PanelSelection();
      // Within a corner cell the selection is left alone, which saves running the selection rule
      // at every move. The button's release works out the corners once more from the final point.
      if (code != s.corner1 && code != s.corner2) {
        orders_.SetBandCorners(client_);
        orders_.RefreshSelection();
      }
      break;
    }
    case kDragSail: orders_.SendFurlLevel(orders_.FurlLevelFromPoint(p)); break;
    case kDragWheelGrab:
    // Each move calls this even at an unchanged angle, because a rudder order held back in this
    // tick goes out only with a later call.
    case kDragWheelHeld: orders_.SendRudder(CShipPanelOrders::RudderFromPoint(p)); break;
    case kDragShotPopup:
    case kDragPatternPopup: TrackPopupHover(p); break;
    default: break;
  }
  return defaultProc(plat::msg::MouseMove, w, l);
}

// Only the band and the sail drag end with the button. A pop-up or a held wheel outlives the
// release and waits for another click.
intptr_t CShipControlWnd::OnLButtonUp(uint32_t w, uint32_t l) {
  const plat::Point p = plat::unpackPoint(l);
  if (!orders_.FollowsPlayerShip() || (dragState_ != kDragBand && dragState_ != kDragSail))
    return defaultProc(plat::msg::LButtonUp, w, l);
  if (dragState_ == kDragBand) {
    dragState_ = kDragDone;
    ReleaseCaptureAndClip();
    orders_.bandEnd = p;
    orders_.SetBandCorners(client_);
    orders_.RefreshSelection();
    // The sound depends on the ship's class, not on whether the band caught a gun.
    if (classCode_ <= kMostGunClass) orders_.PlaySound(kArmSound);
    return 0;
  }
  dragState_ = kDragDone;
  ReleaseCaptureAndClip();
  // The last move has often sent this level already; then nothing more is posted.
  orders_.SendFurlLevelQuietly(orders_.FurlLevelFromPoint(p));
  return 0;
}

// Over a pop-up the right button closes it without a choice. With the wheel in hand it fires and
// leaves the drag state alone, so the player can go on steering.
intptr_t CShipControlWnd::OnRButtonDown(uint32_t w, uint32_t l) {
  if (dragState_ == kDragShotPopup || dragState_ == kDragPatternPopup) {
    ReleaseCaptureAndClip();
    dragState_ = kDragDone;
  } else if (orders_.FollowsPlayerShip() && (dragState_ == kDragWheelGrab || dragState_ == kDragWheelHeld)) {
    orders_.SendGunFire(3);
  }
  return defaultProc(plat::msg::RButtonDown, w, l);
}
