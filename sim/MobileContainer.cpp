// The one registry of every mobile object of a game: ids, the active set, and the tick's passes.
#include "sim/MobileContainer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/Baggage.h"
#include "platform/System.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

namespace {

// The effect sounds, below the data folder.
constexpr const char* kEffectSoundFiles[CMobileContainer::kEffectSounds] = {
    "Sounds\\Land_Collision4.wav",  "Sounds\\Building_Hit1.wav",         "Sounds\\Harpoon_in_air.wav",
    "Sounds\\Harpoon_Ship_Hit.wav", "Sounds\\Harpoon_cable_snap.wav",    "Sounds\\Harpoon_reel_in.wav",
    "Sounds\\Harpoon_Whale_Hit.wav", "Sounds\\Whale_Breech.wav",         "Sounds\\Cannon_Fire_Hitting_Ship2.wav",
    "Sounds\\Sails_Hit.wav",        "Sounds\\Cannon_Fire_Hitting_Ship1.wav", "Sounds\\Gun_Hit.wav",
    "Sounds\\Anglish Dialog\\Officer_down1.wav", "Sounds\\Rudder_Hit.wav",
};

// The effect groups, one member of which plays at random.
struct EffectGroup {
  std::array<const char*, 5> files;
  size_t count;
  std::span<const char* const> Files() const { return {files.data(), count}; }
};
constexpr EffectGroup kEffectGroupFiles[CMobileContainer::kEffectGroups] = {
    {{"Sounds\\Cannon_Fire_Hitting_Ship3.wav", "Sounds\\Cannon_Fire_Hitting_Ship4.wav"}, 2},
    {{"Sounds\\Cannon1.wav", "Sounds\\Cannon2.wav", "Sounds\\Cannon3.wav", "Sounds\\Cannon4.wav"}, 4},
    {{"Sounds\\Land_Collision1.wav", "Sounds\\Land_Collision2.wav"}, 2},
    {{"Sounds\\Ship_Collision1.wav", "Sounds\\Ship_Collision2.wav", "Sounds\\Ship_Collision3.wav"}, 3},
    {{"Sounds\\Musket_Fire1.wav", "Sounds\\Musket_Fire2.wav", "Sounds\\Musket_Fire3.wav", "Sounds\\Building_Hit2.wav",
      "Sounds\\Cannon_Fire_Hitting_Ship3.wav"}, 5},
    {{"Sounds\\Building_Hit1.wav", "Sounds\\Building_Hit2.wav", "Sounds\\Cannon_Fire_Hitting_Ship4.wav"}, 3},
    {{"Sounds\\Cannon_eff_low0.wav", "Sounds\\Cannon_eff_low1.wav"}, 2},
    {{"Sounds\\Cannon_eff_med0.wav", "Sounds\\Cannon_eff_med1.wav"}, 2},
    {{"Sounds\\Cannon_eff_high0.wav", "Sounds\\Cannon_eff_high1.wav"}, 2},
    {{"Sounds\\Ship_Sinking1.wav", "Sounds\\Ship_Sinking2.wav"}, 2},
};

// What an effect id plays: a single sound, a group, or nothing.
struct EffectSource {
  enum Kind { kNone, kSingle, kGroup } kind;
  int index;
};
constexpr EffectSource kEffects[20] = {
    {EffectSource::kSingle, 8},  {EffectSource::kGroup, 0},   {EffectSource::kSingle, 9},  {EffectSource::kSingle, 10},
    {EffectSource::kSingle, 11}, {EffectSource::kNone, 0},    {EffectSource::kSingle, 13}, {EffectSource::kGroup, 5},
    {EffectSource::kSingle, 3},  {EffectSource::kSingle, 6},  {EffectSource::kSingle, 7},  {EffectSource::kGroup, 1},
    {EffectSource::kSingle, 2},  {EffectSource::kNone, 0},    {EffectSource::kSingle, 1},  {EffectSource::kGroup, 2},
    {EffectSource::kSingle, 0},  {EffectSource::kGroup, 3},   {EffectSource::kGroup, 4},   {EffectSource::kGroup, 9},
};
constexpr uint32_t kGunEffect = 11;
constexpr uint32_t kHitEffect = 1;

// The mass byte of each class record.
constexpr uint8_t kClassMass[15] = {100, 90, 80, 60, 50, 40, 30, 95, 55, 15, 10, 120, 65, 125, 75};
// Hull strength by class, and the adjustments of four nations (classes 0..3, other classes).
constexpr int32_t kHullStrength[15] = {120, 95, 80, 65, 35, 30, 25, 80, 25, 255, 255, 50, 35, 85, 40};
struct NationHullAdjustment {
  int32_t nation;
  int32_t largeClasses;
  int32_t otherClasses;
};
constexpr NationHullAdjustment kHullAdjustments[] = {{1, 10, 5}, {4, -10, -5}, {5, 15, 10}, {11, -10, -5}};

constexpr int kClasses = 15;

}  // namespace

CMobileContainer::CMobileContainer() = default;

CMobileContainer::~CMobileContainer() {
  // A ship deleted now would hand its survivors' boat to a container half gone.
  closing_ = true;
  active_.fill(nullptr);
  entries_.reset();
}

// --- Life cycle ----------------------------------------------------------------------------------

bool CMobileContainer::Initialize() {
  if (entries_ == nullptr) entries_ = std::make_unique<CMobileArray>();
  effectGroupsReady_ = true;
  if (!IsBag1Open()) return false;
  const bool windMods = LoadWindMods();
  const bool baseFactors = LoadBaseSAM();
  return windMods && baseFactors;
}

bool CMobileContainer::LoadWindMods() {
  windMods = WindModTable{};
  return LoadWindModTable(windMods);
}

// The base factors belong to the container, read for each game over their start values, where
// the game kept one table for the program: the archive does not change while the program
// runs, so every game reads the same values, and no game depends on what an earlier one read.
bool CMobileContainer::LoadBaseSAM() { return LoadBaseFactorTable(baseFactors_); }

// --- Ids and registration ------------------------------------------------------------------------

void CMobileContainer::ReserveId() {
  ++nextId_;
  if (mobileById_.size() < nextId_) mobileById_.resize(nextId_, nullptr);
  mobileById_[static_cast<size_t>(nextId_ - 1)] = nullptr;
}

void CMobileContainer::ReserveSlots(uint32_t n) {
  if (entries_ == nullptr) entries_ = std::make_unique<CMobileArray>();
  const int32_t size = entries_->GetSize() + static_cast<int32_t>(n);
  entries_->SetSize(size);
  // Mended: the look-up table is only ever grown here. Cutting it to the entry count, as the
  // original did, could drop the mobile of an id already registered.
  if (mobileById_.size() < static_cast<size_t>(size)) mobileById_.resize(static_cast<size_t>(size), nullptr);
  if (size == 0) {
    mobileById_.clear();
    mobileById_.shrink_to_fit();
  }
}

bool CMobileContainer::AddMobile(CMobileObject* mobile) {
  if (mobile == nullptr) return false;
  const uint16_t id = mobile->GetId();
  // Mended: a mobile without an id, or with the id of one already registered, would break the
  // one-entry-per-id rule the removal relies on; it is refused and stays the caller's.
  if (id == kNoMobile || GetMobile(id) != nullptr) {
    plat::debugOutput("A mobile without an id of its own was not registered.\n");
    return false;
  }
  if (closing_) return false;
  if (entries_ == nullptr) entries_ = std::make_unique<CMobileArray>();
  auto* entry = new CMobileArrayEntry(static_cast<uint32_t>(SimWorldWidth() / 2), mobile);
  bool placed = false;
  for (int32_t i = 0; i < entries_->GetSize() && !placed; ++i) {
    if (entries_->GetAt(i) != nullptr) continue;
    entries_->SetAt(i, entry);
    placed = true;
  }
  if (!placed) entries_->Add(entry);
  if (mobileById_.size() <= id) mobileById_.resize(static_cast<size_t>(id) + 1, nullptr);
  mobileById_[id] = mobile;
  if (SimNetworkGame() && mobile->GetClassCode() == kClassLaunch) {
    // A launch joins the network game's active set at once; when all 48 slots are taken it
    // stays registered but inactive.
    for (CMobileArrayEntry*& slot : active_) {
      if (slot != nullptr) continue;
      slot = entry;
      break;
    }
  }
  return true;
}

CMobileObject* CMobileContainer::GetMobile(uint32_t id) const {
  const uint32_t index = id & 0xFFFFu;
  return index < mobileById_.size() ? mobileById_[index] : nullptr;
}

CMobileObject* CMobileContainer::GetShip(uint32_t id) const {
  CMobileObject* mobile = (id & 0xFFFFu) != kNoMobile ? GetMobile(id) : nullptr;
  return mobile != nullptr && mobile->IsShip() ? mobile : nullptr;
}

int32_t CMobileContainer::FindEntryIndex(uint32_t id) const {
  if (entries_ == nullptr) return -1;
  const uint16_t wanted = static_cast<uint16_t>(id & 0xFFFFu);
  for (int32_t i = entries_->GetSize() - 1; i >= 0; --i) {
    const CMobileArrayEntry* entry = entries_->GetAt(i);
    if (entry != nullptr && entry->mobile != nullptr && entry->mobile->GetId() == wanted) return i;
  }
  return -1;
}

void CMobileContainer::RemoveEntry(int32_t index, uint16_t id, bool deleteMobile) {
  ClearActiveSlot(id);
  if (id < mobileById_.size()) mobileById_[id] = nullptr;
  CMobileArrayEntry* entry = entries_->GetAt(index);
  entries_->RemoveAt(index);
  CMobileObject* mobile = entry != nullptr ? entry->mobile : nullptr;
  delete entry;
  // The near index keeps pointing inside the list after it shrinks.
  const int32_t last = entries_->GetSize() - 1;
  if (entries_->GetLastNearIndex() > last) entries_->SetLastNearIndex(last < 0 ? 0 : last);
  if (deleteMobile) delete mobile;
}

bool CMobileContainer::RemoveMobile(uint32_t id) {
  const int32_t index = FindEntryIndex(id);
  if (index < 0) return false;
  CMobileObject* mobile = entries_->GetAt(index)->mobile;
  const uint16_t mobileId = mobile->GetId();
  SimContext* sim = CurrentSim();
  PlayerShip* player = sim != nullptr ? &sim->player : nullptr;
  auto notify = [&] {
    Host().MobileRemoved(*mobile);
    if (player != nullptr && player->mobile == mobile) *player = {};
  };
  if (!SimNetworkGame()) {
    notify();
  } else if (SimGameRules().removalRules == 0) {
    RespawnInNetworkGame(mobile);
    return true;
  } else if (SimPlayerMobile() == mobile) {
    notify();
  } else if (SimPlayerMobile() == nullptr && Host().ViewedMobileId() == mobileId) {
    // The local player has lost his ship and watches this one sink: the views follow its sinker.
    const HullRecord* hull = mobile->GetHull();
    const uint16_t sinker = hull != nullptr ? hull->lastHitter : kNoMobile;
    if (sinker < kNoMobile) Host().FollowMobile(sinker);
  }
  RemoveEntry(index, mobileId, true);
  return true;
}

bool CMobileContainer::DeleteMobile(uint32_t id) {
  const int32_t index = FindEntryIndex(id);
  if (index < 0) return false;
  RemoveEntry(index, entries_->GetAt(index)->mobile->GetId(), true);
  return true;
}

bool CMobileContainer::UnregisterMobile(uint32_t id) {
  const int32_t index = FindEntryIndex(id);
  if (index < 0) return false;
  RemoveEntry(index, entries_->GetAt(index)->mobile->GetId(), false);
  return true;
}

bool CMobileContainer::ClearActiveSlot(uint32_t id) {
  const uint16_t wanted = static_cast<uint16_t>(id & 0xFFFFu);
  for (int slot = kActiveSlots - 1; slot >= 0; --slot) {
    CMobileArrayEntry*& entry = active_[static_cast<size_t>(slot)];
    if (entry == nullptr || entry->mobile == nullptr || entry->mobile->GetId() != wanted) continue;
    entry = nullptr;
    return true;
  }
  return false;
}

// --- Active set ----------------------------------------------------------------------------------

IntPoint CMobileContainer::SortCentre() const {
  if (const CMobileObject* player = SimPlayerMobile()) return player->GetPosition();
  const WorldSize size = SimWorldSize();
  return {size.width / 2, size.height / 2};
}

bool CMobileContainer::SortActiveEntries() {
  if (entries_ == nullptr) return false;
  // Mended: keyed by the distance from the local player's ship, the entry order would differ
  // from peer to peer, and the AI and the objectives walk it. A network game keeps the
  // registration order, which every peer shares; its active set goes by id anyway.
  if (SimNetworkGame()) return true;
  const IntPoint centre = SortCentre();
  const int32_t n = entries_->GetSize();
  if (n > 0 && entries_->GetAt(0) == nullptr) return false;
  for (int32_t i = n - 1; i >= 1; --i) {
    CMobileArrayEntry* entry = entries_->GetAt(i);
    if (entry == nullptr || entry->mobile == nullptr) return false;
    entry->key = static_cast<uint32_t>(GetWrappedDistanceRounded(entry->mobile->GetPosition(), centre));
  }
  if (n < 3) return true;
  // Insertion sort, stable; the player's ship in entry 0 has key 0 and stays first. Kept quirk:
  // once that ship is gone, entry 0 keeps the key it had and only moves when others pass it.
  for (int32_t i = 2; i < n; ++i) {
    CMobileArrayEntry* moving = entries_->GetAt(i);
    int32_t j = i;
    while (j > 0 && entries_->GetAt(j - 1)->key > moving->key) {
      entries_->SetAt(j, entries_->GetAt(j - 1));
      --j;
    }
    entries_->SetAt(j, moving);
  }
  return true;
}

bool CMobileContainer::FillActiveSet() {
  if (entries_ == nullptr) return false;
  if (SimNetworkGame()) return true;
  // An entry without a mobile fails the fill before any slot changes, so the set stays as it was.
  for (int32_t i = 1; i < entries_->GetSize(); ++i) {
    const CMobileArrayEntry* entry = entries_->GetAt(i);
    if (entry == nullptr || entry->mobile == nullptr) return false;
  }
  active_[0] = entries_->GetAt(0);
  int count = 1;
  bool nearSet = false;
  int32_t i = 1;
  while (i < entries_->GetSize() && count < kActiveSlots) {
    CMobileArrayEntry* entry = entries_->GetAt(i);
    if (!nearSet && entry->key >= kNearRadius) {
      entries_->SetLastNearIndex(i - 1);
      nearSet = true;
    }
    CMobileObject* mobile = entry->mobile;
    const uint16_t id = mobile->GetId();
    const bool inRange = mobile->SetActiveByDistance(entry->key);
    // A whale or iceberg falling asleep is removed with its entry: the next entry has moved into
    // this place and is asked next.
    if (GetMobile(id) == nullptr) continue;
    if (inRange) active_[static_cast<size_t>(count++)] = entry;
    ++i;
  }
  for (int slot = count; slot < kActiveSlots; ++slot) active_[static_cast<size_t>(slot)] = nullptr;
  return true;
}

bool CMobileContainer::RebuildActiveSet() {
  // With no entry at all there is nothing to rebuild (the original left this case open).
  if (entries_ == nullptr || entries_->GetSize() == 0) return false;
  for (int32_t i = entries_->GetSize() - 1; i >= 0; --i)
    if (entries_->GetAt(i) == nullptr) entries_->RemoveAt(i);
  entries_->FreeExtra();
  mobileById_.shrink_to_fit();
  if (entries_->GetSize() == 0) return false;
  if (SimNetworkGame()) {
    // Mended: the local player's ship is not swapped to the front, so that every peer keeps the
    // same entry order. Slot i holds the mobile of id i, for the ids the 48 slots can hold; the
    // walk stops at the first id without a mobile or an entry.
    active_.fill(nullptr);
    const size_t walk = std::min(mobileById_.size(), static_cast<size_t>(kActiveSlots));
    for (size_t id = 0; id < walk; ++id) {
      CMobileObject* mobile = mobileById_[id];
      const int32_t index = mobile != nullptr ? FindEntryIndex(static_cast<uint32_t>(id)) : -1;
      if (index < 0) break;
      active_[id] = entries_->GetAt(index);
      mobile->SetActiveByDistance(0);
    }
    // Mended: the last near index counted the look-up table, which may be longer than the list.
    const int32_t last = static_cast<int32_t>(std::min(mobileById_.size(), static_cast<size_t>(entries_->GetSize()))) - 1;
    entries_->SetLastNearIndex(last < 0 ? 0 : last);
    return true;
  }
  const CMobileObject* player = SimPlayerMobile();
  if (player == nullptr) return false;
  if (entries_->GetAt(0)->mobile != player) {
    int32_t found = -1;
    for (int32_t i = 1; i < entries_->GetSize() && found < 0; ++i)
      if (entries_->GetAt(i)->mobile == player) found = i;
    if (found < 0) return false;
    entries_->Swap(0, found);
  }
  entries_->GetAt(0)->key = 0;
  if (!SortActiveEntries()) return false;
  active_.fill(nullptr);
  return FillActiveSet();
}

// --- Queries -------------------------------------------------------------------------------------

uint32_t CMobileContainer::CountSailingShips() const {
  if (entries_ == nullptr) return 0;
  uint32_t count = 0;
  const int32_t end = std::min(entries_->GetSize(), static_cast<int32_t>(kActiveSlots));
  for (int32_t i = 0; i < end; ++i) {
    const CMobileArrayEntry* entry = entries_->GetAt(i);
    if (entry != nullptr && entry->mobile != nullptr && entry->mobile->IsShip()) ++count;
  }
  return count;
}

bool CMobileContainer::FollowNearestMerchant(uint16_t id) {
  CMobileObject* follower = GetMobile(id);
  if (follower == nullptr) return false;
  int32_t best = -1;
  int32_t bestDistance = 0;
  for (int32_t other = static_cast<int32_t>(mobileById_.size()) - 1; other >= 0; --other) {
    const CMobileObject* m = mobileById_[static_cast<size_t>(other)];
    if (m == nullptr || m == follower || m->GetNation() != follower->GetNation()) continue;
    if (m->GetClassCode() != kClassMerchantLarge && m->GetClassCode() != kClassMerchantSmall) continue;
    const int32_t d = GetWrappedDistanceRounded(follower->GetPosition(), m->GetPosition());
    if (best < 0 || d < bestDistance) {  // a tie keeps the higher id, found first
      best = other;
      bestDistance = d;
    }
  }
  if (best < 1) return false;
  auto* ship = dynamic_cast<CMobileShip*>(follower);
  if (ship == nullptr) return false;
  ship->SetFollowTarget(static_cast<uint16_t>(best), !mobileById_[static_cast<size_t>(best)]->IsAiControlled());
  return true;
}

namespace {

// The rectangle a hittable mobile can be hit in: its committed outline's bounds; null for one
// that is not hittable or has no outline.
const plat::Rect* HitBounds(const CMobileObject* mobile) {
  if (mobile == nullptr || (mobile->GetFlags() & mobileflag::kHittable) == 0 || !mobile->HasComponents()) return nullptr;
  const COutlineMgr* outline = mobile->GetCommittedOutline();
  return outline != nullptr ? &outline->GetBounds() : nullptr;
}

bool Meets(const plat::Rect& bounds, const plat::Rect& area) {
  return bounds.right > area.left && area.right > bounds.left && bounds.bottom > area.top && area.bottom > bounds.top;
}

// Asks one mobile; true when it was hit. Asked is set when the mobile's own test ran, which
// may have changed it or others.
bool HitTestOne(CMobileObject* mobile, CProjectile* probe, const IntPoint& point, bool& asked) {
  const plat::Rect* bounds = HitBounds(mobile);
  if (bounds == nullptr || !bounds->contains({point.x, point.y})) return false;
  asked = true;
  if (!mobile->HitTestPoint(probe, point)) return false;
  probe->SetHit();
  return true;
}

}  // namespace

void CMobileContainer::HitTestMobiles(CProjectile* probe, const IntPoint& point) {
  if (probe == nullptr) return;
  bool asked = false;
  for (int slot = kActiveSlots - 1; slot >= 0; --slot)
    if (HitTestOne(GetActiveMobile(slot), probe, point, asked)) break;
  if (asked) ForgetHitBounds();
}

void CMobileContainer::HitTestMobiles(CProjectile* probe, const IntPoint& point, const MobileHitCandidates& near) {
  if (probe == nullptr) return;
  // Each candidate is asked again for its flag and bounds: a hit that answered no may have
  // changed a mobile on the way.
  bool asked = false;
  for (int i = 0; i < near.count; ++i)
    if (HitTestOne(GetActiveMobile(near.slots[static_cast<size_t>(i)]), probe, point, asked)) break;
  if (asked) ForgetHitBounds();
}

void CMobileContainer::FindHitCandidates(const plat::Rect& area, MobileHitCandidates& out) const {
  out.count = 0;
  if (!hitBounds_.passRunning) {
    for (int slot = kActiveSlots - 1; slot >= 0; --slot) {
      const plat::Rect* bounds = HitBounds(GetActiveMobile(slot));
      if (bounds != nullptr && Meets(*bounds, area)) out.slots[static_cast<size_t>(out.count++)] = static_cast<int8_t>(slot);
    }
    return;
  }
  if (!hitBounds_.valid) GatherHitBounds();
  for (int i = 0; i < hitBounds_.count; ++i) {
    const HitBoundsCache::Entry& e = hitBounds_.entries[static_cast<size_t>(i)];
    if (Meets(e.bounds, area)) out.slots[static_cast<size_t>(out.count++)] = e.slot;
  }
}

void CMobileContainer::GatherHitBounds() const {
  hitBounds_.count = 0;
  for (int slot = kActiveSlots - 1; slot >= 0; --slot)
    if (const plat::Rect* bounds = HitBounds(GetActiveMobile(slot)))
      hitBounds_.entries[static_cast<size_t>(hitBounds_.count++)] = {*bounds, static_cast<int8_t>(slot)};
  hitBounds_.valid = true;
}

void CMobileContainer::BeginProjectilePass() {
  hitBounds_.passRunning = true;
  hitBounds_.valid = false;
}

void CMobileContainer::EndProjectilePass() {
  hitBounds_.passRunning = false;
  hitBounds_.valid = false;
}

// --- Effects -------------------------------------------------------------------------------------

int CMobileContainer::PlayEffect(uint32_t effectId, const DoublePoint& position) {
  if (effectId >= std::size(kEffects)) return 0;
  const EffectSource& source = kEffects[effectId];
  if (source.kind == EffectSource::kSingle)
    return Host().PlaySound({kEffectSoundFiles[static_cast<size_t>(source.index)], &position});
  if (source.kind == EffectSource::kGroup && effectGroupsReady_)
    return Host().PlayOneOf(kEffectGroupFiles[static_cast<size_t>(source.index)].Files(), &position);
  return 0;
}

int CMobileContainer::PlayGunEffect(uint32_t effectId, double fraction, bool unplaced, const DoublePoint& position) {
  if (effectId != kGunEffect || !effectGroupsReady_) return 0;
  const size_t group = fraction < 0.333333 ? 6 : (fraction < 0.666666 ? 7 : 8);
  return Host().PlayOneOf(kEffectGroupFiles[group].Files(), unplaced ? nullptr : &position);
}

int CMobileContainer::PlayEffectUnplaced(uint32_t effectId) {
  if ((effectId != kGunEffect && effectId != kHitEffect) || !effectGroupsReady_) return 0;
  return Host().PlayOneOf(kEffectGroupFiles[effectId == kGunEffect ? 1 : 0].Files(), nullptr);
}

// --- Tables --------------------------------------------------------------------------------------

uint8_t CMobileContainer::GetClassMass(int32_t classCode) {
  // A class outside the table weighs 1, so that no mass ratio divides by zero.
  return classCode >= 0 && classCode < kClasses ? kClassMass[classCode] : 1;
}

int32_t CMobileContainer::GetHullStrength(int32_t classCode, int32_t nation) {
  if (classCode < 0 || classCode >= kClasses) return 0;
  int32_t strength = kHullStrength[classCode];
  for (const NationHullAdjustment& a : kHullAdjustments)
    if (a.nation == nation) strength += classCode <= kClass38Gunner ? a.largeClasses : a.otherClasses;
  return strength;
}

const CMobileContainer::WindMod& CMobileContainer::GetWindMod(int32_t sector, int32_t strength) const {
  static const WindMod kNeutral;
  const WindMod* record = FindWindMod(windMods, sector, strength);
  return record != nullptr ? *record : kNeutral;
}
