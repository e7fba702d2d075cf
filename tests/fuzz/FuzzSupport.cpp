// What the fuzz targets share: one headless program per fuzz process, scratch files, and every
// set-up that reaches the game object or the thread's process state, kept here in one place.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "core/Game.h"
#include "core/Mission.h"
#include "base/Baggage.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "sim/Land.h"

namespace fuzz {
namespace {

// Keeps the harness and its start-up apart, so that a target needing only files or archives never
// pays for starting the application.
struct ProgramState {
  std::unique_ptr<harness::GameHarness> harness;
  bool started = false;
};

// The harness is built, and its scratch folder made, on the first call; later calls skip the
// set-up and return the same object.
ProgramState& State() {
  static ProgramState state;
  if (!state.harness) {
    state.harness = std::make_unique<harness::GameHarness>();
    plat::System& system = state.harness->system();
    // Captured output would grow with every input; it is dropped unless asked for.
    system.captureDebugOutput(false);
    // Only the variable's presence counts: an empty value or "0" turns the printing on as well.
    system.setDebugOutputToStderr(std::getenv("SLT_FUZZ_VERBOSE") != nullptr);
    plat::createDirectories(state.harness->root() + "/scratch");
  }
  return state;
}

}  // namespace

void Check(bool ok, const char* what, const char* file, int line) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", file, line, what);
  std::abort();
}

harness::GameHarness& Program() { return *State().harness; }

// Starts the harness on the first call only. The flag is set last, so a start that throws leaves
// it false and the next call tries again.
harness::GameHarness& StartedProgram() {
  ProgramState& state = State();
  if (!state.started) {
    if (!state.harness->Start()) throw std::runtime_error("the program does not start on the sample data");
    // Past the splash into the front end, as the mission-loading tests begin.
    state.harness->Advance(5000);
    state.started = true;
  }
  return *state.harness;
}

std::string ScratchFolder() { return Program().root() + "/scratch/"; }

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  // An empty span may hold a null pointer, so fwrite is not called for it; the file is still
  // created, with no bytes.
  const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
  // The close comes first in the test, so the file is closed after a short write too. Buffered
  // bytes may reach the disk only then, so a failed close counts as a failed write.
  if (std::fclose(file) != 0 || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

std::string WriteScratch(const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = ScratchFolder() + name;
  WriteFile(path, bytes);
  return path;
}

std::string WriteScratchArchive(const std::string& name, std::span<const sample::ArchiveMember> members) {
  std::string error;
  const auto bytes = sample::buildArchive(members, &error);
  if (!bytes) throw std::runtime_error(name + ": " + error);
  return WriteScratch(name, *bytes);
}

std::string OpenImageArchiveHolding(std::span<const uint8_t> record) {
  const sample::ArchiveMember member{"Fuzz\\picture.bmp", {record.begin(), record.end()}};
  const std::string path = WriteScratchArchive("Bag2.slt", std::span(&member, 1));
  // The archive comes from the sample writer and is well formed whatever the record holds, so a
  // refusal here stops the run.
  FUZZ_CHECK(Program().process().archives.bag2.Open(path, CBaggageArchive::LengthCheck::kDirectoryEndsAtDataStart));
  return "C:\\Saltreach\\Baggage\\" + member.name;
}

void BeginGame(bool network, uint32_t players) {
  CGame& game = StartedProgram().game();
  game.DestroyFrontEnd();
  game.Rules().networkGame = network;
  game.CreateWorld();
  game.CreateRouter(network);
  // A single-player game fills no slots and ignores the player count.
  if (!network) return;
  for (uint32_t i = 0; i < players && i < kPlayerSlots; ++i) {
    // Slot i gets id 100 + i, and the last argument packs 3 into the high four bits and i % 12
    // into the low four: slot 5 gives id 105 and 0x35.
    game.SetPlayerSlot(i, 100 + i, i == 0, static_cast<uint8_t>((3u << 4) | (i % 12)));
    game.players.slots[i].name = "Player " + std::to_string(i);
  }
}

void EndGame() { StartedProgram().game().DestroyWorld(); }

CGame& Game() { return StartedProgram().game(); }
CLand* GameLand() { return Game().Land(); }

bool LoadGameLandWithoutCoastPictures(std::span<const uint8_t> section, bool network) {
  CBaggageArchive& images = Program().process().archives.bag2;
  // The archive belongs to the process state and later loads need it, so it is moved back below
  // whether the land was accepted or refused.
  CBaggageArchive aside = std::move(images);
  plat::ByteReader in(section);
  std::string error;
  const bool loaded = GameLand()->Load(in, error, network, nullptr);
  images = std::move(aside);
  return loaded;
}

bool NothingOfTheGameLeft() {
  const CGame& game = Game();
  // BeginGame destroyed the front end, so finding one here means the refused load made it again.
  return game.flow.state == kStateFrontEnd && game.FrontEnd() != nullptr && game.Mission() == nullptr &&
         game.Mobiles() == nullptr && game.Land() == nullptr && game.World() == nullptr && game.PlayerMobile() == nullptr &&
         game.MainViewport() == nullptr;
}

// The side and mission number are used only for a campaign mission.
CMission& NewMission(bool campaign, uint32_t side, uint32_t missionNumber) {
  CMission& mission = StartedProgram().game().NewMission();
  if (campaign) mission.StartCampaignMission(static_cast<int32_t>(side), missionNumber);
  else mission.StartMultiplayerMission();
  return mission;
}

std::string WorldFileFolder() { return Program().baggageFolder() + "/Editor Files/"; }

}  // namespace fuzz
