// The wake ripple: the drop under the ship, the wave step by hand, rings and their fade, the
// scroll with its carried half cells and its reset on a jump, the re-centring on a moving view
// and the render clipped to the sea view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/WaterRipple.h"
#include "tests/graphics/SeaTestSupport.h"

namespace {

using seaframe::kRows;
using seaframe::kSeaLeft;
using seaframe::kWidth;
using seatest::kShipAt;

constexpr int32_t kW = CWave::kWidth;
// The cell under the ship in the middle of the view: frame column 384, memory row 240.
constexpr int32_t kShipCell = 67;

// Rows come first and nothing checks the range: a column of kW would land in the next row, so
// callers keep both within the grid.
int32_t Cell(int32_t row, int32_t column) { return row * kW + column; }

// Troughs count as much as crests. Widening before the absolute value is taken leaves room for
// -32768, whose positive does not fit in 16 bits.
int32_t Largest(const int16_t* grid) {
  int32_t most = 0;
  for (int32_t i = 0; i < CWave::kCells; ++i) most = std::max(most, std::abs(static_cast<int32_t>(grid[i])));
  return most;
}

bool AllZero(const int16_t* grid) { return Largest(grid) == 0; }

// The scene is a base class, so it is constructed before the wave and its sea is there for Init.
// Tests begin by day; those about the night make their own wave.
struct WaveTest : ::testing::Test, seatest::SeaScene {
  CWave wave;
  void SetUp() override { wave.Init(sea, false); }
};

TEST_F(WaveTest, StartsCentredOnTheViewWithQuietWater) {
  for (const bool night : {false, true}) {
    CWave w;
    w.Init(sea, night);
    EXPECT_EQ(w.originX, 256);
    EXPECT_EQ(w.originRow, 112);
    // The damping is a shift, so the smaller number fades faster: by night a step takes half of a
    // height, by day a sixteenth.
    EXPECT_EQ(w.damping, night ? 1u : 4u);
    EXPECT_EQ(w.selector, 0u);
    EXPECT_TRUE(AllZero(w.GridA()));
    EXPECT_TRUE(AllZero(w.GridB()));
  }
  CWave unready;
  EXPECT_TRUE(unready.Tick({5, 5})) << "a ripple never initialised does nothing";
  unready.Render(frame);
}

TEST_F(WaveTest, ATickDropsUnderTheShipStepsAndSwapsTheGrids) {
  ASSERT_TRUE(wave.Tick({0, 0}));
  EXPECT_EQ(wave.drops, 1u);
  EXPECT_EQ(wave.selector, 1u);
  // The drop goes into grid A, the step reads A and writes B, and only then does the selector
  // flip. The drop thus still stands at 127 in A, while its neighbour in B has 63 - 3 = 60.
  EXPECT_EQ(wave.GridA()[Cell(kShipCell, kShipCell)], 127);
  EXPECT_EQ(wave.Drawn(), wave.GridA()) << "a frame shows the grid the step read";
  EXPECT_EQ(wave.GridB()[Cell(kShipCell - 1, kShipCell)], 60);

  views.hasShip = false;
  ASSERT_TRUE(wave.Tick({0, 0}));
  EXPECT_EQ(wave.drops, 1u) << "no ship, no drop";
  views.hasShip = true;
  views.ship = {kShipAt.x - 400, kShipAt.y};  // west of the view; the view stays where it was
  ASSERT_TRUE(wave.Tick({0, 0}));
  // The count tells that a drop was tried, not that any cell of the grid was raised.
  EXPECT_EQ(wave.drops, 2u) << "counted, though it fell outside the view";
}

TEST_F(WaveTest, TheStepHalvesTheNeighboursLessTheOldHeightAndFadesByTheShift) {
  struct Case {
    bool night;
    int16_t neighbour, centreAfterTwo;
  } cases[] = {
      // 127 / 2 = 63, less 63 >> 4; then (4 x 60) / 2 - 127 = -7, less -7 >> 4 (which is -1).
      {false, 60, -6},
      // 63 less 63 >> 1; then (4 x 32) / 2 - 127 = -63, less -63 >> 1 (which is -32).
      {true, 32, -31},
  };
  for (const Case& c : cases) {
    CWave w;
    w.Init(sea, c.night);
    // One raised cell and no ship, so that each height after the step can be worked out by hand.
    w.Current()[Cell(64, 64)] = 127;
    w.Step();
    const int16_t* next = w.Next();
    for (int32_t at : {Cell(63, 64), Cell(65, 64), Cell(64, 63), Cell(64, 65)}) EXPECT_EQ(next[at], c.neighbour);
    EXPECT_EQ(next[Cell(64, 64)], 0);
    EXPECT_EQ(next[Cell(63, 63)], 0) << "diagonals are not neighbours";
    // Step does not swap the grids, so the test does it as a tick would. The grid written next
    // still holds the 127 of two steps ago, and that is the old height taken off at the centre.
    w.selector ^= 1;
    w.Step();
    EXPECT_EQ(w.Next()[Cell(64, 64)], c.centreAfterTwo);
  }

  // The border is read, never written.
  wave.Current()[Cell(1, 1)] = 127;
  wave.Current()[Cell(126, 126)] = 127;
  // The two raised cells are the innermost corners, each with two neighbours on the border and two
  // inside. The border ones must stay 0 while the inner ones get their 60.
  wave.Step();
  const int16_t* next = wave.Next();
  EXPECT_EQ(next[Cell(0, 1)], 0);
  EXPECT_EQ(next[Cell(1, 0)], 0);
  EXPECT_EQ(next[Cell(1, 2)], 60);
  EXPECT_EQ(next[Cell(2, 1)], 60);
  EXPECT_EQ(next[Cell(127, 126)], 0);
  EXPECT_EQ(next[Cell(126, 127)], 0);
  EXPECT_EQ(next[Cell(125, 126)], 60);
}

TEST_F(WaveTest, AShipAtRestLeavesRingsThatFadeOnceItHasGone) {
  // A wave spreads one cell a tick at most, so after 30 ticks from cell 67 it has not reached the
  // border and the rings are still free of its influence.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(wave.Tick({0, 0}));
  const int16_t* grid = wave.Drawn();
  uint32_t ringCells = 0;
  for (int32_t dr = -40; dr <= 40; ++dr) {
    for (int32_t dc = -40; dc <= 40; ++dc) {
      const int16_t h = grid[Cell(kShipCell + dr, kShipCell + dc)];
      // Mirrored up and down, left and right, and across the diagonal, the heights must be equal.
      // A step that read cells it had already written would break this.
      ASSERT_EQ(h, grid[Cell(kShipCell - dr, kShipCell + dc)]) << dr << ", " << dc;
      ASSERT_EQ(h, grid[Cell(kShipCell + dr, kShipCell - dc)]) << dr << ", " << dc;
      ASSERT_EQ(h, grid[Cell(kShipCell + dc, kShipCell + dr)]) << dr << ", " << dc;
      if (h != 0 && std::abs(dr) + std::abs(dc) > 10) ++ringCells;
    }
  }
  EXPECT_GT(ringCells, 100u) << "the rings have spread";

  views.hasShip = false;
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(wave.Tick({0, 0}));
  // A positive height below 16 shifted right by 4 is 0, so the fade takes nothing more from it.
  // The test therefore asks for small heights and not for still water.
  EXPECT_LT(Largest(wave.GridA()), 16) << "only what the shift cannot take is left";
  EXPECT_LT(Largest(wave.GridB()), 16);
}

// A marker in both grids at a cell; where it is after the scroll (-1 when it is gone).
struct Marked {
  CWave& wave;
  // The marker is found by its value, so the wave may be scrolled but not stepped while one is in
  // use, and it must outlive the marker.
  explicit Marked(CWave& w, int32_t at) : wave(w) {
    wave.GridA()[at] = 100;
    wave.GridB()[at] = 100;
  }
  // A result of -2 means the grids disagree, which fails every expected cell and so catches a
  // scroll that moved only one of them.
  int32_t Where() const {
    for (int32_t i = 0; i < CWave::kCells; ++i)
      if (wave.GridA()[i] == 100) return wave.GridB()[i] == 100 ? i : -2;
    return -1;
  }
};

TEST_F(WaveTest, ScrollsAgainstTheShipByWholeCellsCarryingTheHalf) {
  // A cell is two units, and the odd unit is kept with its sign. {-3, -3} moves one cell and
  // carries -1 on both axes; the next {-1, -1} makes that -2, a second cell, ending at row 62,
  // column 66.
  struct Case {
    IntPoint first, second;
    int32_t afterFirst, afterSecond;
    int32_t carriedX, carriedY;
    const char* what;
  } cases[] = {
      {{1, 0}, {1, 0}, Cell(64, 64), Cell(64, 63), 0, 0, "east by a unit a tick: a cell every second tick"},
      {{-1, 0}, {-1, 0}, Cell(64, 64), Cell(64, 65), 0, 0, "west"},
      {{0, 2}, {0, 0}, Cell(65, 64), Cell(65, 64), 0, 0, "south moves the pattern up the frame"},
      {{0, -2}, {0, -1}, Cell(63, 64), Cell(63, 64), 0, -1, "north, with half a cell carried"},
      {{3, 0}, {0, 0}, Cell(64, 63), Cell(64, 63), 1, 0, "a cell and a half east"},
      {{-3, -3}, {-1, -1}, Cell(63, 65), Cell(62, 66), 0, 0, "north-west"},
      {{4, 4}, {0, 0}, Cell(66, 62), Cell(66, 62), 0, 0, "south-east"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset has to drop the carried unit too: the 1 left by the case before would turn the -3 of
    // "north-west" into -2, and its second move would then shift no column.
    wave.Reset();
    const Marked marked(wave, Cell(64, 64));
    wave.Scroll(c.first);
    EXPECT_EQ(marked.Where(), c.afterFirst);
    wave.Scroll(c.second);
    EXPECT_EQ(marked.Where(), c.afterSecond);
    EXPECT_EQ(wave.subX, c.carriedX);
    EXPECT_EQ(wave.subY, c.carriedY);
  }
}

TEST_F(WaveTest, AJumpStartsTheRippleAfreshAndNoMoveLeavesTheGrid) {
  // A move of 128 cells either way, and of 127 rows north or south, which leaves nothing in the
  // grid to move (diagonally it would have moved a negative count of cells).
  const int32_t cells[] = {-127, -64, -1, 0, 1, 64, 127};
  for (int32_t sx : cells) {
    for (int32_t sy : cells) {
      SCOPED_TRACE(testing::Message() << sx << " x " << sy << " cells");
      wave.Reset();
      const Marked marked(wave, Cell(64, 64));
      wave.Scroll({2 * sx, 2 * sy});
      // East lowers the column and south raises the row. Of the distances tried only -1, 0 and 1
      // keep the marker in the grid, as 64 already takes it to row or column 0 or 128.
      const int32_t row = 64 + sy, column = 64 - sx;
      if (std::abs(sy) == 127) {
        EXPECT_TRUE(AllZero(wave.GridA()));
        EXPECT_TRUE(AllZero(wave.GridB()));
      } else if (row >= 2 && row < 126 && column >= 3 && column < 125) {
        EXPECT_EQ(marked.Where(), Cell(row, column));
      } else {
        EXPECT_EQ(marked.Where(), -1) << "moved out of the grid";
      }
    }
  }
  for (const IntPoint jump : {IntPoint{256, 0}, IntPoint{-257, 0}, IntPoint{0, 256}, IntPoint{0, -257},
                              IntPoint{1000000, -1000000}, IntPoint{INT32_MAX, INT32_MIN}}) {
    SCOPED_TRACE(testing::Message() << jump.x << ", " << jump.y);
    wave.Reset();
    const Marked marked(wave, Cell(64, 64));
    // With a unit carried, -257 becomes -256, still 128 cells and so a jump. INT32_MAX plus that
    // unit no longer fits in 32 bits, which the jump test has to withstand.
    wave.subX = 1;
    wave.Scroll(jump);
    EXPECT_TRUE(AllZero(wave.GridA()));
    EXPECT_TRUE(AllZero(wave.GridB()));
    EXPECT_EQ(wave.subX, 0);
  }

  // Through a tick: a ship that jumps clears its wake.
  for (int i = 0; i < 5; ++i) wave.Tick({0, 0});
  ASSERT_FALSE(AllZero(wave.GridA()));
  // 300 units are 150 cells, more than the grid holds. Both grids are flat after the tick, so no
  // drop from this same tick is left either.
  wave.Tick({0, 300});
  EXPECT_TRUE(AllZero(wave.GridA()));
  EXPECT_TRUE(AllZero(wave.GridB()));

  wave.Reset();
  const Marked marked(wave, Cell(64, 64));
  wave.Scroll({1, -1});
  EXPECT_EQ(marked.Where(), Cell(64, 64)) << "half a cell moves nothing";
}

TEST_F(WaveTest, FollowsTheShipOnTheScreenWhileTheViewMoves) {
  // The ship has to stay under the same cell, so originX is the negated x offset. Rows count from
  // the bottom, making originRow 352 less the ship's distance from the top: 352 - 50 = 302, 352 -
  // 240 = 112, and 352 - 400 = -48, held at 0.
  struct Case {
    plat::Point offset;
    int32_t originX, originRow;
  } cases[] = {{{-100, -50}, 100, 302}, {{-256, -240}, 256, 112}, {{-500, -400}, 500, 0}};
  for (const Case& c : cases) {
    view.StartPan(CViewport::kPlaceAtOnce, c.offset);
    view.Tick();
    ASSERT_TRUE(view.Moved());
    wave.Feed({0, 0}, &frame, true);
    EXPECT_EQ(wave.originX, c.originX);
    EXPECT_EQ(wave.originRow, c.originRow);
    EXPECT_EQ(wave.drops, 0u) << "a frame only draws";
  }
  view.Tick();
  view.Tick();
  ASSERT_FALSE(view.Moved());
  MoveShip({kShipAt.x + 10, kShipAt.y});
  wave.Feed({0, 0}, &frame, true);
  EXPECT_EQ(wave.originX, 500) << "the view at rest keeps the grid where it is";

  MoveShip({100, kShipAt.y});  // the view crosses the west edge of the world
  // With the offset at -500 a ship at x 100 puts the view's left side at -400, hence the split.
  ASSERT_FALSE(view.WrapRect().empty());
  wave.Feed({0, 0}, &frame, true);
  EXPECT_EQ(wave.originX, 500) << "the drawn view follows the ship across the seam, so the grid stays under it";
}

TEST_F(WaveTest, RendersAQuarterOfEachHeightOntoFourPixelsInsideTheSeaView) {
  // A base above zero leaves room for the trough: 0x0100 less 1 is 0x00FF, with no wrap below
  // zero.
  constexpr uint16_t kWater = 0x0100;
  struct Case {
    int32_t originX, originRow;
    int16_t height;
    const char* what;
  } cases[] = {
      {256, 112, 4, "centred"},
      {256, 112, -4, "a trough darkens"},
      {256, 112, 3, "a height below 4 shows nothing"},
      {100, 112, 4, "over the west edge: from column 128"},
      {101, 112, 4, "a cell astride the west edge is skipped"},
      {500, 300, 4, "over the east and top edges"},
      {501, 301, 4, "cells astride them skipped"},
      {-300, 0, 4, "west of the frame: nothing"},
      {0, -100, 4, "below the frame"},
      {700, 600, 4, "beyond the frame: nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(kWater);
    wave.Reset();
    wave.originX = c.originX;
    wave.originRow = c.originRow;
    // Both grids get the same height, so the result does not hang on which of them is drawn.
    std::fill_n(wave.GridA(), CWave::kCells, c.height);
    std::fill_n(wave.GridB(), CWave::kCells, c.height);
    wave.Render(frame);
    // The shift gives 1 for 4, 0 for 3 and -1 for -4.
    const auto shown = static_cast<uint16_t>(kWater + (c.height >> 2));
    for (int32_t row = 0; row < kRows; ++row) {
      for (int32_t column = 0; column < kWidth; ++column) {
        // The cell's pair of columns and of rows: both must lie in the grid's drawn part and
        // inside the sea view.
        const int32_t dx = column - c.originX, dy = row - c.originRow;
        // Clearing the lowest bit gives the first pixel of the pair. With originX 101, column 128
        // is 27 in and its pair starts at 127, outside the sea view, so the whole pair stays water
        // and drawing begins at 129.
        const int32_t pairColumn = c.originX + (dx & ~1), pairRow = c.originRow + (dy & ~1);
        // 244 pixels are 122 cells of two, fewer than the grid has, so its outer cells are never
        // shown.
        const bool drawn = dx >= 0 && dx < 244 && dy >= 0 && dy < 244 && pairColumn >= kSeaLeft &&
                           pairColumn + 1 < kWidth && pairRow >= 0 && pairRow + 1 < kRows;
        ASSERT_EQ(Pixel(column, row), drawn ? shown : kWater) << column << ", " << row;
      }
    }
  }
}

}  // namespace
