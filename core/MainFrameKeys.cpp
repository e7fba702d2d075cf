// The frame's keys for the play screen: the chart's keypad, zoom and centring, and the ship
// orders that read or drive the ship control panel (fire, shot types, wheel, rudder and sails).
#include <array>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "base/Geometry.h"
#include "base/VeyraMessage.h"
#include "resources/Resources.h"
#include "sim/CrewWithSails.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/Rudder.h"

namespace {

// The keypad's commands for keys 1..9, and the compass point each scrolls the chart toward
// (-1: key 5 centres it on the player's ship).
struct KeypadKey {
  uint32_t command;
  int32_t compassPoint;
};
constexpr std::array<KeypadKey, 9> kKeypad = {{
    {res::kCommandKeypad[0], 10}, {res::kCommandKeypad[1], 8}, {res::kCommandKeypad[2], 6},
    {res::kCommandKeypad[3], 12}, {res::kCommandKeypad[4], -1}, {res::kCommandKeypad[5], 4},
    {res::kCommandKeypad[6], 14}, {res::kCommandKeypad[7], 0}, {res::kCommandKeypad[8], 2},
}};

// The four directional volleys: the fire word with the panel's firing pattern (0..3). Each has
// its own band of cells (the selection's corners) and mode; the fore and aft volleys add their
// chasers, the side volleys their side's carronades.
struct Volley {
  uint32_t command;
  words::GunFire fire;
};
constexpr std::array<Volley, 4> kVolleys = {{
    {res::kCommandFireFore, {0x7E, 0xA9, 0, true, false, 0, 0, -1}},
    {res::kCommandFireAft, {0x7E, 0xA9, 0, false, true, 0, 0, -1}},
    {res::kCommandFirePort, {0x02, 0x7C, 1, false, false, 0, 1, -1}},
    {res::kCommandFireStarboard, {0x57, 0x29, 2, false, false, 0, 2, -1}},
}};

constexpr int32_t kShotTypes = 3;  // ball, grape, chain
constexpr uint8_t kShotTypeMode = 3;
constexpr int16_t kMostRudder = CRudder::kMostDegrees;
constexpr uint8_t kMostSailLevel = CCrewWithSails::kFurlLevels;
constexpr int32_t kOptionsPage = 12;

}  // namespace

bool CMainFrame::OnPlayKeyCommand(uint32_t id) {
  CGame* game = game_;
  if (game == nullptr) return false;
  ChartUi& chartWindow = game->Ui().chart;
  ShipPanelUi& panel = game->Ui().shipPanel;
  const bool chart = game->flow.state == kStateChart;

  // --- The chart ---------------------------------------------------------------------------
  for (const KeypadKey& key : kKeypad) {
    if (key.command != id || !chart) continue;
    if (key.compassPoint < 0) chartWindow.CentreChartOnPlayerShip();
    else chartWindow.ScrollChart(CompassTable()[static_cast<size_t>(key.compassPoint)]);
    return true;
  }
  switch (id) {
    case res::kCommandChartZoomIn:
    case res::kCommandChartZoomOut:
      if (chart) chartWindow.CycleChartZoom(id == res::kCommandChartZoomIn ? 1 : -1);
      return true;
    case res::kCommandChartCentre:
      if (chart && game->PlayerMobile() != nullptr) chartWindow.CentreChartOnPlayerShip();
      return true;
    case res::kCommandEnter:
      // The chart's own use of the key: its marker goes to the ship. Elsewhere the key opens
      // the options page.
      if (!game->IsGameRunning(true)) return true;
      if (chart) chartWindow.PutChartMarkerOnPlayerShip();
      else game->ShowPanelPage(kOptionsPage);
      return true;
    default: break;
  }

  // --- The ship orders of the panel --------------------------------------------------------
  // Orders of the mobile container's command map, taken here because they read and drive the
  // ship control panel, which stands above the simulation. Each leaves as a game message for
  // the player's ship, as the panel's own do.
  CMobileObject* player = game->PlayerMobile();
  const bool running = game->IsGameRunning(true);
  for (const Volley& v : kVolleys) {
    if (v.command != id) continue;
    words::GunFire fire = v.fire;
    fire.pattern = static_cast<uint8_t>(panel.PanelFiringPattern() & 3u);
    if (CMobileObject* ship = game->PlayerGunShip()) game->PostGameMessage(CVM_RequestGunFire(ship->GetId(), words::EncodeGunFire(fire)));
    return true;
  }
  auto changeShotType = [&](int32_t shotType) {
    if (player == nullptr) return;
    const uint32_t corners = panel.PanelSelectionCorners();
    const uint32_t word = words::EncodeShotType({static_cast<uint8_t>(corners >> 8), static_cast<uint8_t>(corners),
                                                 kShotTypeMode, static_cast<uint8_t>(shotType)});
    game->PostGameMessage(CVM_ChangeShotType(player->GetId(), word));
    panel.FlashShotType();
  };
  switch (id) {
    case res::kCommandBallShot: changeShotType(0); return true;
    case res::kCommandGrapeShot: changeShotType(1); return true;
    case res::kCommandChainShot: changeShotType(2); return true;
    case res::kCommandShotCycleBack:
    case res::kCommandShotCycleOn: {
      CMobileContainer* mobiles = game->Mobiles();
      if (player == nullptr || !running || mobiles == nullptr) return true;
      const int32_t step = id == res::kCommandShotCycleOn ? 1 : kShotTypes - 1;
      mobiles->shotTypeCycle = (mobiles->shotTypeCycle + step) % kShotTypes;
      changeShotType(mobiles->shotTypeCycle);
      return true;
    }
    case res::kCommandFireAll: panel.SendPanelGunFire(); return true;
    case res::kCommandShowShotType:
      if (running) panel.ToggleShowShotType();
      return true;
    case res::kCommandWheel:
      if (running) panel.ToggleWheel();
      return true;
    case res::kCommandRudderRight:
    case res::kCommandRudderLeft: {
      const CRudder* rudder = player != nullptr ? player->GetRudder() : nullptr;
      if (!running || rudder == nullptr) return true;
      const int angle = rudder->GetRoundedAngle();
      if (id == res::kCommandRudderRight && angle < kMostRudder) panel.SendPanelRudder(static_cast<int16_t>(angle + 1));
      if (id == res::kCommandRudderLeft && angle > -kMostRudder) panel.SendPanelRudder(static_cast<int16_t>(angle - 1));
      return true;
    }
    case res::kCommandSailsDown:
    case res::kCommandSailsFull:
    case res::kCommandSailsUp:
    case res::kCommandSailsNone: {
      if (!running || player == nullptr) return true;
      const uint8_t level = player->GetSailSteps();
      const bool more = id == res::kCommandSailsDown || id == res::kCommandSailsFull;
      if (more && level < kMostSailLevel)
        panel.SendPanelFurlLevel(id == res::kCommandSailsFull ? kMostSailLevel : static_cast<uint8_t>(level + 1));
      if (!more && level > 0) panel.SendPanelFurlLevel(id == res::kCommandSailsNone ? uint8_t{0} : static_cast<uint8_t>(level - 1));
      return true;
    }
    default: return false;
  }
}
