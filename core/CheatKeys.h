// The hidden key sequence and the cheat keys, read from the keyboard once a tick.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {
class Keyboard;
}

class CCheatKeys {
 public:
  // Each character is its key's virtual-key code.
  static constexpr std::string_view kSequence = "QWOPZANK";
  static constexpr std::string_view kCheatKeys = "58RVXK7";
  static constexpr std::array<const char*, 7> kNames = {
      "Instant Reload",    "All shots are Rake shots", "Land and Ship Collision", "Shot Collision",
      "Outboard Motor",    "Debug Info",               "Change sea texture"};
  enum Cheat : int32_t {
    kNone = -1,
    kInstantReloadCheat,
    kRakeShotsCheat,
    kLandAndShipCollisionCheat,
    kShotCollisionCheat,
    kOutboardMotorCheat,
    kDebugInfoCheat,
    kChangeSeaTextureCheat
  };
  // The polls without the awaited key after which the sequence starts again: ten seconds.
  static constexpr uint32_t kMissLimit = 161;
  static constexpr uint16_t kComplete = 255;

  struct Poll {
    int32_t cheat = kNone;
    std::string debugText;   // for the debugger output
    std::string statusText;  // for the sea view's status line
  };
  // One poll: a key counts when it is down and was pressed since its last poll.
  Poll PollKeys(plat::Keyboard& keyboard);

  uint16_t progress() const { return progress_; }

 private:
  uint16_t progress_ = 0;
  // Kept quirk: taking a key does not reset the misses, so slow typing runs out even so.
  uint32_t misses_ = 0;
};
