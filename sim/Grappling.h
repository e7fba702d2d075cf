// Grappling hooks and the lines they hold between two hulls: the throw, the hold, the pull, the
// reel and the snap.
#pragma once

#include <array>
#include <cstdint>

#include "base/Geometry.h"
#include "sim/Projectile.h"

class CGrapplingTurret;
class CMobileObject;
class CMobileWithSails;

namespace grappling {
// Firing directions, turned from the ship's heading by a quarter turn each.
enum Direction : uint32_t { kAhead = 0, kStarboard = 1, kAstern = 2, kPort = 3 };
constexpr uint32_t kDirections = 4;
// The firing ship's line states.
constexpr uint32_t kNoLine = 0;
constexpr uint32_t kHolds = 1;
constexpr uint32_t kReelingIn = 2;
// The most lines one mobile can be held by.
constexpr uint8_t kMostLinesOnOne = 5;
constexpr const char* kSnapSound = "Sounds\\Harpoon_cable_snap.wav";
constexpr const char* kReelSound = "Sounds\\Harpoon_reel_in.wav";
constexpr int32_t kReelVolume = -500;
// The container's effect of a hook thrown.
constexpr uint32_t kThrowEffect = 12;

// A ship's share of a line's pull: its class mass over both.
double MassShare(const CMobileObject& self, const CMobileObject& other);
// The outline points that bound the hull side a hook strikes (0 bow .. 7 stern), and those of the
// firing ship's side a line starts from; {-1, -1} for a side outside them.
std::array<int32_t, 2> SideEdge(int32_t side);
std::array<int32_t, 2> StartEdge(uint32_t direction);
}  // namespace grappling

// A hook in flight (target id kFlying) or the line it holds. The base's origin is the line's start
// on the firing ship, its owner id the firing ship. Every ship is found by its id each time it is
// needed, so a line whose ship has gone finds none and snaps.
class CGrapplingHook final : public CProjectile {
 public:
  static constexpr uint16_t kFlying = 0xFFFF;
  static constexpr uint16_t kDamage = 4;
  // A hook may stand a little before its edge's first point and still hold.
  static constexpr double kLeastHoldingFraction = -0.1;

  // Made by the firing ship for a direction 0..3: the turret is unsupplied while its hook exists,
  // so that it cannot reload.
  CGrapplingHook(CMobileWithSails& ship, uint32_t direction, CGrapplingTurret& turret);
  // The turret is supplied again; a line that held frees its target of one line and the firing
  // ship's line state goes back to none.
  ~CGrapplingHook() override;

  // Launched from the line's start: elevation 0 takes the turret's own (more with powder).
  uint32_t Fire(const DoublePoint& origin, double startFraction, double heading, double elevation);
  // Flying: the base flight, or the fall at the end of its range. Holding: the line follows both
  // hulls and snaps when it must. True when the hook is to be removed.
  bool Step() override;
  int32_t GetFiringNation() const override { return -1; }
  bool IsGunShot() const override { return false; }
  uint16_t GetDamage() const override { return kDamage; }
  void SetDamage(uint16_t /*value*/) override {}

  // The hook strikes a mobile at a point of a hull side 0..7; true when its line now holds.
  bool Attach(CMobileObject& target, const IntPoint& hit, int32_t side);
  // Once a tick, before the contact passes: the reel's pull and the common velocity of the pair.
  void UpdateLine();
  // In every contact pass: a line stretched beyond its length pulls its ends together. Sets
  // moved when it pulled; true when the line broke (a ship gone), and the hook is to be deleted.
  bool ApplyLine(bool& moved);

  bool IsHolding() const { return targetId_ != kFlying; }
  uint16_t GetTargetId() const { return targetId_; }
  uint32_t GetDirection() const { return direction_; }
  double GetHeading() const { return heading_; }
  double GetLineLength() const { return lineLength_; }
  DoublePoint GetAttachPoint() const { return attachPoint_; }
  std::array<int32_t, 2> GetAttachEdge() const { return attachEdge_; }
  double GetAttachFraction() const { return attachFraction_; }
  // Where the line starts on the firing ship, as it was last refreshed.
  DoublePoint GetLineStart() const { return origin_; }

 private:
  CMobileWithSails* FiringShip() const;
  CMobileObject* Target() const;
  // The line's start from the firing ship's hull as it is now.
  DoublePoint LineStartOn(const CMobileObject& ship) const;
  // The attach point on the target's hull as it is now.
  DoublePoint AttachPointOn(const CMobileObject& target) const;
  // False when the line lies along either hull and must snap.
  bool LineStands(const CMobileObject& firing, const CMobileObject& target) const;
  // The firing ship's line state, with what the local player's views show of it.
  void SetFiringShipState(uint32_t state) const;

  uint32_t direction_ = 0;
  uint16_t targetId_ = kFlying;
  DoublePoint attachPoint_{};
  std::array<int32_t, 2> attachEdge_{-1, -1};
  std::array<int32_t, 2> startEdge_{-1, -1};
  double attachFraction_;
  double startFraction_;
  double lineLength_ = 0.0;
  double heading_ = 0.0;
};
