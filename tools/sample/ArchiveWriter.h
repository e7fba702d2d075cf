// Writes the data archive format and the Bag2 image record, for the sample data and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sample {

struct ArchiveMember {
  std::string name;  // relative to the data folder, with backslashes: "Sea\wave01.bmp"
  std::vector<uint8_t> bytes;
};

// The bytes of an archive holding the members in the given order. Nothing (and a reason) when
// the format cannot hold them: a name over 255 bytes, more than 65535 members, or more than
// 4 GB in all.
std::optional<std::vector<uint8_t>> buildArchive(std::span<const ArchiveMember> members, std::string* error = nullptr);
// buildArchive, saved with an atomic write.
bool writeArchive(const std::string& path, std::span<const ArchiveMember> members, std::string* error = nullptr);

// The image record of a top-down RGB565 picture: u16 width, u16 height, then the rows bottom
// row first, each padded with black to an even pixel count. Nothing when the pixel count is
// not width x height.
std::optional<std::vector<uint8_t>> encodeImageRecord(uint16_t width, uint16_t height,
                                                      std::span<const uint16_t> topDownPixels);

}  // namespace sample
