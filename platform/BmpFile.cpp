// BMP files: reading any depth into RGB565 pictures, and writing 24- and 16-bit ones.
#include "platform/BmpFile.h"

#include <bit>
#include <initializer_list>
#include <limits>

#include "platform/Files.h"

namespace plat {

namespace {

// The constant false result lets a check report and leave in one statement, "return fail(...)". A
// caller that passed no error string loses the message and nothing else.
bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// Takes unsigned values only. A width or height that may still be negative goes through
// std::to_string instead, since here it would print as a huge number.
std::string num(uint64_t v) { return std::to_string(v); }

// One colour channel of a packed pixel: a run of set bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Scales the channel to 0..255. Below 8 bits it rounds to nearest: a 5-bit 16 gives (16 * 255 +
  // 15) / 31 = 132, and 31 gives 255. From 8 bits up it keeps the top eight. The channel must have
  // at least one bit, or max is 0 and the division fails; makeChannel ensures that by refusing an
  // empty mask.
  uint8_t expand(uint32_t pixel) const {
    uint64_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    uint64_t max = (uint64_t{1} << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// On false, out keeps what it held.
bool makeChannel(uint32_t mask, int depth, Channel& out) {
  if (mask == 0) return false;
  // A 32-bit mask cannot exceed its pixel, and shifting a 32-bit value by 32 is undefined, so the
  // test is for smaller depths only.
  if (depth < 32 && (mask >> depth) != 0) return false;
  int shift = std::countr_zero(mask);
  uint32_t run = mask >> shift;
  // Adding 1 to an unbroken run carries past all of its bits: 0x07E0 shifts down to 0x3F, and 0x3F
  // & 0x40 is 0. A mask of 0x0A shifts to 5, and 5 & 6 leaves 4, so it is refused.
  if ((run & (run + 1)) != 0) return false;  // not one contiguous run
  out = {mask, shift, std::popcount(mask)};
  return true;
}

const char* compressionName(uint32_t c) {
  switch (c) {
    case 1: return " (RLE8)";
    case 2: return " (RLE4)";
    case 4: return " (JPEG)";
    case 5: return " (PNG)";
    case 6: return " (alpha bit fields)";
    default: return "";
  }
}

}  // namespace

// All checks come before the first pixel is stored, and the picture is built in a local object, so
// a refused file leaves out as it was.
bool decodeBmp(std::span<const uint8_t> bytes, BmpImage& out, std::string* error) {
  const uint64_t size = bytes.size();
  // 18 bytes are the 14-byte file header and the 4-byte size that opens the information header,
  // which is all that is read before the header's kind is known.
  if (size < 18) return fail(error, "too short for a BMP (" + num(size) + " bytes)");
  ByteReader r(bytes);
  if (r.u8() != 'B' || r.u8() != 'M') return fail(error, "not a BMP: it does not start with \"BM\"");
  const uint32_t fileSize = r.u32();
  r.skip(4);
  const uint32_t offBits = r.u32();
  const uint32_t headerSize = r.u32();
  // A size of 0 passes as "not given", and bytes after the stated end are tolerated. Only a file
  // shorter than it claims is refused.
  if (fileSize != 0 && fileSize > size)
    return fail(error, "the file header gives " + num(fileSize) + " bytes but the file holds " + num(size));
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    return fail(error, "an information header of " + num(headerSize) + " bytes is not a BMP format this reader knows");
  if (14 + uint64_t{headerSize} > size) return fail(error, "the information header runs past the end of the file");

  const bool core = headerSize == 12;
  int64_t width = 0, height = 0;
  uint32_t planes = 0, bits = 0, compression = 0, sizeImage = 0, colorsUsed = 0;
  // The 12-byte header has unsigned 16-bit dimensions, so its rows cannot be top-down. The fields
  // it lacks stay 0, which later reads as uncompressed with a full colour table.
  if (core) {
    width = r.u16();
    height = r.u16();
    planes = r.u16();
    bits = r.u16();
  } else {
    width = r.i32();
    height = r.i32();
    planes = r.u16();
    bits = r.u16();
    compression = r.u32();
    sizeImage = r.u32();
    r.skip(8);
    colorsUsed = r.u32();
    r.skip(4);
  }
  if (r.failed()) return fail(error, "the information header runs past the end of the file");
  if (planes != 1) return fail(error, "a plane count of " + num(planes) + " (it must be 1)");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(error, num(bits) + " bits per pixel is not a BMP depth");
  if (width <= 0) return fail(error, "a width of " + std::to_string(width) + " pixels");
  if (width > kBmpMaxDimension)
    return fail(error, "a width of " + num(width) + " pixels, more than " + num(kBmpMaxDimension));
  if (height == 0) return fail(error, "a height of 0 rows");
  const bool topDown = height < 0;
  // Held in 64 bits, so negating the lowest 32-bit height does not overflow.
  const int64_t rows = topDown ? -height : height;
  if (rows > kBmpMaxDimension)
    return fail(error, "a height of " + std::to_string(height) + " rows, more than " + num(kBmpMaxDimension));
  // Mended: a file of one bit a pixel made the reader ask for sixteen bits and an index for
  // each of up to 32768 x 32768 pixels at once.
  if (width * rows > kBmpMostPixels)
    return fail(error, num(width) + " x " + num(rows) + " pixels, more than the " + num(kBmpMostPixels) +
                           " of the largest picture read");
  if (compression == 3) {
    if (bits != 16 && bits != 32) return fail(error, "bit-field compression with " + num(bits) + " bits per pixel");
  } else if (compression != 0) {
    return fail(error, "compression " + num(compression) + compressionName(compression) + " is not supported");
  }

  // The channel masks: after a 40-byte header, or inside the longer ones.
  Channel red, green, blue;
  // The table follows the header directly, except where a 40-byte header is followed by masks,
  // which push it 12 bytes on.
  uint64_t tableStart = 14 + uint64_t{headerSize};
  if (compression == 3) {
    // Offset 54 serves both layouts: it is the first byte after a 40-byte header, and in a longer
    // header it is where the fields beyond the first 40 bytes begin.
    uint64_t maskAt = 14 + 40;
    if (headerSize == 40) {
      tableStart += 12;
      if (tableStart > size) return fail(error, "the channel masks run past the end of the file");
    }
    r.seek(maskAt);
    // Braced initialisers run left to right, so the three reads land in file order: red, green,
    // blue.
    uint32_t m[3] = {r.u32(), r.u32(), r.u32()};
    if (r.failed()) return fail(error, "the channel masks run past the end of the file");
    // Each mask must be a valid channel at this depth and no two may share a bit. expand depends
    // on the first condition.
    if (!makeChannel(m[0], static_cast<int>(bits), red) || !makeChannel(m[1], static_cast<int>(bits), green) ||
        !makeChannel(m[2], static_cast<int>(bits), blue) || (m[0] & m[1]) != 0 || (m[0] & m[2]) != 0 ||
        (m[1] & m[2]) != 0)
      return fail(error, "the channel masks are not three separate runs of bits within the pixel");
  } else if (bits == 16) {
    makeChannel(0x7C00, 16, red);
    makeChannel(0x03E0, 16, green);
    makeChannel(0x001F, 16, blue);
  } else if (bits == 32) {
    makeChannel(0xFF0000, 32, red);
    makeChannel(0x00FF00, 32, green);
    makeChannel(0x0000FF, 32, blue);
  }

  // The colour table: 2^bits entries unless the header names fewer; deeper files may carry
  // one too, which is skipped but must still be there.
  uint64_t entries = colorsUsed;
  if (bits <= 8) {
    if (entries == 0) entries = uint64_t{1} << bits;
    if (entries > (uint64_t{1} << bits))
      return fail(error, "a colour table of " + num(entries) + " entries for " + num(bits) + " bits per pixel");
  }
  // Entries are three bytes after the 12-byte header, and four after the others, where the fourth
  // byte is not used.
  const uint64_t entrySize = core ? 3 : 4;
  const uint64_t tableEnd = tableStart + entries * entrySize;
  if (tableEnd > size)
    return fail(error, "the colour table of " + num(entries) + " entries runs past the end of the file");
  if (offBits > size) return fail(error, "the pixel data offset " + num(offBits) + " lies past the end of the file");
  // A gap between the table and the pixels is allowed; an overlap is not.
  if (offBits < tableEnd)
    return fail(error, "the pixel data offset " + num(offBits) + " lies inside the headers or the colour table");

  // Rows are padded to whole groups of 32 bits. Five pixels of 24 bits are 120 bits: (120 + 31) /
  // 32 = 4 groups, so 16 bytes.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(rows);
  // The subtraction cannot wrap, because offBits was checked against size above. This test is what
  // lets the pixel loop read its rows without bounds checks.
  if (imageBytes > size - offBits)
    return fail(error, "the pixels need " + num(imageBytes) + " bytes from offset " + num(offBits) +
                           " but the file holds " + num(size));
  // The stated size is only checked, and 0 passes. The rows are read by the size computed from
  // width and depth.
  if (sizeImage > size - offBits)
    return fail(error, "the information header gives " + num(sizeImage) + " bytes of pixels from offset " +
                           num(offBits) + " but the file holds " + num(size));

  BmpImage img;
  img.width = static_cast<int32_t>(width);
  img.height = static_cast<int32_t>(rows);
  img.bitsPerPixel = static_cast<uint16_t>(bits);
  img.storedTopDown = topDown;
  img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
  std::vector<uint16_t> lookup;
  if (bits <= 8) {
    img.palette.resize(entries);
    // The lookup has 256 entries whatever the depth, so an 8-bit index from the file stays inside
    // it even when the palette is shorter.
    lookup.assign(256, 0);  // indices past the table read as black
    for (uint64_t i = 0; i < entries; ++i) {
      const uint8_t* e = bytes.data() + tableStart + i * entrySize;
      // The file stores blue first, hence the reversed order.
      img.palette[i] = {e[2], e[1], e[0]};
      lookup[i] = rgb565(e[2], e[1], e[0]);
    }
    img.indices.resize(img.pixels.size());
  }
  // Pixels already in 5-6-5 are copied bit for bit, with no trip through 8-bit channels. This is
  // the layout encodeBmp16 writes.
  const bool exact565 = bits == 16 && red.mask == 0xF800 && green.mask == 0x07E0 && blue.mask == 0x001F;
  for (int64_t fileRow = 0; fileRow < rows; ++fileRow) {
    const uint8_t* src = bytes.data() + offBits + static_cast<uint64_t>(fileRow) * rowBytes;
    // A bottom-up file begins with the picture's last row: of 10 rows, file row 0 goes to y = 9.
    const int64_t y = topDown ? fileRow : rows - 1 - fileRow;
    uint16_t* dst = img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* idx = bits <= 8 ? img.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width) : nullptr;
    for (int64_t x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          // The first pixel sits in the highest bits of its byte.
          const uint64_t bit = static_cast<uint64_t>(x) * bits;
          // For 4 bits and x = 3, bit is 12: byte 1, shifted by 8 - 4 - 4 = 0, so the low half.
          // For 1 bit and x = 10, it is byte 1 shifted by 5.
          const uint8_t i = static_cast<uint8_t>((src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
          // The file's own index is kept, so it can lie at or past palette.size(). Code that looks
          // it up in the palette must check that.
          idx[x] = i;
          dst[x] = lookup[i];
          break;
        }
        case 16: {
          // Built from single bytes, low one first, so the result does not depend on the host's
          // byte order.
          const uint32_t p = static_cast<uint32_t>(src[2 * x]) | (static_cast<uint32_t>(src[2 * x + 1]) << 8);
          dst[x] = exact565 ? static_cast<uint16_t>(p) : rgb565(red.expand(p), green.expand(p), blue.expand(p));
          break;
        }
        case 24:
          dst[x] = rgb565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        // Only 32 bits arrive here, the other depths having been refused or handled above.
        default: {
          const uint8_t* q = src + 4 * x;
          const uint32_t p = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) |
                             (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[3]) << 24);
          dst[x] = rgb565(red.expand(p), green.expand(p), blue.expand(p));
          break;
        }
      }
    }
  }
  out = std::move(img);
  return true;
}

bool readBmp(std::string_view path, BmpImage& out, std::string* error) {
  auto native = resolvePath(path);
  if (!native) return fail(error, std::string(path) + ": no such file");
  auto bytes = readWholeFile(*native);
  if (!bytes) return fail(error, std::string(path) + ": cannot be read");
  // A separate string catches the reason even when the caller wants none, so that the path can be
  // put in front of it.
  std::string why;
  if (!decodeBmp(*bytes, out, &why)) return fail(error, std::string(path) + ": " + why);
  return true;
}

namespace {

// The file and info headers of a bottom-up BMP; masks follow the header when given.
uint32_t writeBmpHeaders(ByteWriter& out, const PixelView& picture, uint16_t bitCount, uint32_t compression,
                         std::initializer_list<uint32_t> masks) {
  // Rounds up to a multiple of four: three pixels of 24 bits take 9 bytes and (9 + 3) & ~3 = 12.
  // The result is returned so that the encoders pad their rows to the length the header promises.
  const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * (bitCount / 8) + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  // 54 without masks, 66 with three of them. The masks must be written straight after the 40-byte
  // header, where decodeBmp looks for them.
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(masks.size());
  out.u8('B');
  out.u8('M');
  out.u32(offset + imageBytes);
  out.u32(0);
  out.u32(offset);
  out.u32(40);
  out.i32(picture.width);
  // A positive height declares the rows bottom-up, so the encoders must write the last row first.
  out.i32(picture.height);
  out.u16(1);
  out.u16(bitCount);
  out.u32(compression);
  out.u32(imageBytes);
  out.u32(2835);
  out.u32(2835);
  out.u32(0);
  out.u32(0);
  for (uint32_t mask : masks) out.u32(mask);
  return rowBytes;
}

}  // namespace

std::vector<uint8_t> encodeBmp24(const PixelView& picture) {
  ByteWriter out;
  const uint32_t rowBytes = writeBmpHeaders(out, picture, 24, 0, {});
  for (int32_t y = picture.height - 1; y >= 0; --y) {
    const uint16_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) {
      uint16_t p = row[x];
      // Scaled so that 0 stays 0 and 31 becomes 255, rounding down: 16 gives 131. Dropping the low
      // three bits (two for green) gives the original channel value back.
      uint8_t r = static_cast<uint8_t>(((p >> 11) & 0x1F) * 255 / 31);
      uint8_t g = static_cast<uint8_t>(((p >> 5) & 0x3F) * 255 / 63);
      uint8_t b = static_cast<uint8_t>((p & 0x1F) * 255 / 31);
      out.u8(b);
      out.u8(g);
      out.u8(r);
    }
    // Zero bytes fill the row up to rowBytes. Without them, later rows would start at the wrong
    // offset.
    for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < rowBytes; ++pad) out.u8(0);
  }
  return std::move(out.data());
}

bool writeBmp24(std::string_view path, const PixelView& picture) {
  auto bytes = encodeBmp24(picture);
  return writeFileAtomic(path, bytes);
}

}  // namespace plat

namespace plat {

// Compression 3 and the three masks are needed here: a 16-bit file without them is read as 5-5-5,
// which would shift red and green.
std::vector<uint8_t> encodeBmp16(const PixelView& picture) {
  ByteWriter out;
  const uint32_t rowBytes = writeBmpHeaders(out, picture, 16, 3, {0xF800, 0x07E0, 0x001F});  // bit fields
  for (int32_t y = picture.height - 1; y >= 0; --y) {
    const uint16_t* row = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) out.u16(row[x]);
    // An odd width leaves two bytes to fill; an even one leaves none.
    for (uint32_t pad = static_cast<uint32_t>(picture.width) * 2; pad < rowBytes; ++pad) out.u8(0);
  }
  return std::move(out.data());
}

// The whole file is built in memory before writeFileAtomic is called, whose result is passed on.
bool writeBmp16(std::string_view path, const PixelView& picture) {
  auto bytes = encodeBmp16(picture);
  return writeFileAtomic(path, bytes);
}

}  // namespace plat
