// The campaign's chain of missions: the end of a mission, the debriefing's three ways on
// (the next mission, a retry, the front end) and the desertion to the pirates.
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MovieTable.h"
#include "core/WorldFile.h"
#include "base/VeyraMessage.h"
#include "sim/MobileObject.h"
#include "sim/World.h"

namespace {


void PostStartSinglePlayerGame(const CGame& game) {
  if (CMainFrame* frame = game.MainFrame()) frame->post(START_SINGLE_PLAYER_GAME, 0, 0);
}

}  // namespace

bool CGame::StartCampaign(const std::string& captainName, int32_t side, uint32_t missionNumber) {
  if (!captainName.empty()) settings.captainName = captainName;
  session.missionStart = 1;
  Rules().networkGame = false;
  session.side = side;
  session.missionNumber = missionNumber;
  return side >= 0 && side <= 3;
}

bool CGame::EndMission(bool won) {
  if (flow.state != kStateSeaView) {
    // A dialog state is left the normal way first.
    flow.previousState = flow.state;
    flow.state = kStateSeaView;
    ShowWindowsForState();
  }
  flow.previousState = kStateSeaView;
  flow.state = kStateMissionOver;
  flow.missionWon = won ? 1 : 0;
  if (world_ != nullptr) world_->StopAmbientSound();
  // The previous state is the sea view's, so the sea view's windows go; the world window comes
  // up alone over them.
  ShowWindowsForState();
  ui_.playWindows.ShowPlayWindow(PlayWindowsUi::PlayWindow::World, true);
  return ui_.chart.LoadDebriefingArt(won);
}

bool CGame::IsCampaignFinished() const {
  if (session.side < 0 || session.side > 3) return false;
  return session.missionNumber >= worldfile::kCampaignMissions[static_cast<size_t>(session.side)];
}

void CGame::AdvanceToNextMission() {
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  DestroyWorld();
  const bool finished = IsCampaignFinished();
  ++session.missionNumber;
  if (!finished) {
    PostStartSinglePlayerGame(*this);
    return;
  }
  // A finished Anglish or Darn campaign opens its pirate campaign for the captain.
  if (session.side == 0) captains_->OpenNorthPirate(settings.captainName);
  if (session.side == 1) captains_->OpenSouthPirate(settings.captainName);
  PlayMovie(kCreditsMovie, MainFrame());
  OpenFrontEnd();
}

void CGame::RetryMission() {
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  DestroyWorld();
  PostStartSinglePlayerGame(*this);
}

bool CGame::ReturnToFrontEnd() {
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  DestroyWorld();
  OpenFrontEnd();
  return true;
}

void CGame::GoPirate() {
  if (CMainFrame* frame = MainFrame()) frame->CloseYesNoDialog();
  CMobileObject* player = PlayerMobile();
  if (player == nullptr) return;
  if ((session.side & 1) == 0) {
    captains_->OpenNorthPirate(player->GetName());
    session.side = 2;
  } else {
    captains_->OpenSouthPirate(player->GetName());
    session.side = 3;
  }
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  DestroyWorld();
  session.missionNumber = 1;
  PostStartSinglePlayerGame(*this);
}
