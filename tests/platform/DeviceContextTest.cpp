// Device contexts: persistent state, text output and layout, clipping, lines, polygons, copies.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Differs from the test colours and from the default black and white, so any pixel that is not
// paper must have been drawn.
constexpr uint16_t kPaper = 0x18E3;
constexpr plat::ColorRef kRed = plat::rgb(255, 0, 0);    // 0xF800
constexpr plat::ColorRef kBlue = plat::rgb(0, 0, 255);   // 0x001F
constexpr plat::ColorRef kGreen = plat::rgb(0, 255, 0);  // 0x07E0
// The same three colours as stored in a 16-bit surface. Drawing calls mostly take the colour
// above, while pixel checks compare with these.
constexpr uint16_t kRedPixel = 0xF800;
constexpr uint16_t kBluePixel = 0x001F;
constexpr uint16_t kGreenPixel = 0x07E0;

// A picture with a memory context on it.
struct Canvas {
  // Declared before dc because the context draws into this surface: it is built first and
  // destroyed last.
  plat::Surface surface;
  plat::DeviceContext dc;
  Canvas(int32_t w, int32_t h) : surface(w, h) {
    surface.fill(kPaper);
    dc = plat::DeviceContext::forPicture(surface.view());
  }
  uint16_t at(int32_t x, int32_t y) const { return surface.pixel(x, y); }
  int count(uint16_t c) const {
    int n = 0;
    for (int32_t y = 0; y < surface.height(); ++y)
      for (int32_t x = 0; x < surface.width(); ++x) n += at(x, y) == c;
    return n;
  }
  // The smallest rectangle around every pixel that is not paper.
  plat::Rect ink() const {
    // Starts inside out, so the first pixel found sets all four sides. With nothing drawn it is
    // returned like that, with left at the full width and right at 0.
    plat::Rect r{surface.width(), surface.height(), 0, 0};
    for (int32_t y = 0; y < surface.height(); ++y)
      for (int32_t x = 0; x < surface.width(); ++x)
        if (at(x, y) != kPaper) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          // Right and bottom lie one past the last pixel, as in the other rectangles here, so
          // width() is the number of columns.
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }
  // Walks this canvas's size only, so both canvases must have the same dimensions.
  bool samePixels(const Canvas& o) const {
    for (int32_t y = 0; y < surface.height(); ++y)
      for (int32_t x = 0; x < surface.width(); ++x)
        if (at(x, y) != o.at(x, y)) return false;
    return true;
  }
  // Compares the rows from top up to but not including bottom.
  bool rowsEqual(const Canvas& o, int32_t top, int32_t bottom) const {
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = 0; x < surface.width(); ++x)
        if (at(x, y) != o.at(x, y)) return false;
    return true;
  }
};

// The size is in tenths of a point, so 100 is 10 points. The layout tests below count on this font
// having a line height of 15 pixels.
plat::Font arial10() { return plat::Font::createPointFont(100, "Arial"); }

// Red text on a transparent background in 10-point Arial.
void redText(Canvas& c) {
  // With a transparent background only the glyphs change pixels, so ink() measures the letters and
  // not their cells.
  c.dc.selectFont(arial10());
  c.dc.setTextColor(kRed);
  c.dc.setBkMode(plat::BkMode::Transparent);
}

// --- State --------------------------------------------------------------------------------

TEST(DeviceContextTest, ANewContextStartsWithTheDesktopDefaults) {
  Canvas c(4, 4);
  EXPECT_EQ(c.dc.font(), plat::Font::stockSystemFont());
  EXPECT_EQ(c.dc.textColor(), plat::rgb(0, 0, 0));
  EXPECT_EQ(c.dc.bkColor(), plat::rgb(255, 255, 255));
  EXPECT_EQ(c.dc.bkMode(), plat::BkMode::Opaque);
  EXPECT_EQ(c.dc.pen(), plat::Pen::solid(plat::rgb(0, 0, 0)));
  EXPECT_EQ(c.dc.brush(), plat::Brush::solid(plat::rgb(255, 255, 255)));
  EXPECT_EQ(c.dc.windowOrg(), (plat::Point{0, 0}));
  EXPECT_EQ(c.dc.currentPosition(), (plat::Point{0, 0}));
}

TEST(DeviceContextTest, EverySetterReturnsTheOldValue) {
  Canvas c(4, 4);
  plat::Font font = arial10();
  // Each setter is called twice: the first call must return the default, the second the value set
  // by the first.
  EXPECT_EQ(c.dc.selectFont(font), plat::Font::stockSystemFont());
  EXPECT_EQ(c.dc.selectFont(plat::Font::stockSystemFont()), font);
  EXPECT_EQ(c.dc.setTextColor(kRed), plat::rgb(0, 0, 0));
  EXPECT_EQ(c.dc.setTextColor(kBlue), kRed);
  EXPECT_EQ(c.dc.setBkColor(kGreen), plat::rgb(255, 255, 255));
  EXPECT_EQ(c.dc.setBkColor(kRed), kGreen);
  EXPECT_EQ(c.dc.setBkMode(plat::BkMode::Transparent), plat::BkMode::Opaque);
  EXPECT_EQ(c.dc.setBkMode(plat::BkMode::Opaque), plat::BkMode::Transparent);
  EXPECT_EQ(c.dc.selectPen(plat::Pen::solid(kRed, 2)), plat::Pen::solid(plat::rgb(0, 0, 0)));
  EXPECT_EQ(c.dc.selectPen(plat::Pen::none()), plat::Pen::solid(kRed, 2));
  EXPECT_EQ(c.dc.selectBrush(plat::Brush::none()), plat::Brush::solid(plat::rgb(255, 255, 255)));
  EXPECT_EQ(c.dc.selectBrush(plat::Brush::solid(kBlue)), plat::Brush::none());
  EXPECT_EQ(c.dc.setWindowOrg({-3, 4}), (plat::Point{0, 0}));
  EXPECT_EQ(c.dc.setWindowOrg({0, 0}), (plat::Point{-3, 4}));
  EXPECT_EQ(c.dc.moveTo({1, 2}), (plat::Point{0, 0}));
  EXPECT_EQ(c.dc.moveTo({3, 3}), (plat::Point{1, 2}));
}

TEST(DeviceContextTest, CopiesOfAContextShareItsState) {
  Canvas c(4, 4);
  // Copying does not duplicate the font, colours and modes: what is set through one copy is read
  // back through the other.
  plat::DeviceContext copy = c.dc;
  copy.setTextColor(kRed);
  copy.setBkMode(plat::BkMode::Transparent);
  copy.selectFont(arial10());
  EXPECT_EQ(c.dc.textColor(), kRed);
  EXPECT_EQ(c.dc.bkMode(), plat::BkMode::Transparent);
  EXPECT_EQ(c.dc.font(), copy.font());
}

TEST(DeviceContextTest, APicturesMemoryContextKeepsItsStateWhenAimedAtANewPicture) {
  Canvas c(4, 4);
  c.dc.setTextColor(kGreen);
  c.dc.setBkColor(plat::rgb(0, 0, 129));
  plat::Surface bigger(8, 8);
  c.dc.selectPicture(bigger.view());
  EXPECT_EQ(c.dc.textColor(), kGreen);
  EXPECT_EQ(c.dc.bkColor(), plat::rgb(0, 0, 129));
  // The clip is replaced by the bounds of the new picture, unlike the colours. A clip left at 4 x
  // 4 would stop the fill below from reaching (7, 7).
  EXPECT_EQ(c.dc.clip(), (plat::Rect{0, 0, 8, 8}));
  c.dc.fillRect({0, 0, 8, 8}, kBluePixel);
  EXPECT_EQ(bigger.pixel(7, 7), kBluePixel);
  // The first picture must stay untouched once the context is aimed elsewhere.
  EXPECT_EQ(c.at(0, 0), kPaper);
}

TEST(DeviceContextTest, AContextWithoutATargetDrawsNothingAndDoesNotCrash) {
  // A default-made context has nothing to draw on. Each call must report that through its own kind
  // of result: false, a height of 0 or the invalid colour.
  plat::DeviceContext dc;
  EXPECT_FALSE(dc.valid());
  dc.fillRect({0, 0, 10, 10}, kRedPixel);
  EXPECT_FALSE(dc.lineTo({5, 5}));
  EXPECT_FALSE(dc.textOut(0, 0, "x"));
  EXPECT_EQ(dc.drawText("x", plat::Rect{0, 0, 10, 10}, 0), 0);
  EXPECT_EQ(dc.getPixel(0, 0), plat::kInvalidColor);
}

// --- The window's own context ---------------------------------------------------------------

struct OwnDcFixture : ::testing::Test {
  // Declared before system, which is constructed from it, so that it also outlives it.
  plat::HeadlessBackend backend;
  plat::System system{backend};
};

TEST_F(OwnDcFixture, ASecondGetDCOfAWindowSeesWhatTheFirstSelected) {
  plat::Window frame;
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  plat::Font font = arial10();
  {
    // This context goes out of scope before the second is fetched, so the settings can only
    // survive with the window.
    plat::DeviceContext first = frame.getDC();
    first.selectFont(font);
    first.setTextColor(plat::rgb(223, 168, 63));
    first.setBkColor(plat::rgb(0, 0, 129));
    first.setBkMode(plat::BkMode::Transparent);
  }
  plat::DeviceContext second = frame.getDC();
  EXPECT_EQ(second.font(), font);
  EXPECT_EQ(second.textColor(), plat::rgb(223, 168, 63));
  EXPECT_EQ(second.bkColor(), plat::rgb(0, 0, 129));
  EXPECT_EQ(second.bkMode(), plat::BkMode::Transparent);
  // Selecting another font hands back the one from the first context, which shows that it was
  // really selected and not merely reported.
  EXPECT_EQ(second.selectFont(plat::Font::stockSystemFont()), font);
}

TEST_F(OwnDcFixture, AWindowsContextFollowsTheWindowAndIsItsOwn) {
  plat::Window frame, child, other;
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  ASSERT_TRUE(child.create(&frame, {10, 20, 110, 70}, plat::style::Child | plat::style::Visible));
  ASSERT_TRUE(other.create(&frame, {0, 0, 50, 50}, plat::style::Child | plat::style::Visible));
  plat::DeviceContext dc = child.getDC();
  dc.setTextColor(kRed);
  // The frame sits at (0, 0), so the child's position within it is also its place on the screen.
  EXPECT_EQ(dc.origin(), (plat::Point{10, 20}));
  // A sibling window keeps the default black, so the red belongs to the child alone.
  EXPECT_EQ(other.getDC().textColor(), plat::rgb(0, 0, 0));

  child.move({200, 100, 300, 150});
  // The context is fetched again after the move. Its origin and clip follow the window while the
  // text colour stays.
  plat::DeviceContext moved = child.getDC();
  EXPECT_EQ(moved.origin(), (plat::Point{200, 100}));
  EXPECT_EQ(moved.clip(), (plat::Rect{200, 100, 300, 150}));
  EXPECT_EQ(moved.textColor(), kRed);
  // Coordinates are relative to the window, so (0, 0) lands on (200, 100) of the screen.
  moved.fillRect({0, 0, 1000, 1000}, kBluePixel);  // clipped to the window
  const plat::Surface& screen = system.display().screen();
  EXPECT_EQ(screen.pixel(200, 100), kBluePixel);
  EXPECT_EQ(screen.pixel(299, 149), kBluePixel);
  // Right and bottom are exclusive: column 299 is the window's last, and 300 already belongs to
  // the frame.
  EXPECT_NE(screen.pixel(300, 149), kBluePixel);
  EXPECT_NE(screen.pixel(199, 100), kBluePixel);
  EXPECT_TRUE(system.display().dirty());
}

TEST_F(OwnDcFixture, AWindowMadeAgainStartsWithAFreshContext) {
  plat::Window frame;
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  frame.getDC().setTextColor(kRed);
  frame.destroyWindow();
  // A destroyed window hands out a context without a target, not the old one.
  EXPECT_FALSE(frame.getDC().valid());
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  // The red set before destroyWindow() must be gone, so the settings belong to one life of the
  // window and not to the object.
  EXPECT_EQ(frame.getDC().textColor(), plat::rgb(0, 0, 0));
}

// --- Text output ----------------------------------------------------------------------------

TEST(DeviceContextTest, OpaqueTextFillsItsCellAndTransparentTextLeavesTheBackground) {
  Canvas opaque(80, 30), clear(80, 30);
  for (Canvas* c : {&opaque, &clear}) {
    c->dc.selectFont(arial10());
    c->dc.setTextColor(kRed);
    c->dc.setBkColor(kBlue);
  }
  clear.dc.setBkMode(plat::BkMode::Transparent);
  ASSERT_TRUE(opaque.dc.textOut(5, 6, "Ahoy!"));
  ASSERT_TRUE(clear.dc.textOut(5, 6, "Ahoy!"));
  plat::TextExtent e = opaque.dc.textExtent("Ahoy!");
  ASSERT_EQ(e.height, 15);
  // The cell is the measured width by the line height. Outside it neither mode may change a pixel.
  const plat::Rect cell{5, 6, 5 + e.width, 6 + e.height};
  int ink = 0;
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 80; ++x) {
      bool inside = cell.contains({x, y});
      uint16_t o = opaque.at(x, y), t = clear.at(x, y);
      if (!inside) {
        EXPECT_EQ(o, kPaper) << x << "," << y;
        EXPECT_EQ(t, kPaper) << x << "," << y;
        continue;
      }
      // Aliased: every pixel is the text colour or the background, never a blend.
      EXPECT_TRUE(o == kRedPixel || o == kBluePixel) << x << "," << y;
      EXPECT_TRUE(t == kRedPixel || t == kPaper) << x << "," << y;
      // Both modes must produce the same glyphs; they differ only in what happens to the pixels in
      // between.
      EXPECT_EQ(o == kRedPixel, t == kRedPixel) << x << "," << y;
      ink += o == kRedPixel;
    }
  }
  // Without a minimum of ink the comparisons above would also pass if no text were drawn.
  EXPECT_GT(ink, 40);
  EXPECT_GT(opaque.count(kBluePixel), 0);
}

TEST(DeviceContextTest, TextOutDoesNoPrefixOrLineBreakProcessing) {
  Canvas a(120, 30), b(120, 30);
  redText(a);
  redText(b);
  a.dc.textOut(2, 2, "&Sail");
  // NoPrefix turns off the ampersand handling of drawText, which textOut does not have, so both
  // must show the "&".
  b.dc.drawText("&Sail", plat::Rect{2, 2, 120, 30}, plat::dt::NoPrefix | plat::dt::SingleLine);
  EXPECT_TRUE(a.samePixels(b));
}

TEST(DeviceContextTest, DrawTextAlignsLeftCentreAndRightOnTheTextsExtent) {
  const std::string text = "Broadside";
  const plat::Rect rect{10, 5, 150, 25};
  Canvas left(160, 30), centre(160, 30), right(160, 30);
  for (Canvas* c : {&left, &centre, &right}) redText(*c);
  left.dc.drawText(text, rect, plat::dt::Left);
  centre.dc.drawText(text, rect, plat::dt::Center);
  right.dc.drawText(text, rect, plat::dt::Right);
  const int32_t w = left.dc.textExtent(text).width;
  const plat::Rect l = left.ink(), c = centre.ink(), r = right.ink();
  // Comparing the ink of two drawings cancels the blank space in front of the first letter, so the
  // difference is the pure shift: half of the 140 - w free pixels when centred, all of them when
  // right-aligned.
  EXPECT_EQ(c.left - l.left, (rect.width() - w) / 2);
  EXPECT_EQ(r.left - l.left, rect.width() - w);
  EXPECT_EQ(c.top, l.top);
  EXPECT_EQ(r.bottom, l.bottom);
  EXPECT_EQ(c.width(), l.width());
}

TEST(DeviceContextTest, VerticalCentringPlacesSingleLinesOnlyAndBottomToo) {
  const std::string text = "Ahoy";
  const plat::Rect rect{0, 0, 100, 50};
  Canvas top(100, 50), vcentre(100, 50), bottom(100, 50), wrapped(100, 50), wrappedTop(100, 50);
  for (Canvas* c : {&top, &vcentre, &bottom, &wrapped, &wrappedTop}) redText(*c);
  EXPECT_EQ(top.dc.drawText(text, rect, plat::dt::SingleLine), 15);
  // The result reaches from the top of the rectangle to the bottom of the text, so the shift
  // counts too: (50 - 15) / 2 = 17, plus 15 for the line.
  EXPECT_EQ(vcentre.dc.drawText(text, rect, plat::dt::SingleLine | plat::dt::VCenter), 17 + 15);
  // For the same reason bottom alignment returns the full 50: a shift of 35 plus the line.
  EXPECT_EQ(bottom.dc.drawText(text, rect, plat::dt::SingleLine | plat::dt::Bottom), 50);
  EXPECT_EQ(vcentre.ink().top - top.ink().top, (50 - 15) / 2);
  EXPECT_EQ(bottom.ink().top - top.ink().top, 50 - 15);
  // The status line's format 0x15: word-wrapped text is not centred vertically.
  wrapped.dc.drawText(text, rect, plat::dt::Center | plat::dt::VCenter | plat::dt::WordBreak);
  wrappedTop.dc.drawText(text, rect, plat::dt::Center | plat::dt::WordBreak);
  EXPECT_TRUE(wrapped.samePixels(wrappedTop));
  // Both wrapped pictures could be shifted alike, so the position is also checked against the
  // plain top-aligned line.
  EXPECT_EQ(wrapped.ink().top, top.ink().top);
}

// Draws each expected line as its own single line, one cell below the other.
void drawLines(Canvas& c, const std::vector<std::string>& lines, plat::Rect rect, uint32_t align) {
  // SingleLine keeps the helper independent of the wrapping under test. The rectangle is a copy,
  // so moving its top leaves the caller's untouched.
  const int32_t h = c.dc.font().metrics().height;
  for (const std::string& line : lines) {
    c.dc.drawText(line, rect, align | plat::dt::SingleLine);
    rect.top += h;
  }
}

TEST(DeviceContextTest, WordBreakWrapsAtTheLastBlankThatFitsAndDropsTheBlanks) {
  Canvas probe(10, 10);
  redText(probe);
  // The rectangle is made exactly as wide as the first line, the tightest width at which the line
  // still has to fit.
  const int32_t fit = probe.dc.textExtent("Hoist the colours").width;
  // If the second line were wider, it would wrap again and the expected two lines would be wrong.
  ASSERT_LE(probe.dc.textExtent("and make  sail").width, fit);
  const std::string text = "Hoist the colours   and make  sail";
  for (uint32_t align : {plat::dt::Left, plat::dt::Center, plat::dt::Right}) {
    const plat::Rect rect{4, 2, 4 + fit, 60};
    Canvas wrapped(200, 64), expected(200, 64);
    redText(wrapped);
    redText(expected);
    EXPECT_EQ(wrapped.dc.drawText(text, rect, align | plat::dt::WordBreak), 30);
    // The three blanks at the break vanish, while the two inside the second line stay. Centre and
    // right alignment would shift if the dropped blanks still counted in the width.
    drawLines(expected, {"Hoist the colours", "and make  sail"}, rect, align);
    EXPECT_TRUE(wrapped.samePixels(expected)) << align;
    EXPECT_GT(wrapped.count(kRedPixel), 150);
    EXPECT_GT(wrapped.ink().bottom, 2 + 15);  // the second line is there
  }
  // One pixel narrower and "colours" goes to the second line.
  Canvas narrow(200, 64), first(200, 64);
  redText(narrow);
  redText(first);
  narrow.dc.drawText(text, plat::Rect{4, 2, 4 + fit - 1, 60}, plat::dt::WordBreak);
  drawLines(first, {"Hoist the"}, plat::Rect{4, 2, 4 + fit - 1, 60}, 0);
  // Only the first line's rows, down to 17, are compared, because the expected canvas holds
  // nothing below it.
  EXPECT_TRUE(narrow.rowsEqual(first, 0, 2 + 15));
}

TEST(DeviceContextTest, AWordWiderThanTheRectangleBreaksWhereItNoLongerFits) {
  Canvas probe(10, 10);
  redText(probe);
  // Exactly wide enough for "Marrow", so the break has to fall between the letters w and g, with
  // no blank to help.
  const int32_t fit = probe.dc.textExtent("Marrow").width;
  const plat::Rect rect{0, 0, fit, 64};
  Canvas wrapped(120, 64), expected(120, 64);
  redText(wrapped);
  redText(expected);
  EXPECT_EQ(wrapped.dc.drawText("Marrowgate", rect, plat::dt::WordBreak), 30);
  drawLines(expected, {"Marrow", "gate"}, rect, 0);
  EXPECT_TRUE(wrapped.samePixels(expected));
  // Ink below row 15 proves that the rest of the word was drawn and not cut off.
  EXPECT_GT(wrapped.ink().bottom, 15);
  // A rectangle narrower than any letter still makes progress: one letter a line.
  plat::Rect calc{0, 0, 1, 0};
  EXPECT_EQ(wrapped.dc.drawText("abc", calc, plat::dt::WordBreak | plat::dt::CalcRect), 45);
}

TEST(DeviceContextTest, CarriageReturnsAndLineFeedsBreakLinesUnlessSingleLine) {
  const plat::Rect rect{2, 1, 200, 100};
  Canvas broken(200, 100), expected(200, 100), single(200, 100), joined(200, 100);
  for (Canvas* c : {&broken, &expected, &single, &joined}) redText(*c);
  // A carriage return with its line feed counts as one break, and each character also breaks
  // alone. The final line feed adds no fifth line: 4 x 15 = 60.
  EXPECT_EQ(broken.dc.drawText("Fore\r\nMain\nMizzen\rJib\n", rect, 0), 60);
  drawLines(expected, {"Fore", "Main", "Mizzen", "Jib"}, rect, 0);
  EXPECT_TRUE(broken.samePixels(expected));
  // The fourth line starts at 1 + 3 x 15 = 46, so ink beyond that shows it was drawn.
  EXPECT_GT(broken.ink().bottom, 1 + 45);
  // Under SingleLine the break characters leave no gap at all, so the result equals "ForeMain".
  single.dc.drawText("Fore\r\nMain", rect, plat::dt::SingleLine);
  joined.dc.drawText("ForeMain", rect, plat::dt::SingleLine);
  EXPECT_TRUE(single.samePixels(joined));
  // An empty line still takes its row.
  plat::Rect calc{0, 0, 200, 0};
  EXPECT_EQ(broken.dc.drawText("a\n\nb", calc, plat::dt::CalcRect), 45);
}

TEST(DeviceContextTest, CalcRectMeasuresWithoutDrawing) {
  Canvas c(200, 100);
  redText(c);
  const int32_t wide = c.dc.textExtent("Northern Pirate").width;
  // The height of 0 given here must not matter, since CalcRect works out the bottom itself.
  plat::Rect r{10, 20, 300, 20};
  EXPECT_EQ(c.dc.drawText("Darn\nNorthern Pirate", r, plat::dt::CalcRect), 30);
  // The right side shrinks from 300 to the wider of the two lines, and the bottom becomes 20 + 30.
  // Left and top stay.
  EXPECT_EQ(r, (plat::Rect{10, 20, 10 + wide, 50}));
  EXPECT_EQ(c.count(kPaper), 200 * 100);
  plat::Rect placed{0, 0, 100, 50};
  // Vertical centring does not apply while measuring: the result is 15 and not 17 + 15, and the
  // rectangle keeps its top.
  EXPECT_EQ(c.dc.drawText("Ahoy", placed, plat::dt::CalcRect | plat::dt::SingleLine | plat::dt::VCenter), 15);
  EXPECT_EQ(placed, (plat::Rect{0, 0, c.dc.textExtent("Ahoy").width, 15}));
  plat::Rect empty{5, 5, 50, 50};
  EXPECT_EQ(c.dc.drawText("", empty, plat::dt::CalcRect), 0);
  // Empty text collapses the rectangle onto its top left corner.
  EXPECT_EQ(empty, (plat::Rect{5, 5, 5, 5}));
}

TEST(DeviceContextTest, TheAmpersandPrefixUnderlinesTheNextLetter) {
  const plat::Rect rect{3, 2, 120, 30};
  Canvas prefixed(120, 30), plain(120, 30);
  redText(prefixed);
  redText(plain);
  prefixed.dc.drawText("&File", rect, plat::dt::SingleLine);
  plain.dc.drawText("File", rect, plat::dt::SingleLine | plat::dt::NoPrefix);
  const plat::FontMetrics& m = prefixed.dc.font().metrics();
  // The underline hangs below the baseline, which lies one ascent under the top of the text.
  const int32_t underlineRow = rect.top + m.ascent + m.underlineOffset;
  // The line runs under the whole advance of the letter, not just its visible strokes.
  const int32_t fWidth = prefixed.dc.font().advance('F');
  int differences = 0;
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 120; ++x) {
      bool onUnderline = y >= underlineRow && y < underlineRow + m.underlineThickness && x >= rect.left &&
                         x < rect.left + fWidth;
      if (onUnderline) {
        EXPECT_EQ(prefixed.at(x, y), kRedPixel) << x << "," << y;
      } else {
        EXPECT_EQ(prefixed.at(x, y), plain.at(x, y)) << x << "," << y;
      }
      // Counts changed pixels, since the checks above would also pass if the plain text already
      // had ink on the underline.
      differences += prefixed.at(x, y) != plain.at(x, y);
    }
  }
  EXPECT_GT(differences, 0);

  // "&&" shows one ampersand, a trailing "&" nothing; with NoPrefix every "&" shows.
  Canvas doubled(120, 30), single(120, 30), trailing(120, 30), bare(120, 30), raw(120, 30), rawRef(120, 30);
  for (Canvas* c : {&doubled, &single, &trailing, &bare, &raw, &rawRef}) redText(*c);
  doubled.dc.drawText("Salt && Tar", rect, plat::dt::SingleLine);
  single.dc.drawText("Salt & Tar", rect, plat::dt::SingleLine | plat::dt::NoPrefix);
  EXPECT_TRUE(doubled.samePixels(single));
  trailing.dc.drawText("Sail&", rect, plat::dt::SingleLine);
  bare.dc.drawText("Sail", rect, plat::dt::SingleLine);
  EXPECT_TRUE(trailing.samePixels(bare));
  raw.dc.drawText("&Sail", rect, plat::dt::SingleLine | plat::dt::NoPrefix);
  rawRef.dc.textOut(rect.left, rect.top, "&Sail");
  EXPECT_TRUE(raw.samePixels(rawRef));
  // Measuring takes the text literally too, so the ampersand adds to the width.
  EXPECT_GT(raw.dc.textExtent("&Sail").width, bare.dc.textExtent("Sail").width);
}

TEST(DeviceContextTest, DrawTextIsClippedToItsRectangleUnlessNoClip) {
  // Only 12 pixels high for a line of 15, so the first line is already cut at the bottom as well
  // as at the right.
  const plat::Rect rect{20, 10, 60, 22};
  const std::string text = "A long line of text that runs far past the rectangle\nand a second line below it";
  Canvas clipped(200, 60), loose(200, 60);
  redText(clipped);
  redText(loose);
  clipped.dc.drawText(text, rect, 0);
  loose.dc.drawText(text, rect, plat::dt::NoClip);
  const plat::Rect ink = clipped.ink();
  EXPECT_GE(ink.left, rect.left);
  EXPECT_GE(ink.top, rect.top);
  EXPECT_LE(ink.right, rect.right);
  EXPECT_LE(ink.bottom, rect.bottom);
  EXPECT_GT(clipped.count(kRedPixel), 0);
  EXPECT_GT(loose.ink().right, rect.right);
  EXPECT_GT(loose.ink().bottom, rect.bottom);
}

TEST(DeviceContextTest, AnInvalidFontDrawsNothing) {
  Canvas c(50, 20);
  // A font folder that does not exist yields an invalid font. The context accepts it, and text
  // calls then report failure or zero and leave the picture alone.
  c.dc.selectFont(plat::Font::create({"Arial", -13, 400, false}, "/nonexistent"));
  c.dc.setTextColor(kRed);
  EXPECT_FALSE(c.dc.textOut(0, 0, "abc"));
  EXPECT_EQ(c.dc.drawText("abc", plat::Rect{0, 0, 50, 20}, 0), 0);
  EXPECT_EQ(c.dc.textExtent("abc"), (plat::TextExtent{0, 0}));
  EXPECT_EQ(c.count(kPaper), 50 * 20);
}

// --- Clipping ------------------------------------------------------------------------------

// A 40 x 20 view inside a larger surface: nothing may land on the guard band around it.
struct Guarded {
  // Ten pixels larger than the view on each side, which makes the guard band.
  plat::Surface surface{60, 40};
  plat::PixelView view;
  Guarded() {
    surface.fill(kPaper);
    plat::PixelView whole = surface.view();
    // The view starts at (10, 10) but keeps the pitch of the whole surface. A write past column 39
    // therefore lands in the band, where it can be seen, and not in the view's next row.
    view = {whole.row(10) + 10, whole.pitch, 40, 20};
  }
  bool guardIntact() const {
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 60; ++x) {
        bool inside = x >= 10 && x < 50 && y >= 10 && y < 30;
        if (!inside && surface.pixel(x, y) != kPaper) return false;
      }
    return true;
  }
  // Proves that the calls did draw, as an untouched view would pass the guard check as well.
  int changedInside() const {
    int n = 0;
    for (int32_t y = 10; y < 30; ++y)
      for (int32_t x = 10; x < 50; ++x) n += surface.pixel(x, y) != kPaper;
    return n;
  }
};

TEST(DeviceContextTest, NothingIsWrittenPastTheTargetsEdges) {
  Guarded g;
  plat::DeviceContext dc = plat::DeviceContext::forPicture(g.view);
  dc.selectFont(plat::Font::createPointFont(220, "Times New Roman"));
  dc.setTextColor(kRed);
  dc.setBkColor(kBlue);
  // From here on each call reaches over at least one edge of the 40 x 20 view: text, fills,
  // frames, wide lines, shapes, single pixels and copies.
  dc.textOut(-7, -9, "Wide words");
  dc.drawText("Overflowing\ntext", plat::Rect{-20, -20, 200, 200}, plat::dt::NoClip);
  dc.fillRect({-5, -5, 100, 3}, kGreenPixel);
  dc.fillSolidRect({30, 15, 90, 90}, kGreen);
  dc.frameRect({-3, -3, 45, 25}, plat::Brush::solid(kBlue));
  dc.selectPen(plat::Pen::solid(kRed, 3));
  dc.moveTo({-30, -10});
  dc.lineTo({80, 50});
  // The corners lie outside on different sides and the edges cross, so both the fill and the
  // outline have to be clipped.
  const plat::Point star[] = {{-10, 10}, {60, -5}, {20, 40}, {50, 30}};
  dc.polygon(star);
  dc.polyline(star);
  dc.setPixel(-1, 0, kRed);
  dc.setPixel(40, 0, kRed);
  EXPECT_EQ(dc.getPixel(40, 0), plat::kInvalidColor);
  plat::Surface src(8, 8);
  src.fill(kRedPixel);
  dc.stretchBlit(src.view(), 0, 0, 8, 8, -10, -10, 100, 60);
  // Both widths are negative, so source and destination run backwards while hanging over the left
  // and right edges.
  dc.stretchBlit(src.view(), 7, 0, -8, 8, 45, 15, -70, 20);
  // Of the 8 x 8 block placed at (36, 16) only the first 4 x 4 pixels fit.
  dc.blit(src.view(), 0, 0, 8, 8, 36, 16);
  EXPECT_TRUE(g.guardIntact());
  EXPECT_GT(g.changedInside(), 0);
}

TEST(DeviceContextTest, DrawingStaysInsideTheContextsClipRectangle) {
  Canvas c(20, 20);
  // The picture is 20 x 20 but the clip passed last allows 10 x 7 of it, and fills must obey the
  // smaller one.
  plat::DeviceContext dc(c.surface.view(), {0, 0}, {5, 5, 15, 12});
  dc.fillRect({0, 0, 20, 20}, kRedPixel);
  EXPECT_EQ(c.count(kRedPixel), 10 * 7);
  EXPECT_EQ(c.ink(), (plat::Rect{5, 5, 15, 12}));
}

TEST(DeviceContextTest, TheWindowOriginShiftsEveryDrawing) {
  Canvas c(10, 10);
  // The origin is subtracted from each position, so (-3, -2) moves drawing right by 3 and down by
  // 2.
  EXPECT_EQ(c.dc.setWindowOrg({-3, -2}), (plat::Point{0, 0}));
  c.dc.fillRect({0, 0, 1, 1}, kRedPixel);
  EXPECT_EQ(c.at(3, 2), kRedPixel);
  c.dc.setPixel(1, 1, kBlue);
  EXPECT_EQ(c.at(4, 3), kBluePixel);
  // Reading is shifted in the same way as writing, so the same logical position returns the pixel
  // just set.
  EXPECT_EQ(c.dc.getPixel(1, 1), plat::colorOfPixel(kBluePixel));
  EXPECT_EQ(c.count(kPaper), 98);
}

// --- Fills and pixels ----------------------------------------------------------------------

TEST(DeviceContextTest, FillSolidRectLeavesItsColourAsTheBackgroundColour) {
  Canvas c(10, 10);
  c.dc.setBkColor(plat::rgb(0x00, 0x00, 0x40));
  c.dc.fillSolidRect({2, 2, 4, 5}, plat::rgb(141, 162, 245));
  // Filling sets the background colour as a side effect and does not restore it, so opaque text
  // drawn afterwards gets this colour.
  EXPECT_EQ(c.dc.bkColor(), plat::rgb(141, 162, 245));
  EXPECT_EQ(c.count(plat::rgb565(141, 162, 245)), 6);
}

TEST(DeviceContextTest, FrameRectDrawsAOnePixelBorderInsideTheRectangle) {
  Canvas c(10, 10);
  c.dc.frameRect({1, 2, 6, 6}, plat::Brush::solid(kRed));
  EXPECT_EQ(c.count(kRedPixel), 5 * 2 + 2 * 2);  // 5 wide, 4 high
  EXPECT_EQ(c.at(1, 2), kRedPixel);
  EXPECT_EQ(c.at(5, 5), kRedPixel);
  EXPECT_EQ(c.at(6, 5), kPaper);
  EXPECT_EQ(c.at(3, 3), kPaper);
  // An empty brush makes both calls do nothing, so the count below is still the 14 pixels of the
  // first frame.
  c.dc.frameRect({1, 2, 6, 6}, plat::Brush::none());
  c.dc.fillRect({0, 0, 10, 10}, plat::Brush::none());
  EXPECT_EQ(c.count(kRedPixel), 14);
}

TEST(DeviceContextTest, PixelsReadBackWithTheDroppedBitsZero) {
  Canvas c(4, 4);
  // The result is the colour as stored, not as passed. Red and blue keep five bits and green six:
  // 255 becomes 248, 247 becomes 244 and 17 becomes 16.
  EXPECT_EQ(c.dc.setPixel(1, 2, plat::rgb(255, 247, 17)), plat::rgb(248, 244, 16));
  EXPECT_EQ(c.at(1, 2), plat::rgb565(255, 247, 17));
  EXPECT_EQ(c.dc.getPixel(1, 2), plat::rgb(248, 244, 16));
  EXPECT_EQ(c.dc.getPixel(4, 0), plat::kInvalidColor);
}

// --- Lines and polygons --------------------------------------------------------------------

std::vector<plat::Point> pixelsOf(const Canvas& c, uint16_t colour) {
  std::vector<plat::Point> out;
  for (int32_t y = 0; y < c.surface.height(); ++y)
    for (int32_t x = 0; x < c.surface.width(); ++x)
      if (c.at(x, y) == colour) out.push_back({x, y});
  return out;
}

TEST(DeviceContextTest, LinesDrawTheStartPixelAndNotTheEndPixel) {
  struct Case {
    plat::Point from, to;
    std::vector<plat::Point> pixels;  // in row order
  };
  const std::vector<Case> cases = {
      {{2, 3}, {7, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {{4, 5}, {4, 1}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
      {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{5, 0}, {1, 4}, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
      // Slope 1/3: the row is i / 3 rounded: 0, 0, 1, 1, 1, 2.
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      // Backwards, rounding away from the start.
      {{6, 2}, {0, 0}, {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
      // Steep: the column follows the rows.
      {{1, 0}, {3, 6}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& k : cases) {
    // A fresh canvas for each line, so that no pixels remain from the one before.
    Canvas c(8, 8);
    c.dc.selectPen(plat::Pen::solid(kRed));
    c.dc.moveTo(k.from);
    EXPECT_TRUE(c.dc.lineTo(k.to));
    // The position moves onto the end point although that pixel is not drawn. A following line
    // starts there and fills it in, so joined lines have no gap.
    EXPECT_EQ(c.dc.currentPosition(), k.to);
    EXPECT_EQ(pixelsOf(c, kRedPixel), k.pixels) << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
  }
}

TEST(DeviceContextTest, ANullPenDrawsNoLineAndAWidePenAStampedSquare) {
  Canvas none(8, 8), wide(12, 12);
  none.dc.selectPen(plat::Pen::none());
  none.dc.lineTo({7, 7});
  EXPECT_EQ(none.count(kPaper), 64);
  wide.dc.selectPen(plat::Pen::solid(kRed, 3));
  wide.dc.moveTo({2, 5});
  wide.dc.lineTo({8, 5});
  // A 3 x 3 square is stamped on each of the pixels 2 to 7, so the ink spans columns 1 to 8 and
  // rows 4 to 6.
  EXPECT_EQ(wide.ink(), (plat::Rect{1, 4, 9, 7}));
  EXPECT_EQ(wide.count(kRedPixel), 8 * 3);
}

TEST(DeviceContextTest, PolylinesJoinThePointsWithoutMovingTheCurrentPosition) {
  Canvas c(8, 8);
  c.dc.selectPen(plat::Pen::solid(kBlue));
  c.dc.moveTo({7, 7});
  const plat::Point points[] = {{1, 1}, {4, 1}, {4, 4}};
  EXPECT_TRUE(c.dc.polyline(points));
  EXPECT_EQ(c.dc.currentPosition(), (plat::Point{7, 7}));
  // The corner (4, 1) is left out by the first segment and supplied by the start of the second.
  // The last point (4, 4) stays undrawn.
  EXPECT_EQ(pixelsOf(c, kBluePixel), (std::vector<plat::Point>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
  // A single point makes no segment, which counts as a failure.
  EXPECT_FALSE(c.dc.polyline(std::span<const plat::Point>(points, 1)));
}

TEST(DeviceContextTest, PolygonsFillPixelsWhoseCentresLieInsideThenDrawTheOutline) {
  // A right triangle with no pen: row y holds columns 0 .. 6 - y.
  Canvas tri(10, 10);
  tri.dc.selectPen(plat::Pen::none());
  tri.dc.selectBrush(plat::Brush::solid(kRed));
  const plat::Point triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  EXPECT_TRUE(tri.dc.polygon(triangle));
  EXPECT_EQ(tri.count(kRedPixel), 7 + 6 + 5 + 4 + 3 + 2 + 1);
  // Pixel (x, y) has its centre at x + 0.5, y + 0.5 and must satisfy x + y + 1 < 8. Pixel (7, 0)
  // lies exactly on the slanted edge and is left out.
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(tri.at(x, y) == kRedPixel, x <= 6 - y) << x << "," << y;

  // A square: the fill covers 4 x 4 (right and bottom edges out), the pen's closed outline
  // runs through all four corners, 5 x 5.
  Canvas sq(8, 8);
  sq.dc.selectPen(plat::Pen::solid(kBlue));
  sq.dc.selectBrush(plat::Brush::solid(kRed));
  const plat::Point square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  sq.dc.polygon(square);
  // The outline is a ring of 5 x 5 - 3 x 3 = 16 pixels. It is drawn over the 4 x 4 fill and leaves
  // 9 red pixels inside.
  EXPECT_EQ(sq.count(kBluePixel), 16);
  EXPECT_EQ(sq.count(kRedPixel), 9);
  EXPECT_EQ(sq.ink(), (plat::Rect{1, 1, 6, 6}));
  EXPECT_EQ(sq.at(2, 2), kRedPixel);
  EXPECT_EQ(sq.at(5, 5), kBluePixel);

  // Alternate rule: the overlap of a doubled-back outline is a hole.
  Canvas bow(12, 6);
  bow.dc.selectPen(plat::Pen::none());
  bow.dc.selectBrush(plat::Brush::solid(kRed));
  // Counting the upright edges to the left decides a pixel: (5, 3) has two, at 0 and 4, and stays
  // empty, while (10, 3) has three, at 0, 4 and 8, and is filled.
  const plat::Point twice[] = {{0, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 2}, {12, 2}, {12, 6}, {0, 6}};
  bow.dc.polygon(twice);
  EXPECT_EQ(bow.at(5, 3), kPaper);   // inside both loops
  EXPECT_EQ(bow.at(1, 1), kRedPixel);
  EXPECT_EQ(bow.at(10, 3), kRedPixel);
  EXPECT_EQ(bow.at(10, 1), kPaper);

  // A hollow brush draws only the outline.
  Canvas hollow(8, 8);
  hollow.dc.selectPen(plat::Pen::solid(kBlue));
  hollow.dc.selectBrush(plat::Brush::none());
  hollow.dc.polygon(square);
  EXPECT_EQ(hollow.count(kBluePixel), 16);
  EXPECT_EQ(hollow.at(3, 3), kPaper);
}

// --- Copies --------------------------------------------------------------------------------

plat::Surface numbered(int32_t w, int32_t h) {
  plat::Surface s(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.view().at(x, y) = static_cast<uint16_t>(100 + y * w + x);
  return s;
}

TEST(DeviceContextTest, BlitCopiesABlockClippedToBothSides) {
  plat::Surface src = numbered(4, 4);
  Canvas c(6, 6);
  EXPECT_TRUE(c.dc.blit(src.view(), -1, 1, 4, 4, 3, 3));
  // Source column -1 falls away, so the block starts one column right.
  EXPECT_EQ(c.at(4, 3), src.pixel(0, 1));
  EXPECT_EQ(c.at(5, 5), src.pixel(1, 3));
  EXPECT_EQ(c.at(3, 3), kPaper);
  // The destination cuts the block to 3 x 3 and the missing source column takes one more, so 2 x 3
  // pixels arrive.
  EXPECT_EQ(c.count(kPaper), 36 - 2 * 3);
  EXPECT_FALSE(c.dc.blit(src.view(), 0, 0, 0, 4, 0, 0));
}

TEST(DeviceContextTest, BlitsAtTheEndsOf32BitPositionsAndSizesCopyNothing) {
  // Adding an offset or a size to these values can leave the 32-bit range, and a wrapped sum could
  // make a distant block look as if it overlapped the picture.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  plat::Surface src = numbered(4, 4);
  struct Case {
    const char* what;
    int32_t srcX, srcY, w, h, dstX, dstY;
  } cases[] = {{"far right", 0, 0, 4, 4, kMax, 0},         {"far left", 0, 0, 4, 4, kMin, 0},
               {"far below", 0, 0, 4, 4, 0, kMax},         {"far above", 0, 0, 4, 4, 0, kMin},
               {"source far left", kMin, 0, kMax, 4, 0, 0}, {"source far right", kMax, 0, kMax, 4, 0, 0},
               {"source far above", 0, kMin, 4, kMax, 0, 0}, {"huge block far left", 0, 0, kMax, kMax, kMin, kMin}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas c(6, 6);
    // The shift makes the far right case overflow in 32 bits: the largest value plus 3 would turn
    // negative.
    c.dc.setWindowOrg({-3, -3});  // device = logical + 3
    c.dc.blit(src.view(), k.srcX, k.srcY, k.w, k.h, k.dstX, k.dstY);
    // In the huge block case the destination does reach columns 0 and 1, as min + 3 + max = 2. The
    // source columns due there lie far beyond the four that exist, so nothing arrives.
    EXPECT_EQ(c.count(kPaper), 36);
  }
}

TEST(DeviceContextTest, StretchedCopiesTakeTheNearestPixelAndNegativeSizesMirror) {
  plat::Surface src = numbered(4, 4);
  // Doubling: every source pixel becomes a 2 x 2 block.
  Canvas up(8, 8);
  // Each destination pixel picks its source by integer division, here x x 4 / 8, without blending
  // neighbours.
  EXPECT_TRUE(up.dc.stretchBlit(src.view(), 0, 0, 4, 4, 0, 0, 8, 8));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(up.at(x, y), src.pixel(x / 2, y / 2));
  // Halving: the top-left pixel of every 2 x 2 square.
  Canvas down(2, 2);
  down.dc.stretchBlit(src.view(), 0, 0, 4, 4, 0, 0, 2, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(down.at(x, y), src.pixel(2 * x, 2 * y));
  // Three onto four: columns 0, 0, 1, 2 (i x 3 / 4).
  Canvas odd(4, 1);
  odd.dc.stretchBlit(src.view(), 0, 0, 3, 1, 0, 0, 4, 1);
  EXPECT_EQ(odd.at(0, 0), src.pixel(0, 0));
  EXPECT_EQ(odd.at(1, 0), src.pixel(0, 0));
  EXPECT_EQ(odd.at(2, 0), src.pixel(1, 0));
  EXPECT_EQ(odd.at(3, 0), src.pixel(2, 0));
  // The mirror idiom of CreateMirroredBitmap: from column width - 1 with width -width.
  Canvas mirror(4, 4), mirrorDst(4, 4), flip(4, 4);
  // A negative source width reads leftwards from the start column, which is included: columns 3,
  // 2, 1, 0.
  mirror.dc.stretchBlit(src.view(), 3, 0, -4, 4, 0, 0, 4, 4);
  // Turning the destination round from column 3 must give the same mirror image as turning the
  // source.
  mirrorDst.dc.stretchBlit(src.view(), 0, 0, 4, 4, 3, 0, -4, 4);
  flip.dc.stretchBlit(src.view(), 0, 3, 4, -4, 0, 0, 4, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(mirror.at(x, y), src.pixel(3 - x, y));
      EXPECT_EQ(mirrorDst.at(x, y), src.pixel(3 - x, y));
      EXPECT_EQ(flip.at(x, y), src.pixel(x, 3 - y));
    }
  // A size of zero on either side leaves nothing to scale and is reported as a failure.
  EXPECT_FALSE(mirror.dc.stretchBlit(src.view(), 0, 0, 0, 4, 0, 0, 4, 4));
  EXPECT_FALSE(mirror.dc.stretchBlit(src.view(), 0, 0, 4, 4, 0, 0, 4, 0));
}

TEST(DeviceContextTest, StretchedCopiesClipAtTheContextAndSkipPixelsOutsideTheSource) {
  plat::Surface src = numbered(4, 4);
  Canvas c(6, 6);
  // 4 x 4 onto 8 x 8 at (-2, -2): only destination pixels 2..7 land, source from 1 on.
  c.dc.stretchBlit(src.view(), 0, 0, 4, 4, -2, -2, 8, 8);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(c.at(x, y), src.pixel((x + 2) / 2, (y + 2) / 2));
  // A source rectangle hanging off the picture reads nothing there.
  Canvas off(4, 1);
  // The source covers columns 2 to 5 of a picture that ends at column 3, so the last two
  // destination pixels have nothing to copy and keep the paper colour.
  off.dc.stretchBlit(src.view(), 2, 0, 4, 1, 0, 0, 4, 1);
  EXPECT_EQ(off.at(0, 0), src.pixel(2, 0));
  EXPECT_EQ(off.at(1, 0), src.pixel(3, 0));
  EXPECT_EQ(off.at(2, 0), kPaper);
}

}  // namespace
