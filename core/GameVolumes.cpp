// The game's volume controls: levels 0..10 of the three lines, kept in the settings.
#include <algorithm>

#include "core/Game.h"

namespace {
// Level n of the option screens is the volume n x 25 + 5 (level 0 is 0); a volume below 10
// counts as level 0.
constexpr uint32_t kLevels = 10;
constexpr int32_t kLevelStep = 25;
constexpr int32_t kLevelBase = 5;
constexpr uint8_t kQuietest = 10;
constexpr int32_t kLoudest = 255;
}  // namespace

void CGame::SetMixerVolume(int line, uint32_t level) {
  if (level <= kLevels) {
    const uint8_t current = mixer.GetVolume(line) < kQuietest ? 0 : mixer.GetVolume(line);
    const auto target = static_cast<uint8_t>(level == 0 ? 0 : static_cast<int32_t>(level) * kLevelStep + kLevelBase);
    if (current != target && mixer.SetVolume(line, target)) KeepVolume(line);
  }
  PlayCursorMoveSound(false);
}

void CGame::AdjustMixerVolume(int line, int32_t steps) {
  const int32_t v = mixer.GetVolume(line);
  const int32_t level = v - kLevelBase > 0 ? (v - kLevelBase) / kLevelStep : 0;
  const int32_t target = std::clamp((level + steps) * kLevelStep + kLevelBase, 0, kLoudest);
  if (mixer.SetVolume(line, static_cast<uint8_t>(target))) KeepVolume(line);
  PlayCursorMoveSound(false);
}

void CGame::KeepVolume(int line) { playerSettings_->SaveVolume(mixer, line); }
