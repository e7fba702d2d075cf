// The sea view window: the status line on which every subsystem shows game events.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CHighSeaWnd {
 public:
  // Shows a text on the status line for (length / 40) x 32 + base ticks, replacing any text
  // shown; an empty text or a base of 0 is refused.
  bool SetMessage(const std::string& text, uint16_t baseTicks);
  // No text shown, or its time is up.
  bool IsIdle() const { return messageText.empty() || messageTicksLeft == 0; }

  std::string messageText;      // empty while idle
  uint16_t messageTicksLeft = 0;  // 0 while idle
  uint16_t followedId = 0xFFFF;
  // The crew sliders' positions, by job (the sliders themselves come with the task bar).
  std::array<uint32_t, 5> crewSliders{};
  // The player's grappling line as the sea view shows it: 0 idle, 1 and 2 (reeling in).
  uint16_t reelState = 0;
};
