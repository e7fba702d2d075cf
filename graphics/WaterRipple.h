// The ship-wake ripple: a 128 x 128 grid of water heights around the followed ship, stepped by
// the two-buffer wave rule and added as light and shade onto the sea already drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "base/Geometry.h"

class CDib;
class CSea;

// Each cell covers 2 x 2 pixels of the frame and two world units of the sea. The ship drops a
// disturbance every tick, which spreads, fades and scrolls as the ship moves.
class CWave {
 public:
  static constexpr int32_t kWidth = 128;  // cells per row
  static constexpr int32_t kCells = kWidth * kWidth;
  static constexpr int32_t kHalfSpan = 128;  // half the grid's extent in pixels
  static constexpr int32_t kDrawFirst = 3;   // first row and column drawn
  static constexpr int32_t kDrawLast = 124;  // last row and column drawn
  static constexpr int16_t kDropHeight = 127;
  static constexpr uint32_t kDayDamping = 4;
  static constexpr uint32_t kNightDamping = 1;

  CWave();
  ~CWave();
  CWave(const CWave&) = delete;
  CWave& operator=(const CWave&) = delete;

  // Zeroed grids placed for a view centred on the ship; the fade is slower at night.
  void Init(const CSea& sea, bool night);
  // Recentres the grid on the followed ship when the view moves or crosses the wrap; then
  // either draws the grid into the frame (drawOnly) or runs one tick: drop, step, scroll by the
  // ship's movement in world units, and the grids swap roles. True.
  bool Feed(const IntPoint& delta, CDib* frame, bool drawOnly);
  bool Tick(const IntPoint& delta) { return Feed(delta, nullptr, false); }
  // Both grids zeroed and the carried movement forgotten.
  void Reset();

  // The parts of a tick and of a frame.
  void AddDrop();
  void Step();
  void Scroll(const IntPoint& delta);
  // Adds the grid the last step read from onto the frame, each height / 4 onto the raw values
  // of its four pixels; cells outside the sea view are skipped.
  void Render(CDib& frame) const;

  // The grid that the next drop and step start from (0 = A, 1 = B), and the other.
  int16_t* Current() const { return selector == 0 ? gridA_.get() : gridB_.get(); }
  int16_t* Next() const { return selector == 0 ? gridB_.get() : gridA_.get(); }
  // The grid Render draws: the one the last step read from.
  const int16_t* Drawn() const { return selector == 1 ? gridA_.get() : gridB_.get(); }
  int16_t* GridA() const { return gridA_.get(); }
  int16_t* GridB() const { return gridB_.get(); }

  uint32_t drops = 0;     // drops placed so far (counted, not otherwise used)
  int32_t originX = 0;    // frame column where cell (3, 3) is drawn
  int32_t originRow = 0;  // memory row where cell (3, 3) is drawn
  int32_t subX = 0;       // movement not yet turned into whole cells (-1 to 1)
  int32_t subY = 0;
  uint32_t damping = kDayDamping;  // each new height loses height >> damping
  uint32_t selector = 0;

 private:
  const CSea* sea_ = nullptr;
  std::unique_ptr<int16_t[]> gridA_;
  std::unique_ptr<int16_t[]> gridB_;
};
