// The view rectangle over the wrapping world that follows one mobile object.
#include "graphics/Viewport.h"

#include <cstdlib>


namespace {

// Corner plus a multiple of the zoom in 32-bit wrapping arithmetic, as the view always had.
int32_t Scaled(int32_t base, int32_t units, uint32_t zoom) {
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(units) * zoom);
}

// Moves the pan's target away (east or south) until the distance is a whole number of steps.
int32_t RoundDistanceUp(int32_t& target, int32_t from) {
  int32_t d = target - from;
  while (std::abs(d) % CViewport::kPanStep != 0) {
    ++d;
    ++target;
  }
  return d;
}

}  // namespace

bool CViewport::SetSize(uint32_t width, uint32_t height, uint32_t zoomValue) {
  sizeWidth = width;
  sizeHeight = height;
  zoom = zoomValue;
  offset = {-static_cast<int32_t>(width / 2), -static_cast<int32_t>(height / 2)};
  SetPosition({static_cast<int32_t>(width / 2 * zoomValue), static_cast<int32_t>(height / 2 * zoomValue)});
  countdown = kMovedTicks;
  return true;
}

bool CViewport::SetPosition(const IntPoint& point) {
  followed = point;
  const int32_t left = Scaled(point.x, offset.x, zoom);
  const int32_t top = Scaled(point.y, offset.y, zoom);
  viewRect = {left, top, Scaled(left, static_cast<int32_t>(sizeWidth), zoom),
              Scaled(top, static_cast<int32_t>(sizeHeight), zoom)};
  if (host_ == nullptr || !host_->ViewsSplitAtWrap()) return false;
  return SplitAtWrap(viewRect, wrapRect, wholeRect, host_->ViewedWorldSize());
}

bool CViewport::SetZoom(uint32_t zoomValue) {
  zoom = zoomValue;
  return SetPosition(followed);
}

bool CViewport::GetRects(plat::Rect& first, plat::Rect& second) const {
  first = viewRect;
  if (wrapRect.empty()) return false;
  second = wrapRect;
  return true;
}

IntPoint CViewport::DrawOrigin() const {
  return {Scaled(followed.x, offset.x, zoom), Scaled(followed.y, offset.y, zoom)};
}

int32_t CViewport::WrapWidth() const {
  return host_ != nullptr && host_->ViewsSplitAtWrap() ? host_->ViewedWorldSize().width : 0;
}

CMobileObject* CViewport::GetTrackedObject() const {
  return host_ != nullptr ? host_->FindViewedMobile(trackedId) : nullptr;
}

bool CViewport::GetTrackedPosition(IntPoint& at) const {
  return host_ != nullptr && host_->ViewedMobilePosition(trackedId, at);
}

bool CViewport::StartPan(int32_t mode, const plat::Point& point) {
  moved = 1;
  if (mode == kPlaceAtOnce) {
    offset = point;
    countdown = kMovedTicks;
    panning = 0;
    return true;
  }
  panning = 1;
  targetOffset = {-point.x, -point.y};
  const int32_t dx = RoundDistanceUp(targetOffset.x, offset.x);
  const int32_t dy = RoundDistanceUp(targetOffset.y, offset.y);
  panDistance = {dx, dy};
  panTwiceX = 2u * static_cast<uint32_t>(std::abs(dx));
  panTwiceY = 2u * static_cast<uint32_t>(std::abs(dy));
  panStep = {dx < 0 ? -kPanStep : kPanStep, dy < 0 ? -kPanStep : kPanStep};
  if (panTwiceX > panTwiceY) {
    xMajor = 1;
    panError = static_cast<int32_t>(panTwiceY) - std::abs(dx);
  } else {
    xMajor = 0;
    panError = static_cast<int32_t>(panTwiceX) - std::abs(dy);
  }
  if (dx == 0 && dy == 0) {
    panning = 0;
    countdown = kMovedTicks;
  }
  return true;
}

bool CViewport::Tick() {
  if (enabled == 0) return false;
  IntPoint tracked;
  if (host_ == nullptr || !host_->ViewedMobilePosition(trackedId, tracked)) return true;
  if (panning != 0 && xMajor != 0) {
    if (panError >= 0) {
      offset.y += panStep.y;
      panError -= static_cast<int32_t>(panTwiceX);
    }
    offset.x += panStep.x;
    panError += static_cast<int32_t>(panTwiceY);
    if (offset.x == targetOffset.x) {
      offset.y = targetOffset.y;
      panning = 0;
      countdown = kMovedTicks;
    }
  } else if (panning != 0) {
    if (panError >= 0) {
      offset.x += panStep.x;
      panError -= static_cast<int32_t>(panTwiceY);
    }
    offset.y += panStep.y;
    panError += static_cast<int32_t>(panTwiceX);
    if (offset.y == targetOffset.y) {
      offset.x = targetOffset.x;
      panning = 0;
      countdown = kMovedTicks;
    }
  } else if (countdown != 0 && --countdown == 0) {
    moved = 0;
  }
  SetPosition(tracked);
  return true;
}
