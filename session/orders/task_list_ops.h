// The operations every producer of tasks uses on a unit's task list (the order executor, the
// unit simulation through its hooks, computer players and scripts): replace the list, append,
// insert in front, move and copy tasks; the patrol-loop rules; and the task-pushing helpers the
// simulation calls (unload cargo at a store, drive closer to the target, flee with whoever can).
#pragma once

#include "rules/task_lists.h"

#include <cstdint>
#include <functional>

namespace kelm {

// A new empty task: the whole list replaced, appended, or in front. `player`: ordered by a
// player (written to odhrace). Replacing keeps a posture change in progress ("c" or "w") first
// and then returns the second task.
tukol* nahrad_ukoly_novym(TQVUnit& unit, bool player);
tukol* pridej_dalsi_ukol(TQVUnit& unit, bool player);
tukol* pridej_okamzity_ukol(TQVUnit& unit, bool player);
// Moves all tasks of one unit to the end of another's list (kind and the five target fields).
void Prenes_ukoly(TQVUnit* from, TQVUnit* to);
// Copies all tasks; with `clear` the target's list is emptied first.
void Copy_tasks(TQVUnit* from, TQVUnit* to, bool clear);
// Whether any task of the unit has this kind and this target unit.
bool Unit_have_task(const TQVUnit* unit, const TQVUnit* target, ttaskkind kind);

void PatrolLoop(TQVUnit& unit);
void UnpatrolLoop(TQVUnit& unit);
// After an appended move or order on a unit target: closes the waypoints into a patrol loop
// when the new task goes back to an earlier one (true), or switches a loop off.
bool Process_patrol(TQVUnit& unit, int32_t target, int32_t x, bool exclude_last, ttaskkind kind,
                    int32_t y);

// Unload task to the nearest store in front; false when the unit cannot carry material, or no
// store exists when one was needed.
bool TryUnloadCargo(TQVUnit& unit, bool forced);
// An approach task in front when the first task's target lies more than 2 hexes away.
bool Popojed_k_cili(TQVUnit& unit);
// A flee task from (x, y) for the unit and its friends in free mode within `distance`.
void Utec_kdo_muze(TQVUnit& unit, int32_t x, int32_t y, int32_t distance);

// The driver gets out of the vehicle (home: the exit hex, or back to this vehicle).
void Vystup_z_vozidla(TQVVehicle& vehicle);
// Starts the shift of a human or vehicle to (x, y), or up to `range` x k / 100 hexes around it
// at attempt k (1..100); false when no place was found (the unit stays where it was).
bool Teleport_unit(TQVUnit* unit, int32_t x, int32_t y, int32_t range);
// Teleport_unit in the shape of the unit simulation's hook (UnitSimHooks.Teleport_unit).
bool TeleportUnitTo(TQVUnit& unit, int32_t x, int32_t y, int32_t range);
// Pushes a unit away by the intensity along the direction (explosions, space shifting).
void ShiftUnit(TQVUnit* unit, int32_t intensity, int32_t direction);
// ShiftUnit in the shape of the fight's push hook (CombatHooks.ShiftUnit): unit, direction,
// distance.
void ShiftUnitByDirection(TQVUnit& unit, int32_t direction, int32_t distance);
// Warp effects (style 1 where a unit leaves, 2 where it arrives); set by the effects.
extern std::function<void(int32_t x, int32_t y, int32_t style)> vybuch_warp;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SESSION_ORDERS_TASK_LIST_OPS_SINGLE_HOOKS(X) X(kelm, vybuch_warp)
// Script event 61 (driver, vehicle) when a dying vehicle's driver gets out.
constexpr int32_t SE_EvacuateVehicle = 61;

// The three task-list operations in the shape of the unit simulation's hooks: the new task of
// the kind goes to (x, y) and the target, given by the player or not.
void nahrad_ukoly_novym_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                             bool player);
void pridej_dalsi_ukol_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                            bool player);
void pridej_okamzity_ukol_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                               bool player);

} // namespace kelm
