// Activities: every unit performs at most one at a time, a code in FActivity whose phase counter
// faze runs up to nfazi. Each tick the unit tick first completes a finished activity
// (dokonci_cinnost) and then advances the current one by one phase (krok_cinnosti). The work
// activities whose course lies in the unit simulation live in work_activities.h, the work of
// factories, labs and plants that waits on bases and power in building_work.h; the completions
// that change sides or build are carried by the parts that own that work, through the hooks
// work_phase_step and complete_work_activity.
#pragma once

#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"

#include <cstdint>

namespace kelm {

enum class TActivityStep {
    Continues,    // the unit tick goes on with its remaining steps
    EndsUnitTick, // the activity ended the unit's tick (a recycling vehicle, a behemoth placed)
};

// Completion of the activity that reached its last phase.
void dokonci_cinnost(TQVUnit* unit);
// One phase of the current activity; a code above 62 is reset to none.
TActivityStep krok_cinnosti(TQVUnit* unit);
// The unit goes idle: no activity, phase 0, and free or fixed by its mode.
void make_idle(TQVUnit* unit);
// Sets the activity with its phases (the start every caller makes).
void start_activity(TQVUnit* unit, int32_t activity, int32_t faze, int32_t nfazi);

// Ignition delay of a kelmite rocket: the weapon's own when set, else the rules' default.
int32_t getRocketIgnitionDelay(const TQVUnit& unit);
// Whether a vehicle's weapon, or a building's attack, may attack a place on the ground.
bool HasAttackGround(const TQVUnit& unit);
// Puts the components of a behemoth where its direction turns them.
void UpdateBehemothComponents(TQVVehicle& behemoth);

} // namespace kelm
