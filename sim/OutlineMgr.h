// Hull outlines: each mobile's footprint turned to its heading, with its hull and section polygons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/3dMath.h"
#include "platform/Geometry.h"
#include "sim/Polygon2D.h"

class CMobileObject;

class COutlineMgr {
 public:
  static constexpr int kPointCount = 14;
  static constexpr int kHullPointCount = 10;
  static constexpr int kSectionCount = 8;

  // One outline of the built-in table, in the mobile's own frame: x across the hull (negative to
  // port), y along it (positive to the bow). Points 0 bow, 1..4 port side bow to stern, 5 stern,
  // 6..9 starboard side stern to bow, 10..13 centreline.
  class COutline {
   public:
    // From n source points (6: the port side, mirrored to starboard; 10: both sides given).
    COutline(int n, const double (*source)[2], int32_t key);

    int32_t key;
    std::array<C3dVector, kPointCount> points;
    int32_t count = kPointCount;
  };

  // The process-wide outline table, built once and shared read-only by every game in the
  // process (several run on their own threads in tests). Both are safe to call from any thread.
  static bool BuildOutlines();
  static void FreeOutlines();
  static bool OutlinesBuilt();
  // The outline of a key, or null; builds the table on first use.
  static const COutline* FindOutline(int32_t key);
  // The key base of a nation: the outline of class c (0..9) of nation n has key base(n) + c.
  static int32_t GetNationBase(int32_t nation);
  // Outline points of the section polygons, each section a quadrilateral.
  static const std::array<std::array<int, 4>, kSectionCount>& SectionPointIndices();

  COutlineMgr() = default;
  virtual ~COutlineMgr() = default;
  COutlineMgr(const COutlineMgr&) = delete;
  COutlineMgr& operator=(const COutlineMgr&) = delete;

  // Stores the owner; true when it is not null.
  virtual bool SetOwner(CMobileObject* owner);
  // Turns the owner's outline to a heading in degrees (still relative to the mobile). Keeps
  // the turned points when they were last turned from the same outline to the same heading.
  virtual void SetHeading(double heading);
  // Moves the turned points towards the stern by 23.5 x value, for a heeling hull.
  virtual void ShiftForHeel(double value);

  // The owner's key: the class code above 9, else the nation base plus the class; 0 without one.
  int32_t GetOutlineKey() const;
  // Turns to the owner's heading and places the outline at its predicted position; false
  // without an owner.
  bool Update();
  // Places the turned points at the owner's predicted position: section and hull polygons and
  // the integer bounds. Keeps them when the same turned points were last placed at the same
  // position. The section polygons are placed only when first asked for.
  void PlaceInWorld();
  // Copies points, polygons and bounds, and what they were made from; the owner stays.
  void CopyFrom(const COutlineMgr& other);

  // The land pass's answer for these polygons (the first hull point on land, 1-based, or 0),
  // noted with the round of contact passes that found it; any change of the polygons drops it.
  void NoteLandAnswer(uint64_t round, int32_t point) { landAnswer_ = {true, round, point}; }
  // True, with the answer, when one was noted in this round and the polygons have not changed.
  bool RecallLandAnswer(uint64_t round, int32_t& point) const {
    if (!landAnswer_.valid || landAnswer_.round != round) return false;
    point = landAnswer_.point;
    return true;
  }

  // A number that changes whenever the hull polygon or the bounds may have: every placing that
  // places anew and every copy take a number never given before on this thread, and so does a
  // new outline. While it stays, so do they.
  uint64_t GetPlacing() const { return placing_; }
  const CPolygon2D& GetHullPolygon() const { return hull_; }
  // Section 0..7; an index outside wraps, callers pass 0..7.
  const CPolygon2D& GetSectionPolygon(int i) const {
    if (sectionsPending_) PlaceSections();
    return sections_[static_cast<std::size_t>(i) % kSectionCount];
  }
  // The index of the first section polygon that contains p, or -1 when none does.
  int FindSectionContaining(const DoublePoint& p) const;
  const plat::Rect& GetBounds() const { return bounds_; }
  const C3dVector& GetTurnedPoint(int i) const { return points_[static_cast<std::size_t>(i) % kPointCount]; }
  CMobileObject* GetOwner() const { return owner_; }

 private:
  // What the turned points were last made from. The contact passes update every outline on
  // every repeat, and most mobiles have neither turned nor moved since their last update: the
  // same operations on the same inputs give the same bits, so the points are kept instead of
  // turned again. The heading is compared as bits, the strictest equality (it tells 0.0 from
  // -0.0, and finds a NaN equal to itself, as the maths does). Valid only when SetHeading made
  // the points; anything else that writes them (the heel shift, a new owner) clears it, and a
  // copy takes the source's.
  struct TurnedFrom {
    bool valid = false;
    int32_t outlineKey = 0;
    int32_t classCode = 0;  // picks nation 0's outline when the key has none
    uint64_t heading = 0;
  };
  // Where the polygons and bounds were last placed, as bits; valid only while the turned points
  // are those they were placed from: every write of the points clears it.
  struct PlacedAt {
    bool valid = false;
    uint64_t x = 0;
    uint64_t y = 0;
  };

  struct LandAnswer {
    bool valid = false;
    uint64_t round = 0;
    int32_t point = 0;
  };

  // The section polygons of the last placing: only a ram's classification reads them, so
  // PlaceInWorld notes where it placed the points and they are placed from there when first
  // asked for. Valid while the turned points are those of that placing: every write of the
  // points places the pending sections first, and a copy takes the source's state.
  void PlaceSections() const;
  // Writes the turned points: the pending sections are placed first, from the points they
  // belong to.
  std::array<C3dVector, kPointCount>& PointsToWrite() {
    if (sectionsPending_) PlaceSections();
    return points_;
  }

  // A placing number never given before on this thread.
  static uint64_t NewPlacing();

  CMobileObject* owner_ = nullptr;
  uint64_t placing_ = NewPlacing();
  TurnedFrom turnedFrom_;
  PlacedAt placedAt_;
  LandAnswer landAnswer_;
  std::array<C3dVector, kPointCount> points_{C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0)};
  mutable std::array<CPolygon2D, kSectionCount> sections_{CPolygon2D(4), CPolygon2D(4), CPolygon2D(4),
                                                          CPolygon2D(4), CPolygon2D(4), CPolygon2D(4),
                                                          CPolygon2D(4), CPolygon2D(4)};
  // The sections wait to be placed at this centre. (An outline belongs to one game's mobile, so
  // no two threads read one at once.)
  mutable bool sectionsPending_ = false;
  DoublePoint sectionCentre_{};
  CPolygon2D hull_{kHullPointCount};
  plat::Rect bounds_;
};
