// The save folder, the roster's file in it, and the names of the campaign carry-over files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Nations.h"

// The save folder stands where the desktop kept it below "Program Files" on the last fixed
// drive: <data home>\Marrowgate\Saltreach\Save\. Its paths are the game's own, with
// backslashes, and resolve ignoring case.
std::string SaveFolderLocation();
// The save folder ending in a backslash, made when missing; empty when it cannot be made.
// Mended: nothing falls back on the current folder then.
std::string GetSaveFolder();
// The save folder + "players.slt"; empty without a save folder.
std::string GetPlayersFilePath();

inline constexpr const char* kPlayersFileName = "players.slt";

namespace savefiles {

// Reads a whole file of the save folder of at most maxSize bytes; empty, or why not ("it cannot
// be opened", "it is larger than any <what>", "it cannot be read").
std::string ReadBounded(const std::string& path, size_t maxSize, const char* what, std::vector<uint8_t>& bytes);

// The side codes of the four campaigns in the carry-over names.
inline constexpr std::array<const char*, 4> kSideCodes = {nations::kTable[0].code, nations::kTable[1].code,
                                                           nations::kTable[2].code, nations::kTable[3].code};
// The captain index of a name not in the roster: the 32-bit value of -1.
inline constexpr uint32_t kNoCaptain = 0xFFFFFFFFu;

// "m%u%s%u.slt": captain index, side code, mission number; empty for a campaign outside 0..3.
std::string CarryOverFileName(uint32_t captain, int32_t campaign, uint32_t mission);

struct CarryOver {
  uint32_t captain = 0;
  int32_t campaign = 0;
  uint32_t mission = 0;
  friend bool operator==(const CarryOver&, const CarryOver&) = default;
};
// The parts of a carry-over name of a roster captain (a single-digit index), as the game's
// lookups match it: ignoring case, the mission number without leading zeros. Nothing for any
// other name.
std::optional<CarryOver> ParseCarryOverFileName(std::string_view name);

// A carry-over file the next mission could not read is set aside beside itself, under
// "<name>.damaged", "<name>.damaged 2", ...: the name of the given copy (1 the first).
std::string KeptAsideName(std::string_view name, int copy);
// The parts of a captain's own file: a carry-over name, or a copy kept aside from one, which
// goes with its captain when the roster changes. Nothing for any other name.
std::optional<CarryOver> ParseCaptainFileName(std::string_view name);

// One step of mending the carry-over files after a captain left the roster.
struct Step {
  enum Kind { kDelete, kRename } kind = kDelete;
  std::string name;
  std::string newName;  // a rename's
  friend bool operator==(const Step&, const Step&) = default;
};
// The steps for the files listed in the save folder when captain `removed` left: first every
// file of that captain is deleted, then the files of each later captain, from the lowest index
// up, move down one index. So every new name is free when its rename comes, and no file is
// handled twice. Names that are not carry-over names of a roster captain get no step. The
// save folder's journal carries them out (core/SaveJournal.h).
std::vector<Step> PlanCaptainRemoval(std::span<const std::string> names, uint32_t removed);

}  // namespace savefiles
