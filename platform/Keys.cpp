// The keyboard's own numbers of the keys, as the desktop's key messages carry them.
#include "platform/Keys.h"

namespace plat::scan {
namespace {

// Set 1 numbers of the letters A to Z and of the digits 0 to 9.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint8_t kDigits[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
// The keypad's 0 to 9.
constexpr uint8_t kKeypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

struct KeyNumber {
  uint32_t key;
  uint32_t scanCode;
};
constexpr KeyNumber kOthers[] = {
    {vk::Back, 0x0E},     {vk::Tab, 0x0F},      {vk::Clear, 0x4C},    {vk::Return, 0x1C},
    {vk::Shift, 0x2A},    {vk::Control, 0x1D},  {vk::Menu, 0x38},     {vk::Pause, 0x45},
    {vk::Capital, 0x3A},  {vk::Escape, 0x01},   {vk::Space, 0x39},
    {vk::Prior, 0x49 | kExtended}, {vk::Next, 0x51 | kExtended},  {vk::End, 0x4F | kExtended},
    {vk::Home, 0x47 | kExtended},  {vk::Left, 0x4B | kExtended},  {vk::Up, 0x48 | kExtended},
    {vk::Right, 0x4D | kExtended}, {vk::Down, 0x50 | kExtended},  {vk::Insert, 0x52 | kExtended},
    {vk::Delete, 0x53 | kExtended},
    {vk::Multiply, 0x37}, {vk::Add, 0x4E},      {vk::Subtract, 0x4A}, {vk::Decimal, 0x53},
    {vk::Divide, 0x35 | kExtended},
    {vk::OemComma, 0x33}, {vk::OemMinus, 0x0C}, {vk::OemPeriod, 0x34},
};

}  // namespace

uint32_t ofKey(uint32_t key) {
  if (key >= 'A' && key <= 'Z') return kLetters[key - 'A'];
  if (key >= '0' && key <= '9') return kDigits[key - '0'];
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return kKeypad[key - vk::Numpad0];
  // F1 to F10 run on from 0x3B; F11 and F12 lie apart.
  if (key >= vk::F1 && key <= vk::F1 + 9) return 0x3B + (key - vk::F1);
  if (key == vk::F1 + 10) return 0x57;
  if (key == vk::F12) return 0x58;
  for (const KeyNumber& k : kOthers)
    if (k.key == key) return k.scanCode;
  return 0;
}

}  // namespace plat::scan
