// The resource panel's ship and port pages: a clicked (or grappled) ship's or port's picture and
// figures, and the captain's actions against it. Every action goes as a game message, or opens
// a dialog that sends one; the page decides only which of its buttons are live.
#include <cmath>
#include <string>

#include "audio/Sound.h"
#include "base/Nations.h"
#include "base/VeyraMessage.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "graphics/ShipModel.h"
#include "graphics/Viewport.h"
#include "sim/CrewWithSails.h"
#include "sim/Land.h"
#include "sim/Launch.h"
#include "sim/MobileObject.h"
#include "sim/MobileRecords.h"
#include "sim/MobileWithSails.h"
#include "sim/Port.h"
#include "sim/SimContext.h"
#include "sim/World.h"
#include "windows/ResourceWnd.h"

using namespace resource;

namespace {

constexpr int kWidth = 128;
constexpr int kPictureTop = 192;
// The ship picture is cut above the statistics strip, which is set into it.
constexpr int kPictureCut = 46;
constexpr int kPictureRest = 74;
constexpr int kStripTop = 238;
constexpr int kCaptainY = 240;
constexpr int kShipNameY = 256;
constexpr int kHullY = 273;
constexpr int kSailsY = 285;
constexpr int kCrewY = 297;
constexpr int kBlankHeight = 64;
constexpr int kNoPictureTop = 256;
constexpr int kNoPictureHeight = 224;
// The ship page's buttons: the large one and the two small ones below it, by their tops.
constexpr int kLargeTop = 392;
constexpr int kFirstSmallTop = 422;
constexpr int kSecondSmallTop = 451;
constexpr uint32_t kLargeHeight = 30;
constexpr uint32_t kSmallHeight = 29;
constexpr uint32_t kShipButtonFrames = 7;
// Their lit zones in panel y.
constexpr int kShipZoneTop = 264;
constexpr int kShipZoneBottom = 352;
constexpr int kFirstSmallZoneTop = 294;
constexpr int kFirstSmallZoneBottom = 323;
// The port page: its picture, label, texts and the two buttons.
constexpr uint32_t kPortPictureHeight = 82;
constexpr int kPortLabelTop = 274;
constexpr int kPortNameY = 279;
constexpr int kPortNationY = 303;
constexpr int kPortTechY = 327;
constexpr int kPortGoodsY = 351;
constexpr int kPortGarrisonY = 375;
constexpr int kAssaultTop = 392;
constexpr int kTradeTop = 436;
constexpr uint32_t kPortButtonHeight = 44;
constexpr uint32_t kPortButtonFrameCount = 6;
constexpr int kPortZoneTop = 264;
constexpr int kTradeZoneTop = 308;
// The port page tests the followed ship's distance every 33 frames.
constexpr uint8_t kPortCheckFrames = 32;
constexpr uint32_t kPortPageRange = 640;
// Buttons by index, as the lit flags keep them.
constexpr size_t kLarge = 0;
constexpr size_t kFirstSmall = 1;
constexpr size_t kSecondSmall = 2;
constexpr size_t kAssault = 0;
constexpr size_t kTrade = 1;
// The ship buttons' frames; a lit frame is the normal one + 1.
constexpr uint32_t kDeadFrame = 0;
constexpr uint32_t kTradeFrame = 1;
constexpr uint32_t kBoardFrame = 3;
constexpr uint32_t kLootFrame = 5;
constexpr uint32_t kReelFrame = 1;
constexpr uint32_t kCutFrame = 3;
constexpr uint32_t kScuttleFrame = 5;
constexpr uint32_t kAssaultFrame = 1;
constexpr uint32_t kTradeDeadFrame = 3;
constexpr uint32_t kTradeLiveFrame = 4;
// The sea view's reel states: 1 a line holds, 2 it is reeled in.
constexpr uint16_t kLineHolds = 1;
constexpr uint16_t kReelingIn = 2;
// Near enough to board: within this many of the player ship's outline widths.
constexpr double kBoardingReach = 1.5;
// Launch trade with a ship wants the sails below this setting.
constexpr double kMostTradingSail = 0.25;
constexpr const char* kSlowDownText = "Sir we have to slow down the ship if we want to trade.";
constexpr uint32_t kCutAllLines = 0x7FFFFFFF;
// The nations whose ports have two pictures, picked by the garrison sum's lowest bit.
constexpr int32_t kTwoPictureNations[] = {0, 6, 7, 10};
constexpr uint8_t kBackground[3] = {25, 40, 180};

constexpr uint32_t U(int value) { return static_cast<uint32_t>(value); }

// What the page's buttons depend on, of a viewed ship other than the player's own.
struct ShipConditions {
  bool friendly = false;  // the player has a sailing ship and the viewed one is no enemy of it
  bool ready = false;     // the player's ship has a grappling turret
  bool taken = false;     // the viewed ship has been carried by boarders
  bool near = false;      // an enemy alongside, outside a network game
  bool ship = false;      // the viewed object is a ship (class 0..8)
};

ShipConditions ConditionsOf(const CGame& game, const CMobileObject& viewed) {
  ShipConditions c;
  const CMobileWithSails* player = game.PlayerSailShip();
  c.friendly = player != nullptr && !viewed.IsEnemy(*player);
  // The turret's build flag of the original is 0 once the turret exists, which it does here
  // from the fit-out on.
  c.ready = player != nullptr && player->GetGrapplingTurret() != nullptr;
  c.taken = (viewed.GetFlags() & mobileflag::kRemoveWhenAsleep) != 0;
  c.near = !c.friendly && !game.IsNetworkGame() && player != nullptr &&
           IsWithinRangeOfPoint(viewed.GetPosition(), player->GetPrecisePosition(),
                                kBoardingReach * player->GetOutlineSize().width);
  c.ship = viewed.IsShip();
  return c;
}

uint32_t Lit(uint8_t flag) { return flag != 0 ? 1u : 0u; }

// floor(mean of the eight sections x 100 + 0.5), as an 8-bit figure.
int HullFigure(const CMobileObject& mobile) {
  const HullRecord* hull = mobile.GetHull();
  if (hull == nullptr) return 100;
  double sum = 0.0;
  for (double s : hull->sections) sum += s;
  return static_cast<uint8_t>(static_cast<int>(std::floor(sum / HullRecord::kSections * 100.0 + 0.5)));
}

}  // namespace

// --- Pictures ----------------------------------------------------------------------------------

void CResourceWnd::LoadInfoPageImages() {
  const std::string& data = game_.DataFolder();
  portLabel_.LoadFromBaggage(data + "Port\\Port_Label.BMP", false);
  statisticsStrip_.LoadFromBaggage(data + "Ship\\Info_Panel\\HullSailCrewBit.bmp", false);
  portButtons_.Create(kWidth, kPortButtonHeight, kPortButtonFrameCount);
  portButtons_.AddStripFromFile(data + "Port\\Info\\AssaultAndTrade.BMP", kPortButtonFrameCount, false);
  largeShipButton_.Create(kWidth, kLargeHeight, kShipButtonFrames);
  largeShipButton_.AddStripFromFile(data + "Ship\\Info_Panel\\FirstLargeButton.BMP", kShipButtonFrames, false);
  smallShipButtons_.Create(kWidth, kSmallHeight, kShipButtonFrames);
  smallShipButtons_.AddStripFromFile(data + "Ship\\Info_Panel\\SecondSmallerButton.BMP", kShipButtonFrames, false);
}

std::string CResourceWnd::ShipPicturePath(const CMobileObject& ship) const {
  const int32_t nation = ship.GetNation();
  const char* code = nations::IsNation(nation) ? nations::kTable[static_cast<size_t>(nation)].code : "";
  return game_.DataFolder() + "Ship\\Info_Panel\\" + code + CRTGFileParser::TypeCode(ship.GetClassCode()) + ".BMP";
}

std::string CResourceWnd::PortPicturePath(const CPort& port) const {
  const int32_t nation = port.GetNation();
  std::string name = game_.DataFolder() + "Port\\Info\\" +
                     (nations::IsNation(nation) ? nations::kTable[static_cast<size_t>(nation)].name : "");
  for (int32_t twoLooks : kTwoPictureNations)
    if (nation == twoLooks) name += (port.GetGarrisonNow() & 1u) != 0 ? "1" : "0";
  return name + ".BMP";
}

// --- Opening the pages -------------------------------------------------------------------------

void CResourceWnd::ShowShipInfo(uint16_t mobileId) {
  if (game_.World() == nullptr) return;
  // The page as it was is left first, so that asking for the open page opens it again.
  SetPage(kClosed);
  infoShipId_ = mobileId;
  if (const CMobileObject* mobile = game_.GetMobileById(mobileId); mobile != nullptr && mobile->IsShip()) {
    if (shipPicture_ != nullptr) shipPicture_->Destroy();
    else shipPicture_ = std::make_unique<CDib>();
    shipPicture_->LoadFromBaggage(ShipPicturePath(*mobile), false);
  }
  game_.ShowPanelPage(kShipInfo);
}

void CResourceWnd::ShowPortInfo(const CPort* port) {
  // Mended: a page kept while a dialog or the chart covered the panel took the click that asked
  // for it again as its closing one, so the port's page seemed not to open; it is left first.
  if (game_.flow.state != kStatePanelView) SetPage(kClosed);
  infoPort_ = port;
  portPageCounter_ = 0;
  if (port != nullptr && game_.World() != nullptr) {
    if (portPicture_ != nullptr) portPicture_->Destroy();
    else portPicture_ = std::make_unique<CDib>();
    portPicture_->LoadFromBaggage(PortPicturePath(*port), false);
  }
  game_.ShowPanelPage(kPortInfo);
}

CPort* CResourceWnd::LivePort() const {
  // Made safe: the page only borrows its port, so it is looked up among the land's ports (which
  // also gives its number for the launch's orders) rather than trusted after a land has gone.
  const CLand* land = game_.Land();
  if (land == nullptr || infoPort_ == nullptr) return nullptr;
  for (uint32_t i = 0; i < land->GetPortCount(); ++i)
    if (land->GetPort(i) == infoPort_) return land->GetPort(i);
  return nullptr;
}

// --- Page 9 --------------------------------------------------------------------------------------

ShipButtonFrames CResourceWnd::ShipInfoButtons() const {
  const CMobileObject* mobile = game_.GetMobileById(infoShipId_);
  if (mobile == nullptr) return {};
  const CViewport* view = game_.MainViewport();
  if (view != nullptr && view->GetTrackedObject() == mobile)
    return {kDeadFrame, kScuttleFrame + Lit(shipButtonLit_[kFirstSmall]), kDeadFrame};
  const ShipConditions c = ConditionsOf(game_, *mobile);
  ShipButtonFrames frames;
  if (c.ready && c.near) {
    frames.large = c.taken                 ? kLootFrame + Lit(shipButtonLit_[kLarge])
                   : !c.friendly && c.ship ? kBoardFrame + Lit(shipButtonLit_[kLarge])
                                           : kDeadFrame;
  } else {
    frames.large = c.friendly && c.ship ? kTradeFrame + Lit(shipButtonLit_[kLarge]) : kDeadFrame;
  }
  if (c.ready) {
    frames.firstSmall = c.near && c.taken ? kScuttleFrame + Lit(shipButtonLit_[kFirstSmall])
                        : game_.Ui().seaView.SeaViewReelState() != 0 ? kReelFrame + Lit(shipButtonLit_[kFirstSmall])
                                                                     : kDeadFrame;
  }
  frames.secondSmall = c.ready ? kCutFrame + Lit(shipButtonLit_[kSecondSmall]) : kDeadFrame;
  return frames;
}

void CResourceWnd::DrawShipInfoPage(CDib& frame) {
  const CMobileObject* mobile = game_.GetMobileById(infoShipId_);
  if (mobile == nullptr || !mobile->HasComponents()) {
    SetPage(kClosed);
    return;
  }
  if (mobile->IsShip() && shipPicture_ != nullptr) {
    const uint32_t stripHeight = U(statisticsStrip_.height());
    shipPicture_->CopyTo(frame, kWidth, kPictureCut, 0, 0, 0, kPictureTop);
    statisticsStrip_.CopyTo(frame, statisticsStrip_.width(), stripHeight, 0, 0, 0, kStripTop);
    shipPicture_->CopyTo(frame, kWidth, kPictureRest, 0, kPictureCut, 0, kStripTop + stripHeight);
    const CMobileWithSails* sailing = mobile->AsSailingShip();
    DrawPanelText(frame, mobile->GetName(), kCaptainY, plat::dt::Center | plat::dt::SingleLine, 0);
    DrawPanelText(frame, sailing != nullptr ? sailing->GetShipName() : std::string(), kShipNameY,
                  plat::dt::Center | plat::dt::WordBreak, 0);
    const CCrewMobileObject* crew = mobile->GetCrew();
    const uint32_t men = crew != nullptr ? crew->GetMen() : 0;
    const uint32_t capacity = crew != nullptr ? crew->GetCapacity() : 0;
    // Kept quirk: a crew counted past a thousand shows as none.
    const std::string figures[] = {std::to_string(HullFigure(*mobile)), std::to_string(SailIntegrity(sailing)),
                                   std::to_string(men <= 1000 ? men : 0) + " / " + std::to_string(capacity)};
    const int rows[] = {kHullY, kSailsY, kCrewY};
    for (size_t i = 0; i < 3; ++i) DrawPanelText(frame, figures[i], rows[i], plat::dt::Right | plat::dt::SingleLine, 0);
  } else {
    blankPicture_.CopyTo(frame, kWidth, kBlankHeight, 0, 0, 0, kPictureTop);
    DrawPanelText(frame, CRTGFileParser::TypeCode(mobile->GetClassCode()), kPictureTop, plat::dt::Left, 1);
    frame.FillRect(0, kNoPictureTop, kWidth, kNoPictureHeight, kBackground[0], kBackground[1], kBackground[2]);
  }
  const ShipButtonFrames frames = ShipInfoButtons();
  largeShipButton_.CopyFrameTo(frames.large, frame, kWidth, kLargeHeight, 0, 0, 0, kLargeTop);
  smallShipButtons_.CopyFrameTo(frames.firstSmall, frame, kWidth, kSmallHeight, 0, 0, 0, kFirstSmallTop);
  smallShipButtons_.CopyFrameTo(frames.secondSmall, frame, kWidth, kSmallHeight, 0, 0, 0, kSecondSmallTop);
}

void CResourceWnd::ClickShipInfoPage() {
  CMobileWithSails* player = game_.PlayerSailShip();
  const CViewport* view = game_.MainViewport();
  CMobileObject* mobile = game_.GetMobileById(infoShipId_);
  if (player == nullptr || view == nullptr || view->GetTrackedObject() != player || mobile == nullptr) return;
  if (mobile == game_.PlayerMobile()) {
    if (shipButtonLit_[kFirstSmall] != 0) game_.PostGameMessage(CVM_ScuttleEnemyShip(player->GetId(), player->GetId()));
    return;
  }
  OnShipInfoButton(!mobile->IsEnemy(*player), *player, *mobile);
}

void CResourceWnd::OnShipInfoButton(bool friendly, CMobileWithSails& player, CMobileObject& mobile) {
  const ShipConditions c = ConditionsOf(game_, mobile);
  const uint16_t id = player.GetId();
  SeaViewUi& seaView = game_.Ui().seaView;
  if (shipButtonLit_[kLarge] != 0) {
    if (c.ready && c.near) {
      if (c.taken) {
        seaView.SetSeaViewReelState(kLineHolds);
        game_.Ui().shipPanel.SyncShipPanel();
        game_.OpenLoot(&player, &mobile);
      } else if (!friendly) {
        game_.PostGameMessage(CVM_StartBoarding(id, mobile.GetId()));
      }
      return;
    }
    CMobileWithSails* other = mobile.AsSailingShip();
    if (!friendly || other == nullptr) return;
    if (player.GetSailSetting() >= kMostTradingSail) {
      game_.ShowStatusMessage(kSlowDownText, kStatusTextBase);
      return;
    }
    // The trade screen plans both launches and sends them with its deal; whether the other
    // captain will trade, and whether both launches are home, the deal's handler decides.
    game_.OpenTradeWithShip(player.GetLaunch(), other->GetLaunch());
    return;
  }
  if (shipButtonLit_[kFirstSmall] != 0) {
    if (!c.ready) return;
    if (c.near && c.taken) {
      game_.PostGameMessage(CVM_GrapplingLineCut(id, kCutAllLines));
      game_.PostGameMessage(CVM_ScuttleEnemyShip(id, mobile.GetId()));
      return;
    }
    const uint16_t reel = seaView.SeaViewReelState();
    if (reel == kLineHolds) {
      const auto* crew = dynamic_cast<const CCrewWithSails*>(player.GetCrew());
      const char* voices = crew != nullptr && crew->UsesFirstVoices() ? "Anglish" : "Darn";
      CSound heaveTo(game_.DataFolder() + "Sounds\\" + voices + " Dialog\\Heave_to_mateys1.wav", true);
      heaveTo.PlaySoundOnce();
      seaView.SetSeaViewReelState(kReelingIn);
    } else if (reel == kReelingIn) {
      seaView.SetSeaViewReelState(kLineHolds);
    }
    return;
  }
  // Kept quirk: a click anywhere else on the page casts off while the turret is ready.
  if (c.ready) game_.PostGameMessage(CVM_GrapplingLineCut(id, kCutAllLines));
}

// --- Page 10 -------------------------------------------------------------------------------------

PortButtonFrames CResourceWnd::PortInfoButtons() const {
  const CPort* port = LivePort();
  const CMobileObject* player = game_.PlayerMobile();
  const CWorld* world = game_.World();
  const bool hostile = port != nullptr && player != nullptr && world != nullptr &&
                       world->GetRelation(port->GetNation(), player->GetNation()) == CWorld::kHostile;
  if (port == nullptr || player == nullptr) return {kDeadFrame, kTradeDeadFrame};
  return hostile ? PortButtonFrames{kAssaultFrame + Lit(portButtonLit_[kAssault]), kTradeDeadFrame}
                 : PortButtonFrames{kDeadFrame, kTradeLiveFrame + Lit(portButtonLit_[kTrade])};
}

void CResourceWnd::DrawPortInfoPage(CDib& frame) {
  const CPort* port = LivePort();
  if (++portPageCounter_ > kPortCheckFrames) {
    portPageCounter_ = 0;
    const CViewport* view = game_.MainViewport();
    const CMobileObject* followed = view != nullptr ? view->GetTrackedObject() : nullptr;
    if (followed != nullptr && (port == nullptr || !IsWithinRange(followed->GetPosition(), port->GetDockPoint(), kPortPageRange))) {
      SetPage(kClosed);
      return;
    }
  }
  if (portPicture_ != nullptr && port != nullptr) {
    portPicture_->CopyTo(frame, kWidth, kPortPictureHeight, 0, 0, 0, kPictureTop);
  } else {
    blankPicture_.CopyTo(frame, kWidth, kBlankHeight, 0, 0, 0, kPictureTop);
    DrawPanelText(frame, "Invalid nation", kPictureTop, plat::dt::Center, 1);
  }
  portLabel_.CopyTo(frame, portLabel_.width(), U(portLabel_.height()), 0, 0, 0, kPortLabelTop);
  if (port == nullptr) return;
  constexpr uint32_t kFormat = plat::dt::Right | plat::dt::SingleLine;
  const int32_t nation = port->GetNation();
  DrawPanelText(frame, port->GetName(), kPortNameY, kFormat, 0);
  DrawPanelText(frame, nations::IsNation(nation) ? nations::kTable[static_cast<size_t>(nation)].name : "",
                kPortNationY, kFormat, 0);
  const std::string letters = port->GetLevelLetters();
  const size_t comma = letters.find(',');
  DrawPanelText(frame, letters.substr(0, comma), kPortTechY, kFormat, 0);
  DrawPanelText(frame, comma != std::string::npos ? letters.substr(comma + 1) : std::string(), kPortGoodsY, kFormat, 0);
  DrawPanelText(frame, std::to_string(port->GetGarrisonNow()) + " / " + std::to_string(port->GetGarrison()),
                kPortGarrisonY, kFormat, 0);
  if (game_.PlayerMobile() == nullptr) return;
  const PortButtonFrames frames = PortInfoButtons();
  portButtons_.CopyFrameTo(frames.assault, frame, kWidth, kPortButtonHeight, 0, 0, 0, kAssaultTop);
  portButtons_.CopyFrameTo(frames.trade, frame, kWidth, kPortButtonHeight, 0, 0, 0, kTradeTop);
}

void CResourceWnd::ClickPortInfoPage() {
  CPort* port = LivePort();
  CMobileWithSails* player = game_.PlayerSailShip();
  const CLand* land = game_.Land();
  if (port == nullptr || player == nullptr || land == nullptr) return;
  const bool hostile = PortInfoButtons().assault != kDeadFrame;
  if (portButtonLit_[kAssault] != 0) {
    if (!hostile) return;
    uint32_t index = 0;
    while (land->GetPort(index) != port) ++index;
    game_.PostGameMessage(CVM_LaunchMarines(player->GetId(), index));
    return;
  }
  // Kept quirk: a click on a friendly port's picture or label sends the launch to trade too.
  // The ship heaves to and the trade screen plans the trip and sends the launch with its deal;
  // with the launch away it only says so.
  if (CMainFrame* frame = game_.MainFrame(); !hostile && frame != nullptr) frame->TradeByLaunch(port);
}

// --- The mouse -----------------------------------------------------------------------------------

void CResourceWnd::LightInfoPageButtons(int y) {
  if (page_ == kShipInfo) {
    shipButtonLit_ = {};
    if (y > kShipZoneTop && y < kShipZoneBottom) {
      shipButtonLit_[kLarge] = y < kFirstSmallZoneTop ? 1 : 0;
      shipButtonLit_[kFirstSmall] = y > kFirstSmallZoneTop && y < kFirstSmallZoneBottom ? 1 : 0;
      shipButtonLit_[kSecondSmall] = shipButtonLit_[kFirstSmall] == 0 && y >= kFirstSmallZoneTop ? 1 : 0;
    }
    return;
  }
  const bool zone = y > kPortZoneTop;
  portButtonLit_[kAssault] = zone && y < kTradeZoneTop ? 1 : 0;
  portButtonLit_[kTrade] = zone && y >= kTradeZoneTop ? 1 : 0;
}
