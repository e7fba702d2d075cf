// Fonts: faces chosen by name and size, drawn through FreeType as aliased glyph masks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The weights of the font mapper; 600 and above choose the bold face file.
namespace fontWeight {
constexpr int32_t Normal = 400;
constexpr int32_t Bold = 700;
}  // namespace fontWeight

// What the game asks of a font, as it filled a LOGFONT.
struct FontRequest {
  std::string face = "Arial";
  // Below 0: the character (em) height in pixels, as the framework's point-size creation
  // makes it; above 0: the cell height (ascent + descent); 0: the mapper's default, 12 pixels em.
  int32_t height = 0;
  int32_t weight = fontWeight::Normal;
  bool italic = false;
};

struct TextExtent {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Cell metrics in pixels: a text line is height rows, the baseline ascent rows below its top.
struct FontMetrics {
  int32_t emPixels = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t height = 0;
  // The underline of a prefixed letter: its first row below the baseline, and its thickness.
  int32_t underlineOffset = 1;
  int32_t underlineThickness = 1;
};

// One character's ink, as horizontal runs relative to the pen position on the baseline.
struct Glyph {
  struct Run {
    int16_t y;   // row relative to the baseline (negative above it)
    int16_t x0;  // first column relative to the pen position
    int16_t x1;  // one past the last column
  };
  int32_t advance = 0;
  std::vector<Run> runs;
};

namespace detail {
class FontFace;
}

// A font is a shared, read-only handle: copies name the same face and glyph cache, and a
// font may be used from several threads at once (each game peer runs on its own thread).
//
// Faces: "Arial" (and "MS Sans Serif") are drawn with Liberation Sans, "Times New Roman" with
// Liberation Serif and "Courier New" with Liberation Mono: Debian's metric-compatible faces
// from fonts-liberation2. An unknown face name gets Liberation Sans, as the font mapper
// substituted a face for any name it did not know. A face file that cannot be opened makes an
// invalid font whose error() names the face and the file; it measures 0 and draws nothing.
//
// Text is bytes in the game's code page (Windows-1252), one character per byte.
class Font {
 public:
  Font() = default;  // no face: measures 0 and draws nothing

  // From the face folder (fontDirectory()).
  static Font create(const FontRequest& request);
  static Font create(const FontRequest& request, std::string_view directory);
  // The framework's point-size creation: tenths of a point at 96 dots per inch, so 100 is a
  // 13-pixel em (the pixel count is rounded as MulDiv rounds).
  static Font createPointFont(int32_t tenthsOfPoint, std::string_view face, int32_t weight = fontWeight::Normal,
                              bool italic = false);
  // The stand-in for the stock system font, which every device context starts with:
  // Liberation Sans Bold at a 14-pixel em, whose cell (16 rows, ascent 13) is the one of the
  // desktop's bold "System" font.
  static const Font& stockSystemFont();

  // Tenths of a point to an em height in pixels at 96 dots per inch.
  static int32_t pointsToPixels(int32_t tenthsOfPoint);

  bool valid() const;
  // Why the font has no face; empty when it is valid.
  const std::string& error() const;
  const FontRequest& request() const;
  // The face file drawn, a full path.
  const std::string& file() const;
  const FontMetrics& metrics() const;

  // The glyph of one character; a character the face lacks draws the face's missing-glyph box.
  const Glyph& glyph(uint8_t character) const;
  int32_t advance(uint8_t character) const { return glyph(character).advance; }
  // Width: the sum of the characters' advances (no kerning, as the desktop's text output);
  // height: the cell height. An empty text is 0 wide and one cell high.
  TextExtent textExtent(std::string_view text) const;

  friend bool operator==(const Font& a, const Font& b) { return a.face_ == b.face_; }

 private:
  explicit Font(std::shared_ptr<const detail::FontFace> face) : face_(std::move(face)) {}
  std::shared_ptr<const detail::FontFace> face_;
};

// The folder of the face files: $SLT_FONT_DIR when set, else Debian's
// /usr/share/fonts/truetype/liberation2.
std::string fontDirectory();
// The face file (a name inside the folder) that draws a face name at a weight and slant.
std::string fontFileName(std::string_view face, int32_t weight, bool italic);

}  // namespace plat
