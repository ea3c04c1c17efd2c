// The game accounts for every hook of the libraries it links: each is set by its wiring
// (programs/kelmfull/wiring.cpp) or listed below with the reason it stays unset. CapsLockState
// (core/input/key_codes.h, whose shift flags the front end declares again in its own form) is not
// walked here; the wiring sets it to the window's keyboard state.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_writer.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/diag/exe_map.h"
#include "core/diag/serr.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/global_init.h"
#include "core/startup/global_routines.h"
#include "core/startup/join_hooks.h"
#include "core/startup/language_choice.h"
#include "core/startup/profile.h"
#include "core/text/file_helpers.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "drawing/anim_layer.h"
#include "drawing/birds_flies.h"
#include "drawing/effects_common.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/map_marks.h"
#include "drawing/minimap.h"
#include "drawing/object_frame.h"
#include "drawing/water_waves.h"
#include "faces/interface/unit_faces.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/dx_controls.h"
#include "front/face_boxes.h"
#include "front/fps_limiter.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/hint_bar.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/loading_screen.h"
#include "front/main_window.h"
#include "front/menu_lua.h"
#include "front/mod_switch.h"
#include "front/mods.h"
#include "front/multi_room.h"
#include "front/profiles.h"
#include "front/script_files_lua.h"
#include "front/sequence.h"
#include "front/value_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "map/creation_hooks.h"
#include "map/drive_tests.h"
#include "map/face_portrait.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/power.h"
#include "map/sectors.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/weapon_reach.h"
#include "net/lockstep.h"
#include "net/online_services.h"
#include "net/server.h"
#include "net/steam.h"
#include "pictures/back_registration.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "pictures/screenshot.h"
#include "pictures/view_geometry.h"
#include "programs/census/hook_census.h"
#include "programs/kelmfull/wiring.h"
#if defined(KELM_CENSUS_WIRING_OF_LUACONSOLE)
// kelm_luaconsole is the game with the Lua window: the same libraries and absences, its own wiring.
#include "programs/kelm_luaconsole/wiring.h"
// The macro names the wiring function without calling it; the lambda handed to census.run adds the
// parentheses. This branch is tested first, so it would win if both build symbols were defined,
// yet the editor blocks further down would still be active and would need editor headers that this
// branch does not include. A build therefore defines at most one of the two symbols.
#define KELM_CENSUS_WIRING kelm::WireKelmLuaconsole
#elif defined(KELM_CENSUS_WIRING_OF_KELMED)
// kelmed runs the game's libraries in its editor build: the game's absences and the editor's own.
#include "editor/background_refresh.h"
#include "editor/editor_drawing.h"
#include "editor/env_export.h"
#include "editor/mission_writer.h"
#include "programs/kelmed/editor_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/wiring.h"
// The editor branch also includes the headers for the hooks only the editor has: the three tables
// registered at the end of the table list, and the single hooks of the environment export, the
// mission writer and the main window. An editor hook from another header needs its include here,
// inside the condition, so that the game's census does not come to depend on the editor.
#define KELM_CENSUS_WIRING kelm::WireKelmed
#else
// With neither symbol defined the census runs the same function the game's main block calls after
// the core, unit and sound starts. Each program's wiring is judged by its own build of this test,
// so a hook set in one program's wiring can still be reported in another's.
#define KELM_CENSUS_WIRING kelm::WireKelmfull
#endif
#include "render/kgui_textures.h"
#include "render/ogl_rect.h"
#include "rules/building_rules.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/script_events.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dialogue_modes.h"
#include "sail/builtins/registry.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/debug_marks.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/unit_identifiers.h"
#include "sail/world/objectives.h"
#include "sail/world/presentation.h"
#include "sail/world/world_builtins.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/mission/unit_records.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"
#include "sound/oal_sound_system.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_hooks.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

using kelm::census::TAbsence;

// The hooks this program leaves unset on purpose, each with what sets it instead or why the
// program does without it.
const std::vector<TAbsence> kAbsent = {
    {"TMinimapHooks.now", "the platform's tick count answers"},
    {"TEffectHooks.vyrvi_travu_kolem_nodu",
     "the ground layer tears no grass: impacts leave the grass as it is"},
    {"TMouseInputHooks.ViewOrigin", "the view rectangle mvr answers"},
    {"TMouseInputHooks.TickCount", "the platform's tick count answers"},
    {"TMouseInputHooks.SystemCursor", "no interface panel covers the map view"},
    {"TMouseInputHooks.DrawCursorPicture",
     "no cursor pictures are loaded: the formation preview keeps its points only"},
    {"TMouseInputHooks.CommandButton", "the commands' own button table answers"},
    {"TMouseInputHooks.DefaultCommand", "the unit model's default command answers"},
    {"TFaceHooks.listed_by_tech_type",
     "the rules hold no technology types of units; every controllable unit is listed"},
    {"TLockstepHooks.Clock", "the lockstep's own clock (the platform's tick count) answers"},
    {"TLockstepHooks.Sleep", "the lockstep's own sleep answers"},
    {"TDrawWorldHooks.map", "published by the map as it is made (map_publish_geometry)"},
    {"TDrawWorldHooks.mvr", "published by the view rectangle as it is set (mvr_publish)"},
    {"TUnitSimHooks.hledej_cestu", "its default beside its declaration answers"},
    {"TUnitSimHooks.hledej_cile", "its default beside its declaration answers"},
    {"TUnitSimHooks.zkousej_uhnout", "its default beside its declaration answers"},
    {"TUnitSimHooks.bestres", "its default beside its declaration answers"},
    {"TUnitSimHooks.zkus_jet7", "its default beside its declaration answers"},
    {"TUnitSimHooks.zkus_jet10", "its default beside its declaration answers"},
    {"TUnitSimHooks.zkus_jet19", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_ready", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_ready_plus", "its default beside its declaration answers"},
    {"TUnitSimHooks.Unit_can_process_tick", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_can_be_active", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_is_enemy", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_is_stimulated", "its default beside its declaration answers"},
    {"TUnitSimHooks.Unit_is_DoubleLaser", "its default beside its declaration answers"},
    {"TUnitSimHooks.Unit_is_buldozer", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_is_time_lapser", "its default beside its declaration answers"},
    {"TUnitSimHooks.unit_can_capture_building", "its default beside its declaration answers"},
    {"TUnitSimHooks.destroy_unit", "its default beside its declaration answers"},
    {"TUnitSimHooks.base_material", "its default beside its declaration answers"},
    {"TUnitSimHooks.base_has_power", "its default beside its declaration answers"},
    {"TUnitSimHooks.destroy_environment_under", "its default beside its declaration answers"},
    {"TUnitSimHooks.add_material_to_base", "its default beside its declaration answers"},
    {"TUnitSimHooks.Update_cargo", "its default beside its declaration answers"},
    {"TUnitSimHooks.get_upgrade_value", "its default beside its declaration answers"},
    {"TUnitSimHooks.sail_event", "its default beside its declaration answers"},
    {"TUnitSimHooks.SetInterfaceHint", "its default beside its declaration answers"},
    {"TUnitSimHooks.LangGetString", "its default beside its declaration answers"},
    {"TUnitSimHooks.Common_Hint", "its default beside its declaration answers"},
    {"TUnitSimHooks.Weapon_Hint", "its default beside its declaration answers"},
    {"TUnitSimHooks.slapni_na_travu", "its default beside its declaration answers"},
    {"TUnitSimHooks.vozidlo_tlaceno", "its default beside its declaration answers"},
    {"TUnitSimHooks.enter_vehicle", "its default beside its declaration answers"},
    {"TUnitSimHooks.Process_DoubleLaser", "its default beside its declaration answers"},
    {"TUnitSimHooks.Process_TimeLapser", "its default beside its declaration answers"},
    {"TOrderHooks.OrderDropped",
     "its callers' own answer serves: a dropped order and why go to the engine log"},
    {"TGameTickHooks.sail_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.regeneruj_travu", "its default beside its declaration answers"},
    {"TGameTickHooks.kontakt_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.see_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.zpracuj_hlasky", "its default beside its declaration answers"},
    {"TGameTickHooks.mission_strings", "its default beside its declaration answers"},
    {"TGameTickHooks.LangGetString", "its default beside its declaration answers"},
    {"TGameTickHooks.stop_game", "empty in the game: only the editor's test play stops its own"},
    {"TGameTickHooks.run_game", "empty in the game: only the editor's test play runs its own"},
    {"TGameTickHooks.better_side_color", "its default beside its declaration answers"},
    {"TGameTickHooks.create_corpse", "its default beside its declaration answers"},
    {"TGameTickHooks.sail_event", "its default beside its declaration answers"},
    {"TGameTickHooks.building_material", "its default beside its declaration answers"},
    {"TGameTickHooks.MaterialOut", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_human_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_vehicle_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_building_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_all", "its default beside its declaration answers"},
    {"TSimulationHooks.tick", "the headless runner's own: the game screen steps its game itself"},
    {"TSimulationHooks.add_order",
     "the headless runner's own: the game screen steps its game itself"},
    {"TSessionHooks.EdCloseGame", "the editor's own"},
    {"TSessionHooks.EdOpenGame", "the editor's own"},
    {"TEngineHooks.sound.init",
     "empty at the engine's start: the sound system lives as long as the program"},
    {"TEngineHooks.sound.close",
     "empty at the engine's close: the sound system lives as long as the program"},
    {"TEngineHooks.movement.init",
     "the movement data are made for each map as it loads (mikrodat_init)"},
    {"TEngineHooks.movement.close",
     "the movement data are made for each map as it loads (mikrodat_init)"},
    {"TEngineHooks.mouse.init",
     "the cursor picture is drawn into the window's own cursor buffer (SetMouseCursor)"},
    {"TEngineHooks.mouse.close",
     "the cursor picture is drawn into the window's own cursor buffer (SetMouseCursor)"},
    {"TPowerHooks.Common_Hint", "its default beside its declaration answers"},
    {"TWeaponReachHooks.Unit_is_tiger", "its default beside its declaration answers"},
    {"TWeaponReachHooks.Unit_is_mastodont", "its default beside its declaration answers"},
    {"TWeaponReachHooks.Unit_go_back", "its default beside its declaration answers"},
    {"TCreationHooks.update_human_parameters", "its default beside its declaration answers"},
    {"TCreationHooks.update_unit_parameters", "its default beside its declaration answers"},
    {"TCreationHooks.update_skills", "its default beside its declaration answers"},
    {"TCreationHooks.random_experiences", "its default beside its declaration answers"},
    {"TCreationHooks.skip_mission", "its default beside its declaration answers"},
    {"TCreationHooks.find_base", "its default beside its declaration answers"},
    {"TCreationHooks.find_ext_pos", "its default beside its declaration answers"},
    {"TCreationHooks.find_oil_pos", "its default beside its declaration answers"},
    {"TCreationHooks.find_sib_pos", "its default beside its declaration answers"},
    {"TCreationHooks.update_extensions", "its default beside its declaration answers"},
    {"TCreationHooks.zarad_volne_budovy", "its default beside its declaration answers"},
    {"TCreationHooks.resolve_power", "its default beside its declaration answers"},
    {"TCreationHooks.unit_ready", "its default beside its declaration answers"},
    {"TCreationHooks.destroy_unit", "its default beside its declaration answers"},
    {"TCreationHooks.Unlink_DoubleLaser", "its default beside its declaration answers"},
    {"TCreationHooks.Unplace_TimeLapser", "its default beside its declaration answers"},
    {"TCreationHooks.zmena_zobr_fogu", "its default beside its declaration answers"},
    {"TCreationHooks.slapni_na_travu", "its default beside its declaration answers"},
    {"TFogHooks.unit_is_enemy_of_side", "its default beside its declaration answers"},
    {"TFogHooks.Get_nearest_human_in_sight", "its default beside its declaration answers"},
    {"TInterfaceActionHooks.ShowError", "the game's question dialog with the answer OK shows it"},
#if defined(KELM_CENSUS_WIRING_OF_KELMED)
    // The loading form's end waits in single play for a key, or for the interface scripts to
    // close it, on the game's window, which stays hidden through the editor's whole start.
    {"TLoadingScreenHooks.show",
     "the editor's start shows no loading screen: its end would hold the start on a hidden window"},
    {"TLoadingScreenHooks.hide",
     "the editor's start shows no loading screen: its end would hold the start on a hidden window"},
#else
    {"TLoadingScreenHooks.show",
     "only the editor's start calls it: the game's start flows drive the loading form themselves"},
    {"TLoadingScreenHooks.hide",
     "only the editor's start calls it: the game's start flows drive the loading form themselves"},
#endif
    {"TModSwitchHooks.LeagueMapListStale", "the game keeps no league map list to fetch again"},
#if defined(KELM_CENSUS_WIRING_OF_KELMED)
    {"TModSwitchHooks.JoinAfterRestart", "the editor joins no multiplayer game"},
#endif
#if !defined(KELM_CENSUS_WIRING_OF_LUACONSOLE)
    {"TModSwitchHooks.ModLoaded", "only the Lua developer window (kelm_luaconsole) follows a mod"},
#endif
    {"CustomKGUIInitEnd", "the GUI library's start needs nothing more of the game"},
    {"KGUI_FontFiles", "its default beside its declaration answers"},
    {"KGUI_LuaRun", "set by the GUI's Lua start (KGUI_LuaOpen opens the game's instance)"},
    {"KGUI_GetTickCount", "its default beside its declaration answers"},
    {"ServerClientAdded", "only the dedicated server greets a joining player"},
    {"MusicClock", "its default beside its declaration answers"},
    {"SideDepotsHook", "its default beside its declaration answers"},
    {"OALRunLua", "unset, a sound's Lua callback runs in the game's interface Lua instance"},
    {"OALOpenDevice", "unset, the sound system opens the default OpenAL device"},
    {"BuildingWorkSoundHook", "its default beside its declaration answers"},
#if !defined(KELM_CENSUS_WIRING_OF_KELMED)
    {"ukony_predchazejici_zruseni_jednotky",
     "keeps no unit of its own to forget: only the editor's unit panel holds one"},
#endif
    {"rozhledni_se_hook", "its default beside its declaration answers"},
    {"Place_TimeLapser_hook", "its default beside its declaration answers"},
    {"Look_units_in_sight_hook", "its default beside its declaration answers"},
    {"SailHintTick", "no built-in gives a script hint slot a time: the tick would only hide text "
                     "lines that nothing keeps or draws"},
#if !defined(KELM_CENSUS_WIRING_OF_KELMED)
    {"SailRuntimeErrorHook", "a script's run-time error is logged by the interpreter itself"},
    {"SailSourceLineHook", "the game shows no script sources (the editor does)"},
    {"SailErrorPlaceHook", "its errors name the code index; only the editor shows module and line"},
    {"SailMarkedRunner", "runs scripts at full speed: only the editor stops them at break marks"},
    {"SailAddToLog", "keeps no script log of its own: only the editor writes SAILLOG.txt"},
    {"SailRuntimeQuestionHook", "has no one to ask: a read past a list's end gives 0 unasked"},
#endif
    {"SailLogLine", "its default beside its declaration answers"},
    {"SailLexerLineReached", "the game compiles mission scripts without a progress bar"},
    {"NewMainMenuHook", "the main menu is the interface scripts' own"},
    {"TitlesRunningHook", "the credits are the menu scripts' own and no Lua function tells the "
                          "game that they run: the extra sleep is taken whenever it is asked for"},
    {"GameLoopClock", "its default beside its declaration answers"},
    {"GameLoopSleep", "its default beside its declaration answers"},
    {"FirstFrameLogHook", "the game logs no first frame"},
    {"ProfileRandom", "its default beside its declaration answers"},
    {"CrashReportLogHook", "the game keeps no console log"},
    {"sectors_drawmasknode", "its default beside its declaration answers"},
    {"ConsoleAddLineHook", "the game keeps no console: its console lines are dropped"},
    {"RawWriteHook", "its default beside its declaration answers"},
#if !defined(KELM_CENSUS_WIRING_OF_KELMED)
    {"OnExceptionRaised", "bound by the error system's own start (ErrorSystemInit in the core's "
                          "start, which the main block runs before the wiring)"},
    {"DoGenerateErrorLog", "bound by the crash report's own start (CrashReportInit in the core's "
                           "start, which the main block runs before the wiring)"},
#endif
    {"SError_Callback", "its errors end it with their text"},
    {"PakProgress", "shows no packing progress"},
    {"BitmapLoadFromStream",
     "nothing in the game loads a bitmap through the archives: pictures decode their own files"},
    {"PakMountProgress", "the game mounts its archives without a progress bar"},
    {"TCombatHooks.assertion_report", "its default beside its declaration answers"},
#if !defined(KELM_CENSUS_WIRING_OF_KELMED)
    {"TGroundLayerHooks.paint_terrain",
     "the game's ground is its ground sectors or the image it generates; the terrain painter is "
     "the editor's"},
    {"TGroundLayerHooks.ground_depth",
     "the game's water depths are its ground sectors'; the water image is the editor's"},
    {"TGroundLayerHooks.ground_drawn", "the game counts no ground rectangles drawn"},
    {"TGroundLayerHooks.over_ground", "the picture laid over the ground is the editor's"},
#endif
#if defined(KELM_CENSUS_WIRING_OF_KELMED)
#include "programs/kelmed/tests/census/editor_absences.inc"
#endif
};

// The test works in three stages: it registers the hook tables, names their fields and the single
// hooks through the list macros, then gives the census the wiring as a callback together with
// kAbsent. Whatever comes back as a fault is a hook that is neither wired nor explained. The test
// keeps the name KelmfullWiring in all three builds, so a failure under that name may concern the
// Lua console or the editor.
TEST(KelmfullWiring, EveryHookIsSetOrDeliberatelyAbsent) {
    kelm::census::THookCensus census;
    // The global table objects themselves are handed over, and the wiring has not run yet at this
    // point. This table has no entry in the game's part of kAbsent, so for the game each of its
    // fields has to come from the wiring.
    census.table(kelm::OnlineServiceHooks);
    // Clock and Sleep are the two fields excused here, because the lockstep has its own for both.
    // The other fields of the table get no such allowance.
    census.table(kelm::LockstepHooks);
    census.table(kelm::GroundSectorHooks);
    // The global lacks the Hooks ending, but kAbsent names its fields by the type, as in
    // TDrawWorldHooks.map. The fields map and mvr are published when a map is made and when the
    // view rectangle is set, so a census taken straight after the wiring finds them empty. Code
    // that reads them has to run after those events, not merely after the wiring.
    census.table(kelm::DrawWorld);
    // This table has the longest group in kAbsent. An entry excuses one field of one table:
    // sail_event and LangGetString also exist in TGameTickHooks, and slapni_na_travu in
    // TCreationHooks, and each of them is listed again there. Setting or excusing such a name in
    // one table does nothing for its namesake in the other.
    census.table(kelm::UnitSimHooks);
    census.table(kelm::FrameHooks);
    // What counts as a fault here depends on the build. The game and the Lua console excuse
    // paint_terrain, ground_depth, ground_drawn and over_ground, while the editor build leaves
    // those four entries out of the shared list because that work is the editor's own.
    census.table(kelm::GroundLayerHooks);
    census.table(kelm::EffectHooks);
    // An empty now falls back to the platform's tick count, as do TMouseInputHooks.TickCount and
    // TLockstepHooks.Clock. They are three separate hooks, so code that wants a different time
    // source throughout has to set each of them.
    census.table(kelm::MinimapHooks);
    // This table and the five after it, up to UnitStateHooks, have no entries in the game's part
    // of kAbsent. A field added to one of them needs a line in the wiring, or a new entry with its
    // reason, before the game's census passes again.
    census.table(kelm::WaterHooks);
    census.table(kelm::AmbientHooks);
    census.table(kelm::ObjectDrawingHooks);
    census.table(kelm::DisplayTextHooks);
    census.table(kelm::UnitSoundHooks);
    census.table(kelm::UnitStateHooks);
    // OrderDropped is excused because its callers manage without it. A new caller must do the same
    // and cope with the empty hook, since the game never fills it in its wiring.
    census.table(kelm::OrderHooks);
    // The order queue has a table of its own, so the excuse written for TOrderHooks.OrderDropped
    // does not reach any field here.
    census.table(kelm::OrderQueueHooks);
    // Most of this table's excused fields rely on a default beside their declaration, but
    // stop_game and run_game are excused for being empty in the game. Code that calls those two
    // should therefore not count on anything happening outside the editor's test play.
    census.table(kelm::GameTickHooks);
    // Mission loading, the state sections, the micrologic and saved games follow as four tables
    // with no excused field in the game's build, so a gap in the wiring of any of them is a fault.
    census.table(kelm::MissionLoadHooks);
    census.table(kelm::StateSectionHooks);
    census.table(kelm::MicrologicHooks);
    census.table(kelm::SavedGameHooks);
    // The excuse for update_human_parameters is written twice in kAbsent, once for this table and
    // once for TCreationHooks. The two fields only share a name, and each has its own default.
    census.table(kelm::MapFinishHooks);
    // Both listed fields, tick and add_order, serve the headless runner, which steps a simulation
    // without the game screen. The table is registered all the same, so a field added to it later
    // still has to be wired or explained.
    census.table(kelm::SimulationHooks);
    census.table(kelm::SessionHooks);
    census.table(kelm::InputHooks);
    // This table is nested, so its names have three parts, as in TEngineHooks.sound.init. The init
    // and close steps of sound, movement and mouse are six separate entries: excusing an init does
    // not excuse the matching close.
    census.table(kelm::EngineHooks);
    // This is a different table from FogHooks further down. The entries for unit_is_enemy_of_side
    // and Get_nearest_human_in_sight belong to TFogHooks and excuse nothing here.
    census.table(kelm::FogObjectHooks);
    census.table(kelm::PowerHooks);
    // Unit_is_tiger, Unit_is_mastodont and Unit_go_back are left to the defaults beside their
    // declarations. Such a default is what the game really runs, not a placeholder for tests, so
    // editing it changes how the game plays. The same holds for each entry with that reason.
    census.table(kelm::WeaponReachHooks);
    // Several fields here, among them unit_ready and destroy_unit, repeat names from
    // TUnitSimHooks, and both tables leave them to their defaults. Replacing the behaviour in one
    // table leaves the other on its old default, so a change meant for both has to be made twice.
    census.table(kelm::CreationHooks);
    census.table(kelm::UnitPictureHooks);
    census.table(kelm::FogHooks);
    census.table(kelm::SailModeHooks);
    census.table(kelm::CampaignHooks);
    census.table(kelm::SeqVideoHooks);
    census.table(kelm::GameLoopHooks);
    census.table(kelm::GameScreenCommandHooks);
    // The fields show and hide are excused in each build, and the condition in kAbsent changes
    // only the reason. In the game the start flows drive the loading form themselves; in the
    // editor, wiring the two would bring back a wait for a key on a window nobody can see.
    census.table(kelm::LoadingScreenHooks);
    // The excuses here differ by build. LeagueMapListStale is excused everywhere, JoinAfterRestart
    // only in the editor, and ModLoaded everywhere but in the Lua console. In the shared list that
    // makes two excused fields for the game, three for the editor and one for the Lua console, so
    // a new field may need its own condition in kAbsent.
    census.table(kelm::ModSwitchHooks);
    census.table(kelm::ScriptFilesHooks);
    census.table(kelm::ValueLuaHooks);
    // This table is reached through a function instead of a global variable. The function has to
    // give the same table at each call; otherwise the wiring would fill one object while the
    // census looked at another.
    census.table(kelm::JoinHooks());
    census.table(kelm::GameFileHooks);
    census.table(kelm::SelectionHooks);
    census.table(kelm::InterfaceOrderHooks);
    // Six fields of this table are excused, for two kinds of reason. ViewOrigin, TickCount,
    // CommandButton and DefaultCommand have another source that answers in their place, while
    // SystemCursor and DrawCursorPicture stay empty because there is nothing for them to report or
    // draw.
    census.table(kelm::MouseInputHooks);
    census.table(kelm::AnimLayerHooks);
    census.table(kelm::FaceHooks);
    census.table(kelm::InfoPanelHooks);
    census.table(kelm::HintHooks);
    // An empty ShowError does not swallow the message: the question dialog with the single answer
    // OK shows it. Wiring the field would take over from that dialog.
    census.table(kelm::InterfaceActionHooks);
    census.table(kelm::MultiRoomHooks);
    census.table(kelm::CommPanelHooks);
    // The script language's hooks are spread over several tables, this one, SailModeHooks,
    // SailScreenHooks and SailObjectiveHooks, and over single hooks such as SailHintTick. In the
    // game's build all of its excuses concern the single hooks; these four tables have none.
    census.table(kelm::SailWorldHooks);
    // This table and MapMarkHooks are registered here, but their field lists come much earlier in
    // the macro block, right after the ambient ones. A field list therefore belongs to its table
    // by name, not by its position.
    census.table(kelm::AnimStageHooks);
    census.table(kelm::MapMarkHooks);
    census.table(kelm::SailScreenHooks);
    // The one excused field, assertion_report, stands far down in kAbsent among the single hooks,
    // and the ground layer's entries come after it. The list is not grouped strictly by table, so
    // search all of it before adding an entry.
    census.table(kelm::CombatHooks);
    census.table(kelm::SailObjectiveHooks);
    // The steps of a GUI restart are counted like hooks although the name does not say so. None of
    // them is excused in the game's build, so a new step has to be set by the wiring.
    census.table(kelm::GuiRestartSteps);
#if defined(KELM_CENSUS_WIRING_OF_KELMED)
    // The three editor tables are declared in headers that only the editor branch includes, so
    // these calls must stay inside the condition. Their field lists stand in a second block under
    // the same condition, and a new editor table needs a line in both.
    census.table(kelm::editor_draw_hooks);
    census.table(kelm::ground_image_hooks);
    // Excuses that only the editor needs are kept in editor_absences.inc, which is included inside
    // the braces of kAbsent. That text has to be a run of entries, each in braces and followed by
    // a comma, and cannot hold declarations of its own.
    census.table(kelm::sail_command_hooks);
#endif
    // The game as its main block starts it, up to the wiring.
    kelm::SetParams({"kelmfull"});
    // Of the main block's steps before the wiring, the test repeats only the parameters, then
    // makes this call; the core, unit and sound starts are not run. That is why OnExceptionRaised
    // and DoGenerateErrorLog, which the core's start binds, need entries in the game's kAbsent.
    // The program name stays kelmfull in the Lua console and editor builds too.
    kelm::PDebugInit({"kelmfull"});
    // Each list macro takes the name of another macro and applies it to its entries, so the names
    // of the hooks are kept in one list per table or header. Each table registered above has a
    // FIELDS line here. The SINGLE_HOOKS lines cover hooks that stand alone, which kAbsent writes
    // without a type, as in KGUI_FontFiles, where a table's field reads TMinimapHooks.now. A new
    // table needs its registration and its FIELDS line; a new header of single hooks needs its
    // include and its SINGLE_HOOKS line.
    KELM_ONLINE_SERVICE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_LOCKSTEP_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GROUND_SECTOR_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_DRAW_WORLD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_SIM_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FRAME_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GROUND_LAYER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_EFFECT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MINIMAP_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_WATER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_AMBIENT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ANIM_STAGE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MAP_MARK_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_OBJECT_DRAWING_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_DISPLAY_TEXT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_SOUND_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_STATE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ORDER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ORDER_QUEUE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_TICK_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MISSION_LOAD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_STATE_SECTION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MICROLOGIC_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAVED_GAME_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MAP_FINISH_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SIMULATION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SESSION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_INPUT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ENGINE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FOG_OBJECT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_POWER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_WEAPON_REACH_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_CREATION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_PICTURE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FOG_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_MODE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_CAMPAIGN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SEQ_VIDEO_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_LOOP_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_SCREEN_COMMAND_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_LOADING_SCREEN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MOD_SWITCH_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SCRIPT_FILES_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_VALUE_LUA_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_JOIN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_FILE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SELECTION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_INTERFACE_ORDER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MOUSE_INPUT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ANIM_LAYER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FACE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_INFO_PANEL_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_HINT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_INTERFACE_ACTION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MULTI_ROOM_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_COMM_PANEL_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_WORLD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_SCREEN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_COMBAT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_OBJECTIVE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GUI_RESTART_STEPS_FIELDS(KELM_CENSUS_FIELD)
#if defined(KELM_CENSUS_WIRING_OF_KELMED)
    KELM_EDITOR_DRAW_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GROUND_IMAGE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_COMMAND_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_EDITOR_ENV_EXPORT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_EDITOR_MISSION_WRITER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_PROGRAMS_KELMED_MAIN_WINDOW_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
#endif
    KELM_KGUI_KGUI_START_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_KGUI_KGUI_DESKTOP_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_KGUI_KGUI_ELEMENT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_NET_STEAM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_NET_SERVER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_LUA_GAME_LUA_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SOUND_GAME_MUSIC_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SOUND_OAL_SOUND_SYSTEM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SOUND_GAME_SOUNDS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_PICTURES_BACK_REGISTRATION_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_PICTURES_SCREENSHOT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RENDER_OGL_RECT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_TASK_LISTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_UNIT_TABLE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_GAMEINIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_UNIT_CREATE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_BUILDING_RULES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_GAME_DATA_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SESSION_ORDERS_TASK_LIST_OPS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SESSION_MISSION_UNIT_RECORDS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_UNIT_DESTRUCTION_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_FACE_PORTRAIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_DRIVE_TESTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_UNIT_PLACEMENT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_RUNTIME_THREADS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_RUNTIME_UNIT_IDENTIFIERS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_RUNTIME_INTERPRETER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_RUNTIME_DEBUG_MARKS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_BUILTINS_REGISTRY_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_SAIL_COMPILER_LEXER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_DX_CONTROLS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_GAME_SCREEN_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_MAIN_WINDOW_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_MODS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_MENU_LUA_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_FPS_LIMITER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_GAME_SOUND_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_PROFILE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_APP_EXIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_CRASH_REPORT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FACES_INTERFACE_UNIT_FACES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_EXE_MAP_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RENDER_KGUI_TEXTURES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_SCRIPT_EVENTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_SECTORS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_FRONT_PROFILES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_GLOBAL_INIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_GLOBAL_ROUTINES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_LANGUAGE_CHOICE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_FILE_HELPERS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_FILE_HOOKS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_LANG_TEXTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_EXCEPTION_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_ERROR_SYSTEM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_DIAG_FOLDER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_SERR_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_WRITER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_GLOBALS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    const std::vector<std::string> faults = census.run([] { KELM_CENSUS_WIRING(); }, kAbsent);
    // The faults are joined one to a line, so a failed run shows all of them at once: two faults a
    // and b give the text a, line end, b, line end. With no faults the text stays empty.
    std::string text;
    for (const std::string& f : faults)
        text += f + "\n";
    // EXPECT rather than ASSERT lets the test go on after a failure, so the size check and the
    // summary still follow the list of faults.
    EXPECT_TRUE(faults.empty()) << text;
    // A census with no entries could have no faults either, and the check above would then pass
    // without having looked at anything. This line makes such an empty run fail.
    EXPECT_GT(census.size(), 0u);
    // The summary is printed on success as well as on failure, since neither check above ends the
    // test. It lets a passing log still show what the census covered.
    std::cout << census.summary() << "\n";
}

} // namespace
