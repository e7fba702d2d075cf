// A strip of equal-sized frames (an animation, a button's states, an icon set) in one image.
#include "graphics/ImagelistDib.h"

#include <limits>

namespace {

// Packs equal-sized frames side by side in one image, so that a frame index becomes a column
// offset and the drawing itself is left to CDib. Create must succeed first; the adding methods
// then fill the strip from the left, and the copying methods accept only indexes below the count
// of frames added. Column limits are tested here because CDib knows only the edges of the whole
// strip, while row limits are mostly left to it, the strip being one frame high. The sums are made
// in 64 bits so that large 32-bit values cannot wrap past a limit.
bool Fits(uint64_t start, uint64_t extent, uint64_t limit) { return start + extent <= limit; }

}  // namespace

bool CImagelistDib::Create(uint32_t frameWidth, uint32_t frameHeight, uint32_t capacity) {
  if (capacity_ != 0 || frameWidth == 0 || frameHeight == 0 || capacity == 0) return false;
  const uint64_t stripWidth = static_cast<uint64_t>(frameWidth) * capacity;
  // Keeping the strip width within 32 bits also keeps FrameLeft from overflowing. For example,
  // 70000 frames of 70000 columns need 4900000000, which is refused instead of wrapping to
  // 605032704.
  if (stripWidth > std::numeric_limits<uint32_t>::max() || frameHeight > static_cast<uint32_t>(INT32_MAX)) return false;
  if (!strip_.Create(static_cast<uint32_t>(stripWidth), static_cast<int32_t>(frameHeight))) return false;
  // Set only once the strip exists, so a failed Create leaves capacity_ at 0 and may be tried
  // again.
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  capacity_ = capacity;
  count_ = 0;
  return true;
}

bool CImagelistDib::AddFrame(CDib& image, bool dim) {
  // The signed comparison also refuses a top-down picture, whose height is negative.
  if (capacity_ == 0 || image.width() != frameWidth_ || image.height() != static_cast<int32_t>(frameHeight_) ||
      count_ >= capacity_)
    return false;
  if (dim) image.DimForNight();
  if (!image.CopyTo(strip_, frameWidth_, frameHeight_, 0, 0, FrameLeft(count_), 0)) return false;
  // Counted only after the copy succeeds, so a failed one leaves no readable frame.
  ++count_;
  return true;
}

bool CImagelistDib::AddFrameFromFile(const std::string& path, bool dim) {
  CDib picture;
  return AddFrameFromFileWithBuffer(path, picture, dim);
}

bool CImagelistDib::AddFrameFromFileWithBuffer(const std::string& path, CDib& buffer, bool dim) {
  if (capacity_ == 0 || !buffer.LoadFromBaggage(path, false)) return false;
  if (dim) buffer.DimForNight();
  // Passes false because the buffer is already dimmed; a second pass would darken it again.
  return AddFrame(buffer, false);
}

bool CImagelistDib::AddStripFromFile(const std::string& path, uint32_t n, bool dim) {
  if (capacity_ == 0 || n == 0 || !Fits(count_, n, capacity_)) return false;
  CDib picture;
  if (!picture.LoadFromBaggage(path, false)) return false;
  const uint64_t width = static_cast<uint64_t>(n) * frameWidth_;
  if (picture.width() != width || picture.height() != static_cast<int32_t>(frameHeight_)) return false;
  if (dim) picture.DimForNight();
  // One copy places all n frames: with 2 frames present, n = 3 and a width of 32, columns 64 to
  // 159 become frames 2 to 4.
  if (!picture.CopyTo(strip_, static_cast<uint32_t>(width), frameHeight_, 0, 0, FrameLeft(count_), 0)) return false;
  count_ += n;
  return true;
}

bool CImagelistDib::InsideFrame(const plat::Rect& src) const {
  // Signs are tested before the cast, which would turn a negative edge into a huge column.
  return src.left >= 0 && src.top >= 0 && src.right >= src.left && src.bottom >= src.top &&
         static_cast<uint32_t>(src.right) <= frameWidth_;
}

bool CImagelistDib::CopyFrameTo(uint32_t i, CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY,
                                uint32_t dstX, uint32_t dstY) const {
  // With 32-column frames, srcX 8 and w 24 just fit; w 25 would reach into the next frame.
  if (!HasFrame(i) || !Fits(srcX, w, frameWidth_)) return false;
  return strip_.CopyTo(dst, w, h, FrameLeft(i) + srcX, srcY, dstX, dstY);
}

bool CImagelistDib::CopyFrameRectTo(uint32_t i, CDib& dst, const plat::Rect& src, uint32_t dstX, uint32_t dstY) const {
  if (!InsideFrame(src)) return false;
  return CopyFrameTo(i, dst, static_cast<uint32_t>(src.width()), static_cast<uint32_t>(src.height()),
                     static_cast<uint32_t>(src.left), static_cast<uint32_t>(src.top), dstX, dstY);
}

bool CImagelistDib::CopyFrameKeyedTo(uint32_t i, CDib& dst, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h,
                                     uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const {
  if (!HasFrame(i) || !Fits(srcX, w, frameWidth_)) return false;
  return strip_.CopyKeyedTo(dst, r, g, b, w, h, FrameLeft(i) + srcX, srcY, dstX, dstY);
}

bool CImagelistDib::CopyFrameKeyedToRgb(uint32_t i, CDib& dst, const uint8_t rgb[3], uint32_t w, uint32_t h,
                                        uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const {
  return CopyFrameKeyedTo(i, dst, rgb[0], rgb[1], rgb[2], w, h, srcX, srcY, dstX, dstY);
}

bool CImagelistDib::CopyFrameRectKeyedTo(uint32_t i, CDib& dst, uint8_t r, uint8_t g, uint8_t b, const plat::Rect& src,
                                         uint32_t dstX, uint32_t dstY) const {
  if (!InsideFrame(src)) return false;
  return CopyFrameKeyedTo(i, dst, r, g, b, static_cast<uint32_t>(src.width()), static_cast<uint32_t>(src.height()),
                          static_cast<uint32_t>(src.left), static_cast<uint32_t>(src.top), dstX, dstY);
}

bool CImagelistDib::CopyFrameRectKeyedToRgb(uint32_t i, CDib& dst, const uint8_t rgb[3], const plat::Rect& src,
                                            uint32_t dstX, uint32_t dstY) const {
  return CopyFrameRectKeyedTo(i, dst, rgb[0], rgb[1], rgb[2], src, dstX, dstY);
}

bool CImagelistDib::SelectIntoMemoryDC() { return capacity_ != 0 && strip_.SelectIntoMemoryDC(); }

bool CImagelistDib::BltFrameToDC(uint32_t i, plat::DeviceContext& dc, int32_t w, int32_t h, int32_t srcX, int32_t srcY,
                                 int32_t dstX, int32_t dstY) const {
  // BltToDC clips only at the strip's edges, so a block crossing into a neighbouring frame has to
  // be refused here.
  if (!HasFrame(i) || srcX < 0 || w < 1 || !Fits(static_cast<uint32_t>(srcX), static_cast<uint32_t>(w), frameWidth_))
    return false;
  return strip_.BltToDC(dc, w, h, static_cast<int32_t>(FrameLeft(i)) + srcX, srcY, dstX, dstY);
}

bool CImagelistDib::BltFrameRectToDC(uint32_t i, plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX,
                                     int32_t dstY) const {
  if (src.left < 0 || src.width() < 1) return false;
  return BltFrameToDC(i, dc, src.width(), src.height(), src.left, src.top, dstX, dstY);
}

const uint16_t* CImagelistDib::GetFramePixelAddress(uint32_t i, uint32_t x, uint32_t y) const {
  // Without the x test, a column past the frame would yield a neighbour's pixel.
  if (!HasFrame(i) || x >= frameWidth_ || y >= frameHeight_) return nullptr;
  return strip_.GetPixelAddress(static_cast<int32_t>(FrameLeft(i) + x), static_cast<int32_t>(y));
}
