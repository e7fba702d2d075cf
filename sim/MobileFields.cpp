// The named fields of one mobile's state, for the desync report.
#include "sim/MobileFields.h"

#include <cstring>
#include <string>

#include "base/CyclicRedundancyCheck.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"
#include "sim/Rudder.h"

// Walks one mobile's state as a fixed sequence of named numbers, handing each to a visitor, and
// can reduce that same walk to a 32-bit checksum. Optional parts such as the kinematics, hull,
// rudder or crew are skipped when absent rather than reported as zero. The order of the calls
// matters, because the checksum depends on it: moving, adding or dropping a field changes the
// result for every mobile that reports it, so peers must run the same sequence for their values to
// compare.
void VisitMobileFields(const CMobileObject& m, MobileFieldVisitor& v) {
  // The two lambdas fix the overload: an int32_t or uint16_t passed straight to Field would
  // convert equally well to int64_t or double, and the call would be ambiguous.
  auto whole = [&v](const char* name, int64_t value) { v.Field(name, value); };
  auto real = [&v](const char* name, double value) { v.Field(name, value); };
  whole("class", m.GetClassCode());
  whole("nation", m.GetNation());
  whole("flags", m.GetFlags());
  whole("tickCount", m.GetTickCount());
  whole("wakeRange", m.GetWakeRange());
  whole("x", m.GetPosition().x);
  whole("y", m.GetPosition().y);
  real("preciseX", m.GetPrecisePosition().x);
  real("preciseY", m.GetPrecisePosition().y);
  if (const KinematicsRecord* k = m.GetKinematics()) {
    real("turnRate", k->turnRate);
    real("lastTurnRate", k->lastTurnRate);
    real("turnDrive", k->turnDrive);
    real("velocityX", k->velocity.x);
    real("velocityY", k->velocity.y);
    real("stepX", k->step.x);
    real("stepY", k->step.y);
    real("driveX", k->drive.x);
    real("driveY", k->drive.y);
    whole("collisionCountdown", k->collisionCountdown);
    whole("lastScrapeTick", k->lastScrapeTick);
    whole("grappleCount", k->grappleCount);
    whole("pushTurn", k->pushTurn);
  }
  if (const AttitudeRecord* a = m.GetAttitude()) {
    real("newX", a->newX);
    real("newY", a->newY);
    real("heading", a->heading);
    real("stepStartHeading", a->stepStartHeading);
    real("heel", a->heel);
    real("pitch", a->pitch);
    real("meanHeel", a->meanHeel);
    real("targetHeel", a->targetHeel);
  }
  if (const HullRecord* h = m.GetHull()) {
    whole("lastHitter", h->lastHitter);
    whole("hits", h->hits);
    whole("hullLevel", h->hullLevel);
    // Must hold a name for each section: too many fail to compile, but too few leave null names at
    // the end.
    static constexpr const char* kSections[HullRecord::kSections] = {"section0", "section1", "section2", "section3",
                                                                     "section4", "section5", "section6", "section7"};
    for (int s = 0; s < HullRecord::kSections; ++s) real(kSections[s], h->sections[static_cast<size_t>(s)]);
  }
  if (const CRudder* rudder = m.GetRudder()) real("rudder", rudder->GetAngle());
  if (const CCrewMobileObject* crew = m.GetCrew()) whole("men", crew->GetMen());
  if (const CMobileWithSails* ship = m.AsSailingShip()) {
    real("sailCondition", ship->GetSails().GetMeanCondition());
    real("sailSetting", ship->GetSails().GetSailSetting());
    whole("sinking", ship->IsSinking() ? 1 : 0);
  }
  // The cheap class test comes first, so the dynamic_cast runs only for warship codes; ghost ships
  // pass it too, being CMobileShips.
  if (m.GetClassCode() >= kClass120Gunner && m.GetClassCode() <= kClass10Gunner) {
    if (const auto* gunned = dynamic_cast<const CMobileShip*>(&m)) {
      whole("shotsFired", gunned->GetGuns().shotsFired);
      real("gunDamage", gunned->GetGuns().GetAverageDamage());
    }
  }
}

namespace {

class ChecksumVisitor final : public MobileFieldVisitor {
 public:
  // Names are ignored and each value adds its eight raw bytes, so an attitude record's eight
  // fields add 64. Doubles are compared bit for bit: even 0.0 and -0.0 give different checksums.
  void Field(const char*, int64_t value) override { crc.AddBytes(&value, static_cast<int>(sizeof value)); }
  void Field(const char*, double value) override { crc.AddBytes(&value, static_cast<int>(sizeof value)); }
  CCyclicRedundancyCheck crc;
};

}  // namespace

uint32_t MobileFieldChecksum(const CMobileObject& mobile) {
  ChecksumVisitor visitor;
  VisitMobileFields(mobile, visitor);
  // The register is inverted once, after the last field.
  return ~visitor.crc.Register();
}
