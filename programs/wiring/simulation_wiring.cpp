// The shared simulation wiring; see simulation_wiring.h.
#include "programs/wiring/simulation_wiring.h"

#include "map/bases.h"
#include "map/craters.h"
#include "map/sectors.h"
#include "map/terrain_costs.h"
#include "map/wind.h"
#include "rules/unit_state_hooks.h"
#include "sail/builtins/registry.h"
#include "sail/world/global_data.h"
#include "sail/world/objectives.h"
#include "sail/world/world_builtins.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/saved_sections.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"
#include "session/orders/task_list_ops.h"
#include "session/panel/panel_lua.h"
#include "session/tick/game_tick_hooks.h"
#include "units/arrival_work.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/dying.h"
#include "units/field_effects.h"
#include "units/firing.h"
#include "units/inside_buildings.h"
#include "units/path_search.h"
#include "units/side_captures.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"
#include "units/weapons.h"
#include "units/wild_animals.h"
#include "units/work_results.h"
#include "units/wounds.h"

namespace kelm {

void WireWorldLife() {
    // session/mission: the tick digests carry the path-search credit.
    SimulationHooks.credit_pool = credit_pool;
    // map: the wind, a step each game tick, and its state in the saved game's section.
    GameTickHooks.do_wind = do_wind;
    MicrologicHooks.get_wind_time = get_wind_time;
    MicrologicHooks.set_wind_time = set_wind_time;
    MicrologicHooks.get_wind = get_wind;
    MicrologicHooks.set_wind = set_wind;
    // map: the craters are cleared with the game.
    UnitStateHooks.fleky_clear = fleky_clear;
    // units: the wild animals: their reactions to the units around them, their idle routines,
    // the tiger walking on, and the animal a taming human may tame.
    UnitSimHooks.animal_reaction = animal_reaction;
    UnitSimHooks.animal_idle = animal_idle;
    UnitSimHooks.runner_idle = runner_idle;
    UnitSimHooks.GetUnitCanTame = GetUnitCanTame;
    // units: work: what a task starts at its target (research, vehicles paid from the base,
    // upgrades, founding buildings, entering buildings, carrying, helping to build, repairing,
    // healing), the tasks of humans inside buildings, the new vehicle leaving its factory, and the
    // work results; the construct order asks the same price check.
    UnitSimHooks.task_at_once = work_task_at_once;
    UnitSimHooks.task_near = work_task_near;
    UnitSimHooks.task_arrival = work_task_arrived;
    UnitSimHooks.Teleport_unit = TeleportUnitTo;
    UnitSimHooks.pln_ukol_v_budove = pln_ukol_v_budove;
    UnitSimHooks.zkus_vyjet_z_budovy = zkus_vyjet_z_budovy;
    UnitSimHooks.work_result = work_result;
    // units: the captures that end a work activity: a building taken by the unit that entered
    // it, and a vehicle taken over by its hacker.
    UnitSimHooks.complete_work_activity = complete_capture_activity;
    OrderHooks.test_odecti_cenu_vozidla = factory_can_pay;
    // map: a change of side takes a main building's base along, and the bases are gathered
    // again once every unit has moved.
    OrderHooks.base_side_changed = [](TQVUnit& unit, int32_t) {
        if (TQVBuilding* b = as_building(&unit)) base_building_changed_side(*b);
    };
    OrderHooks.RecomputeBases = recompute_bases;
    // session/panel: whether a human may change its class in a building, as the command panel's
    // script answers it in its own state, the same for every peer.
    UnitStateHooks.canChangeProfession = ClassChangeAnswer;
}

void WireSimulation() {
    WireWorldLife();
    // units: the fight: the weapons of every unit, the attack queue, the charges, dying and
    // corpses, and the limited teleport's push.
    UnitSimHooks.weapons_pass = weapons_tick;
    UnitSimHooks.jednotka_v_dostrelu = jednotka_v_dostrelu_hook;
    UnitSimHooks.vystreli_na_misto = vystreli_na_misto;
    UnitSimHooks.register_contamination = register_contamination;
    UnitSimHooks.kelmite_explosion_in_flight = kelmite_explosion_in_flight;
    UnitStateHooks.attacks = time_slowdown_attacks;
    GameTickHooks.zpracuj_miny = zpracuj_miny;
    GameTickHooks.zpracuj_utoky = zpracuj_utoky;
    GameTickHooks.zpracuj_umirani = zpracuj_umirani;
    GameTickHooks.zpracuj_mrtvoly = zpracuj_mrtvoly;
    CombatHooks.ShiftUnit = ShiftUnitByDirection;
    // units: the fight's field effects: blasts, the kelmite blast, the oil barrel, space and time
    // shifting, burning; the grass a charge tears, the cost and sight maps it changes, the volley's
    // landing hexes, and the base's buildings gathered again after its depot recovered.
    CombatHooks.ExplosionEffect_on_hexes = ExplosionEffect_on_hexes;
    CombatHooks.space_shifting = DoSpaceShifting;
    CombatHooks.Register_TimeShifting = [](int32_t x, int32_t y, int32_t r, int32_t) {
        Register_TimeShifting(x, y, r);
    };
    CombatHooks.Unregister_TimeShifting = Unregister_TimeShifting;
    CombatHooks.KelmiteRocketEffect = KelmiteRocketEffect;
    CombatHooks.DoOilBarrelAttack = DoOilBarrelAttack;
    CombatHooks.CanBeBurned = CanBeBurned;
    CombatHooks.BurnEnvironment2 = BurnEnvironment2;
    CombatHooks.BurnEnvironment = BurnEnvironment;
    CombatHooks.vyrvi_travu_kolem_nodu = vyrvi_travu_kolem_nodu;
    CombatHooks.spocti_narocnosti_v_kruhu = spocti_narocnosti_v_kruhu;
    CombatHooks.rebuild_maps = rebuild_maps;
    CombatHooks.find_hex_and_node = find_hex_and_node;
    CombatHooks.zarad_agresivne_budovy = zarad_agresivne_budovy;
    GameTickHooks.ExplosionEffect_on_hexes = [](TQVUnit& u) { ExplosionEffect_on_hexes(&u, 0, 0); };
    // sail/world: the kelmite rocket of a script hurts through the fight's wounds.
    SailWorldHooks.ubliz = [](TQVUnit& u, int32_t damage) { ubliz(u, damage, 0, false); };
    // units: a saved game's micro-logic values: the path-search credit and the unit pass's start.
    MicrologicHooks.get = micrologic_get;
    MicrologicHooks.set = micrologic_set;
    // session/control: a destroyed building's spawned humans stand near its hex.
    GameTickHooks.SpawnUnit = [](int32_t cls, int32_t side, int32_t nation, int32_t x, int32_t y) {
        SpawnUnit(cls, 1, x, nation, side, y);
    };
    // sail/world: the objectives list travels in the map and saved-game stream.
    StateSectionHooks.mission_objectives.save = save_mission_objectives;
    StateSectionHooks.mission_objectives.load = load_mission_objectives_full;
}

void WireExplosionCraters() {
    CombatHooks.vybuch_generuj = [](int32_t x, int32_t y, int32_t node, int32_t kind, int32_t,
                                    bool) { crater_of_explosion(x, y, node, kind); };
    GameTickHooks.vybuch_generuj = crater_of_explosion;
    // A script's kelmite explosion (kind 7, at the hex's middle node) leaves its crater as the
    // drawn one does in the game.
    SailWorldHooks.vybuch_generuj = [](int32_t x, int32_t y) { crater_of_explosion(x, y, 6, 7); };
}

void WireSavedGamesAndReplays() {
    // session/control and map: the bases, sight areas, attacks, corpses, remembered fog objects
    // and craters in the saved game's stream, and the script's global data as its input file.
    StateSectionHooks.bases = {save_bases, load_bases};
    StateSectionHooks.see_area = {save_see_area, load_see_area};
    StateSectionHooks.attacks = {save_attacks, load_attacks};
    StateSectionHooks.coldmeat = {save_coldmeat, load_coldmeat};
    StateSectionHooks.fogobj = {save_fogobj, load_fogobj};
    StateSectionHooks.craters = {save_craters_new, load_craters_new};
    SavedGameHooks.save_global_data = [](const std::string& file) {
        save_global_data(file, 0, false);
    };
    // session/orders: the replay records what the order executor carries out and what the
    // scripts re-seed; while one plays the queue takes no other orders and the scripts keep the
    // streams as the replay has them.
    OrderHooks.AddReplayMessage = [](const std::string& m) { ReplaySystem.AddMessage(m, false); };
    OrderQueueHooks.ReplayPlaying = [] { return ReplayPlaying; };
    SailReplayPlaying = [] { return ReplayPlaying; };
    SailRecordRandoms = [] { ReplaySystem.AddRandoms(false); };
}

} // namespace kelm
