// The state of the unit simulation that lives between ticks: the rotating start of the unit pass,
// the path-search credit shared by every search of a tick, the per-side summary MikroParams that
// the interface reads between ticks, and the shared results of the last target search. One reset
// for a new game and for tests.
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"

#include <array>
#include <cstdint>

namespace kelm {

// The unit at which the next pass starts, and the first unit refused a search this tick (0 none).
extern int32_t first_unit;
extern int32_t new_first_unit;
// Path-search credit: capped at 20000 and then raised by 20000 at the start of each unit tick.
extern int32_t kreditu_k_dispozici;
// The credit as it stands (the state digest's second field, SimulationHooks.credit_pool).
int32_t credit_pool();
// The task kind and the unit the last target search found.
extern ttaskkind nejlepsi_ukol;
extern TQVUnit* nejlepsi_cil;

// The saved game's micro-logic values (MicrologicHooks): the credit and the unit the next pass
// starts at. A loaded credit is held within +-1,000,000,000 and a start unit outside 1..maxjednotky
// is 1, so a damaged save cannot overflow the tick's arithmetic.
void micrologic_get(int32_t& credits, int32_t& first);
void micrologic_set(int32_t credits, int32_t first);
// A new game: credit 0, the pass starts at unit 1, no attack in flight.
void init_mikro();
// Everything above to its start values (program start and tests).
void ResetUnitSimState();

} // namespace kelm
