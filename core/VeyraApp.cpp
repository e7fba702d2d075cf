// The application object: start-up, the data folder, the message loop and shut-down.
#include "core/VeyraApp.h"

#include <exception>

#include "audio/Mixer.h"
#include "audio/Sound.h"
#include "core/AppSettings.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/MessageRouter.h"
#include "core/ProcessState.h"
#include "graphics/GameCursor.h"
#include "base/Baggage.h"
#include "base/VeyraMessage.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Termination.h"
#include "platform/Timers.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "sim/OutlineMgr.h"

namespace {
// Overlapped frame with caption, system menu, sizing border, both boxes and the add-to-title
// flag.
constexpr uint32_t kFrameStyle = 0xCF8000;
}  // namespace

CVeyraApp::CVeyraApp(CGame* game) : game_(game) {
  if (game_ != nullptr) game_->SetApp({*this, *this, *this});
}

CVeyraApp::~CVeyraApp() {
  // A splash still open at the end has nobody left to close it.
  if (ProcessState* p = ProcOrNull(); p != nullptr && p->currentSplash != nullptr) {
    delete p->currentSplash;
    p->currentSplash = nullptr;
  }
  // The game outlives the application: it goes on with the null ones.
  if (game_ != nullptr) game_->SetMainFrame(nullptr);
  mainFrame_.reset();
  if (game_ != nullptr) game_->SetApp({});
}

std::string FindOwnExecutableFolder() {
  // From the operating system, not by searching process names for the program's name.
  std::string path = plat::System::current().backend().executablePath();
  if (path.empty()) return {};
  for (char& c : path)
    if (c == '/') c = '\\';
  size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return {};
  return path.substr(0, cut + 1);
}

std::string GetInstallFolder() {
  std::string folder = FindOwnExecutableFolder();
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  size_t cut = folder.rfind('\\');
  if (cut == std::string::npos) return "\\";
  return folder.substr(0, cut) + "\\";
}

bool CVeyraApp::LocateDataFolder() {
  std::string candidate = FindOwnExecutableFolder() + "Baggage";
  if (!plat::isDirectory(candidate)) {
    candidate = GetInstallFolder() + "Baggage";
    if (!plat::isDirectory(candidate)) return false;
  }
  plat::TextFile multiplayer;
  if (multiplayer.open(candidate + "\\Editor Files\\Multiplayer.dat")) {
    std::string first, second;
    if (multiplayer.readLine(first) && multiplayer.readLine(second)) multiplayerStart_ = !second.empty() && second[0] == '1';
  }
  return game_ != nullptr && game_->SetDataFolder(candidate);
}

bool CVeyraApp::InitInstance() {
  plat::System& sys = plat::System::current();
  title_ = res::LoadString(res::kStringTitle);
  savedCursor_ = sys.setCursor(sys.loadCursor(res::kGameCursor));
  timerResolution_ = sys.timers().minimumPeriod();

  if (sys.backend().platformFamily() != plat::osfamily::Tested)
    sys.messageBox("Note: This program has been tested only on Windows95", title_, plat::mb::Ok);

  // Mended: a second copy of the game on the same save folder silently dropped the first one's
  // captains at its next save.
  if (!LockSaveFolder()) return StartFailed();

  bool found = LocateDataFolder() && game_ != nullptr && OpenBag2Archive(game_->DataFolder());
  // Mended: the cursor's picture came with the first dialog, so until one opened the pointer
  // showed the desktop's; it is given once here, for every window and dialog alike.
  if (found && !DefineGameCursor(sys, game_->DataFolder())) sys.debugOutput("The game's cursor has no picture.\n");
  if (!found) {
    const std::string why = "Unable to locate necessary files for " + title_ +
                            ". Please reinstall or try again. Sorry for the inconvenience.";
    // Mended: a failed start ended as a successful program, and only its box said why, which a
    // desktop without a display never shows: the reason goes to standard error too.
    sys.debugOutput(why + "\n");
    sys.messageBox(why, title_, plat::mb::Ok);
    return StartFailed();
  }

  // The settings live under the title, as the registry key did. A write a killed run left
  // unfinished is thrown away; the file itself is whole.
  const std::string settingsPath = plat::SettingsStore::pathFor(title_, title_);
  plat::removeLeftTemporaryFiles(plat::parentFolder(settingsPath));
  settings_ = plat::SettingsStore(settingsPath);

  // Object linking and embedding, control containment, dialog colours and 3-D controls have
  // nothing to start on this platform.

  mainFrame_ = std::make_unique<CMainFrame>(game_, *this, timerResolution_);
  if (!mainFrame_->LoadFrame(res::kMainFrame, kFrameStyle)) {
    mainFrame_.reset();
    sys.debugOutput("The main window of " + title_ + " cannot be made.\n");
    return StartFailed();
  }

  // The game's frame from here on: its router and every window it makes go under it.
  if (game_ != nullptr) game_->SetMainFrame(mainFrame_.get());
  COutlineMgr::BuildOutlines();
  CSound::InitSound(mainFrame_.get(), 0, 20);
  game_->CreateRouter(true);
  LoadPlayers();
  return true;
}

void CVeyraApp::LoadVolumes(CMixer& mixer) const { mixer.Load(settings_); }
void CVeyraApp::SaveVolume(const CMixer& mixer, int line) { mixer.Save(settings_, line); }

bool CVeyraApp::GetOptionSetting(uint16_t bit) const {
  const appsettings::OptionSetting* setting = appsettings::OptionSettingOf(bit);
  return setting != nullptr && (this->*setting->get)();
}

void CVeyraApp::SetOptionSetting(uint16_t bit, bool on) {
  if (const appsettings::OptionSetting* setting = appsettings::OptionSettingOf(bit)) (this->*setting->set)(on);
}

bool CVeyraApp::StartFailed() {
  // A signal that ended the box ends the program as the signal would have.
  exitCode_ = plat::terminationRequested() ? plat::terminationExitCode() : kStartFailed;
  return false;
}

bool CVeyraApp::OnIdle(int32_t count) {
  // Count 0 updates the command states of the menus; count 1 frees temporary objects. Neither
  // has work on this platform yet, and nothing more is left after count 1.
  return count < 1;
}

bool CVeyraApp::OnCommand(uint32_t id) {
  switch (id) {
    case res::kCommandAppAbout:
      OnAppAbout();
      return true;
    case res::kCommandFileNew:
    case res::kCommandFileOpen:
    case res::kCommandPrintSetup:
      return true;
    default:
      return false;
  }
}

void CVeyraApp::OnAppAbout() {
  if (game_ != nullptr) game_->Ui().frontEnd.ShowAbout(mainFrame_.get());
}

void CVeyraApp::ContinueStartUp() {
  if (startUpContinued_) return;
  startUpContinued_ = true;
  if (game_ != nullptr) game_->StartFrontEnd();
}

bool CVeyraApp::StepLoop() {
  plat::System& sys = plat::System::current();
  plat::Message m;
  while (idle_) {
    bool more = OnIdle(idleCount_++);
    if (!more) {
      idle_ = false;
      break;
    }
    if (sys.peek(m)) break;
  }
  while (sys.peek(m)) {
    sys.get(m);
    if (m.id == plat::msg::Quit) {
      exitCode_ = ExitInstance();
      if (exitCode_ == 0) exitCode_ = static_cast<int>(m.w);
      return false;
    }
    if (m.id == CMD_RENDER) {
      // Queued draw messages fold into one frame, drawn once the queue is empty.
      drawPending_ = true;
    } else if (m.id != plat::msg::KickIdle) {
      if (!sys.preTranslate(m)) sys.dispatch(m);
    }
    if (sys.isIdleStartingMessage(m)) {
      idle_ = !drawPending_;
      idleCount_ = 0;
    }
  }
  if (drawPending_) {
    drawPending_ = false;
    if (mainFrame_ != nullptr) mainFrame_->RenderNow();
  }
  return true;
}

void CVeyraApp::ShowFatal(const char* debugText, const char* message) {
  plat::System& sys = plat::System::current();
  sys.debugOutput(debugText);
  sys.messageBox(message, "", plat::mb::Ok);
}

template <class Step>
bool CVeyraApp::Guarded(Step step) {
  // The start step and the loop share one guard: an exception of either ends the program
  // with the message of its kind, without ExitInstance.
  try {
    step();
    return true;
  } catch (const SEH_Exception&) {
    ShowFatal("catch (SEH_Exception e)\n", "This application is dead and will now terminate. [caught (SEH_Exception e)]");
  } catch (...) {
    ShowFatal("catch (...)\n", "This application is dead and will now terminate. [caught (...)]");
  }
  exitCode_ = 1;
  finished_ = true;
  return false;
}

void CVeyraApp::RunStart() {
  idle_ = true;
  drawPending_ = false;
  idleCount_ = 0;
  finished_ = false;
  Guarded([this] {
    if (game_ != nullptr) game_->StartUp();
  });
}

bool CVeyraApp::RunStep() {
  if (finished_) return false;
  Guarded([this] {
    if (!StepLoop()) finished_ = true;
  });
  return !finished_;
}

int CVeyraApp::Run() {
  RunStart();
  plat::System& sys = plat::System::current();
  while (RunStep()) {
    // The original polled without pause; sleeping until the next message or timer keeps the
    // same order of handling without burning a core.
    if (!idle_) sys.waitForWork(-1);
  }
  return exitCode_;
}

int CVeyraApp::ExitInstance() {
  COutlineMgr::FreeOutlines();
  if (game_ != nullptr && game_->GetRouter() != nullptr) game_->GetRouter()->Shutdown();
  for (int32_t count = 0; OnIdle(count); ++count) {
  }
  plat::System::current().setCursor(savedCursor_);
  return 0;
}
