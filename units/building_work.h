// The work of buildings that waits on their base and its power: a workshop or factory building or
// re-arming a vehicle (its mechanics work while the building can and the base has power, a
// cancel refunds the parts to the base), a finished vehicle waiting inside, a laboratory's
// research (its scientists work while the base is powered), pausing and resuming, suspension and
// plants on hold, recycling a vehicle and its completion (the parts back to the base), and a
// mine that starts working on its own.
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// One phase of a building's work activity; false when the activity is not one of these.
bool building_work_phase(TQVUnit* unit, int32_t activity);
// An idle mine starts mining at its running rate.
void start_idle_mine(TQVBuilding& mine);
// The completion of a factory's work: a new vehicle waits inside, or a re-armed one gets its
// weapon; true when the factory went on.
bool complete_factory(TQVBuilding& factory);
// The completion of recycling: the vehicle's parts to the base, the vehicle destroyed.
void complete_recycle(TQVBuilding& factory);
// The refund ratio of work cancelled at a phase: from 1 at the start down to RecycleRatio.
double cancel_ratio(int32_t faze, int32_t nfazi);

} // namespace kelm
