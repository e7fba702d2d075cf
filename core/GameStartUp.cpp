// Start-up into the front end: the settings as option bits, full screen and its display check,
// the splash, the intro movie and the CD music, and the front-end window.
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MovieTable.h"
#include "core/ProcessState.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace {

// The front end's CD track pairs: the first when the second movie source is missing.
constexpr size_t kFrontEndPair = 0;
constexpr size_t kFrontEndPairWithSecondSource = 1;

}  // namespace

void CGame::StartUp() {
  CMainFrame* frame = MainFrame();
  if (playerSettings_->GetOptionSetting(GameOptions::kFullScreen)) {
    if (display.SetFullScreenMode()) {
      if (frame != nullptr) frame->SetFullScreenStyle();
      playerSettings_->SetOptionSetting(GameOptions::kFullScreen, true);
      options.word |= GameOptions::kFullScreen;
    } else if (frame != nullptr) {
      // The message said why; the program ends, but start-up goes on until the close is handled.
      frame->post(plat::msg::Close);
    }
  }
  // The rest bit by bit, which is the settings' order; full screen, which needed the display
  // switched, came first. A bit without a setting reads as clear.
  for (uint16_t bit = GameOptions::kFullScreen << 1; bit != 0; bit = static_cast<uint16_t>(bit << 1))
    if (playerSettings_->GetOptionSetting(bit)) options.word |= bit;
  playerSettings_->LoadVolumes(mixer);

  plat::Window* splash = ui_.frontEnd.OpenStartUpSplash(frame, dataFolder_ + "GameMenus\\splash_legal.bmp");
  if (splash != nullptr) {
    // The splash's close comes back through the platform with no owner to reach: the frame
    // finds it in the process state.
    Proc().currentSplash = splash;
    splash->update();
    return;
  }
  // Without its splash the start-up goes on to the front end at once.
  StartFrontEnd();
}

void CGame::StartFrontEnd() {
  CMainFrame* frame = MainFrame();
  PlayMovie(kIntroMovie, frame);
  if ((options.word & GameOptions::kCdAudio) != 0 && cdAudio.Open(false)) {
    const size_t pair = settings.movieSourceAvailable[1] != 0 ? kFrontEndPairWithSecondSource : kFrontEndPair;
    cdAudio.Play(settings.cdTrackPairs[pair][0]);
  }
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  if (flow.previousState == kStateFrontEnd && frame != nullptr) frame->StartRenderTimer();
  OpenFrontEnd();
}

bool CGame::OpenFrontEnd() {
  if (ui_.frontEnd.FrontEnd() != nullptr) return false;
  plat::Window* front = ui_.frontEnd.OpenFrontEnd(*this, *roster_, MainFrame(), playerSettings_->MultiplayerStart());
  if (front == nullptr) return false;
  front->bringToTop();
  front->setActive();
  front->invalidate();
  front->update();
  front->setFocus();
  return true;
}

plat::Window* CGame::FrontEnd() const { return ui_.frontEnd.FrontEnd(); }

void CGame::DestroyFrontEnd() {
  ui_.frontEnd.DestroyFrontEnd();
}

// --- The display ---------------------------------------------------------------------------

bool CGame::EnterFullScreen() {
  if (!display.SetFullScreenMode()) return false;
  if (CMainFrame* frame = MainFrame()) frame->SetFullScreenStyle();
  playerSettings_->SetOptionSetting(GameOptions::kFullScreen, true);
  // Mended: the bit is set, not toggled, so entering twice leaves the game in full screen.
  options.word |= GameOptions::kFullScreen;
  return true;
}

void CGame::LeaveFullScreen() {
  display.RestoreMode();
  if (CMainFrame* frame = MainFrame()) frame->SetWindowedStyle();
  playerSettings_->SetOptionSetting(GameOptions::kFullScreen, false);
  // Cleared, not toggled, as entering sets it.
  options.word &= static_cast<uint16_t>(~GameOptions::kFullScreen);
}

