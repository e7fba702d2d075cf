// Reading a picture's record from the image archive.
#include "base/ImageRecord.h"

#include <cstring>

#include "base/Baggage.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace {

// A path outside the image archive's folder names its member after this marker.
constexpr char kBaggageMarker[] = "\\Baggage\\";
constexpr size_t kBaggageMarkerLength = sizeof kBaggageMarker - 1;

}  // namespace

bool ReadImageRecord(const std::string& path, ImageRecord& out) {
  // Mended: the name was taken after the path's first "\Baggage\", so a game installed below
  // another folder of that name found no picture; it is taken after the archive's own folder.
  std::string name;
  if (auto relative = Bag2MemberName(path)) {
    name = std::move(*relative);
  } else {
    // Kept quirk: outside that folder the (case-sensitive) marker names the member, or else the
    // path's ninth character on; a path shorter than that names nothing.
    const size_t at = path.find(kBaggageMarker);
    const size_t from = at != std::string::npos ? at + kBaggageMarkerLength : kBaggageMarkerLength - 1;
    if (from < path.size()) name = path.substr(from);
  }
  std::vector<uint8_t> record;
  if (!ReadBag2Member(name, record)) {
    plat::debugOutput(path + " file not found in slt baggage.\n");
    return false;
  }
  plat::ByteReader reader(record);
  const uint16_t w = reader.u16();
  const uint16_t h = reader.u16();
  if (reader.failed()) {
    plat::debugOutput(path + ": image record of " + std::to_string(record.size()) +
                      " bytes is too short for its size.\n");
    return false;
  }
  // Mended: a short record created the image and filled it partly; now it is refused before
  // anything is touched, so a bad archive cannot cost the picture the caller held.
  const uint64_t needed = ((static_cast<uint64_t>(w) + 1) & ~uint64_t{1}) * h * 2;
  if (reader.remaining() < needed) {
    plat::debugOutput(path + ": image record of " + std::to_string(w) + " x " + std::to_string(h) + " pixels needs " +
                      std::to_string(needed) + " bytes of pixels but holds " + std::to_string(reader.remaining()) +
                      ".\n");
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<size_t>(needed / 2), 0);
  if (needed != 0) std::memcpy(out.pixels.data(), reader.rest().data(), static_cast<size_t>(needed));
  return true;
}
