// Fuzz target: one mission section read into a game on the sample campaign land: its
// objectives, ships (the player's among them), special items and port texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Mission.h"
#include "core/WorldFile.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/sample/SampleLand.h"

namespace {

const std::vector<uint8_t>& CampaignLandSection() {
  static const std::vector<uint8_t> bytes = sample::EncodeLandSection(sample::MakeCompactLand());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartedProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The body's own kind byte picks the game it is read into: a map's section into a network
  // game of six players, every other kind into a campaign mission of that side.
  const uint8_t kind = size > 0 ? data[0] : worldfile::kKindShared;
  const bool network = kind == worldfile::kKindMultiplayer;
  const uint32_t side = kind >= worldfile::kKindAnglish && kind <= worldfile::kKindSouthPirate ? kind - 2u : 0u;
  fuzz::BeginGame(network, fuzz::kMostPlayers);
  CGame& game = fuzz::Game();
  // The section is checked against the land's grid and ports only.
  FUZZ_CHECK(fuzz::LoadGameLandWithoutCoastPictures(CampaignLandSection(), network));
  game.session.side = static_cast<int32_t>(side);
  CMission& mission = fuzz::NewMission(!network, side, 1);

  plat::ByteReader body(fuzz::Bytes(data, size));
  std::string error;
  const bool read = game.ReadMissionSection(body, kind, mission, fuzz::kMostPlayers, error);
  FUZZ_CHECK(read == error.empty());
  FUZZ_CHECK(body.position() <= size);
  fuzz::EndGame();
  return 0;
}
