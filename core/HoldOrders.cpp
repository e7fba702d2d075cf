// The cargo dialog's and the ship-yard's orders carried out on a ship.
#include "core/HoldOrders.h"

#include "sim/Cargo.h"

namespace holdorders {

uint32_t ThrowOverboard(CCargo& cargo, const words::CargoThrow& order) {
  if (order.category >= CCargo::kLists) return 0;
  CSupplyBoxList& list = cargo.GetList(order.category);
  uint32_t thrown = 0;
  for (uint32_t cell = words::kCargoCells; cell-- > 0;) {
    if ((order.cells >> cell & 1u) == 0) continue;
    // TakeUnitAt takes from the tail for an index past the last crate: such a cell showed none.
    if (!list.HasMoreThan(cell)) continue;
    CSupplyBox unit;
    if (list.TakeUnitAt(cell, unit)) ++thrown;
  }
  return thrown;
}

}  // namespace holdorders
