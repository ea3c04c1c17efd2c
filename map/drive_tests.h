// Whether a unit can stand on or move into a hex right now and at what cost: a positive cost when
// it can, -1 when the way is possible but the hex is occupied, 0 when the hex is off the playable
// area or the terrain forbids it; for units of one, seven and nineteen hexes. And the per-hex
// information numbers, a diagnostic value shown on the map.
#pragma once

#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;

int32_t zkus_jet1(const TQVUnit* unit, int32_t x, int32_t y, int32_t sm);
bool free_hex(int32_t x, int32_t y);
int32_t zkus_jet7(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t smer);
int32_t zkus_jet10(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t smer);
int32_t zkus_jet7_behemoth(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1,
                           int32_t smer);
int32_t zkus_jet19(const TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t smer);
// The plain cost for the unit's size class, without occupancy.
int32_t narocnost_simple(const TQVUnit* unit, int32_t xodkud, int32_t yodkud, int32_t smer);

// The information mode used last.
extern int32_t last_info;
// The search modes (5, 6, 14, 15) read the path search's maps through this: the value of the
// mode at the hex for direction smer; unset, the hex keeps its number.
extern std::function<bool(int32_t mode, int32_t x, int32_t y, int32_t smer, int32_t& value)>
    search_info_hook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks this hook.
#define KELM_MAP_DRIVE_TESTS_SINGLE_HOOKS(X) X(kelm, search_info_hook)
// Fills infocislo of every playable hex; jak -1 repeats the last mode.
void nastav_infocisla(int32_t jak, int32_t smer);

// The placement's move tests (zkus_jet1_hook, zkus_jet7_hook, zkus_jet19_hook): a step without a
// unit, and standing on the hex (direction 6) for the 7-hex and 19-hex units.
int32_t zkus_jet1_bez_jednotky(int32_t x, int32_t y, int32_t smer);
int32_t zkus_jet7_na_miste(const TQVUnit* unit, int32_t x, int32_t y);
int32_t zkus_jet19_na_miste(const TQVUnit* unit, int32_t x, int32_t y);

} // namespace kelm
