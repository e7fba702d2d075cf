// Writing pictures as BMP files, for tests and the sample-data generator.
#include "platform/BmpFile.h"

#include "platform/Files.h"

namespace plat {

std::vector<uint8_t> encodeBmp24(const PixelView& picture) {
  ByteWriter out;
  const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  out.u8('B');
  out.u8('M');
  out.u32(54 + imageBytes);
  out.u32(0);
  out.u32(54);
  out.u32(40);
  out.i32(picture.width);
  out.i32(picture.height);
  out.u16(1);
  out.u16(24);
  out.u32(0);
  out.u32(imageBytes);
  out.u32(2835);
  out.u32(2835);
  out.u32(0);
  out.u32(0);
  for (int32_t y = picture.height - 1; y >= 0; --y) {
    const uint16_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) {
      uint16_t p = row[x];
      uint8_t r = static_cast<uint8_t>(((p >> 11) & 0x1F) * 255 / 31);
      uint8_t g = static_cast<uint8_t>(((p >> 5) & 0x3F) * 255 / 63);
      uint8_t b = static_cast<uint8_t>((p & 0x1F) * 255 / 31);
      out.u8(b);
      out.u8(g);
      out.u8(r);
    }
    for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < rowBytes; ++pad) out.u8(0);
  }
  return std::move(out.data());
}

bool writeBmp24(std::string_view path, const PixelView& picture) {
  auto bytes = encodeBmp24(picture);
  return writeFileAtomic(path, bytes);
}

}  // namespace plat
