// The 16-bit RGB565 picture that every window, panel, dialog and effect draws with.
#include "graphics/Dib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "base/ImageRecord.h"
#include "device/D3DSurface16.h"
#include "device/PixelRows.h"
#include "platform/BmpFile.h"
#include "platform/System.h"

namespace {

// A section's header size, and the byte limit of one section's pixels.
constexpr uint32_t kHeaderSize = 40;
constexpr uint64_t kLargestImageBytes = std::numeric_limits<int32_t>::max();

// Night dimming: a third of every channel, then the dimmed key (green 21 of 63, 84 in 8-bit
// terms) back to pure green.
constexpr float kNightFactor = 0.333333f;
constexpr uint8_t kDimmedKeyBgr[3] = {0, 0x55, 0};
constexpr uint8_t kKeyBgr[3] = {0, 0xFF, 0};

// Colours of a shot trail by the distance (in pixels visited) from its far end; the head takes
// the given colour (entry 16). The greys hold 1, 2, 4, 8 and 10 units in each channel field.
struct TrailGrey {
  int entry;
  uint16_t colour;
};
constexpr TrailGrey kTrailGreys[] = {{15, 0x0821}, {13, 0x1042}, {10, 0x2084}, {6, 0x4108}, {1, 0x514A}};
constexpr int kTrailLength = 16;

// The sea view's left edge on the frame image: blends into the view never reach the panels.
constexpr int32_t kSeaViewLeftEdge = 128;

// Surfaces the frame can take pixels from: RGB565 only.
constexpr uint32_t kRed565 = 0xF800;
constexpr uint32_t kGreen565 = 0x07E0;
constexpr uint32_t kBlue565 = 0x001F;

// Stretches beyond this extent are refused: no picture is that large, and it keeps the
// nearest-pixel arithmetic inside 64 bits.
constexpr int64_t kLargestStretch = int64_t{1} << 24;

bool Fits(uint64_t start, uint64_t extent, uint64_t limit) { return start + extent <= limit; }

// A section needs a size and at most 2 GB of pixels.
bool CanCreate(uint32_t width, int32_t height) {
  if (width == 0 || height == 0) return false;
  const uint64_t rowPixels = (static_cast<uint64_t>(width) + 1) & ~uint64_t{1};
  const uint64_t rowCount = height < 0 ? -static_cast<int64_t>(height) : height;
  return rowPixels * rowCount * 2 <= kLargestImageBytes;
}
bool SameRowOrder(int32_t a, int32_t b) { return (a < 0) == (b < 0); }

uint16_t Pack(uint8_t r, uint8_t g, uint8_t b) { return plat::rgb565(r, g, b); }

// One counted reference on a surface for the length of an operation.
class SurfaceReference {
 public:
  explicit SurfaceReference(D3DSurface16& surface) : surface_(surface) { surface_.AddRef(); }
  ~SurfaceReference() { surface_.Release(); }
  SurfaceReference(const SurfaceReference&) = delete;
  SurfaceReference& operator=(const SurfaceReference&) = delete;

 private:
  D3DSurface16& surface_;
};

// The lock gave pixels in RGB565 of the frame's bit count, with a pitch that holds a row.
bool UsableSurface(const D3DSurfaceDesc& desc, uint16_t bitCount) {
  return desc.pixels != nullptr && desc.bitCount == bitCount && desc.redMask == kRed565 &&
         desc.greenMask == kGreen565 && desc.blueMask == kBlue565 && desc.height > 0 && desc.pitchBytes > 0 &&
         desc.pitchBytes % 2 == 0 && static_cast<uint64_t>(desc.pitchBytes) >= uint64_t{2} * desc.width;
}

plat::PixelView SurfaceView(const D3DSurfaceDesc& desc) {
  return {desc.pixels, desc.pitchBytes / 2, static_cast<int32_t>(std::min<uint32_t>(desc.width, INT32_MAX)),
          desc.height};
}

bool KnownRop(uint32_t code) {
  switch (code) {
    case rop::kSrcCopy:
    case rop::kSrcPaint:
    case rop::kSrcAnd:
    case rop::kSrcInvert:
    case rop::kNotSrcCopy:
    case rop::kBlackness:
    case rop::kWhiteness:
      return true;
    default:
      return false;
  }
}

uint16_t ApplyRop(uint32_t code, uint16_t s, uint16_t d) {
  switch (code) {
    case rop::kSrcPaint:
      return static_cast<uint16_t>(s | d);
    case rop::kSrcAnd:
      return static_cast<uint16_t>(s & d);
    case rop::kSrcInvert:
      return static_cast<uint16_t>(s ^ d);
    case rop::kNotSrcCopy:
      return static_cast<uint16_t>(~s);
    case rop::kBlackness:
      return 0x0000;
    case rop::kWhiteness:
      return 0xFFFF;
    default:
      return s;
  }
}

// The source column (or row) for destination column c of a stretch: the destination side
// runs from dstAt by dstExtent (backwards when negative); its i-th pixel takes the source's
// (i x |srcExtent| / |dstExtent|)-th pixel, rounded down, counted from srcAt the same way.
int64_t StretchSource(int64_t c, int32_t dstAt, int32_t dstExtent, int32_t srcAt, int32_t srcExtent) {
  const int64_t i = dstExtent < 0 ? int64_t{dstAt} - c : c - dstAt;
  const int64_t s = i * std::abs(int64_t{srcExtent}) / std::abs(int64_t{dstExtent});
  return srcExtent < 0 ? int64_t{srcAt} - s : int64_t{srcAt} + s;
}

}  // namespace

// --- Free pixel routines ---------------------------------------------------------------------

bool BlendAdd565(const plat::PixelView& frame, int32_t x, int32_t y, const plat::PixelView& src, int32_t srcX,
                 int32_t srcY, int32_t w, int32_t h) {
  if (!frame.valid() || !src.valid()) return false;
  int64_t left = x, sx = srcX;
  int64_t endX = int64_t{x} + w, srcEnd = int64_t{srcX} + w;
  int64_t endY = int64_t{y} + h;
  int64_t row = y, srcRow = srcY;
  // Mended: the source row of a block above the frame was -y whatever srcY said; it is srcY - y.
  if (y < 0) {
    row = 0;
    srcRow = int64_t{srcY} - y;
  }
  // Mended: there was no left clip (callers kept x >= 0); now both pictures clip on every side.
  if (left < 0) {
    sx -= left;
    left = 0;
  }
  if (sx < 0) {
    left -= sx;
    sx = 0;
  }
  if (srcRow < 0) {
    row -= srcRow;
    srcRow = 0;
  }
  if (endX > frame.width) {
    srcEnd -= endX - frame.width;
    endX = frame.width;
  }
  if (srcEnd > src.width) {
    endX -= srcEnd - src.width;
    srcEnd = src.width;
  }
  // Kept quirk: the clip leaves the frame's last row out, and the loop below the block's.
  if (endY >= frame.height) endY = frame.height - 1;
  if (endY - row > src.height - srcRow) endY = row + (src.height - srcRow);
  // Whole pixel pairs at even frame columns only.
  if (left & 1) {
    ++left;
    ++sx;
  }
  if (endX & 1) {
    --endX;
    --srcEnd;
  }
  if (left >= endX || row >= endY) return false;

  for (; row <= endY - 2; ++row, ++srcRow) {
    uint16_t* d = frame.row(static_cast<int32_t>(row));
    const uint16_t* s = src.row(static_cast<int32_t>(srcRow)) + sx;
    for (int64_t c = left; c < endX; c += 2, s += 2) {
      const uint32_t sp = static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 16;
      if (sp == 0) continue;
      const uint32_t dp = static_cast<uint32_t>(d[c]) | static_cast<uint32_t>(d[c + 1]) << 16;
      // Each channel loses its lowest bit so that its carry lands there; an overflowing channel
      // is then saturated by the carry bit it left above itself.
      const uint64_t sum = static_cast<uint64_t>(sp & 0xF7DEF7DE) + (dp & 0xF7DEF7DE);
      uint32_t t = static_cast<uint32_t>(sum);
      if ((sum >> 32) != 0) t |= 0xF0000000;
      if (t & (1u << 27)) t |= 0x07C00000;
      if (t & (1u << 21)) t |= 0x001E0000;
      if (t & (1u << 16)) t |= 0x0000F000;
      if (t & (1u << 11)) t |= 0x000007C0;
      if (t & (1u << 5)) t |= 0x0000001E;
      d[c] = static_cast<uint16_t>(t);
      d[c + 1] = static_cast<uint16_t>(t >> 16);
    }
  }
  return true;
}

// --- Life cycle and loading ------------------------------------------------------------------

CDib::~CDib() { Destroy(); }

bool CDib::Destroy() {
  // Copies of the memory context share its state: aim them at nothing before the pixels go.
  if (memoryDC_.valid()) memoryDC_.setTarget(plat::PixelView{}, {0, 0}, {});
  memoryDC_ = plat::DeviceContext{};
  bits_.reset();
  topRow_ = nullptr;
  pitch_ = 0;
  header_ = DibHeader{};
  width_ = 0;
  height_ = 0;
  return true;
}

bool CDib::Create(uint32_t width, int32_t height) {
  if (!Destroy()) return false;
  if (!CanCreate(width, height)) return false;
  const uint64_t rowPixels = (static_cast<uint64_t>(width) + 1) & ~uint64_t{1};
  const uint64_t rowCount = height < 0 ? -static_cast<int64_t>(height) : height;
  const uint64_t bytes = rowPixels * rowCount * 2;
  bits_.reset(new (std::nothrow) uint16_t[rowPixels * rowCount]());
  if (!bits_) return false;

  header_.size = kHeaderSize;
  header_.width = static_cast<int32_t>(width);
  header_.height = height;
  header_.planes = 1;
  header_.bitCount = 16;
  header_.compression = kBiBitfields;
  header_.sizeImage = static_cast<uint32_t>(bytes);
  header_.redMask = kRed565;
  header_.greenMask = kGreen565;
  header_.blueMask = kBlue565;
  width_ = width;
  height_ = height;
  if (height > 0) {
    topRow_ = bits_.get() + (rowCount - 1) * rowPixels;
    pitch_ = -static_cast<int32_t>(rowPixels * 2);
  } else {
    topRow_ = bits_.get();
    pitch_ = static_cast<int32_t>(rowPixels * 2);
  }
  return true;
}

bool CDib::LoadFromBaggage(const std::string& path, bool dim) {
  ImageRecord record;
  if (!ReadImageRecord(path, record)) return false;
  if (!CanCreate(record.width, record.height) || !Create(record.width, record.height)) {
    plat::debugOutput(path + ": image of " + std::to_string(record.width) + " x " + std::to_string(record.height) +
                      " pixels cannot be created.\n");
    return false;
  }
  if (!record.pixels.empty()) std::memcpy(bits_.get(), record.pixels.data(), record.pixels.size() * 2);
  if (dim) DimForNight();
  return true;
}

bool CDib::LoadFromFile(const std::string& path) {
  plat::BmpImage file;
  std::string error;
  if (!plat::readBmp(path, file, &error)) {
    plat::debugOutput(error + "\n");
    return false;
  }
  if (!CanCreate(static_cast<uint32_t>(file.width), file.height) ||
      !Create(static_cast<uint32_t>(file.width), file.height)) {
    plat::debugOutput(path + ": image of " + std::to_string(file.width) + " x " + std::to_string(file.height) +
                      " pixels cannot be created.\n");
    return false;
  }
  for (int32_t y = 0; y < file.height; ++y)
    std::memcpy(GetPixelAddress(0, y), file.pixels.data() + static_cast<size_t>(y) * file.width,
                static_cast<size_t>(file.width) * 2);
  return true;
}

bool CDib::DimForNight() {
  return ScaleColors(kNightFactor, kNightFactor, kNightFactor) && ReplaceColor(kDimmedKeyBgr, kKeyBgr);
}

bool CDib::SelectIntoMemoryDC() {
  if (!bits_) return false;
  memoryDC_ = plat::DeviceContext(view(), {0, 0}, {0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(rows())});
  return true;
}

plat::PixelView CDib::view() const {
  if (!bits_) return {};
  return {topRow_, pitchPixels(), static_cast<int32_t>(width_), static_cast<int32_t>(rows())};
}

uint16_t* CDib::GetPixelAddress(int32_t x, int32_t y) const {
  if (!bits_ || x < 0 || y < 0 || static_cast<uint32_t>(x) >= width_ || static_cast<uint32_t>(y) >= rows())
    return nullptr;
  return topRow_ + static_cast<std::ptrdiff_t>(y) * pitchPixels() + x;
}

uint32_t CDib::GetColorTable(uint32_t* /*out*/, uint32_t /*n*/) const { return 0; }

// --- Device-context output -------------------------------------------------------------------

bool CDib::BltToDC(plat::DeviceContext& dc, int32_t w, int32_t h, int32_t srcX, int32_t srcY, int32_t dstX,
                   int32_t dstY) const {
  if (!bits_) return false;
  return dc.blit(view(), srcX, srcY, w, h, dstX, dstY);
}

bool CDib::BltRectToDC(plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX, int32_t dstY) const {
  return BltToDC(dc, src.width(), src.height(), src.left, src.top, dstX, dstY);
}

bool CDib::StretchBltToDC(plat::DeviceContext& dc, int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, int32_t srcX,
                          int32_t srcY, int32_t dstX, int32_t dstY, uint32_t code) const {
  if (!bits_ || !dc.valid() || !KnownRop(code) || srcW == 0 || srcH == 0 || dstW == 0 || dstH == 0) return false;
  for (int32_t extent : {srcW, srcH, dstW, dstH})
    if (std::abs(int64_t{extent}) > kLargestStretch) return false;
  // The destination's columns and rows, first to last.
  const int64_t dstLeft = dstW < 0 ? int64_t{dstX} + dstW + 1 : dstX;
  const int64_t dstTop = dstH < 0 ? int64_t{dstY} + dstH + 1 : dstY;

  // Only the part of the destination inside the context's clip is computed.
  const plat::PixelView target = dc.target();
  // A logical point lands on device pixel point - window origin + origin, as in every other
  // drawing of the context.
  const int64_t ox = int64_t{dc.origin().x} - dc.windowOrg().x;
  const int64_t oy = int64_t{dc.origin().y} - dc.windowOrg().y;
  const plat::Rect clip = dc.clip();
  const int64_t left = std::max<int64_t>(dstLeft + ox, clip.left);
  const int64_t right = std::min<int64_t>(dstLeft + std::abs(int64_t{dstW}) + ox, clip.right);
  const int64_t top = std::max<int64_t>(dstTop + oy, clip.top);
  const int64_t bottom = std::min<int64_t>(dstTop + std::abs(int64_t{dstH}) + oy, clip.bottom);
  if (left >= right || top >= bottom) return true;

  // The block starts as what the context shows, so the raster operation can read it and a
  // pixel whose source lies outside the image stays as it was.
  const int32_t bw = static_cast<int32_t>(right - left), bh = static_cast<int32_t>(bottom - top);
  std::vector<uint16_t> block(static_cast<size_t>(bw) * bh);
  for (int32_t j = 0; j < bh; ++j) {
    const int32_t ty = static_cast<int32_t>(top) + j;
    const int64_t sy = StretchSource(ty - oy, dstY, dstH, srcY, srcH);
    const uint16_t* srcRow = sy >= 0 && sy < rows() ? topRow_ + sy * pitchPixels() : nullptr;
    for (int32_t i = 0; i < bw; ++i) {
      const int32_t tx = static_cast<int32_t>(left) + i;
      uint16_t d = target.at(tx, ty);
      const int64_t sx = StretchSource(tx - ox, dstX, dstW, srcX, srcW);
      if (srcRow != nullptr && sx >= 0 && sx < width_) d = ApplyRop(code, srcRow[sx], d);
      block[static_cast<size_t>(j) * bw + i] = d;
    }
  }
  return dc.blit({block.data(), bw, bw, bh}, 0, 0, bw, bh, static_cast<int32_t>(left - ox),
                 static_cast<int32_t>(top - oy));
}

bool CDib::Draw(plat::DeviceContext& dc, const plat::Rect* dstRect, const plat::Rect* srcRect,
                bool /*useDrawDib*/) const {
  if (!bits_) return false;
  const plat::Rect src =
      srcRect != nullptr ? *srcRect : plat::Rect{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(rows())};
  const plat::Rect dst = dstRect != nullptr ? *dstRect : src;
  if (dst.width() == src.width() && dst.height() == src.height())
    return BltToDC(dc, src.width(), src.height(), src.left, src.top, dst.left, dst.top);
  return StretchBltToDC(dc, src.width(), src.height(), dst.width(), dst.height(), src.left, src.top, dst.left, dst.top,
                        rop::kSrcCopy);
}

// --- Copies between images -------------------------------------------------------------------

bool CDib::CopyTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const {
  if (!Fits(srcX, w, width_) || !Fits(srcY, h, rows())) return false;
  if (!Fits(dstX, w, static_cast<uint32_t>(std::max(dst.header_.width, 0))) || !Fits(dstY, h, dst.rows())) return false;
  if (!SameRowOrder(height_, dst.height_)) return false;
  if (w == 0 || h == 0) return true;
  // Top row first, each row whole; memmove because an image may copy onto itself.
  for (uint32_t row = 0; row < h; ++row) {
    std::memmove(dst.GetPixelAddress(static_cast<int32_t>(dstX), static_cast<int32_t>(dstY + row)),
                 GetPixelAddress(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY + row)), size_t{w} * 2);
  }
  return true;
}

bool CDib::CopyRectTo(CDib& dst, const plat::Rect& src, uint32_t dstX, uint32_t dstY) const {
  if (src.left < 0 || src.top < 0 || src.right < src.left || src.bottom < src.top) return false;
  return CopyTo(dst, static_cast<uint32_t>(src.width()), static_cast<uint32_t>(src.height()),
                static_cast<uint32_t>(src.left), static_cast<uint32_t>(src.top), dstX, dstY);
}

bool CDib::CopyHalfSizeTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX,
                          uint32_t dstY) const {
  if (!bits_ || !dst.bits_ || header_.bitCount != dst.header_.bitCount ||
      header_.compression != dst.header_.compression || w == 0 || h == 0)
    return false;
  if (!Fits(srcX, uint64_t{2} * w, width_) || !Fits(srcY, uint64_t{2} * h, rows())) return false;
  if (!Fits(dstX, w, dst.width_) || !Fits(dstY, h, dst.rows()) || !SameRowOrder(height_, dst.height_)) return false;
  for (uint32_t row = 0; row < h; ++row) {
    const uint16_t* s = GetPixelAddress(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY + 2 * row));
    uint16_t* d = dst.GetPixelAddress(static_cast<int32_t>(dstX), static_cast<int32_t>(dstY + row));
    for (uint32_t x = 0; x < w; ++x) d[x] = s[2 * x];
  }
  return true;
}

bool CDib::CopyKeyedTo(CDib& dst, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY,
                       uint32_t dstX, uint32_t dstY) const {
  if (!bits_ || !dst.bits_ || header_.bitCount != dst.header_.bitCount ||
      header_.compression != dst.header_.compression || w == 0 || h == 0)
    return false;
  if (!Fits(srcX, w, width_) || !Fits(srcY, h, rows())) return false;
  if (!Fits(dstX, w, dst.width_) || !Fits(dstY, h, dst.rows()) || !SameRowOrder(height_, dst.height_)) return false;
  pixelrows::CopyKeyed(dst.GetPixelAddress(static_cast<int32_t>(dstX), static_cast<int32_t>(dstY)),
                GetPixelAddress(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY)), w, h, dst.pitchPixels(),
                pitchPixels(), Pack(r, g, b));
  return true;
}

bool CDib::CopyKeyedToRgb(CDib& dst, const uint8_t rgb[3], uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY,
                          uint32_t dstX, uint32_t dstY) const {
  return CopyKeyedTo(dst, rgb[0], rgb[1], rgb[2], w, h, srcX, srcY, dstX, dstY);
}

bool CDib::CopyRectKeyedTo(CDib& dst, uint8_t r, uint8_t g, uint8_t b, const plat::Rect& src, uint32_t dstX,
                           uint32_t dstY) const {
  if (src.left < 0 || src.top < 0 || src.right < src.left || src.bottom < src.top) return false;
  return CopyKeyedTo(dst, r, g, b, static_cast<uint32_t>(src.width()), static_cast<uint32_t>(src.height()),
                     static_cast<uint32_t>(src.left), static_cast<uint32_t>(src.top), dstX, dstY);
}

bool CDib::CopyRectKeyedToRgb(CDib& dst, const uint8_t rgb[3], const plat::Rect& src, uint32_t dstX,
                              uint32_t dstY) const {
  return CopyRectKeyedTo(dst, rgb[0], rgb[1], rgb[2], src, dstX, dstY);
}

// --- The 3-D layer's surfaces ----------------------------------------------------------------

bool CDib::CopySurfaceKeyed(D3DSurface16& surface, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h,
                            uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) {
  SurfaceReference reference(surface);
  D3DSurfaceDesc desc;
  if (!surface.Lock(ddlock::kReadOnly | ddlock::kNoSysLock, desc)) return false;
  bool copied = false;
  if (UsableSurface(desc, header_.bitCount) && bits_ && w != 0 && h != 0 && Fits(srcX, w, desc.width) &&
      Fits(srcY, h, static_cast<uint32_t>(desc.height)) && Fits(dstX, w, width_) && Fits(dstY, h, rows())) {
    const std::ptrdiff_t srcPitch = desc.pitchBytes / 2;
    pixelrows::CopyKeyed(GetPixelAddress(static_cast<int32_t>(dstX), static_cast<int32_t>(dstY)),
                  desc.pixels + static_cast<std::ptrdiff_t>(srcY) * srcPitch + srcX, w, h, pitchPixels(), srcPitch,
                  Pack(r, g, b));
    copied = true;
  }
  const bool unlocked = surface.Unlock();
  return copied && unlocked;
}

bool CDib::AddSurface(D3DSurface16& surface, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h) {
  SurfaceReference reference(surface);
  if (!bits_) return false;
  D3DSurfaceDesc desc;
  if (!surface.Lock(ddlock::kReadOnly, desc)) return false;
  bool result = false;
  if (UsableSurface(desc, header_.bitCount)) result = BlendAdd565(view(), x, y, SurfaceView(desc), srcX, srcY, w, h);
  surface.Unlock();
  return result;
}

// --- Blends into the frame image -------------------------------------------------------------

bool CDib::BlendAddToView(CDib& frame, int32_t x, int32_t y, uint32_t srcX, uint32_t w) const {
  if (!bits_ || !frame.bits_) return false;
  int64_t columns = w == 0 ? width_ : w;
  int64_t from = srcX;
  // Mended: the clipped block started at source column 128 - x whatever srcX said; it starts
  // that far right of srcX (the same for the whole-picture calls the game makes).
  if (x < kSeaViewLeftEdge) {
    const int64_t cut = int64_t{kSeaViewLeftEdge} - x;
    from += cut;
    columns -= cut;
    x = kSeaViewLeftEdge;
  }
  if (columns <= 0 || from >= width_) return false;
  return BlendAdd565(frame.view(), x, y, view(), static_cast<int32_t>(from), 0,
                     static_cast<int32_t>(std::min<int64_t>(columns, INT32_MAX)), static_cast<int32_t>(rows()));
}

// --- Fills and lines -------------------------------------------------------------------------

bool CDib::FillRect(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  if (!bits_ || w == 0 || h == 0 || y >= rows() || !Fits(x, w, width_)) return false;
  if (!Fits(y, h, rows())) h = rows() - y;
  pixelrows::Fill(view(), static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h),
                  Pack(r, g, b));
  return true;
}

bool CDib::FillRectRgb(uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t rgb[3]) {
  return FillRect(x, y, w, h, rgb[0], rgb[1], rgb[2]);
}

bool CDib::FillRectAt(const plat::Point& at, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  if (at.x < 0 || at.y < 0) return false;
  return FillRect(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y), w, h, r, g, b);
}

bool CDib::FillRectStippled(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
  if (!bits_ || header_.compression != kBiBitfields || w == 0 || h == 0 || !Fits(x, w, width_) || !Fits(y, h, rows()))
    return false;
  const uint16_t colour = Pack(r, g, b);
  for (uint32_t j = 0; j < h / 2; ++j) {
    uint16_t* upper = GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y + 2 * j));
    uint16_t* lower = GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y + 2 * j + 1));
    for (uint32_t i = 0; i < w / 2; ++i) {
      upper[2 * i] = colour;
      lower[2 * i + 1] = colour;
    }
  }
  return true;
}

bool CDib::DrawHLine(uint32_t x1, uint32_t y, uint32_t x2, uint8_t r, uint8_t g, uint8_t b) {
  if (!bits_ || header_.compression != kBiBitfields || x1 >= x2 || x2 > width_ || y >= rows()) return false;
  std::fill_n(GetPixelAddress(static_cast<int32_t>(x1), static_cast<int32_t>(y)), x2 - x1, Pack(r, g, b));
  return true;
}

bool CDib::DrawVLine(uint32_t x, uint32_t y1, uint32_t y2, uint8_t r, uint8_t g, uint8_t b) {
  if (!bits_ || header_.compression != kBiBitfields || y1 >= y2 || y2 > rows() || x >= width_) return false;
  const uint16_t colour = Pack(r, g, b);
  for (uint32_t y = y1; y < y2; ++y) *GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
  return true;
}

namespace {

// The stepping shared by lines and shot trails: from the start toward the clamped end point,
// along the major axis (ties go to the vertical one).
struct LineWalk {
  int32_t x, y;
  int32_t stepX, stepY;
  int32_t ax, ay;
  int32_t error;
  bool vertical;
  int32_t length;  // pixels visited along the major axis

  void Step() {
    if (vertical) {
      if (error >= 0) {
        error -= ay;
        x += stepX;
      }
      error += ax;
      y += stepY;
    } else {
      if (error >= 0) {
        error -= ax;
        y += stepY;
      }
      error += ay;
      x += stepX;
    }
  }
};

// False unless the image can be drawn on and the start lies in it.
bool StartLine(const CDib& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, LineWalk& walk) {
  if (image.bits() == nullptr || image.header().compression != kBiBitfields || x1 < 0 || y1 < 0 ||
      static_cast<uint32_t>(x1) >= image.width() || static_cast<uint32_t>(y1) >= image.rows())
    return false;
  // Mended: the end was clamped on the right and at the bottom only; it is clamped on every side.
  x2 = static_cast<int32_t>(std::clamp<int64_t>(x2, 0, int64_t{image.width()} - 1));
  y2 = static_cast<int32_t>(std::clamp<int64_t>(y2, 0, int64_t{image.rows()} - 1));
  const int32_t dx = x2 - x1, dy = y2 - y1;
  walk.x = x1;
  walk.y = y1;
  walk.ax = 2 * std::abs(dx);
  walk.ay = 2 * std::abs(dy);
  walk.stepX = dx < 0 ? -1 : 1;
  walk.stepY = dy < 0 ? -1 : 1;
  walk.vertical = walk.ay >= walk.ax;
  walk.error = walk.vertical ? walk.ax - walk.ay / 2 : walk.ay - walk.ax / 2;
  walk.length = walk.vertical ? std::abs(dy) : std::abs(dx);
  return true;
}

}  // namespace

bool CDib::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g, uint8_t b) {
  LineWalk walk;
  if (!StartLine(*this, x1, y1, x2, y2, walk) || walk.length == 0) return false;
  const uint16_t colour = Pack(r, g, b);
  for (int32_t k = 0; k < walk.length; ++k, walk.Step()) {
    if (uint16_t* p = GetPixelAddress(walk.x, walk.y)) *p = colour;
  }
  return true;
}

bool CDib::DrawShotTrail(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g, uint8_t b) {
  LineWalk walk;
  if (!StartLine(*this, x1, y1, x2, y2, walk) || walk.length == 0) return false;
  uint16_t colours[kTrailLength + 1] = {};
  colours[kTrailLength] = Pack(r, g, b);
  for (const TrailGrey& grey : kTrailGreys) colours[grey.entry] = grey.colour;
  const int32_t n = std::min(walk.length, kTrailLength);
  for (int32_t k = 0; k < n; ++k, walk.Step()) {
    const uint16_t colour = colours[n - k];
    if (colour == 0) continue;
    if (uint16_t* p = GetPixelAddress(walk.x, walk.y)) *p = colour;
  }
  return true;
}

// --- Colour operations -----------------------------------------------------------------------

bool CDib::ReplaceColor(const uint8_t fromBgr[3], const uint8_t toBgr[3]) {
  if (!bits_) return false;
  const uint16_t to = Pack(toBgr[2], toBgr[1], toBgr[0]);
  auto near = [](int a, int b) { return std::abs(a - b) < 8; };
  uint16_t* pixels = bits_.get();
  for (size_t i = pixelCount(); i-- > 0;) {
    const uint16_t p = pixels[i];
    const int r8 = (p >> 8) & 0xF8, g8 = (p >> 3) & 0xFC, b8 = (p & 0x1F) << 3;
    if (near(r8, fromBgr[2]) && near(g8, fromBgr[1]) && near(b8, fromBgr[0])) pixels[i] = to;
  }
  return true;
}

bool CDib::ScaleColors(float red, float green, float blue) {
  if (!bits_) return false;
  // Single-precision product, rounded half up; a negative or undefined result counts as 0.
  auto scale = [](int channel, float factor, int cap) {
    const double v = std::floor(static_cast<double>(static_cast<float>(channel) * factor) + 0.5);
    if (!(v > 0.0)) return 0;
    return v > cap ? cap : static_cast<int>(v);
  };
  uint16_t* pixels = bits_.get();
  for (size_t i = pixelCount(); i-- > 0;) {
    const uint16_t p = pixels[i];
    const int r = scale((p >> 11) & 0x1F, red, 31), g = scale((p >> 5) & 0x3F, green, 63),
              b = scale(p & 0x1F, blue, 31);
    pixels[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
  return true;
}

bool CDib::MaskColors(uint8_t r, uint8_t g, uint8_t b) {
  if (!bits_) return false;
  const uint16_t keep = Pack(static_cast<uint8_t>(~r), static_cast<uint8_t>(~g), static_cast<uint8_t>(~b));
  uint16_t* pixels = bits_.get();
  for (size_t i = pixelCount(); i-- > 0;) pixels[i] &= keep;
  return true;
}

// --- Mirroring and masks ---------------------------------------------------------------------

bool CDib::FlipHorizontal() {
  if (!bits_) return false;
  // The same pixels as the mirrored stretch through a copy, done on the rows in place; the
  // padding pixel of an odd width stays where it is.
  for (uint32_t y = 0; y < rows(); ++y) {
    uint16_t* row = GetPixelAddress(0, static_cast<int32_t>(y));
    std::reverse(row, row + width_);
  }
  return true;
}

bool CDib::CreateMirrored(CDib& dst) const {
  if (!bits_) return false;
  if (&dst == this) return dst.FlipHorizontal();
  if (!dst.Create(width_, height_)) return false;
  for (uint32_t y = 0; y < rows(); ++y) {
    const uint16_t* s = GetPixelAddress(0, static_cast<int32_t>(y));
    std::reverse_copy(s, s + width_, dst.GetPixelAddress(0, static_cast<int32_t>(y)));
  }
  return true;
}

bool CDib::CreateMask(CDib& dst, uint32_t keyColorRef) const {
  if (!bits_) return false;
  const uint16_t key = Pack(static_cast<uint8_t>(keyColorRef), static_cast<uint8_t>(keyColorRef >> 8),
                            static_cast<uint8_t>(keyColorRef >> 16));
  if (&dst != this && !dst.Create(width_, height_)) return false;
  for (uint32_t y = 0; y < rows(); ++y) {
    const uint16_t* s = GetPixelAddress(0, static_cast<int32_t>(y));
    uint16_t* d = dst.GetPixelAddress(0, static_cast<int32_t>(y));
    for (uint32_t x = 0; x < width_; ++x) d[x] = s[x] == key ? 0xFFFF : 0x0000;
  }
  return true;
}
