// The program's icon, drawn for this program: a two-masted ship on a night sea in a gold frame.
#include <string_view>

#include "platform/Surface.h"
#include "resources/Resources.h"

namespace res {
namespace {

// Authored for this program, in the splash picture's colours: g frame, n night sky, s sea,
// w sail, m mast, b hull.
constexpr std::string_view kIconRows[kIconSize] = {
      "gggggggggggggggggggggggggggggggg",
      "gnnnnnnnnnnnnnnnnnnnnnnnnnnnnnng",
      "gnnnnnnnnnnnnnnnnnnnnnnnnnnnnnng",
      "gnnnnnnnnnnnnnnnnnnnnnnnnnnnnnng",
      "gnnnnnnnnnnnnnnnnnnnnnnnnnnnnnng",
      "gnnnnnnnnnnnnnnnnnnnmnnnnnnnnnng",
      "gnnnnnnnnnnnnnnnnnnnmnnnnnnnnnng",
      "gnnnnnnnnnnnnnnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnnnnmnnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnnnnmnnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gnnnnnnnnwwwmwnwwwwwmwnnnnnnnnng",
      "gsssssssswwwmwswwwwwmwsssssssssg",
      "gsssssssswwwmwswwwwwmwsssssssssg",
      "gsssssssswwwmwswwwwwmwsssssssssg",
      "gsssssssswwwmwswwwwwmwsssssssssg",
      "gsssssbbbbbbbbbbbbbbbbbbbbsssssg",
      "gsssssbbbbbbbbbbbbbbbbbbbbsssssg",
      "gsssssbbbbbbbbbbbbbbbbbbbbsssssg",
      "gsssssssbbbbbbbbbbbbbbbbsssssssg",
      "gssssssssssssssssssssssssssssssg",
      "gssssssssssssssssssssssssssssssg",
      "gssssssssssssssssssssssssssssssg",
      "gssssssssssssssssssssssssssssssg",
      "gssssssssssssssssssssssssssssssg",
      "gggggggggggggggggggggggggggggggg",
};

// The night letter n has no case of its own and takes the default colour, so any letter not listed
// also paints as night sky instead of failing. A new letter in the drawing needs its own case
// here.
uint16_t ColourOf(char c) {
  switch (c) {
    case 'g': return plat::rgb565(224, 184, 64);
    case 's': return plat::rgb565(26, 72, 120);
    case 'w': return plat::rgb565(240, 220, 170);
    case 'm': return plat::rgb565(48, 28, 12);
    case 'b': return plat::rgb565(64, 36, 16);
    default: return plat::rgb565(10, 26, 58);
  }
}

}  // namespace

const std::array<uint16_t, kIconSize * kIconSize>& ProgramIcon() {
  // The pixels are worked out once, at the first call, and last until the program ends, so a
  // caller may hold on to the returned reference.
  static const std::array<uint16_t, kIconSize * kIconSize> kPixels = [] {
    std::array<uint16_t, kIconSize * kIconSize> pixels{};
    // Rows are stored one after another, the top row first: the hull's first letter, at row 22 and
    // column 6, goes to index 22 * 32 + 6 = 710. Every row must hold kIconSize letters, since
    // indexing a string_view checks no bounds.
    for (size_t y = 0; y < kIconSize; ++y)
      for (size_t x = 0; x < kIconSize; ++x) pixels[y * kIconSize + x] = ColourOf(kIconRows[y][x]);
    return pixels;
  }();
  return kPixels;
}

}  // namespace res
