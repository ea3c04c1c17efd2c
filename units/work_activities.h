// The phase steps and completions of the work activities whose whole course lies in the unit
// simulation: healing, repairs and helping to build (each phase hands its portion of work to the
// work results), the building under construction driving its builder, capture's patience, a
// vehicle waiting for a new weapon, pushing a vehicle without fuel, waiting for material or for
// a construction site, mines and power plants at work or out of material, kelmite rocket ignition,
// hacking's patience, contamination, a round of dismantling and taming; and the completion of a
// step (the pusher released, a tiger's or prakun's own behaviour).
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// One phase of a work activity; false when the activity is not one of these.
bool work_activity_phase(TQVUnit* unit, int32_t activity);
// The own completion of a work activity or a step; true when it ended the completion (the unit
// went on, or was made idle in its own way), false when the common idle part follows.
bool complete_own_activity(TQVUnit* unit, int32_t activity);
// A tamer facing the animal starts taming it (40 phases); otherwise it turns a sixth of the way
// towards it, to the nearer side (5 phases). Either starts at the phase given.
void tame_or_turn_towards(TQVUnit& tamer, TQVUnit& animal, int32_t faze);

} // namespace kelm
