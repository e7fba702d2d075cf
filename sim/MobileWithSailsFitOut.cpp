// The sailing ship's rig: its fit-out from the rig layout, and the work on its sails at sea and
// in the ship yard.
#include <memory>

#include "sim/Cargo.h"
#include "sim/MobileRecords.h"
#include "sim/MobileWithSails.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/SimHost.h"

namespace {

// Turret sizes index the turret's reload rates.
constexpr uint32_t kTurretSizes = 4;
// A unit of canvas serves 4.0 of sail repair.
constexpr double kRepairPerCanvas = 4.0;
constexpr int kSuppliesList = 2;
constexpr uint32_t kCanvasKind = 13;

enum YardRepair : int32_t { kYardHull = 0, kYardSails = 1 };
constexpr int32_t kMostQuarters = 4;
constexpr double kQuarter = 0.25;

}  // namespace

// The level is the upgrade level of the guns a gunned ship fits; a plain sailing ship has none.
bool CMobileWithSails::FitOut(int32_t /*level*/, std::unique_ptr<FitOutRecord>& record) {
  isFittedOut_ = 1;
  record.reset();
  // Made safe: a nation outside the table fails as a class outside it does.
  const RigLayout* layout = FindRigLayout(GetNation(), GetClassCode());
  if (layout == nullptr) return false;
  FitRig(*layout);
  // The behaviour ranges an AI ship's guns by their elevations: without guns, all 0.
  if (IsAiControlled()) record = std::make_unique<FitOutRecord>(FitOutRecord{0.0, 0.0, 0.0});
  return true;
}

void CMobileWithSails::FitRig(const RigLayout& layout) {
  // One turret for the first grappling place: its icon's two places would otherwise make two.
  grapplingTurret_.reset();
  if (const RigEntry* grappling = FindGrapplingEntry(layout)) AttachGrapplingTurret(*grappling);
  const RigMasts masts = CollectMasts(layout);
  const auto* strengths = CMastSail::StrengthsOfClass(GetClassCode());
  sails_.SetUp(masts.count, masts.groups.data(), strengths != nullptr ? strengths->data() : nullptr);
}

bool CMobileWithSails::AttachGrapplingTurret(const RigEntry& entry) {
  // Made safe: a place whose size is no turret size makes no turret.
  if (entry.size >= kTurretSizes) return false;
  grapplingTurret_ = std::make_unique<CGrapplingTurret>(entry.size);
  grapplingLineState_ = 0;
  return grapplingTurret_->InitTurret(entry.group);
}

bool CMobileWithSails::RepairSailsAtSea(double amount) {
  if (!sails_.Repair(amount) || IsAiControlled()) return true;
  SupplyUsage* usage = GetSupplyUsage();
  CCargo* cargo = GetCargo();
  if (usage == nullptr || cargo == nullptr) return true;
  float& canvas = usage->values[SupplyUsage::kCanvas];
  canvas = static_cast<float>(canvas + amount);
  if (canvas <= kRepairPerCanvas) return true;
  canvas = static_cast<float>(canvas - kRepairPerCanvas);
  if (cargo->UseOne(kSuppliesList, kCanvasKind) && !cargo->HasKind(kCanvasKind) && SimPlayerMobile() == this)
    Host().ShowStatusMessageWhenIdle("Ran out of canvas for sail repair", kStatusTextBase);
  return true;
}

bool CMobileWithSails::Repair(int32_t kind, double amount, int32_t quarters) {
  if (quarters < 1 || quarters > kMostQuarters || !(amount > 0.0)) return false;
  const double budget = quarters * kQuarter * amount;
  if (kind == kYardSails) {
    // Offered aft to fore, each sail passing on what it does not need.
    double offer = budget * sails_.GetSailCount();
    for (int i = static_cast<int>(sails_.GetSailCount()) - 1; i >= 0; --i) {
      offer = sails_.RepairSail(i, offer);
      if (offer < kSimTolerance) break;
    }
    return true;
  }
  if (kind != kYardHull) return false;
  HullRecord* hull = GetHull();
  if (hull == nullptr) return false;
  // Offered stern to bow, the same way.
  double offer = budget * HullRecord::kSections;
  for (int s = HullRecord::kSections - 1; s >= 0; --s) {
    double& section = hull->sections[static_cast<size_t>(s)];
    if (section >= 1.0) continue;
    section += offer;
    if (section <= 1.0) break;
    offer = section - 1.0;
    section = 1.0;
  }
  return true;
}
