// The 16-bit picture: layout, archive loading and night dimming, copies at the edges of both
// images, fills, lines, shot trails, colour operations, mirroring and device-context output.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "platform/BmpFile.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Surface.h"
#include "tests/graphics/DibTestSupport.h"
#include "tools/sample/SampleBaggage.h"

namespace {

using dibtest::At;
using dibtest::FillPattern;
using dibtest::Pattern;

// Neither 0, which Create leaves in new pixels, nor the green key 0x07E0, so an untouched
// destination pixel can be told from a cleared or a keyed one.
constexpr uint16_t kBackground = 0x1234;

// --- Layout ----------------------------------------------------------------------------------

TEST(DibLayout, RowsArePaddedToAnEvenWidthAndStoredBottomUp) {
  // The sign of h chooses the orientation. rowPixels is w rounded up to an even number, which
  // keeps each row a multiple of four bytes, and pitch is that row in bytes, negative for a
  // bottom-up image. A width of 5 with height -3 gives 6 pixels a row, a pitch of +12 and 6 x 3 x
  // 2 = 36 bytes in total.
  struct Case {
    uint32_t w;
    int32_t h;
    uint32_t rowPixels;
    int32_t pitch;
  } cases[] = {{1, 1, 2, -4}, {3, 2, 4, -8}, {4, 3, 4, -8}, {640, 480, 640, -1280}, {5, -3, 6, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    CDib image;
    ASSERT_TRUE(image.Create(c.w, c.h));
    // The height is signed but the byte counts need the number of rows, so the sign is dropped
    // here.
    const uint32_t rows = static_cast<uint32_t>(c.h < 0 ? -c.h : c.h);
    EXPECT_EQ(image.rowPixels(), c.rowPixels);
    EXPECT_EQ(image.pitch(), c.pitch);
    EXPECT_EQ(image.imageBytes(), c.rowPixels * rows * 2);
    EXPECT_EQ(image.header().sizeImage, c.rowPixels * rows * 2);
    EXPECT_EQ(image.header().compression, kBiBitfields);
    EXPECT_EQ(image.header().greenMask, 0x07E0u);
    // A bottom-up image's top row lies last in memory; a top-down one's first.
    uint16_t* expectedTop = c.h > 0 ? image.bits() + (rows - 1) * c.rowPixels : image.bits();
    EXPECT_EQ(image.topRow(), expectedTop);
    const int32_t lastX = static_cast<int32_t>(c.w) - 1, lastY = static_cast<int32_t>(rows) - 1;
    // The pitch counts bytes while the pointer steps in 16-bit pixels, hence the halving. For the
    // 3 x 2 image the top row is at bits + 4 and a step down is -4, so pixel (2, 1) is at bits + 4
    // - 4 + 2 = bits + 2.
    EXPECT_EQ(image.GetPixelAddress(lastX, lastY), expectedTop + (c.pitch / 2) * lastY + lastX);
    for (uint16_t p : dibtest::Memory(image)) ASSERT_EQ(p, 0) << "created zeroed";
  }
}

// The size has to be worked out in more than 32 bits: 70000 x 70000 x 2 is 9,800,000,000 bytes,
// which would wrap to about 1.2 GB and look acceptable.
TEST(DibLayout, ZeroAndOverlargeSizesAreRefused) {
  CDib image;
  EXPECT_FALSE(image.Create(0, 5));
  EXPECT_FALSE(image.Create(5, 0));
  EXPECT_FALSE(image.Create(70000, 70000)) << "past 2 GB of pixels";
  // A refused Create must leave the object as empty as it was, since callers tell an empty image
  // by its null pixels.
  EXPECT_EQ(image.bits(), nullptr);
  EXPECT_EQ(image.header().size, 0u) << "the header stays zeroed";
}

// The limit is the picture's width, not the padded row. With a width of 5 each row holds six
// pixels in memory, so (5, 0) has storage but is still refused.
TEST(DibLayout, PixelAddressesExistOnlyInsideTheImage) {
  CDib image;
  ASSERT_TRUE(image.Create(5, 4));
  struct Case {
    int32_t x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {4, 3, true}, {5, 0, false}, {0, 4, false}, {-1, 0, false}, {0, -1, false}};
  for (const Case& c : cases) EXPECT_EQ(image.GetPixelAddress(c.x, c.y) != nullptr, c.inside) << c.x << "," << c.y;
  CDib empty;
  EXPECT_EQ(empty.GetPixelAddress(0, 0), nullptr);
}

TEST(DibLayout, DestroyForgetsEverything) {
  CDib image;
  ASSERT_TRUE(image.Create(8, 8));
  // Selecting first gives Destroy a live memory context to disconnect; without this the isSelected
  // check below would hold trivially.
  ASSERT_TRUE(image.SelectIntoMemoryDC());
  EXPECT_TRUE(image.Destroy());
  EXPECT_EQ(image.bits(), nullptr);
  EXPECT_EQ(image.width(), 0u);
  EXPECT_EQ(image.height(), 0);
  EXPECT_FALSE(image.isSelected()) << "the memory context no longer points at freed pixels";
  EXPECT_FALSE(image.view().valid());
  EXPECT_TRUE(image.Destroy()) << "destroying an empty image is fine";
}

// A copied context can outlive the pixels it was made for, so freeing them has to invalidate the
// shared state and not just the image's own handle.
TEST(DibLayout, CopiesOfTheMemoryContextDrawNothingOnceThePixelsAreGone) {
  CDib image;
  ASSERT_TRUE(image.Create(8, 8));
  ASSERT_TRUE(image.SelectIntoMemoryDC());
  plat::DeviceContext copy = image.memoryDC();  // a handle: it shares the context's state
  ASSERT_TRUE(copy.valid());
  // Creating again at the same size is the hard case: the new pixels may well get the old address,
  // so a stale context could write into them unnoticed.
  ASSERT_TRUE(image.Create(8, 8));  // the old pixels are freed
  EXPECT_FALSE(copy.valid());
  // fillRect is not checked by a result here; the scan of the new image's memory below shows
  // whether it wrote anything.
  copy.fillRect({0, 0, 8, 8}, 0xFFFF);
  EXPECT_FALSE(copy.blit(image.view(), 0, 0, 8, 8, 0, 0));
  for (uint16_t p : dibtest::Memory(image)) ASSERT_EQ(p, 0) << "nor into the new ones";
  image.Destroy();
  // After Destroy there are no pixels left to compare, so this call only has to return without
  // touching freed memory.
  copy.fillRect({0, 0, 8, 8}, 0xFFFF);
}

// --- Loading ---------------------------------------------------------------------------------

using DibLoading = dibtest::ArchiveFixture;

// A record is a four-byte header, width then height as 16-bit little-endian values, followed by
// the pixels. These are compared in one block, so the record must already have the section's row
// order and row padding.
TEST_F(DibLoading, AGeneratedPictureFillsTheSectionInOneRead) {
  const sample::BaggageContents contents = sample::BuildSampleBaggage();
  for (const char* member : {"Sea\\Bubbles.BMP", "Ship\\FireAndSmoke\\FireEffect.bmp", "GameMenus\\PAUSED.bmp"}) {
    SCOPED_TRACE(member);
    const sample::Member* stored = contents.FindImage(member);
    ASSERT_NE(stored, nullptr);
    CDib image;
    ASSERT_TRUE(image.LoadFromBaggage(dibtest::BaggagePath(member), false));
    // The shift binds tighter than the bitwise or, so this reads the low byte first: bytes 0x00,
    // 0x01 give 256.
    EXPECT_EQ(image.width(), static_cast<uint32_t>(stored->bytes[0] | stored->bytes[1] << 8));
    EXPECT_EQ(image.height(), static_cast<int32_t>(stored->bytes[2] | stored->bytes[3] << 8));
    // The size is asserted before the memcmp because the comparison below reads imageBytes() bytes
    // from the record past its header.
    ASSERT_EQ(image.imageBytes(), stored->bytes.size() - 4);
    EXPECT_EQ(std::memcmp(image.bits(), stored->bytes.data() + 4, image.imageBytes()), 0);
  }
}

// What stands before the marker is ignored, forward slashes included; what follows it is looked up
// without regard to case.
TEST_F(DibLoading, NamesAreMatchedIgnoringCaseAfterTheDataFolder) {
  CDib image;
  EXPECT_TRUE(image.LoadFromBaggage("/any/where\\Baggage\\sea\\bubbles.bmp", false));
  EXPECT_EQ(image.width(), 256u);
  // The marker itself is case-sensitive: without it the name starts at the path's ninth byte.
  EXPECT_FALSE(image.LoadFromBaggage("C:\\Game\\baggage\\Sea\\Bubbles.BMP", false));
  // Exactly eight characters come before the name, so the lookup starts at "Sea". One more, as in
  // the next line, makes it look for "9Sea\Bubbles.BMP", and a path with no ninth byte has no name
  // to look up.
  EXPECT_TRUE(image.LoadFromBaggage("12345678Sea\\Bubbles.BMP", false));
  EXPECT_FALSE(image.LoadFromBaggage("123456789Sea\\Bubbles.BMP", false));
  EXPECT_FALSE(image.LoadFromBaggage("short", false));
}

// A game installed below another folder named Baggage: the member is named from the folder the
// image archive was opened from on, not from the path's first "\Baggage\".
TEST_F(DibLoading, NamesAreTakenAfterTheOpenedDataFolderEvenBelowAFolderNamedBaggage) {
  // The path contains the marker twice. Cutting at the first one would leave
  // "game\Baggage\Sea\Bubbles.BMP", which is not the name of a member.
  const std::string native = TempFolder("install") + "/Baggage/game/Baggage";
  ASSERT_TRUE(plat::createDirectories(native));
  const std::vector<sample::ArchiveMember> members = {{"Sea\\Bubbles.BMP", dibtest::Record(2, 1, {1, 2})}};
  std::string error;
  ASSERT_TRUE(sample::writeArchive(native + "/Bag2.slt", members, &error)) << error;
  // The native form is used to create the folder and write the archive, the backslashed one to
  // open it, so the loader has to relate the two spellings.
  std::string backslashed = native + "\\";
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  std::string shouted = backslashed;
  // toupper takes an int that must be a valid unsigned char value or EOF; the inner cast keeps a
  // non-ASCII byte in the temporary path from arriving as a negative number.
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(OpenBag2Archive(backslashed)) << DebugOutput();

  struct Case {
    const char* what;
    std::string path;
    bool found;
  };
  // The fifth path names "Baggage\Sea\Bubbles.BMP" once the opened folder is removed, and must not
  // be rescued by searching for a later marker. The last path does not start with the opened
  // folder, so there the marker decides.
  const Case cases[] = {
      {"the game's own form of the folder", backslashed + "Sea\\Bubbles.BMP", true},
      {"the member in another case", backslashed + "sea\\bubbles.bmp", true},
      {"the folder in another case", shouted + "Sea\\Bubbles.BMP", true},
      {"the folder with forward slashes", native + "/Sea\\Bubbles.BMP", true},
      {"the folder's own Baggage part of the name", backslashed + "Baggage\\Sea\\Bubbles.BMP", false},
      {"a path outside the folder, after its marker", "C:\\Game\\Baggage\\Sea\\Bubbles.BMP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib image;
    EXPECT_EQ(image.LoadFromBaggage(c.path, false), c.found);
    // The member is 2 x 1, and a failed load into a new image leaves its width at 0.
    EXPECT_EQ(image.width(), c.found ? 2u : 0u);
  }
}

TEST_F(DibLoading, AMissingMemberIsReportedAndLeavesTheImageAlone) {
  CDib image;
  // A picture is loaded first so that the failed load has something it could damage; its whole
  // memory is kept for comparison, padding included.
  ASSERT_TRUE(image.LoadFromBaggage(dibtest::BaggagePath("Sea\\Bubbles.BMP"), false));
  const std::vector<uint16_t> before = dibtest::Memory(image);
  // The message is compared for equality, so anything logged by the successful load has to be
  // cleared away first.
  ClearDebugOutput();
  const std::string path = dibtest::BaggagePath("Sea\\NoSuchPicture.bmp");
  EXPECT_FALSE(image.LoadFromBaggage(path, false));
  EXPECT_EQ(DebugOutput(), path + " file not found in slt baggage.\n");
  EXPECT_EQ(image.width(), 256u);
  EXPECT_EQ(dibtest::Memory(image), before);
}

// The size check compares the bytes needed, with padded rows, against those held. The existing
// picture may be released only after the record has passed, which is why each case starts from a
// good image.
TEST_F(DibLoading, BadRecordsAreRefusedWithAReasonBeforeTouchingTheImage) {
  std::vector<uint8_t> lying = dibtest::Record(4, 4, std::vector<uint16_t>(16, 0x1111));
  // This is the low byte of the width. 100 x 4 pixels at two bytes each need 800 bytes, while the
  // 4 x 4 pixels present take 32.
  lying[0] = 100;  // says 100 x 4 but holds 4 x 4 pixels
  std::vector<uint8_t> truncated = dibtest::Record(3, 2, std::vector<uint16_t>(6, 0x2222));
  // Three pixels are padded to four, so two rows need 4 x 2 x 2 = 16 bytes; dropping one leaves
  // 15. An exact comparison is needed to notice a single missing byte.
  truncated.pop_back();
  const std::vector<sample::ArchiveMember> members = {
      {"good.bmp", dibtest::Record(2, 2, {1, 2, 3, 4})},
      {"lying.bmp", lying},
      {"truncated.bmp", truncated},
      {"header.bmp", {7, 0, 1}},
      {"empty.bmp", dibtest::Record(0, 0, {})},
  };
  UseArchive(members);
  // The three-byte record is shorter than the header itself and must be caught before the height
  // is read. The 0 x 0 record needs no pixel bytes and has none, so the size check cannot catch it
  // and the refusal comes from creating the image.
  struct Case {
    const char* member;
    const char* reason;
  } cases[] = {{"lying.bmp", "100 x 4 pixels needs 800 bytes of pixels but holds 32"},
               {"truncated.bmp", "3 x 2 pixels needs 16 bytes of pixels but holds 15"},
               {"header.bmp", "image record of 3 bytes is too short"},
               {"empty.bmp", "0 x 0 pixels cannot be created"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    CDib image;
    ASSERT_TRUE(image.LoadFromBaggage(dibtest::BaggagePath("good.bmp"), false));
    ClearDebugOutput();
    EXPECT_FALSE(image.LoadFromBaggage(dibtest::BaggagePath(c.member), false));
    EXPECT_NE(DebugOutput().find(c.reason), std::string::npos) << DebugOutput();
    EXPECT_NE(DebugOutput().find(c.member), std::string::npos) << "the message names the file";
    EXPECT_EQ(image.width(), 2u);
    // The last of the four values given is at the right end of the lower row, so a surviving 4
    // shows that the good picture's pixels are still in place.
    EXPECT_EQ(At(image, 1, 1), 4);
  }
}

TEST_F(DibLoading, AnOddWidthCarriesItsPaddingPixelThroughLoadAndColourOperations) {
  // Three pixels a row; the record pads each row with one more, which we set by hand.
  std::vector<uint8_t> record = dibtest::Record(3, 1, {0x07E0, 0x07E0, 0x07E0});
  // Four header bytes and three two-byte pixels come before the padding pixel; its low byte 0xE0
  // is stored first, giving 0x07E0.
  record[4 + 6] = 0xE0;
  record[4 + 7] = 0x07;  // the padding pixel is pure green too
  UseArchive({{"odd.bmp", record}});
  CDib image;
  ASSERT_TRUE(image.LoadFromBaggage(dibtest::BaggagePath("odd.bmp"), false));
  ASSERT_EQ(dibtest::Memory(image).size(), 4u);
  EXPECT_EQ(dibtest::Memory(image)[3], 0x07E0);
  // ReplaceColor takes its colours blue first, so {0, 0, 0xFF} is red and packs to 0xF800.
  const uint8_t green[3] = {0, 0xFF, 0}, red[3] = {0, 0, 0xFF};
  ASSERT_TRUE(image.ReplaceColor(green, red));
  // The fourth value changes as well: the colour operation runs over the padded rows in memory and
  // not just over the three visible pixels.
  EXPECT_EQ(dibtest::Memory(image), (std::vector<uint16_t>{0xF800, 0xF800, 0xF800, 0xF800}));
}

TEST_F(DibLoading, NightDimmingTurnsTheDimmedKeyBackIntoPureGreen) {
  // Each channel drops to about a third, rounded to nearest. Green 59 gives 19.67, so 20, and
  // counts as the dimmed key; green 58 gives 19.33, so 19, and stays a dark green. White also
  // reaches green 21, but its red and blue of 10 keep it from becoming the key: 10, 21, 10 packs
  // to 0x52AA.
  struct Case {
    uint16_t before;
    uint16_t after;
    const char* what;
  } cases[] = {
      {0x07E0, 0x07E0, "pure green stays the key"},
      {0x0760, 0x07E0, "green 59 of 63 becomes the key"},
      {0x07C0, 0x07E0, "green 62 becomes the key"},
      {0x0740, 0x0260, "green 58 dims to 19 and is no key"},
      {0xFFFF, 0x52AA, "white keeps a third of each channel"},
      {0x0000, 0x0000, "black stays black"},
      {0x0041, 0x0020, "green 2 and blue 1: rounded to nearest"},
  };
  // The cases become one row of pixels, so the column of a pixel is the index of its case and a
  // single load tests the whole table.
  std::vector<uint16_t> pixels;
  for (const Case& c : cases) pixels.push_back(c.before);
  UseArchive({{"night.bmp", dibtest::Record(static_cast<uint16_t>(pixels.size()), 1, pixels)}});
  CDib image;
  ASSERT_TRUE(image.LoadFromBaggage(dibtest::BaggagePath("night.bmp"), true));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(At(image, static_cast<int32_t>(i), 0), cases[i].after) << cases[i].what;
}

// If dimming changed the key colour, keyed copies would draw the background of night pictures. The
// same member is loaded both ways to compare a background pixel with one of the flame.
TEST_F(DibLoading, AGeneratedKeyedPictureKeepsItsKeyAtNight) {
  CDib day, night;
  const std::string path = dibtest::BaggagePath("Ship\\Explosions\\explosion1_10.bmp");
  ASSERT_TRUE(day.LoadFromBaggage(path, false));
  ASSERT_TRUE(night.LoadFromBaggage(path, true));
  EXPECT_EQ(At(day, 63, 63), kColourKey);
  EXPECT_EQ(At(night, 63, 63), kColourKey) << "corner is background";
  EXPECT_NE(At(night, 32, 32), At(day, 32, 32)) << "the flame is darker";
}

// An odd width of 5 makes the row padding matter on the way to the file and back.
TEST_F(DibLoading, ABmpFileLoadsIntoAnImageThatWorksLikeAnyOther) {
  CDib source;
  ASSERT_TRUE(source.Create(5, 3));
  FillPattern(source);
  const std::string folder = TempFolder("dib-file");
  ASSERT_TRUE(plat::writeBmp16(folder + "/picture.bmp", source.view()));
  CDib image;
  ASSERT_TRUE(image.LoadFromFile(folder + "/picture.bmp"));
  EXPECT_EQ(image.width(), 5u);
  EXPECT_EQ(image.height(), 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(At(image, x, y), Pattern(x, y));
  CDib dst;
  // The destination matches the picture's size exactly, so the copy succeeds only if the loaded
  // image reports the right width, height and orientation.
  dibtest::Make(dst, 5, 3, 0);
  EXPECT_TRUE(image.CopyKeyedTo(dst, 0, 0xFF, 0, 5, 3, 0, 0, 0, 0)) << "its header is filled";

  // The content begins with the two letters of a bitmap's signature but has no usable header after
  // them, so checking the signature alone would not be enough.
  ASSERT_TRUE(plat::writeFileAtomic(folder + "/damaged.bmp", std::string_view("BM not really")));
  ClearDebugOutput();
  EXPECT_FALSE(image.LoadFromFile(folder + "/damaged.bmp"));
  EXPECT_NE(DebugOutput().find("damaged.bmp"), std::string::npos) << DebugOutput();
  EXPECT_FALSE(image.LoadFromFile(folder + "/missing.bmp"));
  EXPECT_EQ(At(image, 4, 2), Pattern(4, 2)) << "untouched";
}

// --- Colour operations -----------------------------------------------------------------------

TEST(DibColours, ReplaceColorTakesPixelsWithinSevenInEveryChannel) {
  // The target colour in 8-bit terms is red 0x41, green 0x81, blue 0x41 (stored blue first).
  const uint8_t from[3] = {0x41, 0x81, 0x41}, to[3] = {0, 0, 0xFF};
  // The target lies one above a value that 5-6-5 can hold, which makes the limits unequal: 0x48 is
  // 7 away and is replaced, 0x38 is 9 away and is not. One channel out of range is enough to keep
  // a pixel.
  struct Case {
    uint8_t r, g, b;
    bool replaced;
  } cases[] = {{0x40, 0x80, 0x40, true},  {0x48, 0x80, 0x40, true},  {0x38, 0x80, 0x40, false},
               {0x40, 0x88, 0x40, true},  {0x40, 0x78, 0x40, false}, {0x40, 0x80, 0x48, true},
               {0x40, 0x80, 0x38, false}, {0x00, 0x00, 0x00, false}};
  CDib image;
  ASSERT_TRUE(image.Create(static_cast<uint32_t>(std::size(cases)), 1));
  for (size_t i = 0; i < std::size(cases); ++i)
    *image.GetPixelAddress(static_cast<int32_t>(i), 0) = plat::rgb565(cases[i].r, cases[i].g, cases[i].b);
  ASSERT_TRUE(image.ReplaceColor(from, to));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The expected value is packed in the same way as the stored one, so a kept pixel is compared
    // exactly and not by its 8-bit channels.
    const uint16_t original = plat::rgb565(cases[i].r, cases[i].g, cases[i].b);
    EXPECT_EQ(At(image, static_cast<int32_t>(i), 0), cases[i].replaced ? 0xF800 : original) << i;
  }
}

TEST(DibColours, ScaleColorsRoundsAndCapsEachChannel) {
  // The factors act on the 5-, 6- and 5-bit channel values and not on 8-bit ones. A negative
  // product has to be raised to 0 before conversion, because converting a negative float to an
  // unsigned integer is undefined in C++.
  struct Case {
    uint16_t before;
    float r, g, b;
    uint16_t after;
  } cases[] = {
      {0x7BEF, 2.0f, 2.0f, 2.0f, 0xF7DE},   // 15, 31, 15 doubled
      {0xFFFF, 2.0f, 2.0f, 2.0f, 0xFFFF},   // capped at 31, 63, 31
      {0x0821, 0.5f, 0.5f, 0.5f, 0x0821},   // 1 x 0.5 + 0.5 rounds up to 1
      {0xFFFF, 0.0f, 0.0f, 1.0f, 0x001F},   // the bubbles' reduction to blue
      {0xFFFF, -1.0f, 1.0f, 1.0f, 0x07FF},  // a negative factor gives 0, not garbage
  };
  for (const Case& c : cases) {
    // A new one-pixel image for each case keeps the rounding of one scaling from feeding into the
    // next.
    CDib image;
    ASSERT_TRUE(image.Create(1, 1));
    *image.GetPixelAddress(0, 0) = c.before;
    ASSERT_TRUE(image.ScaleColors(c.r, c.g, c.b));
    EXPECT_EQ(At(image, 0, 0), c.after) << std::hex << c.before;
  }
}

TEST(DibColours, MaskColorsClearsTheColoursBits) {
  CDib image;
  dibtest::Make(image, 3, 1, 0xFFFF);
  // The colour gives the bits to remove, not those to keep: red 0xFF packs to 0xF800, and 0xFFFF
  // without these bits is 0x07FF. The second call works on that result and removes the rest.
  ASSERT_TRUE(image.MaskColors(0xFF, 0, 0));
  EXPECT_EQ(At(image, 2, 0), 0x07FF);
  ASSERT_TRUE(image.MaskColors(0, 0xFF, 0xFF));
  EXPECT_EQ(At(image, 0, 0), 0x0000);
  CDib empty;
  EXPECT_FALSE(empty.MaskColors(1, 2, 3));
  // Null colours are passed on purpose: the call has to return for an empty image before it reads
  // them.
  EXPECT_FALSE(empty.ReplaceColor(nullptr, nullptr));
  EXPECT_FALSE(empty.ScaleColors(1, 1, 1));
}

// --- Copies between images -------------------------------------------------------------------

// A 5 x 4 patterned source and a 7 x 6 destination of one colour.
struct CopyFixture : ::testing::Test {
  // Both widths are odd and differ, so the rows are 6 and 8 pixels in memory; a copy that used one
  // image's row length for both would shear the block.
  CDib src, dst;
  void SetUp() override {
    ASSERT_TRUE(src.Create(5, 4));
    FillPattern(src);
    dibtest::Make(dst, 7, 6, kBackground);
  }
  // Whether dst shows exactly the block copied (with the key skipped when keyed).
  void ExpectBlock(uint32_t w, uint32_t h, uint32_t sx, uint32_t sy, uint32_t dx, uint32_t dy, uint16_t key = 0) {
    // The whole destination is scanned and not just the block, so a write outside it fails as
    // well.
    for (uint32_t y = 0; y < dst.rows(); ++y)
      for (uint32_t x = 0; x < dst.width(); ++x) {
        const bool inside = x >= dx && x < dx + w && y >= dy && y < dy + h;
        uint16_t expected = kBackground;
        if (inside) {
          // Destination coordinates are turned back into source ones. With sx = 1 and dx = 2,
          // destination column 3 shows source column 1 + 3 - 2 = 2.
          const uint16_t s = Pattern(sx + x - dx, sy + y - dy);
          // A key of 0 means an opaque copy, so this helper cannot check a copy keyed on black.
          expected = key != 0 && s == key ? kBackground : s;
        }
        ASSERT_EQ(At(dst, static_cast<int32_t>(x), static_cast<int32_t>(y)), expected) << x << "," << y;
      }
  }
  // A block of zero width and height contains no pixel, so the scan expects the background colour
  // everywhere.
  void ExpectUntouched() { ExpectBlock(0, 0, 0, 0, 0, 0); }
};

// One table serves the opaque and the keyed copy, which keeps their bounds rules the same; fits is
// both the expected result and the choice between a complete block and no change at all.
struct BlockCase {
  const char* what;
  uint32_t w, h, srcX, srcY, dstX, dstY;
  bool fits;
};

// The one-column cases end exactly at the padded row: 3 + 3 = 6 in the source and 3 + 5 = 8 in the
// destination, so bounds must use the width. The last cases need checks that do not add first: 2 +
// 0xFFFFFFFF wraps to 1 and would seem to fit.
const BlockCase kBlockCases[] = {
    {"whole source at the origin", 5, 4, 0, 0, 0, 0, true},
    {"into the destination's bottom-right corner", 5, 4, 0, 0, 2, 2, true},
    {"from the source's bottom-right corner", 2, 2, 3, 2, 0, 0, true},
    {"one pixel block in the last corner of both", 1, 1, 4, 3, 6, 5, true},
    {"one column past the source's right", 3, 2, 3, 0, 0, 0, false},
    {"one row past the source's bottom", 2, 3, 0, 2, 0, 0, false},
    {"one column past the destination's right", 5, 1, 0, 0, 3, 0, false},
    {"one row past the destination's bottom", 1, 4, 0, 0, 0, 3, false},
    {"a position that wraps 32 bits", 2, 2, 0xFFFFFFFF, 0, 0, 0, false},
    {"a width that wraps 32 bits", 0xFFFFFFFF, 1, 2, 0, 0, 0, false},
    {"a destination row that wraps", 1, 2, 0, 0, 0, 0xFFFFFFFF, false},
};

using DibCopies = CopyFixture;

TEST_F(DibCopies, OpaqueCopiesFitBothImagesOrAreRefused) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.what);
    // The destination is shared by the cases, so the block of the previous one has to be wiped
    // before the scan can judge this one.
    dibtest::Fill(dst, kBackground);
    EXPECT_EQ(src.CopyTo(dst, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY), c.fits);
    if (c.fits)
      ExpectBlock(c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY);
    else
      ExpectUntouched();
  }
}

TEST_F(DibCopies, KeyedCopiesFitBothImagesOrAreRefused) {
  // The key is taken from the source itself, so a block that includes (1, 1) must leave a hole
  // there through which the background shows.
  const uint16_t key = Pattern(1, 1);
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.what);
    dibtest::Fill(dst, kBackground);
    // The key packed from bytes: Pattern(1, 1) is 0x8082: red 16, green 4, blue 2.
    EXPECT_EQ(src.CopyKeyedTo(dst, 0x80, 0x10, 0x10, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY), c.fits);
    if (c.fits)
      ExpectBlock(c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY, key);
    else
      ExpectUntouched();
  }
}

// Callers can pass an empty block to CopyTo and get success, while the keyed and half-size copies
// report failure for it. The results differ, yet the destination stays unchanged in each case.
TEST_F(DibCopies, EmptyBlocksCopyNothingButOnlyTheKeyedCopyRefusesThem) {
  EXPECT_TRUE(src.CopyTo(dst, 0, 3, 0, 0, 0, 0));
  EXPECT_TRUE(src.CopyTo(dst, 3, 0, 0, 0, 0, 0));
  EXPECT_FALSE(src.CopyKeyedTo(dst, 0, 0xFF, 0, 0, 3, 0, 0, 0, 0));
  EXPECT_FALSE(src.CopyHalfSizeTo(dst, 0, 1, 0, 0, 0, 0));
  ExpectUntouched();
}

TEST_F(DibCopies, CopiesBetweenBottomUpAndTopDownImagesAreRefused) {
  CDib topDown;
  // The same size as dst, so only the orientation can be the reason for refusal. Even a single
  // pixel is refused.
  ASSERT_TRUE(topDown.Create(7, -6));
  EXPECT_FALSE(src.CopyTo(topDown, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(src.CopyKeyedTo(topDown, 0, 0xFF, 0, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(src.CopyHalfSizeTo(topDown, 1, 1, 0, 0, 0, 0));
  CDib empty;
  EXPECT_FALSE(src.CopyTo(empty, 1, 1, 0, 0, 0, 0));
  EXPECT_FALSE(empty.CopyKeyedTo(dst, 0, 0xFF, 0, 1, 1, 0, 0, 0, 0));
}

TEST_F(DibCopies, RectangleVariantsTakeTheRectanglesCorners) {
  // Right and bottom are exclusive: {1, 1, 4, 3} is 3 wide and 2 high from (1, 1), placed at (2,
  // 3).
  EXPECT_TRUE(src.CopyRectTo(dst, {1, 1, 4, 3}, 2, 3));
  ExpectBlock(3, 2, 1, 1, 2, 3);
  dibtest::Fill(dst, kBackground);
  const uint8_t greenKey[3] = {0, 0xFF, 0};
  EXPECT_TRUE(src.CopyRectKeyedToRgb(dst, greenKey, {0, 0, 5, 4}, 0, 0));
  // No key is given to the check because none of the pattern pixels in this block is pure green,
  // so the keyed copy must equal an opaque one.
  ExpectBlock(5, 4, 0, 0, 0, 0);
  // The first two have a negative corner, which would turn into a huge position as an unsigned
  // number. The third has its right edge left of its left edge, a width of -1.
  for (plat::Rect bad : {plat::Rect{-1, 0, 2, 2}, plat::Rect{0, -1, 2, 2}, plat::Rect{3, 0, 2, 2}}) {
    EXPECT_FALSE(src.CopyRectTo(dst, bad, 0, 0));
    EXPECT_FALSE(src.CopyRectKeyedTo(dst, 0, 0xFF, 0, bad, 0, 0));
  }
}

TEST_F(DibCopies, AnImageCanCopyOntoItselfRowByRowFromTheTop) {
  // The two blocks do not overlap: columns 0 to 1 and rows 0 to 1 go to columns 3 to 4 and rows 2
  // to 3. The source block is therefore still intact afterwards.
  ASSERT_TRUE(src.CopyTo(src, 2, 2, 0, 0, 3, 2));
  EXPECT_EQ(At(src, 3, 2), Pattern(0, 0));
  EXPECT_EQ(At(src, 4, 3), Pattern(1, 1));
  EXPECT_EQ(At(src, 0, 0), Pattern(0, 0));
}

TEST(DibHalfSize, TakesTheTopLeftPixelOfEveryTwoByTwoSquare) {
  CDib src, dst;
  ASSERT_TRUE(src.Create(8, 6));
  FillPattern(src);
  // The size is that of the destination block, and the source must hold twice as much. Width 3
  // from column 3 needs 3 + 6 = 9 of 8 columns and is refused; height 3 from row 1 needs 1 + 6 = 7
  // of 6 rows.
  struct Case {
    uint32_t w, h, srcX, srcY, dstX, dstY;
    bool fits;
  } cases[] = {{4, 3, 0, 0, 0, 0, true},  {2, 2, 4, 2, 2, 1, true},  {3, 1, 3, 0, 1, 2, false},
               {1, 3, 0, 1, 0, 0, false}, {4, 3, 0, 0, 1, 0, false}, {4, 3, 0, 0, 0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.srcX) + "," + std::to_string(c.srcY));
    dibtest::Make(dst, 4, 3, kBackground);
    EXPECT_EQ(src.CopyHalfSizeTo(dst, c.w, c.h, c.srcX, c.srcY, c.dstX, c.dstY), c.fits);
    for (uint32_t y = 0; y < 3; ++y)
      for (uint32_t x = 0; x < 4; ++x) {
        const bool inside = c.fits && x >= c.dstX && x < c.dstX + c.w && y >= c.dstY && y < c.dstY + c.h;
        // In the second case, destination pixel (3, 2) is one step into the block at (2, 1), so it
        // takes source pixel (4 + 2, 2 + 2) = (6, 4).
        const uint16_t expected = inside ? Pattern(c.srcX + 2 * (x - c.dstX), c.srcY + 2 * (y - c.dstY)) : kBackground;
        EXPECT_EQ(At(dst, static_cast<int32_t>(x), static_cast<int32_t>(y)), expected) << x << "," << y;
      }
  }
}

TEST(DibKeyedRows, EveryPixelOfWideAndNarrowRowsIsTestedAgainstTheKey) {
  // Rows narrower than, equal to and wider than the four-pixel step, with keys everywhere.
  for (uint32_t w : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 17u}) {
    SCOPED_TRACE(w);
    CDib src, dst;
    ASSERT_TRUE(src.Create(w, 2));
    dibtest::Make(dst, w, 2, kBackground);
    // Keys come every three pixels while the copy steps by four, so in a row of 17 they fall at
    // columns 0, 3, 6 and 9, which are places 0, 3, 2 and 1 of a step. Widths such as 5 and 7
    // leave one and three pixels for the end of the row.
    for (uint32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < 2; ++y)
        *src.GetPixelAddress(static_cast<int32_t>(x), y) = (x + y) % 3 == 0 ? kColourKey : Pattern(x, y);
    ASSERT_TRUE(src.CopyKeyedTo(dst, 0, 0xFF, 0, w, 2, 0, 0, 0, 0));
    for (uint32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < 2; ++y)
        EXPECT_EQ(At(dst, static_cast<int32_t>(x), y), (x + y) % 3 == 0 ? kBackground : Pattern(x, y));
  }
}

// --- Fills and lines -------------------------------------------------------------------------

TEST(DibFills, ABlockPastTheBottomIsShortenedOnePastTheRightIsRefused) {
  const uint16_t red = 0xF800;
  // Only the height is forgiving: from row 2 of 4, a height of 10 is cut to 2 and the call
  // succeeds. A block that is too wide is refused and leaves the image alone.
  struct Case {
    const char* what;
    uint32_t x, y, w, h;
    bool result;
    int rowsFilled;
  } cases[] = {{"inside", 1, 1, 2, 2, true, 2},          {"past the bottom", 0, 2, 6, 10, true, 2},
               {"past the right", 1, 0, 6, 1, false, 0}, {"starting below", 0, 4, 1, 1, false, 0},
               {"no width", 0, 0, 0, 1, false, 0},       {"wrapping x", 0xFFFFFFFF, 0, 2, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib image;
    dibtest::Make(image, 6, 4, kBackground);
    EXPECT_EQ(image.FillRect(c.x, c.y, c.w, c.h, 0xFF, 0, 0), c.result);
    int filled = 0;
    // One column is enough to count the filled rows. The remainder keeps the wrapping case inside
    // the image, since 0xFFFFFFFF % 6 is 3.
    for (int32_t y = 0; y < 4; ++y) filled += At(image, static_cast<int32_t>(c.x % 6), y) == red;
    EXPECT_EQ(filled, c.rowsFilled);
  }
  CDib image;
  dibtest::Make(image, 6, 4, 0);
  // Here the array is red first, so {0, 0, 0xFF} is blue and packs to 0x001F; the same bytes given
  // to ReplaceColor mean red.
  const uint8_t blue[3] = {0, 0, 0xFF};
  EXPECT_TRUE(image.FillRectRgb(0, 0, 1, 1, blue));
  EXPECT_TRUE(image.FillRectAt({5, 3}, 1, 1, 0, 0xFF, 0));
  EXPECT_FALSE(image.FillRectAt({-1, 0}, 1, 1, 0, 0xFF, 0));
  EXPECT_EQ(At(image, 0, 0), 0x001F);
  EXPECT_EQ(At(image, 5, 3), kColourKey);
}

TEST(DibFills, StippleWritesACheckerboardOverWholeSquares) {
  CDib image;
  dibtest::Make(image, 6, 5, 0);
  // Width and height are halved with the remainder dropped: 5 gives two pairs, so the fifth row
  // and the fifth column of the block stay empty.
  ASSERT_TRUE(image.FillRectStippled(1, 0, 5, 5, 0xFF, 0xFF, 0xFF));
  // Two row pairs and two column pairs: (1 + 2i, 2j) and (2 + 2i, 2j + 1).
  const char* expected[] = {".#.#..", "..#.#.", ".#.#..", "..#.#.", "......"};
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(At(image, x, y) == 0xFFFF, expected[y][x] == '#') << x << "," << y;
  dibtest::Fill(image, 0);
  // A size of 1 gives no pair at all, and this still counts as success.
  EXPECT_TRUE(image.FillRectStippled(0, 0, 1, 5, 0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(image.FillRectStippled(0, 0, 6, 1, 0xFF, 0xFF, 0xFF));
  for (uint16_t p : dibtest::Memory(image)) EXPECT_EQ(p, 0) << "a one-wide or one-high block draws nothing";
  EXPECT_FALSE(image.FillRectStippled(0, 0, 7, 2, 0xFF, 0xFF, 0xFF));
  // Rows 4 and 5 are asked of a five-row image. Unlike the solid fill, the stipple refuses such a
  // block instead of shortening it.
  EXPECT_FALSE(image.FillRectStippled(0, 4, 2, 2, 0xFF, 0xFF, 0xFF));
}

TEST(DibLines, StraightLinesStopBeforeTheirEnd) {
  CDib image;
  dibtest::Make(image, 4, 3, 0);
  // The arguments are start column, row and end column; the vertical line takes column, start row
  // and end row. An end equal to the width or height is allowed because it is not drawn, so 1 to 4
  // colours columns 1, 2 and 3.
  EXPECT_TRUE(image.DrawHLine(1, 2, 4, 0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(image.DrawVLine(0, 0, 3, 0xFF, 0, 0));
  const char* expected[] = {"r...", "r...", "r###"};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const uint16_t want = expected[y][x] == '#' ? 0xFFFF : expected[y][x] == 'r' ? 0xF800 : 0;
      EXPECT_EQ(At(image, x, y), want) << x << "," << y;
    }
  // Straight lines are refused as a whole when a part lies outside, in contrast to DrawLine, which
  // clamps its end.
  EXPECT_FALSE(image.DrawHLine(2, 0, 2, 1, 1, 1)) << "empty";
  EXPECT_FALSE(image.DrawHLine(0, 0, 5, 1, 1, 1)) << "past the right";
  EXPECT_FALSE(image.DrawHLine(0, 3, 1, 1, 1, 1)) << "below";
  EXPECT_FALSE(image.DrawVLine(0, 1, 4, 1, 1, 1)) << "past the bottom";
  EXPECT_FALSE(image.DrawVLine(4, 0, 1, 1, 1, 1)) << "past the right";
}

// The pixels a line drew, as '#' on a picture of rows.
std::vector<std::string> Drawn(const CDib& image) {
  // Any nonzero pixel counts as drawn, so the image has to start at 0 and the line must not be
  // black. Comparing rows of text makes a failure print both pictures.
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < image.rows(); ++y) {
    std::string row;
    for (uint32_t x = 0; x < image.width(); ++x)
      row += At(image, static_cast<int32_t>(x), static_cast<int32_t>(y)) != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DibLines, BresenhamLinesAreClampedIntoTheImage) {
  // The end point is clamped first and then left out. From (2, 1) to column 100 the end becomes 5,
  // so columns 2, 3 and 4 are drawn. In the shallow line y rises by half a pixel per column, and a
  // half moves on to the next row: 0, 1, 1, 2. A start outside is refused, not clamped.
  struct Case {
    const char* what;
    int32_t x1, y1, x2, y2;
    bool result;
    std::vector<std::string> picture;
  } cases[] = {
      {"shallow", 0, 0, 4, 2, true, {"#.....", ".##...", "...#..", "......"}},
      {"steep, upward", 1, 3, 2, 0, true, {"......", "..#...", ".#....", ".#...."}},
      {"past the right ends at the last column", 2, 1, 100, 1, true, {"......", "..###.", "......", "......"}},
      {"past the bottom ends at the last row", 5, 0, 5, 50, true, {".....#", ".....#", ".....#", "......"}},
      {"past the left is clamped too", 3, 3, -10, 3, true, {"......", "......", "......", ".###.."}},
      {"a point to itself", 2, 2, 2, 2, false, {"......", "......", "......", "......"}},
      {"a start outside", 6, 0, 0, 0, false, {"......", "......", "......", "......"}},
      {"a start above", 0, -1, 0, 3, false, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib image;
    dibtest::Make(image, 6, 4, 0);
    EXPECT_EQ(image.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFF, 0xFF, 0xFF), c.result);
    EXPECT_EQ(Drawn(image), c.picture);
  }
}

TEST(DibLines, AShotTrailShowsItsColourAndGreysOfItsFarEnd) {
  CDib image;
  dibtest::Make(image, 32, 3, 0);
  ASSERT_TRUE(image.DrawShotTrail(0, 1, 20, 1, 0xF8, 0xFC, 0xF8));
  std::vector<std::pair<int, uint16_t>> written;
  // The whole row is collected, so a pixel written between or beyond the expected ones shows up in
  // the comparison.
  for (int32_t x = 0; x < 32; ++x)
    if (At(image, x, 1) != 0) written.push_back({x, At(image, x, 1)});
  // The gaps grow by one each time, 1, 2, 3, 4, 5, and the next place, 21, would be past the end
  // at 20. The greys have the same number in all three channels: 1, 2, 4, 8 and then 10, as in 10
  // << 11 | 10 << 5 | 10 = 0x514A.
  const std::vector<std::pair<int, uint16_t>> expected = {{0, 0xFFFF}, {1, 0x0821},  {3, 0x1042},
                                                          {6, 0x2084}, {10, 0x4108}, {15, 0x514A}};
  EXPECT_EQ(written, expected);

  dibtest::Fill(image, 0);
  ASSERT_TRUE(image.DrawShotTrail(10, 0, 5, 0, 0xF8, 0, 0)) << "a five-pixel trail leftward";
  // The end at column 5 is not part of the trail, which covers 10 down to 6. In so short a trail
  // only the last pixel shows, with the brightest of the greys, and columns 10 to 7 stay 0.
  for (int32_t x = 0; x < 32; ++x) EXPECT_EQ(At(image, x, 0), x == 6 ? 0x514A : 0) << x;

  EXPECT_FALSE(image.DrawShotTrail(4, 1, 4, 1, 1, 1, 1)) << "no distance";
  EXPECT_FALSE(image.DrawShotTrail(32, 1, 0, 1, 1, 1, 1)) << "head outside";
  CDib empty;
  EXPECT_FALSE(empty.DrawShotTrail(0, 0, 5, 5, 1, 1, 1));
  EXPECT_FALSE(empty.DrawLine(0, 0, 5, 5, 1, 1, 1));
}

// --- Mirroring and masks ---------------------------------------------------------------------

TEST(DibMirroring, FlipsEveryRowAndLeavesThePaddingPixel) {
  CDib image;
  ASSERT_TRUE(image.Create(3, 2));
  FillPattern(image);
  // Each row of three is stored as four pixels, so index 3 is the one after the bottom row's last.
  // Reversing the padded row instead of the visible one would move this value into the picture and
  // shift the rest by a column.
  image.bits()[3] = 0x5555;  // the bottom row's padding pixel
  ASSERT_TRUE(image.FlipHorizontal());
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(At(image, x, y), Pattern(2 - x, y));
  EXPECT_EQ(image.bits()[3], 0x5555);

  CDib mirrored;
  // The source has already been flipped, so its mirrored copy must show the original pattern. The
  // target starts empty and gets its size from the call.
  ASSERT_TRUE(image.CreateMirrored(mirrored));
  EXPECT_EQ(mirrored.width(), 3u);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(At(mirrored, x, y), Pattern(x, y)) << "mirrored back";
  CDib empty;
  EXPECT_FALSE(empty.FlipHorizontal());
  EXPECT_FALSE(empty.CreateMirrored(mirrored));
}

TEST(DibMirroring, AMaskIsWhiteWhereTheKeyIs) {
  CDib image, mask;
  dibtest::Make(image, 4, 2, 0x1234);
  *image.GetPixelAddress(1, 0) = kColourKey;
  *image.GetPixelAddress(3, 1) = kColourKey;
  // The colour is one packed number here, with green in bits 8 to 15, and must become 0x07E0
  // before it is compared with the pixels.
  ASSERT_TRUE(image.CreateMask(mask, 0x0000FF00));  // green as 0x00BBGGRR
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(At(mask, x, y), (x == 1 && y == 0) || (x == 3 && y == 1) ? 0xFFFF : 0x0000);
  // With no table to copy, the null buffer is never written to and the count returned is 0.
  EXPECT_EQ(image.GetColorTable(nullptr, 256), 0u) << "16-bit pictures have no colour table";
}

// --- Device-context output -------------------------------------------------------------------

// A 10 x 8 screen of one colour and a context on it with an origin and a clip.
struct ScreenFixture : ::testing::Test {
  // Larger than the 4 x 3 picture both ways, which leaves a border where stray output shows.
  plat::Surface screen{10, 8};
  CDib image;
  void SetUp() override {
    screen.fill(kBackground);
    ASSERT_TRUE(image.Create(4, 3));
    FillPattern(image);
  }
  // The origin moves what is drawn, while the clip is given in screen coordinates and does not
  // move with it. By default the context covers the whole screen at its own origin.
  plat::DeviceContext Context(plat::Point origin = {0, 0}, plat::Rect clip = {0, 0, 10, 8}) {
    return plat::DeviceContext(screen.view(), origin, clip);
  }
};

using DibOutput = ScreenFixture;

TEST_F(DibOutput, BlitsAreClippedToTheImageAndTheContext) {
  plat::DeviceContext dc = Context({1, 1}, {0, 0, 6, 8});
  ASSERT_TRUE(image.SelectIntoMemoryDC());
  // Source first, then destination: from (1, 1) of the image to (2, 0), as much as fits.
  EXPECT_TRUE(image.BltToDC(dc, 10, 10, 1, 1, 2, 0));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      // Lands at (3, 1): columns 3..5 (the clip ends at 6), rows 1..2 (the image ends).
      const bool inside = x >= 3 && x < 6 && y >= 1 && y < 3;
      // Screen column 3 shows image column 1, hence x - 2; screen row 1 shows image row 1, so y
      // needs no shift.
      EXPECT_EQ(screen.pixel(x, y), inside ? Pattern(x - 2, y) : kBackground) << x << "," << y;
    }
  screen.fill(kBackground);
  // The rectangle is the source block, 2 x 1 from (2, 2). Its destination (0, 0) becomes screen
  // pixel (1, 1) through the origin.
  EXPECT_TRUE(image.BltRectToDC(dc, {2, 2, 4, 3}, 0, 0));
  EXPECT_EQ(screen.pixel(1, 1), Pattern(2, 2));
  EXPECT_EQ(screen.pixel(2, 1), Pattern(3, 2));
  EXPECT_EQ(screen.pixel(3, 1), kBackground);
  CDib empty;
  EXPECT_FALSE(empty.BltToDC(dc, 1, 1, 0, 0, 0, 0));
}

TEST_F(DibOutput, TheMemoryContextDrawsIntoTheImagesOwnPixels) {
  EXPECT_FALSE(image.isSelected());
  ASSERT_TRUE(image.SelectIntoMemoryDC());
  // Context coordinates count from the top although the image is stored bottom-up, so the
  // rectangle covers columns 1 and 2 of row 1 as GetPixelAddress sees them.
  image.memoryDC().fillRect({1, 1, 3, 2}, 0x0F0F);
  EXPECT_EQ(At(image, 1, 1), 0x0F0F);
  EXPECT_EQ(At(image, 2, 1), 0x0F0F);
  EXPECT_EQ(At(image, 3, 1), Pattern(3, 1));
  // The rectangle reaches past all four edges; without clipping it would write outside the pixel
  // memory.
  image.memoryDC().fillRect({-5, -5, 50, 50}, 0x0101);
  EXPECT_EQ(At(image, 3, 2), 0x0101) << "clipped to the picture";
  CDib empty;
  EXPECT_FALSE(empty.SelectIntoMemoryDC());
}

TEST_F(DibOutput, StretchesTakeTheNearestPixelAndMirrorWithANegativeWidth) {
  plat::DeviceContext dc = Context();
  // Mirrored 1:1 from the last column leftward gives what FlipHorizontal gives.
  ASSERT_TRUE(image.StretchBltToDC(dc, -4, 3, 4, 3, 3, 0, 0, 0, rop::kSrcCopy));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(screen.pixel(x, y), Pattern(3 - x, y));
  // Doubled: every pixel twice across and down.
  screen.fill(kBackground);
  // The order is source size, destination size, source position, destination position, raster
  // operation. The 8 x 6 result starts at (1, 1), so it ends at column 8 and row 6 and a border of
  // background remains.
  ASSERT_TRUE(image.StretchBltToDC(dc, 4, 3, 8, 6, 0, 0, 1, 1, rop::kSrcCopy));
  for (int32_t y = 1; y < 7; ++y)
    for (int32_t x = 1; x < 9; ++x) EXPECT_EQ(screen.pixel(x, y), Pattern((x - 1) / 2, (y - 1) / 2));
  EXPECT_EQ(screen.pixel(0, 0), kBackground);
  EXPECT_EQ(screen.pixel(9, 7), kBackground);
  // Halved: the top-left pixel of every 2 x 2 square, as the half-size copy takes it.
  screen.fill(kBackground);
  ASSERT_TRUE(image.StretchBltToDC(dc, 4, 2, 2, 1, 0, 0, 0, 0, rop::kSrcCopy));
  EXPECT_EQ(screen.pixel(0, 0), Pattern(0, 0));
  EXPECT_EQ(screen.pixel(1, 0), Pattern(2, 0));
  EXPECT_EQ(screen.pixel(2, 0), kBackground);
}

TEST_F(DibOutput, StretchesCombineByTheirRasterOperationAndClip) {
  // The expected values follow from source and destination at a single pixel; blackness and
  // whiteness use neither. The casts are needed because the bitwise operators promote 16-bit
  // values to int, so ~ would otherwise set the upper bits.
  struct Case {
    uint32_t code;
    uint16_t expected;
  } cases[] = {{rop::kSrcCopy, Pattern(0, 0)},
               {rop::kSrcAnd, static_cast<uint16_t>(Pattern(0, 0) & kBackground)},
               {rop::kSrcPaint, static_cast<uint16_t>(Pattern(0, 0) | kBackground)},
               {rop::kSrcInvert, static_cast<uint16_t>(Pattern(0, 0) ^ kBackground)},
               {rop::kNotSrcCopy, static_cast<uint16_t>(~Pattern(0, 0))},
               {rop::kBlackness, 0x0000},
               {rop::kWhiteness, 0xFFFF}};
  for (const Case& c : cases) {
    screen.fill(kBackground);
    plat::DeviceContext dc = Context({2, 2}, {0, 0, 10, 8});
    ASSERT_TRUE(image.StretchBltToDC(dc, 1, 1, 1, 1, 0, 0, 0, 0, c.code)) << std::hex << c.code;
    EXPECT_EQ(screen.pixel(2, 2), c.expected) << std::hex << c.code;
  }
  plat::DeviceContext dc = Context();
  EXPECT_FALSE(image.StretchBltToDC(dc, 1, 1, 1, 1, 0, 0, 0, 0, 0x00BB0226)) << "an unknown operation";
  // A zero extent has no pixels to map and no scale, so it is refused.
  EXPECT_FALSE(image.StretchBltToDC(dc, 0, 1, 1, 1, 0, 0, 0, 0, rop::kSrcCopy));
  // A source block that runs off the image leaves those destination pixels alone.
  screen.fill(kBackground);
  // Six columns are asked of a picture four wide and placed at -2. Screen columns 0 and 1 show
  // source columns 2 and 3; columns 2 and 3 would need source columns 4 and 5, which do not exist,
  // and keep the background.
  ASSERT_TRUE(image.StretchBltToDC(dc, 6, 1, 6, 1, 0, 0, -2, 7, rop::kSrcCopy));
  for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(screen.pixel(x, 7), x < 2 ? Pattern(x + 2, 0) : kBackground) << x;
  EXPECT_FALSE(image.StretchBltToDC(dc, 1 << 25, 1, 1, 1, 0, 0, 0, 0, rop::kSrcCopy)) << "absurd extent";
}

TEST_F(DibOutput, StretchesClipAndCombineWhereTheWindowOriginPutsThem) {
  // Logical (3, 2) lands on device (3 - 2 + 1, 2 - 1 + 1) = (2, 2); the clip ends at column 4.
  plat::DeviceContext dc = Context({1, 1}, {0, 0, 4, 8});
  dc.setWindowOrg({2, 1});
  // The marker column gives the destination a detail of its own. On a uniform screen, a stretch
  // that read its destination operand from the wrong column would still give the right result.
  constexpr uint16_t kMarker = 0x00FF;
  screen.fill(kBackground);
  for (int32_t y = 0; y < 8; ++y) screen.view().at(2, y) = kMarker;
  ASSERT_TRUE(image.StretchBltToDC(dc, 4, 3, 4, 3, 0, 0, 3, 2, rop::kSrcInvert));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const uint16_t under = x == 2 ? kMarker : kBackground;
      // The picture is 4 x 3, but the clip leaves only columns 2 and 3 of it; rows 2 to 4 fit
      // completely.
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 5;
      const uint16_t expected = inside ? static_cast<uint16_t>(Pattern(x - 2, y - 2) ^ under) : under;
      EXPECT_EQ(screen.pixel(x, y), expected) << x << "," << y;
    }
  // The plain copy lands on the same pixels.
  screen.fill(kBackground);
  ASSERT_TRUE(image.BltToDC(dc, 4, 3, 0, 0, 3, 2));
  // The result of the plain copy has to be kept before the screen is wiped for the stretch it is
  // compared with.
  const plat::Surface copied = screen;
  screen.fill(kBackground);
  ASSERT_TRUE(image.StretchBltToDC(dc, 4, 3, 4, 3, 0, 0, 3, 2, rop::kSrcCopy));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(screen.pixel(x, y), copied.pixel(x, y)) << x << "," << y;
  // This anchors the comparison above: two screens that had both stayed blank would agree as well.
  EXPECT_EQ(copied.pixel(3, 4), Pattern(1, 2));
}

TEST_F(DibOutput, DrawCopiesOrStretchesByTheRectangles) {
  plat::DeviceContext dc = Context();
  // Without rectangles the picture is drawn whole and unscaled at the context's origin.
  ASSERT_TRUE(image.Draw(dc));
  EXPECT_EQ(screen.pixel(3, 2), Pattern(3, 2));
  EXPECT_EQ(screen.pixel(4, 2), kBackground);
  screen.fill(kBackground);
  // Twice the picture's size in both directions, so Draw has to stretch: screen pixel (7, 5) shows
  // (3, 2), and (1, 1) still shows (0, 0).
  const plat::Rect dst{0, 0, 8, 6};
  ASSERT_TRUE(image.Draw(dc, &dst));
  EXPECT_EQ(screen.pixel(7, 5), Pattern(3, 2));
  EXPECT_EQ(screen.pixel(1, 1), Pattern(0, 0));
}

}  // namespace
