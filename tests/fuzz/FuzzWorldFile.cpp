// Fuzz target: a whole world file loaded as the mission start loads it (version, land section,
// section list, the mission's section and the shared one, then the player's ship and the
// objectives). The first byte picks the mission (see FuzzInputs.h); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Game.h"
#include "sim/Land.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartedProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz::WorldFileChoice choice = fuzz::ChooseWorldFile(data[0]);
  const std::span<const uint8_t> file = fuzz::Bytes(data + 1, size - 1);
  fuzz::BeginGame(choice.network, choice.players);
  CGame& game = fuzz::Game();
  bool loaded = false;
  if (choice.network) {
    constexpr uint32_t kMap = 1;
    fuzz::WriteFile(fuzz::WorldFileFolder() + "dmatch01.vyd", file);
    game.session.mapNumber = kMap;
    loaded = game.LoadMission(true, true, choice.players, kMap, kMap, choice.players);
  } else {
    fuzz::WriteFile(fuzz::WorldFileFolder() + "veyra.vyd", file);
    game.session.side = static_cast<int32_t>(choice.side);
    game.session.missionNumber = choice.mission;
    loaded = game.LoadMission(true, false, choice.side, choice.mission, choice.mission, choice.side);
  }
  if (!loaded) {
    FUZZ_CHECK(fuzz::NothingOfTheGameLeft());
    return 0;
  }
  FUZZ_CHECK(game.PlayerMobile() != nullptr);
  FUZZ_CHECK(game.Land() != nullptr && game.Land()->IsLoaded());
  fuzz::EndGame();
  return 0;
}
