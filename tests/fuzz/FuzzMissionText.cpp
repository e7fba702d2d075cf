// Fuzz target: the mission text file "Data Files\missions.txt" as the chart window reads it: the
// header's check, then a campaign mission's entry (the first byte picks which; the byte is part of
// the text too), each value within the working buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/WorldFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "windows/MissionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  missiontext::CMissionText file;
  if (!file.LoadFromBytes(std::vector<uint8_t>(data, data + size))) {
    FUZZ_CHECK(!file.IsLoaded());
    return 0;
  }
  const int32_t side = size > 0 ? data[0] & 3 : 0;
  const uint32_t picked = size > 0 ? data[0] >> 2 : 0;
  for (uint32_t m : {0u, picked % worldfile::kCampaignMissions[static_cast<size_t>(side)]}) {
    const missiontext::MissionEntry e = file.ReadMission(side, m);
    FUZZ_CHECK(file.SectionOffset() >= 0 && static_cast<size_t>(file.SectionOffset()) <= size);
    for (const std::string* text : {&e.title, &e.firstPage, &e.secondPage, &e.success, &e.failure})
      FUZZ_CHECK(text->size() < missiontext::kWorkingBufferBytes && text->size() <= size);
    FUZZ_CHECK(e.objectives.size() <= static_cast<size_t>(missiontext::kMostObjectives));
    for (const std::string& line : e.objectives) FUZZ_CHECK(line.size() < missiontext::kWorkingBufferBytes);
  }
  return 0;
}
