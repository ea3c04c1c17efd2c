// The sprite sets of people, corpses, vehicles and buildings, loaded on demand the first time a
// unit that needs them is created and kept until the engine closes. Their base palettes are the
// tables of kind_palettes.h (people, vehicle parts) and picture_tables.h (buildings); every body,
// chassis, part and building palette is registered with the palette registry so that colour
// profiles reach it.
#pragma once

#include "drawing/kind_palettes.h"
#include "drawing/sprite_tables.h"
#include "rules/building_rules.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct tmrtvola;

// People: [nation 0..3][class 1..99][sex 1..2] the body, its shadow, the falling body and its
// shadow; [sex 1..2][head 1..9] the heads.
using TPeopleSets = std::array<std::array<std::array<PPicSet, 3>, maxclasses + 1>, 4>;
extern TPeopleSets pg_lidi, pg_lidi_stin, pg_smrti, pg_smrti_stin;
extern std::array<std::array<PPicSet, maxheads + 1>, 3> pg_hlavy;

// Vehicles: chassis 1..100 with shadows, wheels 1..50, engines (chassis x 3 + engine) and
// controls (chassis x 5 + control); the weapons are in sprite_tables.h.
extern std::array<PPicSet, maxchassis + 1> pg_npodv, pg_npodv_stin;
extern std::array<PPicSet, maxwheels + 1> pg_kola;
extern std::array<PPal, maxwheels + 1> pp_kola;
extern std::array<PPicSet, maxchassis * 3 + 3 + 1> pg_motory;
extern std::array<PPicSet, maxchassis * 5 + 5 + 1> pg_rizeni;

// The building effects 0..300 ("buildings\efects\" + the effect's file name), shared by all kinds.
extern std::array<PPicSet, maxbuildingsefects + 1> pg_budovy_efekty;

// "people\" + the graphics name of the human's class, nation and sex: body, falling body (with
// palettes, registrations and shadows) and the head. Raises the picture-count error when the
// body set does not hold 6 pictures for every picture of the class (class 20 excepted); an
// unknown sex fails an assertion.
void priprav_obrazky_cloveka(const TQVHuman& h);
// A corpse with a chassis loads the chassis' sets, else the falling body's.
void priprav_obrazky_mrtvoly(const tmrtvola& m);
// Chassis (0 is taken as 1), its wheels, engine, control and weapon sets.
void priprav_obrazky_vozidla(const TQVVehicle& v);
// The sets of one building kind in one direction: the body, its shadow and palette, and the
// animations and effects of its phases. Missing building files and an unknown nation fail an
// assertion.
void priprav_obrazky_budovy2(int32_t kind, int32_t direction);
// The building's kind and direction, its weapon, and the further parts of a building of several
// parts.
void priprav_obrazky_budovy(const TQVBuilding& b);
// The placement picture of a building type ("buildings\place\" + the buildings' symbol + "-" +
// the type's ident) with its palette prepared for placement, tried once per type while the
// tables live; a type without one keeps its entry nil.
void priprav_obrazky_place(int32_t kind);

// The on-demand tables emptied at the engine's start and freed at its close.
void init_nacteni_lidi();
void close_nacteni_lidi();
void init_nacteni_vozidel();
void close_nacteni_vozidel();
void init_nacteni_budov();
void close_nacteni_budov();

} // namespace kelm
