// The cargo dialog's and the ship-yard's orders as every peer's handler carries them out on a
// ship: what each takes from the hold and the purse and what it gives the ship.
#pragma once

#include <cstdint>

#include "base/VeyraMessage.h"

class CCargo;

namespace holdorders {

// One crate for each marked cell that holds one, walking from the last cell down so that every
// cell still names the crate the dialog showed in it; marked cells past the list's last crate
// take nothing. A category past the five lists takes nothing. Returns the crates thrown.
uint32_t ThrowOverboard(CCargo& cargo, const words::CargoThrow& order);

}  // namespace holdorders
