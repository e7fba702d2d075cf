// A sailing ship's launch orders: the plan of a trade trip, the trips to a port and to another
// ship, the marines' assault and the recall.
#include <algorithm>
#include <cstdint>
#include <string>

#include "sim/Behavior.h"
#include "sim/Cargo.h"
#include "sim/CrewWithSails.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/SimContext.h"
#include "sim/SimHost.h"

namespace {

constexpr const char* kWaitText = CLaunch::kAwayText;
constexpr const char* kWaitForText = "Sorry Captain, we have to wait for ";
constexpr const char* kTheirLaunchText = "their launch to return.";
constexpr const char* kOurLaunchText = "our launch to return.";
constexpr const char* kUnwillingText = "Sorry Captain, they don't seem to want to trade with us.";
constexpr const char* kNoMarinesText = "Sir, we need to put men in marines to launch an assault.";
constexpr const char* kNoTargetVoice = "Sounds\\Anglish Dialog\\Sorry_captain1.wav";

// The planned crates of the launch, taken from the hold crate by crate, as many as the hold has
// and the launch has room for; a crate that finds no room stays in the hold.
CSupplyBoxList LoadFromHold(CCargo& hold, const CSupplyBoxList& plan) {
  CCargo load(static_cast<uint8_t>(GetCargoCapacity(kClassLaunch)));
  for (const CSupplyBox& wanted : plan.GetBoxes()) {
    CSupplyBoxList& list = hold.GetList(static_cast<int>(wanted.ListIndex()));
    for (uint32_t n = 0; n < wanted.count; ++n) {
      CSupplyBox crate;
      if (!list.TakeOneOfKind(wanted.kind, crate)) break;
      if (load.AddItem(crate) == 0) {
        list.Add(crate, hold.GetCapacity());
        break;
      }
    }
  }
  CSupplyBoxList goods;
  for (int i = 0; i < CCargo::kLists; ++i) goods.AddAll(load.GetList(i), 0);
  return goods;
}

uint32_t TakeGold(CCargo& hold, uint32_t wanted) {
  const uint32_t gold = std::min(wanted, hold.GetGold());
  hold.SetGold(hold.GetGold() - gold);
  return gold;
}

// The ship heaves to for the trip. Mended: the furl order is carried out at once on every peer,
// in place of a furling message each peer's handler would post again.
void HeaveTo(CMobileWithSails& ship) {
  if (auto* crew = dynamic_cast<CCrewWithSails*>(ship.GetCrew())) crew->SetFurlingLevel(0);
}

// The midpoint of two ships, across the east-west seam the shorter way, truncated.
IntPoint Midpoint(const IntPoint& a, const IntPoint& b) {
  const C2dVector d = GetWrappedDelta(b.x - a.x, b.y - a.y);
  int32_t x = a.x + static_cast<int32_t>(d.x / 2.0);
  const int32_t width = SimWorldWidth();
  if (width > 0) x = ((x % width) + width) % width;
  return {x, a.y + static_cast<int32_t>(d.y / 2.0)};
}

}  // namespace

void CMobileWithSails::PlanLaunchCargo(uint32_t kind, uint16_t crates, bool toReceive) {
  if (launch_ == nullptr || launch_->IsAway() || crates == 0 || !IsGoodsKind(kind)) return;
  // A plan holds whole crates; their worth is the hold's, or the port's, when they change hands.
  (toReceive ? launch_->goodsToReceive : launch_->cargoPlan).Add(CSupplyBox(kind, 0.0f, 0, crates), 0);
}

void CMobileWithSails::PlanLaunchGold(uint32_t gold) {
  if (launch_ == nullptr || launch_->IsAway()) return;
  launch_->goldPlan = gold;
}

void CMobileWithSails::ClearLaunchPlan() {
  if (launch_ == nullptr || launch_->IsAway()) return;
  launch_->cargoPlan.RemoveAll();
  launch_->goodsToReceive.RemoveAll();
  launch_->goldPlan = 0;
}

void CMobileWithSails::SendLaunchToPort(CPort* port) {
  if (launch_ == nullptr) return;
  const bool players = this == SimPlayerMobile();
  if (launch_->IsAway()) {
    if (players) Host().ShowStatusMessage(kWaitText, kStatusTextBase);
    return;
  }
  CCargo* hold = GetCargo();
  if (port == nullptr || hold == nullptr) {
    ClearLaunchPlan();
    return;
  }
  HeaveTo(*this);
  const CSupplyBoxList goods = LoadFromHold(*hold, launch_->cargoPlan);
  const uint32_t gold = TakeGold(*hold, launch_->goldPlan);
  launch_->cargoPlan.RemoveAll();
  launch_->goldPlan = 0;
  launch_->SendToPort(port, gold, goods);
}

void CMobileWithSails::SendLaunchToShip(CMobileWithSails* other, bool missionLoaded, bool missionTradingShip) {
  CLaunch* theirs = other != nullptr ? other->GetLaunch() : nullptr;
  if (launch_ == nullptr || theirs == nullptr || other == this) return;
  const bool players = this == SimPlayerMobile();
  if (launch_->IsAway() || theirs->IsAway()) {
    if (players)
      Host().ShowStatusMessage(std::string(kWaitForText) + (launch_->IsAway() ? kOurLaunchText : kTheirLaunchText),
                               kStatusTextBase);
    if (!launch_->IsAway()) ClearLaunchPlan();
    return;
  }
  const CBehavior* behaviour = other->GetBehavior();
  const bool willing = missionLoaded && (missionTradingShip || (behaviour != nullptr && behaviour->IsTradeWilling()));
  CCargo* ownHold = GetCargo();
  CCargo* theirHold = other->GetCargo();
  if (!willing || ownHold == nullptr || theirHold == nullptr) {
    if (players) Host().ShowStatusMessage(kUnwillingText, kStatusTextBase);
    ClearLaunchPlan();
    other->ClearLaunchPlan();
    return;
  }
  HeaveTo(*this);
  SetTradeStopped(true);
  HeaveTo(*other);
  other->SetTradeStopped(true);
  const CSupplyBoxList ownGoods = LoadFromHold(*ownHold, launch_->cargoPlan);
  const CSupplyBoxList theirGoods = LoadFromHold(*theirHold, theirs->cargoPlan);
  const uint32_t ownGold = TakeGold(*ownHold, launch_->goldPlan);
  const uint32_t theirGold = TakeGold(*theirHold, theirs->goldPlan);
  for (CLaunch* launch : {launch_.get(), theirs}) {
    launch->cargoPlan.RemoveAll();
    launch->goldPlan = 0;
  }
  launch_->goodsToReceive = theirGoods;
  theirs->goodsToReceive = ownGoods;
  const IntPoint meeting = Midpoint(GetPosition(), other->GetPosition());
  launch_->SendToTradeMeeting(meeting, ownGold, ownGoods);
  theirs->SendToTradeMeeting(meeting, theirGold, theirGoods);
  launch_->SetPartnerLaunch(theirs->GetId());
  theirs->SetPartnerLaunch(launch_->GetId());
}

void CMobileWithSails::LaunchMarineAssault(CPort* target) {
  if (launch_ == nullptr) return;
  const bool players = this == SimPlayerMobile();
  if (launch_->IsAway()) {
    if (players) Host().ShowStatusMessage(kWaitText, kStatusTextBase);
    return;
  }
  if (target == nullptr) {
    if (players) Host().PlaySound({kNoTargetVoice});
    return;
  }
  auto* crew = dynamic_cast<CCrewWithSails*>(GetCrew());
  if (crew == nullptr || crew->GetMenOnJob(kJobMarines) == 0) {
    if (players) Host().ShowStatusMessage(kNoMarinesText, kStatusTextBase);
    return;
  }
  // Mended: the marines' target goes to 0 at once on every peer, in place of a job message each
  // peer's handler would post again.
  crew->SetJobTarget(kJobMarines, 0.0);
  const MarineParty party = crew->TakeMarinesForLaunch();
  // Made safe: a boat carries at most 255 marines; any more stay aboard, idle.
  const uint32_t men = std::min<uint32_t>(party.men, CMarineParty::kMostMen);
  if (party.men > men) crew->AddMen(party.men - men);
  launch_->SendMarines(target, static_cast<uint8_t>(men), static_cast<int32_t>(party.level));
}

void CMobileWithSails::RecallLaunch() {
  if (launch_ != nullptr) launch_->Recall();
}
