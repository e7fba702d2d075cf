// Start-up into the front end: the settings as option bits, full screen and its display check,
// the splash, the intro movie and the CD music, and the front-end window.
#include "core/AppSettings.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MovieTable.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "resources/Resources.h"

namespace {

// The front end's CD track pairs: the first when the second movie source is missing.
constexpr size_t kFrontEndPair = 0;
constexpr size_t kFrontEndPairWithSecondSource = 1;

}  // namespace

void CGame::StartUp(CVeyraApp* app) {
  if (app == nullptr) return;
  CMainFrame* frame = app->MainFrame();
  if (app->GetFullScreenMode()) {
    if (display.SetFullScreenMode()) {
      if (frame != nullptr) frame->SetFullScreenStyle();
      app->SetFullScreenMode(true);
      settings.options |= GameOptions::kFullScreen;
    } else if (frame != nullptr) {
      // The message said why; the program ends, but start-up goes on until the close is handled.
      frame->post(plat::msg::Close);
    }
  }
  // The rest in the table's order; full screen, which needed the display switched, came first.
  for (const appsettings::OptionSetting& s : appsettings::kOptionSettings)
    if (s.bit != GameOptions::kFullScreen && (app->*s.get)()) settings.options |= s.bit;
  mixer.Load(app->Settings());

  ProcessState& process = Proc();
  plat::Window* splash = ui_.frontEnd.OpenStartUpSplash(frame, dataFolder_ + "GameMenus\\splash_legal.bmp");
  if (splash != nullptr) {
    process.currentSplash = splash;
    splash->update();
    return;
  }
  // Without its splash the start-up goes on to the front end at once.
  StartFrontEnd(app);
}

void CGame::StartFrontEnd(CVeyraApp* app) {
  if (app == nullptr) return;
  CMainFrame* frame = app->MainFrame();
  PlayMovie(kIntroMovie, frame);
  if ((settings.options & GameOptions::kCdAudio) != 0 && cdAudio.Open(false)) {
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
  ProcessState* p = ProcOrNull();
  bool multiplayerStart = p != nullptr && p->app != nullptr && p->app->MultiplayerStart();
  plat::Window* front = ui_.frontEnd.OpenFrontEnd(*this, MainFrame(), multiplayerStart);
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
  if (ProcessState* p = ProcOrNull(); p != nullptr && p->app != nullptr) p->app->SetFullScreenMode(true);
  // Mended: the bit is set, not toggled, so entering twice leaves the game in full screen.
  settings.options |= GameOptions::kFullScreen;
  return true;
}

void CGame::LeaveFullScreen() {
  display.RestoreMode();
  if (CMainFrame* frame = MainFrame()) frame->SetWindowedStyle();
  if (ProcessState* p = ProcOrNull(); p != nullptr && p->app != nullptr) p->app->SetFullScreenMode(false);
  // Cleared, not toggled, as entering sets it.
  settings.options &= static_cast<uint16_t>(~GameOptions::kFullScreen);
}

