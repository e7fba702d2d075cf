// The sea-or-land bit of every pixel of a region's coast and harbour pictures.
#include "sim/CoastMask.h"

#include <string>

#include "base/Baggage.h"
#include "base/ImageRecord.h"
#include "platform/System.h"
#include "sim/LandTables.h"

namespace {

uint64_t MirrorRow(uint64_t row) {
  uint64_t out = 0;
  for (uint32_t x = 0; x < CCoastMask::kFrameSize; ++x)
    if ((row >> x) & 1u) out |= uint64_t{1} << (CCoastMask::kFrameSize - 1 - x);
  return out;
}

}  // namespace

void CCoastMask::Clear() { rows_.clear(); }

bool CCoastMask::SetFrame(uint32_t frame, const ImageRecord& picture, bool mirrored) {
  if (frame >= kFrames) return false;
  if (rows_.empty()) rows_.assign(static_cast<size_t>(kFrames) * kFrameSize, 0);
  uint64_t* rows = rows_.data() + static_cast<size_t>(frame) * kFrameSize;
  for (uint32_t y = 0; y < kFrameSize; ++y) rows[y] = 0;
  if (picture.width != kFrameSize || picture.height != kFrameSize) return false;
  for (uint32_t y = 0; y < kFrameSize; ++y) {
    // One look-up per row: the picture is 64 pixels wide, and a land reads thousands of rows.
    const uint16_t* pixels = picture.Row(y);
    uint64_t row = 0;
    for (uint32_t x = 0; x < kFrameSize; ++x)
      if (pixels[x] == kColourKey) row |= uint64_t{1} << x;
    rows[y] = mirrored ? MirrorRow(row) : row;
  }
  return true;
}

uint32_t CCoastMask::Load(uint32_t region) {
  using namespace landtable;
  rows_.assign(static_cast<size_t>(kFrames) * kFrameSize, 0);
  // Without an open image archive there is nothing to read: every coast stays land.
  const BaggageArchives* archives = CurrentArchives();
  if (region >= kRegionCount || archives == nullptr || !archives->bag2.IsOpen()) return 0;
  // The pictures are named from the folder the image archive was opened from, as every other
  // picture of the game.
  const std::string& folder = archives->bag2Folder;
  uint32_t loaded = 0;
  auto take = [&](const std::string& name, uint32_t frame, bool withMirror) {
    ImageRecord picture;
    if (!ReadImageRecord(folder + name, picture)) return;
    if (!SetFrame(frame, picture, false)) {
      plat::debugOutput(name + ": a land picture must be 64 x 64 pixels, not " + std::to_string(picture.width) +
                        " x " + std::to_string(picture.height) + "; its tiles count as land.\n");
      return;
    }
    if (withMirror) SetFrame(frame + 1, picture, true);
    ++loaded;
  };
  for (uint32_t level = 1; level <= kCoastLevels; ++level) {
    const uint32_t base = (level - 1) * kCoastFramesPerLevel;
    for (uint32_t shape = kFirstCoastPictureShape; shape <= kLastCoastPictureShape; ++shape)
      take(CoastPictureName(region, level, shape), base + kCoastFrame[shape], HasMirrorFrame(shape));
  }
  for (uint32_t size = 1; size <= kHarbourSizes; ++size)
    for (uint32_t side = 1; side <= kHarbourSides; ++side)
      take(HarbourPictureName(region, size, side), kHarbourFrameBase + 4 * size + side, false);
  return loaded;
}

bool CCoastMask::IsSea(uint32_t frame, uint32_t x, uint32_t y) const {
  if (rows_.empty() || frame >= kFrames || x >= kFrameSize || y >= kFrameSize) return false;
  return ((rows_[static_cast<size_t>(frame) * kFrameSize + y] >> x) & 1u) != 0;
}
