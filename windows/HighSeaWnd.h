// The sea view window: the status line on which every subsystem shows game events.
#pragma once

#include <cstdint>
#include <string>

class CHighSeaWnd {
 public:
  // Shows a text on the status line for (length / 40) x 32 + base ticks, replacing any text
  // shown; an empty text or a base of 0 is refused.
  bool SetMessage(const std::string& text, uint16_t baseTicks);

  std::string messageText;      // empty while idle
  uint16_t messageTicksLeft = 0;  // 0 while idle
  uint16_t followedId = 0xFFFF;
};
