// A loot as every peer's handler carries it out: the crates taken from a captured ship and those
// left on it, checked whole against both holds, the looter's crew and its purse, then moved with
// all of the captured ship's gold.
#pragma once

#include <array>
#include <cstdint>

#include "base/VeyraMessage.h"
#include "sim/SupplyBox.h"

class CMobileObject;
class CMobileWithSails;

namespace loot {

// What a loot proposes, gathered from its messages: crates by kind from the looted ship, and
// crates by kind from the looter's hold left on it.
struct Plan {
  uint16_t looted = kNoMobile;
  std::array<uint32_t, kLastGoodsKind + 1> taken{};
  std::array<uint32_t, kLastGoodsKind + 1> left{};
  // A kind that is no goods is dropped; counts stop at the most a u32 holds.
  void Add(const words::LootCrates& crates);
};

// Why a loot cannot be carried out whole.
enum class Refusal : uint8_t {
  kNone,
  kGone,         // either ship, or its hold, is gone, or the looted ship is no longer taken
  kGoodsGone,    // a crate of the loot is no longer where the loot takes it from
  kNoRoom,       // a hold has not the cells for what comes into it
  kNoCrewRoom,   // the looter's crew has not the room for the men taken
  kPurseFull,    // the looter's purse cannot hold the looted ship's gold
};
// The status line's text of a refusal; empty for none.
const char* RefusalText(Refusal refusal);

// Whether a looted ship is there to loot: another mobile than the looter, with a hold, carrying
// the taken mark, and the looter with a hold of its own.
bool CanLoot(const CMobileWithSails* looter, const CMobileObject* looted);
// Whether the loot can be carried out whole now; nothing changes. The looted ship must carry the
// taken mark and be another mobile than the looter.
Refusal Check(const CMobileWithSails& looter, const CMobileObject* looted, const Plan& plan);
// Carries the loot out whole or not at all: the crates taken go aboard the looter (its men join
// the crew), the crates left go into the looted hold, and all of its gold goes to the looter.
Refusal Apply(CMobileWithSails& looter, CMobileObject* looted, const Plan& plan);

}  // namespace loot
