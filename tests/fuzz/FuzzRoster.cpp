// Fuzz target: the captain roster "players.slt", read from the bytes and from a save folder.
// What it reads, and every edit of that, writes back and reads again the same; what it refuses
// leaves the roster held before alone, and in a save folder it is kept aside whole with its
// captains' carry-over files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Roster.h"
#include "core/SaveFolder.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool ReadsBack(const CCaptainRoster& roster) {
  const std::vector<uint8_t> written = roster.Write();
  CCaptainRoster again;
  std::string error;
  return CCaptainRoster::Read(written, again, error) && again == roster && again.Write() == written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
  CCaptainRoster roster;
  roster.Add("Held before");
  const CCaptainRoster before = roster;
  std::string error;
  uint32_t fileCount = 0;
  const bool read = CCaptainRoster::Read(bytes, roster, error, &fileCount);
  if (read) {
    FUZZ_CHECK(roster.Count() <= CCaptainRoster::kMaxCaptains);
    FUZZ_CHECK(roster.Current() < roster.Count() || roster.Current() == 0);
    FUZZ_CHECK(ReadsBack(roster));
    // Edits keep a roster that reads back.
    CCaptainRoster edited = roster;
    edited.Add(roster.Count() > 0 ? roster.At(0)->name + "'" : "New");
    edited.RaiseBestMission(0, 3, 12);
    edited.OpenSouthPirate(edited.Count() - 1);
    edited.SetCurrent(edited.Count() - 1);
    edited.Remove(0);
    FUZZ_CHECK(ReadsBack(edited));
  } else {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(roster == before);
  }

  const std::string save = fuzz::ScratchFolder() + "Save/";
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  const std::vector<uint8_t> carryOver = {'s', 'a', 'v', 'e'};
  fuzz::WriteFile(save + kPlayersFileName, bytes);
  fuzz::WriteFile(save + "m0ang2.slt", carryOver);
  CCaptainRoster loaded;
  const roster::Load load = roster::LoadFile(save, loaded);
  if (read && fileCount > CCaptainRoster::kMaxCaptains) {
    // Its first ten play on; the file as it was is kept.
    FUZZ_CHECK(load.outcome == roster::Load::kFirstTen && load.keptAs == "Damaged roster 1" && load.keepError.empty());
    FUZZ_CHECK(loaded == roster);
    FUZZ_CHECK(plat::readWholeFile(save + load.keptAs + "/" + kPlayersFileName) == std::vector<uint8_t>(bytes.begin(), bytes.end()));
    FUZZ_CHECK(plat::readWholeFile(save + kPlayersFileName) == roster.Write());
    FUZZ_CHECK(plat::listFiles(save) == (std::vector<std::string>{"m0ang2.slt", kPlayersFileName}));
  } else if (read) {
    FUZZ_CHECK(load.outcome == roster::Load::kRead);
    FUZZ_CHECK(loaded == roster);
    FUZZ_CHECK(plat::listFiles(save) == (std::vector<std::string>{"m0ang2.slt", kPlayersFileName}));
  } else {
    FUZZ_CHECK(load.outcome == roster::Load::kKeptAside && load.keptAs == "Damaged roster 1" && load.keepError.empty());
    FUZZ_CHECK(loaded.Count() == 0);
    const std::string kept = save + load.keptAs + "/";
    FUZZ_CHECK(plat::readWholeFile(kept + kPlayersFileName) == std::vector<uint8_t>(bytes.begin(), bytes.end()));
    FUZZ_CHECK(plat::readWholeFile(kept + "m0ang2.slt") == carryOver);
    FUZZ_CHECK(plat::listFiles(save).empty());
  }
  return 0;
}
