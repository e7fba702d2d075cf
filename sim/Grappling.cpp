// Grappling hooks and the lines they hold between two hulls: the throw, the hold, the pull, the
// reel and the snap.
#include "sim/Grappling.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "sim/GrapplingTurret.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"
#include "sim/World.h"

namespace {

constexpr int kBow = 0;
constexpr int kStern = 5;
constexpr uint32_t kHookType = 3;
// A turret's readiness while its hook exists: above nothing, so that it shows as reloading.
constexpr double kHeldReadiness = 0.000001;
constexpr double kPowderElevation = 1.2;
// An edge this near to upright along x is measured along y instead.
constexpr double kFlatEdge = 1.1920928955078125e-7;
// A line within this many degrees of lying along a hull's edge snaps.
constexpr double kLeastLineAngle = 5.0;
constexpr double kMostLineAngle = 175.0;
// The reel pulls at this speed, shared between the two ships by their masses.
constexpr double kReelPull = 0.2;
// The reel stops once the target is this many of the firing ship's outline widths away.
constexpr double kReelEndWidths = 1.5;
// The constraint acts on a line stretched beyond its length by more than this.
constexpr double kLeastExcess = 0.9999998807907104;
// The turret aims abeam along a line this many times the half length of the ship.
constexpr double kAbeamReach = 4.0;

C2dVector Delta(const DoublePoint& from, const DoublePoint& to) { return GetWrappedDelta(to.x - from.x, to.y - from.y); }

C2dVector Unit(const C2dVector& v) {
  const double n = Length(v);
  return n > 0.0 ? C2dVector(v.x / n, v.y / n) : v;
}

double Degrees(const C2dVector& u, const C2dVector& v) { return AngleBetweenVectors(u, v) / kDegreesToRadians; }

// How far along an edge from a to b a point lies: along x unless the edge stands nearly upright.
double FractionAlong(const DoublePoint& a, const DoublePoint& b, const DoublePoint& p) {
  if (b.x - a.x > kFlatEdge) return (p.x - a.x) / (b.x - a.x);
  return (p.y - a.y) / (b.y - a.y + kFlatEdge);
}

DoublePoint PointAlong(const DoublePoint& a, const DoublePoint& b, double f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

bool HasHull(const CMobileObject* m) { return m != nullptr && m->HasComponents() && m->GetCommittedOutline() != nullptr; }

// The point a velocity and turn rate move a lever's end at.
C2dVector EndVelocity(const KinematicsRecord& k, const C2dVector& lever) {
  return {k.velocity.x + k.turnRate * -lever.y, k.velocity.y + k.turnRate * lever.x};
}

C2dVector Lever(const CMobileObject& m, const DoublePoint& end) {
  const AttitudeRecord* a = m.GetAttitude();
  const DoublePoint at = a != nullptr ? DoublePoint{a->newX, a->newY} : m.GetPrecisePosition();
  return Delta(at, end);
}

void PlaySnap() { Host().PlaySound({grappling::kSnapSound}); }

}  // namespace

namespace grappling {

double MassShare(const CMobileObject& self, const CMobileObject& other) {
  const double own = CMobileContainer::GetClassMass(self.GetClassCode());
  const double sum = own + CMobileContainer::GetClassMass(other.GetClassCode());
  return sum > 0.0 ? own / sum : 0.5;
}

std::array<int32_t, 2> SideEdge(int32_t side) {
  // Sides 0 and 7 are settled by the side of the hull's axis the hook struck (Attach).
  static constexpr std::array<std::array<int32_t, 2>, 8> kEdges = {
      {{0, 1}, {1, 2}, {9, 8}, {2, 3}, {8, 7}, {3, 4}, {7, 6}, {4, 5}}};
  return side >= 0 && side < 8 ? kEdges[static_cast<size_t>(side)] : std::array<int32_t, 2>{-1, -1};
}

std::array<int32_t, 2> StartEdge(uint32_t direction) {
  switch (direction) {
    case kAhead: return {kBow, kBow};
    case kStarboard: return {9, 6};
    case kAstern: return {kStern, kStern};
    case kPort: return {1, 4};
    default: return {-1, -1};
  }
}

}  // namespace grappling

// --- The turret ----------------------------------------------------------------------------------

double CGrapplingTurret::GetAimPoint(const CMobileObject& ship, uint32_t direction, DoublePoint& point) const {
  const DoublePoint bow = ship.GetHullPointExact(kBow);
  if (direction == grappling::kAhead || direction == grappling::kAstern) {
    point = direction == grappling::kAhead ? bow : ship.GetHullPointExact(kStern);
    return 0.0;
  }
  const DoublePoint centre = ship.GetPrecisePosition();
  const C2dVector v((bow.x - centre.x) * kAbeamReach, (bow.y - centre.y) * kAbeamReach);
  const bool starboard = direction == grappling::kStarboard;
  const C2dVector w = starboard ? C2dVector(-v.y, v.x) : C2dVector(v.y, -v.x);
  const std::array<int32_t, 2> edge = grappling::StartEdge(starboard ? grappling::kStarboard : grappling::kPort);
  const DoublePoint first = ship.GetHullPointExact(edge[0]);
  const DoublePoint second = ship.GetHullPointExact(edge[1]);
  point = IntersectLines(centre, {centre.x + w.x, centre.y + w.y}, first, second);
  // Made safe: a side that gives no crossing (a hull without an outline) throws from its middle.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    point = PointAlong(first, second, 0.5);
    return 0.5;
  }
  return FractionAlong(first, second, point);
}

// --- The hook ------------------------------------------------------------------------------------

CGrapplingHook::CGrapplingHook(CMobileWithSails& ship, uint32_t direction, CGrapplingTurret& turret)
    : CProjectile(ship.GetId()), direction_(direction), attachFraction_(DBL_MAX), startFraction_(DBL_MAX) {
  turret.SetSupplied(false);
  if (turret.GetReadiness() < kHeldReadiness) turret.SetReadiness(kHeldReadiness);
}

CGrapplingHook::~CGrapplingHook() {
  // The turret is the ship's as it is now: a ship refitted since the throw has another.
  CMobileWithSails* firing = FiringShip();
  if (firing != nullptr) {
    if (CGrapplingTurret* turret = firing->GetGrapplingTurret()) {
      turret->SetSupplied(true);
      if (turret->GetReadiness() < kHeldReadiness) turret->SetReadiness(kHeldReadiness);
    }
  }
  if (!IsHolding()) return;
  if (CMobileObject* target = Target()) {
    if (KinematicsRecord* k = target->GetKinematics()) {
      if (k->grappleCount > grappling::kMostLinesOnOne) k->grappleCount = grappling::kMostLinesOnOne;
      // A target that slept since lost its count with its components.
      if (k->grappleCount > 0) --k->grappleCount;
    }
  }
  if (firing != nullptr) SetFiringShipState(grappling::kNoLine);
}

CMobileWithSails* CGrapplingHook::FiringShip() const {
  const CMobileContainer* container = SimContainer();
  CMobileObject* ship = container != nullptr ? container->GetShip(ownerId_) : nullptr;
  return ship != nullptr ? ship->AsSailingShip() : nullptr;
}

CMobileObject* CGrapplingHook::Target() const {
  const CMobileContainer* container = SimContainer();
  return container != nullptr && IsHolding() ? container->GetMobile(targetId_) : nullptr;
}

void CGrapplingHook::SetFiringShipState(uint32_t state) const {
  CMobileWithSails* firing = FiringShip();
  if (firing == nullptr) return;
  // Mended: the state is set here, in the tick, on every peer alike; it was sent as a message for
  // the other ships, and for the player's ship by the sea view only while it followed that ship.
  firing->SetGrapplingLineState(state);
  if (firing == SimPlayerMobile()) Host().ShowPlayersReelState(static_cast<uint16_t>(state));
}

uint32_t CGrapplingHook::Fire(const DoublePoint& origin, double startFraction, double heading, double elevation) {
  startFraction_ = startFraction;
  heading_ = heading;
  startEdge_ = grappling::StartEdge(direction_);
  type_ = static_cast<int32_t>(kHookType);
  if (elevation == 0.0) {
    const CMobileWithSails* firing = FiringShip();
    const CGrapplingTurret* turret = firing != nullptr ? firing->GetGrapplingTurret() : nullptr;
    if (turret != nullptr) elevation = turret->GetElevation() * (turret->HasPowder() ? kPowderElevation : 1.0);
  }
  return Launch(CProjectile::kHookKind, origin, heading, elevation);
}

DoublePoint CGrapplingHook::LineStartOn(const CMobileObject& ship) const {
  if (direction_ == grappling::kAhead) return ship.GetHullPointExact(kBow);
  if (direction_ == grappling::kAstern) return ship.GetHullPointExact(kStern);
  if (startEdge_[0] < 0) return ship.GetHullPointExact(kBow);
  const double f = startFraction_ == DBL_MAX ? 0.0 : startFraction_;
  return PointAlong(ship.GetHullPointExact(startEdge_[0]), ship.GetHullPointExact(startEdge_[1]), f);
}

DoublePoint CGrapplingHook::AttachPointOn(const CMobileObject& target) const {
  return PointAlong(target.GetHullPointExact(attachEdge_[0]), target.GetHullPointExact(attachEdge_[1]),
                    attachFraction_);
}

bool CGrapplingHook::Attach(CMobileObject& target, const IntPoint& hit, int32_t side) {
  CMobileWithSails* firing = FiringShip();
  KinematicsRecord* k = target.GetKinematics();
  std::array<int32_t, 2> edge = grappling::SideEdge(side);
  if (firing == nullptr || k == nullptr || edge[0] < 0) {
    PlaySnap();
    return false;
  }
  if (k->grappleCount >= grappling::kMostLinesOnOne) {
    k->grappleCount = grappling::kMostLinesOnOne;
    PlaySnap();
    return false;
  }
  ++k->grappleCount;
  targetId_ = target.GetId();
  const DoublePoint h{static_cast<double>(hit.x), static_cast<double>(hit.y)};
  if (side == 0 || side == 7) {
    // The hull's axis from stern to bow tells the port side (cross >= 0) from the starboard.
    const DoublePoint s = target.GetHullPointExact(kStern);
    const DoublePoint e = target.GetHullPointExact(kBow);
    const bool port = (h.x - s.x) * (e.y - s.y) - (h.y - s.y) * (e.x - s.x) >= 0.0;
    if (side == 0) edge = port ? std::array<int32_t, 2>{0, 1} : std::array<int32_t, 2>{0, 9};
    else edge = port ? std::array<int32_t, 2>{4, 5} : std::array<int32_t, 2>{6, 5};
  }
  attachEdge_ = edge;
  const DoublePoint a = target.GetHullPointExact(edge[0]);
  const DoublePoint b = target.GetHullPointExact(edge[1]);
  DoublePoint at = IntersectLines(position_, h, a, b);
  // Made safe: a hook flying along the edge finds no crossing; it holds where it struck.
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) at = h;
  attachPoint_ = at;
  attachFraction_ = FractionAlong(a, b, at);
  origin_ = LineStartOn(*firing);
  // Mended: the line is as long as it stands from the firing ship to the hold; measured from
  // where the hook last flew it was a few units long, and the held ships were yanked together.
  lineLength_ = Length(Delta(origin_, attachPoint_));
  SetFiringShipState(grappling::kHolds);
  if (firing == SimPlayerMobile()) Host().PlayersLineTookHold(targetId_);
  return attachFraction_ >= kLeastHoldingFraction;
}

bool CGrapplingHook::LineStands(const CMobileObject& firing, const CMobileObject& target) const {
  const C2dVector line = Delta(origin_, attachPoint_);
  const C2dVector attachEdge =
      Delta(target.GetHullPointExact(attachEdge_[1]), target.GetHullPointExact(attachEdge_[0]));
  double angle = Degrees(line, attachEdge);
  if (angle < kLeastLineAngle || angle > kMostLineAngle) return false;
  if (direction_ == grappling::kStarboard || direction_ == grappling::kPort) {
    const C2dVector startEdge =
        Delta(firing.GetHullPointExact(startEdge_[1]), firing.GetHullPointExact(startEdge_[0]));
    angle = Degrees(line, startEdge);
    return !(angle < kLeastLineAngle || angle > kMostLineAngle);
  }
  // Ahead or astern: the line may not come back across the bow's or the stern's own edge.
  const DoublePoint q = firing.GetPrecisePosition();
  const bool ahead = direction_ == grappling::kAhead;
  const DoublePoint k = firing.GetHullPointExact(ahead ? kBow : kStern);
  const double c = (k.x - q.x) * (attachPoint_.y - q.y) - (k.y - q.y) * (attachPoint_.x - q.x);
  const int edgePoint = ahead ? (c > 0.0 ? 9 : 1) : (c > 0.0 ? 4 : 6);
  angle = Degrees(line, Delta(firing.GetHullPointExact(edgePoint), k));
  return !(angle > kMostLineAngle);
}

bool CGrapplingHook::Step() {
  if (!IsHolding()) {
    if (hit_ != 0) return true;
    if (CProjectile::Step()) {
      // The end of its range: the hook falls where it is.
      if (CWorld* world = SimWorld())
        world->ProjectileEnds(this, {RoundToPosition(position_.x), RoundToPosition(position_.y)});
      hit_ = 1;
      return true;
    }
    if (const CMobileWithSails* firing = FiringShip(); HasHull(firing)) origin_ = LineStartOn(*firing);
    return false;
  }
  CMobileObject* target = Target();
  CMobileWithSails* firing = FiringShip();
  bool snaps = !HasHull(target) || !HasHull(firing);
  if (!snaps) {
    attachPoint_ = AttachPointOn(*target);
    origin_ = LineStartOn(*firing);
    snaps = !LineStands(*firing, *target) || (target->IsShip() && target->IsSteady());
  }
  if (snaps) {
    PlaySnap();
    if (firing != nullptr && firing == SimPlayerMobile()) Host().PlayersLineSnapped();
    return true;
  }
  if (firing->GetGrapplingLineState() == grappling::kReelingIn) {
    const double reach = kReelEndWidths * firing->GetOutlineSize().width;
    const IntPoint t = target->GetPosition();
    const double apart = Length(Delta(firing->GetPrecisePosition(), {static_cast<double>(t.x), static_cast<double>(t.y)}));
    if (apart <= reach) SetFiringShipState(grappling::kHolds);
  }
  position_ = attachPoint_;
  return false;
}

void CGrapplingHook::UpdateLine() {
  if (!IsHolding()) return;
  CMobileWithSails* firing = FiringShip();
  CMobileObject* target = Target();
  if (!HasHull(firing) || !HasHull(target)) return;
  KinematicsRecord* kf = firing->GetKinematics();
  KinematicsRecord* kt = target->GetKinematics();
  if (kf == nullptr || kt == nullptr) return;
  const DoublePoint a = AttachPointOn(*target);
  const DoublePoint s = LineStartOn(*firing);
  const C2dVector d = Delta(s, a);
  const double distance = Length(d);
  const double wF = grappling::MassShare(*firing, *target);
  const double wT = grappling::MassShare(*target, *firing);
  C2dVector extraF, extraT;
  if (firing->GetGrapplingLineState() == grappling::kReelingIn) {
    lineLength_ = distance;
    const C2dVector u = Unit(d);
    extraF = C2dVector(u.x * kReelPull * wT, u.y * kReelPull * wT);
    extraT = C2dVector(-u.x * kReelPull * wF, -u.y * kReelPull * wF);
  }
  const double r = lineLength_ > 0.0 ? distance / lineLength_ : 1.0;
  const C2dVector common(wF * kf->velocity.x + wT * kt->velocity.x, wF * kf->velocity.y + wT * kt->velocity.y);
  double turnF = 0.0, turnT = 0.0;
  if (r != 1.0) {
    const C2dVector u = distance > 0.0 ? Unit(d) : d;
    const C2dVector e(u.x * (1.0 - r), u.y * (1.0 - r));
    const C2dVector rf = Lever(*firing, s);
    const C2dVector rt = Lever(*target, a);
    turnF = (rf.x * e.y - rf.y * e.x) * r * wF;
    turnT = (rt.y * e.x - rt.x * e.y) * r * wT;
  }
  firing->SetTurnAndVelocity(turnF, C2dVector(common.x + extraF.x, common.y + extraF.y));
  target->SetTurnAndVelocity(turnT, C2dVector(common.x + extraT.x, common.y + extraT.y));
}

bool CGrapplingHook::ApplyLine(bool& moved) {
  moved = false;
  if (!IsHolding()) return false;
  CMobileWithSails* firing = FiringShip();
  CMobileObject* target = Target();
  if (!HasHull(firing) || !HasHull(target)) {
    PlaySnap();
    return true;
  }
  const KinematicsRecord* kf = firing->GetKinematics();
  const KinematicsRecord* kt = target->GetKinematics();
  if (kf == nullptr || kt == nullptr) return false;
  const DoublePoint a = AttachPointOn(*target);
  const DoublePoint s = LineStartOn(*firing);
  const C2dVector d = Delta(s, a);
  const double excess = Length(d) - lineLength_;
  if (!(excess > kLeastExcess)) return false;
  moved = true;
  const C2dVector u = Unit(d);
  const C2dVector c(u.x * excess, u.y * excess);
  const double wF = grappling::MassShare(*firing, *target);
  const double wT = grappling::MassShare(*target, *firing);
  const C2dVector rf = Lever(*firing, s);
  const C2dVector rt = Lever(*target, a);
  const double speedF = Length(EndVelocity(*kf, rf));
  const double speedT = Length(EndVelocity(*kt, rt));
  firing->TurnWithinStep(0.5 * wF * (rf.y * c.x - rf.x * c.y));
  firing->AddImpulse(C2dVector(u.x * speedT * wF, u.y * speedT * wF));
  target->TurnWithinStep(-0.5 * wT * (rt.y * c.x - rt.x * c.y));
  target->AddImpulse(C2dVector(-u.x * speedF * wT, -u.y * speedF * wT));
  return false;
}
