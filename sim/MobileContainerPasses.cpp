// The container's per-tick update: the update pass, the contact passes and the movement pass.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>

#include "base/Trig.h"
#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/OutlineMgr.h"
#include "sim/Projectile.h"
#include "sim/SimContext.h"
#include "sim/SimMath.h"

namespace {

constexpr uint32_t kMusketEffect = 18;
constexpr uint32_t kShipCollisionEffect = 17;
// A hostile ship this near fires muskets at the player's ship.
constexpr uint32_t kMusketRange = 32;
constexpr uint16_t kCollisionSoundTicks = 64;
// The hull section of each of the ten outline points, for the ship that owns them.
constexpr int kPointSection[COutlineMgr::kHullPointCount] = {0, 0, 3, 3, 7, 7, 7, 4, 4, 0};
constexpr int kNoSection = 8;
// A contact lever this close to a right angle gives no turn (its tangent would be huge).
constexpr double kLeverLow = 89.9 * kDegreesToRadians;
constexpr double kLeverHigh = 90.1 * kDegreesToRadians;
constexpr double kMarinesRepelShare = 0.2;
constexpr uint32_t kRaidJobs = 5;

C2dVector Scaled(const C2dVector& v, double f) { return {v.x * f, v.y * f}; }
C2dVector Sum(const C2dVector& a, const C2dVector& b) { return {a.x + b.x, a.y + b.y}; }

uint16_t RamDamage(double speed, double ratio) {
  const double d = std::floor((speed + 1.0) * ratio * 0.5 + 0.5);
  return static_cast<uint16_t>(d < 0.0 ? 0.0 : (d > 65535.0 ? 65535.0 : d));
}

// The turn a ram gives one ship: from the lever between its predicted centre and the contact.
double TurnImpulse(const CMobileObject& ship, const DoublePoint& contact, double ratio) {
  const AttitudeRecord* attitude = ship.GetAttitude();
  if (attitude == nullptr) return 0.0;
  const double lever = trig::Atan2(-(contact.y - attitude->newY), contact.x - attitude->newX);
  const double theta = attitude->heading * kDegreesToRadians + lever;
  if (theta > kLeverLow && theta < kLeverHigh) return 0.0;
  return -ratio * trig::Tan(theta);
}

// The bounds are truncated towards zero, so they are taken as closed: rectangles that share an
// edge may still hold hulls that overlap by less than a unit.
bool BoundsMeet(const plat::Rect& ra, const plat::Rect& rb) {
  return ra.left <= rb.right && rb.left <= ra.right && ra.top <= rb.bottom && rb.top <= ra.bottom;
}

// Clears every pair of a table of pairs (bit j of entry i) that has a slot among the given.
void ForgetPairsOf(uint64_t slots, std::array<uint64_t, CMobileContainer::kActiveSlots>& pairs) {
  for (size_t k = 0; k < pairs.size(); ++k) pairs[k] = ((slots >> k) & 1u) != 0 ? 0 : pairs[k] & ~slots;
}

int OutlineExtent(const CMobileObject& m) {
  const COutlineMgr* outline = m.GetCommittedOutline();
  if (outline == nullptr) return 1;
  const plat::Rect& b = outline->GetBounds();
  return b.width() > b.height() ? b.width() : b.height();
}

}  // namespace

bool CMobileContainer::UpdateMobiles() {
  if (entries_ == nullptr) return false;
  const uint32_t tick = SimMissionTick();
  const bool removed = UpdatePass(tick);
  if (removed || tick % 4 == 0) {
    if (SortActiveEntries()) FillActiveSet();
  }
  ResolveCollisions();
  MovementPass();
  return true;
}

bool CMobileContainer::UpdatePass(uint32_t tick) {
  // In a network game no musket ever plays: the check is done before it starts.
  bool done = SimNetworkGame();
  bool removed = false;
  for (int slot = 0; slot < kActiveSlots; ++slot) {
    CMobileArrayEntry* entry = active_[static_cast<size_t>(slot)];
    if (entry == nullptr || entry->mobile == nullptr) continue;
    CMobileObject* mobile = entry->mobile;
    if ((mobile->GetFlags() & mobileflag::kPendingRemoval) != 0) {
      Host().ReleaseImage(*mobile);
      RemoveMobile(mobile->GetId());
      removed = true;
      continue;
    }
    if (!done) {
      // The first other sailing ship in the active order, the nearest, decides the musket fire
      // of this tick. The player's ship serves only as the target of a sound here.
      const CMobileObject* player = SimPlayerMobile();
      if (player != nullptr && SimWorld() != nullptr && mobile->IsShip() && mobile != player) {
        if ((mobile->GetFlags() & mobileflag::kRemoveWhenAsleep) == 0 && entry->key < kMusketRange &&
            mobile->IsEnemy(*player) && IsMusketTick(tick))
          done = PlayEffect(kMusketEffect, mobile->GetPrecisePosition()) == 1;
        else
          done = true;
      }
    }
    mobile->Update(1);
  }
  return removed;
}

void CMobileContainer::MovementPass() {
  for (int slot = 0; slot < kActiveSlots; ++slot)
    if (CMobileObject* mobile = GetActiveMobile(slot)) mobile->Move();
}

void CMobileContainer::ResolveCollisions() {
  // Every round of contact passes in the process has a number of its own, so that no outline
  // can recall an answer from another round, another container or another game.
  static std::atomic<uint64_t> rounds{0};
  const uint64_t round = ++rounds;
  CProjectileList* projectiles = SimProjectiles();
  if (projectiles != nullptr) projectiles->UpdateGrapplingLines();
  // All three passes run every time; any one that moved something calls for another repeat.
  auto pass = [&](bool refresh) {
    bool moved = LandPass(refresh, round);
    if (projectiles != nullptr && projectiles->ApplyGrapplingLines()) moved = true;
    if (ShipPass(round)) moved = true;
    return moved;
  };
  bool moved = pass(false);
  for (int repeat = 0; moved && repeat < kMaxContactRepeats; ++repeat) moved = pass(true);
}

bool CMobileContainer::LandPass(bool refresh, uint64_t round) {
  bool contact = false;
  for (int slot = kActiveSlots - 1; slot >= 0; --slot) {
    CMobileObject* mobile = GetActiveMobile(slot);
    if (mobile == nullptr || (mobile->GetFlags() & mobileflag::kCollides) == 0) continue;
    if (refresh) mobile->RedoStep();
    COutlineMgr* trial = round != 0 ? mobile->GetTrialOutline() : nullptr;
    int32_t point = 0;
    if (trial == nullptr || !trial->RecallLandAnswer(round, point)) {
      point = mobile->FindOutlinePointOnLand();
      if (trial != nullptr) trial->NoteLandAnswer(round, point);
    }
    if (point == 0) continue;
    mobile->BounceOffLand(point - 1);
    contact = true;
  }
  return contact;
}

bool CMobileContainer::ShipPass(uint64_t round) {
  // The pairs i < j are answered in their order, and a pair whose trial bounds do not meet is
  // one the contact test rejects without a side effect: so only the pairs whose bounds meet are
  // tested, found by a sweep along x.
  //
  // What the contact test of a pair reads lies in its two slots' views: the mobile, its flags
  // and position, its trial outline (bounds and hull) and its committed one (the extent). A
  // view changes only through a contact's response, which may change any (move, remove or put
  // to sleep a mobile), or between the passes of a round; so the views are read again at the
  // start of every pass and after every response, and the pairs of a changed view are swept
  // again (the pairs whose bounds meet are kept from pass to pass of a round). Within a round, a
  // pair that found no contact finds none again while neither view has changed, and is passed
  // over.
  ShipPassState& st = shipPass_;
  if (round == 0 || st.round != round) {
    st.round = round;
    st.quiet.fill(0);
    st.views.fill({});
    st.meetsKept = false;
  }
  std::array<const plat::Rect*, kActiveSlots> bounds{};
  std::array<uint64_t, kActiveSlots>& meets = st.meets;
  // Reads every slot's view; returns the slots whose view changed, whose quiet pairs are
  // forgotten.
  auto read = [&] {
    uint64_t changed = 0;
    for (int slot = 0; slot < kActiveSlots; ++slot) {
      const CMobileObject* m = GetActiveMobile(slot);
      SlotView v{};
      if (m != nullptr) {
        const COutlineMgr* trial = m->GetTrialOutline();
        const COutlineMgr* committed = m->GetCommittedOutline();
        v = {m, trial, committed, trial != nullptr ? trial->GetPlacing() : 0, committed != nullptr ? committed->GetPlacing() : 0,
             m->GetPosition(), m->GetFlags()};
      }
      const bool collides = m != nullptr && (v.flags & mobileflag::kCollides) != 0;
      bounds[static_cast<size_t>(slot)] = collides && v.trial != nullptr ? &v.trial->GetBounds() : nullptr;
      SlotView& old = st.views[static_cast<size_t>(slot)];
      if (!(v == old)) {
        changed |= uint64_t{1} << slot;
        old = v;
      }
    }
    if (changed != 0) ForgetPairsOf(changed, st.quiet);
    return changed;
  };
  // The sweep of every slot with bounds, from the last sweep's order, which a tick hardly
  // changes (any order gives the same pairs).
  auto sweep = [&] {
    std::array<uint8_t, kActiveSlots> order{};
    int count = 0;
    for (uint8_t slot : sweepOrder_)
      if (bounds[slot] != nullptr) order[static_cast<size_t>(count++)] = slot;
    for (int k = 1; k < count; ++k) {
      const uint8_t slot = order[static_cast<size_t>(k)];
      int at = k;
      for (; at > 0 && bounds[order[static_cast<size_t>(at - 1)]]->left > bounds[slot]->left; --at)
        order[static_cast<size_t>(at)] = order[static_cast<size_t>(at - 1)];
      order[static_cast<size_t>(at)] = slot;
    }
    int rest = count;
    for (uint8_t slot : sweepOrder_)
      if (bounds[slot] == nullptr) order[static_cast<size_t>(rest++)] = slot;
    sweepOrder_ = order;
    meets.fill(0);
    for (int a = 0; a < count; ++a) {
      const uint8_t sa = order[static_cast<size_t>(a)];
      const plat::Rect& ra = *bounds[sa];
      // Past the first slot whose left edge lies right of this one's right edge, none can meet.
      for (int b = a + 1; b < count && bounds[order[static_cast<size_t>(b)]]->left <= ra.right; ++b) {
        const uint8_t sb = order[static_cast<size_t>(b)];
        if (!BoundsMeet(ra, *bounds[sb])) continue;
        meets[std::min(sa, sb)] |= uint64_t{1} << std::max(sa, sb);
      }
    }
  };
  // The pairs of the changed slots alone, against every other slot.
  auto resweep = [&](uint64_t changed) {
    ForgetPairsOf(changed, meets);
    for (uint64_t rest = changed; rest != 0; rest &= rest - 1) {
      const int c = std::countr_zero(rest);
      if (bounds[static_cast<size_t>(c)] == nullptr) continue;
      for (int k = 0; k < kActiveSlots; ++k) {
        if (k == c || bounds[static_cast<size_t>(k)] == nullptr) continue;
        if (!BoundsMeet(*bounds[static_cast<size_t>(c)], *bounds[static_cast<size_t>(k)])) continue;
        meets[static_cast<size_t>(std::min(c, k))] |= uint64_t{1} << std::max(c, k);
      }
    }
  };
  // Sweeping again the pairs of this many changed slots costs about as much as a whole sweep.
  constexpr int kMostToSweepAgain = 8;
  const uint64_t changedSinceLastPass = read();
  if (st.meetsKept && std::popcount(changedSinceLastPass) <= kMostToSweepAgain) resweep(changedSinceLastPass);
  else sweep();
  st.meetsKept = true;
  bool collided = false;
  for (int i = 0; i < kActiveSlots - 1; ++i) {
    uint64_t pending = meets[static_cast<size_t>(i)] & ~st.quiet[static_cast<size_t>(i)];
    while (pending != 0) {
      const int j = std::countr_zero(pending);
      pending &= pending - 1;
      int point = 0;
      const int contact = FindPairContact(i, j, point);
      if (contact == 0) {
        if (round != 0) st.quiet[static_cast<size_t>(i)] |= uint64_t{1} << j;
        continue;
      }
      if (RespondToContact(i, j, contact, point)) collided = true;
      const uint64_t changed = read();
      // A response moves a pair of ships; anything more may be swept whole.
      if (std::popcount(changed) <= kMostToSweepAgain) resweep(changed);
      else sweep();
      // The pairs of slot i still to come lie beyond j.
      pending = meets[static_cast<size_t>(i)] & ~st.quiet[static_cast<size_t>(i)] & ~((uint64_t{2} << j) - 1);
    }
  }
  return collided;
}

bool CMobileContainer::CollidePair(int slotA, int slotB) {
  int point = 0;
  const int contact = FindPairContact(slotA, slotB, point);
  return contact != 0 && RespondToContact(slotA, slotB, contact, point);
}

bool CMobileContainer::RespondToContact(int slotA, int slotB, int contact, int pointIndex) {
  CMobileObject* a = GetActiveMobile(slotA);
  CMobileObject* b = GetActiveMobile(slotB);
  return contact == 1 ? ApplyRam(a, b, pointIndex) : ApplyRam(b, a, pointIndex);
}

int CMobileContainer::FindPairContact(int slotA, int slotB, int& pointIndex) const {
  const CMobileObject* a = GetActiveMobile(slotA);
  const CMobileObject* b = GetActiveMobile(slotB);
  if (a == nullptr || b == nullptr || a == b) return 0;
  if ((a->GetFlags() & mobileflag::kCollides) == 0 || (b->GetFlags() & mobileflag::kCollides) == 0) return 0;
  // The cheap test first: hulls whose trial bounds do not meet cannot touch, and most pairs end
  // here. The exact test makes it too, after the range test; none of the tests changes
  // anything, so their order changes no result.
  const COutlineMgr* trialA = a->GetTrialOutline();
  const COutlineMgr* trialB = b->GetTrialOutline();
  if (trialA == nullptr || trialB == nullptr || !BoundsMeet(trialA->GetBounds(), trialB->GetBounds())) return 0;
  // Mended: the broad test took the larger bounding-rectangle height, which for hulls heading
  // east or west is only their beam, so end-on contacts were never tested. It takes the larger
  // side of either rectangle instead, which covers both hulls at any heading.
  const int extentA = OutlineExtent(*a);
  const int extentB = OutlineExtent(*b);
  const int range = extentA > extentB ? extentA : extentB;
  if (range <= 0 || !IsWithinRange(a->GetPosition(), b->GetPosition(), static_cast<uint32_t>(range))) return 0;
  return FindOutlineContact(trialA, trialB, pointIndex);
}

int CMobileContainer::FindOutlineContact(const COutlineMgr* a, const COutlineMgr* b, int& pointIndex) const {
  if (a == nullptr || b == nullptr || !BoundsMeet(a->GetBounds(), b->GetBounds())) return 0;
  const CPolygon2D& hullA = a->GetHullPolygon();
  const CPolygon2D& hullB = b->GetHullPolygon();
  for (uint32_t i = 0; i < hullA.GetCount(); ++i) {
    if (!hullB.ContainsPoint(hullA.GetPoint(i))) continue;
    pointIndex = static_cast<int>(i);
    return 1;
  }
  for (uint32_t i = 0; i < hullB.GetCount(); ++i) {
    if (!hullA.ContainsPoint(hullB.GetPoint(i))) continue;
    pointIndex = static_cast<int>(i);
    return 2;
  }
  return 0;
}

void CMobileContainer::ClassifyContact(int& sectionA, int& sectionB, const DoublePoint& contact,
                                       const COutlineMgr& outlineB, int pointIndex) const {
  sectionA = pointIndex >= 0 && pointIndex < COutlineMgr::kHullPointCount ? kPointSection[pointIndex] : 0;
  const int found = outlineB.FindSectionContaining(contact);
  sectionB = found >= 0 ? found : kNoSection;
}

bool CMobileContainer::ApplyRam(CMobileObject* a, CMobileObject* b, int pointIndex) {
  if (!a->IsShip() || !b->IsShip()) {
    if (HandleBoatContact(a, b, 0)) return false;
  }
  const COutlineMgr* outlineA = a->GetTrialOutline();
  const COutlineMgr* outlineB = b->GetTrialOutline();
  KinematicsRecord* ka = a->GetKinematics();
  KinematicsRecord* kb = b->GetKinematics();
  if (outlineA == nullptr || outlineB == nullptr || ka == nullptr || kb == nullptr) return false;
  const DoublePoint contact = outlineA->GetHullPolygon().GetPoint(static_cast<uint32_t>(pointIndex));
  int sectionA = 0;
  int sectionB = 0;
  ClassifyContact(sectionA, sectionB, contact, *outlineB, pointIndex);
  // The case counts bows: 0 bow to bow, 1 a bow into a side, 2 a bow into a stern, 3 no bow.
  // (The original also swapped the two sections it then damaged, so that each ship took the
  // other's section; mended: each ship takes its own.)
  int first = sectionA;
  int second = sectionB;
  if (first != 0 && second == 0) {
    second = first;
    first = 0;
  }
  int contactCase = 3;
  if (first == 0 && second == 0) contactCase = 0;
  else if (first == 0) contactCase = second != 7 ? 1 : 2;

  if (ka->collisionCountdown == 0) {
    ka->collisionCountdown = kCollisionSoundTicks;
    PlayEffect(kShipCollisionEffect, a->GetPrecisePosition());
  }

  const double massA = GetClassMass(a->GetClassCode());
  const double massB = GetClassMass(b->GetClassCode());
  const double ratioBA = (massB + kSimTolerance) / massA;
  const double ratioAB = (massA + kSimTolerance) / massB;
  const C2dVector va = ka->velocity;
  const C2dVector vb = kb->velocity;
  const uint16_t damageA = RamDamage(Length(vb), ratioBA);
  // Mended: a contact point in none of B's section polygons (the polygon test's edge cases)
  // damages nothing of B, instead of a ninth section that does not exist.
  const uint16_t damageB = sectionB == kNoSection ? 0 : RamDamage(Length(va), ratioAB);

  const DoublePoint pa = a->GetPrecisePosition();
  const DoublePoint pb = b->GetPrecisePosition();
  C2dVector n(pb.x - pa.x, pb.y - pa.y);
  n.NormalizeAndScale(1.0);
  C2dVector newA;
  C2dVector newB;
  switch (contactCase) {
    case 0:
      newA = Sum(Scaled(vb, ratioBA), Scaled(n, -0.1));
      newB = Sum(Scaled(va, ratioAB), Scaled(n, 0.1));
      break;
    case 1:
    case 2:
      // The ship whose point went in stops dead; the other takes both ships' momentum.
      newA = C2dVector(0.0, 0.0);
      newB = Scaled(Sum(va, vb), ratioAB);
      break;
    default:
      newA = Sum(Scaled(vb, ratioBA), Scaled(n, -0.5));
      newB = Sum(Scaled(va, ratioAB), Scaled(n, 0.5));
      break;
  }
  const double turnA = TurnImpulse(*a, contact, ratioBA);
  const double turnB = TurnImpulse(*b, contact, ratioAB);
  a->ApplyCollision(b->GetId(), turnA, newA, damageA, sectionA);
  b->ApplyCollision(a->GetId(), turnB, newB, damageB, sectionB);
  a->RedoStep();
  b->RedoStep();
  return true;
}

bool CMobileContainer::HandleBoatContact(CMobileObject* a, CMobileObject* b, int /*unused*/) {
  const bool canoeA = a->GetClassCode() == kClassCanoe;
  const bool canoeB = b->GetClassCode() == kClassCanoe;
  if (canoeA && canoeB) return true;
  if (canoeA || canoeB) {
    CMobileObject* canoe = canoeA ? a : b;
    CMobileObject* ship = canoeA ? b : a;
    if ((canoe->GetFlags() & mobileflag::kPendingRemoval) != 0) return true;  // it is leaving already
    CCrewMobileObject* crew = ship->GetCrew();
    const bool repelled = crew != nullptr && crew->GetJobFraction(kJobMarines) >= kMarinesRepelShare;
    if (SimPlayerMobile() == ship) {
      Host().PlaySound({"Sounds\\Men_Dying.wav"});
      Host().ShowStatusMessage(repelled ? "Captain, our marines have repulsed the savages with nominal casualties."
                                        : "Captain, the savages have boarded our ship and killed three men!",
                               32);
    }
    // The canoe's side of the ship's axis from stern to bow.
    const DoublePoint bow = ship->GetHullPointExact(0);
    const DoublePoint stern = ship->GetHullPointExact(5);
    const DoublePoint c = canoe->GetPrecisePosition();
    const double cross = (bow.x - stern.x) * (c.y - stern.y) - (bow.y - stern.y) * (c.x - stern.x);
    const int32_t side = cross <= 0.0 ? 1 : 0;
    const uint32_t men = repelled ? 1 : 3;
    // Kept quirk: the raid names jobs, which the crew reads as its own numbering of locations.
    uint32_t job = SimMissionTick() % kRaidJobs;
    for (uint32_t tries = 0; crew != nullptr && tries < kRaidJobs; ++tries, job = (job + 1) % kRaidJobs)
      if (crew->TakeMen(static_cast<int32_t>(job), men, side, kNoMobile)) break;
    canoe->SetFlags(mobileflag::kPendingRemoval);
    return true;
  }
  const bool launchA = a->GetClassCode() == kClassLaunch;
  const bool launchB = b->GetClassCode() == kClassLaunch;
  if (launchA && launchB) return true;
  if (!launchA && !launchB) return false;
  CMobileObject* boat = launchA ? a : b;
  CMobileObject* other = launchA ? b : a;
  CLaunch* launch = boat->AsLaunch();
  if (launch != nullptr && launch->IsOutboundFrom(other)) return true;

  // The other mobile picks the launch up, cargo and all.
  std::string text = "Sir, we picked up ";
  const bool viewed = Host().ViewedMobileId() == other->GetId();
  std::string* report = viewed ? &text : nullptr;
  if (CCargo* cargo = boat->GetCargo()) {
    if (launch != nullptr) {
      cargo->AddGold(launch->tradeGold, nullptr);
      launch->tradeGold = 0;
    }
    CMobileWithSails* ship = other->IsShip() ? other->AsSailingShip() : nullptr;
    if (ship != nullptr) {
      ship->TakeCargo(*cargo, report);
    } else if (CCargo* own = other->GetCargo()) {
      own->AddGold(cargo->GetGold(), report);
      cargo->SetGold(0);
      for (int list = 0; list < CCargo::kLists; ++list) own->AddToList(list, cargo->GetList(list), report);
    }
    // Mended: the boat's goods are the taker's now; left in the boat, a ship's launch would bring
    // them aboard its own ship again.
    cargo->Empty();
  }
  if (viewed) Host().ShowStatusMessage(text, 32);
  const uint16_t boatId = boat->GetId();
  if (launch != nullptr) {
    if (launch->Lose(other->GetId(), false)) delete launch;
  } else {
    DeleteMobile(boatId);  // a boat that is no launch of a ship is nobody's once picked up
  }
  const DoublePoint at = other->GetPrecisePosition();
  Host().PlaySound({"Sounds\\Interface\\Icon_Pursor.wav", &at});
  return true;
}
