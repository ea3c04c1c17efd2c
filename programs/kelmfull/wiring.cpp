// What the game connects, grouped by area in start-up order: the only place in kelmfull and
// kelm_debug that sets hooks or calls the areas' installers. Its census test
// (tests/wiring_census_test.cpp) requires every hook of the libraries the game links to be set
// here or listed there as deliberately absent.
#include "programs/kelmfull/wiring.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/crash_report.h"
#include "core/diag/error_system.h"
#include "core/diag/serr.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/global_routines.h"
#include "core/startup/join_hooks.h"
#include "core/startup/kelm_init.h"
#include "core/text/lang_texts.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/explosions.h"
#include "drawing/frame_prepare.h"
#include "drawing/lasers.h"
#include "drawing/map_cursor.h"
#include "drawing/minimap.h"
#include "drawing/object_frame.h"
#include "drawing/projectiles.h"
#include "drawing/sparkles.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_recolour.h"
#include "drawing/water_waves.h"
#include "faces/interface/unit_faces.h"
#include "front/campaign_forms.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/debrief_stats.h"
#include "front/dialogs_init.h"
#include "front/dialogue_face.h"
#include "front/dx_controls.h"
#include "front/face_boxes.h"
#include "front/fake_forms.h"
#include "front/fps_limiter.h"
#include "front/game_dialogs.h"
#include "front/game_file_lookup.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/hint_bar.h"
#include "front/info_panel.h"
#include "front/ingame_log.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/interface_sections.h"
#include "front/main_window.h"
#include "front/mission_result.h"
#include "front/mod_switch.h"
#include "front/multi_room.h"
#include "front/part_lists.h"
#include "front/script_files_lua.h"
#include "front/script_screens.h"
#include "front/sequence.h"
#include "front/start_flows.h"
#include "front/startup_steps.h"
#include "front/steam_avatars.h"
#include "kgui/kgui_element.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/grass.h"
#include "map/sectors.h"
#include "map/terrain_costs.h"
#include "net/achievements.h"
#include "net/diplomacy.h"
#include "net/http_handler.h"
#include "net/league.h"
#include "net/lockstep.h"
#include "net/online_services.h"
#include "net/startup_net.h"
#include "net/steam.h"
#include "net/update_check.h"
#include "net/upnp_nat.h"
#include "pictures/back_registration.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "platform/clock.h"
#include "platform/media/sdl_audio.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "programs/wiring/computer_players.h"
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
#include "render/ogl_rect.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/game_ui_defs.h"
#include "sail/world/global_data.h"
#include "sail/world/objectives.h"
#include "sail/world/presentation.h"
#include "sail/world/world_builtins.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/sync_log.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/exclamations.h"
#include "sound/game_sounds.h"
#include "sound/unit_sounds.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_hooks.h"
#include "video/ogl_video.h"

#include <algorithm>

namespace kelm {

namespace {

// The ".wav" files of a folder of the sound archives, the mod's first.
std::vector<std::string> sound_folder_files(const std::string& folder) {
    std::unique_ptr<TFileList> list;
    bool create = true;
    for (TPak* pak : {SoundPak_Dir.get(), SoundPak.get()}) {
        if (!pak) continue;
        pak->MakeDirList(folder + "\\", "*.wav", "", list, create, nullptr, nullptr);
        create = false;
    }
    std::vector<std::string> names;
    if (list)
        for (const TFileInfo& f : list->Items)
            names.push_back(f.Name);
    return names;
}

} // namespace

void WireKelmfull() {
    // core: the logs and crash reports go to the writable folder; a missing archive asks for the
    // disc, and Cancel ends the start.
    WireDiagnostics();
    WireMissingArchiveDialog();
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers.
    WireMissionWorld();
    // session/orders and session/control: the order executor and the task lists; the sessions'
    // ground, campaign and tick services.
    WireOrders();
    WireSessionServices();
    WireMissionStart();
    // map, units and the saved games: the simulation every player's game and the server run,
    // the saved game's sections and the replays.
    WireSimulation();
    WireSavedGamesAndReplays();
    // ai: the computer players: their tick, saved-game section, unit hooks and built-ins.
    WireComputerPlayers();
    WireComputerPlayersSession();
    // The fog tells the craters which hexes the player sees.
    FogObjectHooks.fleky_hex_je_nove_videt = fleky_hex_je_nove_videt;
    FogObjectHooks.fleky_hex_upadl_do_fogu = fleky_hex_upadl_do_fogu;
    FogObjectHooks.fleky_reset_fog = fleky_reset_fog;
    // sound and the view: the weapons' and units' special sounds, the selected building's sound
    // after it recovered, and the kelmite blast's centring and film.
    CombatHooks.weapon_sound = weapon_sound;
    CombatHooks.special_sound = special_sound;
    CombatHooks.special_sound_playing = special_sound_playing;
    CombatHooks.aktualizuj_zvuk_budovy = aktualizuj_zvuk_budovy;
    CombatHooks.centre_view_on = centre_view_on;
    CombatHooks.kelmite_film = kelmite_film;
    // session/command: the unit under the cursor went down: the cursor back to normal and the
    // armed command cleared (the fight forgets the active unit itself when it asks to).
    CombatHooks.cursor_unit_down = [](bool) {
        SetCursorState(CursorState_Normal);
        akt_command = 0;
    };
    // core/sound: the global start's sound system and the core's end of it; the sound thread's
    // errors reach the error system.
    RegisterSoundThreadError();
    PSndSysInitHook = PSndSysInit;
    PSndSysDoneHook = PSndSysDone;
    // platform/media: the sound system plays through the speakers.
    platform::SetAudioDeviceFactory(platform::OpenSdlAudioDevice);
    // core/input: Caps Lock as the window's keyboard holds it.
    WireKeyboardState();
    // front: the interface's Lua, the GUI library, the window's procedures, the game screen's
    // session hooks (mission load, game loop, input, orders, sounds, script modes), the start
    // objects (custom animations, particles, object drawing, the ground decoder, unit faces,
    // screenshots) and the front end's start-up steps.
    WireFrontModule();
    WireScriptModes();
    // The campaign archives, the restart hint, the side's modes, the scripts' film export,
    // button presses, updater start, speech waits and quick-restart saves.
    WireGameServices();
    // drawing, render and kgui: the unit model's palettes, the turret weapons a map loads, the
    // units' redraw flags, the map view's size and the build stamp; front and sound: the player's
    // notices from the orders, the fog, the crates and the scripts' counters.
    WireWorldView();
    WirePlayerNotices();
    // lua: the interface scripts include from the archives first, a map's script from them alone.
    CustomInclude = QV_Include;
    // front: a double click on the in-game log acts on the entry of the line under it.
    InterfaceActionHooks.LogDoubleClick = LogDoubleClickAt;
    // front and session/command: the info panel's skill hints pick the next human to click.
    InterfaceActionHooks.SkillHintClick = KGUI_SkillHintClick;
    InterfaceActionHooks.SkillHintClick2 = KGUI_SkillHintClick2;
    // sail/world: the command icons' places in the button pictures, read from
    // "Interface\Buttons.txt" as the game screen is made and as a mod starts.
    ModSwitchHooks.CommandIconsInit = InitGameUIDef;
    // drawing: the shots, explosions, beams, double lasers and teleport pictures the fight, the
    // unit tick, the scripts and the orders start; their saved-game sections (with the
    // time-lapser sparkles') and sounds.
    CombatHooks.strely_jednotka_vystrelila = [](TQVUnit& u, int32_t time, int32_t x, int32_t y,
                                                int32_t node, int32_t kind, int32_t barrel) {
        strely_jednotka_vystrelila(u, time, x, y, node, kind, barrel == 2);
    };
    CombatHooks.vybuch_generuj = [](int32_t x, int32_t y, int32_t node, int32_t kind, int32_t style,
                                    bool forced) {
        vybuch_generuj(x, y, node, kind, style, 0, forced);
    };
    GameTickHooks.vybuch_generuj = [](int32_t x, int32_t y, int32_t sm, int32_t kind) {
        vybuch_generuj(x, y, sm, kind, 0, 0, false);
    };
    SailWorldHooks.vybuch_generuj = [](int32_t x, int32_t y) {
        vybuch_generuj(x, y, 6, c_kelmitova_svine, 0, 0, true);
    };
    UnitSimHooks.vybuch_materializace = [](TQVUnit& u, bool drawn) {
        vybuch_materializace(u.xs, u.ys, drawn);
    };
    StateSectionHooks.missiles = {strely_section_save, strely_section_load};
    StateSectionHooks.explosions = {vybuch_section_save, vybuch_section_load};
    StateSectionHooks.lapser_efects = {lapser_section_save, lapser_section_load};
    StateSectionHooks.laser_efects = {laser_section_save, laser_section_load};
    // front: the player's interface (active unit, numbered groups, view) and the debriefing
    // lists in the saved game's stream.
    StateSectionHooks.user_interface = {save_user_interface, load_user_interface};
    StateSectionHooks.debriefing = {save_debriefing, load_debriefing};
    EffectHooks.zvuk_vybuchu = zvuk_vybuchu;
    // map: the explosion generator's picture step leaves the explosion's crater.
    EffectHooks.fleky_create_new = fleky_create_new;
    EffectHooks.explosion_sound_files = sound_folder_files;
    // session/control: the multiplayer sync log, its checksum order every 20 ticks and its dump
    // when the peers' checksums differ.
    GameTickHooks.DoMultiplayerLog = DoMultiplayerLog;
    GameTickHooks.DebugLogsDump = DebugLogsDump;
    // session: while the game screen is paused, each frame carries out the orders given.
    GameTickHooks.GamePaused = [] { return GamePaused; };
    // drawing: the water waves' streams come with the map's ground file.
    GroundSectorHooks.water_load = [](const uint8_t* bytes, size_t size) {
        water_load_proud(bytes, size);
    };
    GroundSectorHooks.water_close = grwater_closemap;
    // drawing: the explosions, beams, warps, water waves, birds, flies and vehicle smoke of the
    // animation layer.
    WireWorldEffects();
    WireParticleClouds();
    // drawing: the minimap, refreshed by the frames and by a forced fog redraw; a left click on
    // it moves the view, another button acts at the point it shows.
    EngineHooks.minimap.init = init_minimap32;
    EngineHooks.minimap.close = close_minimap32;
    FrameHooks.draw_minimap32 = [](bool force) { draw_minimap32(force); };
    // front: a frame drawn again in full shows the info panel afresh too.
    FrameHooks.info_changed = [] { info_zmeneno = true; };
    FogHooks.minimap_redraw_now = [] { draw_minimap32(true); };
    MinimapHooks.stop_following = [] {
        center_on_unit = 0;
        center_on_x = center_on_y = -1;
    };
    MinimapHooks.mouse_click = [](uint32_t shift, int32_t x, int32_t y) {
        GameMouse(shift, x, y, 0);
        GameMouse(shift & ~(ssLeft | ssRight), x, y, 0);
    };
    // The scripts' minimap picture hands its presses to the minimap (QV_MINIMAP_CLICK).
    InterfaceActionHooks.MinimapClick = [](int32_t x, int32_t y, bool left, uint8_t shift) {
        click_minimap32(x, y, left, shift);
    };
    // drawing: the units' picture choices (people, corpses, animals, vehicles, buildings); a
    // fault in one is logged in its own words and the frame goes on.
    WireUnitPictureChoices();
    // pictures and drawing: a mission's colour profile ("colors.txt" in its folder, over the
    // global one) and the grass palettes made from it when the mission loads.
    MissionLoadHooks.read_coldefs = [](const std::string& file) {
        read_coldefs(file, true, false);
    };
    MissionLoadHooks.priprav_paletu_travy = [] { priprav_paletu_travy(); };
    // drawing: a unit given to another side takes that side's colours.
    OrderHooks.prebarvi_jednotku = prebarvi_jednotku;
    // session/control: the game screen's restart commands start the mission again, from its quick
    // save or from its start.
    GameScreenCommandHooks.RestartMission = [](bool quick) {
        if (quick)
            DoQuickRestart();
        else
            DoRestart();
    };
    // front: a won campaign mission adds its save to the tree; continuing runs on from that save.
    GameTickHooks.campaign_won = [](int32_t medals) { CampaignMissionWon(medals); };
    // Without a save to go on from (it could not be written) the campaign goes back to the menu.
    GameTickHooks.CampGo = [] {
        if (akt_save)
            CampGo(akt_save);
        else
            BackToMenu();
    };
    // front and video: the campaign's sequences open their films through the video manager, on
    // the sequences' volume channel; a frame film reads its subtitles from the file beside it.
    // A film that does not play counts as one that did not open: the script reports it and goes
    // on instead of waiting for it.
    SeqVideoHooks.AddVideo = [](const std::string& name) {
        return AddSequenceVideo(name, kSeqVolumeChannel);
    };
    SeqVideoHooks.Playing = [](int32_t id) {
        const TOGL_Video* video = OGL_Video_Manager ? OGL_Video_Manager->Get(id) : nullptr;
        return video && video->State() == TOGL_VideoState::vsPlay;
    };
    SeqVideoHooks.Play = [](int32_t id, const std::string& subtitles, TKGUI_Element* target) {
        TOGL_Video* video = OGL_Video_Manager ? OGL_Video_Manager->Get(id) : nullptr;
        if (!video) return;
        if (auto* frames = dynamic_cast<TOGL_Video_Frames*>(video); frames && frames->Video())
            frames->Video()->LoadSubtitles(subtitles);
        // A script the film ran as it started (its end, a subtitle) may have freed it.
        video = OGL_Video_Manager->PlayVideo(id);
        if (target && video && video->Ready())
            target->SetTextureID(video->TextureID(), video->Width(), video->Height(),
                                 video->WidthA(), video->HeightA());
    };
    SeqVideoHooks.StopVideo = [](int32_t id, bool free) {
        if (OGL_Video_Manager) OGL_Video_Manager->StopVideo(id, free);
    };
    // sound: a unit's forced remark as it goes down, through the fight's hook.
    CombatHooks.SpecEnableExclamations = [](bool on) { SpecEnableExclamations = on; };
    // session/command and front: the selection, the orders from the interface, the map's mouse,
    // keys and cursor, and the game screen's hints, chat, faces and side switch.
    InputHooks.MouseChange = [](uint32_t shift, int32_t x, int32_t y) {
        MouseChange(x, y, static_cast<uint8_t>(shift));
    };
    InputHooks.game_key_down = [](uint32_t key, uint32_t shift) {
        return game_key_down(key, static_cast<uint8_t>(shift));
    };
    InputHooks.game_key_up = [](uint32_t key, uint32_t shift) {
        return game_key_up(key, static_cast<uint8_t>(shift));
    };
    MouseInputHooks.InterfaceHidden = [] { return GameScreen && !GameScreen->HudVisible(); };
    MouseInputHooks.SelectRemark = [](TQVUnit& unit) {
        if (ProcessExclamationHook) ProcessExclamationHook(at_SelectUnit, &unit, ex_Select);
    };
    MouseInputHooks.SwitchEditModeRequest = [] { to_edit_mode = !(edit_mode || to_edit_mode); };
    // The screen's icon commands (selection undo and redo) reach the game's key handler.
    GameScreenCommandHooks.GameKeyDown = [](uint32_t key) {
        uint32_t k = key;
        GameKeyDown(k, 0);
    };
    GameTickHooks.ProcessCursor = ProcessCursor;
    UnitStateHooks.deselect_all = deselect_all;
    UnitStateHooks.SelectUnit = [](TQVUnit& unit) { SelectUnit(&unit, 0, false); };
    UnitStateHooks.selection_lost = unit_will_be_destroyed;
    OrderHooks.Deselect = [](TQVUnit& unit) { Deselect_unit(&unit); };
    OrderHooks.find_and_set_active_unit = find_and_set_active_unit;
    SIH_Proc = _SIHProc;
    // Each session starts with no selection, empty groups and the cursor at rest; a closed game
    // frees the mouse's structures and closes the game screen.
    Chain(SessionHooks.reset_for_load, reset_command_state);
    Chain(SessionHooks.free_game, mouse_destroy_all_structures);
    SessionHooks.UICloseGame = _UICloseGame;
    GameScreenCommandHooks.SetSide = [](int32_t side) {
        if (GameScreen) GameScreen->SetSide(side);
    };
    // sail/world and front: the scripts' questions and screens in the game's message boxes, their
    // selection, their Lua statements, and the multiplayer host test and chat.
    GameTickHooks.GameDialog = [](const std::u16string& q, const std::vector<std::u16string>& a) {
        return GameDialog(q, a);
    };
    // The team selection and the reward screen as the interface scripts draw them.
    SailScreenHooks.character_selection = TeamSelectionScreen;
    SailScreenHooks.reward_people = RewardPeopleScreen;
    SailScreenHooks.show_medals = ScriptMedalScreen;
    SailScreenHooks.select_units = select_units_from_script;
    SailScreenHooks.to_lua = RunInInterfaceLua;
    SailScreenHooks.i_am_server = ScriptIAmServer;
    SailScreenHooks.send_chat = ScriptSendChat;
    SailScreenHooks.load_colors = ScriptLoadColors;
    SailScreenHooks.cache_colors = ScriptCacheColors;
    SailScreenHooks.load_png_override = ScriptLoadPNGOverride;
    // session/control: a changed script told in the game's box; a save by name loaded from the
    // profile's archive (or the folder of an older save).
    SavedGameHooks.GameDialog = [](const std::string& text) {
        GameDialog(platform::Utf8ToUtf16(text), AnswerOk.get());
    };
    // session/orders: a closing session writes its replay's recording, or ends its playback.
    SessionHooks.SaveReplay = [] { ReplaySystem.Save(); };
    SessionHooks.StopReplayPlaying = [] { ReplayPlaying = false; };
    SessionHooks.load_game = [](const std::string& name) {
        const std::string archive = GameSavesFolder() + name + ".qvp";
        // The archive stays linked while the game starts: it reads the script's data from it.
        if (platform::FileExists(archive))
            load_game_archive_linked(archive);
        else
            load_game(name, false);
    };
    // session/command and drawing: the mouse's rectangle, formation preview and cursor, drawn
    // after the animation layer's selection stage; the rectangle in colour -1.
    AnimLayerHooks.mouse_draw = mouse_draw;
    MouseInputHooks.DrawLine = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        draw_backup_line_(x0, y0, x1, y1, 0xFFFF);
    };
    MouseInputHooks.SetMouseCursor = SetMouseCursor;
    // drawing: the map cursor's picture from the cursor sprite sets, for the cursor texture.
    DrawMapCursorHook = draw_map_cursor;
    // session/command: the standard cursor after a modal loop and a closed game; the mouse's map
    // point and a dragged rectangle follow the scrolling view; the simulation chooses a new
    // active unit when the active one falls or cannot be active any more; the health bars ask
    // whether the player may order the unit; a modal dialog stops the key scrolling.
    ResetCursorHook = ResetCursor;
    InputHooks.ViewMoved = mouse_view_moved;
    UnitSimHooks.find_and_set_active_unit = find_and_set_active_unit;
    // A destroyed building's occupants and builder take the active unit's selection again.
    UnitStateHooks.selection_panel_changed = [] { Update_selection(ActiveUnit, false, false); };
    CanPlayerControlHook = [](const TQVUnit& unit) { return unit_can_be_controled(&unit); };
    StopEdgeScrollHook = [] { scroll_dir_x = scroll_dir_y = 0; };
    // drawing: the diagnostic mouse text follows the mouse on the animation layer.
    MouseInputHooks.Mouse_textik = [](const std::string& letters, int32_t x, int32_t y,
                                      int32_t frames) { Mouse_textik(letters, x, y, frames); };
    // drawing: the animation layer's display strings go to the interface scripts, and the
    // bounding rectangle of a frame's animations to the screen's dirty rectangle.
    AnimStageHooks.display_strings = animtext_r_draw;
    AnimStageHooks.upload_rect = AddOGLRect;
    // front: the speaker's line and portrait go to the dialogue elements the interface scripts
    // bound with QV_XICHT_SET.
    AnimStageHooks.dialog_say = ShowDialogSay;
    AnimStageHooks.dialog_portrait = ShowDialogPortrait;
    // front: the unit lists' faces, the info panel and the hints follow the units on every pass
    // of the game loop.
    GameLoopHooks.RefreshInterface = RefreshGameInterface;
    // faces: a unit listed without a portrait gets one, with its texture for the unit lists and
    // the info panel.
    FaceHooks.GenUnitFace = GenUnitFace;
    // sail/world: a building's portrait is named by its kind's command icon picture.
    UnitTechName_hook = [](const TQVUnit& unit) {
        const TQVBuilding* b = as_building(&unit);
        return b ? BuildingPictureName(get_kind(b->druh)) : std::string();
    };
    // front: the face lists go to the interface scripts' sort function when they name one.
    FaceHooks.SortFaceList = SortFaceList;
    // faces: a unit that leaves the game frees its portrait, and a captured vehicle's portrait
    // moves with it to its new number.
    UnitStateHooks.DestroyFaceList = [](TQVUnit& unit) { DestroyUnitFace(unit.cislo); };
    UnitStateHooks.TransferFace = [](int32_t from, int32_t to) { TransferFace(from, to, false); };
    // front: the info panel reads the millisecond clock and runs its update in the game's Lua.
    InfoPanelHooks.Clock = [] { return platform::GetTickCount(); };
    // front and rules: the hints of the simulation, the scripts and the chat reach the hint bar;
    // its elements are made by the interface scripts in the game's Lua.
    DisplayTextHooks.AddHint = [](const std::u16string& text, int32_t expire, int32_t type,
                                  int32_t x, int32_t y) {
        AddHint(text, static_cast<uint32_t>(std::max(expire, 0)), type, x, y);
    };
    HintHooks.Clock = [] { return platform::GetTickCount(); };
    HintHooks.RunLua = RunInInterfaceLua;
    // A clicked hint shows its whole text, and offers to look where it happened.
    HintHooks.ShowHint = ShowGameMessage;
    InfoPanelHooks.RunLua = RunInInterfaceLua;
    // front: the command panel sends to the game's Lua, reads the clock, plays the interface
    // sounds, takes the keys of its shortcuts during play, and the selection shows a factory's
    // part lists.
    CommPanelHooks.RunLua = RunInInterfaceLua;
    CommPanelHooks.Clock = [] { return platform::GetTickCount(); };
    CommPanelHooks.PlaySound = PlayEffect;
    CommandPanelShortcutHook = [](uint32_t key) {
        return ButtonMenu && key <= 0xFFFF && ButtonMenu->TestShortcuts(uint16_t(key));
    };
    SelectionHooks.obnov_seznamy = obnov_seznamy;
    // core and lua: the memory statistics count the interface's Lua state (kept in kilobytes).
    MainLuaMemoryHook = [] { return LUAScript ? int64_t{LUAScript->MemoryUsage()} * 1024 : 0; };
    // core, front and drawing: a time demo ends with the average tick's frame and game times.
    TimedemoFinalDumpProc = [] {
        timedemo_finaldump(TimedemoTimes.GraphicsMs(), TimedemoTimes.SimulationMs());
    };
    // A map read anew shows the part lists of its own active unit: the building shown before
    // belongs to the world that went.
    MapFinishHooks.obnov_seznamy = [](TQVUnit* unit) {
        reset_part_lists();
        obnov_seznamy(unit);
    };
    // net: joining: the address a command line or the master server gives, the master server's
    // game ids and the join code.
    JoinHooks().ParseZoneIP = ParseZoneIP;
    JoinHooks().SetMasterServerGameIds = SetMasterServerGameIds;
    JoinHooks().MasterServerGameIds = MasterServerGameIds;
    JoinHooks().ZoneHostJoinCode = ZoneHostJoinCode;
    // net: the start-up and closing steps of the multiplayer layer.
    KelmInitSteps().CreateConnLostForm = CreateConnLostForm;
    KelmInitSteps().CheckForUpdates = [] { CheckForUpdates(); };
    KelmInitSteps().Steam_Init = [] {
        AchManager.ClearAll = FindParamUpper("ACHCLEAR");
        Steam_Init();
    };
    // net: achievements: the manager's batch runs in Steam's frame, and scripts' grants reach it
    // unless a mod is active.
    SteamAchievementsUpdateHook = [](double frameTime) { AchManager.Update(frameTime); };
    SailScreenHooks.set_achievement = [](const std::string& name) {
        if (!UseMod) AchManager.SetAchievement(name);
    };
    // net: Steam's persona changes refresh the avatar cache's pictures.
    SteamPersonaChangeHook = [](uint8_t flags, uint64_t id) {
        SAvatarSystem.PersonaChange(flags, id);
    };
    KelmInitSteps().GetIPFromMS = GetIPFromMasterServer;
    KelmInitSteps().SendClanbaseClosing = SendClanbaseClosing;
    KelmInitSteps().SendStatisticsClosing = SendStatisticsClosing;
    KelmInitSteps().DoneMulti = DoneMultiplayer;
    // net: the attitude and diplomacy orders reach the diplomacy matrix when they run.
    OrderHooks.DiplomacySetState = [](int32_t a, int32_t b, int32_t s) {
        Diplomacy.SetState(a, b, s);
    };
    OrderHooks.DiplomacyRequestState = [](int32_t a, int32_t b, int32_t s) {
        Diplomacy.DiplomacyRequestState(a, b, s);
    };
    // net: the program's client, and in the crash report whether it had joined a game.
    CreateMultiClient();
    // front: a join refused because the host runs another mod switches to that mod and asks the
    // scripts to join again once the GUI has started anew.
    Multi->SwitchModAndJoin = StartModNJoin;
    ModSwitchHooks.JoinAfterRestart = [] { JOINROOM_AFTER_KGUI_RESTART = true; };
    // front: the multiplayer room: its lobby's list of games and the clicks on it.
    InterfaceActionHooks.LobbyServerListClick = [](const std::string& code) {
        if (!SMultiplayer) return;
        try {
            SMultiplayer->LobbyServerList_Click(code);
        } catch (const std::exception& e) {
            SError("QV_LOBBY_SERVERLISTBOX_CLICK", e.what(), nullptr);
        }
    };
    InterfaceActionHooks.LobbyServerListIdle = [] {
        if (SMultiplayer) SMultiplayer->LobbyServerList_Idle();
    };
    // net: a finished multiplayer game's debriefing reaches the room's scripts.
    LockstepHooks.ShowDebrief = ShowMultiDebrief;
    // net: the web services: the posting thread, the master-server thread (its errors go to
    // the message loop), the result reports with the debriefing log's texts, the league's
    // results, and the update check's answer to the interface scripts.
    if (!HTTPHandler) HTTPHandler = std::make_unique<TSHTTPHandler>();
    StartMasterServerThread(
        [](const std::string& message) { ExtrnExceptionMasterServer.Set(message); });
    OnlineServiceHooks.PostToMasterServer = [](int32_t server, const TFormData& form) {
        std::string data;
        for (const auto& [name, value] : form)
            POSTData_AddParam(data, name, value);
        POSTData(MasterServer[server == 1 ? 1 : 0], data, nullptr);
    };
    OnlineServiceHooks.ClanbaseResult = [](int32_t kind, bool, bool sync,
                                           const std::string& error) {
        return ClanbaseSendWinLoose_KeepTrying(kind, sync, error);
    };
    OnlineServiceHooks.DebriefText = MakeDebrief;
    OnlineServiceHooks.LastSail = [] { return lastSail; };
    OnlineServiceHooks.LastErrorStack = LastStackTraceText;
    // front: the game report's setting names, description, rules and display name come from
    // the map's descriptor as the room reads it.
    OnlineServiceHooks.MapReportTexts = MapReportTexts;
    // net: a hosted game's port is forwarded by the home router.
    MultiRoomHooks.MapHostPort = NAT_ADD_QVHOST;
    OnlineServiceHooks.EventsText = DebriefEventsText;
    OnlineServiceHooks.QueueLua = [](const std::string& statement) {
        if (LUAScript) LUAScript->ToLuaQueue(statement);
    };
    ScriptFilesHooks.WeAreUpdated = WeAreUpdated;
    ScriptFilesHooks.LatestVersion = GetLatestVersionAsString;
    CrashGameInfoHooks.push_back(ReportJoinedGame);
    // front: the start flows: the menus' maps, saved games and campaign missions load behind
    // the scripts' loading screen, whose phases the session reports; the scripts' map change.
    SetLoadingPhase = LoadingPhase;
    // The one way out of a game: a multiplayer game leaves the room's game first; a campaign
    // mission goes back to the campaign, any other game to the menus.
    GameLoopHooks.LeaveGameHook = [] {
        if (MultiGameRuns()) LeaveMultiGame();
        if (CampaignGameRuns())
            LeaveCampaignGame();
        else
            LeaveGameHook_4();
    };
    GameLoopHooks.CloseGame = [] { CloseGame(); };
    GameLoopHooks.ChangeMap = [](const std::string& m) {
        ChangeMap(TChangeMap::cm_start_single, m);
    };
    // front: the placeholder forms the scripts' dialogs close, the game screen's questions, menu,
    // load and save dialogs and objectives, and the objectives a script changes.
    InterfaceActionHooks.CloseForm = [](int32_t form, int32_t result) {
        FakeFormID = form;
        FakeFormGD_Close(result, true);
    };
    InterfaceActionHooks.CloseTopForm = FakeFormGD_CloseTop;
    GameScreenCommandHooks.Ask = [](int32_t text) {
        return GameDialog(LangGetString(text), AnswerYesNo.get()) == 0;
    };
    GameScreenCommandHooks.ShowInGameMenu = [] { return MenuFile.ShowModal(); };
    GameScreenCommandHooks.ShowLoadSave = ShowLoadSaveDialog;
    GameScreenCommandHooks.PlayMenuSound = [] { PlayEffect("Effects\\Interface\\menu.wav"); };
    GameScreenCommandHooks.ShowMissionObjectives = [] { ShowMissionObjectives(MissionObjectives); };
    GameScreenCommandHooks.SaveGame = [](const std::string& name) {
        return save_game(name, GameScreen ? GameScreen->SaveIm : std::string());
    };
    SailObjectiveHooks.show_objectives = [](const std::vector<std::u16string>& lines) {
        ShowMissionObjectives(lines);
    };
    // session/tick and front: the mission's end: the debriefing, the screen's commands of the
    // loss question, the screen hidden, the game closed and the way back to the menus.
    GameTickHooks.ShowMissionDebriefing = ShowMissionDebriefing;
    GameTickHooks.FormCommand = [](int32_t command) {
        if (GameScreen) GameScreen->FormCommand(command);
    };
    GameTickHooks.HideGameScreen = [] {
        if (GameScreen) GameScreen->Hide();
    };
    GameTickHooks.CloseGame = [] { CloseGame(); };
    GameTickHooks.LeaveGameHook = [] {
        if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
    };
    // front: the debriefing's samples, events and kills, and the dialogue log's entries.
    UnitSimHooks.LogDebriefing = [] { LogDebriefing(false); };
    UnitStateHooks.debriefing_event = [](int32_t side, int32_t event) {
        LogDebriefingEvent(event, side, 0);
    };
    GameTickHooks.LogUnitKilled = [](TQVUnit& u, int32_t side) { LogUnitKilled(&u, side); };
    CombatHooks.LogUnitKilled = [](TQVUnit& u, int32_t side) { LogUnitKilled(&u, side); };
    UnitSimHooks.DialogLog = [](const TQVUnit& u, const std::u16string& text, int32_t kind,
                                int32_t action) { DialogLog(&u, text, kind, action); };
    UnitStateHooks.DialogLog = [](const TQVUnit* u, const std::u16string& text, int32_t kind,
                                  int32_t action) { DialogLog(u, text, kind, action); };
    FogHooks.dialog_log = [](int32_t text, int32_t kind, int32_t action, int32_t x, int32_t y) {
        DialogLog(nullptr, LangGetString(text), kind, action, x, y);
    };
    UnitStateHooks.DialogLogDead = [](const std::u16string& line, int32_t x, int32_t y) {
        DialogLog(nullptr, line, int32_t(TLogType::lt_Dead), int32_t(TLogAction::la_CenterOnPlace),
                  x, y);
    };
    // net: in a multiplayer game the player's orders go to the host, and each tick takes the
    // host's.
    OrderQueueHooks.MultiMsgAdd = MultiAddMsgHook;
    UnitSimHooks.MultiGetMsg = MultiGetMsgHook;
}

} // namespace kelm
