// The program's start-up to the front end, and a campaign mission's load from the front end's
// start to the briefing, on the headless backend with the sample data (written once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/Mission.h"
#include "base/VeyraMessage.h"
#include "sim/MobileContainer.h"
#include "tests/harness/GameHarness.h"
#include "tools/sample/SampleBaggage.h"

namespace {

// The sample data folder every start-up links to, written on first use.
const std::string& SampleData() {
  static const std::string folder = [] {
    std::string path = harness::MakeTempFolder("bench-data") + "/Baggage";
    std::string error;
    if (!sample::WriteSampleBaggage(path, &error)) path.clear();
    return path;
  }();
  return folder;
}

harness::GameHarness::Options LinkedData() {
  harness::GameHarness::Options options;
  options.baggageFrom = SampleData();
  return options;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From the application's start to the front end shown; the splash's wait is the virtual clock's
// and costs nothing here.
void BM_StartUpToTheFrontEnd(benchmark::State& state) {
  if (SampleData().empty()) {
    state.SkipWithError("the sample data could not be written");
    return;
  }
  for (auto _ : state) {
    auto h = std::make_unique<harness::GameHarness>(LinkedData());
    const auto start = std::chrono::steady_clock::now();
    const bool started = h->Start();
    h->Advance(5000);
    state.SetIterationTime(SecondsSince(start));
    if (!started || h->game().flow.state != kStateFrontEnd || h->game().FrontEnd() == nullptr) {
      state.SkipWithError("the program did not reach the front end");
      return;
    }
  }
}
BENCHMARK(BM_StartUpToTheFrontEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From the front end's start of a campaign mission to its briefing: the per-game objects, the
// world file read, the land, ports and ships placed.
void BM_MissionLoad(benchmark::State& state) {
  if (SampleData().empty()) {
    state.SkipWithError("the sample data could not be written");
    return;
  }
  harness::GameHarness h(LinkedData());
  if (!h.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  h.Advance(5000);
  CGame& game = h.game();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    harness::StartCampaign(h, 0, 4);
    state.SetIterationTime(SecondsSince(start));
    if (game.Mission() == nullptr || game.Mobiles() == nullptr || game.Mobiles()->GetIdCount() == 0) {
      state.SkipWithError("the mission did not load");
      return;
    }
    game.PostGameMessage(CVM_AbandonShip(game.PlayerMobileId(), 0x7FFFFFFF));
    h.Pump();
    if (game.flow.state != kStateFrontEnd) {
      state.SkipWithError("the mission did not end in the front end");
      return;
    }
  }
}
BENCHMARK(BM_MissionLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
