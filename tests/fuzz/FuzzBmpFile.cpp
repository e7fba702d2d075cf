// Fuzz target: a BMP file of any depth and header, decoded in memory and loaded from disk into an
// image as the game's own pictures are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/Dib.h"
#include "platform/BmpFile.h"
#include "platform/Surface.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A decoded picture holds what its header promised, every index within the byte it came from.
void CheckTheDecodedPicture(const plat::BmpImage& image) {
  FUZZ_CHECK(image.width > 0 && image.width <= plat::kBmpMaxDimension);
  FUZZ_CHECK(image.height > 0 && image.height <= plat::kBmpMaxDimension);
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  FUZZ_CHECK(image.pixels.size() == pixels);
  if (image.bitsPerPixel > 8) {
    FUZZ_CHECK(image.palette.empty() && image.indices.empty());
    return;
  }
  FUZZ_CHECK(image.indices.size() == pixels);
  FUZZ_CHECK(image.palette.size() <= (size_t{1} << image.bitsPerPixel));
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t index = image.indices[i];
    FUZZ_CHECK(index < (1u << image.bitsPerPixel));
    // An index past the colour table reads as black.
    const plat::BmpColour c = index < image.palette.size() ? image.palette[index] : plat::BmpColour{};
    FUZZ_CHECK(image.pixels[i] == (index < image.palette.size() ? plat::rgb565(c.red, c.green, c.blue) : 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::BmpImage image;
  image.width = 7;  // a refusal leaves what the caller held
  std::string error;
  const bool decoded = plat::decodeBmp(fuzz::Bytes(data, size), image, &error);
  if (decoded) {
    FUZZ_CHECK(error.empty());
    CheckTheDecodedPicture(image);
  } else {
    FUZZ_CHECK(!error.empty() && image.width == 7 && image.pixels.empty());
  }

  CDib picture;
  FUZZ_CHECK(picture.Create(2, -2));
  picture.FillRect(0, 0, 2, 2, 10, 20, 30);
  const uint16_t held = *picture.GetPixelAddress(1, 1);
  const std::string path = fuzz::WriteScratch("picture.bmp", fuzz::Bytes(data, size));
  if (!picture.LoadFromFile(path)) {
    FUZZ_CHECK(picture.width() == 2 && picture.height() == -2 && *picture.GetPixelAddress(1, 1) == held);
    return 0;
  }
  FUZZ_CHECK(decoded);
  FUZZ_CHECK(picture.width() == static_cast<uint32_t>(image.width) && picture.rows() == static_cast<uint32_t>(image.height));
  for (int32_t y = 0; y < image.height; ++y)
    FUZZ_CHECK(std::memcmp(picture.GetPixelAddress(0, y), image.pixels.data() + static_cast<size_t>(y) * image.width,
                           static_cast<size_t>(image.width) * 2) == 0);
  return 0;
}
