// The palettes of the unit records, corpses and battle flags, built from the base palettes of
// the sprite sets by kind (kind_palettes.h, picture_tables.h) in the colours of their side, skin
// and hair; their recolouring after a side change; the cursor, projectile and grass palettes of
// the sprite tables; and the rebuild of all of them after the colour profiles changed.
//
// A record owns its palettes through the plain pointers of its fields; the `zrus_` procedures
// free them. Base palettes that are not loaded give nil palettes. An index outside its table
// raises ERangeError("Range check error").
#pragma once

#include "drawing/unit_palettes.h"
#include "rules/unit_classes.h"

#include <cstdint>
#include <string>

namespace kelm {

// The colour of side s in its side definition (not its minimap colour).
uint32_t side_colour(int32_t side);
// The colour a human wears; in campaign 1, mission 15, side 5 wears side 7's colour.
uint32_t barva_strany_pro_cloveka(const TQVHuman& h);

void priprav_paletu_pro_cloveka(TQVHuman& h);
void zrus_paletu_cloveka(TQVHuman& h);
void prebarvi_cloveka(TQVHuman& h);
void prebarvi_tigra(TQVHuman& h);
// "neznamej class opicaka pri prebarveni" for a class other than 12, 15, 16 and 17.
void prebarvi_opicaka(TQVHuman& h);

void priprav_paletu_pro_vozidlo(TQVVehicle& v);
void prebarvi_vozidlo(TQVVehicle& v);
void zrus_paletu_vozidla(TQVVehicle& v);
// The weapon palette again after the vehicle's weapon changed (nil without a weapon).
void priprav_paletu_pro_zbran_auta(TQVVehicle& v);

// "efekt animace neni 1..3, pri priprave Z-kovych animaci budovy" for an animation effect
// outside 1..3.
void priprav_paletu_pro_budovu(TQVBuilding& b);
void priprav_paletu_pro_zbran_budovy(TQVBuilding& b);
void zrus_paletu_zbrane_pro_budovu(TQVBuilding& b);
void prebarvi_budovu(TQVBuilding& b);
// Also the three animation palettes and the weapon palette.
void zrus_paletu_budovy(TQVBuilding& b);

// Recolours a unit after a side change: humans by class type (apeman, tiger, other animals
// nothing, the rest as people), vehicles, buildings; marks the unit changed.
void prebarvi_jednotku(TQVUnit& u);

// What a corpse's palette is made from: a human corpse has no chassis (podvozek 0).
struct TCorpseLook {
    int32_t narod = 0, pohlavi = 1, povolani = 1, podvozek = 0, chlavy = 1;
    uint32_t barvakuze = 0, barvavlasu = 0;
    std::string colorkod;
    int32_t strana = 0;
};
// Builds a corpse's palette into pal (releasing the old one): darkened to 70 %.
void priprav_paletu_pro_mrtvolu(const TCorpseLook& m, TUnitPalette*& pal);
void zrus_paletu_mrtvoly(TUnitPalette*& pal);

// Battle flags 0..32 of `bflags`: a copy of the flag palette in the colour of the flag's side.
void priprav_paletu_pro_bflag(int32_t f);
void zrus_paletu_bflag(int32_t f);

// Cursor slot 1..100: when the slot has a palette, its four copies in the cursor colours.
void priprav_paletu_pro_kurzor(int32_t n);
// The side copies of the five projectile palettes.
void priprav_palety_projektilu();

// The grids of every grass type, state and variant of the rules whose palette is loaded; the
// release frees all grids but their centres.
void priprav_paletu_travy();
void zrus_paletu_travy();

// After the colour profiles changed: every registered palette is recomputed from its colours as
// loaded, then the palettes of every human, vehicle and building 1 .. njednotek are built again.
void colors_was_changed();

} // namespace kelm
