// The frame's keys for the play screen: the chart's keypad, zoom and centring, and the ship
// orders that read or drive the ship control panel (fire, shot types, wheel, rudder and sails).
#include <array>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/MainFrame.h"
#include "core/ProcessState.h"
#include "core/base/Geometry.h"
#include "core/base/VeyraMessage.h"
#include "sim/MobileContainer.h"
#include "sim/MobileObject.h"
#include "sim/MobileShip.h"
#include "sim/Rudder.h"

namespace {

// The commands of the frame's accelerators (and the shot menu's three items).
namespace cmd {
constexpr uint32_t kFirePort = 32775;       // Left
constexpr uint32_t kFireStarboard = 32776;  // Right
constexpr uint32_t kFireFore = 32777;       // Up
constexpr uint32_t kFireAft = 32778;        // Down
constexpr uint32_t kFireAll = 32779;        // Space
constexpr uint32_t kShowShotType = 32780;   // S
constexpr uint32_t kBallShot = 32785;
constexpr uint32_t kChainShot = 32786;
constexpr uint32_t kGrapeShot = 32787;
constexpr uint32_t kWheel = 32995;       // W
constexpr uint32_t kRudderLeft = 32997;  // Z
constexpr uint32_t kRudderRight = 58112;  // X
constexpr uint32_t kSailsUp = 32998;      // Page Up
constexpr uint32_t kSailsDown = 32999;    // Page Down
constexpr uint32_t kSailsNone = 33022;    // Home
constexpr uint32_t kSailsFull = 33023;    // End
constexpr uint32_t kShotCycleBack = 33050;  // "-"
constexpr uint32_t kShotCycleOn = 33051;    // "="
constexpr uint32_t kChartZoomOut = 33058;   // keypad -
constexpr uint32_t kChartZoomIn = 33059;    // keypad +
constexpr uint32_t kEnter = 33060;
constexpr uint32_t kChartCentre = 33061;  // F10
}  // namespace cmd

// The keypad's commands for keys 1..9, and the compass point each scrolls the chart toward
// (-1: key 5 centres it on the player's ship).
struct KeypadKey {
  uint32_t command;
  int32_t compassPoint;
};
constexpr std::array<KeypadKey, 9> kKeypad = {{
    {32827, 10}, {32831, 8}, {32828, 6},   // 1, 2, 3
    {32832, 12}, {32829, -1}, {32833, 4},  // 4, 5, 6
    {32825, 14}, {32830, 0}, {32826, 2},   // 7, 8, 9
}};

// The four directional volleys: the fire word's selection and its high byte from the panel's
// firing pattern p.
struct Volley {
  uint32_t command;
  uint32_t selection;
  uint32_t (*high)(uint32_t p);
};
constexpr std::array<Volley, 4> kVolleys = {{
    {cmd::kFireFore, 0x7EA9, [](uint32_t p) { return (p * 16 + 4) % 256; }},
    {cmd::kFireAft, 0x7EA9, [](uint32_t p) { return (p * 16 + 8) % 256; }},
    {cmd::kFirePort, 0x027C, [](uint32_t p) { return ((p | 4u) * 16) % 256 + 1; }},
    {cmd::kFireStarboard, 0x5729, [](uint32_t p) { return ((p | 0xF8u) * 16) % 256 + 2; }},
}};

constexpr int32_t kShotTypes = 3;  // ball, grape, chain
constexpr uint32_t kShotTypeMode = 3;
constexpr int16_t kMostRudder = 48;
constexpr uint8_t kMostSailLevel = 13;
constexpr int32_t kOptionsPage = 12;

}  // namespace

bool CMainFrame::OnPlayKeyCommand(uint32_t id) {
  CGame* game = Proc().game;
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
    case cmd::kChartZoomIn:
    case cmd::kChartZoomOut:
      if (chart) chartWindow.CycleChartZoom(id == cmd::kChartZoomIn ? 1 : -1);
      return true;
    case cmd::kChartCentre:
      if (chart && game->PlayerMobile() != nullptr) chartWindow.CentreChartOnPlayerShip();
      return true;
    case cmd::kEnter:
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
    if (CMobileObject* ship = game->PlayerGunShip())
      game->PostGameMessage(CVM_RequestGunFire(ship->GetId(), v.selection | v.high(panel.PanelFiringPattern()) << 16));
    return true;
  }
  auto changeShotType = [&](int32_t shotType) {
    if (player == nullptr) return;
    const uint32_t word = panel.PanelSelectionCorners() | kShotTypeMode << 16 | static_cast<uint32_t>(shotType) << 18;
    game->PostGameMessage(CVM_ChangeShotType(player->GetId(), word));
    panel.FlashShotType();
  };
  switch (id) {
    case cmd::kBallShot: changeShotType(0); return true;
    case cmd::kGrapeShot: changeShotType(1); return true;
    case cmd::kChainShot: changeShotType(2); return true;
    case cmd::kShotCycleBack:
    case cmd::kShotCycleOn: {
      CMobileContainer* mobiles = game->Mobiles();
      if (player == nullptr || !running || mobiles == nullptr) return true;
      const int32_t step = id == cmd::kShotCycleOn ? 1 : kShotTypes - 1;
      mobiles->shotTypeCycle = (mobiles->shotTypeCycle + step) % kShotTypes;
      changeShotType(mobiles->shotTypeCycle);
      return true;
    }
    case cmd::kFireAll: panel.SendPanelGunFire(); return true;
    case cmd::kShowShotType:
      if (running) panel.ToggleShowShotType();
      return true;
    case cmd::kWheel:
      if (running) panel.ToggleWheel();
      return true;
    case cmd::kRudderRight:
    case cmd::kRudderLeft: {
      const CRudder* rudder = player != nullptr ? player->GetRudder() : nullptr;
      if (!running || rudder == nullptr) return true;
      const int angle = rudder->GetRoundedAngle();
      if (id == cmd::kRudderRight && angle < kMostRudder) panel.SendPanelRudder(static_cast<int16_t>(angle + 1));
      if (id == cmd::kRudderLeft && angle > -kMostRudder) panel.SendPanelRudder(static_cast<int16_t>(angle - 1));
      return true;
    }
    case cmd::kSailsDown:
    case cmd::kSailsFull:
    case cmd::kSailsUp:
    case cmd::kSailsNone: {
      if (!running || player == nullptr) return true;
      const uint8_t level = player->GetSailSteps();
      const bool more = id == cmd::kSailsDown || id == cmd::kSailsFull;
      if (more && level < kMostSailLevel)
        panel.SendPanelFurlLevel(id == cmd::kSailsFull ? kMostSailLevel : static_cast<uint8_t>(level + 1));
      if (!more && level > 0)
        panel.SendPanelFurlLevel(id == cmd::kSailsNone ? uint8_t{0} : static_cast<uint8_t>(level - 1));
      return true;
    }
    default: return false;
  }
}
