// The settings that stand for option bits: which bit each one is, and its getter and setter.
#pragma once

#include <cstdint>

#include "core/Game.h"
#include "core/VeyraApp.h"

namespace appsettings {

// One setting kept as a bit of the game's option word.
struct OptionSetting {
  uint16_t bit;
  bool (CVeyraApp::*get)() const;
  void (CVeyraApp::*set)(bool);
};

// In the order the start step reads them. Bit 0x0100 has no setting.
inline constexpr OptionSetting kOptionSettings[] = {
    {GameOptions::kFullScreen, &CVeyraApp::GetFullScreenMode, &CVeyraApp::SetFullScreenMode},
    {GameOptions::kAlphaBlending, &CVeyraApp::GetAlphaBlending, &CVeyraApp::SetAlphaBlending},
    {GameOptions::kAlphaBlendingTextures, &CVeyraApp::GetAlphaBlendingTextures, &CVeyraApp::SetAlphaBlendingTextures},
    {GameOptions::kClouds, &CVeyraApp::GetShowClouds, &CVeyraApp::SetShowClouds},
    {GameOptions::kShipSmokeAndFire, &CVeyraApp::GetShowShipSmokeAndFire, &CVeyraApp::SetShowShipSmokeAndFire},
    {GameOptions::kCannonFire, &CVeyraApp::GetShowCannonFire, &CVeyraApp::SetShowCannonFire},
    {GameOptions::kWaterRipple, &CVeyraApp::GetShowWaterRipple, &CVeyraApp::SetShowWaterRipple},
    {GameOptions::kShipWake, &CVeyraApp::GetShipWake, &CVeyraApp::SetShipWake},
    {GameOptions::kOceanSound, &CVeyraApp::GetPlayOceanSound, &CVeyraApp::SetPlayOceanSound},
    {GameOptions::kCdAudio, &CVeyraApp::GetPlayRedbookAudio, &CVeyraApp::SetPlayRedbookAudio},
    {GameOptions::kSoundEffects, &CVeyraApp::GetPlaySoundFX, &CVeyraApp::SetPlaySoundFX},
    {GameOptions::kRemBars, &CVeyraApp::GetShowREMBars, &CVeyraApp::SetShowREMBars},
    {GameOptions::kToolTips, &CVeyraApp::GetShowToolTipping, &CVeyraApp::SetShowToolTipping},
};

// The setting of an option bit; null for a bit without one.
constexpr const OptionSetting* OptionSettingOf(uint16_t bit) {
  for (const OptionSetting& s : kOptionSettings)
    if (s.bit == bit) return &s;
  return nullptr;
}

}  // namespace appsettings
