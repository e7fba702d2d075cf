// The trade screen of the player's launch at a port.
#include "windows/TradeWithPort.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/Nations.h"
#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/Mission.h"
#include "core/TradeRules.h"
#include "platform/DeviceContext.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/World.h"

namespace {

// Runs the trade screen between the player's ship and a port, from laying out the controls to
// sending the launch. SetUp comes after OnInitDialog has made the controls; it keeps the port and
// the player ship's id, which painting, the buttons and the deal then read. The rumour panel takes
// the place of the two offer grids, and one flag decides which of them shows. A deal moves no
// cargo here: CompleteDeal checks it as a whole, then posts the messages that plan and send the
// launch.
constexpr const char* kTradeFolder = "Port\\Trade\\";
constexpr plat::Rect kShipYardRect{513, 0, 640, 128};
constexpr plat::Rect kRumourButtonRect{512, 128, 640, 192};
constexpr plat::Rect kRumourTextRect{184, 136, 456, 392};
constexpr plat::Rect kPortNameBox{330, 11, 500, 117};
constexpr plat::Rect kShipNameBox{137, 11, 307, 117};
constexpr plat::ColorRef kNameColour = plat::rgb(192, 191, 31);
constexpr plat::ColorRef kRumourColour = plat::rgb(255, 255, 31);
constexpr uint32_t kFriendly = 1;

constexpr const char* kNoRumourText =
    "Testing port rumours to see if they work. hopefully if this formats right and everybody is happy with it, we "
    "can put it in and put another one to rest.\n";
constexpr const char* kTooMuchText = "Sorry sir, the launch cannot carry all of that in one trip.";
constexpr const char* kTooDearText = "Sorry sir, we have not the gold to pay the port's price for all of that.";
}  // namespace

CDlgTradeWithPort::CDlgTradeWithPort(CGame& game) : CDlgTrade(game, 2, 3) {}

bool CDlgTradeWithPort::OnInitDialog() {
  CDlgTrade::OnInitDialog();
  LoadPicture(std::string(kTradeFolder) + "BkgrndTrade.bmp");
  const std::string folder = DataFolder() + kTradeFolder;
  shipYard_.Create(*this, kShipYardRect, kControlShipYard);
  SetButtonPictures(shipYard_, folder + "ButShipYard.bmp", folder + "ButShipYardFoc.bmp", folder + "ButShipYardDep.bmp");
  rumour_.Create(*this, kRumourButtonRect, kControlRumour);
  SetButtonPictures(rumour_, folder + "ButRumour.bmp", folder + "ButRumourFoc.bmp", folder + "ButRumourDep.bmp");
  rumourText_.Create(*this, kRumourTextRect, kControlRumourText);
  rumourText_.show(false);
  rumourBackdrop_.Create(static_cast<uint32_t>(kRumourTextRect.width()), kRumourTextRect.height());
  // The loaded picture is local and gone when the method returns, so its pixels are copied into
  // the member that the text control is attached to. The copy is cut to the smaller of the two
  // sizes; the member measures 272 by 256, from 456 - 184 and 392 - 136.
  CDib backdrop;
  if (backdrop.LoadFromBaggage(folder + "RumourBackdrop.bmp", false) && backdrop.bits() != nullptr)
    backdrop.CopyTo(rumourBackdrop_, std::min<uint32_t>(backdrop.width(), rumourBackdrop_.width()),
                    std::min<uint32_t>(backdrop.rows(), rumourBackdrop_.rows()), 0, 0, 0, 0);
  rumourText_.Attach(&rumourBackdrop_, {0, 0, kRumourTextRect.width(), kRumourTextRect.height()}, kRumourColour,
                     CStaticNoFlicker::kLeft);
  LoadDealPictures(false);
  DealButton().enable(false);
  SetDealButtonMode(kDealDisabled);
  return true;
}

// Either pointer may be null: what needs it is then left out, and the ship-yard stays closed. The
// rumour is chosen once here, so the text stays the same while the screen is open although the
// mission's tick moves on.
void CDlgTradeWithPort::SetUp(CPort* port, CLaunch* launch) {
  CMobileWithSails* mother = launch != nullptr ? launch->GetMotherShip() : nullptr;
  if (mother != nullptr) playerShipId_ = mother->GetId();
  port_ = port;
  if (port != nullptr) portName_ = port->GetName();
  SetUpPlayerSide(port);
  SetPartnerTips("Port's ", "Buy, Sell or Trade", "Cash port will pay for your offered goods",
                 "Total of goods and cash from the Port");
  std::string rumour = GetPortRumour();
  if (rumour.empty()) rumour = kNoRumourText;
  rumourText_.SetText(rumour);
  // The nationality picture goes in before the flags: it may cover everything from (320,0) to
  // (640,480), and the port's flag at (464,128) lies inside that.
  if (port != nullptr) DrawNationality(game_, DataFolder(), port->GetNation(), DrawingPicture());
  if (mother != nullptr) DrawFlag(mother->GetNation(), 128, 128);
  if (port != nullptr) DrawFlag(port->GetNation(), 464, 128);
  FillPartnerSide(0, kNoCrewLimit);
  const CWorld* world = game_.World();
  // Needs the port, the mother ship and the world as well as the right relation; with one of them
  // missing the button is disabled.
  const bool friendly = port != nullptr && mother != nullptr && world != nullptr &&
                        world->GetRelation(port->GetNation(), mother->GetNation()) == kFriendly;
  ToolTip().AddTool(shipYard_, friendly ? "Upgrade ship at friendly ShipYard" : "ShipYard not available at neutral ports");
  shipYard_.enable(friendly);
  if (!friendly) shipYard_.SetState(CPictureButton::kDisabled);
  PaintAll();
}

const CCargo* CDlgTradeWithPort::GetPartnerCargo() const { return port_ != nullptr ? &port_->GetCargo() : nullptr; }

std::string CDlgTradeWithPort::GetPortRumour() const {
  if (port_ == nullptr) return {};
  // The port's own text, which a mission may give it, is its special rumour and always told.
  if (!port_->GetText().empty()) return port_->GetText();
  if (port_->GetRumours().empty()) return {};
  // Made safe: the choice was a draw from the lock-step random table, which a dialog open on
  // one peer alone would move out of step; the mission's tick count chooses instead.
  const CMission* mission = game_.Mission();
  // The low eight bits of the tick count choose: tick 300 gives 44, and with five rumours 44 % 5
  // picks index 4. The list was found not empty above, so the remainder has a divisor.
  const uint32_t ticks = mission != nullptr ? mission->tickCounter : 0;
  return port_->GetRumours()[(ticks & 255u) % port_->GetRumours().size()];
}

// Builds the file name from the nation and the tick, then copies at most 320 by 480 pixels. At
// tick 7 nation 0 gets the suffix _1 (7 % 3), nations 6, 7 and 10 also get _1 (7 % 2), and the
// others have no suffix. An invalid nation is turned away before it can index the name table, and
// a picture that fails to load leaves the target as it was.
void CDlgTradeWithPort::DrawNationality(const CGame& game, const std::string& dataFolder, int32_t nation, CDib& into) {
  if (!nations::IsNation(nation)) return;
  const CMission* mission = game.Mission();
  const uint32_t ticks = mission != nullptr ? mission->tickCounter : 0;
  const char* name = nations::kTable[static_cast<size_t>(nation)].name;
  char path[256];
  if (nation == 0) std::snprintf(path, sizeof path, "Port\\Nationalities\\%s_%u.BMP", name, ticks % 3);
  else if (nation == 6 || nation == 7 || nation == 10)
    std::snprintf(path, sizeof path, "Port\\Nationalities\\%s_%u.BMP", name, ticks % 2);
  else std::snprintf(path, sizeof path, "Port\\Nationalities\\%s.BMP", name);
  CDib picture;
  if (!picture.LoadFromBaggage(dataFolder + path, false) || picture.bits() == nullptr) return;
  picture.CopyTo(into, std::min<uint32_t>(picture.width(), 320), std::min<uint32_t>(picture.rows(), 480), 0, 0, 320, 0);
}

void CDlgTradeWithPort::PaintDialog(plat::DeviceContext& dc) {
  CDlgTrade::PaintDialog(dc);
  if (game_.Mission() != nullptr) DrawCaption(dc, portName_, kPortNameBox, true, kNameColour);
  const CMobileObject* ship = PlayerShip();
  if (const CMobileWithSails* sails = ship != nullptr ? ship->AsSailingShip() : nullptr)
    DrawCaption(dc, sails->GetShipName(), kShipNameBox, false, plat::rgb(0, 0, 0));
  // A port with a special rumour tells it as soon as the screen is first painted.
  if (rumourCheckPending_ && port_ != nullptr && !port_->GetText().empty()) {
    // Cleared before OnRumour, which calls PaintAll: a paint that came back here with the flag
    // still set would toggle the rumour away again.
    rumourCheckPending_ = false;
    rumour_.SetState(rumourShown_ ? CPictureButton::kNormal : CPictureButton::kDisabled);
    OnRumour();
  }
}

// One call shows the rumour in place of both offer grids, the next brings the grids back. At the
// hidden port that second call also leaves the screen, so Leave comes last, after the work on the
// controls.
void CDlgTradeWithPort::OnRumour() {
  PlayClickSound(false);
  rumourShown_ = !rumourShown_;
  GetGrid(kPlayerOffer).SetSuppressPaint(rumourShown_);
  GetGrid(kPartnerOffer).SetSuppressPaint(rumourShown_);
  GetGrid(kPlayerOffer).show(!rumourShown_);
  GetGrid(kPartnerOffer).show(!rumourShown_);
  rumourText_.show(rumourShown_);
  if (rumourShown_) rumourText_.bringToTop();
  PaintAll();
  // The hidden port's rumour read, the trade is over.
  if (!rumourShown_ && traderules::IsHiddenPort(game_.Mission(), portName_)) Leave();
}

void CDlgTradeWithPort::OnShipYard() {
  PlayClickSound(shipYard_.GetState());
  // The offers are cleared and the balance reset before the ship-yard opens, so no half-made deal
  // stays behind. This happens even when the ship has no launch and the ship-yard is not opened.
  GetGrid(kPlayerOffer).MoveAll();
  GetGrid(kPartnerOffer).MoveAll();
  ResetBalance();
  CMobileObject* ship = PlayerShip();
  CMobileWithSails* sails = ship != nullptr ? ship->AsSailingShip() : nullptr;
  if (sails != nullptr && sails->GetLaunch() != nullptr) game_.OpenShipYard(sails->GetLaunch(), port_);
}

void CDlgTradeWithPort::OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) {
  using Event = CPictureButton::Event;
  if (&button != &shipYard_ && &button != &rumour_) {
    CDlgTrade::OnButtonEvent(button, event, x, y);
    return;
  }
  if (event == Event::MouseMove) {
    TrackButtonHover(button, x, y);
  } else if (event == Event::MouseDown) {
    // The toggle comes with a later event, so rumourShown_ still holds the old value and the
    // button already takes the look of the coming state.
    if (&button == &shipYard_) button.SetState(CPictureButton::kPressed);
    else button.SetState(rumourShown_ ? CPictureButton::kNormal : CPictureButton::kDisabled);
  } else if (&button == &shipYard_) {
    OnShipYard();
  } else {
    OnRumour();
  }
}

void CDlgTradeWithPort::CompleteDeal() {
  refusal_.clear();
  CMobileObject* ship = PlayerShip();
  CMobileWithSails* sails = ship != nullptr ? ship->AsSailingShip() : nullptr;
  CLaunch* launch = sails != nullptr ? sails->GetLaunch() : nullptr;
  const CCargo* hold = GetPlayerCargo();
  const uint32_t portIndex = PortIndexOf(port_);
  // The launch gone, or the port: nothing is proposed.
  if (launch == nullptr || hold == nullptr || portIndex == words::kNoPortTarget) return;
  const CSupplyBoxList& given = GetGrid(kPlayerOffer).Shown();
  const CSupplyBoxList& taken = GetGrid(kPartnerOffer).Shown();
  // The deal is made whole or not at all: the launch must be home, carry each list of both
  // loads, and bring the gold the port's own settlement asks (it buys at its buying prices and
  // sells at its selling prices, and hands back the change).
  if (launch->IsAway()) refusal_ = CLaunch::kAwayText;
  if (refusal_.empty() && (!LaunchCanCarry(given) || !LaunchCanCarry(taken))) refusal_ = kTooMuchText;
  // Ten boxes given at a buying price of 5 make a credit of 50, and four taken at a selling price
  // of 20 cost 80, so the launch must bring 30 gold, or what PlayerPays asks if that is more.
  // Negative prices count as zero, the sums are 64 bits wide, and the comparison before the
  // subtraction keeps the unsigned result from wrapping.
  uint64_t credit = 0;
  uint64_t price = 0;
  for (const CSupplyBox& box : given.GetBoxes())
    credit += static_cast<uint64_t>(std::max(port_->GetBuyingPrice(box.kind), 0)) * box.count;
  for (const CSupplyBox& box : taken.GetBoxes())
    price += static_cast<uint64_t>(std::max(port_->GetSellingPrice(box.kind), 0)) * box.count;
  const uint64_t gold = std::max<uint64_t>(PlayerPays(), price > credit ? price - credit : 0);
  if (refusal_.empty() && gold > hold->GetGold()) refusal_ = kTooDearText;
  if (!refusal_.empty()) {
    RefuseDeal(std::string(refusal_));
    return;
  }
  const uint16_t id = sails->GetId();
  // Both loads and the gold are posted before the order to sail, so the plan is complete when the
  // launch is sent. The flag is false for the goods going out and true for those to bring back.
  PostCargoPlan(id, given, false);
  PostCargoPlan(id, taken, true);
  game_.PostGameMessage(CVM_LaunchGold(id, static_cast<uint32_t>(gold)));
  game_.PostGameMessage(CVM_LaunchToPort(id, portIndex));
}
