// A launch at a port's dock: its trading visit, the marines it lands, their assault on the
// garrison tick by tick, and the port's capture.
#include <algorithm>
#include <cstdint>
#include <string>

#include "sim/Launch.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "sim/SimHost.h"

namespace {

// A trading launch stays this many ticks at the dock.
constexpr uint16_t kDockingTicks = 64;
// The marines that go ashore from a launch as it lands.
constexpr uint8_t kLandingParty = 2;
// The musket volley of the assault, at the dock.
constexpr uint32_t kVolleyEffect = 18;
// The men beyond a captured port's room become cargo: kind 29 in crates of up to 20, three
// quarters of them (the rest are lost, as the rules say).
constexpr uint32_t kMenKind = 29;
constexpr uint32_t kMenPerCrate = 20;
constexpr uint16_t kMostMen = 32767;
constexpr const char* kFallenText = "Our men have fallen captain. The port remains in enemy hands!";
constexpr const char* kTakenText = "The city is ours, Captain.  Your marines shall stay to rebuild the garrison.";
constexpr const char* kCheering = "Sounds\\Men_Cheering.wav";

int16_t ToAmount(uint32_t men) { return static_cast<int16_t>(std::min<uint32_t>(men, kMostMen)); }

}  // namespace

CLaunch* CPort::DockedLaunch() const {
  if (dockedLaunchId_ == 0xFFFF) return nullptr;
  CMobileContainer* container = SimContainer();
  CMobileObject* found = container != nullptr ? container->GetMobile(dockedLaunchId_) : nullptr;
  CLaunch* launch = found != nullptr ? found->AsLaunch() : nullptr;
  // Only the launch still at this dock: one recalled and sent out again is on another trip.
  return launch != nullptr && launch->GetLaunchState() == kLaunchDocked && launch->GetDestination() == this ? launch
                                                                                                             : nullptr;
}

void CPort::ReceiveLaunch(CLaunch& launch) {
  // Mended: the dock holds one launch. One that came before is sent home first; it stayed docked
  // for good once the newcomer took its place in the countdown.
  if (CLaunch* earlier = DockedLaunch(); earlier != nullptr && earlier != &launch) earlier->ReturnToShip();
  dockedLaunchId_ = launch.GetId();
  if (launch.marines != 0) LandMarines(launch);
  else TradeWith(launch);
}

void CPort::TradeWith(CLaunch& launch) {
  marinesLanded_ = 0;
  launchCountdown_ = kDockingTicks;
  CCargo* hold = launch.GetCargo();
  if (hold == nullptr) return;
  // The launch's purse, and what the port pays for the goods it is brought: its buying prices.
  uint64_t credit = hold->GetGold();
  cargo_->AddGold(hold->GetGold(), nullptr);
  hold->SetGold(0);
  for (int list = 0; list < CCargo::kLists; ++list) {
    for (const CSupplyBox& box : hold->GetList(list).GetBoxes())
      credit += static_cast<uint64_t>(std::max(GetBuyingPrice(box.kind), 0)) * box.count;
    cargo_->AddToList(list, hold->GetList(list), nullptr);
  }
  hold->Empty();
  // The goods the launch came for, crate by crate at the selling price while the credit covers
  // it and the port has them. A crate the launch has no room for stays in the port.
  for (const CSupplyBox& wanted : launch.goodsToReceive.GetBoxes()) {
    const auto price = static_cast<uint64_t>(std::max(GetSellingPrice(wanted.kind), 0));
    CSupplyBoxList& stock = cargo_->GetList(static_cast<int>(wanted.ListIndex()));
    for (uint32_t n = 0; n < wanted.count && credit >= price; ++n) {
      CSupplyBox crate;
      if (!stock.TakeOneOfKind(wanted.kind, crate)) break;
      if (hold->AddItem(crate) == 0) {
        stock.Add(crate, cargo_->GetCapacity());
        break;
      }
      credit -= price;
    }
  }
  launch.goodsToReceive.RemoveAll();
  // The change goes back with the launch, as far as the port's purse holds it: no gold is made.
  const auto change = static_cast<uint32_t>(std::min<uint64_t>(credit, cargo_->GetGold()));
  cargo_->SetGold(cargo_->GetGold() - change);
  hold->AddGold(change, nullptr);
}

void CPort::LandMarines(CLaunch& launch) {
  flag_ = 1;
  marinesLanded_ = 1;
  CMarineParty* boat = launch.GetMarineParty();
  int32_t level = CMarineParty::kNoLevel;
  if (boat != nullptr) {
    boat->Lose();
    boat->Lose();
    level = boat->GetLevel();
  }
  // Kept quirk: two men land whatever the boat held.
  const CMobileObject* owner = launch.GetMotherShip();
  parties_.push_back(std::make_unique<CMarineParty>(owner != nullptr ? owner->GetId() : kNoMobile,
                                                    owner != nullptr ? owner->GetNation() : launch.GetNation(),
                                                    kLandingParty, level));
  if (CMobileContainer* container = SimContainer())
    container->PlayEffect(kVolleyEffect, {static_cast<double>(dockX_), static_cast<double>(dockY_)});
}

void CPort::ResolveAssault() {
  const uint32_t t = SimMissionTick();
  const bool volley = t % ((t & 7u) + 2u) == 0;
  uint32_t losses = 0;
  CMobileContainer* container = SimContainer();
  for (size_t i = 0; i < parties_.size();) {
    CMarineParty& party = *parties_[i];
    if (marinesLanded_ != 0) ReinforceParty(party);
    if (party.GetOwnerNation() == nation_) {
      ++i;
      continue;
    }
    if (volley && container != nullptr)
      container->PlayEffect(kVolleyEffect, {static_cast<double>(dockX_), static_cast<double>(dockY_)});
    losses += party.Strikes();
    party.Lose();
    if (party.GetCount() != 0) {
      ++i;
      continue;
    }
    Host().ShowStatusMessage(kFallenText, kStatusTextBase);
    parties_.erase(parties_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (losses == 0) return;
  ApplyAssaultLosses(losses);
  if (GetGarrisonNow() == 0) Capture();
}

void CPort::ReinforceParty(CMarineParty& party) {
  CLaunch* launch = DockedLaunch();
  if (launch == nullptr) {
    dockedLaunchId_ = 0xFFFF;
    return;
  }
  CMarineParty* boat = launch->GetMarineParty();
  // Kept quirk: a boat that holds one man or none still puts one ashore.
  if (boat != nullptr && boat->GetCount() > 1) {
    party.Gain();
    boat->Lose();
  }
  party.Gain();
  if (boat != nullptr) boat->Lose();
  if (boat == nullptr || boat->GetCount() == 0) {
    launch->ReturnToShip();
    dockedLaunchId_ = 0xFFFF;
  }
}

void CPort::ApplyAssaultLosses(uint32_t losses) {
  const uint32_t counted = CountedBuildings();
  if (buildings_.empty()) return;
  int64_t pick = -1;
  bool tie = false;
  for (uint32_t i = counted; i-- > 0;) {
    const CPortBuilding& b = *buildings_[i];
    if (pick >= 0 && b.kind == buildings_[static_cast<size_t>(pick)]->kind) tie = true;
    if (b.garrison > 0 && (pick < 0 || b.kind > buildings_[static_cast<size_t>(pick)]->kind)) {
      pick = i;
      tie = false;
    }
  }
  if (pick >= 0 && tie) {
    const int32_t kind = buildings_[static_cast<size_t>(pick)]->kind;
    for (uint32_t i = counted; i-- > 0;) {
      const CPortBuilding& b = *buildings_[i];
      if (b.kind == kind && b.garrison > buildings_[static_cast<size_t>(pick)]->garrison) pick = i;
    }
  }
  if (pick < 0) pick = 0;
  CPortBuilding& target = *buildings_[static_cast<size_t>(pick)];
  const bool hadMen = target.garrison > 0;
  auto amount = static_cast<int16_t>(-ToAmount(losses));
  // Mended, as for shots: only a garrison that falls to 0 counts as emptied.
  if (target.AdjustGarrison(amount) && hadMen) CreditEmptiedGarrison(kNoMobile);
}

void CPort::Capture() {
  if (parties_.empty()) return;
  std::unique_ptr<CMarineParty> head = std::move(parties_.front());
  parties_.erase(parties_.begin());
  uint32_t survivors = head->GetCount();
  if (CLaunch* launch = DockedLaunch()) {
    int32_t level = 0;
    survivors += launch->TakeMarines(level);
    launch->ReturnToShip();
  }
  dockedLaunchId_ = 0xFFFF;
  const CMobileContainer* container = SimContainer();
  const CMobileObject* owner = container != nullptr ? container->GetMobile(head->GetOwnerId()) : nullptr;
  if (owner != nullptr && SimWorld() != nullptr) {
    // As for emptied garrisons: in a network game the captor's own slot is credited, when it is
    // a player's ship, whatever the local player; in single player the player counts every
    // hostile port taken.
    const CMobileObject* player = SimPlayerMobile();
    uint32_t slot = 0;
    const bool credited = SimNetworkGame() ? CreditedPlayerSlot(owner->GetId(), slot) && IsHostileTo(owner->GetNation())
                                           : player != nullptr && IsHostileTo(player->GetNation());
    if (credited) Host().AddToPlayerTally(slot, PlayerTally::kPortsOccupied);
    if (player != nullptr) {
      Host().ShowStatusMessage(kTakenText, kStatusTextBase);
      Host().PlaySound({kCheering});
    }
  }
  // Mended: marines whose ship has left the world take the port for their nation all the same
  // (the nation they landed for).
  nation_ = head->GetOwnerNation();
  head.reset();
  const uint32_t n = CountedBuildings();
  if (survivors == 0 || n == 0) return;
  const uint32_t t = SimMissionTick();
  uint32_t excess = 0;
  auto garrison = [&](uint32_t index, uint32_t men) {
    if (men == 0) return;
    int16_t amount = ToAmount(men);
    buildings_[index]->AdjustGarrison(amount);
    excess += static_cast<uint32_t>(std::max<int16_t>(amount, 0));
  };
  garrison(t % n, survivors % n);
  for (uint32_t i = 0; i < n; ++i) garrison(i, survivors / n);
  const uint32_t men = excess * 3 / 4;
  if (men / kMenPerCrate != 0)
    cargo_->AddItem(CSupplyBox(kMenKind, 0.0f, kMenPerCrate, static_cast<uint16_t>(men / kMenPerCrate)));
  if (men % kMenPerCrate != 0) cargo_->AddItem(CSupplyBox(kMenKind, 0.0f, static_cast<uint16_t>(men % kMenPerCrate), 1));
}
