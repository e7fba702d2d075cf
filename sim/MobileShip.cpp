// A gunned sailing ship: the warships, with their guns.
#include "sim/MobileShip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/CyclicRedundancyCheck.h"
#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewWithGuns.h"
#include "sim/FiringPatterns.h"
#include "sim/GunLayouts.h"
#include "sim/GunShot.h"
#include "sim/MobileContainer.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/SimHost.h"

namespace {

// The ammunition kind and its name, by shot type (0 ball, 1 grape, 2 chain).
struct Ammunition {
  uint32_t kind;
  const char* name;
};
constexpr std::array<Ammunition, 3> kAmmunition = {{{7, "cannon balls"}, {6, "grape shot"}, {8, "chain shot"}}};
constexpr int kAmmunitionList = 1;
constexpr int kSuppliesList = 2;
constexpr uint32_t kIronKind = 12;

// Any shot type beyond grape counts as chain.
size_t AmmunitionIndex(int32_t shotType) {
  return static_cast<size_t>(std::clamp(shotType, 0, static_cast<int32_t>(kAmmunition.size()) - 1));
}
const Ammunition& AmmunitionOf(int32_t shotType) { return kAmmunition[AmmunitionIndex(shotType)]; }
int32_t ShotTypeOfKind(uint32_t kind) {
  return kind == kAmmunition[gun::kGrape].kind ? gun::kGrape : kind == kAmmunition[gun::kChain].kind ? gun::kChain
                                                                                                    : gun::kBall;
}

constexpr uint32_t kGunEffect = 11;
constexpr uint32_t kGunHitEffect = 4;
// The gun sound's volume without crew conditions.
constexpr double kDefaultGunVolume = 0.5;
constexpr int kGunVolumeRating = 1;
// Every fifth side gun fired smokes; chasers always do.
constexpr uint32_t kSmokeEvery = 5;
constexpr uint32_t kShotCountWrap = 0x100;
// A gun out of shot never waits at exactly 0, so that a reload can resume it.
constexpr double kLeastReadiness = 0.000001;
constexpr double kPowderFactor = 1.2;
constexpr double kReadyAllGain = 0.95;

// The ship yard's quarters.
constexpr int32_t kMostQuarters = 4;
constexpr double kQuarter = 0.25;

// The upgrade prices of the guns: per range of slots, the sizes it prices and the price a level.
struct GunPrice {
  int32_t rangeCode;
  std::array<int32_t, 4> sizes;
  int sizeCount;
  uint32_t price;
};
constexpr std::array<GunPrice, 3> kGunPrices = {{
    {0, {3, 2, 1, 0}, 4, 215},  // side guns
    // Kept quirk: the chaser slots' range (120..143) holds the carronades too, so a carronade
    // of size 2 counts here as well as below.
    {2, {2, 1, 0, 0}, 3, 300},
    {1, {3, 2, 0, 0}, 2, 400},  // carronades
}};
constexpr uint32_t kPowderPrice = 600;

// The rig guns' slot ranges by gun type: first slot and pairs.
struct RigSlots {
  int first;
  int pairs;
};
bool RigSlotsOf(uint32_t gunType, RigSlots& out) {
  switch (gunType) {
    case gun::kCarronade: out = {gun::kCarronadeSlots, 8}; return true;
    case gun::kBowChaser: out = {gun::kBowChaserSlots, 2}; return true;
    case gun::kSternChaser: out = {gun::kSternChaserSlots, 2}; return true;
    default: return false;
  }
}

// The longest elevation of the guns in a range of slots, with the powder's reach.
double LongestElevation(const CProjectileLaunchers& guns, int first, int last, int32_t type = -1) {
  double longest = 0.0;
  for (int slot = first; slot <= last; ++slot) {
    const CProjectileLauncher* g = guns.GetGun(slot);
    if (g == nullptr || (type >= 0 && g->GetType() != type)) continue;
    longest = std::max(longest, g->GetElevation() * (g->HasPowder() ? kPowderFactor : 1.0));
  }
  return longest;
}

}  // namespace

// --- Virtual operations --------------------------------------------------------------------------

uint32_t CMobileShip::GetValue() const {
  uint32_t value = CMobileWithSails::GetValue();
  for (const GunPrice& range : kGunPrices) {
    for (int i = 0; i < range.sizeCount; ++i) {
      const int32_t level = guns_.GetUpgradeLevel(range.rangeCode, range.sizes[static_cast<size_t>(i)]);
      if (level > 0) value += static_cast<uint32_t>(level) * range.price;
    }
  }
  if (guns_.GetPowderUpgrade()) value += kPowderPrice;
  return value;
}

void CMobileShip::AddStateToChecksum(CCyclicRedundancyCheck& checksum) const {
  checksum.AddDword(guns_.shotsFired);
  // A ship without a gun has no mean gun damage; every peer then adds 0.
  const double mean = guns_.GetAverageDamage();
  const int32_t word = static_cast<int32_t>(std::floor(mean * 10000.0 + 0.5));
  checksum.AddWord(static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFFu));
  AddSailStateToChecksum(checksum);
  AddBaseStateToChecksum(checksum);
}

bool CMobileShip::Update(int32_t flag) {
  if (!HasComponents()) return false;
  if (IsAiControlled() && flag != 0) WarshipAiStep();
  // Flag 0: the sailing ship's own AI step is the merchant's, not a warship's.
  return CMobileWithSails::Update(0);
}

void CMobileShip::WarshipAiStep() {
  if (IsSteady() || HoldTradeStop()) return;
  CBehavior* behaviour = GetBehavior();
  if (behaviour == nullptr) return;
  switch (GetEngagementState()) {
    case 3:
      behaviour->UpdateGoal(GetPosition(), false);
      behaviour->TickSailing(this);
      break;
    case 4:
      behaviour->UpdateGoal(GetPosition(), true);
      behaviour->TickShip(this);
      break;
    default: break;
  }
}

void CMobileShip::Respawn(const IntPoint& point) {
  guns_.Reset();
  CMobileWithSails::Respawn(point);
}

bool CMobileShip::CreateComponents(int32_t mode) {
  if (crew_ == nullptr) crew_ = std::make_unique<CCrewWithGuns>(this, GetCrewCapacityOfClass(GetClassCode()), 6);
  const bool made = CMobileWithSails::CreateComponents(mode);
  if (followId_ != kNoMobile && GetBehavior() != nullptr) GetBehavior()->SetFollow(followId_);
  return made;
}

bool CMobileShip::FitOut(int32_t level, std::unique_ptr<FitOutRecord>& record) {
  // Mended: a second fitting starts from empty slots rather than listing every gun twice.
  guns_.Reset();
  const ShipClassRecord& decks = GetShipClassRecord(GetClassCode());
  for (int place = 0; place < kGunPlaces; ++place) {
    const GunPlace& p = decks.places[static_cast<size_t>(place)];
    const int32_t slot = PortSlotOfPlace(place);
    if (p.kind != kGunPlaceGun || slot < 0) continue;
    AddGunPair(level, slot, p.size, p.gunType, p.shotType, p.group, p.group >= 1 && p.group <= 6);
  }
  const bool rigged = CMobileWithSails::FitOut(level, record);
  if (const RigLayout* layout = FindRigLayout(GetNation(), GetClassCode())) FitRigGuns(level, *layout);
  if (record != nullptr) {
    (*record)[0] = LongestElevation(guns_, gun::kBowChaserSlots, CProjectileLaunchers::kSlots - 1, gun::kCarronade);
    (*record)[1] = LongestElevation(guns_, 0, gun::kDeckSlots - 1);
    (*record)[2] = std::max(LongestElevation(guns_, gun::kBowChaserSlots, gun::kCarronadeSlots - 1),
                            LongestElevation(guns_, gun::kSternChaserSlots, CProjectileLaunchers::kSlots - 1));
  }
  return rigged;
}

void CMobileShip::AddGunPair(int32_t level, int slot, uint32_t size, uint32_t gunType, uint32_t shotType,
                             uint32_t group, bool twinGroup) {
  for (int side = 0; side < 2; ++side) {
    auto g = std::make_unique<CProjectileLauncher>(level, static_cast<int32_t>(size), static_cast<int32_t>(gunType), 1.0);
    const uint32_t gunGroup = side == 1 && twinGroup ? group + 1 : group;
    g->Init(static_cast<int32_t>(shotType), static_cast<uint16_t>(slot + side), static_cast<int32_t>(gunGroup));
    guns_.AddLauncher(slot + side, std::move(g));
  }
}

void CMobileShip::FitRigGuns(int32_t level, const RigLayout& layout) {
  // Each gun kind counts its own places, bow to stern: the k-th takes the kind's k-th pair.
  std::array<int, 3> counters{};
  for (const RigEntry& e : layout) {
    if (e.kind > kRigAftChaser) continue;
    const int k = counters[e.kind]++;
    RigSlots slots{};
    if (e.size == RigEntry::kRigNoGun || !RigSlotsOf(e.gunType, slots)) continue;
    // Made safe: a place past its kind's pairs (a plan with a ninth carronade) stays empty
    // rather than taking the next kind's slots.
    if (k >= slots.pairs) continue;
    AddGunPair(level, slots.first + 2 * k, e.size, e.gunType, e.shotType, e.group, e.gunType == gun::kCarronade);
  }
}

void CMobileShip::TakeCargo(CCargo& other, std::string* report) {
  const CSupplyBoxList& ammunition = other.GetList(kAmmunitionList);
  for (auto it = ammunition.GetHeadPosition(); !ammunition.IsEnd(it);)
    guns_.RestoreSupply(ShotTypeOfKind(ammunition.GetNext(it).kind));
  CMobileWithSails::TakeCargo(other, report);
}

int32_t CMobileShip::GunDamageSteps(int32_t n) const {
  return static_cast<int32_t>(std::floor((n - kSimTolerance) * guns_.GetAverageDamage()));
}

// --- Firing --------------------------------------------------------------------------------------

void CMobileShip::FireGun(int slot, uint32_t mode) {
  CProjectileLauncher* g = guns_.GetGun(slot);
  if (g == nullptr || !g->TryFire()) return;
  ++guns_.shotsFired;
  TallyShot();

  const AttitudeRecord* attitude = GetAttitude();
  double direction = attitude != nullptr ? attitude->heading : 0.0;
  if (g->GetType() == gun::kCannon || g->GetType() == gun::kCarronade) direction += g->IsStarboard() ? 90.0 : -90.0;
  else if (g->GetType() == gun::kSternChaser) direction += 180.0;
  const DoublePoint muzzle = g->GetMuzzlePoint(*this, g->IsStarboard());
  const double elevation = g->GetElevation() * (g->HasPowder() ? kPowderFactor : 1.0);
  auto shot = std::make_unique<CGunShot>(GetId());
  // The damage is drawn before the launch's scatter, on every peer in the same order.
  const auto damage = static_cast<uint16_t>(g->RollDamage());
  shot->Fire(damage, static_cast<uint32_t>(g->GetCurrentShotType()), muzzle, direction * kDegreesToRadians, elevation,
             g->GetType() == gun::kCarronade);
  if (CProjectileList* projectiles = SimProjectiles()) projectiles->Append(std::move(shot));

  shotCount_ = (shotCount_ + 1) % kShotCountWrap;
  if (!IsAiControlled()) UseAmmunition(*g);
  const bool chaser = g->GetType() == gun::kBowChaser || g->GetType() == gun::kSternChaser;
  if (chaser || shotCount_ % kSmokeEvery == 0) Host().AddMuzzleSmoke(muzzle, direction);
  PlayGunSound(mode);
}

void CMobileShip::TallyShot() const {
  if (SimNetworkGame()) {
    // Mended: a shot is credited to a player's slot only when a player's ship fired it (its id
    // is its slot), never to the slot of the id's low byte or to slot 0.
    if (GetId() < kPlayerSlots) Host().AddToPlayerTally(GetId(), PlayerTally::kShotsFired);
    return;
  }
  if (SimPlayerMobile() == this) Host().AddToPlayerTally(0, PlayerTally::kShotsFired);
}

void CMobileShip::UseAmmunition(CProjectileLauncher& g) {
  const int32_t shotType = g.GetCurrentShotType();
  const Ammunition& ammunition = AmmunitionOf(shotType);
  if (!HasCargoItem(ammunition.kind)) {
    g.SetSupplied(false);
    g.SetReadiness(std::max(g.GetReadiness(), kLeastReadiness));
    return;
  }
  SupplyUsage* usage = GetSupplyUsage();
  CCargo* cargo = GetCargo();
  if (usage == nullptr || cargo == nullptr) return;
  uint8_t& shots = usage->shotsOfType[AmmunitionIndex(shotType)];
  if (++shots < kShotsPerUnit) return;
  shots = static_cast<uint8_t>(shots - kShotsPerUnit);
  if (cargo->UseOne(kAmmunitionList, ammunition.kind) && !cargo->HasKind(ammunition.kind) && SimPlayerMobile() == this)
    Host().ShowStatusMessage(std::string("No more ") + ammunition.name + "!", kStatusTextBase);
}

void CMobileShip::PlayGunSound(uint32_t mode) {
  CMobileContainer* container = SimContainer();
  if (container == nullptr) return;
  const bool volley = mode <= kTwoVolleys;
  if (volley) {
    // A volley sounds once a tick, however many guns it fires.
    if (lastGunSoundTick_ == GetTickCount()) return;
    lastGunSoundTick_ = GetTickCount();
  }
  const CCrewConditions* conditions = GetCrewConditions();
  const double volume = conditions != nullptr ? conditions->GetRating(kGunVolumeRating) : kDefaultGunVolume;
  // A ripple of one's own ship (and every ship's in a network game) is heard as if aboard.
  const bool unplaced = !volley && (SimNetworkGame() || SimPlayerMobile() == this);
  container->PlayGunEffect(kGunEffect, volume, unplaced, GetPrecisePosition());
}

bool CMobileShip::HitGun(int32_t section, const CProjectile& projectile, const DoublePoint& point) {
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kGunHitEffect, point);
  CProjectileLauncher* g = guns_.GetGun(guns_.PickRandomInGroup(section));
  // No gun mounted at that section: no hit.
  return g != nullptr && g->DamageGun(projectile.GetDamage());
}

bool CMobileShip::HasShotOfType(int32_t shotType) const { return HasCargoItem(AmmunitionOf(shotType).kind); }

// --- Repair --------------------------------------------------------------------------------------

bool CMobileShip::RepairGunsAtSea(double amount) {
  const int count = guns_.GetPresentCount();
  // A warship without guns shares no iron out: no division by zero.
  const float share = count != 0 ? static_cast<float>(amount / count) : 0.0f;
  SupplyUsage* usage = IsAiControlled() ? nullptr : GetSupplyUsage();
  auto repair = [&](CProjectileLauncher& g) {
    if (g.RepairGun(amount) && usage != nullptr)
      usage->values[SupplyUsage::kIron] = usage->values[SupplyUsage::kIron] + share;
  };
  if (CGrapplingTurret* turret = GetGrapplingTurret()) repair(*turret);
  // Only the guns the repair changes: the others would answer no.
  guns_.ForEachNeedingRepair(repair);
  if (usage == nullptr) return true;
  float& iron = usage->values[SupplyUsage::kIron];
  if (iron <= kRepairPerIron) return true;
  iron -= kRepairPerIron;
  CCargo* cargo = GetCargo();
  if (cargo != nullptr && cargo->UseOne(kSuppliesList, kIronKind) && !cargo->HasKind(kIronKind) &&
      SimPlayerMobile() == this)
    Host().ShowStatusMessageWhenIdle("Ran out of iron for gun repair", kStatusTextBase);
  return true;
}

bool CMobileShip::RepairGuns(double amount, int32_t quarters) {
  if (quarters < 1 || quarters > kMostQuarters || !(amount > 0.0)) return false;
  // Offered to the guns in slot order, each passing on what it does not need.
  double offer = quarters * kQuarter * amount * guns_.GetPresentCount();
  for (int slot = 0; slot < CProjectileLaunchers::kSlots && offer >= kSimTolerance; ++slot)
    if (CProjectileLauncher* g = guns_.GetGun(slot)) offer = g->RefitGun(offer);
  return true;
}

void CMobileShip::ReadyAllGuns() {
  auto ready = [](CProjectileLauncher* g) {
    if (g != nullptr) g->SetReadiness(std::min(1.0, g->GetReadiness() + kReadyAllGain));
  };
  ready(GetGrapplingTurret());
  for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) ready(guns_.GetGun(slot));
}

void CMobileShip::SetFollowTarget(uint16_t id, bool makeEscort) {
  followId_ = id;
  if (!makeEscort) return;
  SetFlags(mobileflag::kAlwaysAwake);
  SetActiveByDistance(0);
}
