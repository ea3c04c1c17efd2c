// The work a unit starts once the path search reports it at the goal of a task that is not a
// building's: taming (T), a vehicle driving into a factory to be recycled (Q), contaminating a
// place (G), placing a teleport exit (L), dismantling a building (Y), a hidden camera (g), a
// soporific shot (n), placing a charge (p) and entering a vehicle (E).
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// Interface hints of the refusals, shown to the unit's side.
constexpr int32_t hint_no_teleport_exit_place = 446, hint_already_contaminated = 447,
                  hint_no_camera_place = 448, hint_nothing_to_tame = 460;
constexpr int32_t refusal_hint_ms = 3000;
// Script event raised when a hidden camera is placed (side, unit, y, x).
constexpr int32_t ev_hidden_camera_placed = 72;
// The debriefing's count of vehicles lost, which a recycled vehicle joins.
constexpr int32_t debrief_vehicle_destroyed = 7;

// Starts the arrival work of the task's kind, removing the task where the work ends it; false
// for a kind that has no arrival work here.
bool arrival_task_work(TQVUnit& unit, tukol& task);

} // namespace kelm
