// A drawing target with the desktop's drawing state: pixel rows, origin, clip, font, colours, pen.
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Display.h"

namespace plat {

namespace detail {

// Drawing calls take logical coordinates. deviceX, deviceY and deviceRect turn them into target
// coordinates, which the helpers below work in.
struct DcState {
  PixelView target;
  Point origin;
  Rect clip;  // in the target's coordinates, inside the target
  // May be null; touched() then has nothing to mark.
  Display* display = nullptr;

  Font font = Font::stockSystemFont();
  ColorRef text{0x000000};
  ColorRef bk{0xFFFFFF};
  BkMode mode = BkMode::Opaque;
  Pen pen = Pen::solid(ColorRef{0x000000});
  Brush brush = Brush::solid(ColorRef{0xFFFFFF});
  // The logical point that lands on origin.
  Point windowOrg;
  // Kept in logical coordinates, so changing windowOrg between moveTo and lineTo also moves the
  // start of the line.
  Point position;

  // Changes only where drawing goes; font, colours, pen, brush, window origin and position stay.
  // Cutting the clip to the picture is what allows the helpers to write rows without checking the
  // picture's bounds again. An invalid target gets an empty clip.
  void aim(PixelView t, Point o, Rect c, Display* d) {
    target = t;
    origin = o;
    display = d;
    clip = t.valid() ? c.intersect({0, 0, t.width, t.height}) : Rect{};
  }
  bool valid() const { return target.valid(); }
  // With windowOrg.x = 4 and origin.x = 100, logical 10 becomes device 10 - 4 + 100 = 106.
  int32_t deviceX(int32_t x) const { return x - windowOrg.x + origin.x; }
  int32_t deviceY(int32_t y) const { return y - windowOrg.y + origin.y; }
  Rect deviceRect(const Rect& r) const { return r.offset(origin.x - windowOrg.x, origin.y - windowOrg.y); }
};

}  // namespace detail

namespace {

using detail::DcState;

// Writes device columns [x0, x1) of device row y, inside the clip.
inline void span(const DcState& s, const Rect& clip, int32_t y, int32_t x0, int32_t x1, uint16_t colour) {
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 >= x1) return;
  std::fill(s.target.row(y) + x0, s.target.row(y) + x1, colour);
}

void fillDevice(const DcState& s, const Rect& deviceRect, uint16_t colour) {
  Rect r = deviceRect.intersect(s.clip);
  if (r.empty()) return;
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill_n(s.target.row(y) + r.left, r.width(), colour);
}

// Draws one step of a line as a width x width square around (x, y). An even width has its extra
// pixel to the right and below: for width 4, lo is 1 and the square covers x - 1 to x + 2.
void stamp(const DcState& s, int32_t x, int32_t y, int32_t width, uint16_t colour) {
  if (width <= 1) {
    span(s, s.clip, y, x, x + 1, colour);
    return;
  }
  int32_t lo = (width - 1) / 2;
  for (int32_t row = y - lo; row < y - lo + width; ++row) span(s, s.clip, row, x - lo, x - lo + width, colour);
}

// A line between device points, the end pixel left out.
void lineDevice(const DcState& s, Point a, Point b) {
  if (s.pen.style == Pen::Style::Null) return;
  const uint16_t colour = s.pen.colour.pixel();
  // A pen of width 0 still draws one pixel wide.
  const int32_t width = std::max(1, s.pen.width);
  // The differences are taken in 64 bits because two 32-bit coordinates can be further apart than
  // 32 bits can express.
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  const int64_t adx = std::llabs(dx);
  const int64_t ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;
  if (n == 0) return;
  const int64_t minor = xMajor ? ady : adx;
  const int32_t sx = dx < 0 ? -1 : 1;
  const int32_t sy = dy < 0 ? -1 : 1;
  for (int64_t i = 0; i < n; ++i) {
    // The minor offset is i x minor / n, rounded half away from the start.
    const int64_t off = (2 * i * minor + n) / (2 * n);
    int64_t x = xMajor ? a.x + i * sx : a.x + off * sx;
    int64_t y = xMajor ? a.y + off * sy : a.y + i * sy;
    stamp(s, static_cast<int32_t>(x), static_cast<int32_t>(y), width, colour);
  }
}

// The characters that a drawn text shows, after prefix processing.
struct ShownChar {
  uint8_t c = 0;
  bool shown = false;      // false: a prefix or a skipped line break, drawn as nothing
  bool underline = false;  // the character after a single "&"
  // Index of the first byte not yet consumed. It is past the byte asked for even when nothing is
  // shown, so scanning loops make progress.
  size_t next = 0;
};

// Needs i < end. A pair "&&" shows one "&" without underline, while "&F" shows an underlined F;
// both consume two bytes.
ShownChar nextShown(std::string_view text, size_t i, size_t end, bool prefix, bool skipBreaks) {
  ShownChar d;
  uint8_t c = static_cast<uint8_t>(text[i]);
  d.next = i + 1;
  if (prefix && c == '&') {
    if (i + 1 >= end) return d;  // a trailing "&" shows nothing
    c = static_cast<uint8_t>(text[i + 1]);
    d.next = i + 2;
    d.underline = c != '&';
  }
  if (skipBreaks && (c == '\r' || c == '\n')) return d;
  d.c = c;
  d.shown = true;
  return d;
}

inline bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// Must be given the same prefix and skipBreaks as the drawTextLine call that follows, or the
// background and the alignment will not match the glyphs drawn.
int32_t measure(const Font& font, std::string_view text, size_t begin, size_t end, bool prefix, bool skipBreaks) {
  int32_t w = 0;
  for (size_t i = begin; i < end;) {
    ShownChar d = nextShown(text, i, end, prefix, skipBreaks);
    i = d.next;
    if (d.shown) w += font.advance(d.c);
  }
  return w;
}

// Draws text[begin, end) with its cell's top-left corner at device (x, y).
void drawTextLine(const DcState& s, const Font& font, const Rect& clip, std::string_view text, size_t begin, size_t end,
                  bool prefix, bool skipBreaks, int32_t x, int32_t y, int32_t width) {
  const FontMetrics& m = font.metrics();
  // The background is filled for the whole line before any glyph, so a glyph that reaches into its
  // neighbour's cell is not painted over.
  if (s.mode == BkMode::Opaque) {
    uint16_t bk = s.bk.pixel();
    Rect cell = Rect{x, y, x + width, y + m.height}.intersect(clip);
    for (int32_t row = cell.top; row < cell.bottom; ++row) span(s, clip, row, cell.left, cell.right, bk);
  }
  const uint16_t colour = s.text.pixel();
  // Glyph runs and the underline are placed relative to the baseline, not to the top of the cell.
  const int32_t baseline = y + m.ascent;
  int32_t pen = x;
  for (size_t i = begin; i < end;) {
    ShownChar d = nextShown(text, i, end, prefix, skipBreaks);
    i = d.next;
    if (!d.shown) continue;
    const Glyph& g = font.glyph(d.c);
    // Skips glyphs that lie outside the clip. The extra em on the left keeps one whose runs reach
    // beyond its advance. The pen moves on either way, so the later characters keep their places.
    if (pen < clip.right && pen + g.advance + m.emPixels > clip.left) {
      for (const Glyph::Run& run : g.runs) span(s, clip, baseline + run.y, pen + run.x0, pen + run.x1, colour);
      if (d.underline) {
        for (int32_t t = 0; t < m.underlineThickness; ++t)
          span(s, clip, baseline + m.underlineOffset + t, pen, pen + g.advance, colour);
      }
    }
    pen += g.advance;
  }
}

}  // namespace

DeviceContext::DeviceContext(PixelView target, Point origin, Rect clip, Display* display)
    : state_(std::make_shared<DcState>()) {
  state_->aim(target, origin, clip, display);
}

DeviceContext DeviceContext::forPicture(PixelView picture) {
  // The origin is zero and the clip is the whole picture, so logical and picture coordinates agree
  // until a window origin is set.
  return DeviceContext(picture, {0, 0}, {0, 0, picture.width, picture.height});
}

// A context may have no state at all. The accessors then answer with an empty or default value
// instead of following the null pointer.
bool DeviceContext::valid() const { return state_ != nullptr && state_->valid(); }
PixelView DeviceContext::target() const { return state_ ? state_->target : PixelView{}; }
Point DeviceContext::origin() const { return state_ ? state_->origin : Point{}; }
Rect DeviceContext::clip() const { return state_ ? state_->clip : Rect{}; }

// An existing state is aimed anew in place, so the selected font, colours, pen and brush carry
// over to the new target.
void DeviceContext::setTarget(PixelView target, Point origin, Rect clip, Display* display) {
  if (!state_) state_ = std::make_shared<DcState>();
  state_->aim(target, origin, clip, display);
}

void DeviceContext::selectPicture(PixelView picture) {
  setTarget(picture, {0, 0}, {0, 0, picture.width, picture.height});
}

// Tells the display, if there is one, that its picture changed. A drawing method that writes
// pixels has to call this.
void DeviceContext::touched() const {
  if (state_ && state_->display != nullptr) state_->display->markDirty();
}

// --- State ------------------------------------------------------------------------------

Font DeviceContext::selectFont(const Font& font) {
  if (!state_) return {};
  // The previous font is returned so that the caller can select it again when done; the other
  // setters work the same way. They need a state but no valid target, so a context can be prepared
  // before it has a picture.
  return std::exchange(state_->font, font);
}
Font DeviceContext::font() const { return state_ ? state_->font : Font(); }

ColorRef DeviceContext::setTextColor(ColorRef colour) {
  if (!state_) return kInvalidColor;
  return std::exchange(state_->text, colour);
}
ColorRef DeviceContext::textColor() const { return state_ ? state_->text : kInvalidColor; }

// Used for the cells behind opaque text. fillSolidRect changes it too.
ColorRef DeviceContext::setBkColor(ColorRef colour) {
  if (!state_) return kInvalidColor;
  return std::exchange(state_->bk, colour);
}
ColorRef DeviceContext::bkColor() const { return state_ ? state_->bk : kInvalidColor; }

BkMode DeviceContext::setBkMode(BkMode mode) {
  if (!state_) return BkMode::Opaque;
  return std::exchange(state_->mode, mode);
}
BkMode DeviceContext::bkMode() const { return state_ ? state_->mode : BkMode::Opaque; }

Pen DeviceContext::selectPen(const Pen& pen) {
  if (!state_) return {};
  return std::exchange(state_->pen, pen);
}
Pen DeviceContext::pen() const { return state_ ? state_->pen : Pen{}; }

// polygon fills with this brush, while fillRect and frameRect use the one they are handed.
Brush DeviceContext::selectBrush(const Brush& brush) {
  if (!state_) return {};
  return std::exchange(state_->brush, brush);
}
Brush DeviceContext::brush() const { return state_ ? state_->brush : Brush{}; }

Point DeviceContext::setWindowOrg(Point org) {
  if (!state_) return {};
  // Drawing moves the opposite way: an origin of (10, 0) shifts what is drawn afterwards 10 pixels
  // to the left.
  return std::exchange(state_->windowOrg, org);
}
Point DeviceContext::windowOrg() const { return state_ ? state_->windowOrg : Point{}; }

// Sets where the next lineTo starts, and draws nothing.
Point DeviceContext::moveTo(Point p) {
  if (!state_) return {};
  return std::exchange(state_->position, p);
}
Point DeviceContext::currentPosition() const { return state_ ? state_->position : Point{}; }

// --- Copies -----------------------------------------------------------------------------

bool DeviceContext::blit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                         int32_t dstY) {
  if (!valid() || !source.valid() || w <= 0 || h <= 0) return false;
  const DcState& s = *state_;
  // In 64 bits, so that no position or size near the ends of 32 bits can wrap into the picture.
  int64_t x0 = int64_t{dstX} - s.windowOrg.x + s.origin.x;
  int64_t y0 = int64_t{dstY} - s.windowOrg.y + s.origin.y;
  int64_t sx = srcX, sy = srcY, bw = w, bh = h;
  // Clip against the source picture first, then against this context.
  if (sx < 0) { x0 -= sx; bw += sx; sx = 0; }
  if (sy < 0) { y0 -= sy; bh += sy; sy = 0; }
  // A start beyond the source's right edge makes the width negative. That is caught once, after
  // all the clipping.
  bw = std::min<int64_t>(bw, source.width - sx);
  bh = std::min<int64_t>(bh, source.height - sy);
  // Cutting columns off the destination moves the source start by the same amount, so the
  // remaining pixels stay aligned.
  if (x0 < s.clip.left) { const int64_t d = s.clip.left - x0; x0 += d; sx += d; bw -= d; }
  if (y0 < s.clip.top) { const int64_t d = s.clip.top - y0; y0 += d; sy += d; bh -= d; }
  bw = std::min<int64_t>(bw, s.clip.right - x0);
  bh = std::min<int64_t>(bh, s.clip.bottom - y0);
  // Being clipped away entirely counts as success, but the display is not marked, as no pixel
  // changed.
  if (bw <= 0 || bh <= 0) return true;
  for (int64_t row = 0; row < bh; ++row) {
    // memmove: a picture may be copied onto itself.
    std::memmove(s.target.row(static_cast<int32_t>(y0 + row)) + x0, source.row(static_cast<int32_t>(sy + row)) + sx,
                 static_cast<size_t>(bw) * 2);
  }
  touched();
  return true;
}

// Nearest-pixel scaling without blending. A negative width or height runs from its start point
// towards smaller coordinates, so giving opposite signs to source and destination mirrors the
// picture.
bool DeviceContext::stretchBlit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH) {
  if (!valid() || !source.valid() || srcW == 0 || srcH == 0 || dstW == 0 || dstH == 0) return false;
  const DcState& s = *state_;
  const int64_t adw = std::llabs(static_cast<int64_t>(dstW)), adh = std::llabs(static_cast<int64_t>(dstH));
  const int64_t asw = std::llabs(static_cast<int64_t>(srcW)), ash = std::llabs(static_cast<int64_t>(srcH));
  const int32_t dxs = dstW < 0 ? -1 : 1, dys = dstH < 0 ? -1 : 1;
  const int32_t sxs = srcW < 0 ? -1 : 1, sys = srcH < 0 ? -1 : 1;
  const int64_t dx0 = s.deviceX(dstX), dy0 = s.deviceY(dstY);
  const Rect& clip = s.clip;
  // The destination columns k whose device column lies inside the clip.
  int64_t kBegin, kEnd;
  if (dxs > 0) {
    kBegin = std::max<int64_t>(0, clip.left - dx0);
    kEnd = std::min<int64_t>(adw, clip.right - dx0);
  } else {
    // Running leftwards, column k lands on dx0 - k. With dx0 = 10 and a clip of [0, 8), kBegin is
    // 3, which lands on column 7, and k = 10 is the last, on column 0.
    kBegin = std::max<int64_t>(0, dx0 - clip.right + 1);
    kEnd = std::min<int64_t>(adw, dx0 - clip.left + 1);
  }
  bool wrote = false;
  for (int64_t i = 0; i < adh && kBegin < kEnd; ++i) {
    const int64_t dy = dy0 + i * dys;
    if (dy < clip.top || dy >= clip.bottom) continue;
    // Doubling two source rows to four maps i = 0, 1, 2, 3 to rows 0, 0, 1, 1.
    const int64_t sy = srcY + (i * ash / adh) * sys;
    if (sy < 0 || sy >= source.height) continue;
    const uint16_t* srcRow = source.row(static_cast<int32_t>(sy));
    uint16_t* dstRow = s.target.row(static_cast<int32_t>(dy));
    // Source column k x asw / adw, stepped without a division per pixel.
    int64_t sk = kBegin * asw / adw;
    int64_t rem = kBegin * asw % adw;
    // The remainder is carried from pixel to pixel. For 5 source columns on 3, step is 1 and
    // stepRem 2, so sk runs 0, 1, 3, the same as k * 5 / 3 rounded down.
    const int64_t step = asw / adw, stepRem = asw % adw;
    for (int64_t k = kBegin; k < kEnd; ++k) {
      const int64_t sx = srcX + sk * sxs;
      // Where the source rectangle reaches outside its picture, the destination pixels keep their
      // old colour.
      if (sx >= 0 && sx < source.width) {
        dstRow[dx0 + k * dxs] = srcRow[sx];
        wrote = true;
      }
      sk += step;
      rem += stepRem;
      if (rem >= adw) {
        rem -= adw;
        ++sk;
      }
    }
  }
  if (wrote) touched();
  return true;
}

// --- Fills and pixels -------------------------------------------------------------------

void DeviceContext::fillRect(const Rect& rect, uint16_t colour) {
  if (!valid()) return;
  fillDevice(*state_, state_->deviceRect(rect), colour);
  touched();
}

void DeviceContext::fillRect(const Rect& rect, const Brush& brush) {
  if (brush.hollow) return;
  fillRect(rect, brush.colour.pixel());
}

void DeviceContext::fillSolidRect(const Rect& rect, ColorRef colour) {
  if (!state_) return;
  // The colour also stays behind as the background colour, so opaque text drawn afterwards uses
  // it.
  state_->bk = colour;
  fillRect(rect, colour.pixel());
}

// The frame is one pixel thick and lies inside rect. The side strips leave out the top and bottom
// rows: for a rectangle 4 wide and 3 high, each side is the single pixel in row 1.
void DeviceContext::frameRect(const Rect& rect, const Brush& brush) {
  if (!valid() || brush.hollow || rect.empty()) return;
  const uint16_t c = brush.colour.pixel();
  const Rect r = state_->deviceRect(rect);
  fillDevice(*state_, {r.left, r.top, r.right, r.top + 1}, c);
  fillDevice(*state_, {r.left, r.bottom - 1, r.right, r.bottom}, c);
  fillDevice(*state_, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
  fillDevice(*state_, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
  touched();
}

ColorRef DeviceContext::setPixel(int32_t x, int32_t y, ColorRef colour) {
  if (!valid()) return kInvalidColor;
  const DcState& s = *state_;
  Point p{s.deviceX(x), s.deviceY(y)};
  if (!s.clip.contains(p)) return kInvalidColor;
  s.target.at(p.x, p.y) = colour.pixel();
  touched();
  // Returns the colour as RGB565 can hold it, which may differ from the one asked for.
  return colorOfPixel(colour.pixel());
}

ColorRef DeviceContext::getPixel(int32_t x, int32_t y) const {
  if (!valid()) return kInvalidColor;
  const DcState& s = *state_;
  Point p{s.deviceX(x), s.deviceY(y)};
  // A pixel outside the clip is refused even if the picture has it, matching setPixel.
  if (!s.clip.contains(p)) return kInvalidColor;
  return colorOfPixel(s.target.at(p.x, p.y));
}

// --- Lines and polygons -----------------------------------------------------------------

bool DeviceContext::lineTo(Point p) {
  if (!valid()) return false;
  DcState& s = *state_;
  lineDevice(s, {s.deviceX(s.position.x), s.deviceY(s.position.y)}, {s.deviceX(p.x), s.deviceY(p.y)});
  // The position moves on even with a null pen. The end pixel was left out, so a following lineTo
  // that draws in a new direction starts by drawing it.
  s.position = p;
  touched();
  return true;
}

// Neither uses nor moves the current position. The last point itself is not drawn, because each
// segment leaves out its end.
bool DeviceContext::polyline(std::span<const Point> points) {
  if (!valid() || points.size() < 2) return false;
  const DcState& s = *state_;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    lineDevice(s, {s.deviceX(points[i].x), s.deviceY(points[i].y)},
               {s.deviceX(points[i + 1].x), s.deviceY(points[i + 1].y)});
  }
  touched();
  return true;
}

// The interior is filled first and the outline drawn over it, so the pen covers the edge. Two
// points are enough: they enclose nothing, but the outline is still drawn.
bool DeviceContext::polygon(std::span<const Point> points) {
  if (!valid() || points.size() < 2) return false;
  const DcState& s = *state_;
  const size_t n = points.size();
  auto dev = [&](size_t i) { return Point{s.deviceX(points[i].x), s.deviceY(points[i].y)}; };
  if (!s.brush.hollow) {
    const uint16_t colour = s.brush.colour.pixel();
    int32_t top = dev(0).y, bottom = dev(0).y;
    for (size_t i = 1; i < n; ++i) {
      top = std::min(top, dev(i).y);
      bottom = std::max(bottom, dev(i).y);
    }
    // Only rows inside the clip are scanned, however tall the polygon is.
    top = std::max(top, s.clip.top);
    bottom = std::min(bottom, s.clip.bottom);
    std::vector<double> xs;
    // An edge crosses a row at most once, so n entries are enough for the vector not to grow
    // inside the loop.
    xs.reserve(n);
    for (int32_t y = top; y < bottom; ++y) {
      // Crossings of the row's pixel centres; alternate rule between sorted pairs.
      const double yc = y + 0.5;
      xs.clear();
      for (size_t i = 0; i < n; ++i) {
        Point a = dev(i), b = dev((i + 1) % n);
        // A level edge has no crossing, and would divide by zero below.
        if (a.y == b.y) continue;
        double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        if (yc < lo || yc >= hi) continue;
        // The edge from (0, 0) to (4, 8) in row 2 has yc = 2.5 and crosses at 2.5 * 4 / 8 = 1.25.
        xs.push_back(a.x + (yc - a.y) * static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      // A closed outline crosses a row an even number of times, so the crossings pair up into
      // entering and leaving.
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        // Pixels whose centre x + 0.5 lies in [xs[k], xs[k + 1]).
        double from = std::ceil(xs[k] - 0.5), to = std::ceil(xs[k + 1] - 0.5);
        from = std::max(from, static_cast<double>(s.clip.left));
        to = std::min(to, static_cast<double>(s.clip.right));
        if (from < to) span(s, s.clip, y, static_cast<int32_t>(from), static_cast<int32_t>(to), colour);
      }
    }
  }
  // The modulo joins the last point to the first. With end pixels left out, each vertex is drawn
  // by the edge that starts there.
  for (size_t i = 0; i < n; ++i) lineDevice(s, dev(i), dev((i + 1) % n));
  touched();
  return true;
}

// --- Text -------------------------------------------------------------------------------

bool DeviceContext::textOut(int32_t x, int32_t y, std::string_view text) {
  if (!valid()) return false;
  const DcState& s = *state_;
  if (!s.font.valid()) return false;
  int32_t width = measure(s.font, text, 0, text.size(), false, false);
  drawTextLine(s, s.font, s.clip, text, 0, text.size(), false, false, s.deviceX(x), s.deviceY(y), width);
  touched();
  return true;
}

int32_t DeviceContext::drawText(std::string_view text, const Rect& rect, uint32_t format) {
  // For callers whose rectangle must not change. With CalcRect the measured rectangle is lost, and
  // only the height comes back.
  Rect copy = rect;
  return drawText(text, copy, format);
}

// Splits the text into lines, at line breaks and with WordBreak also at the width, and passes each
// to emit, which measures or draws it. CalcRect runs the same splitting without drawing, so its
// size matches a later drawing with the same flags and width.
int32_t DeviceContext::drawText(std::string_view text, Rect& rect, uint32_t format) {
  if (!state_) return 0;
  const DcState& s = *state_;
  const bool calc = (format & dt::CalcRect) != 0;
  if (text.empty()) {
    if (calc) {
      rect.right = rect.left;
      rect.bottom = rect.top;
    }
    return 0;
  }
  const Font& font = s.font;
  // Measuring needs only a font, so CalcRect works on a context without a target.
  if (!font.valid() || (!calc && !valid())) return 0;
  const int32_t lineHeight = font.metrics().height;
  const bool single = (format & dt::SingleLine) != 0;
  // SingleLine wins over WordBreak when both are given.
  const bool wrap = !single && (format & dt::WordBreak) != 0;
  const bool prefix = (format & dt::NoPrefix) == 0;
  const bool noClip = (format & dt::NoClip) != 0;
  const int32_t maxWidth = rect.width();

  Rect clip = s.clip;
  if (!noClip) clip = clip.intersect(s.deviceRect(rect));

  int32_t y = rect.top;
  // Vertical placement applies to single-line text only, as the number of lines is not known
  // before the text has been split.
  if (!calc && single && (format & dt::VCenter) != 0) y = rect.top + (rect.height() - lineHeight) / 2;
  else if (!calc && single && (format & dt::Bottom) != 0) y = rect.bottom - lineHeight;
  int32_t widest = 0;
  bool stop = false;

  // Handles one finished line: records its width, draws it unless measuring, and moves y down.
  auto emit = [&](size_t b, size_t e, int32_t width) {
    widest = std::max(widest, width);
    if (!calc) {
      int32_t x = rect.left;
      // Center takes precedence if Right is set as well.
      if (format & dt::Center) x = rect.left + (maxWidth - width) / 2;
      else if (format & dt::Right) x = rect.right - width;
      drawTextLine(s, font, clip, text, b, e, prefix, single, s.deviceX(x), s.deviceY(y), width);
    }
    y += lineHeight;
    // Stops when the next line would start at or below the bottom; a line that is partly visible
    // is still drawn. With NoClip or CalcRect the lines go on to the end of the text.
    if (!calc && !noClip && y >= rect.bottom) stop = true;
  };

  size_t pos = 0;
  do {
    // The hard line [pos, lineEnd) and where the next one starts.
    size_t lineEnd = text.size(), next = text.size();
    if (!single) {
      for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
          lineEnd = i;
          // A "\r\n" pair counts as one break, a lone "\r" or "\n" as one each: in "a\r\nb" the
          // line ends at 1 and the next starts at 3.
          next = (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;
          break;
        }
      }
    }
    if (!wrap) {
      emit(pos, lineEnd, measure(font, text, pos, lineEnd, prefix, single));
    } else {
      size_t b = pos;
      // Lets an empty hard line through once, so that a blank line in the text still takes up its
      // height.
      bool first = true;
      while (!stop && (first || b < lineEnd)) {
        first = false;
        int32_t w = 0;
        size_t lastBlank = std::string_view::npos, overflow = std::string_view::npos;
        for (size_t i = b; i < lineEnd;) {
          ShownChar d = nextShown(text, i, lineEnd, prefix, false);
          if (d.shown) {
            // Noted before the width test, so a blank that itself no longer fits can still be the
            // place to break.
            if (isBlank(d.c)) lastBlank = i;
            int32_t adv = font.advance(d.c);
            if (w + adv > maxWidth) {
              overflow = i;
              break;
            }
            w += adv;
          }
          i = d.next;
        }
        // The rest of the hard line fits, and w already holds its full width.
        if (overflow == std::string_view::npos) {
          emit(b, lineEnd, w);
          break;
        }
        size_t e = std::string_view::npos;
        // With characters 10 wide and a width of 40, "ab cd" overflows at the d. The last blank is
        // at 2, so "ab" is emitted with width 20 and the next line starts at the c.
        if (lastBlank != std::string_view::npos && lastBlank > b) {
          // Break at the last blank: the blanks before it stay off this line.
          e = lastBlank;
          while (e > b && isBlank(static_cast<uint8_t>(text[e - 1]))) --e;
          // Nothing but blanks came before the break, so using it would emit an empty line. The
          // text is then cut where it overflows.
          if (e == b) e = std::string_view::npos;
        }
        if (e != std::string_view::npos) {
          emit(b, e, measure(font, text, b, e, prefix, false));
          b = lastBlank;
          while (b < lineEnd && isBlank(static_cast<uint8_t>(text[b]))) ++b;
        } else {
          // One word wider than the line: it breaks where it no longer fits, at least one
          // character to a line.
          e = overflow;
          // Without this, a rectangle narrower than one character would leave b where it is and
          // the loop would not end.
          if (e == b) e = nextShown(text, b, lineEnd, prefix, false).next;
          emit(b, e, measure(font, text, b, e, prefix, false));
          b = e;
        }
      }
    }
    // A line break at the very end of the text adds no empty line: for "a\n", next equals the
    // text's size and the loop ends.
    pos = next;
  } while (!stop && pos < text.size());

  if (calc) {
    // The left and top edges stay; the width becomes that of the widest line, which can be less
    // than the width offered.
    rect.right = rect.left + widest;
    rect.bottom = y;
  } else {
    touched();
  }
  // Measured from the top of the rectangle, so it includes the gap VCenter or Bottom leaves above
  // the line: 10-pixel text centred in 20 starts at 5 and returns 15.
  return y - rect.top;
}

// Asks the selected font directly, so it works without a valid target, and drawText's flags play
// no part.
TextExtent DeviceContext::textExtent(std::string_view text) const {
  if (!state_) return {};
  return state_->font.textExtent(text);
}

}  // namespace plat
