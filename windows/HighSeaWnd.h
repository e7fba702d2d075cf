// The sea view window: the status line on which every subsystem shows game events.
#pragma once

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
};
