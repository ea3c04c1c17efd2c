// The dedicated server accounts for every hook of the libraries it links: each is set by its
// wiring (programs/kelmded_headless/wiring.cpp) or listed below with the reason it stays unset.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_writer.h"
#include "core/diag/crash_report.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/diag/exe_map.h"
#include "core/diag/serr.h"
#include "core/input/key_codes.h"
#include "core/startup/app_exit.h"
#include "core/startup/global_init.h"
#include "core/startup/global_routines.h"
#include "core/startup/join_hooks.h"
#include "core/startup/language_choice.h"
#include "core/startup/profile.h"
#include "core/text/file_helpers.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "dedicated/dedi_net.h"
#include "dedicated/manager_link.h"
#include "dedicated/server_core.h"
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
#include "programs/kelmded_headless/wiring.h"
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
    {"TDediHooks.LocalTime", "the server's own clock gives the console line's time"},
    {"TDediHooks.LangText", "the room events' texts are the server's own English ones"},
    {"TDediHooks.LogLine",
     "set only when a server manager started the server (its window takes the lines)"},
    {"TDediHooks.StepReport",
     "set only when a server manager started the server (its window takes the reports)"},
    {"TDediHooks.MasterListing",
     "the server's own answer, set when it is made (it posts through the online services)"},
    {"TDediHooks.GameResults",
     "the server's own answer, set when it is made (it posts through the online services)"},
    {"TDediHooks.SyncOutResult",
     "the server's own answer, set when it is made (it posts through the online services)"},
    {"TDediHooks.RestartInterface", "the drawing-free server has neither GUI nor Lua to restart"},
    {"TOnlineServiceHooks.PostToMasterServer", "posts no results to online services"},
    {"TOnlineServiceHooks.ClanbaseResult", "posts no results to online services"},
    {"TOnlineServiceHooks.DebriefText", "posts no results to online services"},
    {"TOnlineServiceHooks.EventsText", "posts no results to online services"},
    {"TOnlineServiceHooks.LastErrorStack", "posts no results to online services"},
    {"TOnlineServiceHooks.LastSail", "posts no results to online services"},
    {"TOnlineServiceHooks.MapReportTexts", "posts no results to online services"},
    {"TOnlineServiceHooks.QueueLua", "runs no interface scripts to tell of updates"},
    {"TLockstepHooks.RunLua", "has no interface: no Lua, hints, dialogs or panels"},
    {"TLockstepHooks.QueueLua", "has no interface: no Lua, hints, dialogs or panels"},
    {"TLockstepHooks.Clock", "the lockstep's own clock (the platform's tick count) answers"},
    {"TLockstepHooks.Sleep", "the lockstep's own sleep answers"},
    {"TLockstepHooks.ShowDebrief", "has no interface: no Lua, hints, dialogs or panels"},
    {"TLockstepHooks.PendingError", "a refused league result is the clients' to show"},
    {"TGroundSectorHooks.decode_png", "draws nothing: no pictures, palettes or layers"},
    {"TGroundSectorHooks.water_load", "draws nothing: no pictures, palettes or layers"},
    {"TGroundSectorHooks.water_close", "draws nothing: no pictures, palettes or layers"},
    {"TDrawWorldHooks.map", "draws nothing: no pictures, palettes or layers"},
    {"TDrawWorldHooks.mvr", "draws nothing: no pictures, palettes or layers"},
    {"TDrawWorldHooks.fog", "draws nothing: no pictures, palettes or layers"},
    {"TDrawWorldHooks.clear_unit_changes", "draws nothing: no pictures, palettes or layers"},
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
    {"TUnitSimHooks.ProcessExclamation", "plays no sounds"},
    {"TUnitSimHooks.DialogLog", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitSimHooks.LangGetString", "its default beside its declaration answers"},
    {"TUnitSimHooks.smoke", "draws nothing: a vehicle keeps no smoke"},
    {"TUnitSimHooks.Common_Hint", "its default beside its declaration answers"},
    {"TUnitSimHooks.Weapon_Hint", "its default beside its declaration answers"},
    {"TUnitSimHooks.LogDebriefing", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitSimHooks.find_and_set_active_unit", "has no player who selects or commands units"},
    {"TUnitSimHooks.vybuch_materializace",
     "draws nothing: the materialisation's flash is a picture only"},
    {"TUnitSimHooks.slapni_na_travu", "its default beside its declaration answers"},
    {"TUnitSimHooks.vozidlo_tlaceno", "its default beside its declaration answers"},
    {"TUnitSimHooks.enter_vehicle", "its default beside its declaration answers"},
    {"TUnitSimHooks.Process_DoubleLaser", "its default beside its declaration answers"},
    {"TUnitSimHooks.Process_TimeLapser", "its default beside its declaration answers"},
    {"TUnitSimHooks.crate_discovered", "has no local player to tell: the remark, the log line and "
                                       "the remembered crate are the player's"},
    {"TDisplayTextHooks.AddHint", "has no interface: no Lua, hints, dialogs or panels"},
    {"TDisplayTextHooks.sound_playing", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitSoundHooks.zapni_motor_vozidlu", "plays no sounds"},
    {"TUnitSoundHooks.vypni_motor_vozidlu", "plays no sounds"},
    {"TUnitSoundHooks.zapni_strelbu_vozidlu", "plays no sounds"},
    {"TUnitSoundHooks.vypni_strelbu_vozidlu", "plays no sounds"},
    {"TUnitSoundHooks.zapni_strelbu_cloveku", "plays no sounds"},
    {"TUnitSoundHooks.zapni_strelbu_budove", "plays no sounds"},
    {"TUnitSoundHooks.zapni_praci_budove", "plays no sounds"},
    {"TUnitSoundHooks.vypni_praci_budove", "plays no sounds"},
    {"TUnitSoundHooks.aktualizuj_zvuk_budovy", "plays no sounds"},
    {"TUnitSoundHooks.Zvuk_selekce_vozidla", "plays no sounds"},
    {"TUnitSoundHooks.Vypni_zvuk_selekce_vozidla", "plays no sounds"},
    {"TUnitSoundHooks.Zapni_jednotce_spec_zvuk", "plays no sounds"},
    {"TUnitSoundHooks.Zapni_spec_zvuk", "plays no sounds"},
    {"TUnitSoundHooks.Zapni_spec_zvuk_xy", "plays no sounds"},
    {"TUnitStateHooks.DialogLog", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitStateHooks.release_palettes", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.recolour", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.DestroyFaceList", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.TransferFace", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.obj_draw_jednotka_opustila_mapu",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.obj_draw_mrtvola_chcipla", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.obj_draw_bflag_chcipla", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.obj_draw_prekazka_chcipla", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.prepare_corpse_pictures", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.prepare_bflag_pictures", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.DrawDoubleLaser_UpDate", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.DrawDoubleLaser_Delete", "draws nothing: no pictures, palettes or layers"},
    {"TUnitStateHooks.zrus_zvuky_jednotky", "plays no sounds"},
    {"TUnitStateHooks.DialogLogDead", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitStateHooks.debriefing_event", "has no interface: no Lua, hints, dialogs or panels"},
    {"TUnitStateHooks.selection_lost", "has no player who selects or commands units"},
    {"TUnitStateHooks.selection_panel_changed", "has no player who selects or commands units"},
    {"TUnitStateHooks.deselect_all", "has no player who selects or commands units"},
    {"TUnitStateHooks.SelectUnit", "has no player who selects or commands units"},
    {"TOrderHooks.RunLua", "has no interface: no Lua, hints, dialogs or panels"},
    {"TOrderHooks.LuaTextCommand", "has no interface: no Lua, hints, dialogs or panels"},
    {"TOrderHooks.AddReplayMessage", "records no replay"},
    {"TOrderHooks.DiplomacySetState", "keeps no diplomacy matrix: that is the game client's"},
    {"TOrderHooks.DiplomacyRequestState", "keeps no diplomacy matrix: that is the game client's"},
    {"TOrderHooks.PlayOrderAnswer", "plays no sounds"},
    {"TOrderHooks.ConstructRefused", "has no interface: no Lua, hints, dialogs or panels"},
    {"TOrderHooks.InfoChanged", "has no interface: no Lua, hints, dialogs or panels"},
    {"TOrderHooks.prebarvi_jednotku", "draws nothing: no pictures, palettes or layers"},
    {"TOrderHooks.Deselect", "has no player who selects or commands units"},
    {"TOrderHooks.find_and_set_active_unit", "has no player who selects or commands units"},
    {"TOrderHooks.BecomeSpectator", "has no interface: no Lua, hints, dialogs or panels"},
    {"TOrderHooks.OrderDropped",
     "its callers' own answer serves: a dropped order and why go to the engine log"},
    {"TOrderQueueHooks.ReplayPlaying", "plays no replay"},
    {"TGameTickHooks.sail_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.mission_result",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.set_mission_result",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.display_strings", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.gained_medals",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.MusicTick", "plays no sounds"},
    {"TGameTickHooks.regeneruj_travu", "its default beside its declaration answers"},
    {"TGameTickHooks.ProcessCursor", "has no player who selects or commands units"},
    {"TGameTickHooks.draw_newtick", "draws nothing: no pictures, palettes or layers"},
    {"TGameTickHooks.kontakt_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.see_tick", "its default beside its declaration answers"},
    {"TGameTickHooks.do_env_sounds", "plays no sounds"},
    {"TGameTickHooks.GamePaused", "never pauses"},
    {"TGameTickHooks.zpracuj_hlasky", "its default beside its declaration answers"},
    {"TGameTickHooks.draw_prepare", "draws nothing: no pictures, palettes or layers"},
    {"TGameTickHooks.mission_strings", "its default beside its declaration answers"},
    {"TGameTickHooks.LangGetString", "its default beside its declaration answers"},
    {"TGameTickHooks.GameDialog", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.campaign_won", "plays no campaign"},
    {"TSailObjectiveHooks.show_objectives", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailObjectiveHooks.campaign_save", "plays no campaign"},
    {"TGameTickHooks.save_output",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.ShowMissionDebriefing", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.FormCommand", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.HideGameScreen", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.CloseGame",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.LeaveGameHook", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.stop_game",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.run_game",
     "the server watches for its players: each player's game ends its own mission"},
    {"TGameTickHooks.CampGo", "plays no campaign"},
    {"TGameTickHooks.better_side_color", "its default beside its declaration answers"},
    {"TGameTickHooks.player_name", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.create_corpse", "its default beside its declaration answers"},
    {"TGameTickHooks.LogUnitKilled", "has no interface: no Lua, hints, dialogs or panels"},
    {"TGameTickHooks.sail_event", "its default beside its declaration answers"},
    {"TGameTickHooks.building_material", "its default beside its declaration answers"},
    {"TGameTickHooks.MaterialOut", "its default beside its declaration answers"},
    {"TMissionLoadHooks.mount_campaign_archive", "plays no campaign"},
    {"TMissionLoadHooks.send_mission_strings",
     "has no interface to hand the mission's texts and statements to"},
    {"TMissionLoadHooks.read_coldefs", "draws nothing: no pictures, palettes or layers"},
    {"TMissionLoadHooks.priprav_paletu_travy", "draws nothing: no pictures, palettes or layers"},
    {"TMissionLoadHooks.lua", "has no interface to hand the mission's texts and statements to"},
    {"TMissionLoadHooks.local_texts_and_map_script",
     "has no interface to hand the mission's texts and statements to"},
    {"TMissionLoadHooks.prepare_env_sounds", "plays no sounds"},
    {"TStateSectionHooks.bases.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.bases.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.see_area.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.see_area.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.attacks.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.attacks.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.coldmeat.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.coldmeat.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.fogobj.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.fogobj.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.missiles.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.missiles.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.explosions.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.explosions.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.craters.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.craters.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.lapser_efects.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.lapser_efects.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.laser_efects.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.laser_efects.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.user_interface.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.user_interface.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.debriefing.save",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TStateSectionHooks.debriefing.load",
     "saves no games: the state sections are read and written by the game's saves"},
    {"TSavedGameHooks.save_global_data", "saves no games: the server relays the players' ticks"},
    {"TSavedGameHooks.GameDialog", "saves no games: the server relays the players' ticks"},
    {"TMapFinishHooks.update_human_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_vehicle_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.update_building_parameters", "its default beside its declaration answers"},
    {"TMapFinishHooks.obnov_seznamy", "draws nothing: no pictures, palettes or layers"},
    {"TMapFinishHooks.update_all", "its default beside its declaration answers"},
    {"TSimulationHooks.tick",
     "the headless runner's own: the server steps its game through its game hooks"},
    {"TSimulationHooks.add_order",
     "the headless runner's own: the server steps its game through its game hooks"},
    {"TSessionHooks.load_game", "starts no saved game: the server's games start from their maps"},
    {"TSessionHooks.draw_initmap", "draws no map"},
    {"TSessionHooks.clear_effects", "draws nothing: no shots, explosions or beams to clear"},
    {"TSessionHooks.UICloseGame", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSessionHooks.EdCloseGame", "the editor's own"},
    {"TSessionHooks.EdOpenGame", "the editor's own"},
    {"TSessionHooks.SaveReplay", "records no replay"},
    {"TSessionHooks.StopReplayPlaying", "plays no replay"},
    {"TSessionHooks.start_game_sound", "plays no sounds"},
    {"TSessionHooks.set_music_nation", "plays no sounds"},
    {"TSessionHooks.CommonHint", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSessionHooks.SetLocalModes", "has no interface: no Lua, hints, dialogs or panels"},
    {"TInputHooks.MouseState", "has no screen, mouse or keys"},
    {"TInputHooks.InterfaceHidden", "has no screen, mouse or keys"},
    {"TInputHooks.ViewMoved", "has no screen, mouse or keys"},
    {"TInputHooks.StopSpeech", "has no screen, mouse or keys"},
    {"TInputHooks.game_key_down", "has no screen, mouse or keys"},
    {"TInputHooks.game_key_up", "has no screen, mouse or keys"},
    {"TInputHooks.MouseChange", "has no screen, mouse or keys"},
    {"TEngineHooks.minimap.init", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.minimap.close", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.sound.init", "plays no sounds"},
    {"TEngineHooks.sound.close", "plays no sounds"},
    {"TEngineHooks.graphics.init", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.graphics.close", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.movement.init",
     "the movement data are made for each map as it loads (mikrodat_init)"},
    {"TEngineHooks.movement.close",
     "the movement data are made for each map as it loads (mikrodat_init)"},
    {"TEngineHooks.mouse.init", "has no mouse"},
    {"TEngineHooks.mouse.close", "has no mouse"},
    {"TEngineHooks.drawing.init", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.drawing.close", "draws nothing: no pictures, palettes or layers"},
    {"TEngineHooks.explosions.init", "draws nothing: the explosions' pictures are not loaded"},
    {"TEngineHooks.explosions.close", "draws nothing: the explosions' pictures are not loaded"},
    {"TFogObjectHooks.copy_palette", "draws nothing: no pictures, palettes or layers"},
    {"TFogObjectHooks.FreePalette", "draws nothing: no pictures, palettes or layers"},
    {"TFogObjectHooks.obj_draw_necojineho_opustilo_mapu",
     "draws nothing: no pictures, palettes or layers"},
    {"TFogObjectHooks.fleky_hex_je_nove_videt", "draws nothing: no pictures, palettes or layers"},
    {"TFogObjectHooks.fleky_hex_upadl_do_fogu", "draws nothing: no pictures, palettes or layers"},
    {"TFogObjectHooks.fleky_reset_fog", "draws nothing: no pictures, palettes or layers"},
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
    {"TCreationHooks.init_kour_vozidla", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_obrazky_cloveka", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_paletu_pro_cloveka",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_obrazky_vozidla", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_paletu_pro_vozidlo",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_obrazky_budovy", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_paletu_pro_budovu",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_obrazky_prekazky",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_obrazky_zbrane", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_paletu_pro_zbran_auta",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.priprav_paletu_pro_zbran_budovy",
     "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.prebarvi_vozidlo", "draws nothing: no pictures, palettes or layers"},
    {"TUnitPictureHooks.TRegPic_create", "draws nothing: no pictures, palettes or layers"},
    {"TFogHooks.ground_grass_change", "draws nothing: no pictures, palettes or layers"},
    {"TFogHooks.minimap_redraw_now", "draws nothing: no pictures, palettes or layers"},
    {"TFogHooks.dialog_log", "has no interface: no Lua, hints, dialogs or panels"},
    {"TFogHooks.hint_at", "has no interface: no Lua, hints, dialogs or panels"},
    {"TFogHooks.unit_is_enemy_of_side", "its default beside its declaration answers"},
    {"TFogHooks.Get_nearest_human_in_sight", "its default beside its declaration answers"},
    {"TSailModeHooks.ClearMouseDown", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.LockGameSpeed", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.UnlockGameSpeed", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.SetInGameVideo", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.SetInterfaceHidden", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.InGameVideo", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailModeHooks.InterfaceHidden", "has no interface: no Lua, hints, dialogs or panels"},
    {"TJoinHooks.ParseZoneIP", "its own client joins no game: the clients join it"},
    {"TJoinHooks.SetMasterServerGameIds", "its own client joins no game: the clients join it"},
    {"TJoinHooks.MasterServerGameIds", "its own client joins no game: the clients join it"},
    {"TJoinHooks.ZoneHostJoinCode", "its own client joins no game: the clients join it"},
    {"SteamAchievementsUpdateHook", "has no Steam binding"},
    {"SteamPersonaChangeHook", "has no Steam binding"},
    {"RegBackWavePainter", "draws nothing: no pictures, palettes or layers"},
    {"ScreenshotFrameReader", "draws nothing: no pictures, palettes or layers"},
    {"ScreenshotSteamRunning", "draws nothing: no pictures, palettes or layers"},
    {"ScreenshotToClipboard", "draws nothing: no pictures, palettes or layers"},
    {"RecolourToSideHook", "draws nothing: no pictures, palettes or layers"},
    {"ProcessExclamationHook", "plays no sounds"},
    {"CanPlayerControlHook", "has no player who selects or commands units"},
    {"ClearParticleImagesHook", "draws nothing: no pictures, palettes or layers"},
    {"AddParticleImageHook", "draws nothing: no pictures, palettes or layers"},
    {"FreeUnitPicturesHook", "draws nothing: no pictures, palettes or layers"},
    {"UpdatePictureArraysHook", "draws nothing: no pictures, palettes or layers"},
    {"SIH_Proc", "has no interface: no Lua, hints, dialogs or panels"},
    {"vybuch_warp", "draws nothing: a teleport's warp is a picture only"},
    {"PrepareTurretWeaponHook", "draws nothing: no pictures, palettes or layers"},
    {"ukony_predchazejici_zruseni_jednotky",
     "keeps no unit of its own to forget: only the editor's unit panel holds one"},
    {"DestroyFaceList_hook", "draws nothing: no pictures, palettes or layers"},
    {"rozhledni_se_hook", "its default beside its declaration answers"},
    {"Place_TimeLapser_hook", "its default beside its declaration answers"},
    {"Look_units_in_sight_hook", "its default beside its declaration answers"},
    {"SailSoundPlaying", "plays no sounds"},
    {"SailHintTick", "has no interface: no Lua, hints, dialogs or panels"},
    {"SailRuntimeErrorHook", "a script's run-time error is logged by the interpreter itself"},
    {"SailSourceLineHook", "shows no script sources"},
    {"SailErrorPlaceHook", "its errors name the code index; only the editor shows module and line"},
    {"SailMarkedRunner", "runs scripts at full speed: only the editor stops them at break marks"},
    {"SailAddToLog", "keeps no script log of its own: only the editor writes SAILLOG.txt"},
    {"SailRuntimeQuestionHook", "has no one to ask: a read past a list's end gives 0 unasked"},
    {"SailReplayPlaying", "plays no replay"},
    {"SailRecordRandoms", "records no replay"},
    {"SailLogLine", "its default beside its declaration answers"},
    {"SailLexerLineReached", "shows no compile progress"},
    {"ProfileRandom", "its default beside its declaration answers"},
    {"ProfileSwitchedHook", "has no player profiles"},
    {"UIDrawTickProc", "has no interface: no Lua, hints, dialogs or panels"},
    {"TimedemoFinalDumpProc", "runs no time demo"},
    {"SetBPPEndProc", "changes no display mode"},
    {"ShowTestBuildLabel", "draws nothing: no pictures, palettes or layers"},
    {"sectors_drawmasknode", "draws nothing: no pictures, palettes or layers"},
    {"SetLoadingPhase", "shows no loading screen"},
    {"InitDialogsHook",
     "has no front end: the game's start, its window and its closing steps are the game's"},
    {"PSndSysInitHook", "plays no sounds"},
    {"PSndSysDoneHook", "plays no sounds"},
    {"CommPanelInitHook",
     "has no front end: the game's start, its window and its closing steps are the game's"},
    {"CustomParticleLuaHook",
     "has no front end: the game's start, its window and its closing steps are the game's"},
    {"FreeStartObjectsHook",
     "has no front end: the game's start, its window and its closing steps are the game's"},
    {"ConsoleAddLineHook", "has no game console"},
    {"MainLuaMemoryHook", "has no interface: no Lua, hints, dialogs or panels"},
    {"TextoutLoadFntHook", "draws nothing: no pictures, palettes or layers"},
    {"RawWriteHook", "its default beside its declaration answers"},
    {"CustomFileLoader", "its default beside its declaration answers"},
    {"CustomSystemFileExists", "its default beside its declaration answers"},
    {"CapsLockState", "its default beside its declaration answers"},
    {"OnExceptionRaised", "its errors end it with their text: no error log is dumped first"},
    {"DoGenerateErrorLog",
     "bound by the crash report's own start (CrashReportInit), which the main "
     "block runs first"},
    {"SError_Callback", "its errors end it with their text"},
    {"PakProgress", "shows no packing progress"},
    {"NotFoundDialog", "a missing archive is an error in its own words, with no dialog"},
    {"BitmapLoadFromStream", "draws nothing: no pictures, palettes or layers"},
    {"PakMountProgress", "shows no mount progress"},
    {"TSailScreenHooks.character_selection", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailScreenHooks.reward_people", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailScreenHooks.show_medals", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailScreenHooks.select_units", "has no selection: the player commands nothing here"},
    {"TSailScreenHooks.to_lua", "has no interface: no Lua, hints, dialogs or panels"},
    {"TSailScreenHooks.set_achievement", "has no Steam binding: achievements are not kept"},
    {"TSailScreenHooks.i_am_server",
     "hosts without a player's client of its own: not the host's client"},
    {"TSailScreenHooks.send_chat", "has no player of its own to announce defeated"},
    {"TSailScreenHooks.load_colors", "draws nothing: no pictures to colour"},
    {"TSailScreenHooks.cache_colors", "draws nothing: no pictures to colour"},
    {"TSailScreenHooks.load_png_override", "draws nothing: no ground pictures"},
    {"TSailScreenHooks.add_particle_cloud", "draws nothing: no particle clouds"},
    {"TSailScreenHooks.delete_particle_cloud", "draws nothing: no particle clouds"},
    {"TSailWorldHooks.center_on", "has no view to centre"},
    {"TSailWorldHooks.set_exclamations_disabled", "plays no sound"},
    {"TSailWorldHooks.set_exclamations_in_video", "plays no sound"},
    {"TSailWorldHooks.exclamation", "plays no sound"},
    {"TSailWorldHooks.stop_talking", "plays no sound: the script's own value is kept and saved"},
    {"TSailWorldHooks.music_nat", "plays no sound: the script's own value is kept and saved"},
    {"TSailWorldHooks.music_class", "plays no sound: the script's own value is kept and saved"},
    {"TSailWorldHooks.pause_music", "plays no sound: the script's own value is kept and saved"},
    {"TSailWorldHooks.save_for_quick_restart",
     "no one restarts a multiplayer game: a quick-restart save would never be read"},
};

// Holds the server's wiring to the rule that no hook goes unexplained. The test names the hook
// tables, lists their fields and the single hooks through macros, then has the census run the
// wiring and compare the outcome with kAbsent. A hook that is neither set nor listed comes back as
// a line of text, and the test fails with those lines. After adding a hook to a linked library,
// either set it in WireKelmded or give it an entry in kAbsent with an honest reason.
TEST(KelmdedWiring, EveryHookIsSetOrDeliberatelyAbsent) {
    // One census gathers the tables, the fields and the single hooks, so a single run judges the
    // whole program and a single summary covers it. It is declared before the server and the
    // manager link, and therefore outlives both when the test ends.
    kelm::census::THookCensus census;
    // Each table named from here on has a matching KELM_..._FIELDS line further down: the table
    // call hands over the object, and the macro names its fields. A new hook structure needs both
    // lines. In this first table the result-posting hooks share one reason in kAbsent, while
    // QueueLua has its own, because it would tell interface scripts of updates.
    census.table(kelm::OnlineServiceHooks);
    // Unset does not mean missing here: Clock and Sleep are excused because the lockstep falls
    // back on its own tick count and its own sleep. PendingError is excused for another reason,
    // that a refused league result is shown by the clients. The Lua and debrief hooks go with the
    // interface.
    census.table(kelm::LockstepHooks);
    // The excused fields decode PNG pictures and load or close the water. A server that draws
    // nothing has no use for them, so they carry the common drawing reason.
    census.table(kelm::GroundSectorHooks);
    // The object is called DrawWorld, without the ending the other tables have, yet its kAbsent
    // entries begin with TDrawWorldHooks. Entries are written with the type's name and not the
    // object's, so a new field here is excused as "TDrawWorldHooks.field".
    census.table(kelm::DrawWorld);
    // Most of this table's entries rest on the default that stands beside the hook's declaration,
    // so the simulation still gets an answer for path finding, targets, unit checks and the like.
    // The exceptions are sounds, dialog and debriefing logs, smoke, the materialisation flash, the
    // active unit and a discovered crate, which matter to a player at a screen. If a default is
    // removed from a declaration, the reason given for that hook stops being true and the wiring
    // has to set it.
    census.table(kelm::UnitSimHooks);
    // Both excused fields, the hint and the query whether a sound plays, are put down to the lack
    // of an interface. The second is therefore not found under the sound reason that the unit
    // sounds use.
    census.table(kelm::DisplayTextHooks);
    // The excused fields start, stop or update the sounds of vehicles, people and buildings, and
    // they all share the one reason that the server plays none. A hook added here that does more
    // than make a sound needs a reason of its own or a place in the wiring.
    census.table(kelm::UnitSoundHooks);
    // Four different reasons meet in this table: corpse, flag, face and laser pictures are not
    // drawn, a unit's sounds are not played, dialog and debriefing entries have no interface to go
    // to, and selection changes have no player. Choose the reason by what the hook would do, since
    // neighbouring fields often differ.
    census.table(kelm::UnitStateHooks);
    // The two diplomacy hooks are excused because the game client keeps the diplomacy matrix, not
    // the server. OrderDropped is excused because its callers answer for themselves: a dropped
    // order and the cause are written to the engine log. The rest concern Lua, sounds,
    // recolouring, selection, spectators and replays.
    census.table(kelm::OrderHooks);
    // Its one excused field, ReplayPlaying, has the same reason as the single hook
    // SailReplayPlaying: the server plays no replay. Should the server ever play one, both entries
    // have to be thought over together.
    census.table(kelm::OrderQueueHooks);
    // Ending a mission is the subtle part of this table. The result, the medals, the saved output
    // and the closing, stopping and running of the game are excused because the server watches on
    // its players' behalf and each player's game ends its own mission. GamePaused is left out
    // since the server never pauses. Ticks for scripts, contacts and sight rely on the defaults
    // beside their declarations, so they are not idle merely because they are unset.
    census.table(kelm::GameTickHooks);
    // What is excused here is the part of loading a mission that serves a player: the campaign
    // archive, texts and statements for the interface, colour definitions and the grass palette,
    // and the surrounding sounds. A new loading step that changes the state of the game does not
    // fall under these reasons and belongs in the wiring.
    census.table(kelm::MissionLoadHooks);
    // This table is nested: each section has a save and a load hook, and the entry carries the
    // whole path, as in "TStateSectionHooks.bases.save". Twelve sections are excused, which takes
    // 24 entries, so a further section that is left out needs two more. The names repeat the
    // members' own spelling, "lapser_efects" and "laser_efects" included; correcting the spelling
    // in the list alone would part the entry from its field.
    census.table(kelm::StateSectionHooks);
    // No entry in kAbsent begins with this table's type, so none of its fields is excused. A hook
    // added to it must be set by the wiring, or the list needs its first entry for the type.
    census.table(kelm::MicrologicHooks);
    // Global data and the game dialog are excused because the server relays its players' ticks and
    // saves no games. That agrees with the reason given for the state sections; if the server came
    // to save games, both groups would have to be wired.
    census.table(kelm::SavedGameHooks);
    // The parameter updates for people, vehicles and buildings, and update_all, rely on the
    // defaults beside their declarations. obnov_seznamy differs: it is excused as drawing work, so
    // it has no default to lean on in its entry.
    census.table(kelm::MapFinishHooks);
    // Both excused fields, tick and add_order, belong to the headless runner. The server moves its
    // game forward through its game hooks, so setting these as well would bring in a second way of
    // stepping and ordering that its own reasons rule out.
    census.table(kelm::SimulationHooks);
    // Several programs share this table. EdCloseGame and EdOpenGame are the editor's, the replay,
    // music and hint fields are a player's, and load_game is excused because the server's games
    // start from their maps. clear_effects is excused with the remark that there are no shots,
    // explosions or beams to clear.
    census.table(kelm::SessionHooks);
    // Mouse, keys, view and speech are excused together for want of a screen, mouse or keys.
    // InterfaceHidden also occurs in the script mode table under a different reason, so the type
    // name in front is what tells the two apart.
    census.table(kelm::InputHooks);
    // This table is nested like the state sections: each engine part has an init and a close hook,
    // and the two are excused as a pair, for example "TEngineHooks.sound.init" and
    // "TEngineHooks.sound.close". Movement is the one to watch. The server does need movement
    // data, but they are made for each map as it loads, by mikrodat_init, and not when the engine
    // starts.
    census.table(kelm::EngineHooks);
    // Fog state matters to the server, but the excused fields here are about its look: palettes,
    // drawn objects leaving the map, and patches that appear or vanish as a hex is seen or lost.
    // That is why the drawing reason covers them.
    census.table(kelm::FogObjectHooks);
    // Common_Hint is the one excused field, and it rests on its default. The unit simulation table
    // has a field of the same name with its own entry, so excusing one of them says nothing about
    // the other.
    census.table(kelm::PowerHooks);
    // The three excused fields, two checks of the unit's kind and Unit_go_back, affect play and
    // are not matters of display. They may stay unset because of the defaults beside their
    // declarations; a change to those defaults changes what this server does.
    census.table(kelm::WeaponReachHooks);
    // Apart from init_kour_vozidla, which prepares a vehicle's smoke and counts as drawing, the
    // excused fields rest on their defaults. Some names, such as unit_ready, destroy_unit and
    // slapni_na_travu, also occur in the unit simulation table. Each table has its own entry for
    // them, so a hook that is wired in one place still has to be accounted for in the other.
    census.table(kelm::CreationHooks);
    // Preparing pictures and palettes for people, vehicles, buildings, obstacles and weapons,
    // recolouring a vehicle and registering a picture are all left out, because nothing is drawn.
    // Code that runs on the server must therefore not count on a unit's pictures having been
    // prepared through these hooks.
    census.table(kelm::UnitPictureHooks);
    // Two of the excused fields influence play: unit_is_enemy_of_side and
    // Get_nearest_human_in_sight, which answer through their defaults. The others redraw grass and
    // minimap or write to the dialog log and hints, and have no effect to miss on a server without
    // display.
    census.table(kelm::FogHooks);
    // Script commands for dialogue can still run on the server, but locking the game speed,
    // in-game video and hiding the interface lead nowhere here, so these fields carry the
    // interface reason. This includes the queries InGameVideo and InterfaceHidden, not just the
    // setters.
    census.table(kelm::SailModeHooks);
    // This table is reached by calling a function, whereas the others are named as objects, so the
    // parentheses must stay. Its excused fields deal with a client that joins a game: the server's
    // own client joins none, since the players' clients join the server.
    census.table(kelm::JoinHooks());
    // kAbsent has no entry for this table's type either, so its fields have no excuse to fall back
    // on and have to be set by the wiring.
    census.table(kelm::GameFileHooks);
    // For stop_talking, music_nat, music_class and pause_music, silence is not the whole story:
    // the script's own value is still kept and saved, so a script can go on working with it though
    // nothing is heard. save_for_quick_restart is excused because nobody restarts a multiplayer
    // game and such a save would never be read.
    census.table(kelm::SailWorldHooks);
    // These are the screens and services that scripts may ask for. Besides the drawing and
    // interface fields, set_achievement is left out for want of a Steam binding, i_am_server
    // because the server hosts without a player's client of its own, and send_chat because it has
    // no player to announce as defeated.
    census.table(kelm::SailScreenHooks);
    // The two entries for this table, show_objectives and campaign_save, stand in the middle of
    // the TGameTickHooks entries in kAbsent. Look there before adding them a second time.
    census.table(kelm::SailObjectiveHooks);
    // A server without a manager window, as an operator starts one.
    const std::string log =
        (std::filesystem::temp_directory_path() / "kelmded_census_console.txt").string();
    // No manager starts this server, which is the case kAbsent describes: LogLine and StepReport
    // are listed as unset because they are set only under a server manager. A server set up here
    // as if a manager had started it would no longer fit those two reasons. The log goes to a
    // fixed name in the temporary folder, so it stays out of the working folder, and test runs on
    // the same machine share that path.
    kelm::TDedicatedServer server(kelm::MakeMultiDediNet(), {}, log, false, false);
    // The wiring takes a manager link beside the server, so one has to exist even though no
    // manager is present. It is built from the server and must therefore come after it; being
    // declared later, it is also destroyed first.
    kelm::TManagerLink manager(server, 0, 0);
    // Unlike the tables above, these hooks are a member of one server object, so they can be named
    // only once the server exists. The same object must go to the wiring below: with a second
    // server there, the hooks would be set on one object and counted on the other. The entries for
    // MasterListing, GameResults and SyncOutResult say the server gives its own answers when it is
    // made, which is before this call.
    census.table(server.Hooks);
    // From here the hooks are listed by macros. Each KELM_..._FIELDS macro comes with a hook
    // structure and is handed KELM_CENSUS_FIELD to apply to the fields, so the list is kept beside
    // the structure and not copied here. The _SINGLE_HOOKS macros do the same with
    // KELM_CENSUS_SINGLE for hooks that belong to no structure; kAbsent names those without a type
    // in front, as in "SIH_Proc". The lines have no semicolons, and they have to come before
    // census.run, which judges what was listed.
    KELM_DEDI_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ONLINE_SERVICE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_LOCKSTEP_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GROUND_SECTOR_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_DRAW_WORLD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_SIM_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_DISPLAY_TEXT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_SOUND_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_STATE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ORDER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ORDER_QUEUE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_TICK_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MISSION_LOAD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_STATE_SECTION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MICROLOGIC_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_MAP_FINISH_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SIMULATION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SESSION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAVED_GAME_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_INPUT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_ENGINE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FOG_OBJECT_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_POWER_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_WEAPON_REACH_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_CREATION_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_UNIT_PICTURE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_FOG_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_MODE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_JOIN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_GAME_FILE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_WORLD_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_SCREEN_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_SAIL_OBJECTIVE_HOOKS_FIELDS(KELM_CENSUS_FIELD)
    KELM_NET_STEAM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_NET_SERVER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_PICTURES_BACK_REGISTRATION_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_PICTURES_SCREENSHOT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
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
    KELM_CORE_STARTUP_PROFILE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_APP_EXIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_CRASH_REPORT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_EXE_MAP_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_RULES_SCRIPT_EVENTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_MAP_SECTORS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_GLOBAL_INIT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_GLOBAL_ROUTINES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_STARTUP_LANGUAGE_CHOICE_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_FILE_HELPERS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_FILE_HOOKS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_TEXT_LANG_TEXTS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_INPUT_KEY_CODES_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_EXCEPTION_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_ERROR_SYSTEM_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_DIAG_FOLDER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_DIAG_SERR_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_WRITER_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_GLOBALS_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    KELM_CORE_ARCHIVE_PAK_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    const std::vector<std::string> faults =
        census.run([&] { kelm::dedi::WireKelmded(server, manager, nullptr); }, kAbsent);
    // The wiring ran inside census.run, through a lambda that holds the server and the manager
    // link by reference, so both had to be alive until that call returned. What remains is to turn
    // its findings into one message, so that a single failed run shows all the unexplained hooks
    // at once.
    std::string text;
    // Each finding ends its own line: two findings "a" and "b" give "a", a line break, "b" and a
    // line break. With no findings the text stays empty and the message is not shown, as the check
    // below then passes.
    for (const std::string& f : faults)
        text += f + "\n";
    // EXPECT is used and not ASSERT, so a failure here does not leave the test, and the count and
    // the summary below still appear. The joined text is streamed in as the failure message;
    // without it the output would say merely that the list was not empty.
    EXPECT_TRUE(faults.empty()) << text;
    // An empty list of faults proves little if nothing was counted. This check keeps the test from
    // passing on an empty census, for example after the macro lists above have been lost or expand
    // to nothing.
    EXPECT_GT(census.size(), 0u);
    // The summary is printed on success as well as on failure, since the checks above do not stop
    // the test. That gives a passing run a record of what the census covered, which helps to
    // notice a sudden change in the figures after an edit to the hook lists.
    std::cout << census.summary() << "\n";
}

} // namespace
