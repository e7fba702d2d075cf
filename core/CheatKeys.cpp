// The hidden key sequence and the cheat keys, read from the keyboard once a tick.
#include "core/CheatKeys.h"

#include "platform/Keys.h"

namespace {

bool Pressed(plat::Keyboard& keyboard, char key) {
  constexpr uint16_t kBoth = plat::Keyboard::kDown | plat::Keyboard::kPressedSinceLastQuery;
  return (keyboard.asyncState(static_cast<uint8_t>(key)) & kBoth) == kBoth;
}

}  // namespace

CCheatKeys::Poll CCheatKeys::PollKeys(plat::Keyboard& keyboard) {
  Poll poll;
  if (progress_ < kComplete) {
    // The lowest clear bit of progress_ marks the awaited key: 7 (Q, W and O taken) gives index 3,
    // the P. Testing progress_ against kComplete first guarantees a clear bit below bit 8, so the
    // index stays inside kSequence.
    size_t awaited = 0;
    while ((progress_ & (1u << awaited)) != 0) ++awaited;
    const char key = kSequence[awaited];
    if (!Pressed(keyboard, key)) {
      if (++misses_ >= kMissLimit) {
        misses_ = 0;
        progress_ = 0;
        poll.debugText = "It's been 10 seconds, Resetting cheat code state\n";
      }
      return poll;
    }
    // The first five keys show only in the debugger output. From the sixth the status line shows
    // the sequence so far, "QWOPZA" at index 5.
    if (awaited < 5)
      poll.debugText = "Got key-code #" + std::to_string(awaited + 1) + " - " + key + " \n";
    else
      poll.statusText = std::string(kSequence.substr(0, awaited + 1));
    progress_ = static_cast<uint16_t>(progress_ | (1u << awaited));
    return poll;
  }
  for (size_t i = 0; i < kCheatKeys.size(); ++i) {
    if (!Pressed(keyboard, kCheatKeys[i])) continue;
    poll.cheat = static_cast<int32_t>(i);
    poll.statusText = std::string("Completed cheat-code  - ") + kNames[i];
    // One cheat uses the sequence up; the next needs all eight keys again.
    progress_ = 0;
    return poll;
  }
  return poll;
}
