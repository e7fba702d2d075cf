// The colours the sample pictures of the resource panel are painted in (ours).
#pragma once

#include <cstdint>

#include "platform/Surface.h"

namespace sample::panel {

inline constexpr uint16_t kPanel = plat::rgb565(48, 64, 128);
inline constexpr uint16_t kPanelLit = plat::rgb565(88, 112, 184);
inline constexpr uint16_t kPanelDown = plat::rgb565(24, 32, 80);
inline constexpr uint16_t kEdge = plat::rgb565(16, 16, 48);
inline constexpr uint16_t kGold = plat::rgb565(230, 220, 50);
inline constexpr uint16_t kText = plat::rgb565(248, 248, 240);

}  // namespace sample::panel
