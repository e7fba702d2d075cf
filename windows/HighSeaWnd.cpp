// The sea view window: the status line on which every subsystem shows game events.
#include "windows/HighSeaWnd.h"

bool CHighSeaWnd::SetMessage(const std::string& text, uint16_t baseTicks) {
  if (text.empty() || baseTicks == 0) return false;
  messageText = text;
  messageTicksLeft = static_cast<uint16_t>((text.size() / 40) * 32 + baseTicks);
  return true;
}
