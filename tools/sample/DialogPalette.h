// The colours the sample pictures of the in-game dialogs are painted in (ours).
#pragma once

#include <cstdint>

#include "platform/Surface.h"

namespace sample::palette {

inline constexpr uint16_t kParchment = plat::rgb565(232, 216, 168);
inline constexpr uint16_t kInk = plat::rgb565(40, 24, 8);
inline constexpr uint16_t kWood = plat::rgb565(96, 56, 24);
inline constexpr uint16_t kDarkWood = plat::rgb565(56, 32, 16);
inline constexpr uint16_t kGold = plat::rgb565(224, 184, 64);
inline constexpr uint16_t kLit = plat::rgb565(248, 240, 160);
inline constexpr uint16_t kSea = plat::rgb565(24, 72, 120);
inline constexpr uint16_t kPirate = plat::rgb565(24, 24, 24);
inline constexpr uint16_t kBone = plat::rgb565(240, 236, 220);
inline constexpr uint16_t kGrey = plat::rgb565(112, 112, 112);

}  // namespace sample::palette
