// Reading the world file: one mission section's records, and the walk past the sections before the one wanted.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "core/WorldFile.h"
#include "tools/sample/SampleLand.h"
#include "tools/sample/SampleWorldFile.h"

namespace {

// Every section of the sample campaign file, read and checked record by record.
void ReadAllSections(benchmark::State& state) {
  const sample::SampleLand land = sample::MakeCampaignLand();
  std::vector<std::vector<uint8_t>> bodies;
  std::vector<uint8_t> kinds;
  for (const worldfile::Section& s : sample::MakeCampaignWorldSections(sample::ScenarioLand::Of(land))) {
    bodies.push_back(sample::EncodeMissionSection(s));
    kinds.push_back(s.kind);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      plat::ByteReader in(bodies[i]);
      worldfile::Section s;
      std::string error;
      benchmark::DoNotOptimize(worldfile::ReadSection(in, kinds[i], s, error));
    }
  }
}
BENCHMARK(ReadAllSections);

// The walk from the section count to the shared section: 73 lengths read and their bodies
// skipped unparsed.
void SkipToSharedSection(benchmark::State& state) {
  const std::vector<uint8_t> file = sample::MakeCampaignWorldFile();
  const size_t landBytes = sample::EncodeLandSection(sample::MakeCampaignLand()).size();
  for (auto _ : state) {
    plat::ByteReader in(file);
    in.skip(4 + landBytes + 4);
    uint32_t next = 0;
    std::span<const uint8_t> body;
    std::string error;
    benchmark::DoNotOptimize(worldfile::FindSection(in, next, worldfile::kSharedSection, body, error));
  }
}
BENCHMARK(SkipToSharedSection);

}  // namespace
