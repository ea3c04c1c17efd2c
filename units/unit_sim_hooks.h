// The unit simulation's procedure variables: what the unit tick, task fulfilment, the activities
// and the idle routines ask of the parts of the game that live above or beside them (the path and
// target searches, weapons and attacks, task-list operations of the orders, computer-player
// macros, sound, hints and the interface). Each is set by the part that owns the answer; an empty
// one means "nothing happens" and, for a question, the stated default. The unit model's
// predicates, destruction, double lasers and lapser fields, cargo, pools, script events, texts and
// the one-time hints start set to their owners' procedures, so `UnitSimHooks = {}` restores them;
// tests install recording fakes here.
#pragma once

#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "rules/display_texts.h"
#include "rules/script_events.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// The work results a phase of a work activity evaluates (owned by the work results of combat).
enum class TWorkResult {
    healing,         // vyhodnot_leceni (healer, patient)
    repairing,       // vyhodnot_opravovani (mechanic, vehicle)
    help_building,   // vyhodnot_pomstav (builder, building)
    repair_building, // vyhodnot_oprstav (worker, building)
    training,        // vyhodnot_trenink (occupant, building)
    construction,    // vyhodnot_konstrukci (mechanic, workshop or factory building a vehicle)
    rearming, // vyhodnot_konstrukci with a vehicle (mechanic, factory re-arming or recycling)
    research, // vyhodnot_vyzkum (scientist, laboratory)
};

// The owners' procedures in the shape of the hooks (units/unit_sim_hooks.cpp).
namespace unit_sim_default {
bool unit_ready_plus(const TQVUnit& unit);
bool Unit_can_process_tick(TQVUnit& unit, bool new_tick);
bool unit_can_be_active(const TQVUnit& unit);
bool unit_is_enemy(const TQVUnit& unit, const TQVUnit& other);
bool unit_is_stimulated(const TQVUnit& unit);
bool Unit_is_DoubleLaser(const TQVUnit& unit);
bool Unit_is_buldozer(const TQVUnit& unit);
bool unit_is_time_lapser(const TQVUnit& unit);
bool unit_can_capture_building(const TQVUnit& unit, const TQVUnit& building);
TQVUnit* vozidlo_tlaceno(const TQVUnit& vehicle);
void Process_DoubleLaser(TQVUnit& unit);
void Process_TimeLapser(TQVUnit& unit);
void Update_cargo(TQVVehicle& vehicle);
int32_t get_upgrade_value(int32_t side, int32_t upgrade);
std::u16string LangGetString(int32_t text);
// The path search and the map's drive tests (units/path_search.cpp).
int32_t hledej_cestu(TQVUnit& unit, int32_t limit);
int32_t bestres();
int32_t hledej_cile(TQVUnit& unit, int32_t limit);
int32_t zkousej_uhnout(TQVUnit& unit, int32_t limit);
int32_t zkus_jet7(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir);
int32_t zkus_jet10(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir);
int32_t zkus_jet19(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir);
void SetInterfaceHint(int32_t side, int32_t text, int32_t ms, bool to_console);
} // namespace unit_sim_default

struct TUnitSimHooks {
    // --- Searches of the path search engine. A positive result is a plan (up to four moves of
    // four bits, the first lowest), 0 the goal reached, -1 no way. Each subtracts its expansion
    // steps plus 1 from kreditu_k_dispozici. ---
    std::function<int32_t(TQVUnit& unit, int32_t limit)> hledej_cestu =
        unit_sim_default::hledej_cestu;
    // The target search; it also sets nejlepsi_ukol and nejlepsi_cil.
    std::function<int32_t(TQVUnit& unit, int32_t limit)> hledej_cile =
        unit_sim_default::hledej_cile;
    // A free hex off the requester's planned path for a unit asked to step aside.
    std::function<int32_t(TQVUnit& unit, int32_t limit)> zkousej_uhnout =
        unit_sim_default::zkousej_uhnout;
    // The best result of the last path search (remarks use it); 0 when unset.
    std::function<int32_t()> bestres = unit_sim_default::bestres;

    // --- Drive tests of the map for vehicles of seven, ten and nineteen hexes (a person's is the
    // map's zkus_jet1_hook): cost above 0, 0 impassable or off the map, -1 a unit in the way.
    std::function<int32_t(TQVUnit*unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir)>
        zkus_jet7 = unit_sim_default::zkus_jet7,
        zkus_jet10 = unit_sim_default::zkus_jet10, zkus_jet19 = unit_sim_default::zkus_jet19;

    // --- Unit predicates of the unit model. ---
    std::function<bool(const TQVUnit&)> unit_ready = unit_is_ready;
    std::function<bool(const TQVUnit&)> unit_ready_plus = unit_sim_default::unit_ready_plus;
    // Whether the unit acts this tick (a slowed unit gathers a share of a tick first).
    std::function<bool(TQVUnit&, bool new_tick)> Unit_can_process_tick =
        unit_sim_default::Unit_can_process_tick;
    std::function<bool(const TQVUnit&)> unit_can_be_active = unit_sim_default::unit_can_be_active;
    std::function<bool(const TQVUnit&, const TQVUnit&)> unit_is_enemy =
        unit_sim_default::unit_is_enemy;
    std::function<bool(const TQVUnit&)> unit_is_stimulated = unit_sim_default::unit_is_stimulated;
    std::function<bool(const TQVUnit&)> Unit_is_DoubleLaser = unit_sim_default::Unit_is_DoubleLaser;
    std::function<bool(const TQVUnit&)> Unit_is_buldozer = unit_sim_default::Unit_is_buldozer;
    std::function<bool(const TQVUnit&)> unit_is_time_lapser = unit_sim_default::unit_is_time_lapser;
    // UnitCanProcessCommand with com_capture_building: the unit may capture the building.
    std::function<bool(const TQVUnit&, const TQVUnit& building)> unit_can_capture_building =
        unit_sim_default::unit_can_capture_building;

    // --- Task-list operations of the orders (player: the task came from a player). ---
    std::function<void(TQVUnit&, ttaskkind, int32_t x, int32_t y, TQVUnit*target, bool player)>
        nahrad_ukoly_novym, pridej_okamzity_ukol, pridej_dalsi_ukol;
    // Hands a human's tasks to the vehicle it sits in.
    std::function<void(TQVUnit& from, TQVUnit& to)> Prenes_ukoly;

    // --- Destruction, owned by the unit model: takes the unit off the map and frees it (or, during
    // the unit's own tick, notes it for the end of that tick). ---
    std::function<void(TQVUnit&)> destroy_unit = destroy_unit_with_record;

    // --- Work of other parts of the simulation. ---
    // The tasks of a human inside a building.
    std::function<void(TQVHuman&)> pln_ukol_v_budove;
    // A first task done at once that needs work of another part (upgrade, research,
    // construction, links, cargo, artefacts ...); true when the kind was handled.
    std::function<bool(TQVUnit&, tukol&)> task_at_once;
    // The checks near the target (refuelling, healing, repairing, pushing, entering ...); true
    // when one acted or dropped the task.
    std::function<bool(TQVUnit&, tukol&)> task_near;
    // The work started on arrival (building, carrying, entering, taming ...); true when handled.
    std::function<bool(TQVUnit&, tukol&)> task_arrival;
    // The completion of a work activity of another part (factories, labs, capture, hacking,
    // contamination, recycling, behemoths ...); true when it ended the completion early.
    std::function<bool(TQVUnit&, int32_t activity)> complete_work_activity;
    // The phase step of a building's or a work activity of another part; true when handled.
    std::function<bool(TQVUnit&, int32_t activity)> work_phase_step;
    // The finished vehicle waiting in the factory tries to drive out; true when it left.
    std::function<bool(TQVBuilding& factory)> zkus_vyjet_z_budovy;
    // Evaluates one portion of work of a work activity on its target.
    std::function<void(TWorkResult, TQVUnit& worker, TQVUnit* target)> work_result;
    // The amount of a material (1 cans, 2 oil, 3 kelmite) a base holds; [0].
    std::function<int32_t(int32_t base, int32_t material)> base_material = pool_material;
    // Whether a base has power.
    std::function<bool(int32_t base)> base_has_power = [](int32_t base) {
        return !zeropower(base);
    };
    // Fires the unit's weapon at a place with no target unit (a kelmite rocket's launch).
    std::function<void(TQVUnit&, int32_t x, int32_t y)> vystreli_na_misto;
    // Registers a contamination field (attack type 20) of the duration and damage by damage type
    // on a hex, caused by the unit.
    std::function<void(TQVUnit&, int32_t x, int32_t y, int32_t duration,
                       const std::array<int32_t, 4>& damage)>
        register_contamination;
    // Destroys the environment objects under the unit's body (a behemoth walks over them).
    std::function<void(TQVUnit&)> destroy_environment_under = DestroyEnvironmentsUnderBehemoth;
    // The animal a taming human may tame now, the wanted one when it is in reach; none.
    std::function<TQVUnit*(TQVHuman&, TQVUnit* wanted)> GetUnitCanTame;
    // The own behaviour of an idle tiger or prakun without tasks; true when it started some.
    std::function<bool(TQVHuman&)> runner_idle;
    // Material added to a base's pool, or taken from it when negative (1 cans, 2 oil, 3 kelmite).
    std::function<void(int32_t base, int32_t material, int32_t amount)> add_material_to_base =
        add_pool_material;
    std::function<void(TQVVehicle&)> Update_cargo = unit_sim_default::Update_cargo;
    // The crew gets out of a vehicle (the driver to the best exit hex); nothing when none is free.
    std::function<void(TQVVehicle&)> Vystup_z_vozidla;
    // Starts the shift of a unit to the hex, or up to `range` hexes around it; false when no place
    // was found.
    std::function<bool(TQVUnit&, int32_t x, int32_t y, int32_t range)> Teleport_unit;
    // The unit, and every friend in free mode within the distance, flees from the hex.
    std::function<void(TQVUnit&, int32_t x, int32_t y, int32_t distance)> Utec_kdo_muze;
    // The species routines of wild animals and the reactions of nature.
    std::function<void(TQVUnit&)> animal_reaction;
    std::function<void(TQVHuman&)> animal_idle;
    // Whether the unit has its target within range.
    std::function<bool(const TQVUnit&, const TQVUnit& target)> jednotka_v_dostrelu; // [false]
    // Weapons pass of one unit: target choice and firing.
    std::function<void(TQVUnit&, bool stopped)> weapons_pass;
    std::function<int32_t(int32_t side, int32_t upgrade)> get_upgrade_value =
        unit_sim_default::get_upgrade_value;

    // --- Computer-player macros. ---
    std::function<void(TQVUnit&)> Mc_expire;
    // The kind of the unit's macro and its mczavazi field (a move macro is kind 2).
    std::function<int32_t(int32_t macro)> macro_kind;
    std::function<int32_t&(int32_t macro)> macro_mczavazi;
    // Whether an attack macro finishes people off: -1 no attack macro, 1 yes, 0 no.
    std::function<int32_t(int32_t macro)> macro_attack_murder;
    std::function<void(TQVUnit& asking, TQVUnit& fixed)> mc_move_reaguj_na_zavazeni;
    // The mechanic brought the vehicle out of critical damage (its repair macro is told).
    std::function<void(TQVUnit& mechanic, TQVUnit& vehicle)> Mc_goesfromred;
    // A vehicle just out of its factory joins the skirmish computer player of its side.
    std::function<void(TQVVehicle& vehicle)> McSkirmish_zaeviduj_vozidlo;

    // --- Scripts, interface, sound. ---
    std::function<void(int32_t event, const std::vector<int32_t>& args)> sail_event =
        raise_script_event;
    // A hint text for the interface of the viewing side.
    std::function<void(int32_t side, int32_t text, int32_t ms, bool to_console)> SetInterfaceHint =
        unit_sim_default::SetInterfaceHint;
    std::function<void(int32_t kind, TQVUnit& unit, int32_t exclamation, int32_t param, bool force)>
        ProcessExclamation;
    std::function<void(const TQVUnit&, const std::u16string& text, int32_t kind, int32_t action)>
        DialogLog;
    std::function<std::u16string(int32_t text)> LangGetString = unit_sim_default::LangGetString;
    std::function<void(TQVUnit&, int32_t smoke)> smoke;
    std::function<void(int32_t hint)> Common_Hint = kelm::Common_Hint;
    // The one-time hint of a weapon the local side got.
    std::function<void(int32_t weapon)> Weapon_Hint = kelm::Weapon_Hint;
    std::function<void()> LogDebriefing;
    std::function<void()> find_and_set_active_unit;
    // Materialisation effect and grass under a unit that appears.
    std::function<void(TQVUnit&, bool drawn)> vybuch_materializace;
    std::function<void(TQVUnit&)> slapni_na_travu = trample_under;
    // The unit pushing a vehicle out of fuel, or none.
    std::function<TQVUnit*(const TQVUnit& vehicle)> vozidlo_tlaceno =
        unit_sim_default::vozidlo_tlaceno;
    // A human stepping onto a vehicle without a driver gets in.
    std::function<void(TQVHuman&, TQVVehicle&)> enter_vehicle = kelm::enter_vehicle;
    // A double laser's beams or a time lapser's field after the unit moved or turned.
    std::function<void(TQVUnit&)> Process_DoubleLaser = unit_sim_default::Process_DoubleLaser;
    std::function<void(TQVUnit&)> Process_TimeLapser = unit_sim_default::Process_TimeLapser;
    // Whether an attack of type 24 (kelmite explosion) is in flight.
    std::function<bool()> kelmite_explosion_in_flight; // [false]
    // A crate materialised in sight of the local side: the nearest human's remark, the log line
    // and the remembered fog object.
    std::function<void(TQVUnit& crate)> crate_discovered;
    // Takes the order messages due now (the executor of the orders).
    std::function<bool(std::string& message)> msg_get;
    std::function<bool(std::string& message)> MultiGetMsg;
    std::function<void(const std::string& message)> zpracuj_novy_prikaz;
};

inline TUnitSimHooks UnitSimHooks;

// A side's value of an upgrade in per cent: 100 when no upgrade table answers.
inline int32_t side_upgrade_percent(int32_t side, int32_t upgrade) {
    return UnitSimHooks.get_upgrade_value ? UnitSimHooks.get_upgrade_value(side, upgrade) : 100;
}

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_UNIT_SIM_HOOKS_FIELDS(X)                                                              \
    X(TUnitSimHooks, hledej_cestu)                                                                 \
    X(TUnitSimHooks, hledej_cile)                                                                  \
    X(TUnitSimHooks, zkousej_uhnout)                                                               \
    X(TUnitSimHooks, bestres)                                                                      \
    X(TUnitSimHooks, zkus_jet7)                                                                    \
    X(TUnitSimHooks, zkus_jet10)                                                                   \
    X(TUnitSimHooks, zkus_jet19)                                                                   \
    X(TUnitSimHooks, unit_ready)                                                                   \
    X(TUnitSimHooks, unit_ready_plus)                                                              \
    X(TUnitSimHooks, Unit_can_process_tick)                                                        \
    X(TUnitSimHooks, unit_can_be_active)                                                           \
    X(TUnitSimHooks, unit_is_enemy)                                                                \
    X(TUnitSimHooks, unit_is_stimulated)                                                           \
    X(TUnitSimHooks, Unit_is_DoubleLaser)                                                          \
    X(TUnitSimHooks, Unit_is_buldozer)                                                             \
    X(TUnitSimHooks, unit_is_time_lapser)                                                          \
    X(TUnitSimHooks, unit_can_capture_building)                                                    \
    X(TUnitSimHooks, nahrad_ukoly_novym)                                                           \
    X(TUnitSimHooks, pridej_okamzity_ukol)                                                         \
    X(TUnitSimHooks, pridej_dalsi_ukol)                                                            \
    X(TUnitSimHooks, Prenes_ukoly)                                                                 \
    X(TUnitSimHooks, destroy_unit)                                                                 \
    X(TUnitSimHooks, pln_ukol_v_budove)                                                            \
    X(TUnitSimHooks, task_at_once)                                                                 \
    X(TUnitSimHooks, task_near)                                                                    \
    X(TUnitSimHooks, task_arrival)                                                                 \
    X(TUnitSimHooks, complete_work_activity)                                                       \
    X(TUnitSimHooks, work_phase_step)                                                              \
    X(TUnitSimHooks, zkus_vyjet_z_budovy)                                                          \
    X(TUnitSimHooks, work_result)                                                                  \
    X(TUnitSimHooks, base_material)                                                                \
    X(TUnitSimHooks, base_has_power)                                                               \
    X(TUnitSimHooks, vystreli_na_misto)                                                            \
    X(TUnitSimHooks, register_contamination)                                                       \
    X(TUnitSimHooks, destroy_environment_under)                                                    \
    X(TUnitSimHooks, GetUnitCanTame)                                                               \
    X(TUnitSimHooks, runner_idle)                                                                  \
    X(TUnitSimHooks, add_material_to_base)                                                         \
    X(TUnitSimHooks, Update_cargo)                                                                 \
    X(TUnitSimHooks, Vystup_z_vozidla)                                                             \
    X(TUnitSimHooks, Teleport_unit)                                                                \
    X(TUnitSimHooks, Utec_kdo_muze)                                                                \
    X(TUnitSimHooks, animal_reaction)                                                              \
    X(TUnitSimHooks, animal_idle)                                                                  \
    X(TUnitSimHooks, jednotka_v_dostrelu)                                                          \
    X(TUnitSimHooks, weapons_pass)                                                                 \
    X(TUnitSimHooks, get_upgrade_value)                                                            \
    X(TUnitSimHooks, Mc_expire)                                                                    \
    X(TUnitSimHooks, macro_kind)                                                                   \
    X(TUnitSimHooks, macro_mczavazi)                                                               \
    X(TUnitSimHooks, macro_attack_murder)                                                          \
    X(TUnitSimHooks, mc_move_reaguj_na_zavazeni)                                                   \
    X(TUnitSimHooks, Mc_goesfromred)                                                               \
    X(TUnitSimHooks, McSkirmish_zaeviduj_vozidlo)                                                  \
    X(TUnitSimHooks, sail_event)                                                                   \
    X(TUnitSimHooks, SetInterfaceHint)                                                             \
    X(TUnitSimHooks, ProcessExclamation)                                                           \
    X(TUnitSimHooks, DialogLog)                                                                    \
    X(TUnitSimHooks, LangGetString)                                                                \
    X(TUnitSimHooks, smoke)                                                                        \
    X(TUnitSimHooks, Common_Hint)                                                                  \
    X(TUnitSimHooks, Weapon_Hint)                                                                  \
    X(TUnitSimHooks, LogDebriefing)                                                                \
    X(TUnitSimHooks, find_and_set_active_unit)                                                     \
    X(TUnitSimHooks, vybuch_materializace)                                                         \
    X(TUnitSimHooks, slapni_na_travu)                                                              \
    X(TUnitSimHooks, vozidlo_tlaceno)                                                              \
    X(TUnitSimHooks, enter_vehicle)                                                                \
    X(TUnitSimHooks, Process_DoubleLaser)                                                          \
    X(TUnitSimHooks, Process_TimeLapser)                                                           \
    X(TUnitSimHooks, kelmite_explosion_in_flight)                                                  \
    X(TUnitSimHooks, crate_discovered)                                                             \
    X(TUnitSimHooks, msg_get)                                                                      \
    X(TUnitSimHooks, MultiGetMsg)                                                                  \
    X(TUnitSimHooks, zpracuj_novy_prikaz)

// Exclamation kinds and exclamations these procedures raise, numbered as the voices number them
// (at_Order_completed and ex_order_completed_after_combat live with the unit table).
constexpr int32_t at_Order = 1;
constexpr int32_t at_in_combat = 4;
constexpr int32_t at_imposible_order = 8;
constexpr int32_t at_others = 9;
constexpr int32_t ex_force = 2;
constexpr int32_t ex_generic = 3;
constexpr int32_t ex_MovementCompleted = 16;
constexpr int32_t ex_fuel_low_warning = 32;
constexpr int32_t ex_out_of_fuel = 33;
constexpr int32_t ex_new_character = 28;
constexpr int32_t ex_idle = 34;

// Script events raised here.
constexpr int32_t SE_TaskImpossible = 16;
constexpr int32_t SE_TaskSailEvent = 23;

} // namespace kelm
