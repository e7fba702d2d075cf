// A loot carried out on every peer: checked whole on copies of the two holds, then made.
#include "core/LootOrders.h"

#include <algorithm>
#include <limits>

#include "sim/Cargo.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"

namespace loot {

namespace {

constexpr uint32_t kSailorsKind = 28;
constexpr uint32_t kLandLubbersKind = 29;
bool IsPeopleKind(uint32_t kind) { return kind == kSailorsKind || kind == kLandLubbersKind; }

constexpr uint8_t kTakenMark = mobileflag::kRemoveWhenAsleep;

bool IsTaken(const CMobileObject& mobile) { return (mobile.GetFlags() & kTakenMark) != 0; }

// Crates by kind from a hold, each from the first box of its kind, into a cargo of no limit;
// false when the hold has too few of a kind.
bool TakeCrates(CCargo& from, const std::array<uint32_t, kLastGoodsKind + 1>& counts, CCargo& into) {
  for (uint32_t kind = 0; kind < counts.size(); ++kind) {
    CSupplyBoxList& list = from.GetList(static_cast<int>(ListOfCategory(CategoryOfKind(kind))));
    for (uint32_t n = 0; n < counts[kind]; ++n) {
      CSupplyBox crate;
      if (!list.TakeOneOfKind(kind, crate) || into.AddItem(crate) != 1) return false;
    }
  }
  return true;
}

// The men of the sailors' and land lubbers' crates of a cargo.
uint64_t MenIn(const CCargo& cargo) {
  uint64_t men = 0;
  for (int list = 0; list < CCargo::kLists; ++list)
    for (const CSupplyBox& box : cargo.GetList(list).GetBoxes())
      if (IsPeopleKind(box.kind)) men += uint64_t{box.contents} * box.count;
  return men;
}

// Whether every crate of a cargo goes into a hold within its capacity, people's crates left out
// when they join a crew instead.
bool Fits(CCargo hold, const CCargo& goods, bool peopleJoinCrew) {
  for (int list = 0; list < CCargo::kLists; ++list) {
    for (const CSupplyBox& box : goods.GetList(list).GetBoxes()) {
      if (peopleJoinCrew && IsPeopleKind(box.kind)) continue;
      if (hold.GetList(list).Add(box, hold.GetCapacity()) != box.count) return false;
    }
  }
  return true;
}

// The loot as it would be made, on copies: what is taken and what is left, or why it cannot be.
Refusal DryRun(const CMobileWithSails& looter, const CMobileObject* looted, const Plan& plan, CCargo& taken,
               CCargo& left) {
  if (!CanLoot(&looter, looted) || looted->GetId() != plan.looted) return Refusal::kGone;
  const CCargo* own = looter.GetCargo();
  const CCargo* theirs = looted->GetCargo();
  CCargo ownCopy = *own;
  CCargo theirCopy = *theirs;
  if (!TakeCrates(theirCopy, plan.taken, taken) || !TakeCrates(ownCopy, plan.left, left)) return Refusal::kGoodsGone;
  if (!Fits(ownCopy, taken, true) || !Fits(theirCopy, left, false)) return Refusal::kNoRoom;
  const uint64_t men = MenIn(taken);
  if (men != 0) {
    const CCrewMobileObject* crew = looter.GetCrew();
    if (crew == nullptr || uint64_t{crew->GetMen()} + men > crew->GetCapacity()) return Refusal::kNoCrewRoom;
  }
  if (uint64_t{own->GetGold()} + theirs->GetGold() > std::numeric_limits<uint32_t>::max()) return Refusal::kPurseFull;
  return Refusal::kNone;
}

}  // namespace

bool CanLoot(const CMobileWithSails* looter, const CMobileObject* looted) {
  return looter != nullptr && looted != nullptr && looted != looter && looter->GetCargo() != nullptr &&
         looted->GetCargo() != nullptr && IsTaken(*looted);
}

void Plan::Add(const words::LootCrates& crates) {
  if (!IsGoodsKind(crates.kind)) return;
  uint32_t& count = (crates.toLooted ? left : taken)[crates.kind];
  count = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{count} + crates.crates, std::numeric_limits<uint32_t>::max()));
}

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone: return "";
    case Refusal::kGone: return "Sorry sir, it looks like we are too late.";
    case Refusal::kGoodsGone: return "Sorry sir, some of that is no longer aboard.";
    case Refusal::kNoRoom: return "Sorry sir, there is no room in the hold for all of that.";
    case Refusal::kNoCrewRoom: return "Sorry sir, we have no room aboard for so many men.";
    case Refusal::kPurseFull: return "Sorry sir, our purse cannot hold all of that gold.";
  }
  return "";
}

Refusal Check(const CMobileWithSails& looter, const CMobileObject* looted, const Plan& plan) {
  CCargo taken(0);
  CCargo left(0);
  return DryRun(looter, looted, plan, taken, left);
}

Refusal Apply(CMobileWithSails& looter, CMobileObject* looted, const Plan& plan) {
  if (const Refusal refusal = Check(looter, looted, plan); refusal != Refusal::kNone) return refusal;
  CCargo& own = *looter.GetCargo();
  CCargo& theirs = *looted->GetCargo();
  CCargo taken(0);
  CCargo left(0);
  // The check ran the same steps on copies: every crate is there and finds its room.
  TakeCrates(theirs, plan.taken, taken);
  TakeCrates(own, plan.left, left);
  // The men join the crew, the goods the hold.
  looter.TakeCargo(taken, nullptr);
  for (int list = 0; list < CCargo::kLists; ++list) theirs.AddAll(left.GetList(list));
  own.AddGold(theirs.GetGold(), nullptr);
  theirs.SetGold(0);
  return Refusal::kNone;
}

}  // namespace loot
