// The names of the fourteen nations, as the menus, trade screens, panels and tips show them.
#include "frontend/NationNames.h"

std::string GetNationName(int32_t nation) {
  if (nation < 0 || nation >= kNationCount) return {};
  return std::string(kNationNames[static_cast<size_t>(nation)]);
}
