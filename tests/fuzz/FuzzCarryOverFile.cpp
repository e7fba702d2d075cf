// Fuzz target: a campaign carry-over file as the next mission's set-up decodes it (the
// discovered-ports block, then the player's ship record to the end), and a ship record alone.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sim/MobileMissionRecord.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A refused record leaves the record and the reader as they were; a decoded one is the bytes
// it came from, and they decode to it again.
void DecodeShipRecord(std::span<const uint8_t> bytes) {
  plat::ByteReader in(bytes);
  missionrecord::ShipRecord record;
  record.crew = 77;
  const missionrecord::ShipRecord before = record;
  std::string error;
  if (!missionrecord::Decode(in, record, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(in.position() == 0);
    FUZZ_CHECK(record == before);
    return;
  }
  FUZZ_CHECK(in.remaining() == 0);
  plat::ByteWriter out;
  missionrecord::Encode(record, out);
  FUZZ_CHECK(std::vector<uint8_t>(bytes.begin(), bytes.end()) == out.data());
  plat::ByteReader again(out.data());
  missionrecord::ShipRecord reread;
  FUZZ_CHECK(missionrecord::Decode(again, reread, error));
  FUZZ_CHECK(reread == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
  missionrecord::ShipRecord record;
  std::string error;
  if (missionrecord::DecodeFile(bytes, record, error)) {
    // The ship record is what follows the block.
    plat::ByteReader in(bytes);
    FUZZ_CHECK(missionrecord::SkipDiscoveryBlock(in, error));
    DecodeShipRecord(in.rest());
  } else {
    FUZZ_CHECK(!error.empty());
  }
  DecodeShipRecord(bytes);
  return 0;
}
