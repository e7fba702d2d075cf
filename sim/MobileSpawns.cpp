// The spawns the container makes itself: ghost ships, whales, icebergs and cashcows by the player's ship, the network respawn and the developer's add-mobile command.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/Nations.h"
#include "base/Trig.h"
#include "platform/System.h"
#include "sim/AddMobileRequest.h"
#include "sim/Behavior.h"
#include "sim/CrewMobileObject.h"
#include "sim/Iceberg.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileFactory.h"
#include "sim/MobileFactoryShips.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/WaypointRoute.h"
#include "sim/Whale.h"
#include "sim/World.h"

namespace {

// The ghost ships: their names, class and nation, the reach their wake range follows and, by
// kind, the AI level and the tactic they hunt with (kind 2 keeps the behaviour's own).
constexpr const char* kGhostCaptain = "Roger the Red";
constexpr const char* kGhostShipName = "Ghost Ship";
constexpr int32_t kGhostNation = 0;
constexpr uint32_t kGhostQuality = 4;
constexpr std::array<uint8_t, 3> kGhostSettings = {6, 6, 4};
constexpr uint32_t kNormalGhost = 2;
constexpr std::array<uint32_t, 2> kGhostTactics = {Ram, Circling};
// The third kind turns its bearing until its point is sea, once round the circle at most.
constexpr double kGhostSearchStepDegrees = 5.0;
constexpr int kGhostSearchSteps = 72;

// The cashcows: a merchant of a nation 0..4, its hoard made when it wakes.
constexpr const char* kLargeCashcowCaptain = "cashcow Cash Cow Lg";
constexpr const char* kSmallCashcowCaptain = "cashcow Cash Cow Sm";
constexpr const char* kCashcowShipName = "Come and get it!";
constexpr uint16_t kCashcowNations = 5;
constexpr uint32_t kCashcowQuality = 0;
constexpr uint8_t kCashcowSetting = 0;

// The network respawn tries rings of 0.15, 0.25, ... 0.95 of the world height round its centre
// for a point no collidable active mobile lies within 128 units of.
constexpr double kRespawnFirstRing = 0.15;
constexpr double kRespawnRingStep = 0.1;
constexpr uint32_t kRespawnClearance = 128;
constexpr const char* kRespawnSound = "Sounds\\Interface\\Icon_Command.wav";

// The developer's mobiles. Their reach and AI level are ours: the dialog asks for neither.
constexpr const char* kDebugWarshipCaptain = "Death From Above";
constexpr const char* kDebugWarshipName = "Tevo is Great";
constexpr const char* kDebugMerchantCaptain = "Tevo's Love Shack";
constexpr const char* kDebugMerchantName = "Death From Above";
constexpr const char* kDebugLaunchName = "Debug Add";
constexpr const char* kDebugGhostCaptain = "Ghost Captain";
constexpr const char* kDebugGhostNameFormat = "Ghost Ship - Phase %u";
constexpr uint32_t kDebugQuality = 1;
constexpr uint8_t kDebugSetting = 1;
constexpr int32_t kFirstGhostType = 15;
constexpr double kCompassStepDegrees = 45.0;
constexpr uint16_t kCompassDirections = 8;
constexpr uint16_t kFurlSteps = 14;
constexpr double kPercent = 0.01;

bool IsMerchant(int32_t c) { return c == kClassMerchantLarge || c == kClassMerchantSmall; }

// The fraction of a table entry, as single precision as every entry fraction of the game.
double EntryFraction(uint16_t entry) { return static_cast<double>(static_cast<float>(entry) * kRandomWordScale); }

// The point 1256 units from a centre on a bearing in radians, x brought back once into the
// world. Kept quirk: y is not, so a ghost spawned near the northern or southern edge starts
// beyond it (the land's tests read such a point at the edge).
IntPoint GhostPoint(const IntPoint& centre, double bearing) {
  IntPoint p{RoundHalfAway(centre.x + CMobileContainer::kGhostDistance * trig::Sin(bearing)),
             RoundHalfAway(centre.y - CMobileContainer::kGhostDistance * trig::Cos(bearing))};
  const int32_t width = SimWorldWidth();
  if (p.x < 0) p.x += width;
  else if (p.x >= width) p.x -= width;
  return p;
}

// The behaviour of a woken AI mobile hunts the player's ship, when there is one.
void TargetPlayer(CMobileObject& mobile) {
  const CMobileObject* player = SimPlayerMobile();
  CBehavior* behaviour = mobile.GetBehavior();
  if (player != nullptr && behaviour != nullptr) behaviour->SetTarget(player->GetId(), true, 0);
}

void SetTactic(CMobileObject& mobile, uint32_t tactic) {
  if (CBehavior* behaviour = mobile.GetBehavior()) behaviour->SetTactic(&mobile, tactic);
}

// Places a registered mobile and wakes it.
template <class T>
T* PlaceAwake(T* mobile, const IntPoint& at) {
  if (mobile == nullptr) return nullptr;
  mobile->SetPosition(at);
  mobile->SetActiveByDistance(0);
  return mobile;
}

double Share(uint8_t percent) { return std::min<uint8_t>(percent, 100) * kPercent; }

// A warship's or ghost's sails, heading and crew as the request asks: the men aboard, all idle,
// with the jobs' targets to go to.
void FitAsRequested(CMobileWithSails& ship, const AddMobileRequest& r, double heading) {
  ship.GetSails().SetSailSetting(static_cast<double>(std::min(r.furling, kFurlSteps)) / kFurlSteps);
  ship.SetHeading(heading);
  CCrewMobileObject* crew = ship.GetCrew();
  if (crew == nullptr) return;
  crew->SetMen(static_cast<uint32_t>(RoundToPosition(crew->GetCapacity() * Share(r.totalMen))));
  crew->SetJobTargets({Share(r.portGuns), Share(r.starboardGuns), Share(r.sailors), Share(r.repair), Share(r.marines)});
}

}  // namespace

CMobileShip* CMobileContainer::SpawnGhostShip(uint32_t kind) {
  if (kind >= kGhostSettings.size() || SimNetworkGame()) return nullptr;
  const CMobileObject* player = SimPlayerMobile();
  const IntPoint centre = player != nullptr ? player->GetPosition() : IntPoint{};
  double bearing = EntryFraction(GameRandomWord()) * kTwoPi;
  IntPoint at = GhostPoint(centre, bearing);
  if (kind == kNormalGhost) {
    const CWorld* world = SimWorld();
    if (world == nullptr) return nullptr;
    // Mended: the search turned for ever when no point of the circle is sea; it gives up once
    // it has come round.
    for (int step = 1; !world->IsSeaAt(at, false); ++step) {
      if (step == kGhostSearchSteps) {
        plat::debugOutput("No sea all round for the ghost ship: none was made.\n");
        return nullptr;
      }
      bearing += kGhostSearchStepDegrees * kDegreesToRadians;
      at = GhostPoint(centre, bearing);
    }
  }
  CMobileShip* ghost = PlaceAwake(CreateGhostShip(*this, kind, kGhostCaptain, kGhostShipName, kClass120Gunner, kGhostNation,
                                                  kGhostQuality, kGhostSettings[kind], true),
                                  at);
  if (ghost == nullptr) return nullptr;
  TargetPlayer(*ghost);
  if (kind < kGhostTactics.size()) SetTactic(*ghost, kGhostTactics[kind]);
  return ghost;
}

CMobileObject* CMobileContainer::SpawnNearPlayer(int32_t classCode) {
  double radius = 0.0;
  if (CWhale::IsWhaleClass(classCode)) radius = kWhaleSpawnRadius;
  else if (CIceberg::IsIcebergClass(classCode)) radius = kIcebergSpawnRadius;
  else if (IsMerchant(classCode)) radius = kMerchantSpawnRadius;
  else return nullptr;
  const CMobileObject* ship = SimPlayerMobile();
  const CWorld* world = SimWorld();
  if (ship == nullptr || world == nullptr || SimNetworkGame()) return nullptr;
  const IntPoint at = world->FindSeaNear(ship->GetPosition(), radius);
  if (at.x < 1 || at.y < 1) return nullptr;
  if (IsMerchant(classCode)) {
    // Mended: the nation came from the C library generator; like every draw that the state
    // follows, it comes from the game table.
    const int32_t nation = GameRandomWord() % kCashcowNations;
    const char* captain = classCode == kClassMerchantLarge ? kLargeCashcowCaptain : kSmallCashcowCaptain;
    CMobileWithSails* cashcow =
        CreateSailingShip(*this, captain, kCashcowShipName, classCode, nation, kCashcowQuality, kCashcowSetting, true);
    if (cashcow != nullptr) cashcow->SetPosition(at);
    return cashcow;
  }
  const double heading = EntryFraction(GameRandomWord()) * 360.0;
  return CWhale::IsWhaleClass(classCode) ? CreateWhale(*this, classCode, at, heading) : CreateIceberg(*this, classCode, at, heading);
}

CMobileObject* CMobileContainer::AddRequestedMobile(const AddMobileRequest& request, int32_t x, int32_t y) {
  // Refused in a network game, where only one peer's developer asked for it.
  if (SimNetworkGame()) return nullptr;
  const int32_t type = request.type;
  IntPoint at{x, y};
  const WorldSize size = SimWorldSize();
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) {
    // Mended: the command's (-1, -1) put the mobile beyond the world's north-western corner; it
    // comes at a sea point near the player's ship instead (near the world's centre without one).
    const CWorld* world = SimWorld();
    const CMobileObject* player = SimPlayerMobile();
    if (world == nullptr) return nullptr;
    at = world->FindSeaNear(player != nullptr ? player->GetPosition() : IntPoint{size.width / 2, size.height / 2},
                            kMerchantSpawnRadius);
    if (at.x < 0 || at.y < 0) return nullptr;
  }
  // Mended: a nation left unchosen (or out of range) would index past the relation table; the
  // mobile is neutral then. Likewise the heading index is taken as one of the eight directions.
  const int32_t nation = nations::IsNation(request.nation) ? request.nation : nations::kNeutral;
  const double heading = (request.headingIndex % kCompassDirections) * kCompassStepDegrees;

  if (type >= kClass120Gunner && type <= kClass10Gunner) {
    CMobileShip* ship = PlaceAwake(
        CreateShip(*this, kDebugWarshipCaptain, kDebugWarshipName, type, nation, kDebugQuality, kDebugSetting, true), at);
    if (ship == nullptr) return nullptr;
    FitAsRequested(*ship, request, heading);
    SetTactic(*ship, Circling);
    return ship;
  }
  if (IsMerchant(type)) {
    CMobileWithSails* merchant = PlaceAwake(CreateSailingShip(*this, kDebugMerchantCaptain, kDebugMerchantName, type, nation,
                                                              kDebugQuality, kDebugSetting, true),
                                            at);
    if (merchant == nullptr) return nullptr;
    if (CCrewMobileObject* crew = merchant->GetCrew()) {
      crew->SetJobTarget(kJobSailors, Share(request.sailors));
      crew->SetJobTarget(kJobRepair, Share(request.repair));
      crew->SetJobTarget(kJobMarines, Share(request.marines));
    }
    TargetPlayer(*merchant);
    return merchant;
  }
  if (type == kClassLaunch) return CreateLaunch(*this, kDebugLaunchName, 0, at, heading, true, nation);
  if (type == kClassCanoe) {
    CMobileObject* canoe = CreateCanoe(*this, kDebugQuality, kDebugSetting, nation);
    if (canoe == nullptr) return nullptr;
    WaypointRouteRecord route;
    route.count = 1;
    route.points[0] = at;
    canoe->SetRoute(route, true);
    canoe->SetActiveByDistance(0);
    canoe->SetHeading(heading);
    TargetPlayer(*canoe);
    return canoe;
  }
  if (CIceberg::IsIcebergClass(type)) {
    CMobileObject* iceberg = PlaceAwake(CreateIceberg(*this, type, at, heading), at);
    if (iceberg != nullptr) TargetPlayer(*iceberg);
    return iceberg;
  }
  if (type >= kFirstGhostType && type < kFirstGhostType + static_cast<int32_t>(kGhostSettings.size())) {
    const auto kind = static_cast<uint32_t>(type - kFirstGhostType);
    char name[32];
    std::snprintf(name, sizeof name, kDebugGhostNameFormat, kind);
    CMobileShip* ghost = PlaceAwake(CreateGhostShip(*this, kind, kDebugGhostCaptain, name, kClass120Gunner, nation,
                                                    kGhostQuality, kGhostSettings[kind], true),
                                    at);
    if (ghost == nullptr) return nullptr;
    FitAsRequested(*ghost, request, heading);
    TargetPlayer(*ghost);
    if (kind == 0) SetTactic(*ghost, kGhostTactics[0]);
    return ghost;
  }
  return nullptr;  // the whales, and types beyond the dialog's
}

void CMobileContainer::RespawnInNetworkGame(CMobileObject* mobile) {
  const CWorld* world = SimWorld();
  if (mobile == nullptr || world == nullptr) return;
  const WorldSize size = SimWorldSize();
  const IntPoint centre{size.width / 2, size.height / 2};
  IntPoint point;
  for (double f = kRespawnFirstRing;;) {
    point = world->FindSeaNear(centre, size.height * f);
    bool blocked = point.x < 0 || point.y < 0;
    for (int slot = 0; slot < kActiveSlots && !blocked; ++slot) {
      const CMobileObject* other = GetActiveMobile(slot);
      if (other != nullptr && (other->GetFlags() & mobileflag::kCollides) != 0 &&
          IsWithinRange(other->GetPosition(), point, kRespawnClearance))
        blocked = true;
    }
    f += kRespawnRingStep;
    if (!blocked) break;
    if (f > 1.0) {
      point = mobile->GetPosition();
      break;
    }
  }
  mobile->Respawn(point);
  const DoublePoint at = mobile->GetPrecisePosition();
  Host().PlaySound({kRespawnSound, &at});
}
