// The whole program on the headless backend: a generated data folder, a virtual clock, and
// the application's loop driven step by step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameUi.h"
#include "core/ProcessState.h"
#include "base/Geometry.h"
#include "platform/Geometry.h"
#include "platform/headless/HeadlessBackend.h"

class CGame;
class CGameWindows;
class CNetHandler;
class CNetRouterFactory;
class CMainFrame;
class CMobileShip;
class CVeyraApp;
namespace plat {
class NetTransport;
class System;
class Surface;
}

namespace harness {

// A fresh folder for one test under the test temporary folder.
std::string MakeTempFolder(const std::string& label);

class GameHarness {
 public:
  struct Options {
    bool writeBaggage = true;
    // The sample music and movies too (slower to write; a data folder without them plays no
    // movie and no music).
    bool media = false;
    // A data folder written earlier, linked in place of a new one (for benchmarks that start the
    // program again and again); empty to follow writeBaggage.
    std::string baggageFrom = {};
    bool baggageInParent = false;  // the data folder one level above the executable's folder
    uint32_t platformFamily = plat::osfamily::Tested;
    // The executable's folder below the test's own folder.
    std::string exeSubfolder = "bin";
    // The game's windows in place of the real ones (test doubles that outlive the harness);
    // windows() then stays unused.
    std::optional<GameUi> ui = std::nullopt;
    // The network its games go over (outliving the harness); null for one that carries nothing
    // and keeps what the client sent (RecordsOf).
    plat::NetTransport* network = nullptr;
  };

  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  const std::string& root() const { return root_; }
  std::string exeFolder() const { return root_ + "/" + options_.exeSubfolder; }
  std::string baggageFolder() const;

  plat::HeadlessBackend& backend() { return *backend_; }
  plat::HeadlessDisplay& display() { return backend_->headlessDisplay(); }
  plat::VirtualTimers& clock() { return *backend_->virtualTimers(); }
  plat::System& system() { return *system_; }
  ProcessState& process() { return process_; }
  CGame& game() { return *game_; }
  // The game's windows: the front end, the play screen's windows and the status line.
  CGameWindows& windows() { return *windows_; }
  // What makes the game's routers, and knows the network handler among them.
  CNetRouterFactory& routers() { return *routers_; }
  CVeyraApp& app() { return *app_; }
  CMainFrame* frame();

  // The application's start-up; on success also the loop's start step.
  bool Start();
  // One pass of the loop; false once the program has ended.
  bool Step();
  // Runs the loop until nothing waits.
  void Pump();
  // Moves the clock forward, handling every timer's message as it falls due.
  void Advance(uint64_t ms);
  // One tick of the game, then the messages it posted handled, as the frame does.
  void Tick();
  // Ticks until the test holds, at most `most` ticks; false when it never did.
  template <class Test>
  bool TickUntil(Test test, uint32_t most) {
    for (uint32_t t = 0; t < most; ++t) {
      if (test()) return true;
      Tick();
    }
    return test();
  }
  bool Finished() const { return finished_; }

  void Click(plat::Point screen, int button = 0);
  void PressKey(uint32_t key);
  void Post(uint32_t id, uint32_t w = 0, uint32_t l = 0);
  void RequestClose();

  const plat::Surface& Screen();
  bool SaveScreen(const std::string& path);

 private:
  Options options_;
  std::string root_;
  ProcessState process_;
  std::unique_ptr<ScopedProcessState> scope_;
  std::unique_ptr<plat::HeadlessBackend> backend_;
  std::unique_ptr<plat::System> system_;
  std::unique_ptr<plat::NetTransport> ownNetwork_;
  std::unique_ptr<CNetRouterFactory> routers_;
  std::unique_ptr<CGameWindows> windows_;
  std::unique_ptr<CGame> game_;
  std::unique_ptr<CVeyraApp> app_;
  bool started_ = false;
  bool finished_ = false;
};

// --- Movies -----------------------------------------------------------------------------------

// Writes a movie of `seconds` of flat `colour` pictures, 32 x 16 at 10 a second, with sound.
void WriteFlatMovie(const std::string& path, double seconds, uint16_t colour);

// Watches the movie windows while they play: each one seen, the pixel at the screen's centre
// during it, and the cover-up on screen.
class MovieWatch {
 public:
  explicit MovieWatch(GameHarness& h);
  ~MovieWatch();
  MovieWatch(const MovieWatch&) = delete;
  MovieWatch& operator=(const MovieWatch&) = delete;
  int movies() const { return movies_; }
  // The centre's colour as the movie last drew it; 0xFFFF before any.
  uint16_t centre() const { return centre_; }
  // Virtual milliseconds of the first and last message seen for a movie window, and of those
  // seen while the cover-up was on the screen.
  uint64_t firstMs = 0;
  uint64_t lastMs = 0;
  uint64_t coverUpFirstMs = 0;
  uint64_t coverUpLastMs = 0;
  // The pixel at `probe` as last seen while the cover-up was up.
  plat::Point probe{165, 200};
  uint16_t underCoverUp = 0xFFFF;
  // Called with each message for a movie window, before it is handled.
  std::function<void()> whilePlaying;

 private:
  GameHarness& h_;
  int movies_ = 0;
  uint32_t lastMovie_ = 0;
  uint16_t centre_ = 0xFFFF;
};

// Starts the program and makes a single-player game at sea with the plain router, so that what
// a command handler posts reaches the frame, and the player's ship: a human-captained 38-gunner
// at a point, awake. With `mission`, on 8192 x 8192 units of open sea with a mission running,
// the ship always awake and in player slot 0. Null when the program did not start.
CMobileShip* StartGameWithPlayerShip(GameHarness& h, IntPoint at, bool mission);

// A restart on what the first run kept: the settings file as the first harness's program wrote
// it, put where the second one's reads it, and the second started. False when either fails.
bool StartAgainWithSettingsOf(GameHarness& first, GameHarness& again);

// --- The game flow as the front end drives it ---------------------------------------------

// What the front end posts when the player starts a campaign mission: the side and mission
// chosen, the front end closed, START_SINGLE_PLAYER_GAME, and the loop run until nothing waits.
void StartCampaign(GameHarness& h, int32_t side, uint32_t mission);

// A campaign mission starts its ship in open ocean: this brings it 160 units off the south coast
// of the first port's island, below the harbour on its north shore, so that land shows in the
// sea view; the mission's help markers come along. False when the mission has no port or help.
bool BringPlayerOffFirstPortIsland(CGame& game);

// One 9-byte record the network handler's client sent or is about to send.
struct NetRecord {
  uint32_t type;
  uint32_t first;
  uint32_t second;
};
std::vector<NetRecord> RecordsOf(const CNetHandler& net);

// The lobby of a two-player game on a map that this peer hosts (on the harness's own network,
// which carries nothing): itself in slot 0, a client in slot 1, both with their ships chosen.
// Null when the start-up made no network handler.
CNetHandler* HostLobby(GameHarness& h, uint32_t map);

// This peer joined a game of the harness's own network (which carries nothing); false when it
// could not.
bool JoinAsClient(CNetHandler& net);

// The host's relay: records posted back to the frame in their order, each numbered in the
// first word's low half as the relay numbers them.
void Relay(GameHarness& h, const std::vector<NetRecord>& records);

// The hosted game started: this peer's own start, then the host's start (the seed of now and
// the mission word of the game's settings) relayed to it; those records.
std::vector<NetRecord> StartHostedGame(GameHarness& h, CNetHandler& net);

}  // namespace harness
