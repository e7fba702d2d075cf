// A sailing ship: warships and merchants, with their name, sails, launch, upgrades and hold.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "sim/GrapplingTurret.h"
#include "sim/MastSail.h"
#include "sim/MobileObject.h"
#include "sim/RigLayouts.h"

class CCargo;
class CLaunch;
class CSupplyBoxList;

// By campaign side (nations 0..3): bit n set means the player's hold is restocked at the start
// of campaign mission n (counted from 0), and the ship's value is reported after mission n - 1.
inline constexpr std::array<uint32_t, 4> kCampaignMasks = {0xC67255, 0x789255, 0x9D5, 0xEA5};

class CMobileWithSails : public CMobileObject {
 public:
  static constexpr int kUpgrades = 8;
  static constexpr int kNavigationUpgrade = 0;
  static constexpr int kGunnerUpgrade = 5;
  // The ship name that asks for one of the six stand-by names.
  static constexpr const char* kUnnamedShip = "I HAVE NO NAME YET";

  // A ship name equal to the placeholder (in any letter case) takes a stand-by name drawn from
  // the game's table. A captain's name holding "cashcow" makes a cashcow ship, numbered in the
  // game's order, its captain named by what follows the keyword and one separator.
  CMobileWithSails(const std::string& captainName, const std::string& shipName, uint16_t id, int32_t classCode,
                   uint32_t reach, uint8_t aiLevel, bool aiControlled, int32_t nation);
  ~CMobileWithSails() override;

  // --- Virtual operations ---------------------------------------------------------------------
  // The cargo's worth plus every upgrade level below 5 at its price.
  uint32_t GetValue() const override;
  // Mean sail condition and sail setting ahead of the base's items.
  void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const override;
  CMobileWithSails* AsSailingShip() override { return this; }
  const CMobileWithSails* AsSailingShip() const override { return this; }
  // Supplies (the single-player human ship), the sailing drive, the look for land, the base.
  bool Update(int32_t flag) override;
  // The base step, then the wake trail of a human-controlled ship.
  bool Move() override;
  // True once the ship sinks (an intact ship's image rocks with the wind).
  bool IsSteady() const override;
  // The attitude's heel plus the list of a hull holed on one side; the sinking angle while the
  // ship goes down on its side.
  double GetHeel() const override;
  double GetPitch() const override;
  // The sailing crew, the fit-out, the base components; then the cashcow's hoard, or an AI
  // ship's gold and hold, or a player's hold and supply use; the sails furled.
  bool CreateComponents(int32_t mode) override;
  // A chance by the condition of a battered hull and worn sails, then the base's hull level.
  void ApplyCondition(int32_t condition) override;
  // The base turn only while the sails are more than rags; otherwise the last terms hold.
  void ComputeTurnRate() override;
  // The drive from wind, sails and performance, then the base integration.
  void Integrate(double step) override;
  // The sinking angles while the ship goes down; otherwise the base heel, less under short sail.
  void UpdateHeel() override;
  // The base push, then the crew's ordered heading asked for again.
  void ApplyDisplacement(const C2dVector& push) override;

  // --- Hits, sinking and survivors (virtual operations) ---------------------------------------
  // A shot of this very ship passes through it; any other takes the base hit test.
  bool HitTestPoint(CProjectile* projectile, const IntPoint& point) override;
  // The hit location drawn by the projectile's shot type: hull, crew, guns, sails or nothing.
  bool ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) override;
  // The base hull damage, then the hit's sound and the heel it gives the ship.
  bool DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) override;
  // A share of the crew hits is spared (more with a surgeon), at a cost to the crew's spirit.
  bool HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point) override;
  // For the ship's picture: the sinking's progress plus the hull's damage; 0 for nations 6 and 7.
  double GetDamage() const override;
  // Sinks the ship, credited to the sinker; a ship that sinks itself restocks at half. A ship
  // already going down is not sunk again.
  void Destroy(int32_t sinkerId) override;
  // Puts the ship back into play, leaving its gold, hold and 100 men behind in a survivors'
  // launch (one of its class's own, made by the container).
  void Respawn(const IntPoint& point) override;

  // --- Hits, sinking and survivors ------------------------------------------------------------
  // The ship goes down: no longer collides or takes hits, loses every man, credits its sinker
  // and picks the way it sinks from the hull.
  void StartSinking();
  // The decks flooded on both sides, with the sides past the first threshold that not both
  // pass; 0, the flags untouched, for a ship of one gun deck or none.
  int32_t GetDeckDamageLevel(bool& portFlag, bool& starboardFlag) const;
  double GetSinkPitch() const { return sinkPitch_; }
  double GetSinkHeel() const { return sinkHeel_; }
  double GetSinkProgress() const { return sinkProgress_; }

  // Recruits, gold and every crate of another cargo aboard, appending what came to the report.
  virtual void TakeCargo(CCargo& other, std::string* report);
  // Steps of gun damage out of n for the ship panel; a ship without guns has none.
  virtual int32_t GunDamageSteps(int32_t n) const;

  // --- Supplies -------------------------------------------------------------------------------
  // The tick's draw of ration kind 0..3 (-1: none ordered, the crew starves).
  void IssueRations(int32_t kindIndex);
  // The tick's draw of luxury kind 0..3 (-1: none ordered).
  void IssueLuxuries(int32_t kindIndex);
  // The kind 0..3 actually issued: the one asked for when aboard, else the nearest lower one
  // aboard, else the nearest higher one; the order follows it. -1 (order 0) when none is aboard.
  int32_t FindSupplyKind(bool isLuxury, int32_t kindIndex);
  // The hold's standard supplies of a class, drawn from the game's table; half of them after
  // a sinking asked for half stock.
  void StockHold(int32_t classCode);
  // Turns the land lubbers' and seasoned sailors' boxes of a list into crew, removing them.
  void RecruitFromCargo(CSupplyBoxList& list, std::string* report);

  // --- Upgrades -------------------------------------------------------------------------------
  // Index 0 "Navigation", 5 "Gunner"; 0 for an index outside 0..7.
  uint8_t GetUpgradeLevel(int32_t index) const;
  // False (nothing stored) for an index outside 0..7.
  bool SetUpgradeLevel(int32_t index, uint8_t level);
  uint32_t GetLuxuryLevel() const { return luxuryLevel_; }
  void SetLuxuryLevel(uint32_t level) { luxuryLevel_ = level; }
  bool HasSurgeon() const { return hasSurgeon_ != 0; }
  void SetSurgeon(bool bought) { hasSurgeon_ = bought ? 1 : 0; }

  // --- Grappling and launch -------------------------------------------------------------------
  // Fires the grappling hook toward a side; false when none flew. Hooks and lines arrive with
  // the grappling code.
  virtual bool FireGrapplingHook(int32_t side);
  // kNoGrapplingLine without a turret, 0 idle, 1 and 2 line states (2 reeling in).
  static constexpr uint16_t kNoGrapplingLine = 0xFFFF;
  uint16_t GetGrapplingLineState() const { return grapplingLineState_; }
  // Sets the line state 0..2 (2 reels the line in); false, nothing changed, for another state or
  // a ship without a turret. Reeling in loops the reel sound; leaving it stops the sound. The
  // pull comes with the grappling hooks and lines.
  bool SetGrapplingLineState(uint32_t state);
  bool IsTradeStopped() const { return isTradeStopped_ != 0; }
  void SetTradeStopped(bool stopped) { isTradeStopped_ = stopped ? 1 : 0; }
  // The ship's own launch, made with the ship. The ship owns it; while the launch is away the
  // container holds it registered but never deletes it.
  CLaunch* GetLaunch() const { return launch_.get(); }
  // Gives the ship another launch in place of its own.
  void SetLaunch(std::unique_ptr<CLaunch> launch);

  // --- State ----------------------------------------------------------------------------------
  const std::string& GetShipName() const { return shipName_; }
  // Empty at creation; a mission ship takes the note of its world-file record.
  const std::string& GetDescription() const { return description_; }
  void SetDescription(const std::string& text) { description_ = text; }
  CMastSail& GetSails() { return sails_; }
  const CMastSail& GetSails() const { return sails_; }
  // 0 for an ordinary ship, 1, 2, 3 ... for the cashcows of a game in their order.
  uint8_t GetCashcowNumber() const { return cashcowNumber_; }
  bool IsFittedOut() const { return isFittedOut_ != 0; }
  bool IsSinking() const { return isSinking_ != 0; }
  // -1 until the ship sinks; then 0 bow first, 1 stern first, 2 and 3 on either side.
  int32_t GetSinkMode() const { return sinkMode_; }
  // The next stocking of the hold gives half quantities (a sinking asks for it).
  void SetHalfStock(bool half) { halfStock_ = half ? 1 : 0; }
  bool HasHalfStock() const { return halfStock_ != 0; }

  // --- The rig ---------------------------------------------------------------------------------
  // Fits the sails and the grappling turret from the rig layout of the ship's nation and class
  // and marks the ship fitted out; an AI-controlled ship also gets the record of its guns'
  // elevations for its behaviour. False (nothing fitted) for a class or nation without a layout.
  bool FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record) override;
  // Makes the turret of a grappling place; false when none could be made or set up.
  bool AttachGrapplingTurret(const RigEntry& entry);
  CGrapplingTurret* GetGrapplingTurret() const { return grapplingTurret_.get(); }
  // The crew's sail repair; a ship not AI-controlled uses a unit of canvas for every 4.0 of it.
  // Always true.
  bool RepairSailsAtSea(double amount);
  // The ship yard's repair of kind 0 (hull) or 1 (sails) for 1..4 quarters bought; false (and
  // nothing repaired) for any other kind or number of quarters.
  bool Repair(int32_t kind, double amount, int32_t quarters);

 protected:
  // The rig part of every sailing ship's fit-out: the turret of the first grappling place and
  // the sails of the masts.
  void FitRig(const RigLayout& layout);

  // Items 3 and 4 of the checksum, for the gunned ship to add after its own.
  void AddSailStateToChecksum(CCyclicRedundancyCheck& checksum) const;

  // --- Hits, sinking and survivors ------------------------------------------------------------
  // Where a shot strikes a sailing ship.
  enum HitLocation : int32_t {
    kHitHull = 0,
    kHitCrew = 1,
    kHitGuns = 2,
    kHitSails = 3,
    kHitHullHard = 4,
    kHitNothing = 5,
    kHitNothingElse = 6,
  };
  // One game random byte picks the location from the row of the projectile's shot type. Made
  // safe: a shot type without a row strikes nothing and draws nothing.
  static int32_t DrawHitLocation(const CProjectile& projectile);
  // The effect of a shot at a drawn location.
  bool ShotAtLocation(int32_t location, int32_t section, CProjectile* projectile, const DoublePoint& point);
  // A hit on the guns of a hull section; a merchant has none (false), a gunned ship damages one.
  virtual bool HitGun(int32_t section, const CProjectile& projectile, const DoublePoint& point);
  // Once a tick in the update: the start of a sinking, or its progress.
  void UpdateSinking();

  // The sinking state, which the hits and sinking start and advance.
  uint8_t isSinking_ = 0;
  int32_t sinkMode_ = -1;
  double sinkPitch_ = 0.0;
  double sinkHeel_ = 0.0;
  double sinkProgress_ = 0.0;

 private:
  // One starvation death: a man of the first crew location, from the tick's, that has one.
  bool StarveOneMan();
  // A warning of the player's ship, shown only while the status line is idle.
  void WarnWhenIdle(const std::string& text) const;

  // The sine and cosine of the drive's heading in radians, kept with its bits: the same bits
  // give the same values, and most ticks a ship holds its heading. Anything else recomputes.
  struct DriveTrig {
    bool valid = false;
    uint64_t radians = 0;
    double sin = 0.0;
    double cos = 0.0;
  };
  // The sine and cosine of h, from the kept pair when h is the heading it was made for.
  const DriveTrig& TrigOfDriveHeading(double h);

  DriveTrig driveTrig_;
  std::array<uint8_t, kUpgrades> upgradeLevels_{};
  uint8_t isFittedOut_ = 0;
  uint8_t isTradeStopped_ = 0;
  uint16_t grapplingLineState_ = kNoGrapplingLine;
  std::string shipName_;
  std::string description_;
  uint8_t cashcowNumber_ = 0;
  uint8_t hasSurgeon_ = 0;
  uint32_t luxuryLevel_ = 0;
  CMastSail sails_;
  std::unique_ptr<CLaunch> launch_;
  std::unique_ptr<CGrapplingTurret> grapplingTurret_;
  uint8_t halfStock_ = 0;
};
