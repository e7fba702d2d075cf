// A drawing target: pixel rows, an origin and a clipping rectangle.
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstring>

#include "platform/Display.h"

namespace plat {

DeviceContext::DeviceContext(PixelView target, Point origin, Rect clip, Display* display)
    : target_(target), origin_(origin), display_(display) {
  clip_ = clip.intersect({0, 0, target.width, target.height});
}

void DeviceContext::touched() {
  if (display_ != nullptr) display_->markDirty();
}

bool DeviceContext::blit(const PixelView& source, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t dstX,
                         int32_t dstY) {
  if (!valid() || !source.valid() || w <= 0 || h <= 0) return false;
  int32_t x0 = dstX + origin_.x;
  int32_t y0 = dstY + origin_.y;
  // Clip against the source picture first, then against this context.
  if (srcX < 0) { x0 -= srcX; w += srcX; srcX = 0; }
  if (srcY < 0) { y0 -= srcY; h += srcY; srcY = 0; }
  w = std::min(w, source.width - srcX);
  h = std::min(h, source.height - srcY);
  if (x0 < clip_.left) { int32_t d = clip_.left - x0; x0 += d; srcX += d; w -= d; }
  if (y0 < clip_.top) { int32_t d = clip_.top - y0; y0 += d; srcY += d; h -= d; }
  w = std::min(w, clip_.right - x0);
  h = std::min(h, clip_.bottom - y0);
  if (w <= 0 || h <= 0) return true;
  for (int32_t row = 0; row < h; ++row) {
    std::memcpy(target_.row(y0 + row) + x0, source.row(srcY + row) + srcX, static_cast<size_t>(w) * 2);
  }
  touched();
  return true;
}

void DeviceContext::fillRect(const Rect& rect, uint16_t colour) {
  if (!valid()) return;
  Rect r = rect.offset(origin_.x, origin_.y).intersect(clip_);
  if (r.empty()) return;
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill_n(target_.row(y) + r.left, r.width(), colour);
  touched();
}

}  // namespace plat
