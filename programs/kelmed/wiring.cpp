// What the editor connects, grouped by area in start-up order: the only place in kelmed that
// sets hooks or calls the areas' installers. The windows' own procedures are bound where the
// windows live.
#include "programs/kelmed/wiring.h"

#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_recolour.h"
#include "editor/background_refresh.h"
#include "editor/campaign_test.h"
#include "editor/editor_drawing.h"
#include "editor/ground_image.h"
#include "editor/ground_view.h"
#include "editor/mission_preview.h"
#include "editor/tiles_layer.h"
#include "editor/unit_placement.h"
#include "front/campaign_screen.h"
#include "front/game_file_lookup.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/ingame_log.h"
#include "front/interface_actions.h"
#include "front/mod_switch.h"
#include "front/startup_steps.h"
#include "lua/game_lua.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/sectors.h"
#include "map/unit_destruction.h"
#include "pictures/color_profile.h"
#include "programs/kelmed/sail_debugger.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/effects_wiring.h"
#include "programs/wiring/front_module_wiring.h"
#include "programs/wiring/front_wiring.h"
#include "programs/wiring/game_services_wiring.h"
#include "programs/wiring/keyboard_wiring.h"
#include "programs/wiring/mission_start_wiring.h"
#include "programs/wiring/order_wiring.h"
#include "programs/wiring/player_notices_wiring.h"
#include "programs/wiring/session_wiring.h"
#include "programs/wiring/simulation_wiring.h"
#include "programs/wiring/unit_picture_wiring.h"
#include "programs/wiring/world_view_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "sail/builtins/registry.h"
#include "sail/campaign/camp_save.h"
#include "sail/ide/script_log.h"
#include "sail/runtime/debug_marks.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/game_ui_defs.h"
#include "session/control/game_session.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/tick/game_tick_hooks.h"
#include "units/unit_sim_state.h"

namespace kelm {

void WireKelmed() {
    static const bool wired = [] {
        // core: the logs and crash reports go to the writable folder (the game's files come
        // through the archives from the front end's wiring on).
        WireDiagnostics();
        // core/input: Caps Lock as the window's keyboard holds it.
        WireKeyboardState();
        // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
        WireMapState();
        // map, units and session/mission: terrain, move tests, the path search's information and
        // the scripts' unit identifiers, as the editor's game and its mission loads need them.
        WireMissionWorld();
        // session/orders and session/control: the order executor and the task lists; the
        // sessions' ground, campaign and tick services.
        WireOrders();
        WireSessionServices();
        // A campaign the session reads anew (a save named with the id in other letters) makes a
        // new save tree: the save chosen for testing, a node of the old one, is forgotten first.
        SessionHooks.read_campaign = [](const std::string& id) {
            forget_camp_save(true);
            read_campaign(id);
        };
        WireMissionStart();
        // map and units: the world's life (the path-search credit in the tick digests, the
        // wind, the wild animals and work) and the crater each explosion leaves; the fog tells
        // the craters which hexes the player sees.
        WireWorldLife();
        WireExplosionCraters();
        FogObjectHooks.fleky_hex_je_nove_videt = fleky_hex_je_nove_videt;
        FogObjectHooks.fleky_hex_upadl_do_fogu = fleky_hex_upadl_do_fogu;
        FogObjectHooks.fleky_reset_fog = fleky_reset_fog;
        // front: the game's own front end, whose display, GUI and game-screen steps the editor's
        // game runs in its own order.
        WireFrontModule();
        WireScriptModes();
        // The game's services its test play reaches as the game does.
        WireGameServices();
        // drawing, render and kgui: the test play's unit palettes, turret weapons, redraw flags,
        // map view size and build stamp; front and sound: the player's notices.
        WireWorldView();
        WirePlayerNotices();
        // lua: the interface scripts include from the archives first, a map's script from them
        // alone.
        CustomInclude = QV_Include;
        // front: a double click on the in-game log acts on the entry of the line under it.
        InterfaceActionHooks.LogDoubleClick = LogDoubleClickAt;
        // sail/world: the command icons' places in the button pictures, read from
        // "Interface\Buttons.txt" as the game screen is made and as a mod starts.
        ModSwitchHooks.CommandIconsInit = InitGameUIDef;
        // front: the game's unit lists, info panel and hints follow the units on every pass of
        // its game loop.
        GameLoopHooks.RefreshInterface = RefreshGameInterface;
        // editor: a unit destroyed by any path leaves the unit panel, which edits it no more.
        ukony_predchazejici_zruseni_jednotky = forget_destroyed_unit;
        // drawing: the test play's map draws the game's explosions, beams, warps, water waves,
        // birds, flies and vehicle smoke.
        WireWorldEffects();
        WireParticleClouds();
        // editor and drawing: the map view, in edit mode and in test play, is the game's ground,
        // object and animation layers at the editor's zoom; the ground is the map's ground sector
        // file when one is loaded, else the editor's terrain (its ground image, or the dummy
        // ground) over the water image's depths, with the tiles picture over it and the objects
        // above. The test play's game window shows the same layer.
        editor_draw_hooks.resize_layers = editor_view_resize;
        editor_draw_hooks.scroll_layers = editor_view_scroll;
        editor_draw_hooks.prepare_layers = editor_view_prepare;
        editor_draw_hooks.final_layer = get_it_obj;
        FrameHooks.final_layer = get_it_obj;
        // The test play's ticks start the units' new activities and move the animations on.
        FrameHooks.obj_tick = objdraw_tick;
        FrameHooks.anim_tick = anim_tick;
        GameTickHooks.draw_newtick = draw_newtick;
        GroundLayerHooks.paint_terrain = editor_view_terrain;
        GroundLayerHooks.ground_depth = ground_water_depth;
        GroundLayerHooks.ground_drawn = editor_view_ground_drawn;
        GroundLayerHooks.over_ground = tiles_layer_draw;
        // drawing and session: each map's set-up and tear-down of the drawing are the game's (the
        // fog's node masks, the ground animations, the birds and flies); the map's ground sector
        // file is read by the ground layer, which keeps it through the set-up, and the map's ground
        // image goes with the map.
        FrameHooks.ground_initbefore = ground_initbefore;
        FrameHooks.anim_initbefore = anim_initbefore;
        FrameHooks.ground_initmap = ground_initmap;
        FrameHooks.anim_initmap = anim_initmap;
        FrameHooks.ground_closemap = ground_image_closemap;
        FrameHooks.anim_closemap = anim_closemap;
        FrameHooks.sectors_close = sectors_close;
        Chain(SessionHooks.reset_for_load, draw_initbefore);
        SessionHooks.draw_initmap = draw_initmap;
        Chain(SessionHooks.free_game, draw_closemap);
        MapFinishHooks.load_ground_image = [](const std::string& file) {
            ground_gbi_load("groundbi\\" + file);
        };
        // drawing: the units' picture choices (people, corpses, animals, vehicles, buildings); a
        // fault in one is logged in its own words and the frame goes on.
        WireUnitPictureChoices();
        // map: a node's grass change queues its ground rectangle, which the map view draws again.
        FogHooks.ground_grass_change = editor_ground_grass_change;
        // editor: the ground image and its files are the game ground layer's; the exports render
        // the ground as the view draws it.
        editor_draw_hooks.save_terrain_bitmap = ground_save_terrain_bitmap;
        editor_draw_hooks.save_objects_bitmap = ground_save_objects_bitmap;
        editor_draw_hooks.save_image256 = ground_save_image256;
        ground_image_hooks.create_image256 = [] {
            ground_create_image256();
            U_ground::ground_layer_dummy_bitmap = true;
        };
        ground_image_hooks.update_image256 = ground_update_image256;
        ground_image_hooks.set_image_mode = ground_image_set_mode;
        // pictures and drawing: an opened mission's colour profile ("colors.txt" in its folder,
        // over the global one) recolours the pictures and the grass, and is the profile its
        // saves write; a mission without one has none.
        MissionLoadHooks.read_coldefs = [](const std::string& file) {
            read_coldefs(file, true, false);
            colors_was_changed();
        };
        MissionLoadHooks.priprav_paletu_travy = [] { priprav_paletu_travy(); };
        // sail: the scripts of test play stop at the debugger's marks; a run-time error shows
        // its module and line from the mission's line map in a box, a read past a list's end
        // asks whether to go on quietly; AddToLog writes the mission's SAILLOG.txt.
        SailMarkedRunner = run_to_mark;
        SailErrorPlaceHook = [](int32_t place) {
            return error_place_text(mission_line_map_location(executing_cell(place)), place);
        };
        SailRuntimeErrorHook = show_script_runtime_error;
        SailRuntimeQuestionHook = ask_script_runtime_question;
        SailAddToLog = [](const tmythread& t, const std::string& text) {
            SAILLogAdd(&t == this_thread ? executing_cell(t.counter) : t.counter, text);
        };
        // front: a campaign mission won in test play files its campaign save as the game does,
        // so that the next mission can be tested from it.
        GameTickHooks.campaign_won = [](int32_t medals) { CampaignMissionWon(medals); };
        // editor: the mission's preview picture is the game's own minimap.
        mission_minimap32 = game_minimap32;
        return true;
    }();
    (void)wired;
}

} // namespace kelm
