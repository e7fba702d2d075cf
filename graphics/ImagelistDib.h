// A strip of equal-sized frames (an animation, a button's states, an icon set) in one image.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

// Frame i occupies columns i x frameWidth to (i + 1) x frameWidth - 1 of the strip. Frames
// are added in order and never removed; a strip is created once. Every operation on a frame
// refuses an index at or past the number of frames added, even below the capacity.
class CImagelistDib {
 public:
  struct FrameSize {
    uint32_t width = 0;
    uint32_t height = 0;
  };

  CImagelistDib() = default;
  virtual ~CImagelistDib() = default;
  CImagelistDib(const CImagelistDib&) = delete;
  CImagelistDib& operator=(const CImagelistDib&) = delete;

  // False when already created, when any argument is 0, or when the strip cannot be made.
  bool Create(uint32_t frameWidth, uint32_t frameHeight, uint32_t capacity);
  // Appends a picture of exactly the frame size. With dim the picture itself is dimmed for
  // night first, so the caller's copy changes too.
  bool AddFrame(CDib& image, bool dim);
  // Loads one picture from the image archive and appends it; nothing is added on failure.
  bool AddFrameFromFile(const std::string& path, bool dim);
  // The same, loading into the caller's buffer, which keeps the (dimmed) picture.
  bool AddFrameFromFileWithBuffer(const std::string& path, CDib& buffer, bool dim);
  // Loads one picture exactly n frames wide and one frame high and appends all n frames.
  bool AddStripFromFile(const std::string& path, uint32_t n, bool dim);

  uint32_t GetFrameCount() const { return count_; }
  FrameSize GetFrameSize() const { return {frameWidth_, frameHeight_}; }
  uint32_t GetCapacity() const { return capacity_; }

  // Opaque copy of the part (srcX, srcY, w, h) of frame i; refused when it would run into the
  // next frame or does not fit the destination.
  bool CopyFrameTo(uint32_t i, CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX,
                   uint32_t dstY) const;
  bool CopyFrameRectTo(uint32_t i, CDib& dst, const plat::Rect& src, uint32_t dstX, uint32_t dstY) const;
  // The same, leaving the destination where the frame shows the key packed from r, g, b.
  bool CopyFrameKeyedTo(uint32_t i, CDib& dst, uint8_t r, uint8_t g, uint8_t b, uint32_t w, uint32_t h, uint32_t srcX,
                        uint32_t srcY, uint32_t dstX, uint32_t dstY) const;
  // The key as three bytes red, green, blue.
  bool CopyFrameKeyedToRgb(uint32_t i, CDib& dst, const uint8_t rgb[3], uint32_t w, uint32_t h, uint32_t srcX,
                           uint32_t srcY, uint32_t dstX, uint32_t dstY) const;
  bool CopyFrameRectKeyedTo(uint32_t i, CDib& dst, uint8_t r, uint8_t g, uint8_t b, const plat::Rect& src,
                            uint32_t dstX, uint32_t dstY) const;
  bool CopyFrameRectKeyedToRgb(uint32_t i, CDib& dst, const uint8_t rgb[3], const plat::Rect& src, uint32_t dstX,
                               uint32_t dstY) const;

  bool SelectIntoMemoryDC();
  // Copies part of frame i to a device context at (dstX, dstY).
  bool BltFrameToDC(uint32_t i, plat::DeviceContext& dc, int32_t w, int32_t h, int32_t srcX, int32_t srcY, int32_t dstX,
                    int32_t dstY) const;
  bool BltFrameRectToDC(uint32_t i, plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX, int32_t dstY) const;

  // The strip itself, for readers of single pixels (the land's tile tests).
  const CDib& strip() const { return strip_; }
  // Pixel (x, y) of frame i counted from the frame's top-left, or null outside the frame.
  const uint16_t* GetFramePixelAddress(uint32_t i, uint32_t x, uint32_t y) const;

 private:
  bool HasFrame(uint32_t i) const { return capacity_ != 0 && i < count_; }
  // Source rectangles lie inside one frame: left and top at least 0, right at most the width.
  bool InsideFrame(const plat::Rect& src) const;
  uint32_t FrameLeft(uint32_t i) const { return i * frameWidth_; }

  CDib strip_;
  uint32_t frameWidth_ = 0;
  uint32_t frameHeight_ = 0;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};
