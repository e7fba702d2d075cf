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
#include "base/VeyraMessage.h"
#include "frontend/GameWindows.h"
#include "net/NetHandler.h"
#include "net/NetRouterFactory.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "sim/MobileContainer.h"
#include "sim/Land.h"
#include "sim/MobileShip.h"
#include "sim/Port.h"
#include "tests/harness/RecordingTransport.h"
#include "tests/sim/SimTestWorld.h"
#include "platform/media/MovieDecoder.h"
#include "tools/sample/SampleBaggage.h"

namespace harness {

// Builds the whole program in a temporary folder of its own and drives its loop by hand, with
// helpers that bring a game to a wanted state. The constructor lays out the folders and makes the
// objects in the order they depend on each other; Start must succeed before Step will run the
// loop. Input, ticks and clock moves end in Pump, which repeats Step until no message waits, while
// Post leaves its message queued for a later Pump. The helpers at the end set up single-player,
// hosted and joined games through the same messages and calls.
std::string MakeTempFolder(const std::string& label) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("SLT_TEST_TMP");
  // A variable that is set but empty counts as unset, or the folder would land at the file
  // system's root.
  std::string root = base != nullptr && base[0] != 0 ? std::string(base) : testing::TempDir();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The counter keeps folders of one process apart: the label "game" in process 4321 gives
  // game-4321-0, and the next call ends in -1 whatever its label.
  std::string folder = root + "/" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // The folder of an earlier run whose process had this one's number goes first: a test that
  // found its files would read what that run left.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!plat::createDirectories(folder)) throw std::runtime_error("cannot create " + folder);
  return folder;
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(options) {
  root_ = MakeTempFolder("game");
  // The user's folders point into the test's own folder, never at the real home.
  ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  // The data folder is linked or written into this folder or its parent, so both must exist first.
  plat::createDirectories(exeFolder());
  // A given data folder wins over writeBaggage. It is linked and not copied, so removing the root
  // later deletes the link and leaves the target's files alone.
  if (!options_.baggageFrom.empty()) {
    std::error_code error;
    std::filesystem::create_directory_symlink(options_.baggageFrom, baggageFolder(), error);
    if (error) throw std::runtime_error("cannot link " + options_.baggageFrom + ": " + error.message());
  } else if (options_.writeBaggage) {
    std::string error;
    if (!sample::WriteSampleBaggage(baggageFolder(), &error, options_.media)) throw std::runtime_error(error);
  }
  // Taken before the backend is made and given back after it is gone, so that the objects between
  // live within this harness's process state.
  scope_ = std::make_unique<ScopedProcessState>(process_);
  plat::HeadlessOptions backendOptions;
  backendOptions.executablePath = exeFolder() + "/slt";
  backendOptions.platformFamily = options_.platformFamily;
  backend_ = std::make_unique<plat::HeadlessBackend>(backendOptions);
  system_ = std::make_unique<plat::System>(*backend_);
  system_->setDebugOutputToStderr(false);
  system_->captureDebugOutput(true);
  // ownNetwork_ stays null when the caller brings a network, which is then borrowed by reference.
  if (options_.network == nullptr) ownNetwork_ = std::make_unique<RecordingTransport>();
  routers_ = std::make_unique<CNetRouterFactory>(options_.network != nullptr ? *options_.network : *ownNetwork_);
  windows_ = std::make_unique<CGameWindows>();
  game_ = std::make_unique<CGame>(options_.ui ? *options_.ui : windows_->Ui(), *routers_);
  app_ = std::make_unique<CVeyraApp>(game_.get());
}

// Takes the objects down in the reverse of the order they were made, since later ones hold
// references or pointers to earlier ones. The resets are written out because members would
// otherwise outlive this body, and the folder would be removed while the program still stood on
// it.
GameHarness::~GameHarness() {
  app_.reset();
  game_.reset();
  windows_.reset();
  routers_.reset();
  ownNetwork_.reset();
  system_.reset();
  backend_.reset();
  scope_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// With the default subfolder this is root/bin/Baggage, or root/Baggage when baggageInParent is
// set.
std::string GameHarness::baggageFolder() const {
  return (options_.baggageInParent ? plat::parentFolder(exeFolder()) : exeFolder()) + "/Baggage";
}

CMainFrame* GameHarness::frame() { return app_->MainFrame(); }

void WriteFlatMovie(const std::string& path, double seconds, uint16_t colour) {
  plat::MovieContent m;
  m.width = 32;
  m.height = 16;
  m.fps = 10;
  // Fractions are cut off: 2.5 seconds give 25 pictures and, at 11025 samples a second, 27562
  // samples.
  m.pictures.assign(static_cast<size_t>(seconds * m.fps), std::vector<uint16_t>(32 * 16, colour));
  m.soundRate = 11025;
  m.sound.assign(static_cast<size_t>(seconds * m.soundRate), 1000);
  plat::createDirectories(plat::parentFolder(path));
  std::string error;
  if (!plat::writeMovieFile(path, m, &error)) throw std::runtime_error(error);
}

MovieWatch::MovieWatch(GameHarness& h) : h_(h) {
  h_.system().setDispatchObserver([this](const plat::Message& m) {
    const plat::Window* target = h_.system().find(m.window);
    if (target == nullptr) return;
    // A message counts for a movie when its target is the movie window or a direct child of one;
    // deeper windows are passed over.
    const plat::Window* movie = target->title() == "MovieWnd" ? target : target->parent();
    if (movie == nullptr || movie->title() != "MovieWnd") return;
    const uint64_t now = h_.clock().nowMs();
    // A new handle means another movie. firstMs starts afresh with each one, so firstMs and lastMs
    // span the latest movie, while the cover-up's times run on across movies.
    if (movie->handle() != lastMovie_) {
      ++movies_;
      lastMovie_ = movie->handle();
      firstMs = now;
    }
    lastMs = now;
    const plat::Window* splash = h_.process().currentSplash;
    if (splash != nullptr && splash->parent() == movie) {
      // Zero stands for "not seen yet", so only the first sighting sets this.
      if (coverUpFirstMs == 0) coverUpFirstMs = now;
      coverUpLastMs = now;
      underCoverUp = h_.display().screen().pixel(probe.x, probe.y);
    }
    // The message has not been handled yet, so this pixel is what earlier messages left on the
    // screen.
    centre_ = h_.display().screen().pixel(320, 240);
    // Messages to a child window update the records above but do not call this.
    if (target == movie && whilePlaying) whilePlaying();
  });
}

// The observer holds a pointer to this watch, so it must go first; the harness has to outlive the
// watch.
MovieWatch::~MovieWatch() { h_.system().setDispatchObserver(nullptr); }

bool GameHarness::Start() {
  if (!app_->InitInstance()) {
    // Marked as finished so that a later Step, Pump or Advance returns without touching the loop.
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

// Calls the game directly and leaves the virtual clock where it is; use Advance when timers have
// to fall due.
void GameHarness::Tick() {
  game().ProcessTick(0);
  Pump();
}

// Runs at least one step even with nothing waiting. A handler that keeps posting a new message
// would keep this from returning.
void GameHarness::Pump() {
  plat::Message m;
  do {
    if (!Step()) return;
  } while (system_->peek(m));
}

// Moves from one due timer to the next, so each is handled at its own time. With 100 ms to go and
// a timer due in 30, it advances 30, pumps, and looks again with 70 left. A negative due time, or
// one past the end, takes the rest in one step; a timer due now takes a step of 0 and is pumped.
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
  // Without a frame the message is dropped silently.
  if (CMainFrame* f = frame()) f->post(id, w, l);
}

void GameHarness::RequestClose() {
  system_->inputCloseRequest();
  Pump();
}

const plat::Surface& GameHarness::Screen() {
  // Drawing not yet presented would be absent from the surface returned.
  system_->display().presentIfDirty();
  return display().presented();
}

bool GameHarness::SaveScreen(const std::string& path) {
  Screen();
  return display().savePresented(path);
}

namespace {
constexpr uint32_t kShipAtSeaSeed = 0x5EA5EED;
}  // namespace

// Also returns null when the game refuses the ship at a later step, so callers must check the
// result even after a good start.
CMobileShip* StartGameWithPlayerShip(GameHarness& h, IntPoint at, bool mission) {
  if (!h.Start()) return nullptr;
  h.Advance(5000);
  CGame& game = h.game();
  game.Rules().networkGame = false;
  game.CreateWorld();
  game.CreateRouter(false);
  // Every game starts with its seed; unseeded, every draw of the table would be 0.
  h.Post(RANDOM_SEED, 0, kShipAtSeaSeed);
  // The seed is only queued until this runs; it has to be handled before the mission and the ship
  // are made.
  h.Pump();
  if (mission) {
    // Set before the mission starts on it.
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

bool StartAgainWithSettingsOf(GameHarness& first, GameHarness& again) {
  const std::optional<std::vector<uint8_t>> bytes = plat::readWholeFile(first.app().Settings().filePath());
  if (!bytes.has_value()) return false;
  const std::string text(bytes->begin(), bytes->end());
  // The environment names the folders of the harness constructed last, so "again" must be
  // constructed after "first".
  const std::string file = plat::SettingsStore::pathFor("Saltreach", "Saltreach");
  return plat::createDirectories(plat::parentFolder(file)) && plat::writeFileAtomic(file, text) && again.Start();
}

void StartCampaign(GameHarness& h, int32_t side, uint32_t mission) {
  CGame& game = h.game();
  game.Rules().networkGame = false;
  // The choice must be in the session before the start message is handled.
  game.session.side = side;
  game.session.missionNumber = mission;
  game.DestroyFrontEnd();  // the front end closes as it starts the game
  h.Post(START_SINGLE_PLAYER_GAME);
  h.Pump();
}

bool BringPlayerOffFirstPortIsland(CGame& game) {
  if (game.Land() == nullptr || game.Land()->GetPort(0) == nullptr || game.PlayerMobile() == nullptr ||
      game.Mission() == nullptr || game.Mission()->helpList.empty())
    return false;
  const IntPoint dock = game.Land()->GetPort(0)->GetDockPoint();
  const IntPoint start = game.PlayerMobile()->GetPosition();
  // The search goes south one unit at a time from 64 below the dock, so water nearer the harbour
  // is not taken for the far coast. With the dock at y 1000 and the first sea at 1300, the ship
  // goes to 1460.
  int32_t coast = dock.y + 64;
  while (coast < game.Land()->GetWorldHeight() && !game.Land()->IsSeaAt({dock.x, coast}, 0)) ++coast;
  const IntPoint to{dock.x, coast + 160};
  simtest::MobilePlacing::Place(*game.PlayerMobile(), to);
  for (CMission::CMissionHelp& help : game.Mission()->helpList) {
    // The markers move by the ship's own shift, which keeps their places relative to it; that is
    // why the start was read before the ship was placed.
    help.x += to.x - start.x;
    help.y += to.y - start.y;
  }
  return true;
}

std::vector<NetRecord> RecordsOf(const CNetHandler& net) {
  std::vector<uint8_t> bytes;
  // Sent bytes come first and waiting ones after, which keeps the client's order. With another
  // kind of session only the waiting bytes are found.
  if (const auto* recording = dynamic_cast<const RecordingSession*>(net.Session())) bytes = recording->sent;
  if (const CNetPlayer* player = net.Player()) {
    const std::vector<uint8_t>& waiting = player->outgoing().Bytes();
    bytes.insert(bytes.end(), waiting.begin(), waiting.end());
  }
  std::vector<NetRecord> records;
  // Words are read low byte first: 34 12 00 00 is 0x1234.
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  };
  // One byte of type and two words make a record, and type byte 0x05 becomes 0x8005. An unfinished
  // tail is left out, so 20 bytes give two records.
  for (size_t at = 0; at + 9 <= bytes.size(); at += 9) records.push_back({0x8000u + bytes[at], word(at + 1), word(at + 5)});
  return records;
}

CNetHandler* HostLobby(GameHarness& h, uint32_t map) {
  CGame& game = h.game();
  game.Rules().networkGame = true;
  CNetHandler* net = h.routers().Handler();
  if (net == nullptr) return nullptr;
  CMainFrame& frame = *h.frame();
  if (!net->HostSession("Test game", 2, {}, game.settings.captainName)) return nullptr;
  // The slot sits in the second-lowest byte of the last word, here and in the player information:
  // 0x131 below speaks for slot 1.
  frame.send(NET_CONN_OPENED, 100, 0x10000 | 0xFF);
  frame.send(NET_CONN_OPENED, 101, (1u << 8) | 0xFF);
  frame.send(NET_PLAYER_INFO, 0, (0u << 8) | 0x30);
  frame.send(NET_PLAYER_INFO, 0, (1u << 8) | 0x31);
  // StartHostedGame reads both of these when it builds the mission word.
  game.session.mapNumber = map;
  game.session.playerCount = 2;
  return net;
}

bool JoinAsClient(CNetHandler& net) {
  // The listing must come first, because 0 picks the first game found; RecordingTransport lists
  // one.
  return net.EnumSessions() > 0 && net.JoinSession(0, {}, "Captain ");
}

void Relay(GameHarness& h, const std::vector<NetRecord>& records) {
  uint32_t sequence = 1;
  // Numbering starts at 1 in each call and replaces the low half: a third record with first word
  // 0x00030000 goes out as 0x00030003. Past 65535 records the count would spill into the high
  // half.
  for (const NetRecord& r : records) h.Post(r.type, (r.first & 0xFFFF0000u) | sequence++, r.second);
  h.Pump();
}

std::vector<NetRecord> StartHostedGame(GameHarness& h, CNetHandler& /*net*/) {
  h.game().DestroyFrontEnd();
  h.Post(START_SINGLE_PLAYER_GAME);
  h.Pump();
  // The peer's own start has to be handled before this, and a refusal gives an empty list.
  if (!h.frame()->StartMultiplayerMission()) return {};
  const CGame& game = h.game();
  words::InitMission start;
  start.mission = static_cast<uint8_t>(game.session.mapNumber);
  start.nation = game.session.playerCount;
  start.network = true;
  start.missionStart = game.session.missionStart != 0;
  std::vector<NetRecord> broadcast{
      {RANDOM_SEED, 0, static_cast<uint32_t>(h.system().timers().wallClockSeconds())},
      {INIT_MISSION, 0, words::EncodeInitMission(start)},
  };
  // Relay numbers the posted words and not the records, so those returned still have 0 as their
  // first word.
  Relay(h, broadcast);
  return broadcast;
}

}  // namespace harness
