// What the game connects, grouped by area in start-up order: the only place in kelmfull and
// kelm_debug that sets hooks or calls the areas' installers. Its census test
// (tests/wiring_census_test.cpp) requires every hook of the libraries the game links to be set
// here or listed there as deliberately absent.
#include "programs/kelmfull/wiring.h"

#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/sound_paks.h"
#include "core/text/lang_texts.h"
#include "drawing/anim_layer.h"
#include "drawing/birds_flies.h"
#include "drawing/effects_common.h"
#include "drawing/explosions.h"
#include "drawing/frame_prepare.h"
#include "drawing/lasers.h"
#include "drawing/minimap.h"
#include "drawing/object_frame.h"
#include "drawing/projectiles.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_recolour.h"
#include "drawing/warps.h"
#include "drawing/water_waves.h"
#include "faces/interface/unit_faces.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/dialogs_init.h"
#include "front/dialogue_face.h"
#include "front/dx_controls.h"
#include "front/face_boxes.h"
#include "front/fake_forms.h"
#include "front/fps_limiter.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/hint_bar.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "front/mission_result.h"
#include "front/part_lists.h"
#include "front/script_screens.h"
#include "front/start_flows.h"
#include "front/startup_steps.h"
#include "lua/lua_instance.h"
#include "map/bases.h"
#include "map/craters.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/grass.h"
#include "map/sectors.h"
#include "map/terrain_costs.h"
#include "map/wind.h"
#include "net/lockstep.h"
#include "net/startup_net.h"
#include "pictures/back_registration.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "programs/wiring/world_wiring.h"
#include "render/ogl_rect.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "sail/builtins/registry.h"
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
#include "session/control/saved_sections.h"
#include "session/control/sync_log.h"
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
#include "units/arrival_work.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/dying.h"
#include "units/field_effects.h"
#include "units/firing.h"
#include "units/inside_buildings.h"
#include "units/path_search.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"
#include "units/weapons.h"
#include "units/wild_animals.h"
#include "units/work_results.h"
#include "units/wounds.h"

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
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers.
    WireMissionWorld();
    // session/control: the sessions' ground, campaign and tick services, with the order executor
    // and the task-list operations.
    InstallSessionHooks();
    // session/mission: a logging run's tick digests carry the path-search credit, as the
    // headless runner's do.
    SimulationHooks.credit_pool = credit_pool;
    // map: the wind, a step each game tick, and its state in the saved game's section.
    GameTickHooks.do_wind = do_wind;
    MicrologicHooks.get_wind_time = get_wind_time;
    MicrologicHooks.set_wind_time = set_wind_time;
    MicrologicHooks.get_wind = get_wind;
    MicrologicHooks.set_wind = set_wind;
    // map: craters: the crater each explosion leaves (the explosion generator's share of the
    // simulation: its picture sequence is the effects drawing's), cleared with the game.
    CombatHooks.vybuch_generuj = [](int32_t x, int32_t y, int32_t node, int32_t kind, int32_t,
                                    bool) { crater_of_explosion(x, y, node, kind); };
    GameTickHooks.vybuch_generuj = crater_of_explosion;
    UnitStateHooks.fleky_clear = fleky_clear;
    // The fog tells the craters which hexes the player sees.
    FogObjectHooks.fleky_hex_je_nove_videt = fleky_hex_je_nove_videt;
    FogObjectHooks.fleky_hex_upadl_do_fogu = fleky_hex_upadl_do_fogu;
    FogObjectHooks.fleky_reset_fog = fleky_reset_fog;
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
    OrderHooks.test_odecti_cenu_vozidla = factory_can_pay;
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
    CombatHooks.ShiftUnit = [](TQVUnit& u, int32_t dir, int32_t n) { ShiftUnit(&u, n, dir); };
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
    // core/sound: the global start's sound system and the core's end of it.
    SoundModuleInitialization();
    // front: the interface's Lua, the GUI library, the window's procedures, the game screen's
    // session hooks (mission load, game loop, input, orders, sounds, script modes), the start
    // objects (custom animations, particles, object drawing, the ground decoder, unit faces,
    // screenshots) and the front end's start-up steps.
    FrontModuleInitialization();
    // drawing: the shots, explosions, beams, double lasers and teleport pictures the fight, the
    // unit tick, the scripts and the orders start; their saved-game sections and sounds.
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
        vybuch_generuj(x, y, 6, c_kelmitova_svine, 1, 0, true);
    };
    UnitSimHooks.vybuch_materializace = [](TQVUnit& u, bool drawn) {
        vybuch_materializace(u.xs, u.ys, drawn);
    };
    vybuch_warp = vybuch_teleport;
    UnitStateHooks.DrawDoubleLaser_UpDate = DrawDoubleLaser_UpDate;
    UnitStateHooks.DrawDoubleLaser_Delete = DrawDoubleLaser_Delete;
    FrameHooks.explosions_clear = vybuch_clear;
    EngineHooks.explosions.init = InitVybuchy;
    EngineHooks.explosions.close = CloseVybuchy;
    StateSectionHooks.missiles = {strely_section_save, strely_section_load};
    StateSectionHooks.explosions = {vybuch_section_save, vybuch_section_load};
    StateSectionHooks.laser_efects = {laser_section_save, laser_section_load};
    EffectHooks.zvuk_vybuchu = zvuk_vybuchu;
    EffectHooks.explosion_sound_files = sound_folder_files;
    // session/control: the multiplayer sync log, its checksum order every 20 ticks and its dump
    // when the peers' checksums differ.
    GameTickHooks.DoMultiplayerLog = DoMultiplayerLog;
    GameTickHooks.DebugLogsDump = DebugLogsDump;
    // drawing: the water waves on the ground file's streams, with the map's wave settings.
    GroundSectorHooks.water_load = [](const uint8_t* bytes, size_t size) {
        water_load_proud(bytes, size);
    };
    GroundSectorHooks.water_close = grwater_closemap;
    RegBackWavePainter = rp_water_draw_vlnka;
    WaterHooks.settings = [] {
        return TWaveSettings{kolik_tekoucich_vlnek, barva_vlnky1, koef_vlnky1};
    };
    // drawing: the birds and flies the map asks for.
    AmbientHooks.settings = [] {
        TAmbientSettings s{eagles_requested, small_bird_probability, kreslit_muchy, nilrect};
        if (muchy_dx > 0 && muchy_dy > 0)
            s.fly_rect = Rect(muchy_x, muchy_y, muchy_x + muchy_dx, muchy_y + muchy_dy);
        return s;
    };
    // drawing: the animation layer's stages of the effects, waves, flies and birds.
    AnimStageHooks.effects_init = effects_init;
    AnimStageHooks.effects_close = effects_close;
    AnimStageHooks.effects_initbefore = effects_clear;
    AnimStageHooks.water_initmap = grwater_initmap;
    AnimStageHooks.flies_area = [](TRect& area) {
        if (!kreslit_muchy) return false;
        if (muchy_dx > 0 && muchy_dy > 0)
            area = Rect(muchy_x, muchy_y, muchy_x + muchy_dx, muchy_y + muchy_dy);
        return true;
    };
    AnimStageHooks.flies_start = muchy_init;
    AnimStageHooks.birds_start = ptaci_set_rect;
    AnimStageHooks.water_draw = water_draw_animation;
    AnimStageHooks.shots_draw = [] {
        laser_draw();
        dlaser_draw();
        strely_draw();
        vybuch_draw();
    };
    AnimStageHooks.warps_draw = warp_draw;
    AnimStageHooks.birds_draw = ptaci_draw;
    AnimStageHooks.water_tick = water_do_animation;
    AnimStageHooks.flies_tick = muchy_tick;
    AnimStageHooks.explosions_tick = vybuch_tick;
    AnimStageHooks.projectiles_tick = strely_tick;
    AnimStageHooks.lasers_tick = laser_tick;
    AnimStageHooks.double_lasers_tick = dlaser_tick;
    AnimStageHooks.warps_tick = warp_tick;
    AnimStageHooks.birds_tick = ptaci_tick;
    // drawing: the minimap, refreshed by the frames and by a forced fog redraw; a left click on
    // it moves the view, another button acts at the point it shows.
    EngineHooks.minimap.init = init_minimap32;
    EngineHooks.minimap.close = close_minimap32;
    FrameHooks.draw_minimap32 = [](bool force) { draw_minimap32(force); };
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
    ObjectDrawingHooks.predraw_clovek_ = guarded<predraw_clovek_>;
    ObjectDrawingHooks.predraw_dummy_clovek_ = guarded<predraw_dummy_clovek_>;
    ObjectDrawingHooks.predraw_critter_ = guarded<predraw_critter_>;
    ObjectDrawingHooks.predraw_tiger_ = guarded<predraw_tiger_>;
    ObjectDrawingHooks.predraw_phororhacos_ = guarded<predraw_phororhacos_>;
    ObjectDrawingHooks.predraw_zaba_ = guarded<predraw_zaba_>;
    ObjectDrawingHooks.predraw_ryba_ = guarded<predraw_ryba_>;
    ObjectDrawingHooks.predraw_prakun_ = guarded<predraw_prakun_>;
    ObjectDrawingHooks.predraw_auto_ = guarded<predraw_auto_>;
    ObjectDrawingHooks.predraw_behemoth_ = guarded<predraw_behemoth_>;
    ObjectDrawingHooks.predraw_zvire_mastodont_ = guarded<predraw_zvire_mastodont_>;
    ObjectDrawingHooks.predraw_budova_ = guarded<predraw_budova_>;
    ObjectDrawingHooks.predraw_meat_ = guarded<predraw_meat_>;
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
    GameTickHooks.CampGo = [] { CampGo(akt_save); };
    // sound: a unit's forced remark as it goes down, through the fight's hook.
    CombatHooks.SpecEnableExclamations = [](bool on) { SpecEnableExclamations = on; };
    // session/command and front: the selection, the orders from the interface, the map's mouse,
    // keys and cursor, and the game screen's hints, chat, faces and side switch.
    InstallCommandHooks();
    // sail/world and front: the scripts' questions and screens in the game's message boxes, their
    // selection, their Lua statements, and the multiplayer host test and chat.
    GameTickHooks.GameDialog = [](const std::u16string& q, const std::vector<std::u16string>& a) {
        return GameDialog(q, a);
    };
    SailScreenHooks.character_selection = ScriptTeamSelection;
    SailScreenHooks.reward_people = ScriptRewardScreen;
    SailScreenHooks.show_medals = ScriptMedalScreen;
    SailScreenHooks.select_units = select_units_from_script;
    SailScreenHooks.to_lua = ScriptToLua;
    SailScreenHooks.i_am_server = ScriptIAmServer;
    SailScreenHooks.send_chat = ScriptSendChat;
    SailScreenHooks.load_colors = ScriptLoadColors;
    SailScreenHooks.cache_colors = ScriptCacheColors;
    SailScreenHooks.load_png_override = ScriptLoadPNGOverride;
    // sail/world: the objectives list travels in the map and saved-game stream.
    StateSectionHooks.mission_objectives.save = save_mission_objectives;
    StateSectionHooks.mission_objectives.load = load_mission_objectives_full;
    // session/control: the saved game: the bases, sight areas, attacks and corpses in its stream
    // with the path search's credit pool and the unit tick's start unit; the script's global data
    // as its input file; a changed script told in the game's box; a save by name loaded from the
    // profile's archive (or the folder of an older save).
    StateSectionHooks.bases = {save_bases, load_bases};
    StateSectionHooks.see_area = {save_see_area, load_see_area};
    StateSectionHooks.attacks = {save_attacks, load_attacks};
    StateSectionHooks.coldmeat = {save_coldmeat, load_coldmeat};
    SavedGameHooks.save_global_data = [](const std::string& file) {
        save_global_data(file, 0, false);
    };
    SavedGameHooks.GameDialog = [](const std::string& text) {
        GameDialog(platform::Utf8ToUtf16(text), AnswerOk.get());
    };
    // session/orders: the replay records what the order executor carries out and what the
    // scripts re-seed; while one plays the queue takes no other orders and the scripts keep the
    // streams as the replay has them; a closing session writes its recording, or ends playback.
    OrderHooks.AddReplayMessage = [](const std::string& m) { ReplaySystem.AddMessage(m, false); };
    OrderQueueHooks.ReplayPlaying = [] { return ReplayPlaying; };
    SailReplayPlaying = [] { return ReplayPlaying; };
    SailRecordRandoms = [] { ReplaySystem.AddRandoms(false); };
    SessionHooks.SaveReplay = [] { ReplaySystem.Save(); };
    SessionHooks.StopReplayPlaying = [] { ReplayPlaying = false; };
    SessionHooks.load_game = [](const std::string& name) {
        const std::string archive = GameSavesFolder() + name + ".qvp";
        if (platform::FileExists(archive))
            load_game_archive(archive);
        else
            load_game(name, false);
    };
    // units: a saved game's micro-logic values: the path-search credit and the unit pass's start.
    MicrologicHooks.get = micrologic_get;
    MicrologicHooks.set = micrologic_set;
    // session/control: a destroyed building's spawned humans stand near its hex.
    GameTickHooks.SpawnUnit = [](int32_t cls, int32_t side, int32_t nation, int32_t x, int32_t y) {
        SpawnUnit(cls, 1, x, nation, side, y);
    };
    // session/command and drawing: the mouse's rectangle, formation preview and cursor, drawn
    // after the animation layer's selection stage; the rectangle in colour -1.
    AnimLayerHooks.mouse_draw = mouse_draw;
    MouseInputHooks.DrawLine = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        draw_backup_line_(x0, y0, x1, y1, 0xFFFF);
    };
    MouseInputHooks.SetMouseCursor = SetMouseCursor;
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
    HintHooks.RunLua = [](const std::string& statement) {
        if (LUAScript) LUAScript->ToLua(statement);
    };
    // A clicked hint shows its whole text, and offers to look where it happened.
    HintHooks.ShowHint = ShowGameMessage;
    InfoPanelHooks.RunLua = [](const std::string& statement) {
        if (LUAScript) LUAScript->ToLua(statement);
    };
    // front: the command panel sends to the game's Lua, reads the clock, plays the interface
    // sounds, takes the keys of its shortcuts during play, and the selection shows a factory's
    // part lists.
    CommPanelHooks.RunLua = [](const std::string& statement) {
        if (LUAScript) LUAScript->ToLua(statement);
    };
    CommPanelHooks.Clock = [] { return platform::GetTickCount(); };
    CommPanelHooks.PlaySound = PlayEffect;
    CommandPanelShortcutHook = [](uint32_t key) {
        return ButtonMenu && key <= 0xFFFF && ButtonMenu->TestShortcuts(uint16_t(key));
    };
    SelectionHooks.obnov_seznamy = obnov_seznamy;
    // front: the start flows: the menus' maps, saved games and campaign missions load behind
    // the scripts' loading screen, whose phases the session reports; the scripts' map change.
    SetLoadingPhase = LoadingPhase;
    GameLoopHooks.LeaveGameHook = LeaveGameHook_4;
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
    // net: the start-up and closing steps, joining and diplomacy orders.
    NetModuleInitialization();
    // net: in a multiplayer game the player's orders go to the host, and each tick takes the
    // host's.
    OrderQueueHooks.MultiMsgAdd = MultiAddMsgHook;
    UnitSimHooks.MultiGetMsg = MultiGetMsgHook;
}

} // namespace kelm
