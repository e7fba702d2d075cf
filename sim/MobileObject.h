// Base of every object that lives on the sea: ships, launches, canoes, whales and icebergs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Geometry.h"
#include "base/VeyraMessage.h"
#include "sim/MobileRecords.h"

class CBehavior;
class CCargo;
class CCrewConditions;
class CCrewMobileObject;
class CCyclicRedundancyCheck;
class CLaunch;
class CMobileImage;
class CMobileWithSails;
class COutlineMgr;
class CProjectile;
class CRudder;
class CWaypointRoute;
struct WaypointRouteRecord;
namespace plat {
class ByteReader;
class ByteWriter;
}

// Class codes.
enum MobileClass : int32_t {
  kClass120Gunner = 0,
  kClass100Gunner = 1,
  kClass74Gunner = 2,
  kClass38Gunner = 3,
  kClass18Gunner = 4,
  kClass12Gunner = 5,
  kClass10Gunner = 6,
  kClassMerchantLarge = 7,
  kClassMerchantSmall = 8,
  kClassLaunch = 9,
  kClassCanoe = 10,
  kClassWhaleLarge = 11,
  kClassWhaleSmall = 12,
  kClassIcebergLarge = 13,
  kClassIcebergSmall = 14,
};

// Flag byte.
namespace mobileflag {
constexpr uint8_t kAwake = 0x01;
constexpr uint8_t kComponents = 0x02;
constexpr uint8_t kAiControlled = 0x04;
constexpr uint8_t kPendingRemoval = 0x08;
constexpr uint8_t kAlwaysAwake = 0x10;
constexpr uint8_t kRemoveWhenAsleep = 0x20;
constexpr uint8_t kCollides = 0x40;
constexpr uint8_t kHittable = 0x80;
}  // namespace mobileflag

// The three elevations a fit-out hands to the behaviour.
using FitOutRecord = std::array<double, 3>;

// The size of an outline's bounding rectangle.
struct OutlineSize {
  int32_t width = 1;
  int32_t height = 1;
};

// Components exist only while the object is awake (within its wake range or always awake):
// falling asleep frees them, waking makes them anew, so a far object keeps no damage, losses,
// cargo, route or AI state.
class CMobileObject {
 public:
  // The wake range table, indexed by the reach nibble (one more for the three largest classes).
  static constexpr std::array<uint16_t, 5> kWakeRanges = {868, 1024, 1408, 2048, 4096};
  // The range an object that has been awake for more than 480 ticks falls back to.
  static constexpr uint16_t kTiredWakeRange = 1024;
  static constexpr uint16_t kTiredTicks = 480;

  CMobileObject(uint16_t id, int32_t classCode, uint32_t reach, uint8_t aiLevel, bool aiControlled);
  virtual ~CMobileObject();
  CMobileObject(const CMobileObject&) = delete;
  CMobileObject& operator=(const CMobileObject&) = delete;

  // --- Virtual operations, in the order of the contract --------------------------------------
  // (The framework's run-time class, serialise and two diagnostics come first in the original
  // and do nothing; they have no counterpart here.)

  // The worth of the cargo; 0 without one.
  virtual uint32_t GetValue() const;
  // Position, heading, mean hull integrity and hits, in the checksum's fixed order.
  virtual void AddStateToChecksum(CCyclicRedundancyCheck& checksum) const;
  // Whether a projectile at an integer point hits this object.
  virtual bool HitTestPoint(CProjectile* projectile, const IntPoint& point);
  // The per-tick update: heel, crew conditions, and the trial outline at the new position.
  virtual bool Update(int32_t flag);
  // Commits the step: heading, position, outline; true when the crew's tick did work.
  virtual bool Move();
  virtual bool IsGhost() const { return false; }
  // False once the hull is gone (its image then rocks with the wind).
  virtual bool IsSteady() const;
  // Restarts at a point as a human-controlled, always-awake object with fresh components.
  virtual void Respawn(const IntPoint& point);
  // Marks the object for removal by the container's next update pass.
  virtual void Destroy(int32_t reason);
  virtual uint8_t GetSailSteps() const;
  virtual double GetSailSetting() const;
  virtual double GetHeel() const;
  virtual double GetPitch() const;
  // 1 - mean section integrity; 0 without components.
  virtual double GetDamage() const;
  virtual double GetManoeuvreFactor() const;
  virtual double GetSpeedFactor() const;
  virtual double GetAccelFactor() const;
  virtual void SetPosition(const IntPoint& point);
  virtual bool CreateComponents(int32_t mode);
  // The hull level of a starting condition 0..7, then the behaviour's step for it.
  virtual void ApplyCondition(int32_t condition);
  // The base fits out nothing; the concrete classes fit their rig and guns.
  virtual bool FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record);
  virtual void ComputeTurnRate();
  // The base ignores the step; callers pass 1.0.
  virtual void Integrate(double step);
  virtual void UpdateHeel();
  // A push from land or another ship, added to the drive.
  virtual void ApplyDisplacement(const C2dVector& push);
  virtual bool OnProjectileHit(CProjectile* projectile, const IntPoint& point);
  virtual bool ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point);
  // Takes damage off a hull section, spreading a deficit to the neighbours; false once the hull
  // is destroyed (and for a section outside 0..7 or an object asleep).
  virtual bool DamageSection(int32_t section, uint16_t damage, const DoublePoint& point);
  virtual bool HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point);

  // --- Waking and components ------------------------------------------------------------------
  // Wakes or puts to sleep by a distance key (0 wakes now, 0xFFFFFFFF puts to sleep); true when
  // within range. A whale, an iceberg or an object flagged to go that falls asleep is removed
  // and deleted by the container: the caller must not touch it after a false answer.
  bool SetActiveByDistance(uint32_t key);
  void DestroyComponents();

  // --- Identity -------------------------------------------------------------------------------
  uint16_t GetId() const { return id_; }
  int32_t GetClassCode() const { return classCode_; }
  int32_t GetNation() const { return nation_; }
  void SetNation(int32_t nation) { nation_ = nation; }
  uint8_t GetFlags() const { return flags_; }
  void SetFlags(uint8_t bits) { flags_ = static_cast<uint8_t>(flags_ | bits); }
  void ClearFlags(uint8_t bits) { flags_ = static_cast<uint8_t>(flags_ & ~bits); }
  bool IsAiControlled() const { return (flags_ & mobileflag::kAiControlled) != 0; }
  bool HasComponents() const { return (flags_ & mobileflag::kComponents) != 0; }
  // Classes 0 to 8 are sailing ships.
  bool IsShip() const { return classCode_ >= 0 && classCode_ <= kClassMerchantSmall; }
  // The object as a sailing ship or a launch, null when it is none: the passes ask every tick,
  // and a dynamic_cast would search the class tree, comparing type names. The class code does
  // not tell: a plain object may carry a ship's code.
  virtual CMobileWithSails* AsSailingShip() { return nullptr; }
  virtual const CMobileWithSails* AsSailingShip() const { return nullptr; }
  virtual CLaunch* AsLaunch() { return nullptr; }
  virtual const CLaunch* AsLaunch() const { return nullptr; }
  int32_t GetLevel() const { return levelByte_ & 0x0F; }
  int32_t GetReach() const { return levelByte_ >> 4; }
  uint16_t GetWakeRange() const { return wakeRange_; }
  uint16_t GetTickCount() const { return tickCount_; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // The display name of the class code; empty for a code outside 0..14.
  std::string GetClassDisplayName() const;
  // A captain's display name, with the rank's prefix for an AI captain.
  void SetCaptainName(const std::string& name, int32_t rank);
  // One-object report for the out-of-sync dump.
  std::string FormatStateDump() const;

  // --- Relations and state queries ------------------------------------------------------------
  // Always in a network game; else when either is the other's AI target, or the nations are
  // hostile.
  bool IsEnemy(const CMobileObject& other) const;
  bool IsAIOrNetworkGame() const;
  // 4 when the behaviour's target ship is within its engage range, else 3.
  int32_t GetEngagementState() const;
  int32_t GetHullLevel() const;
  void SetHullLevel(int32_t level);

  // --- Routes ---------------------------------------------------------------------------------
  // Places the object at the record's first point and, with two points or more, makes it follow
  // the route, always awake.
  void SetRoute(const WaypointRouteRecord& record, bool floorWaits);
  // A two-point route to a sea point 320 units away.
  void SetWanderRoute();
  bool SetRouteWait(uint16_t wait);
  // The route's next point; (-1, -1) without one.
  IntPoint GetNextWaypoint() const;

  // --- Rudder and heading ---------------------------------------------------------------------
  // Clamped by the rudder; a centred rudder also stops the turn at once.
  void SetRudder(int16_t angle);
  // Tells the crew, then sets heading and step-start heading to the unreduced value.
  void SetHeading(double degrees);
  void TurnBy(double degrees);

  // --- Movement -------------------------------------------------------------------------------
  // The collision turn, kept within 1.5 degrees of the step-start heading.
  void TurnWithinStep(double amount);
  void AddImpulse(const C2dVector& v);
  void SetTurnAndVelocity(double turn, const C2dVector& v);
  void UpdateTrail();
  uint32_t GetWindSectorDifference(uint32_t windDirection) const;

  // --- Contacts -------------------------------------------------------------------------------
  // The response to a ram: the other becomes the last hitter, the section takes the damage, the
  // turn impulse and the new velocity apply.
  void ApplyCollision(uint16_t otherId, double turn, const C2dVector& velocity, uint16_t damage, int32_t section);
  // The crew's hull repair: each section gains the amount up to the cap of its band (0.25, 0.75,
  // 0.95, 1.0); a human-controlled object uses a unit of wood for every 8.0 mended. Always true.
  bool RepairHullWithWood(double amount);
  // --- Shore and land -------------------------------------------------------------------------
  // The probes of a class's update: bow, shoulders, stern, each scaled out from the precise
  // position by the probe factor; the first probe on land pushes and answers true.
  bool IsLandAhead(double probeFactor);
  // One probe: false on sea; on land, a push away from the tile and a turn along its shore.
  bool PushOffLand(const IntPoint& probe);
  // 1-based index of the first trial-outline point that is not sea; 0 when none is, without a
  // trial outline or without a world.
  int32_t FindOutlinePointOnLand() const;
  // The shore response to a trial-outline point (0-based) on land: scrape, bounce, damage.
  void BounceOffLand(int32_t pointIndex);
  // The new position recomputed from the step, and the trial outline moved there.
  void RedoStep();

  // --- Positions and outlines -----------------------------------------------------------------
  IntPoint GetPosition() const { return {x_, y_}; }
  DoublePoint GetPrecisePosition() const { return {preciseX_, preciseY_}; }
  OutlineSize GetOutlineSize() const;
  IntPoint GetHullPoint(int i) const;
  DoublePoint GetHullPointExact(int i) const;
  IntPoint GetTrialOutlinePoint(int i) const;
  IntPoint GetHullPointToward(int i, double t) const;

  // --- Cargo ----------------------------------------------------------------------------------
  bool HasCargoItem(uint32_t kind) const;
  void AddCargoItem(uint32_t kind, float value, uint16_t contents, uint16_t count, bool wake);

  // --- Campaign carry-over (sim/MobileMissionRecord.cpp) --------------------------------------
  // The ship record: crew, ships sunk, gun and ship levels, then the cargo record, which empties
  // the hold. False, nothing written and the hold kept, for a hold no cargo record can carry.
  bool WriteMissionRecord(plat::ByteWriter& out, uint16_t shipsSunk, std::string* error);
  // A ship record running to the reader's end, checked whole before anything changes; false,
  // the object untouched, for a bad one. At a restock the crew stays and levels and goods are
  // paid in gold; then the gold for ships sunk, the mission bonus and a top-up of hard tack.
  bool ReadMissionRecord(plat::ByteReader& in, bool restock, uint32_t mission, std::string* error);

  // --- Image ----------------------------------------------------------------------------------
  CMobileImage* GetImage() const { return image_; }
  bool OwnsImage(const CMobileImage* image) const { return image_ == image; }
  // The graphics manager attaches and detaches images; the object never owns one.
  void SetImage(CMobileImage* image) { image_ = image; }

  // --- Components (null while asleep) ---------------------------------------------------------
  CBehavior* GetBehavior() const { return behaviour_.get(); }
  CWaypointRoute* GetRoute() const { return route_.get(); }
  CRudder* GetRudder() const { return rudder_.get(); }
  CCrewMobileObject* GetCrew() const { return crew_.get(); }
  CCargo* GetCargo() const { return cargo_.get(); }
  CCrewConditions* GetCrewConditions() const { return crewConditions_.get(); }
  TrailRecord* GetTrail() const { return trail_.get(); }
  KinematicsRecord* GetKinematics() const { return kinematics_.get(); }
  AttitudeRecord* GetAttitude() const { return attitude_.get(); }
  HullRecord* GetHull() const { return hull_.get(); }
  SupplyUsage* GetSupplyUsage() const { return supplyUsage_.get(); }
  COutlineMgr* GetCommittedOutline() const { return committedOutline_.get(); }
  COutlineMgr* GetTrialOutline() const { return trialOutline_.get(); }

 protected:
  // The four items every mobile adds to the checksum (position, heading, hull, hits).
  void AddBaseStateToChecksum(CCyclicRedundancyCheck& checksum) const;
  // base factor of the nation and class (nation 0 in a network game), adjusted for grapples and
  // the crew ratings with the given single-precision weights.
  double PerformanceFactor(int which, const std::array<float, 4>& weights) const;
  // Mean section integrity; 1.0 without components.
  double MeanIntegrity() const;
  // The step of the boats and beasts that swim on their own: the drive along the step-start
  // heading of speed factor x scale x acceleration factor, the integration, and for one that
  // collides the look for land ahead with the probe factor.
  void DriveAlongHeading(double scale, double probeFactor);

  // A subclass may give the object a crew of its own class before the components are made.
  std::unique_ptr<CCrewMobileObject> crew_;

  // The damage model: a boat made without an id takes one when it is put out.
  void SetId(uint16_t id) { id_ = id; }

 private:
  void PutToSleep();
  // The trial position a step leads to: x wrapped east-west, y kept inside the world.
  void SetStepTarget(double x, double y);
  // The push and turn of a probe on land.
  void PushAwayFrom(const IntPoint& probe);

  std::unique_ptr<CBehavior> behaviour_;
  std::unique_ptr<CWaypointRoute> route_;
  std::unique_ptr<CRudder> rudder_;
  CMobileImage* image_ = nullptr;
  std::unique_ptr<CCargo> cargo_;
  std::unique_ptr<CCrewConditions> crewConditions_;
  std::unique_ptr<TrailRecord> trail_;
  std::unique_ptr<KinematicsRecord> kinematics_;
  std::unique_ptr<AttitudeRecord> attitude_;
  std::unique_ptr<HullRecord> hull_;
  std::unique_ptr<SupplyUsage> supplyUsage_;
  std::unique_ptr<COutlineMgr> committedOutline_;
  std::unique_ptr<COutlineMgr> trialOutline_;
  uint16_t tickCount_ = 0;
  uint8_t flags_ = mobileflag::kCollides | mobileflag::kHittable;
  uint8_t levelByte_ = 0;
  uint16_t wakeRange_ = 0;
  uint16_t id_ = 0xFFFF;
  int32_t nation_ = 13;
  int32_t classCode_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  double preciseX_ = 0.0;
  double preciseY_ = 0.0;
  std::string name_ = "Nameless";
};
