// A sailing ship's crew: the base crew with sailors who trim, set and furl the sails, and voices.
#include "sim/CrewWithSails.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "sim/Launch.h"
#include "sim/MobileClassTables.h"
#include "sim/MobileRecords.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

constexpr double kFullSailRate = 0.00434;
// A merchant's AI crew sails, mends and fights a third each.
constexpr std::array<double, CCrewMobileObject::kJobs> kSailsSplit = {0.0, 0.0, 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
// A full complement of sailors moves the sails this much a tick: 25 ticks from furled to full.
constexpr double kFurlRate = 0.04;
constexpr uint32_t kCanvasKind = 13;

// The trim: no wind and no way is taken as this little of each; the yards turn a degree a tick.
constexpr double kCalm = 1e-6;
constexpr double kTrimStep = 1.0;
constexpr double kWindSectorDegrees = 22.5;

// The helmsman's answers, by the turn still to make: more than this is hard over, more than
// the second hard around.
constexpr double kHardOver = 90.0;
constexpr double kHardAround = 135.0;
constexpr uint16_t kAcknowledgeTickMask = 3;
constexpr uint16_t kAcknowledgeTick = 1;

enum VoiceGroupIndex : int { kAcknowledge = 0, kHardAPort = 1, kHardAStarboard = 2, kHardAroundGroup = 3 };

struct VoiceGroup {
  std::array<const char*, 5> files;
  size_t count;
};

// The two voice sets: nations 0 and 2 speak with the first.
constexpr VoiceGroup kVoices[2][4] = {
    {
        {{"Sounds\\Anglish Dialog\\Aye_sir1.wav", "Sounds\\Anglish Dialog\\Aye_sir2.wav",
          "Sounds\\Anglish Dialog\\Aye_sir3.wav", "Sounds\\Anglish Dialog\\Aye_sir4.wav",
          "Sounds\\Anglish Dialog\\Aye_sir5.wav"},
         5},
        {{"Sounds\\Anglish Dialog\\Hard_a_port1.wav", "Sounds\\Anglish Dialog\\Hard_a_port2.wav"}, 2},
        {{"Sounds\\Anglish Dialog\\Hard_a_starboard1.wav", "Sounds\\Anglish Dialog\\Hard_a_starboard2.wav"}, 2},
        {{"Sounds\\Anglish Dialog\\Hard_around1.wav", "Sounds\\Anglish Dialog\\Hard_around2.wav"}, 2},
    },
    {
        {{"Sounds\\Darn Dialog\\Aye_sir1.wav", "Sounds\\Darn Dialog\\Aye_sir2.wav", "Sounds\\Darn Dialog\\Aye_sir3.wav",
          "Sounds\\Darn Dialog\\Aye_sir4.wav", "Sounds\\Darn Dialog\\Aye_sir5.wav"},
         5},
        {{"Sounds\\Darn Dialog\\Hard_a_port1.wav", "Sounds\\Darn Dialog\\Hard_a_port2.wav"}, 2},
        {{"Sounds\\Darn Dialog\\Hard_a_starboard1.wav", "Sounds\\Darn Dialog\\Hard_a_starboard2.wav"}, 2},
        {{"Sounds\\Darn Dialog\\Hard_around1.wav", "Sounds\\Darn Dialog\\Hard_around2.wav"}, 2},
    },
};

constexpr const char* kCrewMovingSound = "Sounds\\Crew_Moving.wav";
constexpr const char* kJobRaisedSounds[CCrewMobileObject::kJobs] = {
    kCrewMovingSound, kCrewMovingSound, "Sounds\\Interface\\Icon_Sailors.wav",
    "Sounds\\Interface\\Icon_Damage_Repair.wav", "Sounds\\Interface\\Icon_Marines.wav"};

}  // namespace

CCrewWithSails::CCrewWithSails(CMobileWithSails* ship, uint16_t capacity, uint16_t jobRows)
    : CCrewMobileObject(ship, capacity, jobRows), ship_(ship), sailRate_(kFullSailRate) {}

void CCrewWithSails::SetSkill(int32_t skill) {
  tickCount_ = 0;
  const int32_t nation = ship_ != nullptr ? ship_->GetNation() : -1;
  usesFirstVoices_ = nation == 0 || nation == 2 ? 1 : 0;
  sailRate_ = RateOfSkill(skill, kFullSailRate);
  LevelOfSkill(skill, sailorsLevel_);
  CCrewMobileObject::SetSkill(skill);
}

void CCrewWithSails::ResetJobs() { ResetJobsTo(&kSailsSplit); }

bool CCrewWithSails::Tick() {
  if (!CanWork()) return false;
  ++tickCount_;
  TrimStep();
  FurlStep();
  return CCrewMobileObject::Tick();
}

void CCrewWithSails::TrimStep() {
  if (ship_ == nullptr) return;
  const CWorld* world = SimWorld();
  double wind = world != nullptr ? world->windStrength : 0.0;
  if (wind == 0.0) wind = kCalm;
  const KinematicsRecord* kinematics = ship_->GetKinematics();
  double way = kinematics != nullptr ? Length(kinematics->velocity) : 0.0;
  if (way == 0.0) way = kCalm;
  double target = 0.0;
  if (wind > kCalm || way > kCalm) {
    const AttitudeRecord* attitude = ship_->GetAttitude();
    const double heading = attitude != nullptr ? attitude->heading : 0.0;
    const double windward = (world != nullptr ? world->windDirection : 0) * kWindSectorDegrees;
    double angle = std::fabs(heading - windward);
    if (angle > 180.0) angle = 360.0 - angle;
    target = IsCounterClockwiseTurn(heading, windward) ? -angle : angle;
  }
  CMastSail& sails = ship_->GetSails();
  const double d = target - sails.GetTrimAngle();
  if (d == 0.0 || std::isnan(d)) return;  // a heading that is no number leaves the yards
  sails.AdjustTrim(std::fabs(d) <= kTrimStep ? d : (d > 0.0 ? kTrimStep : -kTrimStep));
}

void CCrewWithSails::FurlStep() {
  if (isFurling_ == 0 || ship_ == nullptr) return;
  CMastSail& sails = ship_->GetSails();
  const double setting = sails.GetSailSetting();
  // Mended: the way is taken towards the target each tick, so a setting changed meanwhile
  // (a capture furls at once) never carries the sails past it.
  furlDirection_ = furlTarget_ > setting ? 1 : -1;
  // Kept rule: only a warship's sailors pace the furl, 0.04 a tick with its most sailors; any
  // other class (a merchant) sets or furls its sails in one tick, even with its crew idle. Its
  // crew's own row of the crew table only bounds the men it can put on each job.
  const double most = SailorsPaceTheFurl(ship_->GetClassCode()) ? maxShare_[kJobSailors] : 0.0;
  const double rate = most > 0.0 ? kFurlRate * currentShare_[kJobSailors] / most : 0.0;
  if (most <= 0.0 || std::fabs(setting - furlTarget_) < rate) {
    sails.SetSailSetting(furlTarget_);
    isFurling_ = 0;
    return;
  }
  sails.SetSailSetting(setting + furlDirection_ * rate);
}

bool CCrewWithSails::SetFurlingLevel(int32_t level) {
  return SetFurlTarget(static_cast<double>(std::clamp(level, 0, kFurlLevels)) / kFurlLevels);
}

bool CCrewWithSails::SetFurlTarget(double share) {
  if (ship_ == nullptr || std::isnan(share)) return false;
  const double target = std::clamp(share, 0.0, 1.0);
  const double setting = ship_->GetSails().GetSailSetting();
  if (target == setting) {
    // Mended: an order for the setting the sails have now stops a furl under way instead of
    // leaving it running on to the old target.
    furlTarget_ = target;
    isFurling_ = 0;
    return false;
  }
  isFurling_ = 1;
  furlTarget_ = target;
  furlDirection_ = target > setting ? 1 : -1;
  return true;
}

MarineParty CCrewWithSails::TakeMarinesForLaunch() {
  const uint32_t n = std::min(GetMenOnJob(kJobMarines), men_);
  currentShare_[kJobMarines] = 0.0;
  men_ -= n;
  return {n, marinesLevel_};
}

uint32_t CCrewWithSails::GetMen() const {
  const CLaunch* launch = ship_ != nullptr ? ship_->GetLaunch() : nullptr;
  return men_ + (launch != nullptr ? launch->GetMarinesAboard() : 0);
}

double* CCrewWithSails::ShareOfLocation(int32_t location, int32_t side) {
  if (location == kAtSails) return &currentShare_[kJobSailors];
  return CCrewMobileObject::ShareOfLocation(location, side);
}

const char* CCrewWithSails::JobSound(int32_t job, bool raised) const {
  return raised ? kJobRaisedSounds[job] : kCrewMovingSound;
}

bool CCrewWithSails::SetJobTarget(int32_t job, double share) {
  if (job < 0 || job >= kJobs || std::isnan(share)) return false;
  const bool raised = std::clamp(share, 0.0, 1.0) >= currentShare_[static_cast<size_t>(job)];
  CCrewMobileObject::SetJobTarget(job, share);
  if (IsPlayersShip()) Host().PlaySound({JobSound(job, raised)});
  return true;
}

bool CCrewWithSails::SetHelmOrder(double heading, int32_t direction, bool active) {
  const bool ordered = CCrewMobileObject::SetHelmOrder(heading, direction, active);
  if (!ordered || !IsPlayersShip()) return ordered;
  // Kept quirk: the turn still to make is not folded, so a turn across north is never hard over.
  const AttitudeRecord* attitude = ship_->GetAttitude();
  const double d = orderedHeading_ - (attitude != nullptr ? attitude->heading : 0.0);
  int group = -1;
  if (turnDirection_ > 0) group = d > kHardAround ? kHardAroundGroup : (d > kHardOver ? kHardAStarboard : -1);
  else group = d < -kHardAround ? kHardAroundGroup : (d < -kHardOver ? kHardAPort : -1);
  if (group < 0 && (tickCount_ & kAcknowledgeTickMask) == kAcknowledgeTick) group = kAcknowledge;
  if (group >= 0) PlayVoice(group);
  return ordered;
}

int CCrewWithSails::PlayVoice(int group) const {
  if (group < 0 || group > kHardAroundGroup) return 0;
  const VoiceGroup& voices = kVoices[usesFirstVoices_ != 0 ? 0 : 1][group];
  return Host().PlayOneOf(std::span<const char* const>(voices.files.data(), voices.count), nullptr);
}

bool CCrewWithSails::Repair() {
  switch (repairPriority_) {
    case kRepairAll: {
      const bool hull = RepairHull(0.5);
      const bool sails = RepairSails(0.5);
      return hull && sails;
    }
    case kRepairSails: return RepairSails(1.0);
    case kRepairHull: return RepairHull(1.0);
    default: return true;  // the guns: a merchant has none
  }
}

bool CCrewWithSails::RepairSails(double share) {
  // Whole sails: the repair would mend nothing and answer true, whatever the canvas and effort.
  if (ship_ == nullptr || ship_->GetSails().IsWhole()) return true;
  if (UsesSupplies() && !ship_->HasCargoItem(kCanvasKind)) return true;
  const double amount = sailRate_ * RepairEffort() * share;
  return amount > 0.0 ? ship_->RepairSailsAtSea(amount) : true;
}
