// The names of the fourteen nations, as the menus, trade screens, panels and tips show them.
#include "frontend/NationNames.h"

#include "base/Nations.h"

std::string GetNationName(int32_t nation) {
  if (!nations::IsNation(nation)) return {};
  return nations::kTable[static_cast<size_t>(nation)].name;
}
