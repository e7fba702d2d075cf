// The main frame's game-flow handlers: games start, missions load, the network's notifications
// keep the player slots, the host's leaving ends the game, and the out-of-sync report.
#include "core/DesyncReport.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/Mission.h"
#include "core/OutOfSyncReport.h"
#include "core/ProcessState.h"
#include "base/VeyraMessage.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Timers.h"
#include "sim/MobileContainer.h"
#include "sim/SimHost.h"

// A single-player game and a network game start through the same two messages, RANDOM_SEED and
// INIT_MISSION: single player posts them to its own frame, a network game's host sends them to
// every peer. Both arrive after the handler that started the game, in that order, so the table
// is filled before the mission's set-up draws from it.

namespace {

// Connection statuses below this are kept; any other is stored as -1.
constexpr uint8_t kStatusesKept = 3;

// The INIT_MISSION word of the game the player chose: a campaign mission, or a network map.
uint32_t MissionStartWord(const CGame& game) {
  const bool network = game.IsNetworkGame();
  words::InitMission fields;
  fields.mission = static_cast<uint8_t>(network ? game.session.mapNumber : game.session.missionNumber);
  fields.nation = static_cast<uint8_t>(network ? game.session.playerCount : game.session.side);
  fields.network = network;
  fields.missionStart = game.session.missionStart != 0;
  return words::EncodeInitMission(fields);
}

uint32_t SeedOfNow(plat::System& system) { return static_cast<uint32_t>(system.timers().wallClockSeconds()); }

// A notification naming a slot outside 0..7 or not in use changes nothing.
PlayerSlot* SlotInUse(CGame& game, uint32_t index) {
  PlayerSlot* slot = game.GetPlayerSlot(index);
  return slot != nullptr && slot->inUse != 0 ? slot : nullptr;
}

}  // namespace

intptr_t CMainFrame::OnStartSinglePlayerGame(uint32_t, uint32_t) {
  networkGameStarted = 0;
  CGame* game = game_;
  if (game == nullptr) return 0;
  const bool network = game->IsNetworkGame();
  if (!network) {
    int32_t movie = 0;
    if (CMission::GetMissionMovie(game->session.side, game->session.missionNumber, movie))
      game->PlayMovie(movie, this);
  }
  game->CreateWorld();
  // Mended: a network game replaced the network handler the front end had joined its session
  // with by a new one, which knows no session; it keeps it, and every other start makes its
  // router anew.
  CMessageRouter* router = game->GetRouter();
  if (!network || router == nullptr || !router->IsNetworkHandler()) game->CreateRouter(network);
  game->PostGameMessage(CVM_RandomSeed(MessageWords{0, SeedOfNow(system())}));
  game->PostGameMessage(CVM_InitMission(MessageWords{0, MissionStartWord(*game)}));
  StartTickTimer();
  return 0;
}

bool CMainFrame::StartMultiplayerMission() {
  CGame* game = game_;
  CMessageRouter* router = game != nullptr ? game->GetRouter() : nullptr;
  if (router == nullptr || !router->IsNetworkHandler()) {
    OnAbandonShip(0, 0);
    return false;
  }
  networkGameStarted = 1;
  // No tick timer: the host's NET_TICK messages drive the ticks.
  process_->ticking = 1;
  router->BroadcastMissionStart(SeedOfNow(system()), MissionStartWord(*game));
  return true;
}

intptr_t CMainFrame::OnInitMission(uint32_t, uint32_t second) {
  CGame* game = game_;
  if (game == nullptr) return 0;
  // Mended: a mission start that found no game set up, or a game whose mission was loaded
  // already (a peer's record sent twice), loaded over what was there; it is dropped.
  if (game->Mobiles() == nullptr || game->Mission() != nullptr) {
    const char* why = game->Mobiles() == nullptr ? "no game is set up" : "the mission is loaded";
    plat::debugOutput(std::string("INIT_MISSION dropped: ") + why + "\n");
    return 0;
  }
  // A loot an earlier mission left unfinished is nothing to this one.
  lootPlans_.clear();
  // The bits go as they are, whatever the local game is: the side and the number of players
  // share a field, as do the mission and the map.
  const words::InitMission f = words::DecodeInitMission(second);
  game->LoadMission(f.missionStart, f.network, f.nation, f.mission, f.mission, f.nation);
  return 0;
}

intptr_t CMainFrame::OnStartGameTicking(uint32_t, uint32_t) {
  if (networkGameStarted == 0) return 0;
  if (CGame* game = game_) game->StartTicking();
  return 0;
}

// --- Network notifications -----------------------------------------------------------------

intptr_t CMainFrame::OnNetConnOpenFailed(uint32_t, uint32_t) { return 1; }

intptr_t CMainFrame::OnNetConnOpened(uint32_t playerId, uint32_t second) {
  CGame* game = game_;
  if (game == nullptr) return 1;
  const words::ConnOpened f = words::DecodeConnOpened(second);
  // Any bit from 16 up marks the local player's own connection.
  game->SetPlayerSlot(f.slot, playerId, second >= 0x10000, f.playerInfo);
  return 1;
}

intptr_t CMainFrame::OnNetPlayerInfo(uint32_t, uint32_t second) {
  CGame* game = game_;
  const words::PlayerInfo f = words::DecodePlayerInfo(second);
  if (game != nullptr && SlotInUse(*game, f.slot) != nullptr) game->SetPlayerSlotShipChoice(f.slot, f.InfoByte());
  return 1;
}

intptr_t CMainFrame::OnNetConnectStatusUpdate(uint32_t, uint32_t second) {
  CGame* game = game_;
  const words::ConnectStatus f = words::DecodeConnectStatus(second);
  if (PlayerSlot* slot = game != nullptr ? SlotInUse(*game, f.slot) : nullptr)
    slot->status = f.status < kStatusesKept ? f.status : -1;
  return 1;
}

intptr_t CMainFrame::OnNetConnClosed(uint32_t, uint32_t) { return 1; }

intptr_t CMainFrame::OnNetMultiSetup(uint32_t first, uint32_t second) {
  CGame* game = game_;
  if (game == nullptr) return 1;
  const words::MultiSetup f = words::DecodeMultiSetup(second);
  game->ApplyMultiplayerSettings(MobileIdOf(first), f.map, f.rules, f.timeLimit, f.ships);
  return 1;
}

intptr_t CMainFrame::OnNetServerWentDown(uint32_t, uint32_t) {
  CGame* game = game_;
  if (game == nullptr) return 1;
  const bool frontEnd = game->FrontEnd() != nullptr;
  if (frontEnd) game->Ui().frontEnd.ShowNetworkGameList();
  if (CMessageRouter* router = game->GetRouter(); router != nullptr && router->IsNetworkHandler()) router->CloseSession();
  if (!frontEnd) {
    // Mended: the cursor was shown once more however often it was shown already; it is shown
    // until it is visible, so that a later hide hides it.
    while (system().cursorShowCount() < 0) system().showCursor(true);
    game->ReturnToFrontEnd();
    return 1;
  }
  game->Ui().frontEnd.RefreshSessionList(game->GetRouter());
  game->Ui().frontEnd.DrawFrontEndFrame();
  game->ResetPlayerSlots();
  return 1;
}

// --- The out-of-sync report ----------------------------------------------------------------

intptr_t CMainFrame::OnNetDumpState(uint32_t, uint32_t namedTick) {
  CGame* game = game_;
  // One report per run of the program: the peers stay apart once they are, and every later
  // tick's mismatch would report the same again.
  if (game == nullptr || process_->outOfSyncReported != 0) return 1;
  process_->outOfSyncReported = 1;
  const uint32_t first = game->PlayerMobile() != nullptr ? static_cast<uint32_t>(game->PlayerMobileId()) << 16 : 0;
  OnPauseGame(first, words::kPauseTicking);
  game->ShowStatusMessage(outofsync::kStatusText, kStatusTextBase);
  const std::string report = outofsync::BuildReport(*game);
  system().setClipboardText(report);
  plat::debugOutput(report);
  // Beside the clipboard, which the desktop empties when the program ends, the report is kept
  // in a file of its own.
  std::string error;
  const std::string path =
      outofsync::WriteReport(outofsync::ReportFolder(), system().timers().wallClockSeconds(), report, &error);
  plat::debugOutput(path.empty() ? "The out-of-sync report cannot be written: " + error + "\n"
                           : "The out-of-sync report is kept in " + path + "\n");
  // Beside it, every mobile's checksums of the last ticks and its fields, which another peer's
  // can be set against (tools/DesyncCompare); the host names the tick it found apart.
  if (!path.empty()) {
    const std::string beside = desync::PathBeside(path);
    const bool written = plat::writeFileAtomic(beside, desync::BuildReport(*game, desync::NamedTickOf(namedTick)), &error);
    plat::debugOutput(written ? "The desync report is kept in " + beside + "\n"
                              : "The desync report cannot be written: " + error + "\n");
  }
  OnResumeGame(first, words::kPauseTicking);
  return 1;
}
