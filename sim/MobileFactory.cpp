// The factories that create whales and icebergs through the container.
#include "sim/MobileFactory.h"

#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/SimContext.h"
#include "sim/World.h"

namespace {

constexpr uint8_t kWhaleAiLevel = 3;
constexpr uint8_t kIcebergAiLevel = 1;
constexpr uint32_t kAmbientReach = 1;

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
