// The game-state sections of the map stream whose tables belong to the map and the units: the
// bases and their pools ("BASES"), the timed and fixed sight areas ("SEE_AREA"), the attacks in
// flight ("ATTACKS") and the corpses ("COLDMEAT"). Each program's wiring points the stream's
// section hooks (TStateSectionHooks) at them.
//
// The three lists are kept newest first; each is written in list order and read back into the
// same order, so a game saved, loaded and saved again gives the same stream and goes on as the
// saved one would have.
#pragma once

#include <cstdint>

namespace kelm {

// While set, "BASES" also holds each pool's power balance (a saved game's stream; a mission's
// map shares its power out when it is loaded).
extern bool pool_balances_written;
void save_bases();
void load_bases();
void save_see_area();
void load_see_area();
void save_attacks();
void load_attacks();
void save_coldmeat();
void load_coldmeat();
// "FOGOBJ": the buildings and crates remembered under fog, in table order; the reader empties the
// table first.
void save_fogobj();
void load_fogobj();

// Empties the corpses, the attack queue and the sight areas, which a session keeps beside its
// units and which a loaded game must find empty.
void clear_saved_lists();

} // namespace kelm
