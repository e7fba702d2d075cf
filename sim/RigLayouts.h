// The rig layouts: for every nation and class the 22 places of the ship's plan, bow to stern,
// that say where its chasers, carronades, grappling turret and masts stand.
#pragma once

#include <array>
#include <cstdint>

#include "base/Nations.h"

// What stands at one place of the plan. The simulation reads the first five; the others are
// places that only the ship panel and the 3-D models have a use for.
enum RigEntryKind : uint8_t {
  kRigCarronade = 0,
  kRigForeChaser = 1,
  kRigAftChaser = 2,
  kRigGrappling = 3,
  kRigMast = 4,
  kRigFiller = 5,
  kRigLaunch = 6,
  kRigWheel = 7,
  kRigShotType = 8,
  kRigFiringPattern = 9,
  kRigCaptain = 10,
  kRigEmptyGunPlace = 255,
};

// One place of a plan: a kind and four parameters. A gun place (kinds 0..2) and the grappling
// place give the gun's size (kRigNoGun: the slot pair stays empty), its gun type, the shot type
// it starts with and the hull group it sits in; the other kinds carry no parameters.
struct RigEntry {
  static constexpr uint32_t kRigNoGun = 0xFFFFFFFFu;

  uint8_t kind = kRigEmptyGunPlace;
  uint32_t size = 0;
  uint32_t gunType = 0;
  uint32_t shotType = 0;
  uint32_t group = 0;
};

constexpr int kRigEntries = 22;
constexpr int kRigLayoutCount = 23;
constexpr int kRigNations = nations::kCount;
// Class codes 0..9 have a layout: the sailing ships and the launch.
constexpr int kRigClasses = 10;
using RigLayout = std::array<RigEntry, kRigEntries>;

// The layout number of a nation 0..13 and class code 0..9; -1 for any other pair.
int32_t GetRigLayoutNumber(int32_t nation, int32_t classCode);
// The layout of a nation and class; null where GetRigLayoutNumber gives -1.
const RigLayout* FindRigLayout(int32_t nation, int32_t classCode);
// Layout 0..22 (any other number gives layout 22, the plan of a ship without guns).
const RigLayout& GetRigLayout(int32_t number);

// The ship panel's row kind of a place: the same plan read by the panel, whose numbers differ
// from ours for the mast, the filler and the launch.
uint8_t PanelRowKindOf(uint8_t rigKind);

// The masts of a plan, bow to stern: each carries the sail of the 3-D model part
// (place index + 63) x 2. At most three are taken; a fourth mast place carries no sail.
struct RigMasts {
  uint32_t count = 0;
  std::array<uint32_t, 3> groups{};
};
RigMasts CollectMasts(const RigLayout& layout);
// The first grappling place of a plan, null when it has none. The grappling icon takes two
// places; one turret serves both.
const RigEntry* FindGrapplingEntry(const RigLayout& layout);
