// The sea-world state of a game: wind, nation relations, ambient sounds and spawns, sea tests.
#include "sim/World.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/RandomTable.h"
#include "base/Trig.h"
#include "platform/System.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

// The game's default relations; row = own nation, 2 hostile, 1 friendly, 0 neutral. Not
// symmetric, and Yank's own entry is 0.
constexpr CWorld::RelationTable kDefaultRelations = {{
    {1, 2, 2, 1, 1, 2, 2, 1, 0, 1, 1, 1, 0, 0},
    {2, 1, 2, 2, 1, 1, 2, 2, 0, 0, 1, 1, 0, 0},
    {2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 0},
    {1, 2, 2, 1, 2, 0, 1, 2, 2, 2, 2, 2, 2, 1},
    {1, 1, 2, 2, 1, 2, 2, 0, 0, 0, 1, 1, 0, 0},
    {2, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 0, 0, 0},
    {2, 2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 0},
    {1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 2, 2, 0, 2, 2, 0, 1, 2, 2, 2, 0, 0},
    {1, 0, 2, 2, 0, 2, 2, 0, 2, 1, 1, 0, 0, 0},
    {1, 1, 2, 2, 0, 2, 2, 0, 2, 1, 1, 0, 0, 1},
    {1, 1, 2, 2, 1, 0, 2, 0, 2, 0, 0, 1, 0, 0},
    {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
}};

// The sea-point search.
constexpr int kSeaSearchTries = 72;
constexpr double kSeaSearchStepDegrees = 5.0;
constexpr int32_t kEdgeMargin = 240;

// The game's timing of the ambient events, in ticks.
struct AmbientTiming {
  uint32_t chartCheckPeriod = 16;
  int32_t chartMoveDistance = 65;
  uint32_t seagullLookPeriod = 8;   // while waiting for land ahead
  uint32_t seagullRepeatBase = 160;  // + 0..79 until the second cry
  uint32_t seagullRepeatSpread = 80;
  uint32_t shoreBase = 64;  // + 0..79
  uint32_t shoreSpread = 80;
  uint32_t whaleBase = 8400;  // + 0..4199
  uint32_t whaleSpread = 4200;
  uint32_t icebergBase = 1920;  // + 0..1919
  uint32_t icebergSpread = 1920;
  uint32_t windBase = 960;  // + the wind byte mod 1920
  uint32_t windSpread = 1920;
};
constexpr AmbientTiming kTiming;

// How far ahead of the ship land is looked for, beyond half its outline's height, and the
// spacing of the land samples on that line.
constexpr double kSeagullReach = 1280.0;
constexpr double kShoreReach = 128.0;
constexpr double kLandSampleStart = 64.0;

constexpr double kIcebergBandFraction = 0.15;
constexpr int32_t kStartStrengthBase = 2;  // + the byte & 7: 2..9

// Bits of the wind-change byte.
constexpr uint8_t kWindRiseBit = 8;
constexpr uint8_t kWindFallBit = 4;  // also turns the wind back when the veer bit is clear
constexpr uint8_t kWindVeerBit = 128;

// The ambient sounds, below the data folder.
constexpr const char* kSeagullFile = "Sounds\\Seagull.wav";
constexpr const char* kOceanLoopFile = "Sounds\\Ocean_Loop.wav";
constexpr const char* kPortSoundFile = "Sounds\\Port_Sound.wav";
constexpr const char* kNearShoreFile = "Sounds\\Near_Shore.wav";
constexpr const char* kWindSoundFormat = "Sounds\\Wind_Sound%d.wav";
constexpr int32_t kOceanVolume = -2000;
constexpr int32_t kSeagullVolume = -1000;

// Cosmetic chance: sounds and their timing never touch the game random table.
uint32_t CosmeticRandom() {
  plat::System* system = plat::System::currentOrNull();
  return system != nullptr ? static_cast<uint32_t>(system->cosmeticRandom().next()) : 0;
}

void PlayOnce(std::string_view file) { Host().PlaySound({file}); }

void PlaySeagull() { Host().PlaySound({kSeagullFile, nullptr, kSeagullVolume}); }

}  // namespace

const CWorld::RelationTable& CWorld::DefaultRelations() { return kDefaultRelations; }

CWorld::CWorld() : relations(kDefaultRelations) {}

// --- Life cycle ----------------------------------------------------------------------------------

bool CWorld::Init() {
  relations = kDefaultRelations;
  const CLand* land = SimLand();
  SimContext* sim = CurrentSim();
  WorldSize kept = SimWorldSize();
  if (land != nullptr && land->GetWorldWidth() > 0 && land->GetWorldHeight() > 0) {
    if (sim != nullptr) sim->worldSize = {land->GetWorldWidth(), land->GetWorldHeight()};
  } else {
    // Mended: a land that was not read gave a world of -1 x -1, and every wrap went wrong; the
    // size in place is kept instead.
    plat::debugOutput("World: the land map has no size; the world keeps " + std::to_string(kept.width) + " x " +
                      std::to_string(kept.height) + "\n");
  }
  windStrength = (GameRandomByte() & 7) + kStartStrengthBase;
  windDirection = GameRandomByte() & (kCompassPoints - 1);
  icebergBand = static_cast<int32_t>(std::floor(SimWorldSize().height * kIcebergBandFraction + 0.5));
  return Host().SoundAvailable();
}

bool CWorld::StartAmbientSound(bool oceanSoundOption) {
  if (!oceanSoundOption || Host().IsSoundPlaying(kOceanLoopFile)) return true;
  return Host().PlaySound({kOceanLoopFile, nullptr, kOceanVolume, true}) != 0;
}

void CWorld::StopAmbientSound() {
  if (Host().IsSoundPlaying(kOceanLoopFile)) Host().StopSound(kOceanLoopFile);
}

// --- Tick ----------------------------------------------------------------------------------------

void CWorld::Tick(uint32_t t, bool spawnsAllowed) {
  const CMobileObject* ship = SimPlayerMobile();
  if (ship != nullptr) {
    TickChartTrigger(t, *ship);
    if (!TickSeagull(t, *ship)) TickShoreSound(t, *ship);
    // The spawns follow the player's own ship, which differs from peer to peer, so they run only
    // in a single-player game (the only kind that allows them).
    if (spawnsAllowed && !SimNetworkGame()) TickSpawns(t, *ship);
  }
  TickWind(t);
}

void CWorld::TickChartTrigger(uint32_t t, const CMobileObject& ship) {
  if (t <= nextChartTick) return;
  nextChartTick += kTiming.chartCheckPeriod;
  const IntPoint at = ship.GetPosition();
  if (std::abs(at.x - chartX) < kTiming.chartMoveDistance && std::abs(at.y - chartY) < kTiming.chartMoveDistance)
    return;
  Host().RequestChartDiscovery();
  chartX = at.x;
  chartY = at.y;
}

bool CWorld::TickSeagull(uint32_t t, const CMobileObject& ship) {
  if (t <= nextSeagullTick) return false;
  nextSeagullTick += seagullWaiting == 1 ? kTiming.seagullLookPeriod
                                         : kTiming.seagullRepeatBase + CosmeticRandom() % kTiming.seagullRepeatSpread;
  if (seagullWaiting == 1) {
    if (IsLandAhead(ship, kSeagullReach)) {
      PlaySeagull();
      seagullWaiting = 0;
    }
  } else {
    PlaySeagull();
    seagullWaiting = 1;
  }
  return true;
}

void CWorld::TickShoreSound(uint32_t t, const CMobileObject& ship) {
  if (t <= nextShoreTick) return;
  nextShoreTick += kTiming.shoreBase + CosmeticRandom() % kTiming.shoreSpread;
  if (!IsLandAhead(ship, kShoreReach)) return;
  const CLand* land = SimLand();
  const bool nearPort = land != nullptr && land->GetOnlyPortInRect(Host().MainViewRect()) != nullptr;
  PlayOnce(nearPort ? kPortSoundFile : kNearShoreFile);
}

void CWorld::TickSpawns(uint32_t t, const CMobileObject& ship) {
  CMobileContainer* container = SimContainer();
  // Mended: the spawn periods came from the C library generator, which each peer runs on its
  // own; a spawn changes the simulation, so they draw entries of the game random table (the
  // same range, 0..32767).
  if (t > nextWhaleTick) {
    nextWhaleTick += kTiming.whaleBase + GameRandomWord() % kTiming.whaleSpread;
    if (whaleCount < kMaxAmbientMobiles) {
      // Mended: a count raised for a whale that found no sea point was never given back, so
      // each such spawn left one whale fewer about for the rest of the game; it is given back.
      ++whaleCount;
      const int32_t classCode = (t & 1) != 0 ? kClassWhaleLarge : kClassWhaleSmall;
      if (container == nullptr || container->SpawnNearPlayer(classCode) == nullptr) OnWhaleDestroyed();
    }
  }
  if (t > nextIcebergTick) {
    nextIcebergTick += kTiming.icebergBase + GameRandomWord() % kTiming.icebergSpread;
    if (icebergCount < kMaxAmbientMobiles && std::abs(SimWorldSize().height - ship.GetPosition().y) < icebergBand) {
      ++icebergCount;  // given back as the whales' count is
      const int32_t classCode = (t & 1) != 0 ? kClassIcebergLarge : kClassIcebergSmall;
      if (container == nullptr || container->SpawnNearPlayer(classCode) == nullptr) OnIcebergDestroyed();
    }
  }
}

void CWorld::TickWind(uint32_t t) {
  if (t <= nextWindTick) return;
  // The byte is 0..127 (0..255 only as a game's first draw), so the period is 960 to
  // 1087 ticks.
  nextWindTick += GameRandomByte() % kTiming.windSpread + kTiming.windBase;
  const uint8_t r = GameRandomByte();
  bool changed = false;
  if (windStrength < kMaxWindStrength && (r & kWindRiseBit) != 0) {
    ++windStrength;
    changed = true;
  } else if (windStrength > 0 && (r & kWindFallBit) != 0) {
    --windStrength;
    changed = true;
  }
  // Kept quirk: the byte draw is 0..127 after a game's first draw, so the veer bit is
  // set only by that first draw (a low byte): the wind otherwise only ever backs.
  if ((r & kWindVeerBit) != 0) {
    windDirection = windDirection + 1 == kCompassPoints ? 0 : windDirection + 1;
    changed = true;
  } else if ((r & kWindFallBit) != 0) {
    windDirection = windDirection == 0 ? kCompassPoints - 1 : windDirection - 1;
    changed = true;
  }
  if (!changed) return;
  // (strength - 1) / 3 truncates toward zero, as the game computed it: 0 for a calm too.
  const int32_t n = (windStrength - 1) / 3;
  char file[64];
  std::snprintf(file, sizeof file, kWindSoundFormat, n);
  PlayOnce(file);
}

bool CWorld::IsLandAhead(const CMobileObject& ship, double reach) const {
  const CLand* land = SimLand();
  if (land == nullptr) return false;
  // Mended: an outline of zero height divided by zero; it counts as 1 unit high.
  const int32_t height = ship.GetOutlineSize().height;
  const double h = height > 0 ? height : 1.0;
  const IntPoint ahead = ship.GetHullPointToward(0, 1.0 + reach / (0.5 * h));
  return land->IsLandOnSegment(ship.GetPosition(), ahead, kLandSampleStart);
}

// --- Sea questions -------------------------------------------------------------------------------

bool CWorld::IsSeaAt(const IntPoint& point, bool exact) const {
  const CLand* land = SimLand();
  return land == nullptr || land->IsSeaAt(point, exact ? 1 : 0);
}

IntPoint CWorld::FindSeaNear(const IntPoint& centre, double radius) const {
  const WorldSize size = SimWorldSize();
  const int32_t width = size.width;
  const int32_t height = size.height;
  // The bearing takes the next entry itself, outside the byte draw's first-draw rule.
  double bearing = static_cast<double>(static_cast<float>(GameRandomWord()) * kRandomWordScale) * kTwoPi;
  for (int tries = 1;; ++tries) {
    IntPoint p{RoundHalfAway(centre.x + radius * trig::Sin(bearing)), RoundHalfAway(centre.y - radius * trig::Cos(bearing))};
    if (p.x < 0) p.x += width;
    else if (p.x >= width) p.x -= width;
    if (p.y < 0) p.y = kEdgeMargin;
    else if (p.y >= height) p.y = height - kEdgeMargin;
    bearing += kSeaSearchStepDegrees * kDegreesToRadians;
    // Kept quirk: the count reaches its limit before the 72nd point is tested.
    if (tries >= kSeaSearchTries) {
      plat::debugOutput("Land everywhere around.. unable to find location on sea tile");
      return {-1, -1};
    }
    if (IsSeaAt(p, false)) return p;
  }
}

C2dVector CWorld::GetWindVector() const {
  if (windDirection < 0 || windDirection >= kCompassPoints || windStrength == 0) return {};
  const C2dVector& unit = CompassTable()[static_cast<size_t>(windDirection)];
  const double k = (windStrength + 3) / 4;
  return {unit.x * k, unit.y * k};
}

void CWorld::ProjectileAtPoint(CProjectile* projectile, const IntPoint& point, const MobileHitCandidates* near) {
  if (projectile == nullptr) return;
  if (IsSeaAt(point, true)) {
    CMobileContainer* container = SimContainer();
    if (container == nullptr) return;
    if (near != nullptr)
      container->HitTestMobiles(projectile, point, *near);
    else
      container->HitTestMobiles(projectile, point);
    return;
  }
  CLand* land = SimLand();
  if (land == nullptr || !projectile->IsGunShot()) return;
  land->HitBuildingAt(projectile, point);
  // A struck building may have changed a mobile.
  if (CMobileContainer* container = SimContainer()) container->ForgetHitBounds();
}

void CWorld::ProjectileEnds(CProjectile* projectile, const IntPoint& point) {
  if (projectile == nullptr) return;
  if (IsSeaAt(point, true)) {
    Host().AddEffect(SeaEffect::kSplash, point);
    return;
  }
  if (projectile->IsGunShot()) Host().AddEffect(SeaEffect::kLandHitMarker, point);
}

bool CWorld::IsPastEastEdge(const plat::Rect& rect) const { return rect.right > SimWorldWidth(); }

bool CWorld::SplitAtWrap(plat::Rect& r0, plat::Rect& r1, plat::Rect& r2) {
  return ::SplitAtWrap(r0, r1, r2, SimWorldSize());
}

// --- Relations -----------------------------------------------------------------------------------

uint32_t CWorld::GetRelation(int32_t a, int32_t b) const {
  if (a < 0 || a >= kNations || b < 0 || b >= kNations) return kNeutral;
  return relations[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

void CWorld::SetRelation(int32_t a, int32_t b, uint32_t value) {
  if (a < 0 || a >= kNations || b < 0 || b >= kNations) return;
  relations[static_cast<size_t>(a)][static_cast<size_t>(b)] = value;
}

void CWorld::OnWhaleDestroyed() {
  if (whaleCount > 0) --whaleCount;
}

void CWorld::OnIcebergDestroyed() {
  if (icebergCount > 0) --icebergCount;
}
