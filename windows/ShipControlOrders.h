// The ship panel's fire-control and helm state and the orders it sends for the player's ship.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "sim/CrewWithSails.h"
#include "sim/Rudder.h"
#include "sim/ShipControlState.h"

class CGame;
class CGrapplingTurret;
class CMobileObject;

// Which guns the player has selected, what is armed, the firing pattern and the shown sail and
// rudder. Orders leave as game messages through the game object and only for the player's ship
// while the main view follows it; the selection rule itself is the simulation's, so the guns a
// fire order takes are found the same way on every peer.
class CShipPanelOrders {
 public:
  static constexpr uint8_t kMostFurlLevel = CCrewWithSails::kFurlLevels;
  static constexpr int16_t kMostRudder = CRudder::kMostDegrees;
  static constexpr uint32_t kNoMast = 16 * 255;

  explicit CShipPanelOrders(CGame& game) : game_(game) {}

  // Both selections zeroed.
  void ResetSelections();
  // The panel's ship: its layout, class and the client y of its sail mast; pattern, aim and
  // every arming cleared.
  void SetShip(uint32_t layout, uint32_t classCode, uint32_t mastTop);
  void SetDisplay(uint8_t furlLevel, int16_t rudder);

  // The cell code of a client point of the 128 x 352 panel.
  uint8_t HitTestSlot(const plat::Rect& client, plat::Point p) const;
  // The band's corners from its start and end point.
  void SetBandCorners(const plat::Rect& client);
  // The panel selection's guns again from its corners and arming, on the followed ship.
  void RefreshSelection();
  // The centre cells from the arming flags.
  void SyncCentreSelection() { CShipControlState::SyncCentreSelection(selection_, layout_); }
  // A header cell toggles every gun of its side; false when the cell is no header.
  bool ToggleSideHeader(uint8_t cell, plat::Point p);
  void ApplySideToggles();
  // Toggles the carronades of a side, or the fore or aft chasers; true when now armed.
  bool ToggleCarronades(bool starboard);
  bool ToggleForeChasers();
  bool ToggleAftChasers();
  void ClickAim(plat::Point p, int row);

  uint8_t FurlLevelFromPoint(plat::Point p) const;
  static int16_t RudderFromPoint(plat::Point p);
  uint32_t GetAimFrame(const CGrapplingTurret* turret) const;
  uint32_t GetWheelFrame() const;

  // --- Orders ------------------------------------------------------------------------------
  // A new furl level: shown clamped to 13, and sent clamped too (the game refuses a level above
  // 13, so an unclamped one would change nothing while the panel showed it set).
  void SendFurlLevel(uint8_t level);
  // At most one rudder order per mission tick; a held-back one goes with the next call.
  void SendRudder(int16_t angle);
  // The furl level the mast drag ends on: no sound.
  void SendFurlLevelQuietly(uint8_t level);
  void SendGunFire(uint32_t mode);
  // A shot-type change of the selected guns (0 ball, 1 grape, 2 chain).
  void SendShotType(uint32_t shotType);
  // The manual and the automatic helm: the rudder centred with the flag.
  void GrabWheel();
  void ReleaseWheel();

  // The ship the main view follows, and whether it is the player's.
  CMobileObject* FollowedShip() const;
  bool FollowsPlayerShip() const;

  const GunSelection& PanelSelection() const { return selection_; }
  uint32_t layout() const { return layout_; }
  uint32_t mastTop() const { return mastTop_; }
  uint8_t shownFurlLevel() const { return shownFurl_; }
  int16_t shownRudder() const { return shownRudder_; }
  int32_t aimDirection() const { return aimDirection_; }
  bool grappleArmed() const { return grappleArmed_ != 0; }
  uint32_t firingPattern() const { return pattern_; }
  void SetFiringPattern(uint32_t pattern) { pattern_ = pattern & 3u; }

  // The last sound the panel played, by its file below the data folder.
  const std::string& lastSound() const { return lastSound_; }
  void PlaySound(const char* file) const;

  plat::Point bandStart;
  plat::Point bandEnd;
  uint8_t allPort = 0;
  uint8_t allStarboard = 0;

 private:
  bool Post(uint32_t type, uint32_t word) const;
  uint32_t MissionTick() const;
  int32_t DeckCount() const;

  CGame& game_;
  uint32_t classCode_ = 0;
  uint32_t layout_ = 0;
  uint32_t mastTop_ = kNoMast;
  uint32_t nextFurlSoundTick_ = 0;
  uint32_t lastRudderTick_ = 0;
  uint8_t shownFurl_ = 0;
  int16_t shownRudder_ = 0;
  GunSelection selection_;
  int32_t aimDirection_ = -1;
  uint8_t grappleArmed_ = 0;
  uint8_t rudderPending_ = 0;
  uint32_t pattern_ = 0;
  mutable std::string lastSound_;
};
