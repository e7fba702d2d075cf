// The rig layouts: for every nation and class the 22 places of the ship's plan, bow to stern,
// that say where its chasers, carronades, grappling turret and masts stand.
#include "sim/RigLayouts.h"

#include <cstddef>

namespace {

// Our own table: the original's layouts are model data that we do not have. The places follow
// the ship panel's plans row for row (so that the panel and the 3-D models can share them), and
// the k-th place of a gun kind holds the same slot pair as the panel's k-th row of that kind:
// fore chasers 120 + 2k, carronades 124 + 2k, aft chasers 140 + 2k.
constexpr uint8_t C = kRigCarronade;
constexpr uint8_t F = kRigForeChaser;
constexpr uint8_t A = kRigAftChaser;
constexpr uint8_t G = kRigGrappling;
constexpr uint8_t M = kRigMast;
constexpr uint8_t f = kRigFiller;
constexpr uint8_t L = kRigLaunch;
constexpr uint8_t W = kRigWheel;
constexpr uint8_t S = kRigShotType;
constexpr uint8_t P = kRigFiringPattern;
constexpr uint8_t K = kRigCaptain;
constexpr uint8_t E = kRigEmptyGunPlace;

constexpr uint32_t kNone = RigEntry::kRigNoGun;

// A plan and the sizes of its guns (ours): the heavier ships mount heavier carronades (sizes 2
// and 3 exist), chasers (sizes 0..2) and turrets; merchants carry no guns.
struct PlanSpec {
  std::array<uint8_t, kRigEntries> kinds;
  uint32_t carronadeSize;
  uint32_t chaserSize;
  uint32_t turretSize;
};

constexpr std::array<PlanSpec, kRigLayoutCount> kPlans = {{
    {{F, F, C, f, C, L, S, P, f, G, G, M, M, M, C, C, K, K, f, W, C, A}, 3, 2, 2},  // 0: 120-gunner
    {{F, F, C, f, C, L, S, P, f, G, G, M, M, M, C, C, K, K, f, W, C, A}, 3, 2, 2},  // 1: 100-gunner
    {{F, C, f, C, L, S, P, f, G, G, M, M, M, C, C, K, K, f, C, W, C, A}, 3, 2, 2},  // 2: 74-gunner
    {{F, C, f, C, L, S, P, f, G, G, C, M, M, M, C, K, K, f, C, W, C, A}, 2, 1, 1},  // 3..5: 38-gunners
    {{F, C, f, C, L, S, P, C, G, G, C, M, M, M, C, K, K, f, C, W, C, A}, 2, 1, 1},
    {{F, C, C, C, L, S, P, C, G, G, C, M, M, M, C, K, K, C, C, W, C, A}, 2, 1, 1},
    {{F, C, f, L, C, C, S, P, f, G, G, M, M, M, f, C, C, K, K, W, A, A}, 2, 1, 1},  // 6..9: 18-gunners
    {{F, C, C, L, C, f, C, S, P, G, G, M, M, M, C, C, f, K, K, W, A, A}, 2, 1, 1},
    {{F, C, C, L, C, C, C, S, P, G, G, M, M, M, f, C, C, K, K, W, A, A}, 2, 1, 1},
    {{F, C, C, L, C, C, C, S, P, G, G, M, M, M, C, C, C, K, K, W, A, A}, 2, 1, 1},
    {{F, C, C, S, P, f, C, C, L, G, G, C, f, M, M, M, f, K, K, W, A, A}, 2, 0, 1},  // 10..12: 12-gunners
    {{F, C, C, S, P, C, L, G, G, C, f, C, M, M, M, C, C, K, K, W, A, A}, 2, 0, 1},
    {{F, C, C, S, P, C, C, C, L, G, G, C, M, M, M, C, C, K, K, W, A, A}, 2, 0, 1},
    {{F, C, S, P, C, f, C, L, C, M, M, M, f, G, G, C, f, K, K, W, A, A}, 2, 0, 1},  // 13, 14: 10-gunners
    {{F, C, S, P, C, f, C, L, C, M, M, M, C, G, G, C, f, K, K, W, A, A}, 2, 0, 1},
    {{E, C, f, C, C, L, E, C, f, C, M, M, M, C, f, C, K, K, f, W, C, E}, kNone, kNone, kNone},  // 15..17: large merchants
    {{E, C, f, C, C, L, E, C, C, E, M, M, M, C, f, C, K, K, f, W, C, E}, kNone, kNone, kNone},
    {{E, C, E, C, C, L, E, C, f, C, M, M, M, C, E, C, K, K, f, W, C, E}, kNone, kNone, kNone},
    {{E, C, E, C, C, f, E, L, C, C, f, M, M, M, C, C, f, K, K, W, C, E}, kNone, kNone, kNone},  // 18..21: small merchants
    {{E, C, E, C, C, f, E, L, C, C, E, M, M, M, C, C, f, K, K, W, C, E}, kNone, kNone, kNone},
    {{E, C, E, C, C, C, E, L, C, C, f, M, M, M, E, C, E, K, K, W, C, E}, kNone, kNone, kNone},
    {{E, C, E, C, C, E, E, L, C, C, E, M, M, M, C, C, E, K, K, W, C, E}, kNone, kNone, kNone},
    {{E, E, E, E, E, E, E, E, E, M, M, M, K, K, W, E, E, E, E, E, E, E}, kNone, kNone, kNone},  // 22: launch
}};

// Layout numbers by nation for class codes 0..8 (the panel's index); class 9 uses layout 22.
constexpr std::array<std::array<uint8_t, kRigClasses>, kRigNations> kLayoutIndex = {{
    {0, 1, 2, 3, 6, 10, 13, 15, 18, 22},  // nation 0
    {0, 1, 2, 3, 6, 10, 14, 16, 18, 22},  // 1
    {0, 1, 2, 3, 6, 10, 13, 15, 18, 22},  // 2
    {0, 1, 2, 3, 6, 10, 14, 16, 18, 22},  // 3
    {0, 1, 2, 3, 8, 11, 13, 15, 18, 22},  // 4
    {0, 1, 2, 4, 8, 11, 13, 15, 20, 22},  // 5
    {0, 1, 2, 5, 9, 12, 13, 15, 21, 22},  // 6
    {0, 1, 2, 5, 9, 12, 13, 15, 21, 22},  // 7
    {0, 1, 2, 4, 7, 10, 13, 17, 19, 22},  // 8
    {0, 1, 2, 3, 6, 10, 14, 16, 18, 22},  // 9
    {0, 1, 2, 3, 6, 10, 13, 15, 18, 22},  // 10
    {0, 1, 2, 3, 8, 11, 13, 15, 18, 22},  // 11
    {0, 1, 2, 3, 6, 10, 13, 15, 18, 22},  // 12
    {0, 1, 2, 3, 6, 10, 13, 15, 18, 22},  // 13
}};

// The slot pairs of each gun kind: 8 carronade pairs (124..139), 2 fore (120..123) and 2 aft
// chaser pairs (140..143). A place past them has no slot: it stays empty.
constexpr uint32_t kCarronadePairs = 8;
constexpr uint32_t kChaserPairs = 2;
// The port hull section (odd; the starboard twin takes the next) of the k-th carronade, by the
// hull position of its slot (2, 4, 6, 9, 12, 15, 17, 19).
constexpr std::array<uint32_t, kCarronadePairs> kCarronadeGroups = {1, 1, 1, 3, 3, 5, 5, 5};
constexpr uint32_t kBowGroup = 0;
constexpr uint32_t kSternGroup = 7;
constexpr uint32_t kTurretType = 4;
constexpr uint32_t kHookShot = 3;

// The port hull section of a place, as the panel's side rows give it.
constexpr uint32_t PortSectionOfPlace(int place) { return place <= 7 ? 1 : place <= 13 ? 3 : 5; }

constexpr RigLayout BuildLayout(const PlanSpec& plan) {
  RigLayout layout{};
  uint32_t carronades = 0;
  uint32_t fore = 0;
  uint32_t aft = 0;
  for (int i = 0; i < kRigEntries; ++i) {
    RigEntry& e = layout[static_cast<size_t>(i)];
    e.kind = plan.kinds[static_cast<size_t>(i)];
    switch (e.kind) {
      case kRigCarronade: {
        const uint32_t k = carronades++;
        e.size = k < kCarronadePairs ? plan.carronadeSize : kNone;
        e.gunType = 1;
        e.group = kCarronadeGroups[k < kCarronadePairs ? k : kCarronadePairs - 1];
        break;
      }
      case kRigForeChaser:
        e.size = fore++ < kChaserPairs ? plan.chaserSize : kNone;
        e.gunType = 2;
        e.group = kBowGroup;
        break;
      case kRigAftChaser:
        e.size = aft++ < kChaserPairs ? plan.chaserSize : kNone;
        e.gunType = 3;
        e.group = kSternGroup;
        break;
      case kRigGrappling:
        e.size = plan.turretSize;
        e.gunType = kTurretType;
        e.shotType = kHookShot;
        e.group = PortSectionOfPlace(i);
        break;
      default: break;
    }
  }
  return layout;
}

constexpr std::array<RigLayout, kRigLayoutCount> BuildLayouts() {
  std::array<RigLayout, kRigLayoutCount> layouts{};
  for (size_t n = 0; n < layouts.size(); ++n) layouts[n] = BuildLayout(kPlans[n]);
  return layouts;
}

constexpr std::array<RigLayout, kRigLayoutCount> kLayouts = BuildLayouts();
constexpr int32_t kNoGunsLayout = kRigLayoutCount - 1;

}  // namespace

int32_t GetRigLayoutNumber(int32_t nation, int32_t classCode) {
  if (nation < 0 || nation >= kRigNations || classCode < 0 || classCode >= kRigClasses) return -1;
  return kLayoutIndex[static_cast<size_t>(nation)][static_cast<size_t>(classCode)];
}

const RigLayout* FindRigLayout(int32_t nation, int32_t classCode) {
  const int32_t number = GetRigLayoutNumber(nation, classCode);
  return number < 0 ? nullptr : &kLayouts[static_cast<size_t>(number)];
}

const RigLayout& GetRigLayout(int32_t number) {
  if (number < 0 || number >= kRigLayoutCount) number = kNoGunsLayout;
  return kLayouts[static_cast<size_t>(number)];
}

uint8_t PanelRowKindOf(uint8_t rigKind) {
  switch (rigKind) {
    case kRigMast: return 6;
    case kRigFiller: return 4;
    case kRigLaunch: return 5;
    default: return rigKind;
  }
}

RigMasts CollectMasts(const RigLayout& layout) {
  RigMasts masts;
  for (size_t i = 0; i < layout.size() && masts.count < masts.groups.size(); ++i)
    if (layout[i].kind == kRigMast) masts.groups[masts.count++] = (static_cast<uint32_t>(i) + 63) * 2;
  return masts;
}

const RigEntry* FindGrapplingEntry(const RigLayout& layout) {
  for (const RigEntry& e : layout)
    if (e.kind == kRigGrappling) return &e;
  return nullptr;
}
