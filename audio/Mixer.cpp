// The three volume controls (master, sound effects, music): our mixer's own gains, kept in
// the settings file, never the system's volume.
#include "audio/Mixer.h"

#include <charconv>
#include <optional>
#include <string>

#include "audio/Sound.h"
#include "platform/Settings.h"
#include "platform/SoundMixer.h"

namespace {
constexpr const char* kSection = "Defaults";
// Indexed by the same line number as kMixerLines and volumes_, so the order of all three must
// change together. The text is also the key in the settings file: renaming one loses the level
// saved under it.
constexpr const char* kSettingNames[CMixer::kLines] = {"Master Volume", "Sound FX Volume", "Music Volume"};
constexpr plat::SoundMixer::Line kMixerLines[CMixer::kLines] = {
    plat::SoundMixer::Line::kMaster, plat::SoundMixer::Line::kEffects, plat::SoundMixer::Line::kMusic};
bool IsLine(int line) { return line >= 0 && line < CMixer::kLines; }
}  // namespace

uint8_t CMixer::GetVolume(int line) const { return IsLine(line) ? volumes_[static_cast<size_t>(line)] : 0; }

bool CMixer::SetVolume(int line, uint8_t volume) {
  if (!IsLine(line)) return false;
  volumes_[static_cast<size_t>(line)] = volume;
  Apply(line);
  return true;
}

float CMixer::GainOf(uint8_t volume) {
  // Level 128 gives a share of about 0.502 and so a gain of about 0.25.
  const float share = static_cast<float>(volume) / 255.0f;
  return share * share;
}

const char* CMixer::SettingName(int line) { return IsLine(line) ? kSettingNames[line] : ""; }

void CMixer::Apply(int line) const {
  // Indexes without a range check, so callers pass a valid line: SetVolume tests it first and Load
  // counts only over the three.
  CSound::Mixer().setLineGain(kMixerLines[line], GainOf(volumes_[static_cast<size_t>(line)]));
}

void CMixer::Load(const plat::SettingsStore& settings) {
  for (int line = 0; line < kLines; ++line) {
    const std::optional<std::string> text = settings.get(kSection, kSettingNames[line]);
    unsigned value = 0;
    if (text && !text->empty()) {
      const char* end = text->data() + text->size();
      const auto [stop, error] = std::from_chars(text->data(), end, value);
      // The whole text must be a number from 0 to 255: "300", "-1" and "80x" all leave the level
      // as it was.
      if (error == std::errc() && stop == end && value <= 255) volumes_[static_cast<size_t>(line)] = static_cast<uint8_t>(value);
    }
    // Runs even when nothing was read, so that the mixer still gets the gain of the level held.
    Apply(line);
  }
}

bool CMixer::Save(plat::SettingsStore& settings, int line) const {
  if (!IsLine(line)) return false;
  return settings.set(kSection, kSettingNames[line], std::to_string(volumes_[static_cast<size_t>(line)]));
}
