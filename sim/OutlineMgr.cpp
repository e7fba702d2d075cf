// Hull outlines: each mobile's footprint turned to its heading, with its hull and section polygons.
#include "sim/OutlineMgr.h"

#include <bit>
#include <cmath>

#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/SimMath.h"

namespace {

// How far one unit of heel moves the outline towards the stern.
constexpr double kHeelShift = 23.5;

constexpr std::array<std::array<int, 4>, COutlineMgr::kSectionCount> kSectionPoints = {{
    {1, 10, 9, 0},    // 0 bow
    {2, 11, 10, 1},   // 1 port, fore
    {11, 8, 9, 10},   // 2 starboard, fore
    {3, 12, 11, 2},   // 3 port, middle
    {12, 7, 8, 11},   // 4 starboard, middle
    {4, 13, 12, 3},   // 5 port, aft
    {13, 6, 7, 12},   // 6 starboard, aft
    {4, 5, 6, 13},    // 7 stern
}};

// A turned point at a centre in the world (y runs south there).
DoublePoint PlacePoint(const DoublePoint& c, const C3dVector& p) {
  return {c.x + static_cast<double>(p.x), c.y - static_cast<double>(p.y)};
}

}  // namespace

COutlineMgr::COutline::COutline(int n, const double (*source)[2], int32_t outlineKey) : key(outlineKey) {
  for (C3dVector& p : points) p = C3dVector(0, 0, 0);
  if (n > 10) n = 10;
  for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = C3dVector(source[i][0], source[i][1], 0.0);
  if (n < 10) {
    // The starboard side mirrors the port side across the centreline.
    for (int i = 1; i <= 4; ++i) {
      const C3dVector& port = points[static_cast<size_t>(i)];
      points[static_cast<size_t>(10 - i)] = C3dVector(-static_cast<double>(port.x), port.y, 0.0);
    }
  }
  if (points[0].x != points[5].x) {
    for (int i = 1; i <= 4; ++i) {
      const C3dVector& a = points[static_cast<size_t>(i)];
      const C3dVector& b = points[static_cast<size_t>(10 - i)];
      points[static_cast<size_t>(9 + i)] =
          C3dVector(a.x + (static_cast<double>(b.x) - a.x) * 0.5, a.y + (static_cast<double>(b.y) - a.y) * 0.5, 0.0);
    }
  } else {
    for (int i = 1; i <= 4; ++i)
      points[static_cast<size_t>(9 + i)] = C3dVector(points[0].x, points[static_cast<size_t>(i)].y, 0.0);
  }
}

const std::array<std::array<int, 4>, COutlineMgr::kSectionCount>& COutlineMgr::SectionPointIndices() {
  return kSectionPoints;
}

int32_t COutlineMgr::GetNationBase(int32_t nation) {
  // Any distinct bases do that keep base + class (0..9) apart from each other and from the
  // class codes 10..14 that key the whales, icebergs and canoe; these are ours.
  return 16 * (nation + 1);
}

bool COutlineMgr::SetOwner(CMobileObject* owner) {
  owner_ = owner;
  turnedFrom_ = {};
  placedAt_ = {};
  landAnswer_ = {};
  return owner != nullptr;
}

int32_t COutlineMgr::GetOutlineKey() const {
  if (owner_ == nullptr) return 0;
  const int32_t classCode = owner_->GetClassCode();
  if (classCode > 9) return classCode;
  return GetNationBase(owner_->GetNation()) + classCode;
}

void COutlineMgr::SetHeading(double heading) {
  // The outline table never changes, so the key, the class and the heading decide the points.
  const TurnedFrom from{true, GetOutlineKey(), owner_ != nullptr ? owner_->GetClassCode() : 0,
                        std::bit_cast<uint64_t>(heading)};
  if (turnedFrom_.valid && turnedFrom_.outlineKey == from.outlineKey && turnedFrom_.classCode == from.classCode &&
      turnedFrom_.heading == from.heading)
    return;
  const COutline* outline = FindOutline(from.outlineKey);
  // A nation without an outline of its own for a class sails nation 0's.
  if (outline == nullptr && owner_ != nullptr) outline = FindOutline(GetNationBase(0) + owner_->GetClassCode());
  if (outline == nullptr) return;  // the points stay as they were, and so does what they came from
  const C3dMatrix turn = C3dMatrix::RotationAboutZ(-heading);
  std::array<C3dVector, kPointCount>& points = PointsToWrite();
  for (size_t i = 0; i < kPointCount; ++i) points[i] = TransformVector(outline->points[i], turn);
  turnedFrom_ = from;
  placedAt_ = {};
}

void COutlineMgr::ShiftForHeel(double value) {
  if (value <= kSimTolerance) return;
  C3dMatrix shift;
  shift.Translate(0.0, -kHeelShift * value, 0.0);
  for (C3dVector& p : PointsToWrite()) p = TransformVector(p, shift);
  turnedFrom_ = {};
  placedAt_ = {};
}

bool COutlineMgr::Update() {
  if (owner_ == nullptr) return false;
  const AttitudeRecord* attitude = owner_->GetAttitude();
  SetHeading(attitude != nullptr ? attitude->heading : 0.0);
  PlaceInWorld();
  return true;
}

void COutlineMgr::PlaceInWorld() {
  DoublePoint c{};
  if (owner_ != nullptr) {
    const AttitudeRecord* attitude = owner_->GetAttitude();
    c = attitude != nullptr ? DoublePoint{attitude->newX, attitude->newY} : owner_->GetPrecisePosition();
  }
  const PlacedAt at{true, std::bit_cast<uint64_t>(c.x), std::bit_cast<uint64_t>(c.y)};
  if (placedAt_.valid && placedAt_.x == at.x && placedAt_.y == at.y) return;
  placedAt_ = at;
  placing_ = NewPlacing();
  landAnswer_ = {};
  sectionCentre_ = c;
  sectionsPending_ = true;
  // The hull polygon is outline points 0..9, placed as the sections place them.
  for (uint32_t i = 0; i < kHullPointCount; ++i) hull_.SetPoint(i, PlacePoint(c, points_[i]));
  const DoublePoint& first = hull_.GetPoint(0);
  bounds_.left = bounds_.right = static_cast<int32_t>(first.x);
  bounds_.top = bounds_.bottom = static_cast<int32_t>(first.y);
  for (uint32_t i = 1; i < kHullPointCount; ++i) {
    const int32_t x = static_cast<int32_t>(hull_.GetPoint(i).x);
    const int32_t y = static_cast<int32_t>(hull_.GetPoint(i).y);
    if (x < bounds_.left) bounds_.left = x;
    else if (x > bounds_.right) bounds_.right = x;
    if (y < bounds_.top) bounds_.top = y;
    else if (y > bounds_.bottom) bounds_.bottom = y;
  }
}

uint64_t COutlineMgr::NewPlacing() {
  // Per thread, so that no two threads contend for it: a game's passes run on one thread, and
  // compare only the numbers of its own outlines.
  static thread_local uint64_t placings = 0;
  return ++placings;
}

void COutlineMgr::PlaceSections() const {
  for (size_t s = 0; s < kSectionCount; ++s)
    for (uint32_t j = 0; j < 4; ++j)
      sections_[s].SetPoint(j, PlacePoint(sectionCentre_, points_[static_cast<size_t>(kSectionPoints[s][j])]));
  sectionsPending_ = false;
}

void COutlineMgr::CopyFrom(const COutlineMgr& other) {
  points_ = other.points_;
  // Whole polygons, so that the bounds they found come along (every outline's polygons have the
  // same counts). Sections still to be placed are placed from the copied points when asked for.
  hull_ = other.hull_;
  sectionsPending_ = other.sectionsPending_;
  sectionCentre_ = other.sectionCentre_;
  if (!sectionsPending_) sections_ = other.sections_;
  bounds_ = other.bounds_;
  placing_ = NewPlacing();
  turnedFrom_ = other.turnedFrom_;
  placedAt_ = other.placedAt_;
  landAnswer_ = {};
}

int COutlineMgr::FindSectionContaining(const DoublePoint& p) const {
  if (sectionsPending_) PlaceSections();
  for (int s = 0; s < kSectionCount; ++s)
    if (sections_[static_cast<size_t>(s)].ContainsPoint(p)) return s;
  return -1;
}
