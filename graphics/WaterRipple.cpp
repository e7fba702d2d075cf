// The ship-wake ripple: a 128 x 128 grid of water heights around the followed ship, stepped by
// the two-buffer wave rule and added as light and shade onto the sea already drawn.
#include "graphics/WaterRipple.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"

namespace {

constexpr int32_t kW = CWave::kWidth;
// Where the grid's drawn corner lies for a view centred on the ship: the grid is 256 pixels
// wide and high, centred on the sea view's middle.
constexpr int32_t kCentredX = seaframe::kSeaWidth / 2 + seaframe::kSeaLeft - CWave::kHalfSpan;
constexpr int32_t kCentredRow = seaframe::kRows / 2 - CWave::kHalfSpan;

void Clear(int16_t* grid, int64_t from, int64_t count) { std::fill_n(grid + from, count, int16_t{0}); }

// Turns movement in world units into whole cells of two units, carrying the rest (-1 to 1).
int64_t WholeCells(int32_t& carried, int32_t delta) {
  const int64_t total = static_cast<int64_t>(carried) + delta;
  const int64_t cells = total / 2;
  carried = static_cast<int32_t>(total - 2 * cells);
  return cells;
}

// Halves rounded up and down, for pixel distances either side of the grid's corner.
int64_t CeilHalf(int64_t v) { return v >= 0 ? (v + 1) / 2 : -(-v / 2); }
int64_t FloorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The drawn cells [first, end) along one axis, cell 3 at pixel origin, keeping only the cells
// whose two pixels lie in [low, high).
void DrawnCells(int64_t origin, int64_t low, int64_t high, int32_t& first, int32_t& end) {
  constexpr int64_t kFirst = CWave::kDrawFirst, kEnd = CWave::kDrawLast + 1;
  first = static_cast<int32_t>(std::clamp(kFirst + CeilHalf(low - origin), kFirst, kEnd));
  end = static_cast<int32_t>(std::clamp(kFirst + FloorHalf(high - 2 - origin) + 1, kFirst, kEnd));
  first = std::min(first, end);
}

}  // namespace

CWave::CWave() = default;
CWave::~CWave() = default;

void CWave::Init(const CSea& sea, bool night) {
  sea_ = &sea;
  drops = 0;
  originX = kCentredX;
  originRow = kCentredRow;
  subX = 0;
  subY = 0;
  gridA_ = std::make_unique<int16_t[]>(kCells);
  gridB_ = std::make_unique<int16_t[]>(kCells);
  damping = night ? kNightDamping : kDayDamping;
  selector = 0;
}

void CWave::Reset() {
  selector = 0;
  drops = 0;
  subX = 0;
  subY = 0;
  if (gridA_) Clear(gridA_.get(), 0, kCells);
  if (gridB_) Clear(gridB_.get(), 0, kCells);
}

bool CWave::Feed(const IntPoint& delta, CDib* frame, bool drawOnly) {
  if (sea_ == nullptr || !gridA_) return true;
  const CViewport& view = sea_->MainView();
  IntPoint ship;
  if ((view.Moved() || !view.WrapRect().empty()) && view.GetTrackedPosition(ship)) {
    // The grid follows the ship's place on the screen while the view moves.
    originX = seaframe::Clamped(sea_->ViewX(ship.x) - sea_->ViewLeft());
    const int64_t s = std::abs(static_cast<int64_t>(sea_->ViewTop()) - ship.y);
    originRow = seaframe::Clamped(std::max<int64_t>(seaframe::kRows - s - kHalfSpan, 0));
  }
  if (drawOnly) {
    if (frame != nullptr) Render(*frame);
    return true;
  }
  AddDrop();
  Step();
  Scroll(delta);
  selector ^= 1;
  return true;
}

void CWave::AddDrop() {
  if (sea_ == nullptr || !gridA_) return;
  IntPoint ship;
  if (!sea_->MainView().GetTrackedPosition(ship)) return;
  int32_t column = ship.x, row = ship.y;
  if (sea_->WorldToFrame(column, row)) {
    const int64_t cellRow = (static_cast<int64_t>(row) - originRow) / 2 + kDrawFirst;
    const int64_t cellColumn = (static_cast<int64_t>(column) - originX) / 2 + kDrawFirst;
    if (cellRow >= 0 && cellRow < kW && cellColumn >= 0 && cellColumn < kW)
      Current()[cellRow * kW + cellColumn] = kDropHeight;
  }
  ++drops;
}

void CWave::Step() {
  if (!gridA_) return;
  const int16_t* current = Current();
  int16_t* next = Next();
  const uint32_t shift = damping;
  for (int32_t r = 1; r < kW - 1; ++r) {
    for (int32_t i = r * kW + 1, end = r * kW + kW - 1; i < end; ++i) {
      const int32_t around = (current[i - kW] + current[i + kW] + current[i - 1] + current[i + 1]) / 2;
      const auto n = static_cast<int16_t>(around - next[i]);
      next[i] = static_cast<int16_t>(n - (n >> shift));
    }
  }
}

void CWave::Scroll(const IntPoint& delta) {
  if (!gridA_) return;
  const int64_t sx = WholeCells(subX, delta.x);
  const int64_t sy = WholeCells(subY, delta.y);
  if (std::abs(sx) >= kW || std::abs(sy) >= kW) {
    Reset();
    return;
  }
  if (sx == 0 && sy == 0) return;
  // The pattern moves against the ship: east toward lower columns, south toward higher rows.
  const int64_t d = sx - sy * kW;
  const int64_t start = kW + (sx < 0 ? -sx : 0) - (sy > 0 ? d : 0);
  const int64_t count = kCells - 2 * kW - std::abs(sx) + (sy > 0 ? d : 0) - (sy < 0 ? d : 0);
  // Mended: a jump of 127 rows, or a long diagonal one, gave a count of 0 or less and so a move
  // by a negative count; the ripple starts afresh instead. (Every positive count stays inside
  // the grid.)
  if (count <= 0) {
    Reset();
    return;
  }
  for (int16_t* grid : {gridA_.get(), gridB_.get()}) {
    std::memmove(grid + start, grid + start + d, static_cast<size_t>(count) * sizeof(int16_t));
    // Mended: the cells the move did not fill are cleared; after a move of more than one row
    // they kept the old pattern, which then showed twice.
    Clear(grid, 0, start);
    Clear(grid, start + count, kCells - start - count);
    // The border the move brought in from outside: the first rows, the seam where each row's
    // last columns meet the next row's first (widened by the columns moved), the last rows.
    Clear(grid, 0, 2 * kW + 6);
    for (int64_t r = 2; r * kW + 125 < kCells - 2 * kW; ++r) Clear(grid, r * kW + 125, 6 + std::abs(sx));
    Clear(grid, kCells - 2 * kW, 2 * kW);
  }
}

void CWave::Render(CDib& frame) const {
  uint16_t* memory = seaframe::Memory(frame);
  if (memory == nullptr || !gridA_) return;
  const int16_t* grid = Drawn();
  int32_t firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
  DrawnCells(originRow, 0, seaframe::kRows, firstRow, endRow);
  DrawnCells(originX, seaframe::kSeaLeft, seaframe::kWidth, firstColumn, endColumn);
  if (firstColumn == endColumn) return;
  for (int32_t r = firstRow; r < endRow; ++r) {
    // The cell's first pixel, and the row above it; both lie in the sea view, clipped above.
    const int64_t first = (static_cast<int64_t>(originRow) + 2 * (r - kDrawFirst)) * seaframe::kWidth + originX +
                          2 * (firstColumn - kDrawFirst);
    uint16_t* lower = memory + first;
    uint16_t* upper = lower + seaframe::kWidth;
    const int16_t* heights = grid + r * kW;
    for (int32_t c = firstColumn; c < endColumn; ++c, lower += 2, upper += 2) {
      // Added to the raw pixel: a small height brightens the blue, a negative one darkens.
      const auto v = static_cast<uint16_t>(heights[c] >> 2);
      lower[0] = static_cast<uint16_t>(lower[0] + v);
      lower[1] = static_cast<uint16_t>(lower[1] + v);
      upper[0] = static_cast<uint16_t>(upper[0] + v);
      upper[1] = static_cast<uint16_t>(upper[1] + v);
    }
  }
}
