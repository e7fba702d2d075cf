// The ghost ship: a warship that hunts the player's ship, in three kinds.
#pragma once

#include <cstdint>
#include <string>

#include "sim/MobileShip.h"

// Every kind sails without regard to the wind, takes half damage from shot and collides with no
// ship. Kind 0 closes in and boards; kind 1 fights with grape and turns a boarding against the
// boarders; kind 2 is a plain ghostly warship that shot can strike.
class CGhostShip final : public CMobileShip {
 public:
  enum Kind : uint32_t { kBoards = 0, kTurnsTheTables = 1, kPlain = 2 };
  static constexpr uint32_t kKinds = 3;
  // A kind-0 ghost boards its target this near.
  static constexpr double kBoardingRange = 48.0;
  // A ghost that has boarded vanishes once its target is this far away.
  static constexpr double kVanishRange = 1200.0;
  static constexpr const char* kBoardedText = "Captain, they've killed most of our men and taken the gold!";

  // A kind 0..2 (any other counts as 2), then the warship's own arguments.
  CGhostShip(uint32_t kind, const std::string& captainName, const std::string& shipName, uint16_t id,
             int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled, int32_t nation);

  // Only a kind-2 ghost, or a grappling hook striking any ghost, is tested as a ship is; every
  // other projectile passes through.
  bool HitTestPoint(CProjectile* projectile, const IntPoint& point) override;
  // Kind 0 boards its target within range; a kind-1 ghost held by a line heaves to and leaves
  // its AI alone; a ghost that has boarded vanishes once its target is far. Then the warship's.
  bool Update(int32_t flag) override;
  bool IsGhost() const override { return true; }
  double GetManoeuvreFactor() const override { return 1.0; }
  double GetSpeedFactor() const override { return 1.0; }
  // The warship's components; a kind-1 ghost loads grape in every gun, and in single player each
  // kind's behaviour hunts the player's ship.
  bool CreateComponents(int32_t mode) override;
  // The drive from the sails alone: twice the setting by the sails' condition, at most 1.
  void Integrate(double step) override;
  // Half the shot's damage, then the warship's hit.
  bool ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) override;

  // The ghost's boarding: the victim's gold goes, and most of its men die.
  void Board(CMobileObject& victim);
  // Set to go at the container's next pass once the ghost has boarded.
  void RemoveIfBoarded();
  uint32_t GetGhostKind() const { return kind_; }
  bool HasBoarded() const { return hasBoarded_ != 0; }

 private:
  CMobileObject* Target() const;

  uint32_t kind_;
  double boardingRange_ = kBoardingRange;
  uint8_t hasBoarded_ = 0;
};
