// How the real display picks its renderer and fills its texture: the graphics device looked for,
// a GL driver that draws on the CPU known by its name, and the screen's 565 pixels widened to
// the window's 32-bit format.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/GraphicsDevice.h"
#include "platform/Surface.h"
#include "tests/harness/GameHarness.h"

namespace {

// Each case builds a fresh temporary folder that stands in for the device folder and fills it with
// empty ordinary files, so the answer rests on the names found there and not on the hardware of
// the machine running the test.
TEST(GraphicsDevice, FoundByItsDriNodeOrNvidiasOwn) {
  struct Case {
    const char* label;
    std::vector<std::string> files;  // below the device folder
    bool found;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"a card", {"dri/card0"}, true},
      {"a render node only", {"dri/renderD128"}, true},
      {"NVIDIA's own node", {"nvidia0"}, true},
      {"only the folders that name the nodes", {"dri/by-path/x", "nvidiactl"}, false},
      {"other devices", {"null", "tty0", "input/event0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string root = harness::MakeTempFolder("devices");
    for (const std::string& file : c.files) {
      const std::string path = root + "/" + file;
      // The path is cut at its last slash. For "dri/card0" this makes the dri folder first, while
      // for "nvidia0" it leaves the root itself, so createDirectories has to succeed on a folder
      // that already exists.
      ASSERT_TRUE(plat::createDirectories(path.substr(0, path.rfind('/'))));
      ASSERT_TRUE(plat::writeFileAtomic(path, std::string_view("")));
    }
    EXPECT_EQ(plat::hasGraphicsDevice(root), c.found);
  }
  // A device folder that is not there at all counts as no device, the same as an empty one.
  EXPECT_FALSE(plat::hasGraphicsDevice(harness::MakeTempFolder("devices") + "/missing"));
}

TEST(GraphicsDevice, GlDriversThatDrawOnTheCpuAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The AMD name also contains "LLVM 15.0.6", so a match on "LLVM" alone would wrongly take a
  // hardware driver for a software one. "LLVMPIPE" shows that case does not matter.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Xe Graphics)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(plat::isSoftwareRasteriser(c.renderer), c.software);
  }
}

TEST(GraphicsDevice, WidenedPixelsNarrowBackToThemselvesWithRedInTheByteAsked) {
  // All 65536 pixels are tried. The counter is wider than a pixel because a 16-bit one would wrap
  // from 0xFFFF to 0 and the loop would never end.
  for (uint32_t p = 0; p <= 0xFFFF; ++p) {
    const auto pixel = static_cast<uint16_t>(p);
    const uint32_t high = plat::widen565(pixel, plat::RedByte::High);
    const uint32_t low = plat::widen565(pixel, plat::RedByte::Low);
    ASSERT_EQ(high >> 24, 0xFFu) << p;
    ASSERT_EQ(low >> 24, 0xFFu) << p;
    // With High, red sits in bits 16 to 23 and blue in the lowest byte; Low swaps the two, and
    // green stays in bits 8 to 15. The casts drop everything above the wanted byte.
    ASSERT_EQ(plat::rgb565(static_cast<uint8_t>(high >> 16), static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high)),
              pixel)
        << p;
    ASSERT_EQ(plat::rgb565(static_cast<uint8_t>(low), static_cast<uint8_t>(low >> 8), static_cast<uint8_t>(low >> 16)),
              pixel)
        << p;
  }
  // Each channel's full value becomes 255, as a screen shows it, and black stays black.
  EXPECT_EQ(plat::widen565(0xF800, plat::RedByte::High), 0xFFFF0000u);
  EXPECT_EQ(plat::widen565(0x07E0, plat::RedByte::High), 0xFF00FF00u);
  EXPECT_EQ(plat::widen565(0x001F, plat::RedByte::High), 0xFF0000FFu);
  EXPECT_EQ(plat::widen565(0xF800, plat::RedByte::Low), 0xFF0000FFu);
  EXPECT_EQ(plat::widen565(0x0000, plat::RedByte::Low), 0xFF000000u);
  EXPECT_EQ(plat::widen565(0xFFFF, plat::RedByte::Low), 0xFFFFFFFFu);

  // The last pixel, 0x8410, holds 16, 32 and 16 in its three channels, so the row also has a value
  // between empty and full.
  const std::array<uint16_t, 5> row = {0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  for (const plat::RedByte red : {plat::RedByte::High, plat::RedByte::Low}) {
    // One element more than the row, filled with a marker that must still be there after the call.
    std::array<uint32_t, row.size() + 1> out{};
    out.back() = 0x12345678u;
    plat::widen565Row(row.data(), out.data(), static_cast<int32_t>(row.size()), red);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(out[i], plat::widen565(row[i], red)) << i;
    EXPECT_EQ(out.back(), 0x12345678u) << "nothing written past the row";
  }
}

}  // namespace
