// Fuzz target: an archive file opened as Bag1 (text tables) and as Bag2 (images): its directory,
// every member by name, and a refusal that keeps the archive that was open before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "base/Baggage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Check = CBaggageArchive::LengthCheck;

// Members looked up per input; each look-up walks the directory, so a huge one would only slow
// the run down.
constexpr size_t kMostMembersAsked = 512;

const char kKnownMember[] = "Data Files\\known.txt";

std::vector<sample::ArchiveMember> KnownMembers() { return {{kKnownMember, {'k', 'n', 'o', 'w', 'n'}}}; }

// The archive names the file's own bytes, member after member from its data start.
void CheckTheDirectory(CBaggageArchive& archive, const uint8_t* data, size_t size) {
  uint64_t offset = archive.DataStart();
  FUZZ_CHECK(offset <= size);
  const auto& entries = archive.Directory().entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CStructStorageHeaderEntry& entry = entries[i];
    FUZZ_CHECK(entry.offset == offset);
    offset += entry.size;
    FUZZ_CHECK(offset <= size);
    if (i >= kMostMembersAsked) continue;
    // A name given twice (ignoring case) finds its first entry.
    const CStructStorageHeaderEntry* found = archive.Find(entry.name);
    FUZZ_CHECK(found != nullptr && found <= &entry);
    std::vector<uint8_t> member;
    FUZZ_CHECK(archive.ReadMember(entry.name, member));
    FUZZ_CHECK(member.size() == found->size);
    FUZZ_CHECK(std::equal(member.begin(), member.end(), data + found->offset));
    FUZZ_CHECK(archive.Seek(entry.name) != nullptr);
  }
}

// The same bytes as the calling thread's two archives, through the game's own functions.
void OpenAsTheGamesArchives(const std::string& folder) {
  ProcessState& process = fuzz::Program().process();
  if (OpenBaggage(folder)) {
    const auto& entries = process.archives.bag1.Directory().entries;
    for (size_t i = 0; i < entries.size() && i < kMostMembersAsked; ++i) {
      FUZZ_CHECK(FindBaggageFile(entries[i].name) != nullptr);
      FUZZ_CHECK(GetBaggageFileSize(entries[i].name) == process.archives.bag1.Find(entries[i].name)->size);
    }
  }
  if (OpenBag2Archive(folder)) {
    const auto& entries = process.archives.bag2.Directory().entries;
    for (size_t i = 0; i < entries.size() && i < kMostMembersAsked; ++i) {
      std::vector<uint8_t> member;
      FUZZ_CHECK(ReadBag2Member(entries[i].name, member));
    }
  }
  process.archives.bag1.Close();
  process.archives.bag2.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string known = fuzz::WriteScratchArchive("known.slt", KnownMembers());
  const std::string path = fuzz::WriteScratch("Bag1.slt", fuzz::Bytes(data, size));
  fuzz::WriteScratch("Bag2.slt", fuzz::Bytes(data, size));

  for (Check check : {Check::kNone, Check::kDirectoryEndsAtDataStart}) {
    CBaggageArchive archive;
    FUZZ_CHECK(archive.Open(known, check));
    if (archive.Open(path, check)) {
      FUZZ_CHECK(archive.Error().empty());
      CheckTheDirectory(archive, data, size);
      continue;
    }
    // Refused: said why, naming the file, and the archive open before is still there.
    FUZZ_CHECK(archive.Error().find("Bag1.slt") != std::string::npos);
    FUZZ_CHECK(archive.IsOpen() && archive.Directory().entries.size() == 1);
    std::vector<uint8_t> member;
    FUZZ_CHECK(archive.ReadMember("DATA FILES\\KNOWN.TXT", member) && member == KnownMembers()[0].bytes);
  }
  OpenAsTheGamesArchives(fuzz::ScratchFolder());
  return 0;
}
