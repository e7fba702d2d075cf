// The campaign carry-over file: read once at a mission's set-up into its two parts, written whole at a win.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The file holds the land's discovered-ports block, then the player's ship record (see
// sim/MobileMissionRecord.h for the layout). The game reads it once, whole, and hands the block
// to the land and the record to the player's ship; neither touches the file.
class CarryOverFile {
 public:
  // The file at path, read whole and checked whole: a missing, oversized, cut or corrupt file
  // yields no parts and the error saying why (an empty path: no save folder).
  static CarryOverFile Read(std::string path);
  // The same check of bytes already in hand (a file of no name).
  static CarryOverFile FromBytes(std::vector<uint8_t> bytes);
  // Writes the block, then the ship record, as one new file at once; false, with the error,
  // when it cannot be written (nothing is then changed on disk).
  static bool Write(const std::string& path, std::span<const uint8_t> discoveryBlock, std::span<const uint8_t> shipRecord,
                    std::string& error);

  bool IsRead() const { return read_; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // The discovered-ports block (its u32 count, then the bits); empty when the file was not read.
  std::span<const uint8_t> DiscoveryBlock() const;
  // The ship record to the file's end; empty when the file was not read.
  std::span<const uint8_t> ShipRecord() const;

  // The file could not be taken (why says so): the debugger output hears it, and a file that
  // exists is damaged, so the player is told once and it is kept aside as "<name>.damaged"
  // (or the first free "<name>.damaged N"), under a name no mission reads.
  void TellUnread(const std::string& why) const;

 private:
  CarryOverFile() = default;

  std::string path_;
  std::vector<uint8_t> bytes_;
  size_t shipRecordAt_ = 0;
  bool read_ = false;
  std::string error_;
};
