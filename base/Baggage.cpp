// The two data archives, Bag1 (text tables) and Bag2 (images): directory, lookup and reads.
#include "base/Baggage.h"

#include <limits>
#include <utility>

#include "platform/System.h"

namespace {

// The file layout: u32 data start, u16 count, then per member u8 name length, the name and a
// u32 size; the members follow from data start on, without gaps, in directory order.
constexpr uint64_t kHeaderSize = 6;
constexpr uint64_t kSmallestEntrySize = 1 + 4;  // an empty name

// Changes only the 26 ASCII capitals and passes other bytes through, so matching does not depend
// on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first, so one index serves both strings.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Sequential little-endian reads from the start of a file that never ask for a byte past its
// length.
class DirectoryReader {
 public:
  // Positions are counted from 0 whatever the file's own position is, so the file must stand at
  // its start when the reader is made.
  explicit DirectoryReader(plat::File& file) : file_(file) {}

  bool Bytes(void* out, uint64_t n) {
    // position_ grows only after this check has passed, so it never exceeds the file's length and
    // the unsigned subtraction cannot wrap.
    if (n > file_.size() - position_) return false;
    if (n > 0 && file_.read(out, static_cast<size_t>(n)) != n) return false;
    position_ += n;
    return true;
  }
  bool U8(uint8_t& value) { return Bytes(&value, 1); }
  bool U16(uint16_t& value) {
    uint8_t b[2];
    if (!Bytes(b, sizeof b)) return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool U32(uint32_t& value) {
    uint8_t b[4];
    if (!Bytes(b, sizeof b)) return false;
    // Each byte is widened before its shift: a top byte of 0x80 or more, shifted by 24 as a plain
    // int, would not fit.
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
            static_cast<uint32_t>(b[3]) << 24;
    return true;
  }
  uint64_t Position() const { return position_; }

 private:
  plat::File& file_;
  uint64_t position_ = 0;
};

// Reads the directory of an open file into directory and dataStart; on failure says why in
// problem. Mended: sizes were trusted; now every member must lie wholly inside the file.
bool ReadDirectory(plat::File& file, CBaggageArchive::LengthCheck check, CStructStorageHeader& directory,
                   uint32_t& dataStart, std::string& problem) {
  const uint64_t fileSize = file.size();
  if (!file.seek(0)) {
    problem = "cannot be read";
    return false;
  }
  DirectoryReader reader(file);
  uint16_t count = 0;
  if (!reader.U32(dataStart) || !reader.U16(count)) {
    problem = "is too short for an archive header (" + std::to_string(fileSize) + " bytes)";
    return false;
  }
  // A data start equal to the file's length passes, as in an archive that has no members or only
  // empty ones.
  if (dataStart > fileSize) {
    problem = "says its data starts at " + std::to_string(dataStart) + ", past its end at " + std::to_string(fileSize);
    return false;
  }
  // The header has been read by now, so the file has at least 6 bytes and the subtraction cannot
  // wrap. A 21-byte file leaves 15 bytes, room for three entries of 5; a count of 4 needs 20 and
  // is refused. Testing this first also bounds the reserve below.
  if (count * kSmallestEntrySize > fileSize - kHeaderSize) {
    problem = "lists " + std::to_string(count) + " members, more than its " + std::to_string(fileSize) + " bytes can hold";
    return false;
  }

  directory.entries.reserve(count);
  // Offsets are not stored in the file but summed from the sizes: with data start 100 and sizes
  // 30, 0 and 50, the members begin at 100, 130 and 130, and the last ends at 180.
  uint64_t offset = dataStart;
  for (uint32_t i = 0; i < count; ++i) {
    CStructStorageHeaderEntry entry;
    uint8_t nameLength = 0;
    uint32_t size = 0;
    bool whole = reader.U8(nameLength);
    if (whole) {
      entry.name.resize(nameLength);
      whole = reader.Bytes(entry.name.data(), nameLength) && reader.U32(size);
    }
    if (!whole) {
      problem = "ends inside directory entry " + std::to_string(i + 1) + " of " + std::to_string(count);
      return false;
    }
    // The sum is taken in 64 bits, so a huge size cannot wrap round to a small end. The 32-bit
    // limit keeps the cast of the offset below lossless.
    const uint64_t end = offset + size;
    if (end > fileSize || end > std::numeric_limits<uint32_t>::max()) {
      problem = "member \"" + entry.name + "\" (" + std::to_string(size) + " bytes at " + std::to_string(offset) +
                ") runs past the end of the file at " + std::to_string(fileSize);
      return false;
    }
    entry.offset = static_cast<uint32_t>(offset);
    entry.size = size;
    directory.entries.push_back(std::move(entry));
    offset = end;
  }

  // The position includes the 6 header bytes: a single entry with a three-letter name takes 1 + 3
  // + 4 more, so the data must start at 14.
  if (check == CBaggageArchive::LengthCheck::kDirectoryEndsAtDataStart && reader.Position() != dataStart) {
    problem = "has a directory of " + std::to_string(reader.Position()) + " bytes but says its data starts at " +
              std::to_string(dataStart);
    return false;
  }
  return true;
}

bool OpenAndReport(CBaggageArchive& archive, const std::string& path, CBaggageArchive::LengthCheck check) {
  if (archive.Open(path, check)) return true;
  plat::debugOutput(archive.Error() + "\n");
  return false;
}

void ReportNotFound(const std::string& memberName) {
  plat::debugOutput(memberName + " file not found in slt baggage.\n");
}

}  // namespace

// A linear search in directory order, so the first of two equal names wins. The result points into
// entries and is valid only until that vector changes, as it does on a successful Open or on
// Close.
const CStructStorageHeaderEntry* CStructStorageHeader::Find(std::string_view name) const {
  for (const CStructStorageHeaderEntry& entry : entries) {
    if (EqualsIgnoringAsciiCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

bool CBaggageArchive::Open(const std::string& path, LengthCheck check) {
  // Everything is read into locals first, so a refused file leaves the archive as it was.
  plat::File file;
  if (!file.open(path)) {
    error_ = "Archive " + path + " cannot be opened";
    return false;
  }
  CStructStorageHeader directory;
  uint32_t dataStart = 0;
  std::string problem;
  if (!ReadDirectory(file, check, directory, dataStart, problem)) {
    error_ = "Archive " + file.path() + " " + problem;
    return false;
  }
  // Nothing can refuse the archive from here on, so file, directory and data start are replaced
  // together and keep describing the same archive.
  file_ = std::move(file);
  directory_ = std::move(directory);
  dataStart_ = dataStart;
  error_.clear();
  return true;
}

// With the directory emptied, Seek and ReadMember fail at the lookup and never reach the closed
// file. The last error text stays.
void CBaggageArchive::Close() {
  file_.close();
  directory_.entries.clear();
  dataStart_ = 0;
}

// The archive keeps ownership of the returned file. Nothing marks the member's end there, so the
// caller has to limit its reading by the entry's size.
plat::File* CBaggageArchive::Seek(std::string_view name) {
  const CStructStorageHeaderEntry* entry = Find(name);
  if (entry == nullptr || !file_.seek(entry->offset)) return nullptr;
  return &file_;
}

// Fills a local buffer first, so out is untouched on failure. An empty member succeeds with an
// empty out. The shared file's position moves, which disturbs a caller still reading after Seek.
bool CBaggageArchive::ReadMember(std::string_view name, std::vector<uint8_t>& out) {
  const CStructStorageHeaderEntry* entry = Find(name);
  if (entry == nullptr || !file_.seek(entry->offset)) return false;
  std::vector<uint8_t> bytes(entry->size);
  if (!bytes.empty() && file_.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  out = std::move(bytes);
  return true;
}

namespace {
// Each thread starts with null here and does not inherit the archives of the thread that created
// it.
thread_local BaggageArchives* tArchives = nullptr;
}  // namespace

BaggageArchives* CurrentArchives() { return tArchives; }

// The former pointer is saved before it is overwritten, so scopes can nest. They must end in
// reverse order on the same thread, and the archives must outlive the scope.
ScopedArchives::ScopedArchives(BaggageArchives& archives) : previous_(tArchives) { tArchives = &archives; }
ScopedArchives::~ScopedArchives() { tArchives = previous_; }

bool OpenBag2Archive(const std::string& dataFolderWithTrailingSeparator) {
  if (tArchives == nullptr) return false;
  if (!OpenAndReport(tArchives->bag2, dataFolderWithTrailingSeparator + "Bag2.slt",
                     CBaggageArchive::LengthCheck::kDirectoryEndsAtDataStart))
    return false;
  // Set only after a successful open: a refused one keeps the former archive, and the folder must
  // go on matching it.
  tArchives->bag2Folder = dataFolderWithTrailingSeparator;
  return true;
}

bool OpenBaggage(const std::string& dataFolder) {
  if (tArchives == nullptr) return false;
  return OpenAndReport(tArchives->bag1, dataFolder + "Bag1.slt", CBaggageArchive::LengthCheck::kNone);
}

bool IsBag1Open() { return tArchives != nullptr && tArchives->bag1.IsOpen(); }
bool IsBag2Open() { return tArchives != nullptr && tArchives->bag2.IsOpen(); }

// No current archives, an unknown name and a failed seek all give the same null and the same
// message.
plat::File* FindBaggageFile(const std::string& memberName) {
  plat::File* file = tArchives != nullptr ? tArchives->bag1.Seek(memberName) : nullptr;
  if (file == nullptr) ReportNotFound(memberName);
  return file;
}

// An empty member also gives 0, but without the message.
int64_t GetBaggageFileSize(const std::string& memberName) {
  const CStructStorageHeaderEntry* entry = tArchives != nullptr ? tArchives->bag1.Find(memberName) : nullptr;
  if (entry == nullptr) {
    ReportNotFound(memberName);
    return 0;
  }
  // Mended: the last member's size was -1 (there was no next offset); the stored size serves.
  return entry->size;
}

std::optional<std::string> Bag2MemberName(std::string_view path) {
  if (tArchives == nullptr) return std::nullopt;
  const std::string& folder = tArchives->bag2Folder;
  // An empty folder would be a prefix of every path, so it matches none. The length test keeps
  // path[i] in range in the loop.
  if (!tArchives->bag2.IsOpen() || folder.empty() || path.size() < folder.size()) return std::nullopt;
  for (size_t i = 0; i < folder.size(); ++i) {
    const bool bothSeparators = (path[i] == '/' || path[i] == '\\') && (folder[i] == '/' || folder[i] == '\\');
    if (!bothSeparators && LowerAscii(path[i]) != LowerAscii(folder[i])) return std::nullopt;
  }
  // With folder "C:\Game\", the path "c:/game/Pics\a.bmp" gives "Pics\a.bmp". Separators in this
  // rest matter, because Find compares them exactly. A path equal to the folder gives an empty
  // name, not nothing.
  return std::string(path.substr(folder.size()));
}

bool ReadBag1Member(const std::string& name, std::vector<uint8_t>& out) {
  return tArchives != nullptr && tArchives->bag1.ReadMember(name, out);
}

bool ReadBag2Member(const std::string& name, std::vector<uint8_t>& out) {
  return tArchives != nullptr && tArchives->bag2.ReadMember(name, out);
}
