// The player's pointer over a trade-family screen's goods grids, through the platform's input:
// a press on one cell and the release on another moves the run between them.
#pragma once

#include <cstdint>

#include "platform/System.h"
#include "tests/harness/GameHarness.h"
#include "windows/SupplyGrid.h"

namespace playtest {

struct GridPointer {
  harness::GameHarness& h;

  void Point(plat::Point at) {
    h.system().inputMouseMove(at);
    h.Pump();
  }
  void Button(bool down, plat::Point at) {
    h.system().inputMouseButton(0, down, at);
    h.Pump();
  }
  void Drag(const CWndTSupplys& grid, int32_t from, int32_t to) {
    const auto middle = [&](int32_t cell) {
      const plat::Rect r = CWndTSupplys::GetCellRect(cell);
      return grid.clientToScreen({r.left + 16, r.top + 16});
    };
    // From open water of the screen first: a button the pointer was over keeps the capture
    // until the next move.
    Point({320, 100});
    Point(middle(from));
    Button(true, middle(from));
    Point(middle(to));
    Button(false, middle(to));
  }
  void ClickCell(const CWndTSupplys& grid, int32_t cell) { Drag(grid, cell, cell); }
};

}  // namespace playtest
