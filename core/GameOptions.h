// The game's options: the bits of the option word, and the menu commands that flip them (each
// writing its setting back), the debug and multiplayer set-up commands, and their check marks.
#pragma once

#include <cstdint>
#include <optional>

class CGame;

// Bits of the option word, set from the settings.
namespace GameOptions {
constexpr uint16_t kFullScreen = 0x0001;
constexpr uint16_t kAlphaBlending = 0x0002;
constexpr uint16_t kAlphaBlendingTextures = 0x0004;
constexpr uint16_t kClouds = 0x0008;
constexpr uint16_t kShipSmokeAndFire = 0x0010;
constexpr uint16_t kCannonFire = 0x0020;
constexpr uint16_t kWaterRipple = 0x0040;
constexpr uint16_t kShipWake = 0x0080;
constexpr uint16_t kFrontEndToggle = 0x0100;
constexpr uint16_t kOceanSound = 0x0200;
constexpr uint16_t kCdAudio = 0x0400;
constexpr uint16_t kSoundEffects = 0x0800;
constexpr uint16_t kRemBars = 0x1000;
constexpr uint16_t kToolTips = 0x4000;
}  // namespace GameOptions

// The option word and the options part of the game's command map, which changes the word and
// writes each change to the game's settings store.
class CGameOptions {
 public:
  explicit CGameOptions(CGame& game) : game_(game) {}
  CGameOptions(const CGameOptions&) = delete;
  CGameOptions& operator=(const CGameOptions&) = delete;

  // The options, debug and multiplayer set-up commands; true when the command is one of them.
  // Debug commands that would set one peer apart are refused while the game is (or is being set
  // up as) a network game.
  bool OnCommand(uint32_t id);
  // The check mark of a command's menu item; nothing for a command whose item shows none.
  std::optional<bool> CommandChecked(uint32_t id) const;
  // Flips an option bit and writes its setting back; true when the bit is now set. The ocean
  // loop and the CD music start or stop with theirs; the full-screen bit switches the display.
  bool Toggle(uint16_t bit);
  void OnToggleFullScreen();
  void OnToggleAlphaBlending() { Toggle(GameOptions::kAlphaBlending); }
  void OnToggleAlphaTextures() { Toggle(GameOptions::kAlphaBlendingTextures); }
  void OnToggleClouds() { Toggle(GameOptions::kClouds); }
  void OnToggleSmokeAndFire() { Toggle(GameOptions::kShipSmokeAndFire); }
  void OnToggleCannonFire() { Toggle(GameOptions::kCannonFire); }
  void OnToggleWaterRipple() { Toggle(GameOptions::kWaterRipple); }
  void OnToggleShipWake() { Toggle(GameOptions::kShipWake); }
  void OnToggleOceanSound() { Toggle(GameOptions::kOceanSound); }
  void OnToggleCDAudio() { Toggle(GameOptions::kCdAudio); }
  void OnToggleSoundFX() { Toggle(GameOptions::kSoundEffects); }
  void OnToggleREMBars() { Toggle(GameOptions::kRemBars); }
  void OnToggleToolTips() { Toggle(GameOptions::kToolTips); }

  // The GameOptions bits: read by the windows and the sea, set from the settings at the start.
  uint16_t word = 0;

 private:
  CGame& game_;
};
