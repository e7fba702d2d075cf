// The whole program on the headless backend: a generated data folder, a virtual clock, and
// the application's loop driven step by step.
#include "tests/harness/GameHarness.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/MobileShip.h"
#include "tools/sample/SampleBaggage.h"

namespace harness {

std::string MakeTempFolder(const std::string& label) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("SLT_TEST_TMP");
  std::string root = base != nullptr && base[0] != 0 ? std::string(base) : testing::TempDir();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::string folder = root + "/" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (!plat::createDirectories(folder)) throw std::runtime_error("cannot create " + folder);
  return folder;
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(options) {
  root_ = MakeTempFolder("game");
  // The user's folders point into the test's own folder, never at the real home.
  ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  plat::createDirectories(exeFolder());
  if (options_.writeBaggage) {
    std::string error;
    if (!sample::WriteSampleBaggage(baggageFolder(), &error)) throw std::runtime_error(error);
  }
  scope_ = std::make_unique<ScopedProcessState>(process_);
  plat::HeadlessOptions backendOptions;
  backendOptions.executablePath = exeFolder() + "/slt";
  backendOptions.platformFamily = options_.platformFamily;
  backend_ = std::make_unique<plat::HeadlessBackend>(backendOptions);
  system_ = std::make_unique<plat::System>(*backend_);
  system_->setDebugOutputToStderr(false);
  system_->captureDebugOutput(true);
  windows_ = std::make_unique<CGameWindows>();
  game_ = std::make_unique<CGame>(options_.ui != nullptr ? options_.ui : windows_.get());
  app_ = std::make_unique<CVeyraApp>();
}

GameHarness::~GameHarness() {
  app_.reset();
  game_.reset();
  windows_.reset();
  system_.reset();
  backend_.reset();
  scope_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string GameHarness::baggageFolder() const {
  return (options_.baggageInParent ? plat::parentFolder(exeFolder()) : exeFolder()) + "/Baggage";
}

CMainFrame* GameHarness::frame() { return app_->MainFrame(); }

bool GameHarness::Start() {
  if (!app_->InitInstance()) {
    finished_ = true;
    return false;
  }
  app_->RunStart();
  started_ = true;
  return true;
}

bool GameHarness::Step() {
  if (finished_ || !started_) return false;
  if (!app_->RunStep()) finished_ = true;
  return !finished_;
}

void GameHarness::Pump() {
  plat::Message m;
  do {
    if (!Step()) return;
  } while (system_->peek(m));
}

void GameHarness::Advance(uint64_t ms) {
  Pump();
  while (ms > 0 && !finished_) {
    int64_t due = clock().msUntilNextDue();
    uint64_t step = (due < 0 || static_cast<uint64_t>(due) > ms) ? ms : static_cast<uint64_t>(due);
    clock().advance(step);
    ms -= step;
    Pump();
    if (step == 0 && due == 0) continue;
  }
}

void GameHarness::Click(plat::Point screen, int button) {
  system_->inputMouseButton(button, true, screen);
  system_->inputMouseButton(button, false, screen);
  Pump();
}

void GameHarness::PressKey(uint32_t key) {
  system_->inputKey(key, true);
  system_->inputKey(key, false);
  Pump();
}

void GameHarness::Post(uint32_t id, uint32_t w, uint32_t l) {
  if (CMainFrame* f = frame()) f->post(id, w, l);
}

void GameHarness::RequestClose() {
  system_->inputCloseRequest();
  Pump();
}

const plat::Surface& GameHarness::Screen() {
  system_->display().presentIfDirty();
  return display().presented();
}

bool GameHarness::SaveScreen(const std::string& path) {
  Screen();
  return display().savePresented(path);
}

CMobileShip* StartGameWithPlayerShip(GameHarness& h, IntPoint at, bool mission) {
  if (!h.Start()) return nullptr;
  h.Advance(5000);
  CGame& game = h.game();
  game.Rules().networkGame = false;
  game.CreateWorld();
  game.CreateRouter(false);
  if (mission) {
    game.Sim().worldSize = {8192, 8192};
    game.NewMission().StartMultiplayerMission();
  }
  game.flow.loading = 0;
  game.flow.state = kStateSeaView;
  auto* ship = new CMobileShip("Captain Reed", "Tern", game.Mobiles()->NewId(), kClass38Gunner, 1, 2, false, 0);
  ship->SetPosition(at);
  if (!game.Mobiles()->AddMobile(ship)) return nullptr;
  if (mission) ship->SetFlags(mobileflag::kAlwaysAwake);
  if (!ship->SetActiveByDistance(0)) return nullptr;
  game.SetPlayerShipPointers(ship, nullptr, nullptr);
  if (mission) {
    game.players.slots[0].inUse = 1;
    game.players.slots[0].mobileId = ship->GetId();
    if (!game.Mobiles()->RebuildActiveSet()) return nullptr;
  }
  return ship;
}

}  // namespace harness
