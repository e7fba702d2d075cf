// The sailing ship's hits by location, its sinking and its credit, its damage readings, and the
// survivors it leaves behind when it is put back into play.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/VeyraMessage.h"
#include "sim/Cargo.h"
#include "sim/CrewConditions.h"
#include "sim/CrewMobileObject.h"
#include "sim/GunLayouts.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

constexpr int kShotTypes = 7;
constexpr int kDrawEntries = 20;

// Where a shot strikes, by the projectile's shot type: twenty equally likely locations a row
// (0 and 4 hull, 1 crew, 2 guns, 3 sails, 5 and 6 nothing).
constexpr std::array<std::array<uint8_t, kDrawEntries>, kShotTypes> kHitLocations = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 1, 1, 2, 2, 2, 2},
    {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 4},
    {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 4},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 6},
}};

// Effects of the container.
constexpr uint32_t kHullHitEffect = 0;
constexpr uint32_t kShipHitEffect = 1;
constexpr uint32_t kGlancingHitEffect = 8;
constexpr uint32_t kSplinterEffect = 14;
constexpr uint32_t kSinkingEffect = 19;

// A hit heels the ship by damage x 5 / hull strength, within 12.5 degrees either way.
constexpr double kHeelPerDamage = 5.0;
constexpr double kMostHitHeel = 12.5;
// Splinters fly from a hit of more than 7, 0.03125 x 5 of the ship's size along the shot.
constexpr uint16_t kLeastSplinteringDamage = 7;
constexpr double kSplinterReach = 0.03125 * 5.0;

// A crew hit is spared when (byte mod 100) - 10 x surgeon is below 15; the crew's spirit (rating
// 0) falls by 2 / capacity.
constexpr int kSparedBelow = 15;
constexpr int kSurgeonShare = 10;
constexpr float kSparedRatingFall = 2.0f;

// A hull whose mean integrity is 0.04 or less sinks; the sinking takes 0.0208 a tick, so the
// ship goes down in 49.
constexpr double kSinkingHull = 0.04;
constexpr double kSinkStep = 0.0208;

// Nations whose ships are drawn undamaged.
constexpr int32_t kUndamagedNations[] = {6, 7};

// The flooding of the decks: the first threshold by deck count, then 0.33 more a deck.
constexpr double kTwoDeckThreshold = 0.66;
constexpr double kThreeDeckThreshold = 0.5;
constexpr double kDeckThresholdStep = 0.33;

// The survivors' launch: its name, and the 100 men (5 boxes of 20 land lubbers) it carries.
constexpr const char* kSurvivorsOf = "Survivors of ";
constexpr uint32_t kLandLubbers = 29;
constexpr uint16_t kSurvivorsAux = 20;
constexpr uint16_t kSurvivorsCount = 5;
constexpr uint32_t kCutEveryLine = 0x7FFFFFFF;

}  // namespace

// --- Hits ----------------------------------------------------------------------------------------

bool CMobileWithSails::HitTestPoint(CProjectile* projectile, const IntPoint& point) {
  if (projectile != nullptr && projectile->GetOwnerId() == GetId()) return false;
  return CMobileObject::HitTestPoint(projectile, point);
}

int32_t CMobileWithSails::DrawHitLocation(const CProjectile& projectile) {
  const uint32_t type = projectile.GetKind();
  if (type >= static_cast<uint32_t>(kShotTypes)) return kHitNothing;
  return kHitLocations[type][GameRandomByte() % kDrawEntries];
}

bool CMobileWithSails::ShotToSection(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  if (projectile == nullptr) return false;
  return ShotAtLocation(DrawHitLocation(*projectile), section, projectile, point);
}

bool CMobileWithSails::ShotAtLocation(int32_t location, int32_t section, CProjectile* projectile,
                                      const DoublePoint& point) {
  if (projectile == nullptr) return false;
  const uint16_t damage = projectile->GetDamage();
  switch (location) {
    case kHitHull:
    case kHitHullHard: {
      CMobileContainer* container = SimContainer();
      if (damage > kLeastSplinteringDamage && Host().ShowsShipSmokeAndFire() && container != nullptr) {
        C2dVector along = projectile->GetVelocity();
        along.NormalizeAndScale(1.0);
        const OutlineSize size = GetOutlineSize();
        const DoublePoint at{point.x + along.x * kSplinterReach * size.width,
                             point.y + along.y * kSplinterReach * size.height};
        Host().AddMovingEffect(SeaEffect::kSplinters, {RoundToPosition(at.x), RoundToPosition(at.y)}, along);
        container->PlayEffect(kSplinterEffect, point);
      }
      return DamageSection(section, damage, point);
    }
    case kHitCrew: return HitCrew(section, projectile, point);
    case kHitGuns: return HitGun(section, *projectile, point);
    case kHitSails: return GetSails().Hit(section, damage);
    default: return false;
  }
}

bool CMobileWithSails::HitGun(int32_t /*section*/, const CProjectile& /*projectile*/, const DoublePoint& /*point*/) {
  return false;
}

bool CMobileWithSails::DamageSection(int32_t section, uint16_t damage, const DoublePoint& point) {
  if (!CMobileObject::DamageSection(section, damage, point)) return false;
  if (CMobileContainer* container = SimContainer()) {
    // Settled: the player's ship hears the ship-hit sound on board, unplaced; a hit of no damage
    // makes no sound there.
    if (SimPlayerMobile() == this) {
      if (damage != 0) container->PlayEffectUnplaced(kShipHitEffect);
    } else {
      container->PlayEffect(damage != 0 ? kHullHitEffect : kGlancingHitEffect, point);
    }
  }
  AttitudeRecord* a = GetAttitude();
  if (a == nullptr) return true;
  const int32_t strength = std::max(CMobileContainer::GetHullStrength(GetClassCode(), GetNation()), 1);
  const double f = damage * kHeelPerDamage / strength;
  // A hole to port heels the ship one way, to starboard the other.
  const double heel = a->targetHeel;
  a->targetHeel =
      static_cast<float>(section % 2 != 0 ? std::min(heel + f, kMostHitHeel) : std::max(heel - f, -kMostHitHeel));
  return true;
}

bool CMobileWithSails::HitCrew(int32_t section, CProjectile* projectile, const DoublePoint& point) {
  const uint8_t r = GameRandomByte();
  if (r % 100 - kSurgeonShare * (HasSurgeon() ? 1 : 0) >= kSparedBelow)
    return CMobileObject::HitCrew(section, projectile, point);
  const CCrewMobileObject* crew = GetCrew();
  CCrewConditions* conditions = GetCrewConditions();
  if (crew != nullptr && conditions != nullptr && crew->GetCapacity() != 0)
    conditions->LowerRating(0, kSparedRatingFall / crew->GetCapacity());
  // The base's hit plays the ship-hit sound itself; a spared one plays it here.
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kShipHitEffect, point);
  return true;
}

// --- Readings ------------------------------------------------------------------------------------

double CMobileWithSails::GetDamage() const {
  if (std::find(std::begin(kUndamagedNations), std::end(kUndamagedNations), GetNation()) != std::end(kUndamagedNations))
    return 0.0;
  const HullRecord* hull = HasComponents() ? GetHull() : nullptr;
  return sinkProgress_ + (hull != nullptr ? 1.0 - hull->MeanIntegrity() : 0.0);
}

int32_t CMobileWithSails::GetDeckDamageLevel(bool& portFlag, bool& starboardFlag) const {
  const int32_t decks = GetShipClassRecord(GetClassCode()).deckCount;
  // Settled: a ship without gun decks (a merchant) has none to flood, as a one-decker.
  if (decks <= 1) return 0;
  const HullRecord* hull = GetHull();
  HullRecord intact;
  const auto& h = (hull != nullptr ? *hull : intact).sections;
  // Bow and stern count half to each side, as in the list of GetHeel.
  const double dA = 1.0 - (h[1] + h[3] + h[5] + (h[0] + h[7]) / 2.0) / 4.0;
  const double dB = 1.0 - (h[2] + h[4] + h[6] + (h[0] + h[7]) / 2.0) / 4.0;
  double threshold = decks == 2 ? kTwoDeckThreshold : kThreeDeckThreshold;
  int32_t n = 0;
  portFlag = dA > threshold;
  starboardFlag = dB > threshold;
  while (portFlag && starboardFlag) {
    ++n;
    threshold += kDeckThresholdStep;
    portFlag = dA > threshold;
    starboardFlag = dB > threshold;
  }
  return n;
}

// --- Sinking -------------------------------------------------------------------------------------

void CMobileWithSails::Destroy(int32_t sinkerId) {
  // Mended: sinking a ship that is going down already would credit its sinker a second time.
  if (isSinking_ != 0) return;
  const auto sinker = static_cast<uint16_t>(static_cast<uint32_t>(sinkerId) & 0xFFFFu);
  if (HullRecord* hull = GetHull()) hull->lastHitter = sinker;
  SetHalfStock(sinker == GetId());
  StartSinking();
}

void CMobileWithSails::StartSinking() {
  isSinking_ = 1;
  if (CMobileContainer* container = SimContainer()) container->PlayEffect(kSinkingEffect, GetPrecisePosition());
  ClearFlags(mobileflag::kCollides | mobileflag::kHittable);
  if (CCrewMobileObject* crew = GetCrew()) crew->KillAll();
  const HullRecord* hull = GetHull();
  const uint16_t sinker = hull != nullptr ? hull->lastHitter : kNoMobile;
  if (sinker != GetId()) {
    if (SimNetworkGame()) {
      // Mended: only a player's ship (an id below 8, its slot's number) is credited, to its own
      // slot; any other sinker's id, cut to its low byte, named some slot or slot 0.
      if (sinker < kPlayerSlots) Host().AddToPlayerTally(sinker, PlayerTally::kShipsSunk);
    } else if (const CMobileObject* player = SimPlayerMobile();
               player != nullptr && sinker == player->GetId() && IsEnemy(*player)) {
      Host().AddToPlayerTally(0, PlayerTally::kShipsSunk);
    }
  }
  // The lowest of the hull's four groups goes down first: the bow unless the stern or a side
  // stands lower than it (each compared with the bow alone, in that order).
  HullRecord intact;
  const auto& h = (hull != nullptr ? *hull : intact).sections;
  const double bow = (h[0] + (h[1] + h[2]) / 2.0) / 3.0;
  const double stern = (h[7] + (h[5] + h[6]) / 2.0) / 3.0;
  const double portSide = (h[3] + (h[1] + h[5]) / 2.0) / 3.0;
  const double starboardSide = (h[4] + (h[2] + h[6]) / 2.0) / 3.0;
  sinkMode_ = stern < bow ? 1 : (portSide < bow ? 2 : (starboardSide < bow ? 3 : 0));
}

void CMobileWithSails::UpdateSinking() {
  if (isSinking_ == 0) {
    if (MeanIntegrity() <= kSinkingHull) StartSinking();
    return;
  }
  if ((GetFlags() & mobileflag::kPendingRemoval) != 0) return;
  sinkProgress_ += kSinkStep;
  if (sinkProgress_ <= 1.0) return;
  SetFlags(mobileflag::kPendingRemoval);
  Host().AddEffect(SeaEffect::kShipSunk, GetPosition());
}

// --- Back into play ------------------------------------------------------------------------------

void CMobileWithSails::Respawn(const IntPoint& point) {
  CMobileContainer* container = SimContainer();
  const AttitudeRecord* a = GetAttitude();
  const double heading = a != nullptr ? a->heading : 0.0;
  CLaunch* survivors = nullptr;
  if (container != nullptr)
    survivors = CreateLaunch(*container, kSurvivorsOf + GetShipName(), 0, GetPosition(), heading, true, GetNation());
  CCargo* hold = GetCargo();
  CCargo* boat = survivors != nullptr ? survivors->GetCargo() : nullptr;
  if (hold != nullptr && boat != nullptr) {
    boat->AddGold(hold->GetGold(), nullptr);
    for (int list = 0; list < CCargo::kLists; ++list) boat->AddAll(hold->GetList(list));
    hold->Empty();
  }
  if (GetGrapplingLineState() != 0) Host().PostGameMessage(CVM_GrapplingLineCut(GetId(), kCutEveryLine));
  if (boat != nullptr) boat->AddItem(CSupplyBox(kLandLubbers, 0.0f, kSurvivorsAux, kSurvivorsCount));
  isFittedOut_ = 0;
  grapplingTurret_.reset();
  crew_.reset();
  isSinking_ = 0;
  sinkMode_ = 0;
  sinkPitch_ = 0.0;
  sinkHeel_ = 0.0;
  sinkProgress_ = 0.0;
  CMobileObject::Respawn(point);
  // Mended: a cashcow is marked to go after the base has set the flag byte anew, which would
  // otherwise wipe the mark.
  if (GetCashcowNumber() != 0) SetFlags(mobileflag::kPendingRemoval);
}
