// Fonts: point sizes, face files, metrics and advances against FreeType, the shared glyph cache.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/Files.h"
#include "platform/Font.h"

namespace {

// What FreeType itself gives for a text: the sum of the hinted monochrome advances.
int32_t freeTypeAdvanceSum(const std::string& file, int32_t em, const std::string& text) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // The sum stays -1 until the face is open and sized, so a failure cannot pass for the width 0 of
  // an empty text.
  int32_t sum = -1;
  if (FT_Init_FreeType(&lib) != 0) return -1;
  // A width of 0 tells FreeType to use the height for both directions, so em is the size in pixels
  // per em.
  if (FT_New_Face(lib, file.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) == 0) {
    sum = 0;
    for (char c : text) {
      // The cast keeps bytes above 0x7F from turning negative. The byte serves directly as the
      // character code, which is right for the ASCII text this helper is given.
      FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<uint8_t>(c)), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
      // Advances are in 64ths of a pixel, and adding 32 before the shift rounds to the nearest:
      // 480 is 7.5 pixels, and 512 >> 6 gives 8.
      sum += static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
  }
  // This also frees a face that opened but could not be sized, which the branch above does not
  // reach.
  FT_Done_FreeType(lib);
  return sum;
}

TEST(FontTest, PointSizesAreTenthsAt96DotsPerInchRoundedAsMulDiv) {
  struct Case {
    int32_t tenths;
    int32_t pixels;
  };
  // 100 tenths: 13.33 px; 80: 10.67; 70: 9.33; 72 (the tip font): 9.6; 104: 13.87; 220: 29.33.
  const Case cases[] = {{100, 13}, {80, 11}, {70, 9}, {72, 10}, {104, 14}, {128, 17}, {220, 29}, {200, 27}, {75, 10}};
  // The size is tenths x 96 / 720, rounded to the nearest: 72 gives 9.6 and so 10, 128 gives 17.07
  // and so 17.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Font::pointsToPixels(c.tenths), c.pixels) << c.tenths;
    plat::Font font = plat::Font::createPointFont(c.tenths, "Arial");
    ASSERT_TRUE(font.valid()) << font.error();
    EXPECT_EQ(font.metrics().emPixels, c.pixels) << c.tenths;
    // A negative height asks for the em size and a positive one for the cell height, so point
    // sizes are passed on as negative.
    EXPECT_EQ(font.request().height, -c.pixels);
  }
}

TEST(FontTest, FaceNamesChooseTheLiberationFiles) {
  struct Case {
    const char* face;
    int32_t weight;
    bool italic;
    const char* file;
  };
  // Names match in any case, and a name that is not known falls back to the sans face. Weight 600
  // already picks a bold file while 500 does not.
  const Case cases[] = {
      {"Arial", plat::fontWeight::Normal, false, "LiberationSans-Regular.ttf"},
      {"arial", plat::fontWeight::Bold, false, "LiberationSans-Bold.ttf"},
      {"Arial", 600, true, "LiberationSans-BoldItalic.ttf"},
      {"Arial", 500, true, "LiberationSans-Italic.ttf"},
      {"Times New Roman", plat::fontWeight::Normal, false, "LiberationSerif-Regular.ttf"},
      {"TIMES NEW ROMAN", plat::fontWeight::Bold, false, "LiberationSerif-Bold.ttf"},
      {"Courier New", plat::fontWeight::Normal, false, "LiberationMono-Regular.ttf"},
      {"MS Sans Serif", plat::fontWeight::Normal, false, "LiberationSans-Regular.ttf"},
      {"No Such Face", plat::fontWeight::Normal, false, "LiberationSans-Regular.ttf"},
  };
  for (const Case& c : cases) {
    // The name is checked twice, from the bare lookup and from a created font, so the two cannot
    // drift apart.
    EXPECT_EQ(plat::fontFileName(c.face, c.weight, c.italic), c.file) << c.face;
    plat::Font font = plat::Font::create({c.face, -13, c.weight, c.italic});
    ASSERT_TRUE(font.valid()) << font.error();
    EXPECT_EQ(font.file(), plat::fontDirectory() + "/" + c.file);
  }
}

TEST(FontTest, ArialTenPointMeasures225ForTheAlphabetAsTheGamesNominalScale) {
  // The game's font scale is 225 / this width: 1.0 on the original's screens.
  plat::Font font = plat::Font::createPointFont(100, "Arial");
  ASSERT_TRUE(font.valid()) << font.error();
  // The width must match exactly: a single pixel more would make the scale 225 / 226 and shift
  // whatever is laid out with it.
  EXPECT_EQ(font.textExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ").width, 225);
}

TEST(FontTest, ExtentIsTheSumOfFreeTypesAdvancesAndTheCellHeight) {
  const std::string text = "Captain's log: the wind backs north-east, 12 knots & rising!";
  struct Case {
    const char* face;
    int32_t tenths;
    int32_t weight;
  };
  const Case cases[] = {{"Arial", 100, 400}, {"Arial", 80, 700}, {"Times New Roman", 220, 400}, {"Times New Roman", 104, 400}};
  for (const Case& c : cases) {
    plat::Font font = plat::Font::createPointFont(c.tenths, c.face, c.weight);
    ASSERT_TRUE(font.valid()) << font.error();
    plat::TextExtent extent = font.textExtent(text);
    // The width is compared with FreeType's own advances and, below, with the font's. Both are
    // plain sums, so kerning between pairs such as "Ca" would break the match.
    EXPECT_EQ(extent.width, freeTypeAdvanceSum(font.file(), font.metrics().emPixels, text)) << c.face << c.tenths;
    EXPECT_EQ(extent.height, font.metrics().height);
    int32_t sum = 0;
    for (char ch : text) sum += font.advance(static_cast<uint8_t>(ch));
    EXPECT_EQ(extent.width, sum);
  }
}

TEST(FontTest, CellMetricsComeFromTheFacesWindowsAscentAndDescent) {
  // Liberation Sans: usWinAscent 1854, usWinDescent 434 of 2048 units.
  plat::Font arial = plat::Font::createPointFont(100, "Arial");
  // Ascent and descent are each scaled by 13 / 2048 and rounded on their own, and the height is
  // the sum of the rounded values: 12 + 3 = 15.
  EXPECT_EQ(arial.metrics().ascent, 12);  // 11.77
  EXPECT_EQ(arial.metrics().descent, 3);  // 2.76
  EXPECT_EQ(arial.metrics().height, 15);
  EXPECT_EQ(arial.textExtent("").width, 0);
  // An empty text has no width but keeps the full cell height, so an empty line takes as much room
  // as any other.
  EXPECT_EQ(arial.textExtent("").height, 15);
  plat::Font serif = plat::Font::createPointFont(220, "Times New Roman");
  EXPECT_EQ(serif.metrics().height, serif.metrics().ascent + serif.metrics().descent);
  EXPECT_GT(serif.metrics().height, arial.metrics().height);
}

TEST(FontTest, PositiveHeightsAskForTheCellHeight) {
  plat::Font font = plat::Font::create({"Arial", 16, plat::fontWeight::Normal, false});
  ASSERT_TRUE(font.valid());
  // The division gives 14.32, rounded to 14. At that size the ascent is 12.67 and the descent
  // 2.97, which round to 13 and 3 and fill the 16 rows asked for.
  EXPECT_EQ(font.metrics().emPixels, 14);  // 16 x 2048 / 2288
  EXPECT_EQ(font.metrics().height, 16);
}

TEST(FontTest, TheStockSystemFontIsLiberationSansBoldWithASixteenRowCell) {
  const plat::Font& stock = plat::Font::stockSystemFont();
  ASSERT_TRUE(stock.valid()) << stock.error();
  EXPECT_EQ(stock.file(), plat::fontDirectory() + "/LiberationSans-Bold.ttf");
  EXPECT_EQ(stock.metrics().height, 16);
  // An ascent of 13 in a cell of 16 leaves three rows below the baseline, so text drawn by its top
  // edge lands on the right row.
  EXPECT_EQ(stock.metrics().ascent, 13);
}

TEST(FontTest, AMissingFaceFileIsAnInvalidFontThatNamesFaceAndFile) {
  // The second argument replaces the usual font folder, which lets the test provoke a missing file
  // without touching the installed ones.
  plat::Font font = plat::Font::create({"Times New Roman", -13, plat::fontWeight::Bold, false}, "/nonexistent/fonts");
  EXPECT_FALSE(font.valid());
  EXPECT_NE(font.error().find("Times New Roman"), std::string::npos) << font.error();
  EXPECT_NE(font.error().find("/nonexistent/fonts/LiberationSerif-Bold.ttf"), std::string::npos) << font.error();
  // An invalid font can still be asked for sizes and glyphs: it answers with zeros and empty runs,
  // so callers that skip the check draw nothing.
  EXPECT_EQ(font.textExtent("abc").width, 0);
  EXPECT_EQ(font.glyph('a').advance, 0);
  EXPECT_TRUE(font.glyph('a').runs.empty());

  // A default-made font never had a request, yet it must answer in the same way.
  plat::Font none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.textExtent("abc"), (plat::TextExtent{0, 0}));
}

// A copy of Liberation Sans whose every vertical metric (hhea, OS/2 typographic and Windows)
// is 0, so that the face's ascent and descent sum to 0; written as the regular face's file in
// its own folder, which is returned.
std::string writeFaceWithoutHeight() {
  std::optional<std::vector<uint8_t>> bytes = plat::readWholeFile(plat::fontDirectory() + "/LiberationSans-Regular.ttf");
  // An empty string stands for failure here and at the end, and the calling test asserts on it.
  if (!bytes) return {};
  std::vector<uint8_t>& b = *bytes;
  // Font files are big-endian. Access goes through at(), so a damaged offset throws and does not
  // touch memory outside the buffer.
  auto be16 = [&](size_t at) { return static_cast<uint32_t>(b.at(at) << 8 | b.at(at + 1)); };
  auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
  auto zero16 = [&](size_t at) { b.at(at) = b.at(at + 1) = 0; };
  // The table count is at offset 4 of the file, and the table records start at 12 with 16 bytes
  // each.
  const uint32_t tables = be16(4);
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(record), b.begin() + static_cast<std::ptrdiff_t>(record + 4));
    // A record holds tag, checksum, offset and length, four bytes each, so the table's place in
    // the file is at +8.
    const size_t at = be32(record + 8);
    // The hhea ascender and descender are at offsets 4 and 6 of the table.
    if (tag == "hhea") zero16(at + 4), zero16(at + 6);
    // In OS/2 the typographic pair is at 68 and 70 and the Windows pair at 74 and 76. All of them
    // are cleared, since a reader may fall back from one pair to another.
    if (tag == "OS/2") zero16(at + 68), zero16(at + 70), zero16(at + 74), zero16(at + 76);
  }
  // The process id in the name keeps test programs running side by side out of each other's
  // folder.
  const std::string folder = testing::TempDir() + "/flat-face-" + std::to_string(::getpid());
  if (!plat::createDirectories(folder) || !plat::writeFileAtomic(folder + "/LiberationSans-Regular.ttf", b)) return {};
  return folder;
}

TEST(FontTest, AFaceWhoseAscentAndDescentSumToNothingIsRefused) {
  const std::string folder = writeFaceWithoutHeight();
  ASSERT_FALSE(folder.empty());
  // A cell height is divided among the ascent and descent; a character height is not.
  for (const int32_t height : {16, -13, 0}) {
    SCOPED_TRACE(height);
    // Height 16 would need a division by the ascent and descent together, here 0. The heights -13
    // and 0 need no such division, yet the face is refused for them too, as its cell would have no
    // rows.
    plat::Font font = plat::Font::create({"Arial", height, plat::fontWeight::Normal, false}, folder);
    EXPECT_FALSE(font.valid());
    EXPECT_NE(font.error().find(folder + "/LiberationSans-Regular.ttf"), std::string::npos) << font.error();
    EXPECT_NE(font.error().find("no height"), std::string::npos) << font.error();
    EXPECT_EQ(font.textExtent("abc"), (plat::TextExtent{0, 0}));
  }
  EXPECT_TRUE(plat::removeFile(folder + "/LiberationSans-Regular.ttf"));
}

TEST(FontTest, EqualFontsShareOneGlyphCache) {
  plat::Font a = plat::Font::createPointFont(100, "Arial");
  plat::Font b = plat::Font::create({"arial", -13, plat::fontWeight::Normal, false});
  plat::Font bold = plat::Font::createPointFont(100, "Arial", plat::fontWeight::Bold);
  // Equal addresses prove one shared cache. The two requests differ in the spelling of the face
  // and in how the size is given, but both come to 13 pixels.
  EXPECT_EQ(&a.glyph('Q'), &b.glyph('Q'));
  EXPECT_NE(&a.glyph('Q'), &bold.glyph('Q'));
  EXPECT_EQ(a, a);
  EXPECT_FALSE(a == b);  // two creations are two fonts, though they draw alike
}

TEST(FontTest, GlyphsAreAliasedMasksOfRunsAroundTheBaseline) {
  plat::Font font = plat::Font::createPointFont(100, "Arial");
  const plat::Glyph& l = font.glyph('l');
  ASSERT_FALSE(l.runs.empty());
  for (const plat::Glyph::Run& run : l.runs) {
    EXPECT_LT(run.x0, run.x1);
    // Rows count downwards from the baseline, so -1 is the row just above it and the rows of a
    // descender start at 0.
    EXPECT_LT(run.y, 0);  // 'l' stands on the baseline
    EXPECT_GE(run.y, -font.metrics().ascent);
  }
  const plat::Glyph& p = font.glyph('p');
  // The start value lies above any row of this small font, so a glyph without runs fails the check
  // that follows.
  int32_t lowest = -100;
  for (const plat::Glyph::Run& run : p.runs) lowest = std::max<int32_t>(lowest, run.y);
  EXPECT_GE(lowest, 1);  // the descender reaches below the baseline
  // With a descent of 3 the last row inside the cell is 2, so the lowest row here may be 1 or 2.
  EXPECT_LT(lowest, font.metrics().descent);
  EXPECT_TRUE(font.glyph(' ').runs.empty());
  EXPECT_GT(font.glyph(' ').advance, 0);
}

TEST(FontTest, TheCodePageIsWindows1252) {
  plat::Font font = plat::Font::createPointFont(100, "Arial");
  // 0x80 is the euro sign and 0xE9 e acute: both drawn, neither the missing-glyph box.
  const plat::Glyph& box = font.glyph(0x81);  // undefined in the code page
  EXPECT_NE(font.glyph(0x80).runs.size(), 0u);
  EXPECT_NE(font.glyph(0xE9).runs.size(), 0u);
  EXPECT_NE(font.glyph(0x80).runs.size(), box.runs.size());
}

TEST(FontTest, FontsMeasureAndCacheGlyphsFromManyThreadsAtOnce) {
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789 \xE9\xE8";
  // No other test in this file uses 117 tenths in this face, 15.6 and so 16 pixels, so the threads
  // are likely to meet in filling the cache and not just in reading it.
  plat::Font font = plat::Font::createPointFont(117, "Times New Roman", plat::fontWeight::Normal, true);
  ASSERT_TRUE(font.valid());
  // Each thread writes to its own element and the vector does not change size, so the results need
  // no lock.
  std::vector<int32_t> widths(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < widths.size(); ++t) {
    threads.emplace_back([&, t] {
      // Each thread makes its own handle too, as each peer makes its fonts.
      plat::Font own = plat::Font::createPointFont(117, "Times New Roman", plat::fontWeight::Normal, true);
      // Both handles lead to the same cached glyphs, so a thread's result is twice the width of
      // the text. Later passes overwrite it with the same value unless the cache was damaged.
      for (int i = 0; i < 50; ++i) widths[t] = font.textExtent(text).width + own.textExtent(text).width;
    });
  }
  for (auto& th : threads) th.join();
  // The comparison comes after the joins, when the text is measured by one thread alone.
  for (int32_t w : widths) EXPECT_EQ(w, 2 * font.textExtent(text).width);
}

}  // namespace
