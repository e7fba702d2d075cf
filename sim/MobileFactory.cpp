// The factories that create mobiles through the container, and the spawns near the player's ship.
#include "sim/MobileFactory.h"

#include "core/base/RandomTable.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

constexpr uint8_t kWhaleAiLevel = 3;
constexpr uint8_t kIcebergAiLevel = 1;
constexpr uint32_t kAmbientReach = 1;
constexpr double kWhaleSpawnRadius = 320.0;
constexpr double kIcebergSpawnRadius = 960.0;

// Stands in for the whale and iceberg classes until they exist: it takes its start heading
// when its components are made and lowers the world's count of its kind when it goes, which
// the spawn rule relies on.
class CAmbientMobile : public CMobileObject {
 public:
  CAmbientMobile(uint16_t id, int32_t classCode, uint8_t aiLevel, double heading)
      : CMobileObject(id, classCode, kAmbientReach, aiLevel, true), startHeading_(heading) {}

  ~CAmbientMobile() override {
    CWorld* world = SimWorld();
    if (world == nullptr) return;
    if (GetClassCode() <= kClassWhaleSmall) world->OnWhaleDestroyed();
    else world->OnIcebergDestroyed();
  }

  bool CreateComponents(int32_t mode) override {
    const bool made = CMobileObject::CreateComponents(mode);
    SetHeading(startHeading_);
    return made;
  }

 private:
  double startHeading_;
};

CMobileObject* Register(CMobileContainer& container, CMobileObject* mobile, const IntPoint& position) {
  mobile->SetPosition(position);
  if (container.AddMobile(mobile)) return mobile;
  delete mobile;
  return nullptr;
}

bool IsWhale(int32_t classCode) { return classCode == kClassWhaleLarge || classCode == kClassWhaleSmall; }
bool IsIceberg(int32_t classCode) { return classCode == kClassIcebergLarge || classCode == kClassIcebergSmall; }

}  // namespace

CMobileObject* CreateWhale(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading) {
  if (!IsWhale(classCode)) return nullptr;
  return Register(container, new CAmbientMobile(container.NewId(), classCode, kWhaleAiLevel, heading), position);
}

CMobileObject* CreateIceberg(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading) {
  if (!IsIceberg(classCode)) return nullptr;
  return Register(container, new CAmbientMobile(container.NewId(), classCode, kIcebergAiLevel, heading), position);
}

CMobileObject* SpawnNearPlayer(CMobileContainer& container, int32_t classCode) {
  const bool whale = IsWhale(classCode);
  if (!whale && !IsIceberg(classCode)) return nullptr;
  const CMobileObject* ship = SimPlayerMobile();
  const CWorld* world = SimWorld();
  if (ship == nullptr || world == nullptr) return nullptr;
  const IntPoint at = world->FindSeaNear(ship->GetPosition(), whale ? kWhaleSpawnRadius : kIcebergSpawnRadius);
  if (at.x < 1 || at.y < 1) return nullptr;
  // The heading takes the next entry itself, outside the byte draw's first-draw rule; the
  // fraction is single precision, as every entry fraction of the game.
  const double heading = static_cast<double>(static_cast<float>(GameRandomWord()) * kRandomWordScale) * 360.0;
  return whale ? CreateWhale(container, classCode, at, heading) : CreateIceberg(container, classCode, at, heading);
}
