// The manager of the mobiles' 3-D images: which mobiles near the view have one.
#include "graphics/scene/MobileGraphicMgr.h"

#include "sim/MobileObject.h"

void CMobileGraphicMgr::RemoveImage(CMobileObject* mobile) {
  if (mobile != nullptr) mobile->SetImage(nullptr);
}
