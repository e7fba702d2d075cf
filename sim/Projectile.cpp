// Everything in flight over the sea, and the one list of a game that owns it.
#include "sim/Projectile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/Trig.h"
#include "sim/Grappling.h"
#include "sim/Land.h"
#include "sim/MobileContainer.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

namespace {

constexpr double kBaseSpeed = 18.75;

// Range in world units along each axis at elevation 0, speed in units a tick.
constexpr std::array<ProjectileType, CProjectile::kTypes> kProjectileTypes = {{
    {100, kBaseSpeed},           // ship's gun, ball
    {60, kBaseSpeed - 0.001},    // grape
    {75, kBaseSpeed - 0.0005},   // chain
    {50, kBaseSpeed * 2 / 3},    // grappling hook
    {50, kBaseSpeed * 0.5},      // carronade, any shot
    {200, kBaseSpeed},           // shore battery, ball
    {25, kBaseSpeed},            // no user
    {25, kBaseSpeed * 2 / 3},    // no user
}};

constexpr double kElevationRange = 20.0;

// A scatter of -5..4 units from one entry of the game random table.
double Scatter() { return static_cast<double>(GameRandomWord() % 10) - 5.0; }

bool Shorter(const DoublePoint& a, const DoublePoint& b) { return std::fabs(a.x - b.x) < 1.0 && std::fabs(a.y - b.y) < 1.0; }

}  // namespace

const ProjectileType& CProjectile::TypeRow(int32_t type) {
  return kProjectileTypes[type >= 0 && type < kTypes ? static_cast<size_t>(type) : 0];
}

uint32_t CProjectile::Launch(uint32_t kind, const DoublePoint& origin, double heading, double elevation) {
  kind_ = kind;
  // The scatter steps the cursor directly: x first, then y.
  const double startX = Scatter() + origin.x;
  const double startY = Scatter() + origin.y;
  position_ = origin_ = {startX, startY};
  // Mended: a projectile launched before its type is chosen flies as a ball instead of reading
  // before the table.
  const ProjectileType& row = TypeRow(type_);
  const double range = row.range + elevation * kElevationRange;
  const double sinH = trig::Sin(heading);
  const double cosH = trig::Cos(heading);
  DoublePoint aim{origin.x + sinH * range, origin.y - cosH * range};
  const WorldSize world = SimWorldSize();
  if (aim.y < 0.0) aim.y = 0.0;
  if (aim.y > world.height) aim.y = world.height;
  // Range counts per axis: a diagonal shot flies fewer ticks than one along an axis.
  const int32_t nx = RoundHalfAway((aim.x - startX) / row.speed);
  const int32_t ny = RoundHalfAway((aim.y - startY) / row.speed);
  stepsLeft_ = static_cast<uint16_t>(std::max(std::abs(nx), std::abs(ny)));
  velocity_ = {sinH * row.speed, -cosH * row.speed};
  crossesEdge_ = aim.x >= 0.0 && aim.x <= world.width ? 0 : 1;
  return 1;
}

bool CProjectile::Step() {
  if (hit_ != 0) return false;
  const DoublePoint p0 = position_;
  DoublePoint p1{p0.x + velocity_.x, p0.y + velocity_.y};
  if (!Shorter(p0, p1)) {
    const double width = SimWorldWidth();
    const bool west = p1.x < 0.0;
    if (crossesEdge_ != 0 && (west || p1.x > width)) {
      const double edgeX = west ? 0.0 : width;
      const double dx = p1.x - p0.x;
      const DoublePoint edge{edgeX, dx != 0.0 ? p0.y + (edgeX - p0.x) * (p1.y - p0.y) / dx : p0.y};
      if (!Shorter(p0, edge)) Trace(p0, edge);
      p1.x += west ? width : -width;
      const DoublePoint across{west ? width : 0.0, edge.y};
      // Mended: the shot flies on past the seam; only a remainder shorter than a unit on both
      // axes goes untraced (the original removed it whenever either axis moved less than a unit).
      if (!Shorter(across, p1)) Trace(across, p1);
    } else {
      Trace(p0, p1);
    }
  }
  position_ = p1;
  // Mended: a projectile launched with no steps ends in its first tick instead of counting down
  // past 0 into 65535 ticks of flight.
  if (stepsLeft_ > 0) --stepsLeft_;
  if (stepsLeft_ == 0) finished_ = 1;
  return finished_ != 0;
}

void CProjectile::Trace(const DoublePoint& a, const DoublePoint& b) {
  CWorld* world = SimWorld();
  if (world == nullptr) return;
  int32_t x = RoundHalfAway(a.x);
  int32_t y = RoundHalfAway(a.y);
  const int32_t dx = RoundHalfAway(b.x) - x;
  const int32_t dy = RoundHalfAway(b.y) - y;
  const int32_t sx = dx < 0 ? -1 : 1;
  const int32_t sy = dy < 0 ? -1 : 1;
  const int32_t ax = std::abs(dx);
  const int32_t ay = std::abs(dy);
  // Ties go to y as the major axis.
  const bool yMajor = 2 * ax <= 2 * ay;
  const int32_t major = yMajor ? ay : ax;
  const int32_t minor = yMajor ? ax : ay;
  if (major == 0) return;
  // The mobiles whose bounds meet the stretch are found once; its points ask only those. With
  // none, and no building a gun shot could strike, no point of it can meet anything.
  const plat::Rect area{std::min(x, x + dx), std::min(y, y + dy), std::max(x, x + dx) + 1, std::max(y, y + dy) + 1};
  MobileHitCandidates near;
  const MobileHitCandidates* nearPointer = nullptr;
  if (const CMobileContainer* container = SimContainer()) {
    container->FindHitCandidates(area, near);
    nearPointer = &near;
  }
  const CLand* land = SimLand();
  if (nearPointer != nullptr && near.count == 0 && !(IsGunShot() && land != nullptr && land->MayHoldBuilding(area)))
    return;
  int32_t& majorCoord = yMajor ? y : x;
  int32_t& minorCoord = yMajor ? x : y;
  const int32_t majorStep = yMajor ? sy : sx;
  const int32_t minorStep = yMajor ? sx : sy;
  int32_t error = 2 * minor - major;
  for (int32_t i = 0; i < major && hit_ == 0; ++i) {
    if (error >= 0) {
      minorCoord += minorStep;
      error -= 2 * major;
    }
    majorCoord += majorStep;
    error += 2 * minor;
    world->ProjectileAtPoint(this, {x, y}, nearPointer);
  }
}

// --- The list ------------------------------------------------------------------------------------

CProjectileList::~CProjectileList() {
  for (size_t i = 0; i < items_.size(); ++i) Release(i);
}

void CProjectileList::Append(std::unique_ptr<CProjectile> projectile) {
  if (projectile == nullptr) return;
  if (projectile->GetKind() == CProjectile::kHookKind) ++hooks_;
  items_.push_back(std::move(projectile));
}

void CProjectileList::Release(size_t index) {
  std::unique_ptr<CProjectile>& p = items_[index];
  if (p == nullptr) return;
  if (p->GetKind() == CProjectile::kHookKind && hooks_ > 0) --hooks_;
  // Taken out of its place first: a hook's destructor may reach the list.
  std::unique_ptr<CProjectile> gone = std::move(p);
  gone.reset();
}

bool CProjectileList::StepAll() {
  // The hittable mobiles' bounds are gathered once for the pass, not for every stretch traced.
  CMobileContainer* container = SimContainer();
  if (container != nullptr) container->BeginProjectilePass();
  // One pass that keeps the order: each element is stepped, then moved down over the removed
  // ones or deleted. A step's hit may cut a line out of the list (its place is emptied), and a
  // step may append: those are stepped in this pass too.
  stepping_ = true;
  size_t kept = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == nullptr) continue;
    const bool remove = items_[i]->Step();
    if (items_[i] == nullptr) continue;
    if (remove) Release(i);
    else if (kept++ != i) items_[kept - 1] = std::move(items_[i]);
  }
  items_.resize(kept);
  // A line cut from among the ones already stepped left an empty place below them.
  if (cutWhileStepping_) std::erase(items_, nullptr);
  stepping_ = cutWhileStepping_ = false;
  if (container != nullptr) container->EndProjectilePass();
  return true;
}

// Both line steps walk the hooks of the list from the head; a list without one costs nothing.
void CProjectileList::UpdateGrapplingLines() {
  if (hooks_ == 0) return;
  for (const auto& p : items_) {
    if (p == nullptr || p->GetKind() != CProjectile::kHookKind) continue;
    if (auto* hook = dynamic_cast<CGrapplingHook*>(p.get())) hook->UpdateLine();
  }
}

bool CProjectileList::ApplyGrapplingLines() {
  if (hooks_ == 0) return false;
  bool any = false;
  bool broke = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    CProjectile* p = items_[i].get();
    if (p == nullptr || p->GetKind() != CProjectile::kHookKind) continue;
    auto* hook = dynamic_cast<CGrapplingHook*>(p);
    if (hook == nullptr) continue;
    bool moved = false;
    if (hook->ApplyLine(moved)) {
      Release(i);
      broke = true;
    }
    any = any || moved;
  }
  if (broke && !stepping_) std::erase(items_, nullptr);
  else if (broke) cutWhileStepping_ = true;
  return any;
}

bool CProjectileList::CutGrapplingLine(const CMobileObject& ship) {
  const CMobileContainer* container = SimContainer();
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (*it == nullptr) continue;
    const CProjectile& p = **it;
    if (p.GetKind() != CProjectile::kHookKind) continue;
    // The owner is resolved as a ship by its id, so a hook whose ship is gone names nobody.
    if (container == nullptr || container->GetShip(p.GetOwnerId()) != &ship) continue;
    // While the list steps, the place is emptied and the pass closes it up.
    const auto index = static_cast<size_t>(it - items_.begin());
    Release(index);
    if (stepping_) cutWhileStepping_ = true;
    else items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  return false;
}
