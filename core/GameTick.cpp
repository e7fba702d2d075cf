// One tick of the game: the per-state pipeline and the state checksum peers compare.
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/Mission.h"
#include "base/CyclicRedundancyCheck.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"

namespace {

// Steps 2 to 5 of a tick in the states that run the simulation. False when the network gate
// refused the tick: it then has no effect at all, not even the frame's tick-done flag.
bool RunSimulationStep(CGame& game, uint32_t tickNumber) {
  if (game.IsMissionHalted() || game.Mission() == nullptr) return true;
  // The cheat keys are polled here, on every tick message, refused ones included.
  game.ApplyCheat();
  if (game.IsNetworkGame()) {
    // Only the host's next numbered tick runs; a repeated or skipped number is dropped, not
    // queued, and the local timer's tick 0 never passes. Missing ticks are the network's to
    // recover.
    const uint32_t completed = game.Mission()->tickCounter;
    if (tickNumber != completed + 1) return false;
    game.ReportTick(completed);
  }
  game.Mission()->MissionTick();
  return true;
}

}  // namespace

void CGame::ProcessTick(uint32_t tickNumber) {
  ++ticksProcessed_;
  switch (flow.state) {
    case kStateSeaView:
    case kStatePanelView:
    case kStateTradeWithShip:
    case kStateTradeWithPort:
    case kStateShipYard:
      if (!RunSimulationStep(*this, tickNumber)) return;
      break;
    case kStateChart:
      // The chart follows the player's ship first, when it is told to.
      ui_.chart.TrackPlayerShipOnChart();
      if (!RunSimulationStep(*this, tickNumber)) return;
      break;
    case kStateLoading:
    case kStateMissionOver:
      // Only the chart window's tick members run here; both are empty.
      break;
    default:
      break;
  }
  flow.tickDone = 1;
}

void CGame::ReportTick(uint32_t completed) {
  PostGameMessage(CVM_NetTickProcessed(MessageWords{ComputeStateChecksum(), completed}));
  // The ring reads the state the report stands for, and changes nothing.
  if (mobiles_ != nullptr) checksumRing_.Record(completed, *mobiles_);
}

uint32_t CGame::ComputeStateChecksum() const {
  CCyclicRedundancyCheck checksum;
  checksum.AddWord(random_.StateWord());
  for (const PlayerSlot& slot : players.slots) {
    if (slot.inUse == 0 || slot.mobileId == kNoMobile || mobiles_ == nullptr) continue;
    // A player's mobile that is gone adds nothing, on every peer alike.
    if (const CMobileObject* mobile = mobiles_->GetMobile(slot.mobileId)) mobile->AddStateToChecksum(checksum);
  }
  return ~checksum.Register();
}
