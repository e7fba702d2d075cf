// The view rectangle over the wrapping world that follows one mobile object.
#include "graphics/Viewport.h"

#include <cstdlib>


namespace {

// Corner plus a multiple of the zoom in 32-bit wrapping arithmetic, as the view always had.
int32_t Scaled(int32_t base, int32_t units, uint32_t zoom) {
  // Unsigned arithmetic keeps overflow defined, and a negative count of units still subtracts:
  // base 1000, units -320, zoom 2 gives 360.
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(units) * zoom);
}

// Moves the pan's target away (east or south) until the distance is a whole number of steps.
int32_t RoundDistanceUp(int32_t& target, int32_t from) {
  int32_t d = target - from;
  // Takes at most three rounds, always upward: 5 becomes 8, -7 becomes -4. StepPan ends a pan on
  // an exact match, which steps of 4 would jump over if the distance were not a multiple of 4.
  while (std::abs(d) % CViewport::kPanStep != 0) {
    ++d;
    ++target;
  }
  return d;
}

}  // namespace

bool CViewport::SetSize(uint32_t width, uint32_t height, uint32_t zoomValue) {
  sizeWidth_ = width;
  sizeHeight_ = height;
  zoom_ = zoomValue;
  offset_ = {-static_cast<int32_t>(width / 2), -static_cast<int32_t>(height / 2)};
  // Half the size times the zoom cancels the centring offset, so the view's top-left corner starts
  // at world 0, 0. Offset, size and zoom must be set first, as SetPosition reads all three.
  SetPosition({static_cast<int32_t>(width / 2 * zoomValue), static_cast<int32_t>(height / 2 * zoomValue)});
  countdown_ = kMovedTicks;
  return true;
}

bool CViewport::SetPosition(const IntPoint& point) {
  followed_ = point;
  const int32_t left = Scaled(point.x, offset_.x, zoom_);
  const int32_t top = Scaled(point.y, offset_.y, zoom_);
  viewRect_ = {left, top, Scaled(left, static_cast<int32_t>(sizeWidth_), zoom_),
               Scaled(top, static_cast<int32_t>(sizeHeight_), zoom_)};
  if (host_ == nullptr || !host_->ViewsSplitAtWrap()) return false;
  return SplitAtWrap(viewRect_, wrapRect_, wholeRect_, host_->ViewedWorldSize());
}

bool CViewport::SetZoom(uint32_t zoomValue) {
  zoom_ = zoomValue;
  // The offset is in view units, so the followed point keeps its place in the view at the new
  // zoom.
  return SetPosition(followed_);
}

bool CViewport::GetRects(plat::Rect& first, plat::Rect& second) const {
  first = viewRect_;
  // Without a second part, the caller's second rectangle is left untouched.
  if (wrapRect_.empty()) return false;
  second = wrapRect_;
  return true;
}

IntPoint CViewport::DrawOrigin() const {
  // Worked out afresh from the followed point, because viewRect_ holds only the first part after a
  // split.
  return {Scaled(followed_.x, offset_.x, zoom_), Scaled(followed_.y, offset_.y, zoom_)};
}

int32_t CViewport::WrapWidth() const {
  return host_ != nullptr && host_->ViewsSplitAtWrap() ? host_->ViewedWorldSize().width : 0;
}

void CViewport::Follow(uint16_t id) {
  enabled_ = 1;
  trackedId_ = id;
}

void CViewport::StopFollowing() {
  enabled_ = 0;
  trackedId_ = kNoTracked;
}

CMobileObject* CViewport::GetTrackedObject() const {
  return host_ != nullptr ? host_->FindViewedMobile(trackedId_) : nullptr;
}

bool CViewport::GetTrackedPosition(IntPoint& at) const {
  return host_ != nullptr && host_->ViewedMobilePosition(trackedId_, at);
}

bool CViewport::StartPan(int32_t mode, const plat::Point& point) {
  moved_ = 1;
  if (mode == kPlaceAtOnce) {
    offset_ = point;
    countdown_ = kMovedTicks;
    panning_ = 0;
    return true;
  }
  panning_ = 1;
  // The offset runs from the followed point to the corner, hence the sign change: point 100, 50
  // ends at offset -100, -50, before rounding adds up to 3 per axis.
  targetOffset_ = {-point.x, -point.y};
  const int32_t dx = RoundDistanceUp(targetOffset_.x, offset_.x);
  const int32_t dy = RoundDistanceUp(targetOffset_.y, offset_.y);
  panDistance_ = {dx, dy};
  panTwiceX_ = 2u * static_cast<uint32_t>(std::abs(dx));
  panTwiceY_ = 2u * static_cast<uint32_t>(std::abs(dy));
  panStep_ = {dx < 0 ? -kPanStep : kPanStep, dy < 0 ? -kPanStep : kPanStep};
  // Bresenham's line rule, with the longer axis stepping every tick; a tie goes to y. For
  // distances 12 and -4 the error starts at 8 - 12 = -4, and the pan takes three ticks, y moving
  // on the second.
  if (panTwiceX_ > panTwiceY_) {
    xMajor_ = 1;
    panError_ = static_cast<int32_t>(panTwiceY_) - std::abs(dx);
  } else {
    xMajor_ = 0;
    panError_ = static_cast<int32_t>(panTwiceX_) - std::abs(dy);
  }
  // A zero distance must end here, since StepPan moves before it compares and would pass the
  // target.
  if (dx == 0 && dy == 0) {
    panning_ = 0;
    countdown_ = kMovedTicks;
  }
  return true;
}

void CViewport::StepPan(int32_t plat::Point::*major, int32_t plat::Point::*minor, uint32_t twiceMajor,
                        uint32_t twiceMinor) {
  if (panError_ >= 0) {
    offset_.*minor += panStep_.*minor;
    panError_ -= static_cast<int32_t>(twiceMajor);
  }
  offset_.*major += panStep_.*major;
  panError_ += static_cast<int32_t>(twiceMinor);
  if (offset_.*major == targetOffset_.*major) {
    offset_.*minor = targetOffset_.*minor;
    panning_ = 0;
    countdown_ = kMovedTicks;
  }
}

bool CViewport::Tick() {
  if (enabled_ == 0) return false;
  IntPoint tracked;
  // With no position for the tracked mobile, both the pan and the countdown wait.
  if (host_ == nullptr || !host_->ViewedMobilePosition(trackedId_, tracked)) return true;
  if (panning_ != 0 && xMajor_ != 0) {
    StepPan(&plat::Point::x, &plat::Point::y, panTwiceX_, panTwiceY_);
  } else if (panning_ != 0) {
    // A running pan comes before the countdown, so moved_ cannot be cleared midway.
    StepPan(&plat::Point::y, &plat::Point::x, panTwiceY_, panTwiceX_);
  } else if (countdown_ != 0 && --countdown_ == 0) {
    moved_ = 0;
  }
  // Placed last, so that this tick's pan step already shows.
  SetPosition(tracked);
  return true;
}
