// Fuzz target: one section body of a world file (kind, texts, objectives, ships, items and port
// texts) checked against its kind's rules, and the same bytes walked as the list of sections.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/WorldFile.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/sample/SampleWorldFile.h"

namespace {

using worldfile::Limits;

// A section read holds only what the bounds allow.
void CheckTheRecords(const worldfile::Section& s) {
  FUZZ_CHECK(s.ships.size() <= Limits::kMaxShips);
  for (const worldfile::ShipRecord& r : s.ships) {
    FUZZ_CHECK(r.nation >= Limits::kMinShipNation && r.nation <= Limits::kMaxNationIndex);
    FUZZ_CHECK(r.shipType >= Limits::kMinShipType && r.shipType <= Limits::kMaxShipType);
    FUZZ_CHECK(r.waypoints.size() >= Limits::kMinWaypoints && r.waypoints.size() <= Limits::kMaxWaypoints);
    FUZZ_CHECK(r.shipName.size() <= Limits::kMaxNameLength && r.captainName.size() <= Limits::kMaxNameLength);
  }
  for (const worldfile::Objective& o : s.objectives)
    if (worldfile::ObjectiveNamesNation(o.type)) FUZZ_CHECK(o.parameter < worldfile::kNationCodes.size());
  FUZZ_CHECK(s.items.size() < Limits::kItemLimit);
  for (const worldfile::ItemRecord& r : s.items) FUZZ_CHECK(r.number < Limits::kItemLimit);
  FUZZ_CHECK(s.portTexts.size() <= Limits::kMaxPortTexts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
  // The body's own kind byte is the one expected, so every kind's rules are reached.
  const uint8_t kind = size > 0 ? data[0] : worldfile::kKindShared;
  plat::ByteReader in(bytes);
  worldfile::Section section;
  std::string error;
  if (worldfile::ReadSection(in, kind, section, error)) {
    FUZZ_CHECK(error.empty());
    CheckTheRecords(section);
    // The writer of the sample data gives back exactly the bytes read.
    FUZZ_CHECK(sample::EncodeMissionSection(section) == std::vector<uint8_t>(data, data + in.position()));
  } else {
    FUZZ_CHECK(!error.empty());
  }

  plat::ByteReader list(bytes);
  uint32_t next = 0;
  for (uint32_t index : {0u, 1u, 37u, worldfile::kSharedSection}) {
    std::span<const uint8_t> body;
    std::string why;
    if (!worldfile::FindSection(list, next, index, body, why)) {
      FUZZ_CHECK(!why.empty());
      break;
    }
    FUZZ_CHECK(body.data() >= data && body.data() + body.size() <= data + size);
  }
  return 0;
}
