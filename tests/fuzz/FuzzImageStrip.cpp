// Fuzz target: an image record loaded into an image list, as a strip of one to four frames and
// as a single frame, by day and dimmed for night.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The frame size of a list made for a record that holds its pixels; other records are offered
// to a small list, which must refuse them. A list is never larger than twice the record.
constexpr uint32_t kSmallFrame = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::OpenImageArchiveHolding(fuzz::Bytes(data, size));
  plat::ByteReader header(fuzz::Bytes(data, size));
  const uint32_t width = header.u16();
  const uint32_t height = header.u16();
  const uint64_t pixelBytes = ((uint64_t{width} + 1) & ~uint64_t{1}) * height * 2;
  const bool whole = header.ok() && width > 0 && height > 0 && header.remaining() >= pixelBytes;

  for (uint32_t frames = 1; frames <= 4; ++frames) {
    const bool sized = whole && width % frames == 0;
    const uint32_t frameWidth = sized ? width / frames : kSmallFrame;
    const uint32_t frameHeight = sized ? height : kSmallFrame;
    CImagelistDib list;
    FUZZ_CHECK(list.Create(frameWidth, frameHeight, frames + 1));
    const bool fits = whole && width == frameWidth * frames && height == frameHeight;
    const bool night = frames % 2 == 0;
    FUZZ_CHECK(list.AddStripFromFile(path, frames, night) == fits);
    FUZZ_CHECK(list.GetFrameCount() == (fits ? frames : 0));
    for (uint32_t i = 0; i < list.GetFrameCount(); ++i) {
      const uint16_t* corner = list.GetFramePixelAddress(i, frameWidth - 1, frameHeight - 1);
      FUZZ_CHECK(corner != nullptr);
      // The record's rows are bottom-up: the frame's bottom-right pixel is in its first row.
      uint16_t stored;
      std::memcpy(&stored, data + 4 + 2 * (uint64_t{i} * frameWidth + frameWidth - 1), 2);
      if (!night) FUZZ_CHECK(*corner == stored);
    }
    FUZZ_CHECK(list.GetFramePixelAddress(list.GetFrameCount(), 0, 0) == nullptr);

    // The whole picture as one more frame: only a list of its own size takes it.
    const uint32_t before = list.GetFrameCount();
    CDib buffer;
    const bool added = list.AddFrameFromFileWithBuffer(path, buffer, night);
    FUZZ_CHECK(added == (whole && width == frameWidth && height == frameHeight));
    FUZZ_CHECK(list.GetFrameCount() == before + (added ? 1 : 0));
    if (added) {
      CDib copy;
      FUZZ_CHECK(copy.Create(frameWidth, static_cast<int32_t>(frameHeight)));
      FUZZ_CHECK(list.CopyFrameTo(before, copy, frameWidth, frameHeight, 0, 0, 0, 0));
    }
  }
  return 0;
}
