// The computer players: one table of 256 macro slots. Each live macro has a kind, a priority and
// a set of units that it steers by rewriting their task lists directly (never by order messages).
// The manager hands out macro ids, decides which macro owns a unit when several want it, runs
// every live macro once a game tick in a fixed order, closes macros, and writes and reads each
// slot in the map keyword stream's "MC_COMMANDS" section.
//
// A macro's id is its slot plus 256 for each earlier use of the slot (slot 0 starts at 256), so 0
// never names a macro; a unit's `macro` field holds its owner's id.
#pragma once

#include "ai/macro_tools.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t maxmc = 256;
constexpr int32_t mc_maxoptions = 10;

enum : int8_t {
    mc_none = 0,
    mc_base = 1,
    mc_move = 2,
    mc_registry = 3,
    mc_defend = 4,
    mc_attack = 5,
    mc_patrol = 6,
    mc_skirmish = 7,
    mc_custom = 8,
    mc_repair = 9,
    mc_withdraw = 10,
};

// Script events the macros raise.
constexpr int32_t SE_McDone = 24;
constexpr int32_t SE_McRegistryResultChanges = 32;
constexpr int32_t SE_McDefendTakesUnit = 33;
constexpr int32_t SE_McDefendReturnsUnit = 34;
constexpr int32_t SE_McAttackOutOfFuel = 35;
constexpr int32_t SE_McAttackDone = 36;
constexpr int32_t SE_McPatrolOutOfFuel = 37;
constexpr int32_t SE_McPatrolSeesEnemy = 38;
constexpr int32_t SE_McRepairTakesUnit = 51;
constexpr int32_t SE_McRepairReturnsUnit = 52;
constexpr int32_t SE_McRepairCapturedVehicle = 53;
constexpr int32_t SE_McRepairSavedVehicle = 54;
constexpr int32_t SE_McWithdrawTakesUnit = 55;
constexpr int32_t SE_McWithdrawReturnsUnit = 56;

// The kinds of a skirmish strategy's items, as the scripts number them.
constexpr int32_t mcs_Build = 1, mcs_Upgrade = 2, mcs_Tech = 3, mcs_Veh = 4, mcs_Fort = 5,
                  mcs_Fort_Upgrade = 6, mcs_Mat = 7, mcs_Blank = 8;

struct twaypoint {
    int16_t x = 0, y = 0;
};

// The move macro's state of one unit.
struct tmcunitprop {
    int16_t akt_wp = 0;
    uint8_t status = 0;
    int16_t vzd_dalsi = 0;
    bool dosla = false;
};

// One entry of the base macro's build list: building kind, hex, direction (-1 any).
struct tmcbuild {
    int16_t kind = -1, x = -1, y = -1, dir = -1;
};

enum class ttt : uint8_t { tt_build = 0, tt_research = 1, tt_construct = 2, tt_collect = 3 };
// A task of the base macro's own plan and the units working for it.
struct tmctask {
    ttt tt = ttt::tt_build;
    std::array<uint16_t, 8> uns{};
    std::array<int32_t, 8> par{};
};

// The registry record: the enemies of one side that matter, with their countdowns.
struct TMcReg {
    int32_t id = 0;
    int32_t side = 0;
    int32_t nMcDefends = 0, nMcAttacks = 0, nMcPatrols = 0;
    int32_t refresh_index = 35;
    int32_t refresh_time = 35;
    tareadef area_to_guard, area_to_protect;
    tsezn units_to_guard, units_to_protect;
    int32_t expire_stops_to_attack = 105;
    int32_t expire_leaves_area = 70;
    bool ignore_fog = false, only_important = false, buildings = false;
    std::vector<int32_t> regtime = std::vector<int32_t>(20001, 0); // 1..20000
    tsila strength;
    int32_t nregunits = 0;
    std::vector<int32_t> regunits = std::vector<int32_t>(20001, 0); // 1..nregunits
    int32_t laststrength = 0, lastnregunits = 0;
};

struct TMcDefend {
    int32_t id = 0, side = 0, regid = 0;
    TMcReg* Registry = nullptr;
    bool has_units = false;
    tplist units;
    tsila strength;
    bool enough = false;
    tareadef area_dont_leave;
    int32_t advantage = 200;
    bool change_to_soldiers = true, change_to_mechanics = true;
    int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;
    tareadef retreat_area_people, retreat_area_vehicles;
};

struct TMcAttack {
    tsila strength;
    TMcReg* Registry = nullptr;
    int32_t id = 0, side = 0, regid = 0;
    bool has_units = false;
    tplist units;
    bool has_prevunits = false;
    tplist prevunits;
    bool starting = true, no_stop = false, murder = false;
    tareadef area_dont_leave;
    int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;
    tareadef retreat_area_people, retreat_area_vehicles;
    int32_t out_of_fuel = -1;
};

struct tpatrolmask {
    int32_t x0 = 0, y0 = 0, dx = 0, dy = 0;
    std::vector<uint8_t> data;
};

struct TMcPatrol {
    int32_t id = 0, side = 0, regid = 0;
    TMcReg* Registry = nullptr;
    bool has_units = false;
    tplist units;
    tareadef area_dont_leave;
    int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;
    tareadef retreat_area_people, retreat_area_vehicles;
    int32_t out_of_fuel = -1;
    std::unique_ptr<tpatrolmask> sel;
    bool agressive = false;
};

// The repair record: workers, the units looked after and the extras treated without limits.
struct TMcRepair {
    int32_t id = 0;
    int16_t side = 0;
    int16_t internal = 0;
    bool has_units = false, has_others = false, has_extras = false;
    tplist units, others, extras;
    int16_t hum_place = -1, veh_place = -1;
    bool place_only = false;
    int8_t safety = 7;
    int16_t hum_limit = 600, veh_limit = 1000, bui_limit = 1000;
    int16_t repv_place = -1, capv_place = -1, repb_place = -1, capb_place = -1;
};

// The withdraw record: the units watched and those withdrawn now.
struct TMcWithdraw {
    int32_t id = 0, repid = 0;
    int16_t internal = 0;
    bool has_units = false;
    tplist units;
    tsezn oldies;
    int16_t hum_hi = 800, hum_lo = 400, veh_hi = 1000, veh_lo = 400;
    tareadef area_hum, area_veh, area_corpse;
};

// The skirmish computer player's settings: building positions by group, vehicle groups,
// fortification recipes, the strategy list, parking and the crates it knows.
constexpr int32_t maxpos = 15, maxsetdefb = 12, maxvehgroup = 20, maxdeftur = 10;
constexpr int32_t SE_McSVehicleAdded = 49;
struct tbpos {
    int16_t x = 0, y = 0, s = 0;
    bool empty() const { return x == 0 && y == 0 && s == 0; }
};
struct tvehgroup {
    tplist chassis, control, engine, weapon;
    tareadef parking;
    tsezn vehnumbers;
    bool enabled = false;
};
struct tdeftur {
    tplist kind, weapon;
};
enum class titemtype : uint8_t {
    i_building = 0,
    i_turret = 1,
    i_turret_upg = 2,
    i_vehicle = 3,
    i_research = 4,
    i_material = 5,
    i_blank = 6,
};
// One strategy item. `posb` is also the technology, `deft` also the vehicle group, the amount
// and the extra lines, `post` also the number of vehicles wanted.
struct tmainitem {
    titemtype itemtype = titemtype::i_building;
    uint8_t kind = 0;
    int16_t posb = 0;
    int32_t deft = 0;
    int16_t post = 0;
};
struct TMcSkirmish {
    int32_t id = 0;
    int16_t side = 0, nation = 0, depot = 0, internal = 0;
    std::array<std::array<tbpos, maxpos + 1>, maxsetdefb> defb{}; // [group 0..11][1..15]
    std::array<tvehgroup, maxvehgroup + 1> vehgroup{};            // 1..20
    std::array<tdeftur, maxdeftur + 1> deftur{};                  // 1..10
    std::vector<tmainitem> mainlist;
    tsezn park;
    tareadef parking;
    std::array<tsezn, 8> crates{}; // 1..5 amounts, 6 detected, 7 unreachable
    bool nejsoubedny = false;
};

// One macro slot. The unit and suspended arrays hold 200 places (1-based in the interfaces:
// place p is units[p - 1]).
struct tmc {
    int32_t id = 0;
    int8_t typ = mc_none;
    int8_t prior = 0;
    std::vector<int16_t> units;
    std::vector<int16_t> susp;
    std::array<int8_t, mc_maxoptions + 1> options{}; // 1..10
    std::vector<tmcbuild> builds;
    std::vector<uint8_t> researchs;
    std::vector<twaypoint> waypoints;
    // The move macro's per-unit state, one entry per place (index place - 1); empty: none.
    std::vector<tmcunitprop> unitprops;
    int32_t mczavazi = 0;
    int16_t wp = 0, waitdist = 0;
    std::list<tmctask> tasks;
    std::unique_ptr<TMcReg> reg;
    std::unique_ptr<TMcDefend> def;
    std::unique_ptr<TMcAttack> att;
    std::unique_ptr<TMcPatrol> pat;
    std::unique_ptr<TMcSkirmish> ski;
    std::unique_ptr<TMcRepair> rep;
    std::unique_ptr<TMcWithdraw> wit;

    int32_t nunits() const { return static_cast<int32_t>(units.size()); }
    int32_t nsusp() const { return static_cast<int32_t>(susp.size()); }
};

extern std::array<tmc, maxmc> mc;
extern int32_t nmc;
extern int32_t act_mc;

// The internal-consistency failure of the macro code: an assertion error with the text.
[[noreturn]] void mc_internal(const std::string& text);
// The slot of an id (its low byte).
inline int32_t mc_slot(int32_t id) {
    return id & 0xFF;
}
tmc* mc_of_id(int32_t id);

// Table and ids.
void init_mc();
void erase_mc(int32_t mci);
int32_t get_new_mc_id();
bool exist_mc(int32_t id);

// Unit helpers.
bool is_in_mc(const tmc* m, const TQVUnit* unit);
bool is_empty_vehicle(const TQVUnit* unit);
int32_t get_driver_id_from_car(const TQVUnit* unit);
int32_t get_car_id_from_driver(const TQVUnit* unit);
bool can_use_unit(int32_t id, const TQVUnit* unit);
bool can_get_unit(int32_t id, const TQVUnit* unit);
void vyrad_z_tasku(int32_t number, std::list<tmctask>& tasks);

// Membership.
int32_t set_unit_macro(TQVUnit* unit, tmc& m);
void suspend_unit(TQVUnit* unit, tmc& m);
void activate_unit_anywhere(TQVUnit* unit);
void setrep_units(tmc& m);
void make_units(tmc& m, const tvalue* list, bool drivering);
void make_builds(tmc& m, const tvalue* list);
void make_researchs(tmc& m, const tvalue* list);
void make_constructs(tmc& m, const tvalue* list);
void make_waypoints(tmc& m, const tvalue* list);
void make_options(tmc& m, const tvalue* list);
// The unit numbers of a unit set; `none` when the macro lists none.
std::vector<int32_t> GetMcUnits(int32_t mci, int32_t spec, bool& none);
bool AddMcUnit(int32_t mci, int32_t number, int32_t spec);
bool RemoveMcUnit(int32_t mci, int32_t number, int32_t spec);
void init_get_unit(int32_t mci);
void reg_get_unit(TQVUnit* unit);
void done_get_unit(int32_t mci);

// Lifecycle and tick.
bool close_mc(int32_t id);
void destroy_mcs();
void Mc_tick();
// The order one tick runs the slots in (registries first, higher slot first, then descending
// priority, the higher slot first among equals).
std::vector<int32_t> mc_tick_order();

// Hooks of the unit code.
void Mc_expire(TQVUnit& unit);
// The capturing unit's macro (its `macro` field) and the vehicle it captured.
void Mc_capture(int32_t macro, TQVUnit& target);
void Mc_goesfromred(TQVUnit& unit, TQVUnit& target);
int32_t macro_kind(int32_t macro);
// Whether the macro attacks and finishes people off: -1 not an attack macro, 1 with its murder
// option set, 0 without.
int32_t macro_attack_murder(int32_t macro);
int32_t& macro_mczavazi(int32_t macro);

// The "MC_COMMANDS" section: the writer writes it whole, the reader is called after its opening
// keyword and reads up to and including "END_OF_MC_COMMANDS".
void save_macros();
void load_macros();
void save_RuZured(int32_t mci);
void load_RuZured(int32_t mci);

// Options of the kind records: an option list's items are [key, value] lists or plain integers.
struct tmcoption {
    bool plain = false;
    int32_t key = 0;
    const tvalue* value = nullptr; // the list's second item; null when missing
};
std::vector<tmcoption> read_mc_options(const tvalue* options);

// Registry macro.
void StartMcRegistry(int32_t mci, int32_t side, const tvalue* options);
void McRegistryChangeOptions(TMcReg& r, const tvalue* options);
bool McReg_registry_enemies(TMcReg& r);
void McRegistry(int32_t mci);
void DestroyMcRegistry(int32_t mci);
void Save_McReg(const TMcReg& r);
std::unique_ptr<TMcReg> Load_McReg();
// The live registry record of a registry id; null when the id names none.
TMcReg* registry_of(int32_t regid);
void init_regjobs();
void init_neutral_attacks();
// The enemy job lists keep step when a unit is replaced (none: removed); rules/task_lists.h
// reassign_enemy reaches it through AIReassignEnemy.
void reassign_regenemy(int32_t side, TQVUnit* old_unit, TQVUnit* new_unit);
void unregistry_enemy(int32_t side, TQVUnit* unit);

// Defend macro.
void StartMcDefend(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options);
void McDefendChangeUnits(TMcDefend& d, const tvalue* units);
void McDefendChangeOptions(TMcDefend& d, const tvalue* options);
void McDefend(int32_t mci);
void DestroyMcDefend(int32_t mci);
void Save_McDefend(const TMcDefend& d);
std::unique_ptr<TMcDefend> Load_McDefend();

// Attack macro.
void StartMcAttack(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options);
void McAttackChangeUnits(TMcAttack& a, const tvalue* units);
void McAttackChangeOptions(TMcAttack& a, const tvalue* options);
void McAttack(int32_t mci);
void DestroyMcAttack(int32_t mci);
void zrus_nevhodnost_cilu(TMcAttack& a);
void Save_McAttack(const TMcAttack& a);
std::unique_ptr<TMcAttack> Load_McAttack();
// A unit below its health limit: its tasks replaced by a move to the area (none without one).
void mc_retreat(TQVUnit& unit, const tareadef& area);
// A free hex of an area definition (at most 100 draws of stream 12); (-1, -1) when none.
void random_hex_from_area(const tareadef& area, int32_t& x, int32_t& y);

// Patrol macro.
void StartMcPatrol(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options);
void McPatrolChangeUnits(TMcPatrol& p, const tvalue* units);
void McPatrolChangeOptions(TMcPatrol& p, const tvalue* options);
void McPatrol(int32_t mci);
void DestroyMcPatrol(int32_t mci);
std::string dec2hex(int32_t value);
uint8_t hex2dec(const std::string& text);
void Save_McPatrol(const TMcPatrol& p);
std::unique_ptr<TMcPatrol> Load_McPatrol();

// Move macro.
void McMove(int32_t mci);
void mc_move_init_props(int32_t mci, int32_t place);
void mc_move_reaguj_na_zavazeni(int32_t id, TQVUnit& unit, TQVUnit* blocker);
// The same for a unit of a move macro (its `macro` field) blocked by another.
void mc_move_blocked(TQVUnit& unit, TQVUnit& blocker);
bool add_unit_to_mc_move(int32_t mci, int32_t number, int32_t from);
void DestroyMcMove(int32_t mci);
void Save_McMove(int32_t mci);
void Load_McMove(int32_t mci);

// Base macro.
void McBase(int32_t mci);
void save_McBase(int32_t mci);
void load_McBase(int32_t mci);

// Skirmish macro: settings, vehicles leaving factories, saved form.
void StartMcSkirmish(int32_t mci);
void DestroyMcSkirmish(int32_t mci);
void McSkirmishPosList(int32_t mci, const tvalue* list);
void McSkirmishStrategy(int32_t mci, const tvalue* list);
int32_t McSkirmishVehGroup(int32_t mci, int32_t number, const tvalue* chassis, int32_t parking,
                           const tvalue* weapons, const tvalue* controls, const tvalue* engines);
int32_t McSkirmishFortification(int32_t mci, int32_t number, const tvalue* kinds,
                                const tvalue* weapons);
void McSkirmishParking(int32_t mci, int32_t unit, bool include);
void McSkirmishMainParking(int32_t mci, int32_t area);
void McSkirmish_zaeviduj_vozidlo(TQVVehicle& vehicle);
void McSkirmish_expire(int32_t mci, TQVUnit& unit);
void McSkirmish(int32_t mci);
void Save_McSkirmish(const TMcSkirmish& s);
std::unique_ptr<TMcSkirmish> Load_McSkirmish();

// Repair macro.
void StartMcRepair(int32_t mci, const tvalue* units, const tvalue* others);
void McRepair(int32_t mci);
void DestroyMcRepair(int32_t mci);
void Save_McRepair(const TMcRepair& r);
std::unique_ptr<TMcRepair> Load_McRepair();
// The severities the repair macro ranks its targets by (0: not treated).
int32_t repair_zavaznost_h(const TMcRepair& r, const TQVUnit* unit);
int32_t repair_zavaznost_v(const TMcRepair& r, const TQVUnit* unit);
int32_t repair_zavaznost_b(const TMcRepair& r, const TQVUnit* unit);
// How many workers of each trade to employ for the summed severities.
struct trepairstaff {
    int32_t lidi = 0, delniku = 0, mechaniku = 0, doktoru = 0, jerabu = 0;
};
trepairstaff repair_rozvrh(trepairstaff available, int32_t z_humans, int32_t z_vehicles,
                           int32_t z_buildings, bool has_extras);

// Withdraw macro.
void StartMcWithdraw(int32_t mci, const tvalue* units, int32_t repid);
void McWithdraw(int32_t mci);
void DestroyMcWithdraw(int32_t mci);
void Save_McWithdraw(const TMcWithdraw& w);
std::unique_ptr<TMcWithdraw> Load_McWithdraw();

// The SAIL built-ins of the macros, entered into the built-in table.
void register_macro_sail_functions();

} // namespace kelm
