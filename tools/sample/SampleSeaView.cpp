// Sample pictures of the sea view's heads-up items and sky: the task bar's colour bands and digit
// font, the REM meter, and the two sets of drifting clouds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Surface.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"

namespace sample {
namespace {

// Pure green is the key; only the font and the keyed clouds are meant to show through.
constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kEdge = plat::rgb565(32, 32, 32);

// The colour bands: end rows, empty rows, filled rows, a spare, the requested move; 16 pixels
// each (32 in the reserve column's large picture). Colours of our own.
constexpr int kBands = 5;
constexpr int kBandWidth = 16;
constexpr int kBandRows = 4;
constexpr uint16_t kBandColours[kBands] = {plat::rgb565(200, 168, 72), plat::rgb565(40, 36, 32),
                                           plat::rgb565(56, 176, 72), plat::rgb565(96, 96, 96),
                                           plat::rgb565(248, 216, 40)};

// The digit font: 6 x 7 glyphs, digits 0..9 then the meters' letters R, E, M; rows for normal
// counts, the letters, and a dragged column's count.
constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 7;
constexpr const char* kGlyphs = "0123456789REM";
constexpr int kGlyphCount = 13;
constexpr uint16_t kGlyphRowColours[3] = {plat::rgb565(240, 240, 232), plat::rgb565(224, 200, 120),
                                          plat::rgb565(255, 232, 64)};

// The REM meter: 8 pixels of the end rows, of an empty row and of a filled row, side by side.
constexpr int kMeterPart = 8;
constexpr int kMeterRows = 2;
constexpr uint16_t kMeterColours[3] = {plat::rgb565(200, 168, 72), plat::rgb565(48, 24, 24),
                                       plat::rgb565(224, 56, 40)};

// Clouds: pictures 0..9 small, 10..17 large; lumps of our own making.
constexpr int kCloudPictures = 18;
constexpr int kSmallClouds = 10;

std::string Number(const char* format, int n) {
  char text[96];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

Canvas ColourBand(int width) {
  Canvas c(kBands * width, kBandRows, kBlack);
  for (int b = 0; b < kBands; ++b) {
    c.fillRect(b * width, 0, width, kBandRows, kBandColours[b]);
    // A darker edge on each side, as a column's sides.
    c.fillRect(b * width, 0, 1, kBandRows, kEdge);
    c.fillRect(b * width + width - 1, 0, 1, kBandRows, kEdge);
  }
  return c;
}

Canvas DigitFont() {
  Canvas c(kGlyphCount * kGlyphWidth, 3 * kGlyphHeight, kKey);
  for (int row = 0; row < 3; ++row)
    for (int g = 0; g < kGlyphCount; ++g) {
      const char glyph[2] = {kGlyphs[g], 0};
      c.text(g * kGlyphWidth, row * kGlyphHeight, glyph, 1, kGlyphRowColours[row]);
    }
  return c;
}

Canvas RemMeter() {
  Canvas c(3 * kMeterPart, kMeterRows, kBlack);
  for (int part = 0; part < 3; ++part) c.fillRect(part * kMeterPart + 1, 0, kMeterPart - 2, kMeterRows, kMeterColours[part]);
  return c;
}

// A cloud of overlapping lumps, brightest where they pile up: keyed (white to grey on the key)
// or for the additive blend (dim grey on black, adding light to the sea).
Canvas Cloud(int picture, bool keyed) {
  const bool small = picture < kSmallClouds;
  const int w = small ? 56 + 8 * (picture % 5) : 120 + 16 * ((picture - kSmallClouds) % 4);
  const int h = small ? 32 + 4 * (picture % 3) : 64 + 8 * ((picture - kSmallClouds) % 3);
  Canvas c(w, h, keyed ? kKey : kBlack);
  const int lumps = small ? 4 : 7;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double density = 0.0;
      for (int i = 0; i < lumps; ++i) {
        // Lumps along the middle, each a little offset by the picture number.
        const double cx = w * (i + 1.0) / (lumps + 1.0);
        const double cy = h * (0.5 + 0.12 * std::sin(1.7 * i + picture));
        const double r = h * (0.28 + 0.05 * ((i + picture) % 3));
        const double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
        if (d < 1.0) density += 1.0 - d;
      }
      if (density <= 0.05) continue;
      const double t = density > 1.0 ? 1.0 : density;
      if (keyed) {
        const auto v = static_cast<uint8_t>(176 + 72 * t);
        c.set(x, y, plat::rgb565(v, v, static_cast<uint8_t>(v > 247 ? 255 : v + 8)));
      } else {
        const auto v = static_cast<uint8_t>(16 + 48 * t);
        c.set(x, y, plat::rgb565(v, v, v));
      }
    }
  }
  return c;
}

}  // namespace

void AddSeaViewContent(BaggageContents& contents) {
  contents.AddImage("TaskBar\\ColorBand_ForMeters.bmp", ColourBand(kBandWidth));
  contents.AddImage("TaskBar\\ColorBand_ForMeters_Lrg.bmp", ColourBand(2 * kBandWidth));
  contents.AddImage("TaskBar\\AlphaNumbericFont.bmp", DigitFont());
  contents.AddImage("TaskBar\\emrMter.bmp", RemMeter());
  for (int i = 0; i < kCloudPictures; ++i) {
    contents.AddImage(Number("Sea\\Cloud_%02d.bmp", i), Cloud(i, true));
    contents.AddImage(Number("Blend\\Cloud_%02d.bmp", i), Cloud(i, false));
  }
}

}  // namespace sample
