// The loot screen of a captured ship.
#include "windows/LootDialog.h"

#include <algorithm>
#include <string>

#include "base/Nations.h"
#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "platform/DeviceContext.h"
#include "sim/CrewMobileObject.h"
#include "sim/MobileWithSails.h"

namespace {

// Lets the player shift goods and men between the holds of two ships and then turns the result
// into game messages. SetUp records both ships and fills their sides, and MoveGoods decides which
// of the four grids may take each box. These moves stay on the screen until CompleteDeal sums the
// two offer grids into a plan, has it checked against both ships and posts it as orders. The ships
// are remembered by id and looked up again when needed, so code here must cope with either being
// gone.
constexpr plat::Rect kLootedNameBox{330, 11, 500, 117};
constexpr plat::Rect kOwnNameBox{137, 11, 307, 117};
constexpr plat::ColorRef kNameColour = plat::rgb(192, 191, 31);
constexpr const char* kLootedCaption = "Looted Ship";
// The flag strip has no flag for the nations from this one on.
constexpr int32_t kFirstNationWithoutFlag = 13;

constexpr uint32_t kSailorsKind = 28;
constexpr uint32_t kLandLubbersKind = 29;
bool IsPeopleKind(uint32_t kind) { return kind == kSailorsKind || kind == kLandLubbersKind; }

}  // namespace

CDlgLoot::CDlgLoot(CGame& game) : CDlgTrade(game, 6, 7) {}

bool CDlgLoot::OnInitDialog() {
  CDlgTrade::OnInitDialog();
  // Looting is always possible: the Deal button stays live for the life of the screen.
  DealButton().enable(true);
  LoadDealPictures(true);
  SetDealButtonMode(kDealLoot);
  LoadPicture("Ship\\LootingShip.bmp");
  return true;
}

CMobileObject* CDlgLoot::LootedShip() const {
  return lootedShipId_ == kNoShip ? nullptr : game_.GetMobileById(lootedShipId_);
}

// Null when the looted ship can no longer be found, so a caller must test the result.
const CCargo* CDlgLoot::GetPartnerCargo() const {
  const CMobileObject* looted = LootedShip();
  return looted != nullptr ? looted->GetCargo() : nullptr;
}

// A null ship leaves its stored id unchanged and its flag undrawn.
void CDlgLoot::SetUp(CMobileWithSails* looter, CMobileObject* looted) {
  if (looter != nullptr) playerShipId_ = looter->GetId();
  if (looted != nullptr) {
    lootedShipId_ = looted->GetId();
    partnerCapacity_ = GetCargoCapacity(static_cast<uint32_t>(looted->GetClassCode())) & 0xFFFFu;
    const CCrewMobileObject* crew = looted->GetCrew();
    // A looted ship without a crew shows 0 men and room for 0.
    FillPartnerSide(crew != nullptr ? crew->GetMen() : 0, crew != nullptr ? crew->GetCapacity() : 0);
  }
  SetUpPlayerSide(nullptr);
  SetPartnerTips("Loot ", "Complete looting", "Cash on looted ship", "Total of goods and cash from the other ship");
  if (looter != nullptr) DrawFlag(looter->GetNation(), 128, 128);
  if (looted != nullptr && looted->GetNation() < kFirstNationWithoutFlag) DrawFlag(looted->GetNation(), 464, 128);
  PaintAll();
}

void CDlgLoot::PaintDialog(plat::DeviceContext& dc) {
  // The base paints first, so that the two captions land on top of its picture.
  CDlgTrade::PaintDialog(dc);
  DrawCaption(dc, kLootedCaption, kLootedNameBox, true, kNameColour);
  const CMobileObject* own = PlayerShip();
  if (const CMobileWithSails* sails = own != nullptr ? own->AsSailingShip() : nullptr)
    DrawCaption(dc, sails->GetShipName(), kOwnNameBox, false, plat::rgb(0, 0, 0));
}

// Adds the box to the grid that the mode names, or returns false with no grid changed. Goods
// already offered count against the receiving ship: with a capacity of 40, 30 units aboard and 9
// taken still admit a box, 30 and 10 do not.
bool CDlgLoot::MoveGoods(int32_t mode, const CSupplyBox& unit) {
  const uint32_t cat = unit.category;
  const CWndTSupplys& playerHold = GetGrid(kPlayerHold);
  const CWndTSupplys& left = GetGrid(kPlayerOffer);
  const CWndTSupplys& lootedHold = GetGrid(kPartnerHold);
  const CWndTSupplys& taken = GetGrid(kPartnerOffer);
  // Widened before multiplying, so a large box cannot wrap round and pass the crew test.
  const uint64_t men = uint64_t{unit.contents} * unit.count;
  bool room = false;
  Grid destination = kPlayerOffer;
  switch (mode) {
    case 0:
      // Men left on the looted ship take its cells like goods.
      room = left.GetListCategoryUnits(cat) < left.GetCapacity() &&
             uint64_t{lootedHold.GetCargoCategoryUnits(cat)} + left.GetListCategoryUnits(cat) < GetPartnerCapacity();
      destination = kPlayerOffer;
      break;
    case 1:
      room = uint64_t{taken.GetListCategoryUnits(cat)} + playerHold.GetCargoCategoryUnits(cat) < GetPlayerCapacity();
      destination = kPlayerHold;
      break;
    case 6:
      // Men taken join the crew: its room limits them, not the cells.
      if (taken.GetListCategoryUnits(cat) >= taken.GetCapacity()) room = false;
      else if (IsPeopleKind(unit.kind))
        room = uint64_t{taken.GetCrewInGrid()} + playerHold.CrewAboard() + men <= playerHold.CrewLimit();
      else
        room = uint64_t{playerHold.GetCargoCategoryUnits(cat)} + taken.GetListCategoryUnits(cat) < GetPlayerCapacity();
      destination = kPartnerOffer;
      break;
    case 7:
      room = uint64_t{left.GetListCategoryUnits(cat)} + lootedHold.GetCargoCategoryUnits(cat) < GetPartnerCapacity();
      destination = kPartnerHold;
      break;
    default: return false;
  }
  if (!room) return false;
  GetGrid(destination).AddBox(unit);
  return true;
}

// Boxes of one kind add up, so 3 and 4 crates give 7; kinds that are not goods stay out of the
// plan.
loot::Plan CDlgLoot::Proposal() const {
  loot::Plan plan;
  plan.looted = lootedShipId_;
  for (const bool toLooted : {false, true}) {
    for (const CSupplyBox& box : GetGrid(toLooted ? kPlayerOffer : kPartnerOffer).Shown().GetBoxes()) {
      if (IsGoodsKind(box.kind)) (toLooted ? plan.left : plan.taken)[box.kind] += box.count;
    }
  }
  return plan;
}

void CDlgLoot::CompleteDeal() {
  refusal_.clear();
  CMobileObject* own = PlayerShip();
  CMobileWithSails* looter = own != nullptr ? own->AsSailingShip() : nullptr;
  CMobileObject* looted = LootedShip();
  const loot::Plan plan = Proposal();
  // A missing looter is refused here, which is why the code after the refusal test can use the
  // pointer unchecked.
  const loot::Refusal refusal =
      looter != nullptr ? loot::Check(*looter, looted, plan) : loot::Refusal::kGone;
  if (refusal != loot::Refusal::kNone) {
    // Nothing of the screen's moves is kept.
    RefuseDeal(loot::RefusalText(refusal));
    return;
  }
  const uint16_t id = looter->GetId();
  game_.PostGameMessage(CVM_LootBegin(id, lootedShipId_));
  // A message's crates of one kind travel in one byte.
  constexpr uint32_t kMostCratesPerMessage = 255;
  for (const bool toLooted : {false, true}) {
    const auto& counts = toLooted ? plan.left : plan.taken;
    for (uint32_t kind = 0; kind < counts.size(); ++kind) {
      // Splits a large count over several messages: 600 crates go out as 255, 255 and 90, and a
      // count of 0 posts nothing.
      for (uint32_t rest = counts[kind]; rest != 0;) {
        const uint32_t crates = std::min(rest, kMostCratesPerMessage);
        rest -= crates;
        const words::LootCrates order{static_cast<uint8_t>(kind), static_cast<uint8_t>(crates), toLooted};
        game_.PostGameMessage(CVM_LootCrates(id, words::EncodeLootCrates(order)));
      }
    }
  }
  // Posted last, so the crate orders, taken before left, stand between the begin and complete
  // messages.
  game_.PostGameMessage(CVM_LootComplete(id, lootedShipId_));
}
