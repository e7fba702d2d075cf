// The names of the fourteen nations, as the menus, trade screens, panels and tips show them.
#pragma once

#include <cstdint>
#include <string>

// The nation's name from the nation table. A number outside 0..13 (it may come from a file or a
// peer) names no nation and gives an empty text.
std::string GetNationName(int32_t nation);
