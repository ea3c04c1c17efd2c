// The game screen's session: the mission load's Lua, the game loop's steps, the orders' Lua, the
// scripts' world and the game's sound and music, and the map view's drawing; see
// game_session_wiring.h.
#include "programs/wiring/game_session_wiring.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/text/wide_string.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/sprite_tables.h"
#include "front/comm_panel.h"
#include "front/dx_controls.h"
#include "front/face_boxes.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/game_sound.h"
#include "front/hint_bar.h"
#include "front/icon_states.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/main_window.h"
#include "front/menu_lua.h"
#include "front/part_lists.h"
#include "front/script_modes.h"
#include "front/start_flows.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/global_data.h"
#include "sail/world/objectives.h"
#include "sail/world/presentation.h"
#include "sail/world/world_builtins.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_executor.h"
#include "session/tick/game_tick.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/exclamations.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"
#include "sound/script_sound.h"
#include "sound/script_speech.h"
#include "sound/unit_sounds.h"
#include "units/combat_hooks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

namespace {

// The game's sound and music in the session: the view the listener follows, the music's ticks,
// the environment sounds, the units' channels, the ambience of a map, and the speech subtitle.
void WireGameSound() {
    SoundViewHook = []() -> std::optional<TSoundView> {
        if (!GameRunning) return std::nullopt;
        return TSoundView{mvr.x, mvr.y, mvr.dx, mvr.dy, GamePaused || stop_action};
    };
    GetAreaDistHook = GetAreaDist;
    // The speaker caption stays while its speech plays: the sound system that started the line
    // answers, by the id it gave, also for the silent timer of a line without a recording.
    DisplayTextHooks.sound_playing = [](int32_t id) { return Sound && Sound->Playing(id); };
    // Enter or Backspace in single play stops the line being spoken (its timer too, for a line
    // without a recording), and the caption goes with it.
    InputHooks.StopSpeech = [] {
        if (last_title_ident >= 0 && Sound) Sound->Stop(last_title_ident);
    };
    // The simulation's and the rules' exclamations.
    UnitSimHooks.ProcessExclamation = [](int32_t kind, TQVUnit& unit, int32_t exclamation,
                                         int32_t param, bool force) {
        ProcessExclamation(kind, &unit, exclamation, param, force);
    };
    ProcessExclamationHook = [](int32_t kind, TQVUnit* unit, int32_t exclamation) {
        ProcessExclamation(kind, unit, exclamation, 0, false);
    };
    GameTickHooks.MusicTick = MusicTick;
    GameTickHooks.do_env_sounds = do_env_sounds;
    UnitStateHooks.zrus_zvuky_jednotky = zrus_zvuky_jednotky;
    // The units' own sounds reach the simulation, the selection and the drawing.
    UnitSoundHooks.zapni_motor_vozidlu = zapni_motor_vozidlu;
    UnitSoundHooks.vypni_motor_vozidlu = vypni_motor_vozidlu;
    UnitSoundHooks.zapni_strelbu_vozidlu = zapni_strelbu_vozidlu;
    UnitSoundHooks.vypni_strelbu_vozidlu = vypni_strelbu_vozidlu;
    UnitSoundHooks.zapni_strelbu_cloveku = zapni_strelbu_cloveku;
    UnitSoundHooks.zapni_strelbu_budove = zapni_strelbu_budove;
    UnitSoundHooks.zapni_praci_budove = zapni_praci_budove;
    UnitSoundHooks.vypni_praci_budove = vypni_praci_budove;
    UnitSoundHooks.aktualizuj_zvuk_budovy = aktualizuj_zvuk_budovy;
    UnitSoundHooks.Zvuk_selekce_vozidla = Zvuk_selekce_vozidla;
    UnitSoundHooks.Vypni_zvuk_selekce_vozidla = Vypni_zvuk_selekce_vozidla;
    UnitSoundHooks.Zapni_jednotce_spec_zvuk = Zapni_jednotce_spec_zvuk;
    UnitSoundHooks.Zapni_spec_zvuk = Zapni_spec_zvuk;
    UnitSoundHooks.Zapni_spec_zvuk_xy = Zapni_spec_zvuk_xy;
    register_sound_sail_functions();
    register_speech_sail_functions();
    ObjectDrawingHooks.engine_sound = [](TQVVehicle& vehicle, bool on) {
        if (on)
            zapni_motor_vozidlu(vehicle);
        else
            vypni_motor_vozidlu(vehicle);
    };
    MissionLoadHooks.prepare_env_sounds = prepare_env_sounds;
    // A game ends the menu's music and the menu plays it again when the game is closed.
    SessionHooks.start_game_sound = [] {
        DisableMenuMusic = true;
        StopMusic();
        ResetGameMusic();
        init_map_sound();
    };
    SessionHooks.set_music_nation = [](int32_t nation) {
        music_nat = static_cast<int16_t>(std::clamp(nation, 0, 32767));
    };
    Chain(SessionHooks.free_game, [] {
        Close_Map_Sound();
        StopMusic();
        DisableMenuMusic = false;
    });
    FrameServiceHooks.push_back([](double) { MusicTick(false); });
    SpeechSubtitleHook = [](const TQVUnit&, const std::u16string& caption) {
        if (LUAScript)
            LUAScript->ToLua("FROMQV_XICHT_SAY(" + TLUA::SafeString_UTF8(caption) + ");");
    };
}

#ifndef KELM_EDITOR_BUILD
// The map view's drawing: the frame preparation's layers (ground, objects, animations), started
// with the engine and prepared with each map; the session's draw tick runs the frame.
void WireMapViewDrawing() {
    FrameHooks.fogobj_init = fogobj_init;
    FrameHooks.ground_init = ground_init;
    FrameHooks.obj_init = objdraw_init;
    FrameHooks.anim_init = anim_init;
    FrameHooks.ground_initbefore = ground_initbefore;
    FrameHooks.anim_initbefore = anim_initbefore;
    FrameHooks.ground_initmap = ground_initmap;
    FrameHooks.anim_initmap = anim_initmap;
    FrameHooks.ground_closemap = ground_closemap;
    FrameHooks.anim_closemap = anim_closemap;
    FrameHooks.sectors_close = sectors_close;
    FrameHooks.ground_close = ground_close;
    FrameHooks.obj_close = objdraw_close;
    FrameHooks.anim_close = anim_close;
    FrameHooks.ground_resize = ground_resize;
    FrameHooks.obj_resize = objdraw_resize;
    FrameHooks.anim_resize = anim_resize;
    FrameHooks.anim_undo = anim_undo;
    FrameHooks.ground_prepare = ground_prepare;
    FrameHooks.obj_prepare = objdraw_prepare;
    FrameHooks.anim_prepare = anim_prepare;
    FrameHooks.obj_tick = objdraw_tick;
    FrameHooks.anim_tick = anim_tick;
    FrameHooks.game_paused = [] { return GamePaused; };
    FrameHooks.ingame_video = [] { return ingame_video; };
    FrameHooks.time_tick = [] { return time_tick; };
    FrameHooks.final_layer = get_it_obj;
    FogHooks.ground_grass_change = ground_grass_change;
    GameTickHooks.draw_prepare = draw_prepare;
    GameTickHooks.draw_newtick = draw_newtick;
    // The session's own reader of the map's ground file is replaced by the ground layer's, which
    // remembers that the map named one (and reads the same file only once in a row).
    EngineHooks.drawing = {[] {
                               MapFinishHooks.load_ground_image = [](const std::string& file) {
                                   ground_gbi_load("groundbi\\" + file);
                               };
                               draw_init();
                           },
                           draw_close};
    Chain(SessionHooks.reset_for_load, draw_initbefore);
    SessionHooks.draw_initmap = draw_initmap;
    Chain(SessionHooks.free_game, draw_closemap);
}
#endif

} // namespace

void WireGameSession() {
    // The menu's Play: the start flow behind the loading screen; a mission that cannot be loaded
    // is reported, and the menu comes back.
    RunMapSingleHook = [](const std::string& mission) {
        return RunMap(TChangeMap::cm_start_single, mission);
    };
    // The mission's statements and its text lines reach the interface's instance.
    MissionLoadHooks.lua = RunInInterfaceLua;
    MissionLoadHooks.send_mission_strings = [](const std::vector<std::u16string>& lines) {
        if (!LUAScript) return;
        LUAScript->ToLua("FROMQV_MISSION_STRINGS_CLEAR()");
        for (const std::u16string& line : lines)
            LUAScript->ToLua("FROMQV_MISSION_STRINGS_ADD(" + TLUA::SafeString_UTF8(line) + ")");
    };
    // The game's shared sprite sets load with the engine and are freed with it.
    EngineHooks.graphics = {init_gr, close_gr};
#ifndef KELM_EDITOR_BUILD
    // The editor draws the map in its own views.
    WireMapViewDrawing();
#endif
    // A logging run writes each tick's state digest, as the headless runner prints it.
    GameLoopHooks.DoGameTick = [] {
        RunGameTick();
        if (LogsEnabled && UseLogsInFinal) DebugLog(LOG_ENGINE, "Tick digest " + digest_line());
    };
    GameLoopHooks.DoDrawTick = RunDrawTick;
    GameLoopHooks.DoScrollTick = DoScrollTick;
    // In multiplayer each tick waits for the host's commands, at the tick length the host set.
    IsMultiplayerHook = [] { return Multiplayer; };
    GameLoopHooks.MultiWaitForTick = [] {
        const bool ready = MultiWaitForTickHook();
        if (Multi && Multi->TickLength() > 0) MultiTickLength = Multi->TickLength();
        return ready;
    };
    LockstepHooks.RunLua = RunInGameLua;
    LockstepHooks.QueueLua = [](const std::string& statement) {
        if (TLUA* lua = GameLua()) lua->ToLuaQueue(statement);
    };
    // A league result the service refused ends the message loop with its text.
    LockstepHooks.PendingError = [](const std::string& text) { WndProcException.Set(text); };
    GameLoopHooks.SoundTick = sound_tick;
    WireGameSound();
    // The mission scripts act on the world through the world built-ins; their camera moves are
    // the game screen's smooth centring.
    register_world_sail_functions();
    SailWorldHooks.center_on = [](int32_t x, int32_t y) {
        center_on_x = x;
        center_on_y = y;
        center_counter = 0;
    };
    // The scripts' voice switches and forced exclamations are the sound's.
    SailWorldHooks.set_exclamations_disabled = [](bool disabled) {
        SailDisableExclamations = disabled;
    };
    SailWorldHooks.set_exclamations_in_video = [](bool in_video) {
        ExclamationsInVideo = in_video;
    };
    SailWorldHooks.exclamation = [](TQVUnit& human, int32_t type, bool commander) {
        Exclamation(type, &human, commander);
    };
    // The scripts' speech switch and the music they ask for are the sound's own state.
    SailWorldHooks.stop_talking = &stop_talking;
    SailWorldHooks.music_nat = &music_nat;
    SailWorldHooks.music_class = &music_class;
    SailWorldHooks.pause_music = &PauseMusic;
    // The scripts' global data and the mission's end: the session empties and reads the global
    // data stores, and the tick reads the result and the medals the script set.
    SessionHooks.clear_global_data = [] {
        clear_global_data(0);
        clear_global_data(1);
    };
    SessionHooks.load_global_data = [](int32_t set, const std::string& file) {
        load_global_data(file, set);
    };
    GameTickHooks.mission_result = []() -> std::optional<TMissionResult> {
        const auto r = sail_mission_result();
        if (!r) return std::nullopt;
        return TMissionResult{r->first, AnsiToWide(r->second)};
    };
    GameTickHooks.set_mission_result = [](int32_t code, const std::u16string& key) {
        set_sail_mission_result(code, WideToAnsi(key));
    };
    GameTickHooks.gained_medals = gained_medal_count;
    // The script's display strings, which the tick expands into the game screen's lines.
    GameTickHooks.display_strings = sail_display_strings;
    SailObjectiveHooks.campaign_save = [] { return current_camp_save; };
    GameTickHooks.save_output = [] {
        if (!current_output.empty()) save_global_data(current_output, 0, false);
    };
    InputHooks.MouseState = GameWindowMouseState;
    InputHooks.InterfaceHidden = [] { return GameScreen && !GameScreen->HudVisible(); };
    OrderHooks.RunLua = RunOrderLua;
    OrderHooks.LuaTextCommand = RunLuaTextCommand;
}

} // namespace kelm
