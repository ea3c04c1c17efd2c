// The building rules (BUILDINGS, BUILDINGS_EFECTS) and the animation phases that the binary
// building animation file attaches to each type. Building types are numbered by the data; the
// table grows to fit the highest type number in use (never beyond max_building_number), and the
// pictures area's per-type tables grow with it through UpdateArrays.
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// Building kinds.
enum : int32_t {
    bud_depot = 0,
    bud_warehouse,
    bud_workshop,
    bud_factory,
    bud_armoury,
    bud_barracks,
    bud_lab,
    bud_lab1,
    bud_lab2,
    bud_lbasic,
    bud_lweapon,
    bud_lkelmium,
    bud_lcomputer,
    bud_lbiological,
    bud_lspacetime,
    bud_loptoelectronics,
    bud_etrack,
    bud_egun,
    bud_erocket,
    bud_enoncombat,
    bud_eradar,
    bud_ekelmium,
    bud_eradio,
    bud_estitch,
    bud_ecomputer,
    bud_elaser,
    bud_ppoil,
    bud_ppsolar,
    bud_ppkelmium,
    bud_moil,
    bud_mkelmium,
    bud_breast,
    bud_bunker,
    bud_turret,
    bud_teleport,
    bud_fort,
    bud_ct,
    bud_behemoth,
    bud_eon,
    bud_alien,
    bud_wall
};

// The laboratory kinds: the basic laboratory and its two upgrades.
constexpr bool is_lab_kind(int32_t kind) {
    return kind >= bud_lab && kind <= bud_lab2;
}

constexpr int32_t maxbuildingsefects = 300;
// Phases of one building type (0..70) and effect points of one direction (0..20).
constexpr int32_t maxbuildingphases = 70;
constexpr int32_t maxbuildingpoints = 20;
// The highest building type number a rules file may use: a building unit keeps its type in one
// byte (`druh`), so a larger number would turn into another type; the reader refuses it.
constexpr int32_t max_building_number = 255;

// One effect point of a phase in one direction (30 bytes in the animation file).
struct tdbpoint {
    int16_t x = 0, y = 0, z = 0, efect = 0, efstyle = 0, mode = 0;
    bool ifoccupy = false, ifworking = false;
    int16_t i_max = 0, i_min = 0, par1 = 0, par2 = 0, par3 = 0, par4 = 0, par5 = 0, par6 = 0;
};

struct tdbdir {
    int32_t npoints = 0;
    std::array<std::unique_ptr<tdbpoint>, maxbuildingpoints + 1> points;
};

struct tdbphase {
    bool build = false, main = false, working = false, occupy = false;
    int32_t w = 0, o = 0;
    std::array<tdbdir, 6> dirs;
};

struct tdefbuilding {
    std::string NAME;
    std::string ident;
    uint8_t nation = 0;
    int32_t kind = 0;
    bool pristavek = false;
    int32_t upgraded_from = 0;
    int32_t upgraded_to = 0;
    std::array<int32_t, 4> material{}; // 1 cans, 2 oil, 3 kelmium
    int32_t energy = 0;
    int32_t defend = 0;
    bool canattack = false;
    tdefattack attack;
    int32_t time = 0;
    uint8_t tech = 0;
    uint8_t humans = 0;
    uint8_t size = 0;
    bool obstacle = false;
    int32_t flek_type = 0;
    thexshape shape;
    thexshape entrances;
    int32_t build_phases2 = 0;
    int32_t anim_cfg_done = 0;
    int32_t nphases = 0;
    std::array<std::unique_ptr<tdbphase>, maxbuildingphases + 1> phases;
    int32_t sel_ox = 0, sel_oy = 0;
    bool SingleDirection = false;
    uint8_t sight = 0;
    int16_t height = 0;
    int16_t spawnondeath = 0;
    uint8_t spawnondeathcount = 0;
    int16_t weapon = 0;
    std::string icon;
    uint8_t repair = 0;
    int32_t commbuttonpage = 0;
};

struct tbuildingefect {
    int32_t efmode = 0; // 0 "N", 1 "P", 2 "K"
    std::string filename;
};

struct tdefbuildings {
    std::string BUILDING_LABEL;
    std::string symbol;
    std::vector<tdefbuilding> buildings; // 0..maxbuildings
    std::array<tbuildingefect, maxbuildingsefects + 1> efects;
};

extern tdefbuildings defbuildings;
// The highest index the building table holds (100 at start; only grows).
extern int32_t maxbuildings;
// The highest type number defined.
extern int32_t nbuildings;

// Sizes the building table (and, through the hook, the pictures area's per-type tables) to
// maxbuildings + 1 entries; clears every entry with FillAll, else only the last.
void UpdateArrays(bool FillAll);
// Set by the pictures area: resize its per-type tables to `size` entries and clear the picture
// references of types 1..size-1 (FillAll) or of the last entry only.
extern std::function<void(int32_t size, bool FillAll)> UpdatePictureArraysHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_BUILDING_RULES_SINGLE_HOOKS(X) X(kelm, UpdatePictureArraysHook)

void read_defbuildings();
void read_defbuildings_efects();
void free_gameinit_building_shapes();
void reset_building_rules();

} // namespace kelm
