// The factories that create whales and icebergs through the container.
#include "sim/MobileFactory.h"

#include "sim/Iceberg.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/Whale.h"

namespace {

// Builds whales and icebergs for a class code and offers each to the container; one that is
// refused is deleted here, so the caller gets null and nothing leaks.
CMobileObject* Register(CMobileContainer& container, CMobileObject* mobile, const IntPoint& position) {
  // The position goes in before AddMobile, so the container receives the object already in place.
  mobile->SetPosition(position);
  if (container.AddMobile(mobile)) return mobile;
  delete mobile;
  return nullptr;
}

}  // namespace

CMobileObject* CreateWhale(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading) {
  // Checked before NewId is called, so a wrong class uses up no id.
  if (!CWhale::IsWhaleClass(classCode)) return nullptr;
  return Register(container, new CWhale(container.NewId(), classCode, heading), position);
}

CMobileObject* CreateIceberg(CMobileContainer& container, int32_t classCode, const IntPoint& position, double heading) {
  if (!CIceberg::IsIcebergClass(classCode)) return nullptr;
  return Register(container, new CIceberg(container.NewId(), classCode, heading), position);
}
