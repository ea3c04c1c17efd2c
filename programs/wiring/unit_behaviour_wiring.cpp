// The shared unit behaviour wiring; see unit_behaviour_wiring.h.
#include "programs/wiring/unit_behaviour_wiring.h"

#include "map/creation_hooks.h"
#include "map/drive_tests.h"
#include "rules/unit_state_hooks.h"
#include "units/phase_steps.h"
#include "units/step_preparation.h"
#include "units/unit_sim_hooks.h"

namespace kelm {

void WireUnitBehaviour() {
    // units: the activity a map action just set (a turn, a step back) is prepared as the unit
    // tick prepares its own; a mastodont kneels and stands up for its animation's phases.
    UnitStateHooks.priprav_cinnost = [](TQVUnit& unit) { priprav_cinnost(&unit); };
    UnitStateHooks.anim_nfazi = [](const TQVUnit&, int32_t animation) {
        return animation_phase_count(animation);
    };
    // units: the phase steps of other work: a grazing animal bites the grass ahead; a vehicle
    // driven into a factory hands itself and its driver over for recycling.
    UnitSimHooks.work_phase_step = work_phase_step;
    // map: a crate is made on a hex a human could be put on, the terrain included once the
    // mission has loaded.
    CreationHooks.free_hex = [](int32_t x, int32_t y) { return free_hex(x, y); };
}

} // namespace kelm
