// The commands that act on a ship in the tick: every one is sequenced, relayed by the host to
// all, and checked there first. A new command is one row of the table.
#pragma once

#include <cstdint>

namespace netcommand {

// The record ids of the game's own commands, past the ship commands' 0x03..0x0E: launch,
// crew, hold, yard and the pages' orders. They travel sequenced like the ship commands, so that
// each reaches every peer at the same place among the ticks.
constexpr uint8_t kFirstOwnId = 0x30;
constexpr uint8_t kLastOwnId = 0x5F;

struct Command {
  uint32_t type;
  // Whether the second word is one the command's layout can hold; null for any word.
  bool (*wordInRange)(uint32_t second);
};

// The row of a type, or null for a type that is no command.
const Command* Find(uint32_t type);

}  // namespace netcommand
