// A ship's guns: the gun of one slot and the 144 slots with their eight groups.
#include "sim/ProjectileLauncher.h"

#include <cmath>
#include <cstdio>

#include "platform/System.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"

namespace {

// Works out how a gun fires, loads, wears and is mended, and keeps track of which slots have work
// left. A gun is initialised first and then added to a slot, because adding reads its group and
// sets the back pointer through which it reports later changes. Firing empties a supplied gun into
// the reload set, and the tick's loading walks that set until the gun is full and drops out.
// Condition changes update the repair set and discard the cached average in the same way. A set
// bit must mean an occupied slot, since the walks dereference it untested.
constexpr int kTypeCount = 5;
constexpr int kSizeCount = 4;
constexpr int kLevelCount = 5;

// Damage class by (size + type x 4) x 5 + upgrade level; -1 where no such gun is made.
constexpr int8_t kDamageClass[kTypeCount - 1][kSizeCount][kLevelCount] = {
    {{0, 0, 1, 1, 2}, {0, 1, 1, 2, 2}, {1, 1, 2, 2, 3}, {1, 2, 2, 3, 4}},          // cannon
    {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {0, 1, 2, 3, 3}, {0, 1, 2, 3, 4}},  // carronade
    {{0, 0, 1, 1, 2}, {0, 1, 1, 2, 3}, {0, 1, 2, 3, 4}, {-1, -1, -1, -1, -1}},      // bow chaser
    {{0, 0, 1, 1, 2}, {0, 1, 1, 2, 3}, {0, 1, 2, 3, 4}, {-1, -1, -1, -1, -1}},      // stern chaser
};

// A roll gives base to base + spread - 1 before the condition penalty, so {3, 4} yields 4 to 6 and
// {7, 8} yields 8 to 14.
struct DamageClass {
  int32_t spread;
  int32_t base;
};
constexpr DamageClass kDamageClasses[] = {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};

// Taken off a shot's damage by the whole quarters of the gun's condition.
constexpr int32_t kConditionPenalty[] = {3, 2, 1, 0};

constexpr float kReloadRate[kTypeCount][kSizeCount] = {
    {3.0f, 1.25f, 1.0f, 0.8f},
    {1.0f, 1.0f, 0.975f, 0.9875f},
    {1.33333f, 1.3f, 1.25f, 1.0f},
    {1.33333f, 1.3f, 1.25f, 1.0f},
    {1.33333f, 1.125f, 1.0f, 0.975f},  // the grappling turret
};

// Places along the hull of the slots 120..143, a pair a place.
constexpr int16_t kRigPositions[] = {0, 1, 2, 4, 6, 9, 12, 15, 17, 19, 21, 22};

constexpr double kCannonElevation = 5.0;
constexpr double kChaserElevation = 15.0;
constexpr double kLoaded = 1.0;
// Firing is allowed slightly before readiness reaches 1, while NeedsReload still counts such a gun
// as loading.
constexpr double kFireReadiness = 0.995;
// A gun that is supplied again never waits at exactly 0.
constexpr double kLeastReadiness = 0.000001;

bool InRange(int32_t v, int32_t count) { return v >= 0 && v < count; }

// The cap of the condition's band the crew's repair brings it up to.
double RepairCap(double condition) {
  // A cap limits a single repair call, and a gun resting on one already belongs to the next band:
  // 0.5 stops at 1.0, later calls can bring it to 3.0, then 3.8, then 4.0.
  return condition < 1.0 ? 1.0 : condition < 2.0 ? 3.0 : condition < 3.6 ? 3.8 : 4.0;
}

// The range a code of the upgrade operations names; false for another code.
bool SlotRange(int32_t rangeCode, int& first, int& last) {
  switch (rangeCode) {
    case -1: first = 0, last = CProjectileLaunchers::kSlots - 1; return true;
    case 0: first = 0, last = gun::kDeckSlots - 1; return true;
    case 1: first = gun::kCarronadeSlots, last = gun::kSternChaserSlots - 1; return true;
    case 2:
    case 3: first = gun::kBowChaserSlots, last = CProjectileLaunchers::kSlots - 1; return true;
    default: return false;
  }
}

}  // namespace

// --- One gun -------------------------------------------------------------------------------------

CProjectileLauncher::CProjectileLauncher(int32_t upgradeLevel, int32_t size, int32_t type, double conditionFraction)
    : condition_(conditionFraction * 4.0), upgradeLevel_(upgradeLevel), size_(size), type_(type) {}

// Without an owner there is no set to update; a gun changed before it is added gets its bits from
// Track instead.
void CProjectileLauncher::ReadinessChanged() {
  if (owner_ != nullptr) owner_->needReload_.Set(ownerSlot_, NeedsReload());
}

void CProjectileLauncher::ConditionChanged() {
  if (owner_ == nullptr) return;
  owner_->needRepair_.Set(ownerSlot_, NeedsRepair());
  owner_->averageValid_ = false;
}

bool CProjectileLauncher::NeedsRepair() const {
  return !(condition_ < gun::kTolerance) && !(condition_ >= RepairCap(condition_));
}

// A slot that is refused still leaves readiness, elevation, shot types and group set.
bool CProjectileLauncher::Init(int32_t shotType, uint16_t slot, int32_t group) {
  readiness_ = kLoaded;
  ReadinessChanged();
  elevation_ = type_ == gun::kBowChaser || type_ == gun::kSternChaser ? kChaserElevation : kCannonElevation;
  selectedShotType_ = currentShotType_ = shotType;
  group_ = group;
  if (slot >= CProjectileLaunchers::kSlots) return false;
  slot_ = slot;
  // Two slots share a place, port and starboard. Slot 45 gives 45 % 40 = 5, 5 / 2 = 2, place 4;
  // slot 127 gives (127 - 120) / 2 = 3, table entry 4.
  if (slot < gun::kDeckSlots)
    position_ = static_cast<int16_t>((slot % 40) / 2 + 2);
  else
    position_ = kRigPositions[(slot - gun::kDeckSlots) / 2];
  return true;
}

// Interpolates between two numbered hull points, a and b, chosen by gun type and side. A cannon in
// slot 45 has pair 22, 22 % 20 = 2, so it sits at 0.1 of the way from a to b. The side comes from
// the caller, not from the slot's parity.
DoublePoint CProjectileLauncher::GetMuzzlePoint(const CMobileObject& ship, bool starboard) const {
  int a = starboard ? 9 : 1;
  int b = starboard ? 6 : 4;
  double t = 0.0;
  switch (type_) {
    case gun::kCarronade: t = ((slot_ / 2) % 12) * (1.0 / 12.0); break;
    case gun::kBowChaser: b = 0, t = 0.5; break;
    case gun::kSternChaser: a = starboard ? 6 : 4, b = 5, t = 0.5; break;
    default: t = ((slot_ / 2) % 20) * 0.05; break;
  }
  const DoublePoint pa = ship.GetHullPointExact(a);
  const DoublePoint pb = ship.GetHullPointExact(b);
  return {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
}

// The selected shot type becomes current here, as the new load starts, so a change of selection
// never alters a load already in the gun. After a successful call GetCurrentShotType reports the
// new load, not the one in the gun before.
bool CProjectileLauncher::TryFire() {
  if (!(readiness_ > kFireReadiness) || !(condition_ > gun::kTolerance)) return false;
  readiness_ = 0.0;
  currentShotType_ = selectedShotType_;
  ReadinessChanged();
  return true;
}

int32_t CProjectileLauncher::RollDamage() const {
  const int8_t cls = InRange(type_, kTypeCount - 1) && InRange(size_, kSizeCount) && InRange(upgradeLevel_, kLevelCount)
                         ? kDamageClass[type_][size_][upgradeLevel_]
                         : -1;
  // Returns before the random draw, so a gun without a damage class does not use up a table value.
  // The grappling turret has no row in the table and ends here too.
  if (cls < 0) {
    // Kept quirk: the text names the class it found (-1) as the index.
    char text[128];
    std::snprintf(text, sizeof text, "***ERROR iDamage LookupIndex = %d \t(Type %d, Size %d, UpLevel %d)\n", cls,
                  type_, size_, upgradeLevel_);
    plat::debugOutput(text);
    return 1;
  }
  const DamageClass& c = kDamageClasses[cls];
  const int32_t r = GameRandomWord() & 0xFF;
  // Mended: a condition above 4 (never made by the repairs) takes no penalty rather than
  // reading past the table.
  const int quarter = static_cast<int>(std::floor(condition_ - gun::kTolerance));
  // The tolerance makes a sound gun at 4.0 fall in quarter 3 with no penalty, and a destroyed one
  // at 0 in quarter -1 with the full 3. For class 4 at condition 2.5, a draw of 200 gives 200 % 7
  // + 8 - 1 = 11.
  const int32_t penalty = quarter < 0 ? kConditionPenalty[0] : quarter > 3 ? 0 : kConditionPenalty[quarter];
  const int32_t damage = r % c.spread + c.base - penalty;
  return damage < 1 ? 1 : damage;
}

bool CProjectileLauncher::DamageGun(uint16_t amount) {
  if (condition_ < gun::kTolerance) return false;
  // Larger and more upgraded guns lose less: amount 6 on size 1, level 1 costs 6 / 3 = 2 quarters.
  condition_ -= static_cast<double>(amount) / static_cast<double>(size_ + upgradeLevel_ + 1);
  // A remainder below the tolerance becomes exactly 0, from which RepairGun cannot bring the gun
  // back; RefitGun can.
  if (condition_ < gun::kTolerance) condition_ = 0.0;
  ConditionChanged();
  return true;
}

bool CProjectileLauncher::RepairGun(double amount) {
  if (condition_ < gun::kTolerance) return false;
  // The cap is taken from the condition before the amount is added, so a big repair cannot skip a
  // band: 1.5 plus 2 ends at 3.0.
  const double cap = RepairCap(condition_);
  if (condition_ >= cap) return false;
  condition_ += amount;
  if (condition_ > cap) condition_ = cap;
  ConditionChanged();
  return true;
}

// Amount and result are fractions while the condition is in quarters. Refitting 0.5 at condition 3
// makes 5, so the gun stays at 4 and 0.25 is returned.
double CProjectileLauncher::RefitGun(double amount) {
  condition_ += amount * 4.0;
  double excess = 0.0;
  if (!(condition_ <= 4.0)) {
    excess = (condition_ - 4.0) * 0.25;
    condition_ = 4.0;
  }
  ConditionChanged();
  return excess;
}

void CProjectileLauncher::Reload(double factor) {
  if (supplied_ == 0 || !(readiness_ < kLoaded)) return;
  const float rate = InRange(type_, kTypeCount) && InRange(size_, kSizeCount) ? kReloadRate[type_][size_] : 0.0f;
  // Condition scales loading from half speed at 0 to full speed at 4. A size 1 cannon at condition
  // 2 and factor 0.01 gains 1.25 x 0.75 x 0.01 = 0.009375. A destroyed gun goes on loading, but
  // TryFire refuses it.
  readiness_ += rate * ((condition_ / 4.0) * 0.5 + 0.5) * factor;
  if (readiness_ < kLeastReadiness) readiness_ = kLeastReadiness;
  if (readiness_ > kLoaded) readiness_ = kLoaded;
  ReadinessChanged();
}

// With n = 4, condition 4 gives 4 - 1 - 3 = 0 and condition 2 gives 2. At condition 0 the
// tolerance makes the floor -1, which yields frame 4, so an icon needs n + 1 frames.
int32_t CProjectileLauncher::GetDamageFrame(int32_t n) const {
  return n - 1 - static_cast<int32_t>(std::floor((condition_ - gun::kTolerance) * n * 0.25));
}

// --- The slots -----------------------------------------------------------------------------------

void CProjectileLaunchers::Reset() {
  for (auto& gun : slots_) gun.reset();
  presentCount_ = 0;
  groups_ = {};
  // The sets have to be emptied along with the slots, or the next walk would dereference a null
  // gun.
  needReload_.Clear();
  needRepair_.Clear();
  averageValid_ = false;
}


// Takes a gun out of the count, the work sets and its group but leaves the object in the slot for
// the caller to replace. It reads the group from the old gun, so it must run before the slot is
// overwritten.
void CProjectileLaunchers::Unlist(int slot) {
  CProjectileLauncher* old = slots_[static_cast<size_t>(slot)].get();
  if (old == nullptr) return;
  old->owner_ = nullptr;
  needReload_.Set(slot, false);
  needRepair_.Set(slot, false);
  averageValid_ = false;
  --presentCount_;
  if (!InRange(old->GetGroup(), kGroups)) return;
  Group& g = groups_[static_cast<size_t>(old->GetGroup())];
  for (int i = 0; i < g.count; ++i) {
    if (g.slots[static_cast<size_t>(i)] != slot) continue;
    // Closing the gap keeps the order of adding: removing 8 from 4, 8, 12 leaves 4, 12.
    for (int j = i + 1; j < g.count; ++j) g.slots[static_cast<size_t>(j - 1)] = g.slots[static_cast<size_t>(j)];
    --g.count;
    return;
  }
}

bool CProjectileLaunchers::AddLauncher(int slot, std::unique_ptr<CProjectileLauncher> gun) {
  if (!InRange(slot, kSlots)) return false;
  // Mended: a gun put over another replaces it in the count and its group instead of being
  // counted twice.
  Unlist(slot);
  slots_[static_cast<size_t>(slot)] = std::move(gun);
  CProjectileLauncher* added = slots_[static_cast<size_t>(slot)].get();
  // Adding null is a way to empty a slot and counts as success.
  if (added == nullptr) return true;
  ++presentCount_;
  added->owner_ = this;
  added->ownerSlot_ = static_cast<uint16_t>(slot);
  Track(slot, *added);
  averageValid_ = false;
  // Mended: a group index outside 0..7, or a group already holding 21 guns, leaves the gun out of
  // the lists rather than writing past them; it still fires and counts.
  if (!InRange(added->GetGroup(), kGroups)) return true;
  Group& g = groups_[static_cast<size_t>(added->GetGroup())];
  if (g.count < kGroupSize) g.slots[g.count++] = static_cast<uint16_t>(slot);
  return true;
}

// Giving 0 for a group out of range lets GetGroupSlot and PickRandomInGroup rely on the count as
// their bounds check.
int CProjectileLaunchers::GetGroupCount(int32_t group) const {
  return InRange(group, kGroups) ? groups_[static_cast<size_t>(group)].count : 0;
}

uint16_t CProjectileLaunchers::GetGroupSlot(int32_t group, int index) const {
  if (!InRange(index, GetGroupCount(group))) return kNoSlot;
  return groups_[static_cast<size_t>(group)].slots[static_cast<size_t>(index)];
}

uint16_t CProjectileLaunchers::PickRandomInGroup(int32_t group) const {
  const int count = GetGroupCount(group);
  // An empty group returns before the draw, which also keeps the modulo below from dividing by
  // zero.
  if (count == 0) return kNoSlot;
  const int r = GameRandomWord() & 0xFF;
  return groups_[static_cast<size_t>(group)].slots[static_cast<size_t>(r % count)];
}

double CProjectileLaunchers::GetAverageDamage() const {
  if (presentCount_ == 0) return 0.0;
  if (averageValid_) return averageDamage_;
  double sum = 0.0;
  for (const auto& gun : slots_)
    if (gun != nullptr) sum += 1.0 - gun->GetCondition() / 4.0;
  // Destroyed guns count as 1 and stay in the mean: guns at 4 and 2 give (0 + 0.5) / 2 = 0.25.
  averageDamage_ = sum / presentCount_;
  averageValid_ = true;
  return averageDamage_;
}

// A gun that becomes full clears its own bit during the walk; this is allowed because ForEach
// works on a copy of the current word.
void CProjectileLaunchers::ReloadAll(double port, double starboard) {
  needReload_.ForEach([&](int slot) { slots_[static_cast<size_t>(slot)]->Reload((slot & 1) != 0 ? starboard : port); });
}

void CProjectileLaunchers::LoadAllAtOnce() {
  // Guns without supply are not in the set and stay as they are.
  needReload_.ForEach([&](int slot) { slots_[static_cast<size_t>(slot)]->SetReadiness(kLoaded); });
}

void CProjectileLaunchers::SetUpgradeLevel(int32_t level, int32_t rangeCode, int32_t size) {
  int first = 0;
  int last = 0;
  if (!SlotRange(rangeCode, first, last)) return;
  for (int slot = first; slot <= last; ++slot) {
    CProjectileLauncher* gun = GetGun(slot);
    // Guns are picked by slot and size, not by type. The level feeds RollDamage and the divisor in
    // DamageGun but neither work set, so nothing needs refiling.
    if (gun != nullptr && (size == -1 || gun->GetSize() == size)) gun->SetUpgradeLevel(level);
  }
}

int32_t CProjectileLaunchers::GetUpgradeLevel(int32_t rangeCode, int32_t size) const {
  int first = 0;
  int last = 0;
  if (!SlotRange(rangeCode, first, last)) return -1;
  for (int slot = first; slot <= last; ++slot) {
    const CProjectileLauncher* gun = GetGun(slot);
    // Unlike in SetUpgradeLevel, a size of -1 is no wildcard here.
    if (gun != nullptr && gun->GetSize() == size) return gun->GetUpgradeLevel();
  }
  return -1;
}

void CProjectileLaunchers::SetPowderUpgrade(bool powder) {
  for (auto& gun : slots_)
    if (gun != nullptr) gun->SetPowder(powder);
}

bool CProjectileLaunchers::GetPowderUpgrade() const {
  for (int slot = kSlots - 1; slot >= 0; --slot)
    if (const CProjectileLauncher* gun = GetGun(slot)) return gun->HasPowder();
  return false;
}

bool CProjectileLaunchers::SetSideShotType(int32_t side, int32_t shotType) {
  if (side < 1 || side > 3) return false;
  for (int slot = 0; slot < gun::kDeckSlots; ++slot) {
    const bool starboard = (slot & 1) != 0;
    // Side 3 passes both tests and so takes all deck guns.
    if ((side == 1 && starboard) || (side == 2 && !starboard)) continue;
    if (CProjectileLauncher* gun = GetGun(slot)) gun->SetShotType(shotType);
  }
  return true;
}

void CProjectileLaunchers::RestoreSupply(int32_t shotType) {
  for (auto& gun : slots_) {
    // The match is on the shot being loaded, not the one selected for the next firing. Supplying
    // the gun again also puts it back in the reload set if it is not full.
    if (gun == nullptr || gun->GetCurrentShotType() != shotType) continue;
    gun->SetSupplied(true);
    if (gun->GetReadiness() < kLeastReadiness) gun->SetReadiness(kLeastReadiness);
  }
}
