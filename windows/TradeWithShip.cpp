// The trade screen between the player's ship and another ship at sea.
#include "windows/TradeWithShip.h"

#include <cstdint>
#include <limits>
#include <string>

#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "platform/DeviceContext.h"
#include "sim/CrewMobileObject.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"

namespace {

// Runs a trade between two ships at sea. SetUp, called once the window exists, keeps the two
// ships' ids, and painting and the deal look the ships up again through them, so no pointer to a
// ship is held from one call to the next. Goods are valued at the port nearest the player.
// CompleteDeal checks both sides, posts the load and the gold of both launches, and ends with the
// one order that sends the player's launch to the other.
constexpr plat::Rect kOtherNameBox{330, 11, 500, 117};
constexpr plat::Rect kOwnNameBox{137, 11, 307, 117};
constexpr plat::ColorRef kNameColour = plat::rgb(192, 191, 31);
constexpr const char* kGoneText = "Sorry sir, it looks like they are no longer able to trade.";
constexpr const char* kLaunchAwayText = "Sorry Captain, we have to wait for the launches to return.";
constexpr const char* kTooMuchText = "Sorry sir, the launches cannot carry all of that in one trip.";
constexpr const char* kNoGoldText = "Sorry sir, the gold of the deal is no longer aboard.";

// The port the goods are valued at: the nearest to the ship. Made safe: the choice among the
// ports in view was a draw from the lock-step random table, which a dialog open on one peer alone
// would move out of step, and a land without ports divided by zero; a land without ports gives
// no prices.
const CPort* NearestPort(const CLand* land, const CMobileObject& ship) {
  const CPort* nearest = nullptr;
  int64_t best = std::numeric_limits<int64_t>::max();
  for (uint32_t i = 0; land != nullptr && i < land->GetPortCount(); ++i) {
    const CPort* port = land->GetPort(i);
    if (port == nullptr) continue;
    const int64_t dx = port->GetDockPoint().x - ship.GetPosition().x;
    const int64_t dy = port->GetDockPoint().y - ship.GetPosition().y;
    // Squared distances are compared, which gives the same order as true ones without a root: a
    // dock 3 across and 4 down scores 25. At equal distance the port with the lower index stays,
    // because the test is strict.
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = port;
    }
  }
  return nearest;
}

}  // namespace

CDlgTradeWithShip::CDlgTradeWithShip(CGame& game) : CDlgTrade(game, 4, 5) {}

bool CDlgTradeWithShip::OnInitDialog() {
  CDlgTrade::OnInitDialog();
  LoadPicture("Port\\Trade\\BkgrndTradeShipToShip.bmp");
  LoadDealPictures(false);
  DealButton().enable(false);
  SetDealButtonMode(kDealDisabled);
  return true;
}

// Gives null until SetUp has stored an id; callers also allow for a ship that can no longer be
// found.
CMobileObject* CDlgTradeWithShip::PartnerShip() const {
  return partnerShipId_ == kNoShip ? nullptr : game_.GetShipById(partnerShipId_);
}

const CCargo* CDlgTradeWithShip::GetPartnerCargo() const {
  const CMobileObject* ship = PartnerShip();
  return ship != nullptr ? ship->GetCargo() : nullptr;
}

// A missing launch or mother ship leaves that side's id and flag unset, and on the partner's side
// also the capacity and the goods. A partner without a crew counts as zero men with room for none.
// The partner's id is stored before its side is filled, because GetPartnerCargo finds the hold
// through it.
void CDlgTradeWithShip::SetUp(CLaunch* own, CLaunch* other) {
  const CMobileWithSails* mine = own != nullptr ? own->GetMotherShip() : nullptr;
  const CMobileWithSails* theirs = other != nullptr ? other->GetMotherShip() : nullptr;
  if (theirs != nullptr) partnerShipId_ = theirs->GetId();
  if (mine != nullptr) playerShipId_ = mine->GetId();
  if (theirs != nullptr) {
    partnerCapacity_ = GetCargoCapacity(static_cast<uint32_t>(theirs->GetClassCode()));
    const CCrewMobileObject* crew = theirs->GetCrew();
    FillPartnerSide(crew != nullptr ? crew->GetMen() : 0, crew != nullptr ? crew->GetCapacity() : 0);
  }
  SetUpPlayerSide(mine != nullptr ? NearestPort(game_.Land(), *mine) : nullptr);
  SetPartnerTips("Ship's ", "Buy, Sell or Trade", "Cash other ship will pay for your offered goods",
                 "Total of goods and cash from the other ship");
  if (mine != nullptr) DrawFlag(mine->GetNation(), 128, 128);
  if (theirs != nullptr) DrawFlag(theirs->GetNation(), 464, 128);
  PaintAll();
}

void CDlgTradeWithShip::PaintDialog(plat::DeviceContext& dc) {
  CDlgTrade::PaintDialog(dc);
  const CMobileObject* other = PartnerShip();
  if (const CMobileWithSails* sails = other != nullptr ? other->AsSailingShip() : nullptr)
    DrawCaption(dc, sails->GetShipName(), kOtherNameBox, true, kNameColour);
  const CMobileObject* own = PlayerShip();
  if (const CMobileWithSails* sails = own != nullptr ? own->AsSailingShip() : nullptr)
    DrawCaption(dc, sails->GetShipName(), kOwnNameBox, false, plat::rgb(0, 0, 0));
}

void CDlgTradeWithShip::CompleteDeal() {
  // Cleared first because its content decides below whether the deal is posted: a refusal left
  // from an earlier try would stop a good one. The check relies on RefuseDeal leaving its text
  // here.
  refusal_.clear();
  CMobileObject* own = PlayerShip();
  CMobileObject* other = PartnerShip();
  CMobileWithSails* mine = own != nullptr ? own->AsSailingShip() : nullptr;
  CMobileWithSails* theirs = other != nullptr ? other->AsSailingShip() : nullptr;
  if (mine == nullptr || theirs == nullptr || mine->GetCargo() == nullptr || theirs->GetCargo() == nullptr ||
      mine->GetLaunch() == nullptr || theirs->GetLaunch() == nullptr) {
    RefuseDeal(kGoneText);
    return;
  }
  const CSupplyBoxList& given = GetGrid(kPlayerOffer).Shown();
  const CSupplyBoxList& taken = GetGrid(kPartnerOffer).Shown();
  // Whole or not at all: both launches home, each load within a launch, each purse aboard.
  if (mine->GetLaunch()->IsAway() || theirs->GetLaunch()->IsAway()) RefuseDeal(kLaunchAwayText);
  else if (!LaunchCanCarry(given) || !LaunchCanCarry(taken)) RefuseDeal(kTooMuchText);
  else if (PlayerPays() > mine->GetCargo()->GetGold() || PartnerPays() > theirs->GetCargo()->GetGold())
    RefuseDeal(kNoGoldText);
  if (!refusal_.empty()) return;
  // Both plans carry false: each launch takes its own ship's goods out, and what one side receives
  // is the other's load. The gold of both is posted even when it is zero, and the order to meet
  // comes last, when both launches have their plans.
  PostCargoPlan(mine->GetId(), given, false);
  PostCargoPlan(theirs->GetId(), taken, false);
  game_.PostGameMessage(CVM_LaunchGold(mine->GetId(), PlayerPays()));
  game_.PostGameMessage(CVM_LaunchGold(theirs->GetId(), PartnerPays()));
  game_.PostGameMessage(CVM_LaunchToShip(mine->GetId(), theirs->GetId()));
}
