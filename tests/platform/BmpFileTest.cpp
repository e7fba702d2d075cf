// The BMP reader and writers: every depth and row order, and damaged files refused safely.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/Files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A BMP put together field by field, so that any field can be made to lie.
struct BmpFields {
  // build() picks the layout from this size: 12 writes the short core header, 40 puts the masks
  // after the header, and anything longer puts them inside it and pads with zeros.
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;              // after a 40-byte header, inside longer ones
  std::vector<std::array<uint8_t, 3>> palette;  // r, g, b
  Bytes pixels;                              // the rows as stored, padding included
  // Left empty, these three are filled in by build() with values that match the bytes it writes. A
  // test sets one only to make the file lie about itself.
  std::optional<uint32_t> fileSize, offBits, sizeImage;
};

// Sets only the scalar header fields. Masks, palette and pixels stay empty, so the caller has to
// add whatever the chosen depth needs before calling build().
BmpFields fields(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0, uint32_t colorsUsed = 0,
                 uint32_t headerSize = 40) {
  BmpFields s;
  s.width = width;
  s.height = height;
  s.bits = bits;
  s.compression = compression;
  s.colorsUsed = colorsUsed;
  s.headerSize = headerSize;
  return s;
}

// Works out the sizes first, because the file header must state the pixel offset before anything
// it depends on is written. No field is checked here, so contradictory values go into the file as
// given.
Bytes build(const BmpFields& s) {
  const bool core = s.headerSize == 12;
  // Only a 40-byte header has its masks counted separately: three masks add 12 bytes, which moves
  // the pixels from offset 54 to 66. In a longer header they are already part of headerSize.
  const uint32_t masksAfter = (s.headerSize == 40) ? static_cast<uint32_t>(s.masks.size()) * 4 : 0;
  // Core files store three bytes per palette entry, later ones four, which matches the extra zero
  // written for each entry below.
  const uint32_t paletteBytes = static_cast<uint32_t>(s.palette.size()) * (core ? 3 : 4);
  // For the plain 3 x 2 picture at 24 bits this gives 14 + 40 = 54, and with 24 bytes of pixels a
  // total of 78.
  const uint32_t off = 14 + s.headerSize + masksAfter + paletteBytes;
  const uint32_t total = off + static_cast<uint32_t>(s.pixels.size());
  plat::ByteWriter w;
  w.u8('B');
  w.u8('M');
  w.u32(s.fileSize.value_or(total));
  w.u32(0);
  w.u32(s.offBits.value_or(off));
  w.u32(s.headerSize);
  // The core header has 16-bit sizes and no compression, image size or colours-used field: 4 + 4 x
  // 2 = 12 bytes. Values set for those fields are dropped here.
  if (core) {
    w.u16(static_cast<uint16_t>(s.width));
    w.u16(static_cast<uint16_t>(s.height));
    w.u16(s.planes);
    w.u16(s.bits);
  } else {
    w.i32(s.width);
    w.i32(s.height);
    w.u16(s.planes);
    w.u16(s.bits);
    w.u32(s.compression);
    w.u32(s.sizeImage.value_or(static_cast<uint32_t>(s.pixels.size())));
    w.u32(2835);
    w.u32(2835);
    w.u32(s.colorsUsed);
    w.u32(0);
    // The header's own size field counts too, so exactly 40 bytes of it have been written at this
    // point.
    size_t written = 40;
    if (s.headerSize > 40) {
      for (uint32_t m : s.masks) {
        w.u32(m);
        written += 4;
      }
    }
    // A 124-byte header with four masks stands at 40 + 16 = 56 here and gets 68 zero bytes. A
    // claimed size below 40 adds nothing, so such a file still carries all 40 bytes.
    while (written < s.headerSize) {
      w.u8(0);
      ++written;
    }
    // These masks belong between the header and the palette, in the place that masksAfter
    // reserved.
    if (s.headerSize == 40)
      for (uint32_t m : s.masks) w.u32(m);
  }
  // Entries are held as r, g, b but stored as b, g, r, hence the reversed indices.
  for (const auto& c : s.palette) {
    w.u8(c[2]);
    w.u8(c[1]);
    w.u8(c[0]);
    if (!core) w.u8(0);
  }
  w.bytes(s.pixels.data(), s.pixels.size());
  return w.data();
}

// The 3 x 2 test picture, top row first.
struct Rgb {
  uint8_t r, g, b;
};
// The pure primaries expose swapped channels, and the last colour has uneven values so that lost
// low bits show. indexOf() in goodCases() identifies colours by their address in this array.
const Rgb kPicture[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 130, 200}}};

using PixelWriter = std::function<void(Bytes& row, const Rgb& c, int x)>;

// Rows of the test picture in file order (bottom-up unless topDown), each padded to 4 bytes.
Bytes rowsOf(int bitsPerPixel, bool topDown, const PixelWriter& put) {
  // Rounds the bits up to whole 32-bit units: at 24 bits (72 + 31) / 32 = 3 units, so 12 bytes,
  // and at 1 bit (3 + 31) / 32 = 1 unit, so 4 bytes.
  const size_t rowBytes = (3 * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
  Bytes out;
  for (int fileRow = 0; fileRow < 2; ++fileRow) {
    int y = topDown ? fileRow : 1 - fileRow;
    // The row must start as zeros, since the 4-bit and 1-bit writers OR their bits into it and the
    // padding is left as it is.
    Bytes row(rowBytes, 0);
    // Hands over the element of kPicture itself and not a copy, which indexOf() relies on.
    for (int x = 0; x < 3; ++x) put(row, kPicture[y][x], x);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Gives the 8-bit value a channel should have after passing through 5 bits. Adding 15, half of 31,
// rounds to nearest: 130 becomes 16, then (4080 + 15) / 31 = 132.
uint8_t expand5(uint8_t v8) {
  uint8_t v = v8 >> 3;
  return static_cast<uint8_t>((v * 255 + 15) / 31);
}

// One readable file with what the decoder must report for it. The expected pixel is a function of
// the picture's colour, since some formats lose bits on the way.
struct GoodCase {
  std::string name;
  Bytes file;
  uint16_t bits;
  bool topDown;
  std::function<uint16_t(const Rgb&)> expected;
};

// Builds ten formats in both row orders, then three files that are bottom-up only. Several tests
// below run over the whole list, so a format added here is also truncated and corrupted.
std::vector<GoodCase> goodCases() {
  std::vector<GoodCase> cases;
  auto exact = [](const Rgb& c) { return plat::rgb565(c.r, c.g, c.b); };
  // Five-bit green is coarser than the six bits of RGB565, so the expectation must take the same
  // detour: 130 comes back as 132, which is 33 in six bits where the exact value gives 32.
  auto from555 = [](const Rgb& c) { return plat::rgb565(expand5(c.r), expand5(c.g), expand5(c.b)); };
  auto put24 = [](Bytes& row, const Rgb& c, int x) {
    row[3 * x] = c.b;
    row[3 * x + 1] = c.g;
    row[3 * x + 2] = c.r;
  };
  auto put32 = [](Bytes& row, const Rgb& c, int x) {
    row[4 * x] = c.b;
    row[4 * x + 1] = c.g;
    row[4 * x + 2] = c.r;
    // The fourth byte carries no colour. A value other than zero shows up if the reader lets it
    // leak into a channel.
    row[4 * x + 3] = 0xAA;
  };
  auto put565 = [](Bytes& row, const Rgb& c, int x) {
    uint16_t p = plat::rgb565(c.r, c.g, c.b);
    row[2 * x] = static_cast<uint8_t>(p);
    row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
  };
  auto put555 = [](Bytes& row, const Rgb& c, int x) {
    // Red sits at bit 10, green at bit 5 and blue at bit 0, with the top bit left clear. The bytes
    // then go out low byte first.
    uint16_t p = static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    row[2 * x] = static_cast<uint8_t>(p);
    row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
  };
  // Paletted pictures index a table holding the six colours in picture order.
  std::vector<std::array<uint8_t, 3>> six;
  for (const auto& row : kPicture)
    for (const Rgb& c : row) six.push_back({c.r, c.g, c.b});
  // Compares addresses and not values, so it works only on references into kPicture. A copied
  // colour would fall through to index 0.
  auto indexOf = [](const Rgb& c) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        if (&kPicture[y][x] == &c) return y * 3 + x;
    return 0;
  };
  auto put8 = [&](Bytes& row, const Rgb& c, int x) { row[x] = static_cast<uint8_t>(indexOf(c)); };
  auto put4 = [&](Bytes& row, const Rgb& c, int x) {
    // The left pixel of each pair takes the high four bits. Indices 0, 1, 2 of the top row become
    // the bytes 0x01 and 0x20.
    row[x / 2] |= static_cast<uint8_t>(indexOf(c) << (x % 2 == 0 ? 4 : 0));
  };
  // One bit: white for the light pixels, black for the dark ones.
  auto light = [](const Rgb& c) { return c.r + c.g + c.b >= 255 * 2; };
  auto put1 = [&](Bytes& row, const Rgb& c, int x) {
    // The leftmost pixel is the highest bit of the byte: x = 0 sets 0x80 and x = 2 sets 0x20.
    if (light(c)) row[0] |= static_cast<uint8_t>(0x80 >> x);
  };
  // Only white passes the threshold of 510, with a sum of 765. The colour 128, 130, 200 sums to
  // 458 and is therefore expected as black.
  auto mono = [&](const Rgb& c) { return light(c) ? uint16_t{0xFFFF} : uint16_t{0}; };

  for (bool topDown : {false, true}) {
    const std::string order = topDown ? " top-down" : " bottom-up";
    // A negative height is how the format marks rows stored from the top down.
    const int32_t h = topDown ? -2 : 2;
    {
      BmpFields s = fields(3, h, 24, 0, 0, 40);
      s.pixels = rowsOf(24, topDown, put24);
      cases.push_back({"24-bit" + order, build(s), 24, topDown, exact});
    }
    {
      BmpFields s = fields(3, h, 32, 0, 0, 40);
      s.pixels = rowsOf(32, topDown, put32);
      cases.push_back({"32-bit" + order, build(s), 32, topDown, exact});
    }
    {
      BmpFields s = fields(3, h, 32, 3, 0, 40);
      // The same layout as plain 32-bit pixels, only spelled out, so put32 and the exact
      // expectation serve again.
      s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
      s.pixels = rowsOf(32, topDown, put32);
      cases.push_back({"32-bit bit fields" + order, build(s), 32, topDown, exact});
    }
    {
      BmpFields s = fields(3, h, 16, 0, 0, 40);
      s.pixels = rowsOf(16, topDown, put555);
      cases.push_back({"16-bit 5-5-5" + order, build(s), 16, topDown, from555});
    }
    {
      BmpFields s = fields(3, h, 16, 3, 0, 40);
      s.masks = {0x7C00, 0x03E0, 0x001F};
      s.pixels = rowsOf(16, topDown, put555);
      cases.push_back({"16-bit 5-5-5 bit fields" + order, build(s), 16, topDown, from555});
    }
    {
      BmpFields s = fields(3, h, 16, 3, 0, 40);
      s.masks = {0xF800, 0x07E0, 0x001F};
      s.pixels = rowsOf(16, topDown, put565);
      cases.push_back({"16-bit 5-6-5 bit fields" + order, build(s), 16, topDown, exact});
    }
    {
      // With 124 bytes the header holds the masks itself, so a reader that expects them after the
      // header would place the pixels wrongly.
      BmpFields s = fields(3, h, 16, 3, 0, 124);
      s.masks = {0xF800, 0x07E0, 0x001F, 0};
      s.pixels = rowsOf(16, topDown, put565);
      cases.push_back({"16-bit 5-6-5 version 5 header" + order, build(s), 16, topDown, exact});
    }
    {
      // Six colours used means the table ends after 24 bytes and not after 256 entries, so the
      // pixels start at 14 + 40 + 24 = 78.
      BmpFields s = fields(3, h, 8, 0, 6, 40);
      s.palette = six;
      s.pixels = rowsOf(8, topDown, put8);
      cases.push_back({"8-bit" + order, build(s), 8, topDown, exact});
    }
    {
      BmpFields s = fields(3, h, 4, 0, 6, 40);
      s.palette = six;
      s.pixels = rowsOf(4, topDown, put4);
      cases.push_back({"4-bit" + order, build(s), 4, topDown, exact});
    }
    {
      // Zero colours used stands for the full table of the depth, here two entries.
      BmpFields s = fields(3, h, 1, 0, 0, 40);
      s.palette = {{0, 0, 0}, {255, 255, 255}};
      s.pixels = rowsOf(1, topDown, put1);
      cases.push_back({"1-bit" + order, build(s), 1, topDown, mono});
    }
  }
  {
    BmpFields s = fields(3, 2, 24, 0, 0, 12);
    s.pixels = rowsOf(24, false, put24);
    cases.push_back({"24-bit core header", build(s), 24, false, exact});
  }
  {
    BmpFields s = fields(3, 2, 8, 0, 0, 12);
    s.palette = six;
    // The core header has no field for the number of colours, so the table must hold all 256. The
    // entries added here are zero.
    s.palette.resize(256);
    s.pixels = rowsOf(8, false, put8);
    cases.push_back({"8-bit core header", build(s), 8, false, exact});
  }
  {
    // A deeper file may carry a colour table of its own; it is skipped.
    BmpFields s = fields(3, 2, 24, 0, 2, 40);
    s.palette = {{1, 2, 3}, {4, 5, 6}};
    s.pixels = rowsOf(24, false, put24);
    cases.push_back({"24-bit with a colour table", build(s), 24, false, exact});
  }
  return cases;
}

TEST(BmpFileTest, ReadsEveryDepthAndRowOrderIntoTopDownRgb565) {
  for (const GoodCase& c : goodCases()) {
    plat::BmpImage img;
    std::string error;
    ASSERT_TRUE(plat::decodeBmp(c.file, img, &error)) << c.name << ": " << error;
    EXPECT_EQ(img.width, 3) << c.name;
    EXPECT_EQ(img.height, 2) << c.name;
    EXPECT_EQ(img.bitsPerPixel, c.bits) << c.name;
    EXPECT_EQ(img.storedTopDown, c.topDown) << c.name;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(img.pixel(x, y), c.expected(kPicture[y][x])) << c.name << " at " << x << "," << y;
    // Only depths up to 8 bits keep a palette; the colour table of the 24-bit case must not appear
    // in the result.
    EXPECT_EQ(img.palette.empty(), c.bits > 8) << c.name;
    // One index per pixel, 3 x 2 = 6, with the padding of the stored rows left out.
    EXPECT_EQ(img.indices.size(), c.bits <= 8 ? 6u : 0u) << c.name;
  }
}

TEST(BmpFileTest, PalettedFilesKeepTheirColourTableAndIndices) {
  for (const GoodCase& c : goodCases()) {
    if (c.bits != 8 && c.bits != 4) continue;
    plat::BmpImage img;
    ASSERT_TRUE(plat::decodeBmp(c.file, img));
    // The table may be longer than six, as in the core header case with its 256 entries.
    ASSERT_GE(img.palette.size(), 6u) << c.name;
    EXPECT_EQ(img.palette[5], (plat::BmpColour{128, 130, 200})) << c.name;
    // The table is in picture order, so the indices read 0 to 5 from the top left whichever way
    // the rows were stored.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(img.indices[static_cast<size_t>(i)], i) << c.name;
  }
}

TEST(BmpFileTest, AnIndexPastTheColourTableReadsAsBlack) {
  BmpFields s = fields(2, 1, 8, 0, 1, 40);
  s.palette = {{255, 255, 255}};
  // Two pixels, then two bytes of padding. Index 7 points past the single entry of the table.
  s.pixels = {0, 7, 0, 0};
  plat::BmpImage img;
  ASSERT_TRUE(plat::decodeBmp(build(s), img));
  EXPECT_EQ(img.pixel(0, 0), 0xFFFF);
  EXPECT_EQ(img.pixel(1, 0), 0x0000);
  // The colour falls back to black, but the index is kept as the file had it.
  EXPECT_EQ(img.indices[1], 7);
}

struct BadCase {
  std::string name;
  Bytes file;
  std::string mentions;  // a piece of the error text
};

// Each case bends as little as possible in an otherwise good file, so that the expected error text
// proves which check refused it.
std::vector<BadCase> badCases() {
  // Two rows of 9 bytes padded to 12 need the 24 bytes given here, for a file of 78 bytes.
  auto base = [] {
    BmpFields s = fields(3, 2, 24, 0, 0, 40);
    s.pixels.assign(24, 0x55);
    return s;
  };
  std::vector<BadCase> cases;
  auto add = [&](std::string name, BmpFields s, std::string mentions) {
    cases.push_back({std::move(name), build(s), std::move(mentions)});
  };
  Bytes good = build(base());
  cases.push_back({"empty", {}, "too short"});
  cases.push_back({"cut in the file header", Bytes(good.begin(), good.begin() + 10), "too short"});
  {
    Bytes b = good;
    b[1] = 'N';
    cases.push_back({"not BM", b, "BM"});
  }
  {
    BmpFields s = base();
    s.fileSize = static_cast<uint32_t>(good.size() + 1);
    add("file size past the end", s, "file header gives");
  }
  {
    BmpFields s = base();
    // build() still writes 40 header bytes, so the claimed size is what gets refused and not a
    // short file.
    s.headerSize = 20;
    add("unknown header size", s, "information header of 20 bytes");
  }
  {
    BmpFields s = base();
    // A zero file size keeps that check from firing first. The cut at 30 then leaves 16 of the
    // header's 40 bytes.
    s.fileSize = 0;
    Bytes b = build(s);
    cases.push_back({"header past the end", Bytes(b.begin(), b.begin() + 30), "information header runs past"});
  }
  {
    BmpFields s = base();
    s.width = 0;
    add("zero width", s, "width of 0");
  }
  {
    BmpFields s = base();
    s.width = -3;
    add("negative width", s, "width of -3");
  }
  {
    BmpFields s = base();
    s.width = 40000;
    add("huge width", s, "width of 40000");
  }
  {
    BmpFields s = base();
    s.height = 0;
    add("zero height", s, "height of 0");
  }
  {
    BmpFields s = base();
    // This value has no positive counterpart in 32 bits, so negating it as for other top-down
    // files would overflow.
    s.height = INT32_MIN;
    add("most negative height", s, "height of -2147483648");
  }
  {
    BmpFields s = base();
    s.height = 70000;
    add("huge height", s, "height of 70000");
  }
  {
    BmpFields s = base();
    s.planes = 2;
    add("two planes", s, "plane count of 2");
  }
  {
    BmpFields s = base();
    s.bits = 7;
    add("seven bits", s, "7 bits per pixel");
  }
  {
    BmpFields s = base();
    s.bits = 8;
    // The file has no palette either, so the compression must be judged before the colour table
    // for this message to appear.
    s.compression = 1;
    add("run-length", s, "compression 1 (RLE8)");
  }
  {
    BmpFields s = base();
    s.compression = 5;
    add("embedded PNG", s, "compression 5 (PNG)");
  }
  {
    BmpFields s = base();
    s.compression = 9;
    add("unknown compression", s, "compression 9");
  }
  {
    BmpFields s = base();
    s.compression = 3;
    add("bit fields on 24 bits", s, "bit-field compression with 24");
  }
  {
    BmpFields s = fields(2, 1, 16, 3, 0, 40);
    // Green covers bits 5 to 11 here and red bits 11 to 15, so both claim bit 11.
    s.masks = {0xF800, 0x0FE0, 0x001F};
    s.pixels.assign(4, 0);
    add("overlapping masks", s, "channel masks");
  }
  {
    BmpFields s = fields(2, 1, 16, 3, 0, 40);
    // Red has a gap between bits 0 to 3 and bits 12 to 15. The other two masks fill bits 4 to 10,
    // so nothing overlaps and the gap alone is at fault.
    s.masks = {0xF00F, 0x07E0, 0x0010};
    s.pixels.assign(4, 0);
    add("broken mask", s, "channel masks");
  }
  {
    BmpFields s = fields(2, 1, 16, 3, 0, 40);
    // Red lies in bits 16 to 20, outside a 16-bit pixel.
    s.masks = {0x1F0000, 0x07E0, 0x001F};
    s.pixels.assign(4, 0);
    add("mask past the pixel", s, "channel masks");
  }
  {
    BmpFields s = fields(2, 1, 16, 3, 0, 40);
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.pixels.assign(4, 0);
    Bytes b = build(s);
    // Leaves 6 of the 12 mask bytes, so the second mask is cut in half.
    b.resize(14 + 40 + 6);
    b[2] = b[3] = b[4] = b[5] = 0;  // no file size, so that the masks are what is missing
    cases.push_back({"masks past the end", b, "channel masks run past"});
  }
  {
    BmpFields s = fields(2, 1, 8, 0, 300, 40);
    s.palette.resize(2);
    s.pixels.assign(4, 0);
    add("more colours than 8 bits index", s, "colour table of 300 entries for 8 bits");
  }
  {
    // 0 colours used means all 256; the file holds two, then its pixels.
    BmpFields s = fields(2, 1, 8, 0, 0, 40);
    s.palette.resize(2);
    s.pixels.assign(4, 0);
    add("colour table past the end", s, "colour table of 256 entries runs past");
  }
  {
    BmpFields s = base();
    // At four bytes an entry this table would take exactly 2^32 bytes, a size that wraps to 0 in
    // 32-bit arithmetic and would then seem to fit.
    s.colorsUsed = 0x40000000;
    add("deep file with a huge colour table", s, "colour table of 1073741824 entries");
  }
  {
    BmpFields s = base();
    s.offBits = static_cast<uint32_t>(good.size() + 10);
    add("pixel offset past the end", s, "lies past the end");
  }
  {
    BmpFields s = base();
    // The headers of this file end at 54, so an offset of 20 would read header fields as pixels.
    s.offBits = 20;
    add("pixel offset inside the headers", s, "inside the headers");
  }
  {
    BmpFields s = base();
    s.fileSize = 0;
    s.pixels.resize(20);
    add("pixels cut short", s, "the pixels need 24 bytes");
  }
  {
    BmpFields s = base();
    // 16,000,000 pixels stay just under the limit of 16,777,216, so the refusal has to come from
    // the missing 48,000,000 bytes.
    s.width = 4000;
    s.height = 4000;
    s.fileSize = 0;
    add("a picture far larger than its file", s, "the pixels need");
  }
  // Whatever the file holds, no more pixels than the largest picture read: one bit a pixel
  // asked for 3 GiB at once.
  for (const auto& [width, height, bits] : {std::tuple{32768, 32768, 1}, std::tuple{4097, 4096, 1},
                                            std::tuple{4096, -4097, 24}, std::tuple{32768, 513, 4}}) {
    BmpFields s = fields(width, height, static_cast<uint16_t>(bits));
    // With colours used at 0 the table must be complete, 2 or 16 entries here, or the file could
    // be refused for its table and not for its size.
    if (bits <= 8) s.palette.assign(size_t{1} << bits, {1, 2, 3});
    add(std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(bits) + " bits", s,
        "pixels, more than the 16777216 of the largest picture read");
  }
  {
    BmpFields s = base();
    s.sizeImage = 100000;
    add("image size past the end", s, "100000 bytes of pixels");
  }
  return cases;
}

TEST(BmpFileTest, DamagedFilesAreRefusedWithWhatIsWrong) {
  for (const BadCase& c : badCases()) {
    plat::BmpImage img;
    // A marker that decodeBmp() must leave alone when it fails, checked after the call.
    img.width = 99;
    std::string error;
    EXPECT_FALSE(plat::decodeBmp(c.file, img, &error)) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(img.width, 99) << c.name << " touched the output";
  }
}

TEST(BmpFileTest, APictureOfTheMostPixelsIsRead) {
  for (const auto& [width, height] : {std::pair{4096, 4096}, std::pair{32768, 512}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_EQ(int64_t{width} * height, plat::kBmpMostPixels);
    // The negative height stores the top row first, which makes the first pixel byte belong to
    // pixel (0, 0).
    BmpFields s = fields(width, -height, 1);
    s.palette = {{0, 0, 0}, {255, 255, 255}};
    // 4096 pixels take 512 bytes and 32768 take 4096, so both shapes come to 2 MiB of pixels.
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    s.pixels.assign(rowBytes * static_cast<size_t>(height), 0);
    s.pixels[0] = 0x80;  // the first pixel white
    plat::BmpImage img;
    std::string error;
    ASSERT_TRUE(plat::decodeBmp(build(s), img, &error)) << error;
    EXPECT_EQ(img.width, width);
    EXPECT_EQ(img.height, height);
    EXPECT_EQ(img.pixel(0, 0), 0xFFFF);
    EXPECT_EQ(img.pixel(width - 1, height - 1), 0);
  }
}

TEST(BmpFileTest, EveryTruncationAndEveryCorruptHeaderByteIsSafe) {
  // Run under the address sanitizer this proves no read past the bytes there are.
  for (const GoodCase& c : goodCases()) {
    // The pixels end the file, so every shorter length lacks at least one needed byte and must be
    // refused.
    for (size_t n = 0; n < c.file.size(); ++n) {
      Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(n));
      plat::BmpImage img;
      EXPECT_FALSE(plat::decodeBmp(cut, img)) << c.name << " cut to " << n;
      // Without the file size the later checks must catch it too.
      if (n >= 6) cut[2] = cut[3] = cut[4] = cut[5] = 0;
      EXPECT_FALSE(plat::decodeBmp(cut, img)) << c.name << " cut to " << n << " without a file size";
    }
    // 70 bytes cover the file header, the 40 basic header bytes and the four masks of the long
    // header: 14 + 40 + 16.
    for (size_t i = 0; i < std::min<size_t>(c.file.size(), 70); ++i) {
      // In the top byte of a 32-bit field, 0x7F gives a huge positive number and 0xFF a negative
      // one.
      for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
        Bytes bent = c.file;
        bent[i] = v;
        plat::BmpImage img;
        std::string error;
        // A bent byte may still leave a readable file, so either result is accepted. Success needs
        // a full set of pixels, failure an error text.
        if (plat::decodeBmp(bent, img, &error)) {
          EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
        } else {
          EXPECT_FALSE(error.empty());
        }
      }
    }
  }
}

plat::Surface everyColour() {
  plat::Surface s(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) s.view().at(x, y) = static_cast<uint16_t>(y * 256 + x);
  return s;
}

TEST(BmpFileTest, SixteenAndTwentyFourBitWritersRoundTripEveryColour) {
  plat::Surface pic = everyColour();
  for (int bits : {16, 24}) {
    Bytes file = bits == 16 ? plat::encodeBmp16(pic.view()) : plat::encodeBmp24(pic.view());
    plat::BmpImage img;
    std::string error;
    ASSERT_TRUE(plat::decodeBmp(file, img, &error)) << error;
    EXPECT_EQ(img.bitsPerPixel, bits);
    ASSERT_EQ(img.width, 256);
    ASSERT_EQ(img.height, 256);
    // Counting first yields one failure message in place of up to 65536.
    int wrong = 0;
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < 256; ++x) wrong += img.pixel(x, y) != pic.pixel(x, y);
    EXPECT_EQ(wrong, 0) << bits;
  }
  // Odd widths pad their rows.
  plat::Surface odd(3, 2);
  odd.fill(0x1234);
  plat::BmpImage img;
  ASSERT_TRUE(plat::decodeBmp(plat::encodeBmp16(odd.view()), img));
  EXPECT_EQ(img.pixel(2, 1), 0x1234);
}

std::string tempFolder() {
  const char* base = std::getenv("SLT_TEST_TMP");
  // The environment variable wins over the test framework's own temporary folder. The subfolder is
  // created before its path is returned.
  std::string dir = (base != nullptr ? std::string(base) : ::testing::TempDir()) + "/bmp-test";
  plat::createDirectories(dir);
  return dir;
}

TEST(BmpFileTest, FilesAreReadByPathAndErrorsNameTheFile) {
  const std::string dir = tempFolder();
  plat::Surface pic(5, 4);
  pic.fill(0xF81F);
  ASSERT_TRUE(plat::writeBmp16(dir + "/Flag.bmp", pic.view()));
  plat::BmpImage img;
  std::string error;
  // The file was written as Flag.bmp with a forward slash, so this read succeeds only if the path
  // lookup accepts backslashes and ignores case.
  ASSERT_TRUE(plat::readBmp(dir + "\\FLAG.BMP", img, &error)) << error;
  EXPECT_EQ(img.pixel(4, 3), 0xF81F);

  EXPECT_FALSE(plat::readBmp(dir + "/Missing.bmp", img, &error));
  EXPECT_NE(error.find("Missing.bmp"), std::string::npos) << error;

  // 13 bytes that begin correctly but are one short of the 14-byte file header.
  ASSERT_TRUE(plat::writeFileAtomic(dir + "/Broken.bmp", std::string_view("BM not really")));
  EXPECT_FALSE(plat::readBmp(dir + "/Broken.bmp", img, &error));
  EXPECT_NE(error.find("Broken.bmp: "), std::string::npos) << error;
  EXPECT_NE(error.find("too short"), std::string::npos) << error;
}

}  // namespace
