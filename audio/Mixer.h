// The three volume controls (master, sound effects, music): our mixer's own gains, kept in
// the settings file, never the system's volume.
#pragma once

#include <array>
#include <cstdint>

namespace plat {
class SettingsStore;
}

class CMixer {
 public:
  enum Line { kMaster = 0, kWave = 1, kCd = 2 };
  static constexpr int kLines = 3;
  // A level of a control runs 0..255; a new player hears everything at full.
  static constexpr uint8_t kDefaultVolume = 255;

  CMixer() { volumes_.fill(kDefaultVolume); }
  // 0 for a line that is none of the three.
  uint8_t GetVolume(int line) const;
  // Sets the line's level and the mixer's gain; false for a line that is none of the three.
  bool SetVolume(int line, uint8_t volume);
  // Reads the three levels from the settings (a missing or unreadable one stays as it is) and
  // sets the gains; writes one level.
  void Load(const plat::SettingsStore& settings);
  bool Save(plat::SettingsStore& settings, int line) const;
  // The gain of a level, 0 silent to 1 full: the square of the level's share of 255, so that
  // equal steps sound like equal steps.
  static float GainOf(uint8_t volume);
  // The settings value of a line.
  static const char* SettingName(int line);

 private:
  void Apply(int line) const;
  std::array<uint8_t, kLines> volumes_{};
};
