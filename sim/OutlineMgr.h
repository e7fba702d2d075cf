// Hull outlines: each mobile's footprint turned to its heading, with its hull and section polygons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/3dMath.h"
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
  // Turns the owner's outline to a heading in degrees (still relative to the mobile).
  virtual void SetHeading(double heading);
  // Moves the turned points towards the stern by 23.5 x value, for a heeling hull.
  virtual void ShiftForHeel(double value);

  // The owner's key: the class code above 9, else the nation base plus the class; 0 without one.
  int32_t GetOutlineKey() const;
  // Turns to the owner's heading and places the outline at its predicted position; false
  // without an owner.
  bool Update();
  // Places the turned points at the owner's predicted position: section and hull polygons and
  // the integer bounds.
  void PlaceInWorld();
  // Copies points, polygons and bounds; the owner stays.
  void CopyFrom(const COutlineMgr& other);

  const CPolygon2D& GetHullPolygon() const { return hull_; }
  // Section 0..7; an index outside wraps, callers pass 0..7.
  const CPolygon2D& GetSectionPolygon(int i) const { return sections_[static_cast<std::size_t>(i) % kSectionCount]; }
  // The index of the first section polygon that contains p, or -1 when none does.
  int FindSectionContaining(const DoublePoint& p) const;
  const plat::Rect& GetBounds() const { return bounds_; }
  const C3dVector& GetTurnedPoint(int i) const { return points_[static_cast<std::size_t>(i) % kPointCount]; }
  CMobileObject* GetOwner() const { return owner_; }

 private:
  CMobileObject* owner_ = nullptr;
  std::array<C3dVector, kPointCount> points_{C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0), C3dVector(0, 0, 0),
                                             C3dVector(0, 0, 0), C3dVector(0, 0, 0)};
  std::array<CPolygon2D, kSectionCount> sections_{CPolygon2D(4), CPolygon2D(4), CPolygon2D(4), CPolygon2D(4),
                                                  CPolygon2D(4), CPolygon2D(4), CPolygon2D(4), CPolygon2D(4)};
  CPolygon2D hull_{kHullPointCount};
  plat::Rect bounds_;
};
