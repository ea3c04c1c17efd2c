// The phase steps the activity table hands to work outside the unit's own course: a grazing
// animal's bite of the grass ahead of it, and a vehicle driving into a factory that hands itself
// and its driver over for recycling. The unit tick reaches them through
// UnitSimHooks.work_phase_step, which the programs' wiring binds.
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// The grazing animation's number and the animal's reach: the hex two steps ahead.
constexpr int32_t anim_grazing = 10;

// One phase step of an activity after its phase counter moved on; true when the activity is one
// of these (the caller then does not advance it again).
bool work_phase_step(TQVUnit& unit, int32_t activity);

// The phase count of animation 1..27 of the animation activity; 1 for any other number.
int32_t animation_phase_count(int32_t animation);

} // namespace kelm
