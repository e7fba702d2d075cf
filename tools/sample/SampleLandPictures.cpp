// Sample coast and harbour pictures of our own: plain shapes whose key-green part is the sea.
#include <cstdlib>
#include <string>

#include "platform/Surface.h"
#include "sim/LandTables.h"
#include "tools/sample/Canvas.h"
#include "tools/sample/SampleBaggage.h"
#include "tools/sample/SampleLand.h"

namespace sample {
namespace {

constexpr int kSize = 64;
constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kPier = plat::rgb565(120, 84, 48);

// The shore line sits a little further out at each level, so the levels' masks differ.
int ShoreAt(uint32_t level) { return 29 + 2 * static_cast<int>(level - 1); }

// Sea in the corner at (0, 0), up to w on both axes, the land's corner rounded.
bool InnerCornerSea(int a, int b, int w) {
  if (a >= w || b >= w) return false;
  const int r = 12, c = w - r;
  return !(a >= c && b >= c && (a - c) * (a - c) + (b - c) * (b - c) > r * r);
}
// Land only beyond w on both axes, its outer corner rounded: sea elsewhere.
bool OuterCornerSea(int a, int b, int w) {
  if (a < w || b < w) return true;
  const int r = 12, c = w + r;
  return a < c && b < c && (a - c) * (a - c) + (b - c) * (b - c) > r * r;
}

// The sea of a coast shape 2..13 at a level, before any mirroring. Each shape's water lies on
// the side its shore facing names (north-west for 2, 4 and 12, south-west for 3, 6 and 7, and
// both sides of a north-east to south-west spit for 9 and 13).
bool CoastSea(uint32_t shape, uint32_t level, int x, int y) {
  const int w = ShoreAt(level);
  const int flipY = kSize - 1 - y;
  switch (shape) {
    case 2: return OuterCornerSea(x, y, w);
    case 3: return OuterCornerSea(x, flipY, w);
    case 4: return x + y < 2 * w;
    case 5: return y < w;
    case 6: return x + flipY < 2 * w;
    case 7: return InnerCornerSea(x, flipY, w);
    case 8: return flipY < w;
    case 9: return std::abs(x + y - (kSize - 1)) >= 8 + static_cast<int>(level);
    case 10: return x < w;
    case 11: return x < w || (x < w + 10 && std::abs(y - 32) < 8);  // a west shore with a cove
    case 12: return InnerCornerSea(x, y, w);
    case 13: return std::abs(x + y - (kSize - 1)) >= 18 + static_cast<int>(level);
    default: return false;
  }
}

// A harbour open to its side (1 north, 2 south, 3 east, 4 west), its pier longer by size.
bool HarbourSea(uint32_t size, uint32_t side, int x, int y) {
  int along = x, out = y;  // out: distance from the open edge
  if (side == 2) out = kSize - 1 - y;
  if (side == 3) {
    along = y;
    out = kSize - 1 - x;
  }
  if (side == 4) {
    along = y;
    out = x;
  }
  const int w = 30;
  if (out >= w) return false;
  const bool pier = std::abs(along - 32) < 3 + static_cast<int>(size) && out >= w - 8 * static_cast<int>(size);
  return !pier;
}

Canvas CoastPicture(uint32_t region, uint32_t level, uint32_t shape) {
  Canvas c(kSize, kSize, SampleLandColour(region));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (CoastSea(shape, level, x, y)) c.set(x, y, kKey);
  return c;
}

Canvas HarbourPicture(uint32_t region, uint32_t size, uint32_t side) {
  Canvas c(kSize, kSize, SampleLandColour(region));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (HarbourSea(size, side, x, y)) c.set(x, y, kKey);
      else if (c.pixel(x, y) != kKey && (side <= 2 ? std::abs(x - 32) : std::abs(y - 32)) < 3 + static_cast<int>(size))
        c.set(x, y, kPier);
    }
  }
  return c;
}

}  // namespace

void AddLandContent(BaggageContents& contents) {
  using namespace landtable;
  for (uint32_t region : SampleCoastRegions()) {
    for (uint32_t level = 1; level <= kCoastLevels; ++level)
      for (uint32_t shape = kFirstCoastPictureShape; shape <= kLastCoastPictureShape; ++shape)
        contents.AddImage(CoastPictureName(region, level, shape), CoastPicture(region, level, shape));
    for (uint32_t size = 1; size <= kHarbourSizes; ++size)
      for (uint32_t side = 1; side <= kHarbourSides; ++side)
        contents.AddImage(HarbourPictureName(region, size, side), HarbourPicture(region, size, side));
  }
  AddLandTileContent(contents);
}

}  // namespace sample
