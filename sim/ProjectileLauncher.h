// A ship's guns: the gun of one slot and the 144 slots with their eight groups and the ship's
// shots-fired counter.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "base/Geometry.h"

class CMobileObject;
class CProjectileLaunchers;

namespace gun {
// The gun types.
constexpr int32_t kCannon = 0;
constexpr int32_t kCarronade = 1;
constexpr int32_t kBowChaser = 2;
constexpr int32_t kSternChaser = 3;
constexpr int32_t kGrapplingTurret = 4;
// The shot types.
constexpr int32_t kBall = 0;
constexpr int32_t kGrape = 1;
constexpr int32_t kChain = 2;
// The slot ranges: three decks of cannons, then bow chasers, carronades and stern chasers.
constexpr uint16_t kDeckSlots = 120;
constexpr uint16_t kBowChaserSlots = 120;
constexpr uint16_t kCarronadeSlots = 124;
constexpr uint16_t kSternChaserSlots = 140;
// A condition or a budget below this counts as none.
constexpr double kTolerance = 1.1920928955078125e-7;
}  // namespace gun

class CProjectileLauncher {
 public:
  // The condition is kept in quarters, 0 destroyed .. 4 sound; it is given as a fraction 0..1.
  CProjectileLauncher(int32_t upgradeLevel, int32_t size, int32_t type, double conditionFraction);
  virtual ~CProjectileLauncher() = default;
  CProjectileLauncher(const CProjectileLauncher&) = delete;
  CProjectileLauncher& operator=(const CProjectileLauncher&) = delete;

  // Loaded, at the elevation of its type, on a slot 0..143 in a group 0..7; false (its place on
  // the hull unset) for a slot above 143.
  virtual bool Init(int32_t shotType, uint16_t slot, int32_t group);
  // Where its shot starts on the ship's hull, port or starboard side.
  virtual DoublePoint GetMuzzlePoint(const CMobileObject& ship, bool starboard) const;

  // Fires when loaded and not destroyed: readiness back to 0 and the selected shot type loaded.
  bool TryFire();
  // The shot type the next firing loads.
  void SetShotType(int32_t type) { selectedShotType_ = type; }
  // The damage of one shot; draws once from the game random table for a gun that exists.
  int32_t RollDamage() const;
  // False when already destroyed.
  bool DamageGun(uint16_t amount);
  // The crew's repair, up to the cap of the condition's band; false when destroyed or at its cap.
  bool RepairGun(double amount);
  // The ship-yard's repair (a fraction of full condition); restores a destroyed gun too. Returns
  // the fraction it did not need.
  double RefitGun(double amount);
  // One tick of loading at the given crew factor.
  void Reload(double factor);
  // The frame of an n-frame damage icon: 0 sound .. n destroyed.
  int32_t GetDamageFrame(int32_t n) const;

  int32_t GetUpgradeLevel() const { return upgradeLevel_; }
  void SetUpgradeLevel(int32_t level) { upgradeLevel_ = level; }
  int32_t GetSize() const { return size_; }
  int32_t GetType() const { return type_; }
  double GetCondition() const { return condition_; }
  void SetCondition(double quarters) {
    condition_ = quarters;
    ConditionChanged();
  }
  double GetElevation() const { return elevation_; }
  double GetReadiness() const { return readiness_; }
  void SetReadiness(double readiness) {
    readiness_ = readiness;
    ReadinessChanged();
  }
  bool IsSupplied() const { return supplied_ != 0; }
  void SetSupplied(bool supplied) {
    supplied_ = supplied ? 1 : 0;
    ReadinessChanged();
  }
  bool HasPowder() const { return powder_ != 0; }
  void SetPowder(bool powder) { powder_ = powder ? 1 : 0; }
  uint16_t GetSlot() const { return slot_; }
  // Place along the hull, 0 bow .. 22 stern; -1 before Init.
  int16_t GetPosition() const { return position_; }
  int32_t GetSelectedShotType() const { return selectedShotType_; }
  int32_t GetCurrentShotType() const { return currentShotType_; }
  int32_t GetGroup() const { return group_; }
  bool IsStarboard() const { return (slot_ & 1u) != 0; }
  // Whether a reload would change it: supplied and not fully loaded.
  bool NeedsReload() const { return supplied_ != 0 && readiness_ < 1.0; }
  // Whether the crew's repair would change it: not destroyed and below the cap of its band.
  bool NeedsRepair() const;

 private:
  friend class CProjectileLaunchers;
  // Tell the slots that hold it that its readiness or supply, or its condition, changed.
  void ReadinessChanged();
  void ConditionChanged();

  CProjectileLaunchers* owner_ = nullptr;
  uint16_t ownerSlot_ = 0;
  uint8_t supplied_ = 1;
  double condition_;
  double elevation_ = 0.0;
  double readiness_ = 0.0;
  uint8_t powder_ = 0;
  uint16_t slot_ = 0;
  int16_t position_ = -1;
  int32_t upgradeLevel_;
  int32_t size_;
  int32_t type_;
  int32_t selectedShotType_ = 0;
  int32_t currentShotType_ = 0;
  int32_t group_ = 0;
};

class CProjectileLaunchers {
 public:
  static constexpr int kSlots = 144;
  static constexpr int kGroups = 8;
  static constexpr int kGroupSize = 21;
  static constexpr uint16_t kNoSlot = 0xFFFF;

  CProjectileLaunchers() = default;
  CProjectileLaunchers(const CProjectileLaunchers&) = delete;
  CProjectileLaunchers& operator=(const CProjectileLaunchers&) = delete;

  // Deletes every gun: 144 empty slots and empty groups again; the shots fired stay.
  void Reset();
  // Takes a gun (or nothing) into a slot 0..143 and lists it in its group; false, and the gun
  // deleted, for another slot.
  bool AddLauncher(int slot, std::unique_ptr<CProjectileLauncher> gun);
  // A gun of the group chosen by one draw of the game random table; kNoSlot for an empty group.
  uint16_t PickRandomInGroup(int32_t group) const;
  // The mean over the present guns of (1 - condition / 4); 0 without a gun. Kept until a
  // condition changes, as the checksum asks for it every tick.
  double GetAverageDamage() const;
  // One tick of loading of every gun that is not loaded, in slot order: even slots at the port
  // factor, odd ones at the starboard factor.
  void ReloadAll(double port, double starboard);
  // The developer's instant reload: every gun that a reload would change is loaded at once.
  void LoadAllAtOnce();
  // Calls f(gun) for every gun the crew's repair would change, in slot order.
  template <class F>
  void ForEachNeedingRepair(F f) const {
    needRepair_.ForEach([&](int slot) { f(*slots_[static_cast<size_t>(slot)]); });
  }
  int GetReloadingCount() const { return needReload_.Count(); }
  int GetRepairableCount() const { return needRepair_.Count(); }
  // Range codes: -1 all slots, 0 cannons 0..119, 1 carronades 124..139, 2 or 3 chasers and
  // carronades 120..143. A size of -1 takes every size.
  void SetUpgradeLevel(int32_t level, int32_t rangeCode, int32_t size);
  // The level of the first present gun of the range with that size; -1 when none.
  int32_t GetUpgradeLevel(int32_t rangeCode, int32_t size) const;
  void SetPowderUpgrade(bool powder);
  // The flag of the gun in the highest occupied slot; false without a gun.
  bool GetPowderUpgrade() const;
  // Side 1 port (even slots), 2 starboard (odd), 3 both, of the deck cannons only; false for
  // another side.
  bool SetSideShotType(int32_t side, int32_t shotType);
  // Ammunition of a shot type came aboard: its guns may reload again.
  void RestoreSupply(int32_t shotType);

  int GetPresentCount() const { return presentCount_; }
  // The gun of a slot, or null (also for a slot outside 0..143).
  CProjectileLauncher* GetGun(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)].get() : nullptr;
  }
  int GetGroupCount(int32_t group) const;
  // The slot of a group's gun by the order it was added; kNoSlot outside.
  uint16_t GetGroupSlot(int32_t group, int index) const;

  uint32_t shotsFired = 0;

 private:
  struct Group {
    uint8_t count = 0;
    std::array<uint16_t, kGroupSize> slots{};
  };

  // The guns that have work to do, as bits of their slots: the tick visits only those, in slot
  // order, instead of walking 144 slots of nearly always idle guns.
  class SlotSet {
   public:
    void Set(int slot, bool on) {
      const unsigned shift = static_cast<unsigned>(slot) & 63u;
      uint64_t& word = words_[static_cast<size_t>(slot) >> 6];
      word = (word & ~(uint64_t{1} << shift)) | (uint64_t{on ? 1u : 0u} << shift);
    }
    void Clear() { words_ = {}; }
    int Count() const {
      int n = 0;
      for (const uint64_t w : words_) n += std::popcount(w);
      return n;
    }
    // In slot order over the set as it stands at each word: a visit changes only its own bit.
    template <class F>
    void ForEach(F f) const {
      for (size_t i = 0; i < words_.size(); ++i)
        for (uint64_t w = words_[i]; w != 0; w &= w - 1) f(static_cast<int>(i * 64) + std::countr_zero(w));
    }

   private:
    std::array<uint64_t, (kSlots + 63) / 64> words_{};
  };

  friend class CProjectileLauncher;
  void Unlist(int slot);
  // Files a gun of a slot in the work sets by its state.
  void Track(int slot, const CProjectileLauncher& gun) {
    needReload_.Set(slot, gun.NeedsReload());
    needRepair_.Set(slot, gun.NeedsRepair());
  }

  std::array<std::unique_ptr<CProjectileLauncher>, kSlots> slots_;
  int presentCount_ = 0;
  std::array<Group, kGroups> groups_{};
  SlotSet needReload_;
  SlotSet needRepair_;
  mutable double averageDamage_ = 0.0;
  mutable bool averageValid_ = false;
};
