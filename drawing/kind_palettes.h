// The base palettes of the sprite sets by object kind that the unit palettes are copied from:
// bodies, dying bodies and heads of people, chassis, weapons, engines and controls of vehicles,
// the battle flag, the cursors, the side-coloured projectiles and the grass grids. The building
// palettes are in picture_tables.h. The sprite loaders fill these tables; each entry owns its
// palette, and nil means "not loaded".
#pragma once

#include "drawing/unit_palettes.h"
#include "pictures/palette.h"
#include "rules/people_rules.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <array>
#include <cstdint>

namespace kelm {

constexpr int32_t maxheads = 9;
constexpr int32_t maxcursors = 100;

// [nation 0..3][class 1..99][sex 1..2]
using TPeoplePalettes = std::array<std::array<std::array<PPal, 3>, maxclasses + 1>, 4>;
extern TPeoplePalettes pp_lidi;
extern TPeoplePalettes pp_smrti;
// [sex 1..2][head 1..9]
extern std::array<std::array<PPal, maxheads + 1>, 3> pp_hlavy;
extern PPal pp_dummy_people;

extern std::array<PPal, maxchassis + 1> pp_npodv;  // 1..100
extern std::array<PPal, maxweapons + 1> pp_zbrane; // 1..200
// weapon x 100 + chassis; chassis x 3 + engine; chassis x 5 + control.
extern std::array<PPal, maxweapons * 100 + maxchassis + 1> pp_modzbrane;
extern std::array<PPal, maxchassis * 3 + 3 + 1> pp_motory;
extern std::array<PPal, maxchassis * 5 + 5 + 1> pp_rizeni;

extern PPal pp_bud_flag;

// Per cursor slot the file's palette (0) and the four made from it: nothing under the cursor,
// own unit, enemy, neutral (1..4).
extern std::array<std::array<PPal, 5>, maxcursors + 1> pp_kurzory;

// Per projectile set its own palette (0, ramp 1 in side 0's colour) and copies for sides 1..9.
using TSidePalettes = std::array<PPal, 10>;
extern TSidePalettes pp_kelmitovka_u, pp_kelmitovka_r, pp_projektil_wurocket, pp_projektil_wrrocket,
    pp_projektil_warocket;

// [grass type 1..10][state 1 normal, 2 trampled][variant 0..15], each a 7 x 7 grid whose centre
// cells[4][4] the grass loader fills with the variant's palette.
extern std::array<std::array<std::array<TGrassPalettes, maxgrasssymbols>, 3>, maxgrasstypes + 1>
    pp_grass;

// Frees every palette of these tables (tests start afresh with it).
void free_kind_palettes();

} // namespace kelm
