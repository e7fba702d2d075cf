// The commands that act on a ship in the tick, and what the host accepts of their words.
#include "net/NetCommands.h"

#include <iterator>

#include "base/VeyraMessage.h"
#include "sim/CrewConditions.h"
#include "sim/SupplyBox.h"

namespace netcommand {
namespace {

// The cargo lists a throw names: the five categories' lists.
constexpr uint32_t kCargoLists = 5;
constexpr uint32_t kYardPages = 3;

bool LaunchCargoWord(uint32_t w) { return w >> 17 == 0 && IsGoodsKind(words::DecodeLaunchCargo(w).kind); }
bool LowHalfOnly(uint32_t w) { return w >> 16 == 0; }
bool RecallWord(uint32_t w) { return w == words::kLaunchRecallWord; }
bool CrewOrderWord(uint32_t w) { return w >> 16 == 0 && words::DecodeCrewOrder(w).order <= CCrewConditions::kOrderPrizeMoney; }
bool CargoThrowWord(uint32_t w) { return w >> (3 + words::kCargoCells) == 0 && words::DecodeCargoThrow(w).category < kCargoLists; }
bool ShipYardWord(uint32_t w) { return words::DecodeShipYardOrder(w).page < kYardPages; }
bool LootCratesWord(uint32_t w) { return w >> 17 == 0 && IsGoodsKind(words::DecodeLootCrates(w).kind); }

// The first word of every command is the acting ship's id in its high half; the host accepts it
// from the ship's own player only, once the game has started.
constexpr Command kCommands[] = {
    {REQ_NEW_FURLING, nullptr},
    {REQ_GUNFIRE, nullptr},
    {REQ_NEW_HEADING, nullptr},
    {SET_RUDDER, nullptr},
    {CHANGE_SHOT_TYPE, nullptr},
    {CHANGE_MEN_ON_JOB, nullptr},
    {REPAIR_CREW_EMPHASIS, nullptr},
    {CUT_GRAPPLING_LINE, nullptr},
    {GRAPPLING_LINE_REEL_STATE, nullptr},
    {START_BOARDING, nullptr},
    {SCUTTLE_ENEMY_SHIP, nullptr},
    {ABANDON_SHIP, nullptr},
    {LAUNCH_CARGO, LaunchCargoWord},
    {LAUNCH_GOLD, nullptr},
    {LAUNCH_TO_PORT, LowHalfOnly},
    {LAUNCH_TO_SHIP, LowHalfOnly},
    {LAUNCH_MARINES, LowHalfOnly},
    {LAUNCH_RECALL, RecallWord},
    {CREW_ORDER, CrewOrderWord},
    {CARGO_THROW_OVERBOARD, CargoThrowWord},
    {SHIPYARD_ORDER, ShipYardWord},
    {LOOT_BEGIN, LowHalfOnly},
    {LOOT_CRATES, LootCratesWord},
    {LOOT_COMPLETE, LowHalfOnly},
    {TRADE_LEFT, LowHalfOnly},
};

}  // namespace

const Command* Find(uint32_t type) {
  for (const Command& c : kCommands)
    if (c.type == type) return &c;
  return nullptr;
}

}  // namespace netcommand
