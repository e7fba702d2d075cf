// The hidden port's rule.
#include "core/TradeRules.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/Mission.h"

namespace traderules {

bool IsHiddenPort(const CMission* mission, const std::string& portName) {
  if (mission == nullptr || mission->campaignMission == 0 || mission->campaign != kHiddenPortCampaign ||
      mission->missionIndex != kHiddenPortMission)
    return false;
  const std::string hidden = kHiddenPortName;
  // The sizes are compared first because std::equal walks the length of portName and would run
  // past the end of a shorter hidden name.
  return portName.size() == hidden.size() &&
         std::equal(portName.begin(), portName.end(), hidden.begin(), [](char a, char b) {
           // tolower is undefined for negative values other than EOF, which a plain char can hold.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace traderules
