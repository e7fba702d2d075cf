// The application object: start-up, the data folder, the message loop and shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Settings.h"

class CMainFrame;
namespace plat {
class System;
class Window;
}

// Thrown by nothing of ours; the loop's guard names it apart from every other exception.
struct SEH_Exception {};

class CVeyraApp {
 public:
  CVeyraApp();
  ~CVeyraApp();
  CVeyraApp(const CVeyraApp&) = delete;
  CVeyraApp& operator=(const CVeyraApp&) = delete;

  // True when the program may run.
  bool InitInstance();
  // The start step and the message loop; returns the exit code.
  int Run();
  int ExitInstance();

  // The loop in pieces, so a harness can drive it: RunStart once, then RunStep until it
  // returns false (the quit message was handled, or an exception ended the program). Both run
  // inside the loop's exception guard.
  void RunStart();
  bool RunStep();
  int ExitCode() const { return exitCode_; }

  // The application's command map: the About box; file new, file open and print set-up take
  // the framework's default handling, which does nothing in the game. False for other commands.
  bool OnCommand(uint32_t id);
  void OnAppAbout();

  bool LocateDataFolder();
  void ContinueStartUp(plat::Window* splash);
  // The framework's idle processing: command states first, then clean-up; false when done.
  bool OnIdle(int32_t count);

  const std::string& Title() const { return title_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  plat::SettingsStore& Settings() { return settings_; }
  bool MultiplayerStart() const { return multiplayerStart_ != 0; }
  uint32_t TimerResolution() const { return timerResolution_; }

  // Stand-in until Registry settings and the options and debug commands lands.
  bool GetFullScreenMode() const;
  void SetFullScreenMode(bool on);
  bool GetAlphaBlending() const;
  bool GetAlphaBlendingTextures() const;
  bool GetShowClouds() const;
  bool GetShowShipSmokeAndFire() const;
  bool GetShowCannonFire() const;
  bool GetShowWaterRipple() const;
  bool GetShipWake() const;
  bool GetPlayOceanSound() const;
  bool GetPlayRedbookAudio() const;
  bool GetPlaySoundFX() const;
  bool GetShowREMBars() const;
  bool GetShowToolTipping() const;
  bool GetShowMovies() const;

 private:
  bool StepLoop();
  // Runs one piece of the loop inside the loop's exception guard; false when it threw.
  template <class Step>
  bool Guarded(Step step);
  void ShowFatal(const char* debugText, const char* message);

  uint8_t multiplayerStart_ = 0;
  uint32_t savedCursor_ = 0;
  uint32_t timerResolution_ = 0;
  std::string title_;
  plat::SettingsStore settings_;
  std::unique_ptr<CMainFrame> mainFrame_;

  // The loop's three local values.
  bool idle_ = true;
  bool drawPending_ = false;
  int32_t idleCount_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
};

// The folder of the running executable, ending in a backslash; empty when unknown.
std::string FindOwnExecutableFolder();
// The parent of that folder, ending in a backslash.
std::string GetInstallFolder();
