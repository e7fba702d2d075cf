// A drawing target with the desktop's drawing state: pixel rows, origin, clip, font, colours, pen.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace plat {

class Display;

// A colour as the desktop's COLORREF holds it: 0x00BBGGRR. Drawn into RGB565 pictures with
// each channel's low bits dropped, the packing of every picture of the game (rgb565()).
struct ColorRef {
  uint32_t value = 0;
  constexpr uint8_t red() const { return static_cast<uint8_t>(value & 0xFF); }
  constexpr uint8_t green() const { return static_cast<uint8_t>((value >> 8) & 0xFF); }
  constexpr uint8_t blue() const { return static_cast<uint8_t>((value >> 16) & 0xFF); }
  constexpr uint16_t pixel() const { return rgb565(red(), green(), blue()); }
  friend constexpr bool operator==(const ColorRef&, const ColorRef&) = default;
};
constexpr ColorRef rgb(uint8_t r, uint8_t g, uint8_t b) {
  return ColorRef{static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16)};
}
// What a pixel read answers outside the clip (the desktop's CLR_INVALID).
constexpr ColorRef kInvalidColor{0xFFFFFFFF};
// An RGB565 pixel widened back to a colour, each channel's dropped low bits zero.
constexpr ColorRef colorOfPixel(uint16_t p) {
  return rgb(static_cast<uint8_t>((p >> 8) & 0xF8), static_cast<uint8_t>((p >> 3) & 0xFC),
             static_cast<uint8_t>((p & 0x1F) << 3));
}

// Background modes, with the classic numbers.
enum class BkMode : int32_t { Transparent = 1, Opaque = 2 };

// drawText formats, with the classic numbers (DT_CENTER is 0x1 and so on).
namespace dt {
constexpr uint32_t Left = 0x0;
constexpr uint32_t Top = 0x0;
constexpr uint32_t Center = 0x1;
constexpr uint32_t Right = 0x2;
constexpr uint32_t VCenter = 0x4;  // single lines only, as on the desktop
constexpr uint32_t Bottom = 0x8;   // single lines only
constexpr uint32_t WordBreak = 0x10;
constexpr uint32_t SingleLine = 0x20;
constexpr uint32_t NoClip = 0x100;
constexpr uint32_t CalcRect = 0x400;
constexpr uint32_t NoPrefix = 0x800;
}  // namespace dt

// A pen: solid lines of a width and colour, or none. The default pen is the stock black pen.
struct Pen {
  enum class Style : int32_t { Solid = 0, Null = 5 };
  Style style = Style::Solid;
  int32_t width = 1;
  ColorRef colour{0};
  static constexpr Pen solid(ColorRef colour, int32_t width = 1) { return {Style::Solid, width, colour}; }
  static constexpr Pen none() { return {Style::Null, 0, ColorRef{0}}; }
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// A brush: a solid colour, or none (hollow). The default brush is the stock white brush.
struct Brush {
  bool hollow = false;
  ColorRef colour{0xFFFFFF};
  static constexpr Brush solid(ColorRef colour) { return {false, colour}; }
  static constexpr Brush none() { return {true, ColorRef{0}}; }
  friend constexpr bool operator==(const Brush&, const Brush&) = default;
};

namespace detail {
struct DcState;
}

// A device context is a handle, as the desktop's was: copies share one state, so whatever
// one caller selects or sets (font, colours, background mode, pen, brush, window origin, the
// current position) is what the next caller of the same context finds. Every setter returns
// the previous value.
//
// Coordinates are logical: a point p lands on the target's pixel p - windowOrg + origin, and
// nothing is written outside the clip rectangle (in the target's own coordinates) or the
// target. A context on the screen marks the display dirty so the backend presents it.
//
// A new context starts as the desktop's did: the stock system font (Font::stockSystemFont),
// black text on a white background, opaque background mode, the black pen, the white brush,
// window origin and current position (0, 0).
class DeviceContext {
 public:
  DeviceContext() = default;  // no target: draws nothing
  DeviceContext(PixelView target, Point origin, Rect clip, Display* display = nullptr);
  // A memory context on a picture: origin (0, 0), clipped to the whole picture.
  static DeviceContext forPicture(PixelView picture);

  bool valid() const;
  PixelView target() const;
  Point origin() const;
  Rect clip() const;
  // Aims this context, and every copy of it, at another target while keeping its state: a
  // window's own context following its window, a picture's memory context after the picture
  // was made anew (selecting another bitmap into it).
  void setTarget(PixelView target, Point origin, Rect clip, Display* display = nullptr);
  void selectPicture(PixelView picture);

  // --- State -------------------------------------------------------------------------------
  Font selectFont(const Font& font);
  Font font() const;
  ColorRef setTextColor(ColorRef colour);
  ColorRef textColor() const;
  ColorRef setBkColor(ColorRef colour);
  ColorRef bkColor() const;
  BkMode setBkMode(BkMode mode);
  BkMode bkMode() const;
  Pen selectPen(const Pen& pen);
  Pen pen() const;
  Brush selectBrush(const Brush& brush);
  Brush brush() const;
  Point setWindowOrg(Point org);
  Point windowOrg() const;
  // Sets the current position for lineTo; returns the old one.
  Point moveTo(Point p);
  Point currentPosition() const;

  // --- Copies ------------------------------------------------------------------------------
  // Copies w x h pixels from (srcX, srcY) of source to (dstX, dstY) of this context, clipped to
  // both. False when nothing could be copied because either side is empty.
  bool blit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY);
  // A nearest-neighbour stretched copy (the desktop's stretch mode COLORONCOLOR): destination
  // pixel i of a row takes source pixel i x |srcW| / |dstW| (rounded down), so halving takes
  // the top-left pixel of every 2 x 2 square. A negative width or height runs that side from
  // its origin backwards: (srcX = w - 1, srcW = -w) reads a row right to left and mirrors it.
  // False when a width or height is 0.
  bool stretchBlit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstX,
                   int32_t dstY, int32_t dstW, int32_t dstH);

  // --- Fills and pixels --------------------------------------------------------------------
  void fillRect(const Rect& rect, uint16_t colour);
  // FillRect with a brush: nothing for a hollow brush.
  void fillRect(const Rect& rect, const Brush& brush);
  // The framework's FillSolidRect: it fills by setting the background colour, which keeps
  // the colour afterwards. Kept: callers save and restore the background colour around it.
  void fillSolidRect(const Rect& rect, ColorRef colour);
  // FrameRect: a one-pixel border just inside the rectangle.
  void frameRect(const Rect& rect, const Brush& brush);
  // Writes one pixel; the colour written (as it reads back), or kInvalidColor outside the clip.
  ColorRef setPixel(int32_t x, int32_t y, ColorRef colour);
  ColorRef getPixel(int32_t x, int32_t y) const;

  // --- Lines and polygons (current pen and brush) -----------------------------------------
  // From the current position to p, which becomes the current position. The start pixel is
  // drawn and the end pixel is not. The minor coordinate at step i of the major axis is the
  // start's plus i x d_minor / d_major rounded half away from the start; x is the major axis
  // when |dx| >= |dy|. A pen wider than 1 stamps a width x width square at each pixel.
  bool lineTo(Point p);
  // Lines through the points in order; neither uses nor moves the current position. False
  // for fewer than 2 points.
  bool polyline(std::span<const Point> points);
  // A closed polygon: its interior filled with the brush (alternate rule; a pixel is inside
  // when its centre is, so the right and bottom edges stay out, as rectangles have them), then
  // its outline drawn with the pen. False for fewer than 2 points.
  bool polygon(std::span<const Point> points);

  // --- Text (selected font, text colour, background colour and mode) ----------------------
  // The text's cell at (x, y), its top-left corner; no prefix or line-break processing. In
  // opaque mode the cell is filled with the background colour first.
  bool textOut(int32_t x, int32_t y, std::string_view text);
  // DrawText with the dt:: flags. Lines break at CR, LF and CR LF (not with dt::SingleLine,
  // which skips them); with dt::WordBreak a line that would pass the rectangle's right edge
  // breaks at its last blank, the blanks at the break are dropped, and a word longer than the
  // width breaks where it no longer fits. "&" underlines the next character and "&&" draws one
  // "&", unless dt::NoPrefix. dt::VCenter and dt::Bottom place single lines only. The text is
  // clipped to the rectangle unless dt::NoClip; drawing stops after the first line that reaches
  // the rectangle's bottom. In opaque mode each line's cell (its width by the cell height) is
  // filled with the background colour first. With dt::CalcRect nothing is drawn: the
  // rectangle's right and bottom become those of the text laid from its top (right = left +
  // the widest line). Returns the text's height (from the rectangle's top to the text's bottom
  // when a single line is placed lower), 0 for an empty text.
  int32_t drawText(std::string_view text, Rect& rect, uint32_t format);
  int32_t drawText(std::string_view text, const Rect& rect, uint32_t format);
  // GetTextExtentPoint: the width of the text in the selected font and the cell height.
  TextExtent textExtent(std::string_view text) const;

 private:
  void touched() const;
  std::shared_ptr<detail::DcState> state_;
};

}  // namespace plat
