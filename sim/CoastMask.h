// The sea-or-land bit of every pixel of a region's coast and harbour pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct ImageRecord;

// Our change: the sea test reads these bits, never the drawing's picture strips. The strips
// are loaded for the view (on demand unless "Preload Land Bitmaps" is on), so a test that read
// them answered by what this peer had drawn: shore contacts and shot hits depended on the
// camera and the setting, and peers fell out of lock-step. A mask is built from the pictures
// when the land is read, on every peer alike, and stays for the land's life.
//
// Frames are numbered as in the region strip (0..87 coasts, 88..99 harbours). Unlike the strip,
// a picture that cannot be loaded does not move the later frames up: its frames stay all land.
class CCoastMask {
 public:
  static constexpr uint32_t kFrames = 100;
  static constexpr uint32_t kFrameSize = 64;

  // Loads every coast and harbour picture of a region from the image archive, undimmed (the
  // night picture keeps its key, but the mask must not depend on night either). Returns how
  // many pictures were loaded; each missing or mis-sized one is named on the debugger output.
  uint32_t Load(uint32_t region);
  // Sets one frame from a 64 x 64 picture, optionally flipped left to right; a picture of
  // another size leaves the frame all land and answers false.
  bool SetFrame(uint32_t frame, const ImageRecord& picture, bool mirrored);
  void Clear();

  bool IsLoaded() const { return !rows_.empty(); }
  // Whether pixel (x, y) of a frame shows the colour key; false outside the frames or the frame.
  bool IsSea(uint32_t frame, uint32_t x, uint32_t y) const;

 private:
  // One 64-bit row per frame row, bit x set for a key pixel.
  std::vector<uint64_t> rows_;
};
