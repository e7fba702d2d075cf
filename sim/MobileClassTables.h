// The tables each mobile class keeps with the container: its crew and the names of ships without one.
#pragma once

#include <cstdint>
#include <span>

// One record of a class's crew table: the most men, and the width in pixels of the bar that
// stands for them on the sea view's task bar.
struct CrewTableRecord {
  double men = 0.0;
  int32_t barWidth = 0;
};

// Records 0..4 are the five jobs (port guns, starboard guns, sailors, repair, marines); the
// last is the crew capacity and the length of the whole bar.
inline constexpr int32_t kCrewTableRecords = 6;
inline constexpr int32_t kCrewCapacityRecord = 5;

// A record of the crew table of a class 0..14; an empty record outside the table.
CrewTableRecord GetCrewTableRecord(int32_t classCode, int32_t record);
// Whether a class's sailors pace a furl: only the warships' (classes 0..6). The sails of every
// other class reach a furl target in one tick, whoever mans them.
bool SailorsPaceTheFurl(int32_t classCode);

// The six names a ship or a captain without one takes.
std::span<const char* const> StandByNames();
