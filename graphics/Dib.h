// The 16-bit RGB565 picture that every window, panel, dialog and effect draws with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ImageRecord.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

class D3DSurface16;

// The compression code of a section whose pixels are described by three colour masks.
constexpr uint32_t kBiBitfields = 3;

// Raster operations of the device-context copies.
namespace rop {
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kSrcPaint = 0x00EE0086;
constexpr uint32_t kSrcAnd = 0x008800C6;
constexpr uint32_t kSrcInvert = 0x00660046;
constexpr uint32_t kNotSrcCopy = 0x00330008;
constexpr uint32_t kBlackness = 0x00000042;
constexpr uint32_t kWhiteness = 0x00FF0062;
}  // namespace rop

// The header a section is created from, followed by its three colour masks. Zeroed while the
// image holds nothing.
struct DibHeader {
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
};

// Saturating addition of a w x h block of src at (srcX, srcY) onto frame at (x, y), two pixels
// at a time. Takes both pictures as views so it can clip to both (the frame is the 640 x 480
// frame image). Kept quirks: a block at an odd column loses its first column, one ending at an
// odd column its last, the block's last row is not blended and the frame's last row never is.
bool BlendAdd565(const plat::PixelView& frame, int32_t x, int32_t y, const plat::PixelView& src, int32_t srcX,
                 int32_t srcY, int32_t w, int32_t h);

// A section of 16-bit pixels: rows hold the width rounded up to an even count. A positive
// height is a bottom-up section (the bottom row lies first in memory and the top row is reached
// with a negative pitch); a negative height a top-down one. Every bound test uses |height|.
class CDib {
 public:
  CDib() = default;
  ~CDib();
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // --- Life cycle and loading ---------------------------------------------------------------
  // Frees the pixels and forgets the memory device context; true.
  bool Destroy();
  // False for a zero size or one whose pixels exceed 2 GB.
  bool Create(uint32_t width, int32_t height);
  // Loads the image record stored in the image archive under the part of path after the folder
  // the archive was opened from (after "\Baggage\" for a path outside it); with dim set the
  // picture is darkened for night and its key colour restored.
  // A missing member, or a record too short for the size it states, leaves the image untouched.
  bool LoadFromBaggage(const std::string& path, bool dim);
  // Loads a BMP file of any depth. Mended: the header is filled as by Create, so such an image
  // works with every operation (it was left empty, which made the header tests refuse it).
  // A damaged file is reported and leaves the image untouched.
  bool LoadFromFile(const std::string& path);
  // Night dimming: every channel scaled by a third, then the dimmed key made pure green again.
  bool DimForNight();
  // Points the image's own device context at its pixels; text reaches the image through it.
  bool SelectIntoMemoryDC();
  // Valid only after SelectIntoMemoryDC, until the image is destroyed or created again.
  plat::DeviceContext& memoryDC() { return memoryDC_; }
  bool isSelected() const { return memoryDC_.valid(); }

  // --- Device-context output ----------------------------------------------------------------
  // Copies the w x h block at (srcX, srcY) of the image to (dstX, dstY) of a device context,
  // clipped to both.
  bool BltToDC(plat::DeviceContext& dc, int32_t w, int32_t h, int32_t srcX, int32_t srcY, int32_t dstX,
               int32_t dstY) const;
  bool BltRectToDC(plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX, int32_t dstY) const;
  // Copies srcW x srcH pixels onto dstW x dstH without blending (the desktop's stretch mode
  // COLORONCOLOR): destination pixel i of a row takes source pixel i x |srcW| / |dstW| rounded
  // down. A negative width or height runs that side backwards from its origin, so
  // (srcX = width - 1, srcW = -width) mirrors. rop is one of the rop:: codes; others are refused.
  bool StretchBltToDC(plat::DeviceContext& dc, int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, int32_t srcX,
                      int32_t srcY, int32_t dstX, int32_t dstY, uint32_t rop) const;
  // The whole image (or srcRect) onto dstRect (or the source's own place): a plain copy when
  // the sizes agree, else a stretch. Palettes do not exist in 16-bit colour, so the rest of
  // the original arguments are gone; useDrawDib picks the same drawing.
  bool Draw(plat::DeviceContext& dc, const plat::Rect* dstRect = nullptr, const plat::Rect* srcRect = nullptr,
            bool useDrawDib = false) const;

  // --- Copies between images (this image is the source) -------------------------------------
  // Opaque copy of w x h pixels; false unless the block fits both images and both are of the
  // same row order.
  bool CopyTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const;
  bool CopyRectTo(CDib& dst, const plat::Rect& src, uint32_t dstX, uint32_t dstY) const;
  // Writes w x h pixels of dst from the top-left pixel of each 2 x 2 square of a 2w x 2h block.
  bool CopyHalfSizeTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX,
                      uint32_t dstY) const;
  // Copies every pixel that differs from the key packed from r, g, b.
  bool CopyKeyedTo(CDib& dst, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY,
                   uint32_t dstX, uint32_t dstY) const;
  // The key as three bytes red, green, blue.
  bool CopyKeyedToRgb(CDib& dst, const uint8_t rgb[3], uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY,
                      uint32_t dstX, uint32_t dstY) const;
  bool CopyRectKeyedTo(CDib& dst, uint8_t r, uint8_t g, uint8_t b, const plat::Rect& src, uint32_t dstX,
                       uint32_t dstY) const;
  bool CopyRectKeyedToRgb(CDib& dst, const uint8_t rgb[3], const plat::Rect& src, uint32_t dstX, uint32_t dstY) const;

  // --- The 3-D layer's surfaces (this image is the frame) ------------------------------------
  // Keyed copy of a surface block into this image; true only when the copy ran and the
  // surface unlocked again.
  bool CopySurfaceKeyed(D3DSurface16& surface, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h, uint32_t srcX,
                        uint32_t srcY, uint32_t dstX, uint32_t dstY);
  // Saturating addition of a surface block onto this image at (x, y).
  bool AddSurface(D3DSurface16& surface, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h);

  // --- Blends into the frame image ------------------------------------------------------------
  // Adds this image (all rows; w columns from srcX, the whole width when w is 0) onto frame at
  // (x, y), clipped on the left at the sea view's left edge.
  bool BlendAddToView(CDib& frame, int32_t x, int32_t y, uint32_t srcX, uint32_t w) const;

  // --- Fills and lines --------------------------------------------------------------------------
  // Refuses a block past the right edge; one past the bottom is shortened.
  bool FillRect(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b);
  bool FillRectRgb(uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t rgb[3]);
  bool FillRectAt(const plat::Point& at, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b);
  // A checkerboard of the colour over whole 2 x 2 squares of the block.
  bool FillRectStippled(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b);
  // Columns x1 .. x2 - 1 of row y.
  bool DrawHLine(uint32_t x1, uint32_t y, uint32_t x2, uint8_t r, uint8_t g, uint8_t b);
  // Rows y1 .. y2 - 1 of column x.
  bool DrawVLine(uint32_t x, uint32_t y1, uint32_t y2, uint8_t r, uint8_t g, uint8_t b);
  // A line from (x1, y1), which must lie in the image, toward (x2, y2), which is clamped into
  // it; the start pixel is drawn, the end pixel is not.
  bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g, uint8_t b);
  // A streak of at most 16 pixels from the head (x1, y1) toward the tail (x2, y2).
  bool DrawShotTrail(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g, uint8_t b);

  // --- Colour operations over every pixel, padding included -----------------------------------
  // Colours are three bytes blue, green, red; replaces pixels within 7 of from in each channel.
  bool ReplaceColor(const uint8_t fromBgr[3], const uint8_t toBgr[3]);
  bool ScaleColors(float red, float green, float blue);
  // Clears the bits of the colour in every pixel.
  bool MaskColors(uint8_t r, uint8_t g, uint8_t b);

  // --- Mirroring, masks and access ----------------------------------------------------------
  // Mirrors the image left to right in place.
  bool FlipHorizontal();
  // dst becomes a mirrored copy of this image.
  bool CreateMirrored(CDib& dst) const;
  // dst becomes a mask of this image's size: white where the pixel is the key colour (given
  // as 0x00BBGGRR), black elsewhere, which is how a one-bit mask shows in 16-bit colour.
  bool CreateMask(CDib& dst, uint32_t keyColorRef) const;
  // A 16-bit section has no colour table: always 0 entries.
  uint32_t GetColorTable(uint32_t* out, uint32_t n) const;
  // The pixel at (x, y) counted from the top, or null outside the image.
  uint16_t* GetPixelAddress(int32_t x, int32_t y) const;

  uint32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t rows() const { return static_cast<uint32_t>(height_ < 0 ? -static_cast<int64_t>(height_) : height_); }
  uint16_t* bits() const { return bits_.get(); }
  uint16_t* topRow() const { return topRow_; }
  // Bytes from one row to the row below it (negative for a bottom-up section).
  int32_t pitch() const { return pitch_; }
  int32_t pitchPixels() const { return pitch_ / 2; }
  uint32_t rowPixels() const { return (width_ + 1) & ~1u; }
  uint32_t imageBytes() const { return header_.sizeImage; }
  const DibHeader& header() const { return header_; }
  plat::PixelView view() const;

 private:
  size_t pixelCount() const { return static_cast<size_t>(rowPixels()) * rows(); }

  uint32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<uint16_t[]> bits_;
  plat::DeviceContext memoryDC_;
  DibHeader header_;
  uint16_t* topRow_ = nullptr;
  int32_t pitch_ = 0;  // bytes
};
