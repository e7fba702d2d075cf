// Boarding and capture of ships: one boarding of a sailing ship against another, settled at once.
#include "sim/Boarding.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/RandomTable.h"
#include "sim/CrewMobileObject.h"
#include "sim/CrewWithSails.h"
#include "sim/GhostShip.h"
#include "sim/MobileWithSails.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimHost.h"

namespace boarding {
namespace {

constexpr double kTolerance = 1.1920928955078125e-7;
constexpr double kRatioTolerance = 1.1920929e-7;

// The boarders at least as strong: ratios 1 to 10 over the rows.
constexpr std::array<Odds, 18> kStronger = {{
    {0.45f, 0.47f, 0.43f},     {0.6f, 0.43f, 0.47f},       {0.7f, 0.35f, 0.55f},      {0.75f, 0.18f, 0.59f},
    {0.8f, 0.15f, 0.6f},       {0.83f, 0.12f, 0.75f},      {0.85f, 0.1f, 0.8f},       {0.9f, 0.08f, 0.75f},
    {0.95f, 0.07f, 0.8f},      {0.98f, 0.06f, 0.8f},       {0.99f, 0.05f, 0.8f},      {0.995f, 0.045f, 0.8f},
    {0.9995f, 0.04f, 0.8f},    {0.99995f, 0.035f, 0.8f},   {0.999995f, 0.03f, 0.8f},  {0.999999f, 0.025f, 0.8f},
    {1.0f, 0.02f, 0.8f},       {1.0f, 0.01f, 0.8f},
}};
constexpr double kStrongerLow = 1.0, kStrongerHigh = 10.0;

// The boarders weaker: ratios 0.2 to 1, the row of a ratio near 1 first.
constexpr std::array<Odds, 20> kWeaker = {{
    {0.42f, 0.48f, 0.41f},  {0.4f, 0.5f, 0.4f},     {0.35f, 0.53f, 0.38f},   {0.335f, 0.55f, 0.375f},
    {0.32f, 0.57f, 0.37f},  {0.28f, 0.6f, 0.35f},   {0.25f, 0.65f, 0.32f},   {0.225f, 0.675f, 0.31f},
    {0.2f, 0.7f, 0.3f},     {0.1f, 0.76f, 0.25f},   {0.09f, 0.675f, 0.31f},  {0.08f, 0.79f, 0.2f},
    {0.05f, 0.85f, 0.15f},  {0.02f, 0.86f, 0.14f},  {0.01f, 0.88f, 0.12f},   {0.0f, 0.89f, 0.11f},
    {0.0f, 0.9f, 0.1f},     {0.0f, 0.93f, 0.08f},   {0.0f, 0.95f, 0.06f},    {0.0f, 0.99f, 0.03f},
}};
constexpr double kWeakerLow = 0.2, kWeakerHigh = 1.0;

int BandOf(double ratio, double low, double high, int rows) {
  const double x = std::fmin(std::fmax(ratio, low), high);
  const double i = std::floor((x - low) / (high - low) * rows - kTolerance);
  if (!(i > 0.0)) return 0;
  return i >= rows - 1 ? rows - 1 : static_cast<int>(i);
}

}  // namespace

double StrengthRatio(uint32_t attackers, uint32_t defenders) {
  return (static_cast<double>(attackers) + 1.0) / (static_cast<double>(defenders) + 1.0 + kRatioTolerance);
}

const Odds& OddsOf(double ratio, bool* stronger, int* row) {
  const bool strong = ratio > kStrongerRatio;
  const int n = strong ? static_cast<int>(kStronger.size()) : static_cast<int>(kWeaker.size());
  const int band = strong ? BandOf(ratio, kStrongerLow, kStrongerHigh, n) : BandOf(ratio, kWeakerLow, kWeakerHigh, n);
  const int r = strong ? band : n - band - 1;
  if (stronger != nullptr) *stronger = strong;
  if (row != nullptr) *row = r;
  return strong ? kStronger[static_cast<size_t>(r)] : kWeaker[static_cast<size_t>(r)];
}

}  // namespace boarding

namespace {

constexpr const char* kBoardingSound = "Sounds\\Boarding.wav";
constexpr const char* kCheeringSound = "Sounds\\Men_Cheering.wav";
// The side of the defenders' deck the boarders' blows fall on.
constexpr int32_t kBoardedSide = 1;

// "Boarders away!" in the boarding crew's voice, one of two lines by the mission tick.
void PlayBoardersAway(const CMobileWithSails& attacker) {
  const auto* crew = dynamic_cast<const CCrewWithSails*>(attacker.GetCrew());
  const bool anglish = crew != nullptr && crew->UsesFirstVoices();
  char file[64];
  std::snprintf(file, sizeof file, "Sounds\\%s\\Boarders_Away%u.wav", anglish ? "Anglish Dialog" : "Darn Dialog",
                SimMissionTick() % 2 + 1);
  const DoublePoint at = attacker.GetPrecisePosition();
  Host().PlaySound({file, &at});
}

}  // namespace

void CMobileWithSails::ResolveBoarding(CMobileObject& defender) {
  CCrewMobileObject* crew = GetCrew();
  CCrewMobileObject* defenders = defender.GetCrew();
  if (crew == nullptr || defenders == nullptr || &defender == this) return;
  auto* ghostShip = dynamic_cast<CGhostShip*>(&defender);
  if (ghostShip != nullptr && ghostShip->GetGhostKind() == CGhostShip::kTurnsTheTables) {
    // The ghost turns the tables: it boards the boarders, who cast off. Mended: the line is cut
    // here on every peer alike, where each peer posted the order to cut it.
    ghostShip->Board(*this);
    if (CProjectileList* projectiles = SimProjectiles()) projectiles->CutGrapplingLine(*this);
    return;
  }
  const bool ghost = ghostShip != nullptr;
  const bool playersShip = this == SimPlayerMobile();
  PlayBoardersAway(*this);
  const uint32_t attackers = crew->GetMenOnJob(kJobMarines);
  uint32_t defending = 0;
  if (ghost) defending = defenders->GetCapacity();
  else if (defender.IsAiControlled()) defending = defenders->GetMen() / 2;
  else defending = defenders->GetMenOnJob(kJobMarines);
  const boarding::Odds& odds = boarding::OddsOf(boarding::StrengthRatio(attackers, defending));
  // The one draw of the boarding.
  const bool carried = static_cast<float>(GameRandomWord()) * kRandomWordScale <= odds.carry;
  const DoublePoint at = GetPrecisePosition();
  Host().PlaySound({kBoardingSound, &at});
  crew->KillMarines(odds.attackerLoss, defender.GetId());
  if (carried) {
    if (playersShip) Host().ShowStatusMessage(boarding::kCarriedText, kStatusTextBase);
    // Crewless, stopped and drifting, its nation and cargo kept for the captor to loot; it goes
    // once it falls outside the wake range.
    defender.SetFlags(mobileflag::kRemoveWhenAsleep);
    defenders->KillAll();
    defender.SetRudder(0);
    if (CMobileWithSails* ship = defender.AsSailingShip()) {
      if (auto* sailors = dynamic_cast<CCrewWithSails*>(defenders)) sailors->SetFurlTarget(0.0);
      ship->GetSails().SetSailSetting(0.0);
    }
    Host().PlaySound({kCheeringSound, &at});
    return;
  }
  if (playersShip) Host().ShowStatusMessage(boarding::kRepelledText, kStatusTextBase);
  // Mended: the line is cast off here, on every peer alike, where each peer posted the order to
  // cut it (a ship throws one hook at a time, so one cut serves).
  if (CProjectileList* projectiles = SimProjectiles()) projectiles->CutGrapplingLine(*this);
  uint32_t n = 0;
  if (defender.IsAiControlled())
    n = static_cast<uint32_t>(std::floor(defenders->GetMen() * 0.5 * odds.defenderLoss + 0.5));
  else
    n = defenders->KillMarines(odds.defenderLoss, GetId());
  // The boarders' own blows, one man at a time, at the marines and on through the decks.
  const CProjectile cause(GetId());
  for (uint32_t i = 0; i < n && defenders->GetMen() != 0; ++i)
    if (!defenders->CasualtyHit(kBoardedSide, kAtMarines, &cause)) break;
  PlayBoardersAway(*this);
}
