// The manager of the mobiles' 3-D images: which mobiles near the player's ship have one, the
// order they are drawn in, their tick and their two drawing passes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "base/Geometry.h"
#include "scene/MobileImage.h"
#include "scene/SceneContext.h"
#include "platform/Geometry.h"

class CDib;
class CMobileObject;

// Owns its images; ordered by their mobiles' y (north first) between ticks.
using CMobileImagePtrArray = std::vector<std::unique_ptr<CMobileImage>>;

// Nothing here feeds the simulation: images come and go by the distance keys the container
// already keeps, the sails' start indices draw from the cosmetic generator, and the only thing
// written to a mobile is its image pointer.
class CMobileGraphicMgr {
 public:
  // floor(sqrt(512^2 + 480^2) x 1.25 + 0.5): a quarter beyond the sea view's diagonal.
  static constexpr uint32_t kNearRadius = 877;
  // The margin keeps an image at the edge from being made and dropped over and over.
  static constexpr uint32_t kFarRadius = kNearRadius + 64;
  static constexpr int32_t kBox = 144;

  CMobileGraphicMgr() = default;
  virtual ~CMobileGraphicMgr();
  CMobileGraphicMgr(const CMobileGraphicMgr&) = delete;
  CMobileGraphicMgr& operator=(const CMobileGraphicMgr&) = delete;

  // The game's objects the images read; the game fills it in as it makes them.
  SceneContext& Context() { return context_; }

  // Per tick, after the mobiles' update: makes and drops images by the active set's distance
  // keys, prepares every image and sorts them. 0 when an active entry had no mobile (the next
  // tick tries again), else 1.
  int UpdateImages();
  // Drops and deletes the mobile's image, if it has one; called before a mobile leaves the game.
  void RemoveImage(CMobileObject* mobile);
  // Per frame, twice: the hull pass (hullPass set), then, after the shots and effects, the
  // parts pass. viewOrigin is the world point shown at the clip rectangle's top-left corner, one
  // world unit per pixel; nothing is drawn outside the clip rectangle. Returns the number of
  // images that drew. A view that crosses the world's east-west seam gives the width it wraps at,
  // so that each mobile is drawn at its copy nearest the view.
  int DrawImages(CDib& frame, bool hullPass, const plat::Point& viewOrigin, const plat::Rect& clip,
                 int32_t worldWidth = 0);
  // 1 when the mobile's image was made and registered.
  int CreateImage(CMobileObject* mobile);
  // Deletes the images whose mobile is gone, then orders the rest by their mobiles' y.
  void SortImages();

  // Where a mobile's 144 x 144 box, centred on its screen point, meets the clip rectangle: the
  // destination there and the source offset inside the render surface. False when they do not.
  static bool PlaceBox(const IntPoint& at, const plat::Point& viewOrigin, const plat::Rect& clip, plat::Point& source,
                       plat::Rect& destination, int32_t worldWidth = 0);

  const CMobileImagePtrArray& Images() const { return images_; }
  // The image registered for a mobile, or null.
  CMobileImage* FindImage(const CMobileObject* mobile) const;

  uint32_t nearRadius = kNearRadius;
  uint32_t farRadius = kFarRadius;

 private:
  // Draws one image's pass into the part of its box inside the clip rectangle.
  bool DrawImage(CDib& frame, CMobileImage& image, const CMobileObject& mobile, bool hullPass, const plat::Point& viewOrigin,
                 const plat::Rect& clip, int32_t worldWidth);

  // Declared before the images, which read it while they go.
  SceneContext context_;
  CMobileImagePtrArray images_;
  // Mobiles whose model could not be read: never tried again (ids are not reused in a game).
  std::set<uint16_t> refused_;
};
