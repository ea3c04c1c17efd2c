// Unit records in the stream: inside "NEW_UNITS" every unit and crate is a definition block,
// from which the unit is created anew through the unit factory under the number it had, and a
// game-state block that restores what it is doing, where it goes, what it carries and whom it
// names. Names of other units are numbers, registered for the stream's fix-up. Buildings
// remembered under fog use a reduced record of the same shape.
//
// A unit whose definition the creation checks refuse (a type the rules lack, say) is read past
// with its game state, so the stream stays in step; references to its number then resolve to no
// unit. A unit the checks refuse only its place is an error that names it: a saved game never
// loses a unit in silence. Counts are bounded by the
// tables they fill (16 units inside, 9 weapons of a behemoth, 101 plan points, 14 smoke
// elements).
//
// A unit half-way through a step holds the hex it steps into as well. That hex is taken once the
// whole stream is read and its humans placed (place_half_steps), so no unit's creation check sees
// the step of a unit written before it (a human stepping beside a vehicle made the vehicle refuse
// its place, or take the human as its driver).
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

// Set by the session when the tick counter will be reset after loading: times that a record
// turns into absolute ticks then stay relative.
extern bool TickWillBeCleared;

void save_unit_new(const TQVUnit& unit);
// Reads one record whose kind keyword (1..4) has been read; the unit or none.
TQVUnit* load_unit(int32_t n, int32_t kind);

// Forgets the half-way steps of an earlier stream; a load starts with it.
void clear_half_steps();
// Each unit of the stream read half-way through a step takes the hex it steps into; an error
// names a unit whose step leads off the map or into a hex another unit holds.
void place_half_steps();

void save_fogbuilding(const TQVBuilding& building);
// The remembered building, not numbered, not placed; the caller stores it.
std::unique_ptr<TQVBuilding> load_fogbuilding();

// The hook through which a building's turret weapon gets its pictures and palette.
extern std::function<void(TQVBuilding&)> PrepareTurretWeaponHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SESSION_MISSION_UNIT_RECORDS_SINGLE_HOOKS(X) X(kelm, PrepareTurretWeaponHook)

} // namespace kelm
