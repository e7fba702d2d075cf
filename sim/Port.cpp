// A port of the land map: its record from the world file, its buildings and its land batteries.
#include "sim/Port.h"

#include <cmath>

#include "core/base/RandomTable.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

constexpr uint8_t kDestroyed = 100;

}  // namespace

CPort::CPort(const std::string& name, int32_t goodsProfile, int32_t /*unused*/, int32_t techLevel, int32_t dockX,
             int32_t dockY, uint16_t buildingCount, int32_t nation, int32_t foundingNation)
    : name_(name),
      dockX_(dockX),
      dockY_(dockY),
      buildingCount_(buildingCount),
      foundingNation_(foundingNation == -1 ? nation : foundingNation),
      nation_(nation),
      techLevel_(techLevel),
      goodsProfile_(goodsProfile) {
  // The entry itself, past the byte draw's first-draw rule.
  stockRoll_ = static_cast<float>(GameRandomWord()) * kRandomWordScale;
}

CPort::~CPort() {
  batteries_.clear();
  // From the last entry to the first, as the port always freed them.
  while (!buildings_.empty()) buildings_.pop_back();
}

int32_t CPort::GunSizeForTechLevel(int32_t techLevel) {
  if (techLevel <= 0) return 0;
  if (techLevel <= 2) return 1;
  return techLevel == 3 ? 2 : 3;
}

uint32_t CPort::AddBuilding(int32_t kind, uint16_t garrison) {
  buildings_.push_back(std::make_unique<CPortBuilding>(garrison, kind));
  return static_cast<uint32_t>(buildings_.size() - 1);
}

uint32_t CPort::AddBattery(uint16_t garrison, const IntPoint& position, int32_t facing) {
  auto battery = std::make_unique<CPortLandBattery>(garrison, GunSizeForTechLevel(techLevel_), facing, position);
  batteries_.push_back(battery.get());
  buildings_.push_back(std::move(battery));
  return static_cast<uint32_t>(buildings_.size() - 1);
}

CPort::CPortBuilding* CPort::GetBuilding(uint32_t index) const {
  return index < buildings_.size() ? buildings_[index].get() : nullptr;
}

uint8_t CPort::GetBuildingDamage(uint32_t index) const {
  const CPortBuilding* b = GetBuilding(index);
  if (b == nullptr || b->destroyed != 0) return kDestroyed;
  const double share = b->garrison / (b->fullGarrison + kSimTolerance) * 100.0;
  const int32_t damage = 100 - static_cast<int32_t>(std::floor(share + 0.5));
  return static_cast<uint8_t>(damage < 0 ? 0 : damage > kDestroyed ? kDestroyed : damage);
}

uint32_t CPort::HitBuilding(uint32_t /*index*/, CProjectile* /*shot*/) { return 0; }

void CPort::Tick() {}
