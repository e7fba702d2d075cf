// A mobile's crew ratings and the captain's standing orders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMobileObject;
class CMobileWithSails;

// The record of the orders and the ratings they lead to. The ratings are 0 readiness, 1
// efficiency, 2 morale and 3 the ship's state; the composite crew rating weighs them with the
// men aboard. Every order is a level 0..4 (the sail type 0..2, the repair priority 0..3); a
// setter given a level out of its range changes nothing.
//
// The resource panel's orders, and the record's fields each is kept in:
//   discipline      0 none, 1 extra duty, 2 lashed to the mast, 3 whipping, 4 walk the plank:
//                   how harsh the punishments are, so all four punishment levels (extra duty,
//                   lashed to the mast, whipping, walk the plank) take the chosen level; the
//                   panel reads back the harshest of them
//   patrol / guard  the patrol-and-guard order
//   duty hours      the duty-assignment order
//   wages           the order that counts with the rations in the morale (the reserve order):
//                   pay and food are what the men are owed
//   starting        the first spare order byte
//   prize money     the second spare order byte
//   luxuries, rations, repair priority, sail type: the fields of those names
// Every one starts at 2 (repair priority 0 "All", sail type 1 "Normal"), the middle of its
// panel row.
class CCrewConditions {
 public:
  static constexpr int kRatings = 4;
  // Order levels run 0..4.
  static constexpr uint32_t kOrderLevels = 5;
  static constexpr uint32_t kSailTypes = 3;
  static constexpr uint32_t kRepairPriorities = 4;
  static constexpr int kSpareOrders = 2;
  // The level table: a rating by the share of the capacity aboard, in eighths.
  static constexpr std::array<float, 8> kLevels = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.85f, 0.9f};

  CCrewConditions() = default;

  void Bind(CMobileObject* mobile);
  // Once a tick from the mobile's update: on seven ticks of eight the ratings creep towards
  // their targets, on the eighth the targets are worked out anew.
  void UpdateRatings();
  // Falls by x, never below 0.
  void LowerRating(int i, float x);
  // Clamped to 0..1, into the current rating or its target.
  void SetRating(int i, float value, bool toTarget);
  // The level table's rating of a share of the capacity aboard (cut to 0..1).
  static float RatingFromCrewShare(double share);

  // --- The record's orders --------------------------------------------------------------------
  void SetExtraDuty(uint32_t level) { StoreOrder(extraDuty_, level); }
  void SetLashedToTheMast(uint32_t level) { StoreOrder(lashedToTheMast_, level); }
  void SetWhipping(uint32_t level) { StoreOrder(whipping_, level); }
  void SetWalkThePlank(uint32_t level) { StoreOrder(walkThePlank_, level); }
  void SetDutyAssignment(uint32_t level) { StoreOrder(dutyAssignment_, level); }
  void SetPatrolGuard(uint32_t level) { StoreOrder(patrolGuard_, level); }
  void SetLuxuries(uint32_t level) { StoreOrder(luxuries_, level); }
  void SetRations(uint32_t level) { StoreOrder(rations_, level); }
  void SetSpareOrder(int i, uint32_t level);
  void SetReserveOrder(uint32_t level) { StoreOrder(reserveOrder_, level); }
  // 0 "All", 1 "Guns", 2 "Sails + Rigging", 3 "Hull": first the container sends the repair
  // emphasis of the player's ship, then the order is stored.
  void SetRepairPriority(uint32_t priority);
  // The order stored alone: the repair emphasis's handler keeps it here on every peer.
  void StoreRepairPriority(uint32_t priority);
  // 0 "Light", 1 "Normal", 2 "Heavy".
  void SetSailType(uint32_t type);

  // --- The resource panel's orders (see the mapping above) --------------------------------
  // The orders as the panel's order message names them.
  enum Order : uint8_t {
    kOrderLuxuries = 0,
    kOrderRations = 1,
    kOrderSailType = 2,
    kOrderDiscipline = 3,
    kOrderPatrol = 4,
    kOrderDutyHours = 5,
    kOrderStarting = 6,
    kOrderWages = 7,
    kOrderPrizeMoney = 8,
  };
  // Sets an order by its number; an unknown number or a level out of range changes nothing.
  void SetOrder(uint32_t order, uint32_t level);
  void SetDiscipline(uint32_t level);
  void SetPatrolFrequency(uint32_t level) { SetPatrolGuard(level); }
  void SetDutyHours(uint32_t level) { SetDutyAssignment(level); }
  void SetWages(uint32_t level) { SetReserveOrder(level); }
  void SetStarting(uint32_t level) { SetSpareOrder(0, level); }
  void SetPrizeMoney(uint32_t level) { SetSpareOrder(1, level); }
  uint8_t GetDiscipline() const;
  uint8_t GetPatrolFrequency() const { return patrolGuard_; }
  uint8_t GetDutyHours() const { return dutyAssignment_; }
  uint8_t GetWages() const { return reserveOrder_; }
  uint8_t GetStarting() const { return spareOrders_[0]; }
  uint8_t GetPrizeMoney() const { return spareOrders_[1]; }

  // --- Reading ----------------------------------------------------------------------------
  uint8_t GetExtraDuty() const { return extraDuty_; }
  uint8_t GetLashedToTheMast() const { return lashedToTheMast_; }
  uint8_t GetWhipping() const { return whipping_; }
  uint8_t GetWalkThePlank() const { return walkThePlank_; }
  uint8_t GetLuxuries() const { return luxuries_; }
  uint8_t GetRations() const { return rations_; }
  uint8_t GetReserveOrder() const { return reserveOrder_; }
  uint8_t GetRepairPriority() const { return repairPriority_; }
  uint8_t GetSailType() const { return sailType_; }
  // The current rating i (0..3); 0 for another index.
  float GetRating(int i) const { return i >= 0 && i < kRatings ? current_[static_cast<std::size_t>(i)] : 0.0f; }
  float GetTarget(int i) const { return i >= 0 && i < kRatings ? target_[static_cast<std::size_t>(i)] : 0.0f; }
  float GetCrewRating() const { return crewRating_; }
  CMobileObject* GetMobile() const { return mobile_; }

 private:
  static void StoreOrder(uint8_t& order, uint32_t level) {
    if (level < kOrderLevels) order = static_cast<uint8_t>(level);
  }
  void CreepTowardsTargets();
  void ComputeTargets();

  CMobileObject* mobile_ = nullptr;
  CMobileWithSails* sailingShip_ = nullptr;
  std::array<float, kRatings> current_{1.0f, 0.0f, 1.0f, 0.0f};
  std::array<float, kRatings> target_{1.0f, 0.0f, 1.0f, 0.0f};
  float crewRating_ = 1.0f;
  uint8_t extraDuty_ = 2;
  uint8_t lashedToTheMast_ = 2;
  uint8_t whipping_ = 2;
  uint8_t walkThePlank_ = 2;
  uint8_t dutyAssignment_ = 2;
  uint8_t patrolGuard_ = 2;
  uint8_t luxuries_ = 2;
  std::array<uint8_t, kSpareOrders> spareOrders_{2, 2};
  uint8_t rations_ = 2;
  uint8_t reserveOrder_ = 2;
  uint8_t repairPriority_ = 0;
  uint8_t sailType_ = 1;
};
