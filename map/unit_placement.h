// Putting units and obstacles onto the hex map and taking them off. A unit that stands on the
// map is written into the hexes it covers (`jedn`), and every hex around it learns, as one bit
// of `okolni`, from which direction the unit touches it; an obstacle is written into its hexes
// (`prek`) and blocks vehicles around it (`blokovano`).
//
// Footprints are fixed per size for facing 0 and turned for other facings: an offset (x, y)
// turned once is (x - y, x), which turns direction k into k + 1. Each outer hex of sizes 1..5
// gets exactly one bit, so removal clears exactly what placing set.
//
// Sight, the time-lapser field, the drive tests and the sight refresh around buildings are
// reached through the hooks below; sight starts set to the fog of war's rozhledni_se, and the
// time-lapser field and the sight refresh to the unit state's own procedures.
#pragma once

#include "map/hex_map.h"
#include "rules/env_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kelm {

constexpr int32_t act_unplaced = 59;

// Drawing bits of thex::kreslit.
constexpr uint8_t kreslit_jedn = 1;
constexpr uint8_t kreslit_jedn_main = 2;
constexpr uint8_t kreslit_prek = 4;
constexpr uint8_t kreslit_prek_main = 8;

// The bit a neighbour in direction k receives, and the mask that clears it.
constexpr std::array<uint8_t, 6> bitops{8, 16, 32, 1, 2, 4};
constexpr std::array<uint8_t, 6> maskops{127 - 8, 127 - 16, 127 - 32, 127 - 1, 127 - 2, 127 - 4};

struct TPictureReg;
struct tprekazka {
    int32_t cislo = 0;
    int32_t xs = 0, ys = 0;
    uint8_t sada = 0;
    uint8_t cislo_v_sade = 0;
    uint8_t typ = 0;
    uint8_t velikost = 0;
    uint8_t offset = 0;
    int16_t offset_z = 0;
    bool changed = false;
    TPictureReg* draw_rp = nullptr;
    TPictureReg* draw_old_rp = nullptr;
};

// A footprint offset turned from facing 0 to facing s.
void turn_offset(int32_t s, int32_t& x, int32_t& y);
// Whether a unit of the size facing that way covers the hex at offset (dx, dy) from its own
// (its own hex included), as placing it writes it.
bool footprint_covers(int32_t size, uint8_t facing, int32_t dx, int32_t dy);

void place_unit(TQVUnit* unit, bool update_sight);
void remove_unit(TQVUnit* unit, bool update_sight);
void place_unit_correctly(TQVUnit* unit, bool update_sight);
void remove_unit_correctly(TQVUnit* unit, bool update_sight);
void place_unit_extra_correctly(TQVUnit* unit, bool update_sight);
void remove_unit_extra_correctly(TQVUnit* unit, bool update_sight);
bool can_place_unit(const TQVUnit* unit);
// Asks for what placing or removing the unit at (x, y) facing smer reads and writes besides
// the lines of its record a step reads anyway: its hexes and the ring around them, every group's
// count on its own hex and the line of its record that holds its sight and who sees it. It
// reads nothing the simulation sees and changes nothing; nothing off the map is asked for.
void prefetch_placing(const TQVUnit& unit, int32_t x, int32_t y, uint8_t smer);
bool HexIsFree(int32_t x, int32_t y);
// The largest search radius Place_crate uses: the width of the map's tables.
constexpr int32_t max_crate_radius = maxhexcols;
bool Place_crate(TQVUnit* crate, int32_t radius);

void place_env(tprekazka* obstacle);
void place_env_to_map(tprekazka* obstacle);
void remove_env(tprekazka* obstacle);
void remove_env_from_map(tprekazka* obstacle);
// How far an obstacle's hexes lie from its own hex, in either coordinate (0 for one hex).
int32_t env_reach(const tprekazka& obstacle);
// Gives an obstacle on the map another set and picture. Its size, kind and hexes follow the new
// shape, as the obstacle's creation from a saved game gives them.
void change_env_kind(tprekazka& obstacle, int32_t set, int32_t picture);

// Hooks set by the areas that own these jobs. Sight: add (true) or take out (false) the unit's
// sight.
extern std::function<void(TQVUnit&, bool add)> rozhledni_se_hook;
extern std::function<void(TQVUnit&)> Place_TimeLapser_hook;
// Drive tests: what a person (zkus_jet1, with a direction) or a seven- or nineteen-hex vehicle
// (with its own movement type) may do at a hex; above 0 means it may stand there.
extern std::function<int32_t(int32_t x, int32_t y, int32_t dir)> zkus_jet1_hook;
extern std::function<int32_t(const TQVUnit* unit, int32_t x, int32_t y)> zkus_jet7_hook;
extern std::function<int32_t(const TQVUnit* unit, int32_t x, int32_t y)> zkus_jet19_hook;
// Every unit that sees the hex (with extra sight) adds (true) or takes out (false) its sight.
extern std::function<void(int32_t x, int32_t y, int32_t extra, bool add)> Look_units_in_sight_hook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_MAP_UNIT_PLACEMENT_SINGLE_HOOKS(X)                                                    \
    X(kelm, rozhledni_se_hook)                                                                     \
    X(kelm, Place_TimeLapser_hook)                                                                 \
    X(kelm, zkus_jet1_hook)                                                                        \
    X(kelm, zkus_jet7_hook)                                                                        \
    X(kelm, zkus_jet19_hook)                                                                       \
    X(kelm, Look_units_in_sight_hook)

} // namespace kelm
