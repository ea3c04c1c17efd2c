// The unit tick: once per unpaused game tick every placed unit of the unit table is advanced by
// one tick (bookkeeping, completion of a finished activity, the choice of a new activity from its
// first task, one phase of the current activity), starting at a unit that rotates so that every
// unit in turn has the first claim on the path-search credit; then a second pass runs the
// weapons of every unit. Also the intake of the order messages due now, the fuel of vehicles and
// the change of a human's class.
//
// A unit destroyed during its own tick is destroyed when that tick ends (NoDestroyUnit,
// WillBeDestroyed), so the tick never goes on with a freed unit.
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// Per-side "hold position" switch of the players (1..9): while off, a unit given orders by the
// player is put into free mode.

void zpracuj_nove_prikazy();
void zpracuj_cinnosti();
// Settles the activities the tick started: a human inside a host and a vehicle's driver take
// their host's hex, and each placed unit's activity stops being new. Every program runs it at the
// same step of the tick, whether it draws or not, so the state stays the same for all of them.
void settle_new_activities();
void zpracuj_cinnost_jednotky(TQVUnit* unit);
void zpracuj_fuel(TQVVehicle& vehicle);
void rekvalifikuj(TQVHuman& human, int32_t povolani);
void CheckActiveUnit(TQVUnit* unit);
// A crate materialised where the local side can tell: the nearest of its humans in sight remarks
// on it, the dialogue log names it at its hex, and under material detection a crate the side does
// not see is remembered under the fog.
void announce_crate(TQVUnit& crate);

} // namespace kelm
