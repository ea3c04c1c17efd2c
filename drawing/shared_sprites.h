// The sprite sets every mission shares, loaded when the game engine starts and freed when it
// closes: the small objects (figures, crates, flags, waves, time lapsers, fire, crews, craters,
// crate carriers), explosions, missiles, cursors, markers, selection frames and grass. A missing
// file leaves its entry nil; the numbered series end at their first missing file.
#pragma once

#include "drawing/kind_palettes.h"
#include "drawing/sprite_tables.h"
#include "rules/media_rules.h"
#include "rules/world_rules.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// Objects.
extern PPicSet pg_figurky2, pg_sada;
extern PPal pp_figurky2, pp_sada;
// Copies of the set palette with entry 3 in 0xFFD0D0, 0xD0FFFF and 0xD0D0FF.
extern std::array<PPal, 3> pp_sada_kopie;
extern std::array<PPicSet, 10> pg_vlnky; // 2..9
extern PPicSet pg_vlnky_clovicka;
constexpr int32_t maxlapser = 7;
extern std::array<PPicSet, maxlapser + 1> pg_lapser, pg_sibcont; // 0..7
extern int32_t nlapser_gma, nsibcont_gma;
extern PPicSet pg_b_dummy, pg_b_enter;
extern PPal pp_b_dummy, pp_b_enter;
extern PPicSet pg_vlajka_dezed;
extern PPal pp_vlajka_dezed;
// The dezed palette in the colours of sides 0..7.
extern std::array<PPal, 8> pp_vlajka_dezed_strany;
extern std::array<PPicSet, 3> pg_ohen_obl;
extern PPicSet pg_ohen_plamen;
// The vehicles' smoke puffs of kinds 1..3 ("efects\kour\kour1".."kour3").
extern std::array<PPicSet, 4> pg_kour;
extern std::array<PPicSet, 5> pg_crew; // 1..4
extern std::array<PPal, 5> pp_crew;
extern PPicSet pg_textiky;
// The crate carriers: [kind 0..6][crate size 1..4], kinds in the order of `box_carriers`.
constexpr std::array<const char*, 7> box_carriers = {"opicak-box",  "u-m-eng-box", "u-f-eng-box",
                                                     "a-m-eng-box", "a-f-eng-box", "r-m-eng-box",
                                                     "r-f-eng-box"};
using TCarrierSets = std::array<std::array<PPicSet, 5>, 7>;
extern TCarrierSets pg_nosic, pg_nosic_stin;
extern std::array<std::array<PPal, 5>, 7> pp_nosic;
// Craters of a rocket, a car, a small and a big building.
extern std::array<PPicSet, 4> pg_kratery;
extern PPicSet pg_vlajka, pg_dlaser, pg_warp;

// Explosions 1..50 of the rules and the contamination bursts 0..29.
extern std::array<PPicSet, MaxDefExplosions + 1> pg_exploze;
extern std::array<PPicSet, 30> pg_sib_new;

// Missiles: the eleven sets with palettes in the order of `missile_sets` (the last five keep
// their palettes in the side tables of kind_palettes.h), the kelmite rocket's start and end, the
// missile end, the clouds and the flame thrower.
constexpr std::array<const char*, 11> missile_sets = {
    "projektil_bazooka_us", "projektil_us",         "projektil_ar",        "projektil_ru",
    "projektil_mortar",     "projektil_balista",    "projektil_w-u-srock", "projektil_w-r-srock",
    "projektil_w-u-rocket", "projektil_w-r-rocket", "projektil_w-a-rocket"};
extern std::array<PPicSet, 11> pg_rakety;
extern std::array<PPal, 6> pp_rakety; // the first six
extern PPicSet pg_srock_start, pg_srock_end, pg_projektil_end, pg_oblacky, pg_plamenomet;

// Cursors: the click markers (green, red, yellow) and the slots 0..100 (palettes in
// kind_palettes.h); `cursor_names` gives each slot's file, empty for an unused slot.
extern std::array<PPicSet, 3> pg_kliknahex;
extern std::array<PPicSet, maxcursors + 1> pg_kurzory;
const std::string& cursor_name(int32_t slot);

// Markers ("misc\loga\" + the names of `marker_names`).
extern const std::array<const char*, 25> marker_names;
extern std::array<PPicSet, 25> pg_znacky;

// Selection: frames, hit points of people, vehicles and buildings, cargo, partner; the talk mark.
constexpr std::array<const char*, 6> selection_sets = {"ramecky",   "hp_lidi", "hp_auta",
                                                       "hp_budovy", "naklad",  "partner"};
extern std::array<PPicSet, 6> pg_selekce;
extern std::array<PPal, 6> pp_selekce;
extern PPicSet pg_talk;

// Grass: [type 1..10][state 1 normal, 2 trampled][variant 0..15]; the palettes are the centres
// of the grass grids (pp_grass).
extern std::array<std::array<std::array<PPicSet, maxgrasssymbols>, 3>, maxgrasstypes + 1> pg_grass;

void nacti_obrazky_objektu();
void close_obrazky_objektu();
void nacti_obrazky_explozi();
void close_obrazky_explozi();
void nacti_obrazky_raket();
void close_obrazky_raket();
void nacti_obrazky_kurzoru();
void close_obrazky_kurzoru();
void nacti_obrazky_znacek();
void close_obrazky_znacek();
void nacti_obrazky_selekci();
void close_obrazky_selekci();
void nacti_obrazky_travy();
void close_obrazky_travy();

} // namespace kelm
