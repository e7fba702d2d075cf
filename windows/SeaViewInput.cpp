// The sea view's mouse: heading orders, ship and port pages, the grab that places the followed
// ship in the view, gunfire, and the task bar's drag and hover.
#include <algorithm>

#include "core/Game.h"
#include "core/GameUi.h"
#include "base/VeyraMessage.h"
#include "graphics/Viewport.h"
#include "platform/Messages.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/SimHost.h"
#include "windows/HighSeaWnd.h"
#include "windows/PlayScreenLayout.h"
#include "windows/RadarWnd.h"
#include "windows/ResourceWnd.h"
#include "windows/ShipControlWnd.h"

namespace {

// The pan that glides the followed ship to the clicked point.
constexpr int32_t kGlide = 3;
// The right button fires every gun of the panel's selection.
constexpr uint32_t kFireAll = 3;
// While grabbed, the cursor keeps this far plus the ship's outline height from the edges.
constexpr int32_t kGrabMargin = 12;
// Launches and canoes have no information page.
bool HasInfoPage(int32_t classCode) { return classCode != kClassLaunch && classCode != kClassCanoe; }

// The panel's ship page for the mobile, in the panel state.
void ShowShipInfo(CGame& game, CResourceWnd* panel, uint16_t id) {
  if (panel != nullptr) panel->ShowShipInfo(id);
  else game.Ui().playWindows.ShowShipInfo(id);
}

void ShowPortInfo(CGame& game, CResourceWnd* panel, const CPort* port) {
  constexpr int32_t kPortPage = 10;
  if (panel != nullptr) panel->ShowPortInfo(port);
  else game.ShowPanelPage(kPortPage);
}

}  // namespace

const plat::MessageMap* CHighSeaWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CHighSeaWnd::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CHighSeaWnd::OnLButtonUp>(plat::msg::LButtonUp),
      plat::on<&CHighSeaWnd::OnMouseMove>(plat::msg::MouseMove),
      plat::on<&CHighSeaWnd::OnRButtonDown>(plat::msg::RButtonDown),
      plat::on<&CHighSeaWnd::OnEraseBackground>(plat::msg::EraseBackground),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CHighSeaWnd::TakeClickOfMenuOrGrab(uint32_t grabStateAfter) {
  // The damage menu's closing click goes no further.
  if (!damagePopup.empty()) {
    damagePopup.clear();
    return true;
  }
  if (grabState != kGrabbed) return false;
  ReleaseGrab();
  grabState = grabStateAfter;
  return true;
}

intptr_t CHighSeaWnd::OnLButtonDown(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  const bool grabbed = grabState == kGrabbed;
  if (TakeClickOfMenuOrGrab(kGrabReleased)) {
    if (grabbed && grabState == kGrabReleased)
      if (CViewport* view = game_.MainViewport()) view->StartPan(kGlide, p);
    return 0;
  }
  if (!game_.IsGameRunning(true)) return defaultProc(plat::msg::LButtonDown, flags, point);
  const bool players = FollowsPlayersShip();
  if (players && HandleTaskBarClick(p)) return 0;
  const CLand* land = game_.Land();
  if (land == nullptr) return defaultProc(plat::msg::LButtonDown, flags, point);
  const IntPoint origin = ViewOrigin();
  const IntPoint world = WorldPointAt(p, origin);
  if (!land->IsSeaAt(world, 1)) {
    const CPort* port = land->GetPortAtPoint(world);
    if (port != nullptr && players) ShowPortInfo(game_, resource_, port);
    return 0;
  }
  if (!HandleShipClick(p, (flags & plat::mk::Control) != 0) && players && radar_ != nullptr)
    radar_->OrderHeadingTo(Followed(), world);
  return 0;
}

bool CHighSeaWnd::HandleShipClick(plat::Point p, bool grab) {
  CMobileObject* ship = FindShipAt(p, ViewOrigin());
  if (ship == nullptr) return false;
  if (!grab) {
    if (HasInfoPage(ship->GetClassCode())) ShowShipInfo(game_, resource_, ship->GetId());
    const CMobileWithSails* sailing = ship->IsShip() ? ship->AsSailingShip() : nullptr;
    if (sailing != nullptr && !sailing->GetDescription().empty()) SetMessage(sailing->GetDescription(), kStatusTextBase);
    return true;
  }
  if (ship != Followed()) return true;
  grabState = kGrabbed;
  if (plat::System* current = plat::System::currentOrNull()) savedCursor_ = current->setCursor(grabCursor_);
  if (exists()) {
    setCapture();
    const int32_t margin = ship->GetOutlineSize().height + kGrabMargin;
    const plat::Rect client = clientRect();
    const plat::Point topLeft = clientToScreen({client.left + margin, client.top + margin});
    const plat::Point bottomRight = clientToScreen({client.right - margin, client.bottom - margin});
    // Mended: a ship taller than the view left an empty rectangle, which froze the cursor at a
    // corner; the cursor keeps to the view's middle point instead.
    plat::Rect confine{topLeft.x, topLeft.y, std::max(bottomRight.x, topLeft.x + 1), std::max(bottomRight.y, topLeft.y + 1)};
    if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) {
      const plat::Point middle = clientToScreen({client.width() / 2, client.height() / 2});
      confine = {middle.x, middle.y, middle.x + 1, middle.y + 1};
    }
    system().clipCursor(&confine);
  }
  return true;
}

void CHighSeaWnd::ReleaseGrab() {
  plat::System* system = plat::System::currentOrNull();
  if (system == nullptr) return;
  system->clipCursor(nullptr);
  system->setCursor(savedCursor_);
  if (system->capture() == this) system->releaseCapture();
}

intptr_t CHighSeaWnd::OnRButtonDown(uint32_t, uint32_t) {
  // The ship control panel fires with its own selection, for the player's ship only.
  if (!TakeClickOfMenuOrGrab(kNotGrabbed) && shipControl_ != nullptr) shipControl_->Orders().SendGunFire(kFireAll);
  return 0;
}

intptr_t CHighSeaWnd::OnMouseMove(uint32_t flags, uint32_t point) {
  const plat::Point p = plat::unpackPoint(point);
  if (draggedColumn >= 0) {
    // Leaving the sea view's states ends the drag as the release would.
    if (game_.flow.state != kStateSeaView && game_.flow.state != kStatePanelView)
      EndDrag(p);
    else
      crewSliders[static_cast<size_t>(draggedColumn)] = SliderValueAt(draggedColumn, p.y);
    return 0;
  }
  if (p.y > kTaskBarTop && p.y < kCrewColumnBaseline) {
    const uint32_t code = HitTestTaskBar(p);
    hoveredIcon = code >= 1 && code <= kOfficers ? code : 0;
    return 0;
  }
  hoveredIcon = 0;
  return defaultProc(plat::msg::MouseMove, flags, point);
}

intptr_t CHighSeaWnd::OnLButtonUp(uint32_t flags, uint32_t point) {
  if (draggedColumn < 0) return defaultProc(plat::msg::LButtonUp, flags, point);
  EndDrag(plat::unpackPoint(point));
  return 0;
}
