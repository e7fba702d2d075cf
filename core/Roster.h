// The captain roster: up to ten named captains with their campaign progress, and its file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

struct Captain {
  uint32_t id = 0;  // the index the captain was added at; kept when entries move
  std::string name;
  bool northPirateOpen = false;
  bool southPirateOpen = false;
  // Per campaign (Anglish, Darn, North Pirate, South Pirate): the highest mission reached.
  std::array<uint32_t, 4> bestMission{};
  friend bool operator==(const Captain&, const Captain&) = default;
};

// The file "players.slt", little-endian, without header or checksum: u32 count, u32 current
// index, then per captain u32 id, the name as a framework string, u32 North Pirate open, u32
// South Pirate open (each open only when 1) and four u32 best missions. A framework string is
// a length (one byte below 255; else 0xFF and a u16 below 0xFFFF; else 0xFF, 0xFFFF and a u32)
// followed by the characters.
class CCaptainRoster {
 public:
  static constexpr uint32_t kMaxCaptains = 10;
  // Our bounds: a roster file is read only up to this size, and a new name is at most this long,
  // so every roster we write reads back.
  static constexpr size_t kMaxFileSize = 1 << 20;
  static constexpr size_t kMaxNameLength = 4096;

  enum AddResult : int32_t { kAdded = 0, kFull = 1, kNameTaken = 2, kBadName = 3 };

  // Reads a whole roster file. A count above ten reads its first ten captains, as the rules
  // say, and what follows them is not looked at; `fileCount`, when given, gets the count the
  // file gives. A file the game could not have written is refused with the reason, and `out`
  // is left as it was: a current index or id past the table, a cut or oversized name, a name
  // with a zero byte, two captains of one name, a best mission past its campaign, bytes after
  // the last captain.
  static bool Read(std::span<const uint8_t> bytes, CCaptainRoster& out, std::string& error, uint32_t* fileCount = nullptr);
  std::vector<uint8_t> Write() const;

  uint32_t Count() const { return static_cast<uint32_t>(captains_.size()); }
  uint32_t Current() const { return current_; }
  // False, and nothing changes, for an index that names no captain.
  bool SetCurrent(uint32_t index);
  // Null for an index that names no captain.
  const Captain* At(uint32_t index) const;
  // The index of the captain of exactly that name (letter case counts), or -1.
  int32_t Find(std::string_view name) const;
  // kFull with ten captains, kNameTaken for a name in the roster, kBadName for an empty name,
  // one with a zero byte or one longer than kMaxNameLength; else the captain joins at the end.
  AddResult Add(std::string_view name);
  // Later captains move down one place; the same captain stays selected.
  bool Remove(uint32_t index);
  // False for an index that names no captain.
  bool OpenNorthPirate(uint32_t index);
  bool OpenSouthPirate(uint32_t index);
  // Raises the captain's best mission of the campaign to the mission when that is higher and
  // still within the campaign; true when it rose.
  bool RaiseBestMission(uint32_t index, int32_t campaign, uint32_t mission);

  friend bool operator==(const CCaptainRoster&, const CCaptainRoster&) = default;

 private:
  std::vector<Captain> captains_;
  uint32_t current_ = 0;
};

namespace roster {

// The framework's string: its length form, then the characters.
void WriteString(plat::ByteWriter& out, std::string_view text);
// False for a cut string, or a length form the game never writes (the wide-character marker,
// a 64-bit length).
bool ReadString(plat::ByteReader& in, std::string& text, std::string& error);

// What loading the roster file found.
struct Load {
  enum Outcome {
    kRead,       // the roster was read
    kNoFile,     // no roster yet: a new one begins
    kKeptAside,  // damaged: moved with its captains' carry-over files into `keptAs`; a new roster begins
    kFirstTen,   // more than ten captains: the first ten play on, the file as it was is kept in `keptAs`
  } outcome = kNoFile;
  std::string error;   // what was wrong with the file ("it ..."; "counts ..." for kFirstTen)
  std::string keptAs;  // the folder of the save folder the file is kept in
  // Empty when the file was kept as said; else why not. Then nothing may be written over the
  // file or its captains' saves this run: `unfinished` when part of the move is done and the
  // save folder's journal finishes it at the next start, else the file is as it was.
  std::string keepError;
  bool unfinished = false;
};
// Loads the roster file of a save folder (ending in a backslash). `roster` is empty unless
// the file was read. Without `mayKeepAside` (the save folder's journal is unfinished) a
// damaged or over-full file is read as it can be and left where it is.
Load LoadFile(const std::string& saveFolder, CCaptainRoster& roster, bool mayKeepAside = true);
// Writes the roster file anew, atomically: the old file stays whole when the write fails.
bool SaveFile(const std::string& saveFolder, const CCaptainRoster& roster, std::string* error);

}  // namespace roster
