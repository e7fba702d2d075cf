// Fuzz target: a campaign carry-over file as the next mission's set-up takes it (the
// discovered-ports block, then the player's ship record to the end), and a ship record alone;
// a record that decodes is read into real ships, which write it back as a record that decodes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/CarryOverFile.h"
#include "core/Game.h"
#include "platform/Files.h"
#include "sim/MobileContainer.h"
#include "sim/MobileMissionRecord.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The game's mobiles, made once: a campaign game's per-game objects.
CMobileContainer& Mobiles() {
  static CMobileContainer* mobiles = [] {
    fuzz::BeginGame(false, 1);
    return fuzz::Game().Mobiles();
  }();
  return *mobiles;
}

// The record read into a new, awake ship of a class (a small merchant has the smallest hold;
// a gunned ship takes the gun levels too), in a normal and a restock step: the reading takes
// a record that decodes, and what the ship then holds writes as a record that decodes again.
void ApplyToShips(std::span<const uint8_t> bytes) {
  CMobileContainer& mobiles = Mobiles();
  for (const int32_t classCode : {int32_t{kClassMerchantSmall}, int32_t{kClass38Gunner}}) {
    for (const bool restock : {false, true}) {
      // One id, taken once: every ship is deleted before the next is made, and new ids for
      // each input would run through all there are.
      static const uint16_t id = mobiles.NewId();
      CMobileWithSails* ship = classCode == kClassMerchantSmall
                                   ? new CMobileWithSails("Captain Fuzz", "Trader", id, classCode, 1, 2, false, 0)
                                   : new CMobileShip("Captain Fuzz", "Gunner", id, classCode, 1, 2, false, 0);
      ship->SetPosition({3000, 3000});
      FUZZ_CHECK(mobiles.AddMobile(ship));
      ship->SetActiveByDistance(0);
      plat::ByteReader in(bytes);
      std::string error;
      FUZZ_CHECK(ship->ReadMissionRecord(in, restock, 1, &error));
      plat::ByteWriter out;
      FUZZ_CHECK(ship->WriteMissionRecord(out, 0xFFFF, &error));
      missionrecord::ShipRecord written;
      plat::ByteReader back(out.data());
      FUZZ_CHECK(missionrecord::Decode(back, written, error));
      FUZZ_CHECK(mobiles.DeleteMobile(id));
    }
  }
}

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
  ApplyToShips(bytes);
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
  const CarryOverFile file = CarryOverFile::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  missionrecord::ShipRecord record;
  std::string error;
  FUZZ_CHECK(file.IsRead() == missionrecord::DecodeFile(bytes, record, error));
  if (file.IsRead()) {
    // The two parts are the file, split where the block ends.
    FUZZ_CHECK(file.DiscoveryBlock().size() + file.ShipRecord().size() == bytes.size());
    FUZZ_CHECK(std::equal(file.DiscoveryBlock().begin(), file.DiscoveryBlock().end(), bytes.begin()));
    plat::ByteReader in(bytes);
    FUZZ_CHECK(missionrecord::SkipDiscoveryBlock(in, error));
    FUZZ_CHECK(in.position() == file.DiscoveryBlock().size());
    DecodeShipRecord(file.ShipRecord());
  } else {
    FUZZ_CHECK(!file.Error().empty());
    FUZZ_CHECK(file.DiscoveryBlock().empty() && file.ShipRecord().empty());
  }
  DecodeShipRecord(bytes);
  return 0;
}
