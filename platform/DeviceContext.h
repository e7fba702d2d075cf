// A drawing target: pixel rows, an origin and a clipping rectangle.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace plat {

class Display;

// Everything drawn through a device context lands in its pixel view, offset by its origin and
// clipped to its clip rectangle (in the view's own coordinates). A context on the screen marks
// the display dirty so the backend presents it.
class DeviceContext {
 public:
  DeviceContext() = default;
  DeviceContext(PixelView target, Point origin, Rect clip, Display* display = nullptr);

  bool valid() const { return target_.valid(); }
  PixelView target() const { return target_; }
  Point origin() const { return origin_; }
  Rect clip() const { return clip_; }

  // Copies w x h pixels from (srcX, srcY) of source to (dstX, dstY) of this context, clipped to
  // both. False when nothing could be copied because either side is empty.
  bool blit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX, int32_t dstY);
  void fillRect(const Rect& rect, uint16_t colour);

 private:
  void touched();
  PixelView target_;
  Point origin_;
  Rect clip_;
  Display* display_ = nullptr;
};

}  // namespace plat
