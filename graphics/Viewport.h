// The view rectangle over the wrapping world that follows one mobile object.
#pragma once

#include <cstdint>

#include "base/Geometry.h"
#include "platform/Geometry.h"

class CMobileObject;

// What a view asks of the game it shows. The view is graphics and knows no mobile: the game
// answers for the one it follows.
class ViewportHost {
 public:
  virtual ~ViewportHost() = default;
  // Whether the views split at the world's wrap: not while a mission loads or when none runs,
  // for then the world has no size to split against.
  virtual bool ViewsSplitAtWrap() const = 0;
  virtual WorldSize ViewedWorldSize() const = 0;
  // The mobile of an id, or null.
  virtual CMobileObject* FindViewedMobile(uint16_t id) const = 0;
  // Where that mobile is; false when there is none.
  virtual bool ViewedMobilePosition(uint16_t id, IntPoint& at) const = 0;
};

// Follows a mobile (as a rule the player's ship), is placed at a chosen offset from it at
// once or glides there in 4-unit steps, and splits where it crosses the world's east-west wrap
// so that drawing code gets one or two world rectangles.
class CViewport {
 public:
  // How StartPan moves the view: at once, or in steps of 4 units per tick.
  static constexpr int32_t kPlaceAtOnce = 1;
  static constexpr int32_t kPanStep = 4;
  // Ticks the moved flag stays set after a placement or pan ends.
  static constexpr uint32_t kMovedTicks = 2;

  // Without a host the view follows nothing and never splits.
  explicit CViewport(const ViewportHost* host = nullptr) : host_(host) {}
  virtual ~CViewport() = default;

  // Stores the size and zoom, centres the offset and places the view; true.
  bool SetSize(uint32_t width, uint32_t height, uint32_t zoom);
  // Places the view around a world point, then splits it at the wrap unless a mission is
  // loading or none is running. Returns whether the split clamped or split the view.
  bool SetPosition(const IntPoint& point);
  // Stores the zoom and places the view again at the followed point.
  bool SetZoom(uint32_t zoomValue);
  // first = the view; second = the part past the wrap, when there is one (then true).
  bool GetRects(plat::Rect& first, plat::Rect& second) const;
  // The world point under the view's top-left corner as it is drawn. Mended: the drawn view was
  // the whole rectangle shifted inside the world, so it stood still by the east-west seam and
  // the north and south edges while its ship sailed to the edge of the picture, and jumped at
  // the seam; it is the placed view itself, which follows the ship across the seam (its left
  // west of 0 or its right past the width) and up to the edges (the rows past them show sea).
  IntPoint DrawOrigin() const;
  // The width the view wraps at; 0 while it does not split.
  int32_t WrapWidth() const;
  // The mobile with the tracked id, or null.
  CMobileObject* GetTrackedObject() const;
  // Where the tracked mobile is; false when there is none.
  bool GetTrackedPosition(IntPoint& at) const;
  // Mode 1 sets the offset to point at once; any other mode starts a stepped pan that ends
  // with the followed object at position point of the view.
  bool StartPan(int32_t mode, const plat::Point& point);
  // Once per game tick: steps a running pan, counts the moved flag down and recentres on the
  // tracked mobile. False when not enabled.
  bool Tick();

  // Follows the mobile of id from the next tick on.
  void Follow(uint16_t id);
  // Follows nothing and stands still.
  void StopFollowing();
  // Follows the mobile of id from now on, leaving whether the view follows at all as it is.
  void SetTrackedId(uint16_t id) { trackedId_ = id; }

  bool Enabled() const { return enabled_ != 0; }
  // A placement or pan is in effect, or ended less than two ticks ago.
  bool Moved() const { return moved_ != 0; }
  bool Panning() const { return panning_ != 0; }
  uint16_t TrackedId() const { return trackedId_; }
  // The world rectangle seen (after the split, its first part).
  const plat::Rect& ViewRect() const { return viewRect_; }
  // The second part when the view crosses the wrap, else empty.
  const plat::Rect& WrapRect() const { return wrapRect_; }
  // The whole view shifted to lie inside the world.
  const plat::Rect& WholeRect() const { return wholeRect_; }
  // The followed world position of the last placement.
  const IntPoint& Followed() const { return followed_; }
  // The view's top-left corner from the followed point, in view units.
  const plat::Point& Offset() const { return offset_; }
  // World units per view unit.
  uint32_t Zoom() const { return zoom_; }
  // In view units.
  uint32_t Width() const { return sizeWidth_; }
  uint32_t Height() const { return sizeHeight_; }

  static constexpr uint16_t kNoTracked = 0xFFFF;

 private:
  // One tick of a running pan: the major axis steps, the minor one when the error says so.
  void StepPan(int32_t plat::Point::*major, int32_t plat::Point::*minor, uint32_t twiceMajor, uint32_t twiceMinor);

  uint8_t enabled_ = 0;
  uint8_t moved_ = 0;
  plat::Rect viewRect_;
  plat::Rect wrapRect_;
  plat::Rect wholeRect_;
  IntPoint followed_;
  plat::Point offset_;
  uint16_t trackedId_ = kNoTracked;
  uint8_t xMajor_ = 0;       // the running pan's major axis is x
  plat::Point panDistance_;  // multiples of 4
  uint32_t panTwiceX_ = 0;   // 2 |dx|
  uint32_t panTwiceY_ = 0;   // 2 |dy|
  plat::Point panStep_;      // +4 or -4 per axis
  int32_t panError_ = 0;
  uint32_t zoom_ = 1;
  uint32_t countdown_ = 0;  // ticks until moved is cleared
  uint32_t sizeWidth_ = 0;
  uint32_t sizeHeight_ = 0;
  uint8_t panning_ = 0;
  plat::Point targetOffset_;  // the offset at which the pan ends
  const ViewportHost* host_;
};
