// The tables each mobile class keeps with the container: its crew and the names of ships without one.
#include "sim/MobileClassTables.h"

#include <array>

namespace {

constexpr int32_t kClasses = 15;
// The first rows of the crew table, the warships', are the job maxima the furl is paced by.
constexpr int32_t kWarshipClasses = 7;

// Men and bar width of each job, then of the whole crew, by class code: the warships, the two
// merchants, the launch and the canoe, and the whales and icebergs, whose bar shows sailors.
constexpr std::array<std::array<CrewTableRecord, kCrewTableRecords>, kClasses> kCrewTable = {{
    {{{500, 39}, {500, 39}, {255, 20}, {500, 39}, {255, 20}, {999, 78}}},
    {{{400, 37}, {400, 37}, {250, 23}, {400, 37}, {250, 23}, {850, 78}}},
    {{{300, 39}, {300, 39}, {200, 26}, {300, 39}, {200, 26}, {600, 78}}},
    {{{125, 33}, {125, 33}, {150, 40}, {125, 33}, {150, 40}, {250, 66}}},
    {{{75, 33}, {75, 33}, {100, 44}, {75, 33}, {100, 44}, {150, 66}}},
    {{{50, 27}, {50, 27}, {75, 41}, {50, 27}, {75, 41}, {100, 54}}},
    {{{35, 27}, {35, 27}, {35, 27}, {35, 27}, {35, 27}, {70, 54}}},
    {{{0, 0}, {0, 0}, {75, 33}, {75, 33}, {100, 44}, {150, 66}}},
    {{{0, 0}, {0, 0}, {35, 27}, {35, 27}, {50, 39}, {70, 54}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 54}, {10, 54}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 54}, {10, 54}}},
    {{{0, 0}, {0, 0}, {50, 54}, {0, 0}, {0, 0}, {50, 54}}},
    {{{0, 0}, {0, 0}, {50, 54}, {0, 0}, {0, 0}, {50, 54}}},
    {{{0, 0}, {0, 0}, {50, 54}, {0, 0}, {0, 0}, {50, 54}}},
    {{{0, 0}, {0, 0}, {50, 54}, {0, 0}, {0, 0}, {50, 54}}},
}};

constexpr std::array<const char*, 6> kStandByNames = {"Valdo", "Numero", "Huevo", "Gorda", "Mackinaw", "Borscha"};

}  // namespace

CrewTableRecord GetCrewTableRecord(int32_t classCode, int32_t record) {
  if (classCode < 0 || classCode >= kClasses || record < 0 || record >= kCrewTableRecords) return {};
  return kCrewTable[static_cast<size_t>(classCode)][static_cast<size_t>(record)];
}

bool SailorsPaceTheFurl(int32_t classCode) { return classCode >= 0 && classCode < kWarshipClasses; }

std::span<const char* const> StandByNames() { return kStandByNames; }
