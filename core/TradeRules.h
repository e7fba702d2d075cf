// The one rule of a port's trade that reaches past its dialog: leaving the trade of the hidden
// port of the first campaign's sixteenth mission turns its two nations hostile.
#pragma once

#include <string>

class CMission;

namespace traderules {

inline constexpr const char* kHiddenPortName = "Pelvarosi";
inline constexpr int32_t kHiddenPortCampaign = 0;
inline constexpr uint32_t kHiddenPortMission = 15;
// The two nations that fall out there.
inline constexpr int32_t kHiddenPortGuest = 0;
inline constexpr int32_t kHiddenPortHost = 8;

// Whether a port of that name, in the running mission, is the hidden port; the name compared
// without regard to case.
bool IsHiddenPort(const CMission* mission, const std::string& portName);

}  // namespace traderules
