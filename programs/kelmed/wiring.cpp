// What the editor connects, grouped by area in start-up order: the only place in kelmed that
// sets hooks or calls the areas' installers. The windows' own procedures are bound where the
// windows live.
#include "programs/kelmed/wiring.h"

#include "editor/editor_drawing.h"
#include "editor/ground_view.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/startup_steps.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/wind.h"
#include "programs/wiring/effects_wiring.h"
#include "programs/wiring/front_wiring.h"
#include "programs/wiring/order_wiring.h"
#include "programs/wiring/session_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "rules/unit_state_hooks.h"
#include "session/control/game_session.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/orders/order_executor.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick_hooks.h"
#include "units/arrival_work.h"
#include "units/combat_hooks.h"
#include "units/inside_buildings.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"
#include "units/wild_animals.h"
#include "units/work_results.h"

namespace kelm {

void WireKelmed() {
    static const bool wired = [] {
        // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
        WireMapState();
        // map, units and session/mission: terrain, move tests, the path search's information and
        // the scripts' unit identifiers, as the editor's game and its mission loads need them.
        WireMissionWorld();
        // session/orders and session/control: the order executor and the task lists; the
        // sessions' ground, campaign and tick services.
        WireOrders();
        WireSessionServices();
        // session/mission: a logging run's tick digests carry the path-search credit, as the
        // game's and the headless runner's do.
        SimulationHooks.credit_pool = credit_pool;
        // map: the wind, a step each game tick, and its state in the saved game's section.
        GameTickHooks.do_wind = do_wind;
        MicrologicHooks.get_wind_time = get_wind_time;
        MicrologicHooks.set_wind_time = set_wind_time;
        MicrologicHooks.get_wind = get_wind;
        MicrologicHooks.set_wind = set_wind;
        // map: craters: the crater each explosion leaves, cleared with the game; the fog tells
        // them which hexes the player sees.
        CombatHooks.vybuch_generuj = [](int32_t x, int32_t y, int32_t node, int32_t kind, int32_t,
                                        bool) { crater_of_explosion(x, y, node, kind); };
        GameTickHooks.vybuch_generuj = crater_of_explosion;
        UnitStateHooks.fleky_clear = fleky_clear;
        FogObjectHooks.fleky_hex_je_nove_videt = fleky_hex_je_nove_videt;
        FogObjectHooks.fleky_hex_upadl_do_fogu = fleky_hex_upadl_do_fogu;
        FogObjectHooks.fleky_reset_fog = fleky_reset_fog;
        // units: the wild animals: their reactions, their idle routines, the tiger walking on,
        // and the animal a taming human may tame.
        UnitSimHooks.animal_reaction = animal_reaction;
        UnitSimHooks.animal_idle = animal_idle;
        UnitSimHooks.runner_idle = runner_idle;
        UnitSimHooks.GetUnitCanTame = GetUnitCanTame;
        // units: work: what a task starts at its target, the tasks inside buildings, the new
        // vehicle leaving its factory and the work results; the construct order's price check.
        UnitSimHooks.task_at_once = work_task_at_once;
        UnitSimHooks.task_near = work_task_near;
        UnitSimHooks.task_arrival = work_task_arrived;
        UnitSimHooks.Teleport_unit = TeleportUnitTo;
        UnitSimHooks.pln_ukol_v_budove = pln_ukol_v_budove;
        UnitSimHooks.zkus_vyjet_z_budovy = zkus_vyjet_z_budovy;
        UnitSimHooks.work_result = work_result;
        OrderHooks.test_odecti_cenu_vozidla = factory_can_pay;
        // front: the game's own front end, whose display, GUI and game-screen steps the editor's
        // game runs in its own order.
        FrontModuleInitialization();
        WireScriptModes();
        // front: the game's unit lists, info panel and hints follow the units on every pass of
        // its game loop.
        GameLoopHooks.RefreshInterface = RefreshGameInterface;
        // drawing: the test play's map draws the game's explosions, beams, warps, water waves,
        // birds, flies and vehicle smoke.
        WireWorldEffects();
        // editor: the map view draws its dummy ground layer.
        editor_draw_hooks.resize_layers = editor_ground_resize;
        editor_draw_hooks.prepare_layers = editor_ground_prepare;
        editor_draw_hooks.final_layer = editor_ground_layer;
        return true;
    }();
    (void)wired;
}

} // namespace kelm
