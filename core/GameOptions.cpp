// The game's options, debug and multiplayer set-up commands, and their menu check marks.
#include "core/GameOptions.h"

#include "audio/Sound.h"
#include "core/Game.h"
#include "resources/Resources.h"
#include "scene/MobileImage.h"
#include "sim/MobileObject.h"
#include "sim/World.h"

namespace {

// What a command does, and what its menu item's check mark shows.
enum class Kind : uint8_t {
  kFullScreen,    // switches the display; checked by the full-screen bit
  kOption,        // flips an option bit and writes its setting; checked by the bit
  kDebugFlag,     // nothing: the cheat keys set the flag its item shows
  kNightMission,  // the next mission at night; checked by the night of the mission there is
  kShowAllShips,  // the chart and the radar show every ship
  kBlendBlit,     // the player's ship drawn blended
  kChartView,     // between the sea view and the chart; no check mark
  kSpectate,      // a spectator's next ship; no check mark
  kMap,           // the multiplayer map number
  kShips,         // the number of ships of a hosted game
  kNothing,       // nothing, never checked
};

struct Command {
  uint32_t id;
  Kind kind;
  uint16_t value = 0;      // the bit, flag, map or number of ships
  uint16_t checkedAt = 0;  // the map or number of ships its item is checked at
};

// The menus' commands of the game object, by their menu's order where they have one.
constexpr Command kCommands[] = {
    {33021, Kind::kFullScreen},
    {33008, Kind::kOption, GameOptions::kAlphaBlending},
    {33009, Kind::kOption, GameOptions::kAlphaBlendingTextures},
    {33011, Kind::kOption, GameOptions::kClouds},
    {33012, Kind::kOption, GameOptions::kShipSmokeAndFire},
    {33013, Kind::kOption, GameOptions::kCannonFire},
    {33016, Kind::kOption, GameOptions::kWaterRipple},
    {33020, Kind::kOption, GameOptions::kShipWake},
    {33014, Kind::kOption, GameOptions::kOceanSound},
    {33018, Kind::kOption, GameOptions::kCdAudio},
    {33017, Kind::kOption, GameOptions::kRemBars},
    {33047, Kind::kOption, GameOptions::kToolTips},
    {res::kCommandDebugInfo, Kind::kDebugFlag, 0x20},  // "Debug Info"
    {32989, Kind::kDebugFlag, 0x10},  // "Full Speed - Outboard Motor"
    {33024, Kind::kDebugFlag, 0x04},  // "NO Land/Ship collision"
    {33025, Kind::kDebugFlag, 0x08},  // "NO Shot collision"
    {33026, Kind::kDebugFlag, 0x02},  // "Every shot is a Rake shot"
    {33048, Kind::kNightMission},
    {33064, Kind::kShowAllShips},
    {33063, Kind::kBlendBlit},
    {res::kCommandChartView, Kind::kChartView},
    {res::kCommandSpectate, Kind::kSpectate},
    {33035, Kind::kMap, 1, 1},
    {33036, Kind::kMap, 2, 2},
    {33037, Kind::kMap, 3, 3},
    {33038, Kind::kMap, 4, 4},
    {33039, Kind::kMap, 5, 5},
    {33040, Kind::kMap, 6, 6},
    {33041, Kind::kMap, 7, 7},
    {33042, Kind::kMap, 8, 8},
    {33043, Kind::kMap, 9, 9},
    {33045, Kind::kShips, 2, 1},  // Kept quirk: it sets two ships and is checked at one.
    {33027, Kind::kShips, 2, 2},
    {33028, Kind::kShips, 3, 3},
    {33029, Kind::kShips, 4, 4},
    {33030, Kind::kShips, 5, 5},
    {33031, Kind::kShips, 6, 6},
    {33032, Kind::kNothing},
    {33033, Kind::kNothing},
};

const Command* FindCommand(uint32_t id) {
  for (const Command& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

uint8_t Flipped(uint8_t flag) { return flag != 0 ? 0 : 1; }

// The image of the player's mobile, whose blend flag the blend command flips; null without one.
CMobileImage* PlayerImage(const CGame& game) {
  const CMobileObject* player = game.PlayerMobile();
  return player != nullptr ? player->GetImage() : nullptr;
}

}  // namespace

bool CGameOptions::OnCommand(uint32_t id) {
  const Command* command = FindCommand(id);
  if (command == nullptr) return false;
  switch (command->kind) {
    case Kind::kFullScreen:
      OnToggleFullScreen();
      break;
    case Kind::kOption:
      Toggle(command->value);
      break;
    case Kind::kNightMission:
      // A network game's peers start the same mission: one of them alone at night would see
      // another sea than the rest.
      if (!game_.IsNetworkGame()) game_.settings.nightRequested = Flipped(game_.settings.nightRequested);
      break;
    case Kind::kShowAllShips:
      // It would show one captain of a network game the ships the others cannot see.
      if (!game_.IsNetworkGame()) game_.settings.showAllShips = Flipped(game_.settings.showAllShips);
      break;
    case Kind::kBlendBlit:
      // Only this peer's picture of its own ship changes: the image is no simulation state.
      if (CMobileImage* image = PlayerImage(game_)) image->ToggleBlend();
      break;
    case Kind::kChartView:
      game_.ToggleChartView();
      break;
    case Kind::kSpectate:
      game_.SpectateNextShip();
      break;
    case Kind::kMap:
      game_.session.mapNumber = command->value;
      break;
    case Kind::kShips:
      game_.session.playerCount = static_cast<uint8_t>(command->value);
      break;
    case Kind::kDebugFlag:
    case Kind::kNothing:
      break;
  }
  return true;
}

std::optional<bool> CGameOptions::CommandChecked(uint32_t id) const {
  const Command* command = FindCommand(id);
  if (command == nullptr) return std::nullopt;
  switch (command->kind) {
    case Kind::kFullScreen:
      return (word & GameOptions::kFullScreen) != 0;
    case Kind::kOption:
      return (word & command->value) != 0;
    case Kind::kDebugFlag:
      return (game_.Rules().cheatFlags & command->value) != 0;
    case Kind::kNightMission:
      return game_.flow.night != 0;
    case Kind::kShowAllShips:
      return game_.settings.showAllShips != 0;
    case Kind::kBlendBlit: {
      const CMobileImage* image = PlayerImage(game_);
      return image != nullptr && image->IsBlended();
    }
    case Kind::kNothing:
      return false;
    case Kind::kMap:
      return game_.session.mapNumber == command->checkedAt;
    case Kind::kShips:
      return game_.session.playerCount == command->checkedAt;
    case Kind::kChartView:
    case Kind::kSpectate:
      break;
  }
  return std::nullopt;
}

void CGameOptions::OnToggleFullScreen() {
  // The bit follows the display: entering sets it only once the display switched, and
  // leaving clears it.
  if ((word & GameOptions::kFullScreen) != 0) game_.LeaveFullScreen();
  else game_.EnterFullScreen();
}

bool CGameOptions::Toggle(uint16_t bit) {
  if (bit == GameOptions::kFullScreen) {
    OnToggleFullScreen();
    return (word & bit) != 0;
  }
  word ^= bit;
  const bool on = (word & bit) != 0;
  game_.SettingsStore().SetOptionSetting(bit, on);
  CWorld* world = game_.World();
  if (bit == GameOptions::kOceanSound && world != nullptr) {
    if (on) world->StartAmbientSound(true);
    else world->StopAmbientSound();
  }
  if (bit == GameOptions::kSoundEffects) {
    // Mended: the loops that play on (the sea, a reeling line) stop with the effects rather than
    // playing on unheeded until they end; back on, the sea's loop starts again where it plays.
    if (!on) CSound::StopAll();
    else if (world != nullptr && (word & GameOptions::kOceanSound) != 0 &&
             (game_.flow.state == kStateSeaView || game_.flow.state == kStatePanelView))
      world->StartAmbientSound(true);
  }
  if (bit == GameOptions::kCdAudio) {
    // From where the disc stands: the frame's CD music step keeps it within the state's tracks.
    if (!on) game_.cdAudio.Stop();
    else if (game_.cdAudio.Open(false)) game_.cdAudio.Play(0);
  }
  return on;
}

