// The manager of the mobiles' 3-D images: which mobiles near the view have one.
#pragma once

#include <cstdint>

class CMobileObject;

// The images themselves arrive with the 3-D layer; until then no mobile has one and the
// manager only keeps the two radii at which images are made and dropped.
class CMobileGraphicMgr {
 public:
  static constexpr uint32_t kNearRadius = 877;
  static constexpr uint32_t kFarRadius = 941;

  CMobileGraphicMgr() = default;
  virtual ~CMobileGraphicMgr() = default;
  CMobileGraphicMgr(const CMobileGraphicMgr&) = delete;
  CMobileGraphicMgr& operator=(const CMobileGraphicMgr&) = delete;

  // Drops the mobile's image, if it has one; called before the container removes a mobile.
  void RemoveImage(CMobileObject* mobile);

  uint32_t nearRadius = kNearRadius;
  uint32_t farRadius = kFarRadius;
};
