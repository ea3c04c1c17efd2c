// The order intake's wiring shared by the programs that run orders (kelmfull, kelm_debug,
// kelm_headless, the dedicated server, kelmed, kelm_sail), called from each program's own wiring
// file. One line binds each hook.
#pragma once

namespace kelm {

// session/orders: the order queue and executor as the unit simulation's order intake, and the
// task-list operations as its hooks.
void WireOrders();

} // namespace kelm
