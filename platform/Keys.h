// Virtual key numbers and the asynchronous key state of the keyboard.
#pragma once

#include <array>
#include <cstdint>

namespace plat {

// Key numbers as the game's tables give them (letters and digits are their upper-case
// characters). The backends translate their own key codes into these.
namespace vk {
constexpr uint32_t LButton = 0x01;
constexpr uint32_t RButton = 0x02;
constexpr uint32_t MButton = 0x04;
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Clear = 0x0C;  // the keypad's 5 without Num Lock
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Menu = 0x12;  // Alt
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Capital = 0x14;  // Caps Lock
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t Prior = 0x21;
constexpr uint32_t Next = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t Numpad0 = 0x60;  // Numpad1..Numpad9 follow
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
constexpr uint32_t F1 = 0x70;  // F2..F12 follow
constexpr uint32_t F12 = 0x7B;
constexpr uint32_t OemComma = 0xBC;
constexpr uint32_t OemMinus = 0xBD;
constexpr uint32_t OemPeriod = 0xBE;
}  // namespace vk

// The keyboard's own number of a key (set 1, as the desktop's key messages carry it in bits 16
// to 23 of their second word), with kExtended for the keys of the cursor block and the others
// that share a number with a key of the numeric keypad. 0 for a key without one.
namespace scan {
constexpr uint32_t kExtended = 0x100;
// A key's number as the desktop maps it from the key number (its cursor-block keys extended).
uint32_t ofKey(uint32_t key);
// The second word of a key message: repeat count 1, the number, and for a release the
// previous-state and transition bits.
constexpr uint32_t keyMessageWord(uint32_t scanCode, bool down) {
  const uint32_t word = 1u | (scanCode & 0x1FFu) << 16;
  return down ? word : word | 0xC0000000u;
}
}  // namespace scan

// The key state table: a down-now bit and a latch that remembers a press since the last query.
class Keyboard {
 public:
  static constexpr uint16_t kDown = 0x8000;
  static constexpr uint16_t kPressedSinceLastQuery = 0x0001;

  void press(uint32_t key) {
    if (key < keys_.size()) keys_[key] = kDown | kPressedSinceLastQuery;
  }
  void release(uint32_t key) {
    if (key < keys_.size()) keys_[key] &= static_cast<uint16_t>(~kDown);
  }
  // Reads a key's state and clears its press latch.
  uint16_t asyncState(uint32_t key) {
    if (key >= keys_.size()) return 0;
    uint16_t state = keys_[key];
    keys_[key] &= static_cast<uint16_t>(~kPressedSinceLastQuery);
    return state;
  }
  bool isDown(uint32_t key) const { return key < keys_.size() && (keys_[key] & kDown) != 0; }
  void releaseAll() {
    for (auto& k : keys_) k &= static_cast<uint16_t>(~kDown);
  }

 private:
  std::array<uint16_t, 256> keys_{};
};

}  // namespace plat
