// The ship panel's fire-control and helm state and the orders it sends for the player's ship.
#include "windows/ShipControlOrders.h"

#include <algorithm>
#include <cstdlib>

#include "audio/Sound.h"
#include "core/Game.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "graphics/Viewport.h"
#include "sim/GrapplingTurret.h"
#include "sim/GunLayouts.h"
#include "sim/RigLayouts.h"
#include "sim/MobileObject.h"

namespace {

// Each gun place has two cells, an even one to port and an odd one to starboard. The column bases
// 0, 42 and 84 in HitTestSlot are written out as numbers and have to agree with this.
constexpr int kCellsPerDeck = 2 * kGunPlacesPerDeck;
constexpr int kCentreCell = CShipControlState::kSideCells;
constexpr int kRowHeight = 16;
constexpr uint32_t kFurlSoundTicks = 30;
constexpr int kAimDeadZone = 6;
constexpr uint32_t kMostGunClass = 6;
constexpr const char* kArmSound = "Sounds\\Interface\\Icon_Arm_Cannons.wav";

// The corner pairs of the side toggles: both sides, the port side, the starboard side.
struct Corners {
  uint8_t first;
  uint8_t second;
};
// Cells as HitTestSlot numbers them, leaving out the header row: 2 is row 1 of the leftmost column
// and 41 row 20 of the rightmost. 124 is row 20 of the port column next to the centre (84 + 40),
// and 87 is row 1 of its starboard neighbour (85 + 2).
constexpr Corners kBothSides = {2, 41};
constexpr Corners kPortSide = {2, 124};
constexpr Corners kStarboardSide = {87, 41};

// Column base and top offset of a client x.
struct Column {
  int base;
  int top;
};

}  // namespace

// The side toggles and the grapple's arming are kept outside the selection and stay as they are.
void CShipPanelOrders::ResetSelections() { selection_ = GunSelection{}; }

// The corners and the selected guns survive this call; ResetSelections clears those.
void CShipPanelOrders::SetShip(uint32_t layout, uint32_t classCode, uint32_t mastTop) {
  layout_ = layout;
  classCode_ = classCode;
  mastTop_ = mastTop;
  pattern_ = 0;
  aimDirection_ = 0;
  grappleArmed_ = allPort = allStarboard = 0;
  selection_.portCarronades = selection_.starboardCarronades = selection_.foreChasers = selection_.aftChasers = 0;
}

// SendFurlLevel and SendRudder compare against these values, so what is shown here also decides
// whether the next order is a change worth sending.
void CShipPanelOrders::SetDisplay(uint8_t furlLevel, int16_t rudder) {
  shownFurl_ = furlLevel;
  shownRudder_ = rudder;
}

int32_t CShipPanelOrders::DeckCount() const { return GetShipClassRecord(static_cast<int32_t>(classCode_)).deckCount; }

// A captured drag can leave the panel, so the point is first pulled to the nearest edge; the inner
// max keeps the clamp's bounds in order for an empty client area. On a two-decked ship the second
// column on each side belongs to the outer one.
uint8_t CShipPanelOrders::HitTestSlot(const plat::Rect& client, plat::Point p) const {
  const int x = std::clamp(p.x, 0, std::max(0, client.right - 1));
  const int y = std::clamp(p.y, 0, std::max(0, client.bottom - 1));
  const bool twoDecks = DeckCount() == 2;
  Column c{};
  if (x < 12) c = {0, 16};
  else if (x < 24) c = twoDecks ? Column{0, 16} : Column{42, 14};
  else if (x < 47) c = {84, 12};
  else if (x < 64) c = {126, 0};
  else if (x <= 80) c = {127, 0};
  else if (x <= 104) c = {85, 12};
  else if (x <= 116) c = twoDecks ? Column{1, 16} : Column{43, 14};
  else c = {1, 16};
  // Each row adds 2, which keeps the side's parity. At x 30, y 60 the column is {84, 12}, and 84 +
  // 2 * (48 / 16) gives cell 90. Everything down to y = 16 + top, the strip above the header
  // included, counts as the first cell.
  return static_cast<uint8_t>(y > 16 + c.top ? c.base + 2 * ((y - c.top) / kRowHeight) : c.base);
}

// Taking the smallest and largest coordinates makes the drag's direction irrelevant: from (100,
// 200) to (20, 60) the corners are the cells at (20, 60) and (100, 200).
void CShipPanelOrders::SetBandCorners(const plat::Rect& client) {
  selection_.corner1 = HitTestSlot(client, {std::min(bandStart.x, bandEnd.x), std::min(bandStart.y, bandEnd.y)});
  selection_.corner2 = HitTestSlot(client, {std::max(bandStart.x, bandEnd.x), std::max(bandStart.y, bandEnd.y)});
}

void CShipPanelOrders::RefreshSelection() {
  // Cleared first, so guns of the previous band do not stay selected.
  selection_.selected.fill(0);
  CShipControlState::SyncCentreSelection(selection_, layout_);
  CShipControlState::FillGunSelection(selection_, FollowedShip());
}

// Only the toggle flag changes here; the caller must follow with ApplySideToggles to move the
// selection.
bool CShipPanelOrders::ToggleSideHeader(uint8_t cell, plat::Point p) {
  if (cell < kCentreCell) {
    const int deck = cell / kCellsPerDeck;
    const int top = deck == 2 ? 12 : deck == 1 ? 14 : 16;
    // HitTestSlot reports the first cell for points above the column too. On deck 1 a click at y
    // 10 gives cell 42, but the column starts at 14, so it is refused.
    if (p.y < top) return false;
  }
  // Centre cells lie past the gun places and must be turned away before the table is indexed.
  if (cell / 2 >= kGunPlaces) return false;
  if (GetShipClassRecord(static_cast<int32_t>(classCode_)).places[cell / 2u].kind != kGunPlaceHeader) return false;
  uint8_t& toggle = (cell & 1) != 0 ? allStarboard : allPort;
  toggle = toggle != 0 ? 0 : 1;
  if (toggle != 0 && classCode_ <= kMostGunClass) PlaySound(kArmSound);
  return true;
}

// A side's toggle also sets that side's carronade arming, replacing what ToggleCarronades had set.
// With both toggles off the corners fall back to cell 0.
void CShipPanelOrders::ApplySideToggles() {
  selection_.selected.fill(0);
  selection_.portCarronades = allPort;
  selection_.starboardCarronades = allStarboard;
  const Corners c = allPort != 0 && allStarboard != 0 ? kBothSides
                    : allPort != 0                    ? kPortSide
                    : allStarboard != 0               ? kStarboardSide
                                                      : Corners{0, 0};
  selection_.corner1 = c.first;
  selection_.corner2 = c.second;
  CShipControlState::SyncCentreSelection(selection_, layout_);
  CShipControlState::FillGunSelection(selection_, FollowedShip());
}

namespace {

bool Toggle(uint8_t& flag) {
  flag = flag != 0 ? 0 : 1;
  return flag != 0;
}

}  // namespace

// Returns the new state and leaves the centre cells stale until SyncCentreSelection is called.
bool CShipPanelOrders::ToggleCarronades(bool starboard) {
  return Toggle(starboard ? selection_.starboardCarronades : selection_.portCarronades);
}
bool CShipPanelOrders::ToggleForeChasers() { return Toggle(selection_.foreChasers); }
bool CShipPanelOrders::ToggleAftChasers() { return Toggle(selection_.aftChasers); }

void CShipPanelOrders::ClickAim(plat::Point p, int row) {
  const RigLayout& rows = GetRigLayout(static_cast<int32_t>(layout_));
  // The aim control covers two rows and its centre is the line between them. Whichever row was
  // clicked, row ends as the lower one: for rows 10 and 11 the centre is y 176.
  const bool aboveIsAim = row > 0 && rows[static_cast<size_t>(row - 1)].kind == kRigGrappling;
  if (!aboveIsAim) row += 1;
  const int dx = p.x - 64;
  const int dy = p.y - kRowHeight * row;
  // Less than 6 pixels from the centre both ways arms or disarms the grapple. Farther out the
  // longer axis picks 0 up, 1 right, 2 down or 3 left, with ties going sideways: (74, 170) around
  // y 176 gives dx 10, dy -6 and direction 1.
  if (std::abs(dx) < kAimDeadZone && std::abs(dy) < kAimDeadZone) {
    grappleArmed_ = grappleArmed_ != 0 ? 0 : 1;
    return;
  }
  if (std::abs(dx) >= std::abs(dy)) aimDirection_ = dx < 0 ? 3 : 1;
  else aimDirection_ = dy < 0 ? 0 : 2;
}

uint8_t CShipPanelOrders::FurlLevelFromPoint(plat::Point p) const {
  // The mast's 48 pixels are split into 14 levels: 24 pixels down gives 7, 47 gives 13. The cast
  // to int lets a point above the mast come out negative and clamp to 0 rather than wrap.
  const int level = (p.y - static_cast<int>(mastTop_)) * 14 / 48;
  return static_cast<uint8_t>(std::clamp(level, 0, static_cast<int>(kMostFurlLevel)));
}

int16_t CShipPanelOrders::RudderFromPoint(plat::Point p) {
  // Four pixels make three degrees, starting from full negative rudder at the left edge.
  const int angle = (3 * p.x) / 4 - kMostRudder;
  return static_cast<int16_t>(std::clamp<int>(angle, -kMostRudder, kMostRudder));
}

// The frame is 1 plus the direction, plus 4 while the turret is not ready, plus 8 while armed:
// direction 2, not ready and armed is 15. Without a turret the ready picture is used, and a
// direction not yet chosen counts as 0.
uint32_t CShipPanelOrders::GetAimFrame(const CGrapplingTurret* turret) const {
  const int32_t direction = aimDirection_ < 0 ? 0 : aimDirection_ & 3;
  uint32_t frame = 1 + static_cast<uint32_t>(direction);
  if (turret != nullptr && turret->GetReadiness() < 1.0) frame += 4;
  if (grappleArmed_ != 0) frame += 8;
  return frame;
}

// Ten frames, one for every two degrees, running in opposite directions for the two signs: 6 gives
// frame 6, -6 gives frame 3. The pattern repeats every 20 degrees.
uint32_t CShipPanelOrders::GetWheelFrame() const {
  const int a = shownRudder_;
  if (a == 0) return 0;
  if (a > 0) return static_cast<uint32_t>(9 - (a / 2) % 10);
  return static_cast<uint32_t>((-a / 2) % 10);
}

// --- Orders ----------------------------------------------------------------------------------------

CMobileObject* CShipPanelOrders::FollowedShip() const {
  const CViewport* view = game_.MainViewport();
  return view != nullptr ? view->GetTrackedObject() : nullptr;
}

bool CShipPanelOrders::FollowsPlayerShip() const {
  const CMobileObject* followed = FollowedShip();
  // Without the null test, a missing view and a missing player ship would compare equal, and Post
  // would then dereference null.
  return followed != nullptr && followed == game_.PlayerMobile();
}

bool CShipPanelOrders::Post(uint32_t type, uint32_t word) const {
  if (!FollowsPlayerShip()) return false;
  const uint16_t id = game_.PlayerMobile()->GetId();
  switch (type) {
    case REQ_NEW_FURLING: return game_.PostGameMessage(CVM_RequestNewFurling(id, word));
    case SET_RUDDER: return game_.PostGameMessage(CVM_SetRudder(id, word));
    case REQ_GUNFIRE: return game_.PostGameMessage(CVM_RequestGunFire(id, word));
    case CHANGE_SHOT_TYPE: return game_.PostGameMessage(CVM_ChangeShotType(id, word));
    default: return false;
  }
}

void CShipPanelOrders::PlaySound(const char* file) const {
  lastSound_ = file;
  CSound sound(game_.DataFolder() + file, true);
  sound.PlaySoundOnce();
}

// With no mission the tick is 0, so SendRudder holds its orders back and the sail sound stays
// silent.
uint32_t CShipPanelOrders::MissionTick() const {
  const CMission* mission = game_.Mission();
  return mission != nullptr ? mission->tickCounter : 0;
}

void CShipPanelOrders::SendFurlLevel(uint8_t level) {
  if (level == shownFurl_) return;
  // Mended: the level is clamped for the order as for the display; the game drops a level
  // above 13, so the panel would show a setting the ship never took.
  shownFurl_ = std::min(level, kMostFurlLevel);
  if (!FollowsPlayerShip()) return;
  // After a long silence several changes in a row are heard: at tick 100 with the limit still 0,
  // four calls play and raise it to 120.
  if (MissionTick() > nextFurlSoundTick_) {
    // Kept quirk: the next sound tick grows from its last value, not from the current tick.
    nextFurlSoundTick_ += kFurlSoundTicks;
    PlaySound("Sounds\\Unfurl_Sails.wav");
  }
  Post(REQ_NEW_FURLING, shownFurl_);
}

void CShipPanelOrders::SendFurlLevelQuietly(uint8_t level) {
  level = std::min(level, kMostFurlLevel);
  if (level == shownFurl_) return;
  shownFurl_ = level;
  Post(REQ_NEW_FURLING, level);
}

void CShipPanelOrders::SendRudder(int16_t angle) {
  // The pending flag lets an unchanged angle through. If 10 was sent, 12 was held back and the
  // pointer returned to 10, the next call still sends 10. The held angle itself is not stored.
  if (angle == shownRudder_ && rudderPending_ == 0) return;
  const uint32_t tick = MissionTick();
  if (tick > lastRudderTick_) {
    lastRudderTick_ = tick;
    rudderPending_ = 0;
    shownRudder_ = angle;
    Post(SET_RUDDER, words::EncodeRudder(angle, 0));
    return;
  }
  // One rudder order per tick: this one waits, and the next call sends even the same angle.
  rudderPending_ = 1;
}

// The guns travel as the two corner cells, not as a list. Any mode outside 1 to 3 goes as 0, and
// the chaser field carries the carronades: 1 port, 2 starboard, 3 both. A grapple side of -1 means
// it is not armed. Firing leaves every selection and arming in place.
void CShipPanelOrders::SendGunFire(uint32_t mode) {
  words::GunFire fire;
  fire.selectionA = selection_.corner1;
  fire.selectionB = selection_.corner2;
  fire.mode = static_cast<uint8_t>(mode >= 1 && mode <= 3 ? mode : 0);
  fire.extraGun1 = selection_.foreChasers != 0;
  fire.extraGun2 = selection_.aftChasers != 0;
  fire.pattern = static_cast<uint8_t>(pattern_ & 3u);
  fire.chaser = static_cast<uint8_t>((selection_.portCarronades != 0 ? 1 : 0) | (selection_.starboardCarronades != 0 ? 2 : 0));
  fire.grappleSide = grappleArmed_ != 0 ? static_cast<int8_t>((aimDirection_ < 0 ? 0 : aimDirection_) & 3) : -1;
  Post(REQ_GUNFIRE, words::EncodeGunFire(fire));
}

void CShipPanelOrders::SendShotType(uint32_t shotType) {
  words::ShotType order;
  order.selectionA = selection_.corner1;
  order.selectionB = selection_.corner2;
  order.mode = 3;
  order.shotType = static_cast<uint8_t>(shotType & 3u);
  Post(CHANGE_SHOT_TYPE, words::EncodeShotType(order));
}

// Posted directly, outside the limit of one order per tick in SendRudder, so the change to manual
// helm is never held back.
void CShipPanelOrders::GrabWheel() {
  PlaySound("Sounds\\wheel_up.wav");
  shownRudder_ = 0;
  Post(SET_RUDDER, words::EncodeRudder(0, words::kRudderManualOn));
}

void CShipPanelOrders::ReleaseWheel() {
  PlaySound("Sounds\\wheel_down.wav");
  shownRudder_ = 0;
  Post(SET_RUDDER, words::EncodeRudder(0, words::kRudderManualOff));
}
