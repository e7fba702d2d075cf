// Fuzz target: the save folder's journal "players.journal", decoded from the bytes and finished
// from a save folder as a start finds it. What it decodes encodes back to the same bytes; what it
// refuses leaves the journal held before alone; finishing one never touches a file outside the
// save folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SaveJournal.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes = fuzz::Bytes(data, size);
  savejournal::Journal journal;
  journal.steps.push_back({savejournal::Step::kDelete, "held before", {}, {}});
  const savejournal::Journal before = journal;
  std::string error;
  const bool decoded = savejournal::Decode(bytes, journal, error);
  if (decoded) {
    FUZZ_CHECK(savejournal::Encode(journal) == std::vector<uint8_t>(bytes.begin(), bytes.end()));
  } else {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(journal == before);
  }

  // The save folder inside a folder whose other file no step may reach.
  const std::string root = fuzz::ScratchFolder() + "Journal/";
  const std::string save = root + "Save/";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(save);
  const std::vector<uint8_t> outside = {'k', 'e', 'e', 'p'};
  fuzz::WriteFile(root + "outside.slt", outside);
  fuzz::WriteFile(save + savejournal::kFileName, bytes);
  const savejournal::Left left = savejournal::FinishLeftJournal(save);
  FUZZ_CHECK(left.outcome == (decoded ? savejournal::Left::kFinished : savejournal::Left::kUnreadable) ||
             (decoded && left.outcome == savejournal::Left::kStopped && !left.error.empty()));
  FUZZ_CHECK(plat::readWholeFile(root + "outside.slt") == outside);
  FUZZ_CHECK(plat::listFiles(root) == std::vector<std::string>{"outside.slt"});
  if (left.outcome == savejournal::Left::kFinished) FUZZ_CHECK(!plat::resolvePath(save + savejournal::kFileName));
  return 0;
}
