// Fuzz target: an image record of the image archive (u16 width, u16 height, then bottom-up RGB565
// rows of an even pixel count), loaded by day and dimmed for night.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/Dib.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// What the caller held before the load: a small top-down picture of known pixels.
void MakeHeldPicture(CDib& picture) {
  FUZZ_CHECK(picture.Create(3, -2));
  picture.FillRect(0, 0, 3, 2, 200, 40, 90);
}

bool IsHeldPicture(const CDib& picture) {
  CDib held;
  MakeHeldPicture(held);
  return picture.width() == 3 && picture.height() == -2 &&
         std::memcmp(picture.bits(), held.bits(), held.imageBytes()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::OpenImageArchiveHolding(fuzz::Bytes(data, size));
  plat::ByteReader header(fuzz::Bytes(data, size));
  const uint16_t width = header.u16();
  const uint16_t height = header.u16();

  for (bool night : {false, true}) {
    CDib picture;
    MakeHeldPicture(picture);
    if (!picture.LoadFromBaggage(path, night)) {
      FUZZ_CHECK(IsHeldPicture(picture));
      continue;
    }
    FUZZ_CHECK(header.ok());
    FUZZ_CHECK(picture.width() == width && picture.height() == height);
    FUZZ_CHECK(picture.imageBytes() <= size - 4);
    if (!night) FUZZ_CHECK(std::memcmp(picture.bits(), data + 4, picture.imageBytes()) == 0);
    // What the game does with a loaded picture reads only its own pixels.
    CDib mask, mirrored, corner;
    FUZZ_CHECK(picture.CreateMask(mask, 0x0000FF00));
    FUZZ_CHECK(picture.CreateMirrored(mirrored));
    FUZZ_CHECK(corner.Create(8, 8));
    picture.CopyTo(corner, std::min<uint32_t>(width, 8), std::min<uint32_t>(height, 8), 0, 0, 0, 0);
  }
  return 0;
}
