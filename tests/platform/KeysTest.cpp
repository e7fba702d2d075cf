// The keyboard's own numbers of the keys, and the key messages that carry them.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

namespace vk = plat::vk;
constexpr uint32_t kExt = plat::scan::kExtended;

TEST(ScanCodes, EachKeyHasTheDesktopsNumberAndTheCursorBlockIsExtended) {
  struct Case {
    uint32_t key;
    uint32_t scanCode;
  };
  const Case cases[] = {
      {'A', 0x1E},        {'Q', 0x10},           {'Z', 0x2C},          {'M', 0x32},
      {'1', 0x02},        {'0', 0x0B},           {vk::Space, 0x39},    {vk::Back, 0x0E},
      {vk::Return, 0x1C}, {vk::Shift, 0x2A},     {vk::Capital, 0x3A},  {vk::Escape, 0x01},
      {vk::F1, 0x3B},     {vk::F1 + 9, 0x44},    {vk::F1 + 10, 0x57},  {vk::F12, 0x58},
      // The keypad's digits, and the cursor block on the same numbers, extended.
      {vk::Numpad0 + 7, 0x47}, {vk::Numpad0, 0x52}, {vk::Numpad0 + 5, 0x4C}, {vk::Home, 0x47 | kExt},
      {vk::Insert, 0x52 | kExt}, {vk::Down, 0x50 | kExt}, {vk::Clear, 0x4C}, {vk::Divide, 0x35 | kExt},
      {vk::Multiply, 0x37}, {vk::OemComma, 0x33},
      {0xFF, 0},  // no key
  };
  for (const Case& c : cases) EXPECT_EQ(plat::scan::ofKey(c.key), c.scanCode) << std::hex << c.key;
}

TEST(ScanCodes, KeyMessagesCarryTheNumberWithTheRepeatAndTransitionBits) {
  plat::HeadlessBackend backend;
  plat::System system(backend);
  plat::Window frame;
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  system.setMainWindow(&frame);
  system.inputKey(vk::Numpad0 + 7, true);
  system.inputKey(vk::Home, false);
  // A backend that knows better names the number: the keypad's 7 without Num Lock is Home.
  system.inputKey(vk::Home, true, 0x47);
  const uint32_t expected[] = {0x00470001u, 0xC1470001u, 0x00470001u};
  for (uint32_t word : expected) {
    plat::Message m;
    ASSERT_TRUE(system.get(m));
    EXPECT_EQ(m.l, word) << std::hex << m.l;
    // Bit 6 of the number marks the keypad and the cursor block.
    EXPECT_NE((m.l >> 16) & 0x40, 0u);
  }
  system.setMainWindow(nullptr);
}

}  // namespace
