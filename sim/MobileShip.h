// A gunned sailing ship: the warships, with their guns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"

class CMobileShip : public CMobileWithSails {
 public:
  // One unit of ammunition serves this many shots.
  static constexpr uint8_t kShotsPerUnit = 200;
  // A unit of iron serves this much gun repair.
  static constexpr float kRepairPerIron = 4.0f;

  using CMobileWithSails::CMobileWithSails;

  // --- Virtual operations ---------------------------------------------------------------------
  // The sailing ship's worth and the upgrade levels of the guns.
  uint32_t GetValue() const override;
  // Shots fired and mean gun damage ahead of the sailing ship's items.
  void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const override;
  // While the components are present: an AI-controlled ship's warship step when the flag is
  // set, then the sailing ship's update without its own AI step.
  bool Update(int32_t flag) override;
  // The guns go with the rest of the fit-out; then the sailing ship's respawn.
  void Respawn(const IntPoint& point) override;
  // A warship's crew mans guns: it is made a gun crew before the other components.
  bool CreateComponents(int32_t mode) override;
  // The side guns of the class's decks and the rig guns of the rig layout, in pairs, then the
  // sailing ship's turret and sails. An AI ship's record holds the longest elevations of its
  // carronades, side guns and chasers.
  bool FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record) override;
  // Ammunition coming aboard lets the guns of its shot type load again; then the sailing ship's.
  void TakeCargo(CCargo& other, std::string* report) override;
  // floor((n - tolerance) x the mean gun damage); 0 without guns.
  int32_t GunDamageSteps(int32_t n) const override;

  // --- Guns -----------------------------------------------------------------------------------
  // Fires the gun of a slot when it can: the shot, the tally, the ammunition, smoke and sound.
  // The mode is the firing pattern's type: 0 and 1 sound at most once a tick.
  void FireGun(int slot, uint32_t mode);
  // A hit on the guns of a hull section (a shot's hit location 2): one gun of its group, drawn
  // from the game random table, takes the projectile's damage; false when the group has none.
  bool HitGun(int32_t section, const CProjectile& projectile, const DoublePoint& point) override;
  // Whether the cargo holds shot of the type (0 ball, 1 grape, 2 chain).
  bool HasShotOfType(int32_t shotType) const;
  // The crew's repair of the turret and every gun by the amount; a ship not AI-controlled uses
  // a unit of iron for every 4.0 of it shared over its guns. Always true.
  bool RepairGunsAtSea(double amount);
  // The ship yard's refit for 1..4 quarters of the amount, offered to the guns in slot order;
  // false (nothing refitted) for other quarters or an amount that is no repair.
  bool RepairGuns(double amount, int32_t quarters);
  // Every gun and the turret loaded by 0.95 of a full load at once.
  void ReadyAllGuns();

  // The mobile the AI follows; with makeEscort the ship is kept awake and woken now.
  void SetFollowTarget(uint16_t id, bool makeEscort);
  uint16_t GetFollowId() const { return followId_; }

  CProjectileLaunchers& GetGuns() { return guns_; }
  const CProjectileLaunchers& GetGuns() const { return guns_; }
  // Guns fired, wrapping at 256.
  uint32_t GetShotCount() const { return shotCount_; }

 private:
  // A pair of guns of one size, type and starting shot in a group, the second a slot up, in the
  // next group when twinGroup is set.
  void AddGunPair(int32_t level, int slot, uint32_t size, uint32_t gunType, uint32_t shotType, uint32_t group,
                  bool twinGroup);
  void FitRigGuns(int32_t level, const RigLayout& layout);
  // The debriefing's count of a shot of a player's ship.
  void TallyShot() const;
  // The ammunition a shot of a ship that is not AI-controlled uses.
  void UseAmmunition(CProjectileLauncher& gun);
  void PlayGunSound(uint32_t mode);
  // The warship's AI step: a ship stopped for a trade keeps its sails furled; otherwise the
  // behaviour's sailing step (not engaged) or its combat step (engaged).
  void WarshipAiStep();

  uint32_t shotCount_ = 0;
  CProjectileLaunchers guns_;
  uint16_t followId_ = 0xFFFF;
  uint16_t lastGunSoundTick_ = 0;
};
