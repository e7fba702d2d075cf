// Writes the data archive format and the Bag2 image record, for the sample data and tests.
#include "tools/sample/ArchiveWriter.h"

#include <limits>

#include "platform/Files.h"

namespace sample {

namespace {

// Builds an archive in memory in two passes: the first checks the limits and adds up the sizes,
// the second writes the directory and then the members' bytes. writeArchive saves that result, and
// encodeImageRecord makes picture records that can serve as a member's bytes. Failure is an empty
// optional or false; the archive functions also give a reason, which a caller may decline with a
// null pointer.
void setError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::optional<std::vector<uint8_t>> buildArchive(std::span<const ArchiveMember> members, std::string* error) {
  if (members.size() > std::numeric_limits<uint16_t>::max()) {
    setError(error, "an archive holds at most 65535 members, not " + std::to_string(members.size()));
    return std::nullopt;
  }
  // The 6 is the u32 directory size and the u16 member count. Each member adds a length byte, its
  // name and a u32 size: a 14-letter name takes 19 bytes, making 25 with the header.
  uint64_t directorySize = 6;
  uint64_t total = 0;
  for (const ArchiveMember& member : members) {
    if (member.name.size() > std::numeric_limits<uint8_t>::max()) {
      setError(error, "member name longer than 255 bytes: " + member.name);
      return std::nullopt;
    }
    directorySize += 1 + member.name.size() + 4;
    total += member.bytes.size();
  }
  // Summed in 64 bits so the true total is compared, and the 32-bit casts below cannot cut a size
  // short.
  if (directorySize + total > std::numeric_limits<uint32_t>::max()) {
    setError(error, "the members do not fit in the 4 GB an archive can address");
    return std::nullopt;
  }

  plat::ByteWriter out;
  out.u32(static_cast<uint32_t>(directorySize));
  out.u16(static_cast<uint16_t>(members.size()));
  for (const ArchiveMember& member : members) {
    out.u8(static_cast<uint8_t>(member.name.size()));
    out.string(member.name);
    out.u32(static_cast<uint32_t>(member.bytes.size()));
  }
  // No offsets are stored, so the data must follow in directory order; a member's place is the
  // directory size plus the sizes before it.
  for (const ArchiveMember& member : members) {
    if (!member.bytes.empty()) out.bytes(member.bytes.data(), member.bytes.size());
  }
  return std::move(out.data());
}

bool writeArchive(const std::string& path, std::span<const ArchiveMember> members, std::string* error) {
  std::optional<std::vector<uint8_t>> bytes = buildArchive(members, error);
  if (!bytes) return false;
  return plat::writeFileAtomic(path, *bytes, error);
}

std::optional<std::vector<uint8_t>> encodeImageRecord(uint16_t width, uint16_t height,
                                                      std::span<const uint16_t> topDownPixels) {
  if (topDownPixels.size() != static_cast<size_t>(width) * height) return std::nullopt;
  // The record is the memory of a bottom-up 16-bit bitmap, whose rows are 32-bit aligned.
  const size_t paddedWidth = (static_cast<size_t>(width) + 1) & ~static_cast<size_t>(1);
  plat::ByteWriter out;
  // A 3 x 2 picture has rows padded to 4 pixels: 4 + 4 * 2 * 2 = 20 bytes.
  out.data().reserve(4 + paddedWidth * height * 2);
  out.u16(width);
  out.u16(height);
  // The test comes before the decrement, so the unsigned row ends at 0 and a height of 0 writes no
  // rows.
  for (size_t row = height; row-- > 0;) {
    for (size_t x = 0; x < width; ++x) out.u16(topDownPixels[row * width + x]);
    if (paddedWidth != width) out.u16(0);
  }
  return std::move(out.data());
}

}  // namespace sample
