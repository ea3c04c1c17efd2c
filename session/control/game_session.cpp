// Game session control: the session's share of the engine, session start and end (missions,
// saved games, campaign saves, multiplayer maps), restarts, options, the multiplayer definition's
// dump, and spawning.
#include "session/control/game_session.h"

#include "core/archive/active_folders.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/reg_tree.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "map/creation_checks.h"
#include "map/creation_hooks.h"
#include "map/hex_map.h"
#include "map/terrain_preparation.h"
#include "map/unit_creators.h"
#include "map/view_rect.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "platform/clock.h"
#include "rules/contacts.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/random_streams.h"
#include "rules/unit_create.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "sail/world/objectives.h"
#include "session/control/game_engine.h"
#include "session/control/saved_game.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/mission/unit_records.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <cstdio>

namespace kelm {

// Takes a game from its start to its close. StartSingleGame, StartSavedGame and StartCampaignGame
// empty the old session, restart the engine, prepare a seeded session and pass on to a loader. The
// loaders reset the per-game state with InitBefore, bring in the map and go through InitGame,
// which sets GameRunning; CloseGame takes it all down again. The file names and the answer kept
// here tell InitGame which global data to read and let DoRestart load the same game again. What
// lies above the session is reached through SessionHooks.
std::string current_input, current_output;
// LoadSavedCampaign stores the answer here, counted from 1, so that DoRestart leads to the same
// next mission.
int32_t current_answer = 0;
int32_t mission_subcampaign = 0;
// Empty means that no campaign is being played. InitBefore clears it, so a loader sets it only
// after that call.
std::string current_camp_save;

namespace {

void call_if_set(const std::function<void()>& f) {
    if (f) f();
}

// The side indexes all four arrays without a check, so callers keep it within 0 to 9.
void set_side_modes(int32_t side, bool hold, bool wounded, bool noncombat, bool vehicles) {
    const auto s = static_cast<size_t>(side);
    HoldFreeMode[s] = hold;
    RunAwayWoundedMode[s] = wounded;
    RunAwayNonCombatMode[s] = noncombat;
    RunAwayVehiclesMode[s] = vehicles;
}

// The mission read into the fresh session.
void read_mission(const std::string& mission) {
    // A hook replaces the standard loader entirely; the two are never both run.
    if (SessionHooks.load_mission)
        SessionHooks.load_mission(mission);
    else
        load_mission(mission, true);
    // Set after the read, so a load that throws leaves the former name in place.
    mission_name = mission;
}

// A read mission started: the tick and its context reset, the game started, the editor told.
void start_loaded_mission() {
    // The tick returns to 0 before InitGame, because InitGame starts the replay or the recording.
    reset_tick_and_context();
    TickClearedAfterLoad();
    InitGame();
    call_if_set(SessionHooks.EdOpenGame);
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_Preparing);
    // The loaders raise this flag before they touch the old session; it drops only when the new
    // game is ready.
    TickWillBeCleared = false;
}

} // namespace

void load_map_ground_image(const std::string& file) {
    grsec_load("groundbi\\" + file);
}

// Appends to the list in slot order, without clearing it first; empty slots and animations without
// a base file are left out.
void list_ground_anims(std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>>& list) {
    for (int32_t slot = 0; slot < MaxGroundAnims; ++slot)
        if (const tanimground* a = animground[size_t(slot)].get(); a && !a->basefile.empty())
            list.emplace_back(slot, a->basefile, a->base_x, a->base_y);
}

bool playing_campaign() {
    return !current_camp_save.empty();
}

std::optional<TCampSaveView> camp_save_view(const std::string& file) {
    const tcampsave* save = get_camp_save_by_fname(file);
    if (!save) return std::nullopt;
    // A save without a predecessor is the first of its campaign. Its mission number indexes the
    // loaded campaign, so that campaign must be the one the save belongs to.
    return TCampSaveView{save->fname, save->prev == nullptr,
                         campaign.missions[static_cast<size_t>(save->mission)].nnext};
}

TCampMissionView next_camp_mission(const std::string& file, int32_t answer) {
    const tcampsave* save = get_camp_save_by_fname(file);
    const int32_t next = save ? GetNextMissionNum(*save, answer) : -1;
    // A save that isn't found and an answer that leads nowhere both end in an empty view.
    if (next < 0) return TCampMissionView{};
    const tcampmission& m = campaign.missions[static_cast<size_t>(next)];
    return TCampMissionView{m.map, m.subcamp};
}

void InitSessionView() {
    mvr.x = mvr.y = 0;
    mvr.dx = mvr.dy = mvr.idx = mvr.idy = 100;
    mvr.zoom = 1;
}

// The starting state of all ten sides: hold on, the three run-away modes off. SetGameOptions
// overwrites it later for the sides it handles.
void InitSideModes() {
    for (int32_t side = 0; side <= 9; ++side)
        set_side_modes(side, true, false, false, false);
}

// InitGameEngine takes the same three steps among its own, so a step added here may be needed
// there too.
void InitSessionEngine() {
    msg_init();
    InitSessionView();
    InitSideModes();
}

// Must run before a loader sets the campaign save or the input and output names, since it clears
// them. It leaves tmp_global_data_saved alone, because LoadGame still has to read it.
void InitBefore() {
    init_side_fog();
    init_techs();
    init_attitudes();
    init_specs();
    init_kontakt();
    current_camp_save.clear();
    current_input.clear();
    current_output.clear();
    center_on_x = center_on_y = -1;
    center_on_unit = 0;
    end_of_mission = 0;
    end_the_mission_allowed = false;
    sejvovano = false;
    call_if_set(SessionHooks.reset_for_load);
    call_if_set(SessionHooks.PrepareToRun);
}

void reset_tick_and_context() {
    tick = 0;
    init_kontakt();
    // The shades below 0 draw from the part of the grass palette that explosions blacken.
    zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel();
    // Units are numbered from 1, and a number may have no unit.
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]) u->macro = 0;
    // The music of the campaign's nation: the campaign names it, or the first three campaigns
    // are the three nations'; other missions play every nation's tracks.
    if (SessionHooks.set_music_nation) {
        // With campaign.music at -1, mission_campaign 2 gives nation 2, while 5 gives 0, every
        // nation's tracks. A campaign.music of 0 is a choice as well and wins over
        // mission_campaign.
        int32_t nation = 0;
        if (campaign.music >= 0)
            nation = campaign.music;
        else if (mission_campaign >= 1 && mission_campaign <= 3)
            nation = mission_campaign;
        SessionHooks.set_music_nation(nation);
    }
}

void TickClearedAfterLoad() {
    call_if_set(SessionHooks.clear_effects);
}

void InitGame() {
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_Initializing_Game);
    call_if_set(SessionHooks.draw_initmap);
    // A change of map the previous game asked for is done, and its carried data read below.
    change_map_request.clear();
    // LoadGame has read this flag by now; left set, it would make the next load take the carried
    // data again.
    tmp_global_data_saved = false;
    NormalizeMvrXY();
    msg_init();
    end_of_mission = 0;
    ActiveUnit = nullptr;
    init_mikro();
    // The old data is cleared before the files are read, or it would mix with the new.
    call_if_set(SessionHooks.clear_global_data);
    if (SessionHooks.load_global_data) {
        // The input file goes in as number 0 and, in a campaign, the campaign's start file as
        // number 1. For a campaign's first save both are the same Start.txt.
        if (!current_input.empty()) SessionHooks.load_global_data(0, current_input);
        if (!current_camp_save.empty())
            SessionHooks.load_global_data(1, "Campaigns\\" + akt_camp + "\\Start.txt");
    }
    call_if_set(SessionHooks.start_game_sound);
    // A replay plays from here, or this session is recorded.
    StartReplayOfSession(mission_name);
    // Comes last: SetGameOptions does nothing until this is set.
    GameRunning = true;
}

void CloseGame() {
    // Without a map there is no game to close, so a second call has no effect.
    if (!map) return;
    // The scripts hear of the end while the map and its units still exist; close_session comes
    // further down.
    run_lua("FROMQV_MAP_END();");
    run_lua("FROMQV_WEATHER_SET(0,0,true);");
    // A replay being played is stopped; otherwise the recording of this game is saved. Both happen
    // before the session is emptied.
    if (OrderQueueHooks.ReplayPlaying && OrderQueueHooks.ReplayPlaying())
        call_if_set(SessionHooks.StopReplayPlaying);
    else
        call_if_set(SessionHooks.SaveReplay);
    GameRunning = false;
    call_if_set(SessionHooks.free_game);
    call_if_set(SessionHooks.clear_global_data);
    close_session();
    msg_init();
    call_if_set(SessionHooks.UICloseGame);
    call_if_set(SessionHooks.EdCloseGame);
}

void LoadGame(const std::string& mission) {
    // Stays set through the whole load, until start_loaded_mission clears it.
    TickWillBeCleared = true;
    // A restart is a new load: what the previous game left goes first.
    if (map) close_session();
    InitBefore();
    read_mission(mission);
    // Carried data takes precedence over the working input and output files. In this case
    // current_output stays empty, as InitBefore left it.
    if (tmp_global_data_saved) {
        // A script's change of map carried the global data over, and the campaign save that was
        // open, so that the new map goes on with them.
        current_input = ProfilesPath + Utf16ToUtf8(Profile()) + "\\TempSaves\\tmp.txt";
        if (!carried_campaign_save.empty() && SessionHooks.camp_save) {
            // The carried name has no extension, while the lookup wants one. If the save isn't
            // found, the map goes on outside a campaign.
            if (const std::optional<TCampSaveView> save =
                    SessionHooks.camp_save(carried_campaign_save + ".txt")) {
                current_camp_save = save->fname;
                if (SessionHooks.next_mission)
                    mission_subcampaign = SessionHooks.next_mission(save->fname, 1).subcamp;
            }
        }
    } else if (use_working_input_output) {
        // For mission "Foo" and an input file "in" this gives "Missions\Foo\in.txt".
        current_input = "Missions\\" + mission + "\\" + mission_input_file + ".txt";
        current_output = "Missions\\" + mission + "\\" + mission_output_file + ".txt";
    }
    start_loaded_mission();
}

void StartSingleGame(const std::string& mission) {
    // The units of a previous game refer to the rules' tables: they go before the rules do.
    close_session();
    // Set before the engine restarts, because the rules are chosen by it.
    Multiplayer = false;
    RestartGameEngine();
    // The mask keeps the seed within 31 bits and so never negative: a clock of 0x80000005 gives 5.
    const int32_t seed = static_cast<int32_t>(platform::GetTickCount() & 0x7fffffff);
    DebugLog(LOG_ENGINE, "Single game seed " + std::to_string(seed));
    // Has to follow the restart, since closing a running engine closes the session as well.
    prepare_session(seed);
    LoadGame(mission);
}

void StartSavedGame(const std::string& save) {
    close_session();
    Multiplayer = false;
    RestartGameEngine();
    prepare_session(static_cast<int32_t>(platform::GetTickCount() & 0x7fffffff));
    LoadSavedGame(save);
}

void StartCampaignGame(const std::string& file, int32_t answer) {
    close_session();
    Multiplayer = false;
    RestartGameEngine();
    prepare_session(static_cast<int32_t>(platform::GetTickCount() & 0x7fffffff));
    // Not forced, so the answer given here is the one used, brought into range first.
    LoadSavedCampaign(file, answer, false);
}

void RunGameTick() {
    // A replay's re-seedings too long for the order queue are carried out whole at their tick.
    ReplaySystem.PlayDue(tick);
    DoGameTick();
}

void RunDrawTick() {
    DoDrawTick();
}

void LoadSavedGame(const std::string& save) {
    // A save's archive that the load left linked goes once the game has started from it.
    struct TUnlink {
        // The destructor runs on every way out, also when the load throws.
        ~TUnlink() { unlink_loaded_save(); }
    } unlink;
    InitBefore();
    // Only the hook can read a save. No reset_tick_and_context follows, as it would put the tick
    // back to 0 after the load.
    if (SessionHooks.load_game) SessionHooks.load_game(save);
    // The quick save and the save made when quitting are the game's, not the player's.
    if (save != "___tmp" && save != "___interrupt") sejvovano = true;
    InitGame();
    // The sides' behaviour modes are the profile's options, which a new game applies in its first
    // ticks and a saved game does not hold.
    SetGameOptions();
    // Told only after InitGame, as in start_loaded_mission.
    call_if_set(SessionHooks.EdOpenGame);
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_Preparing);
}

// Opens the mission that follows a campaign save. With forced set, the answer passed in is ignored
// and current_answer is used as it stands.
void LoadSavedCampaign(const std::string& file, int32_t answer, bool forced) {
    TickWillBeCleared = true;
    // The first two characters of a save's file name are its campaign. With akt_camp "01",
    // "0105.txt" keeps the loaded campaign, while "0203.txt" switches to "02" and reads it.
    if (akt_camp.empty() || file.compare(0, akt_camp.size(), akt_camp) != 0) {
        akt_camp = file.substr(0, 2);
        if (SessionHooks.read_campaign) SessionHooks.read_campaign(akt_camp);
    }
    const std::optional<TCampSaveView> save =
        SessionHooks.camp_save ? SessionHooks.camp_save(file) : std::nullopt;
    // Checked before the running session is closed, so a missing save leaves that session in
    // place; the flag raised above is taken back before the throw.
    if (!save) {
        TickWillBeCleared = false;
        throw Exception("Campaign save not found: " + file);
    }
    if (map) close_session();
    InitBefore();
    current_camp_save = save->fname;
    // The first save has no results of an earlier mission behind it and starts from the campaign's
    // own file; a later one reads the file kept with it in the profile.
    if (save->first)
        current_input = "Campaigns\\" + akt_camp + "\\Start.txt";
    else
        current_input =
            ProfilesPath + Utf16ToUtf8(Profile()) + "\\CampaignSaves\\" + save->fname + ".txt";
    current_output.clear();
    // With three next missions, 5 becomes 3, 2 stays and 0 becomes 1. The inner limit keeps the
    // answer at 1 when the save lists none.
    if (!forced) current_answer = answer > 0 ? std::min(answer, std::max(save->next_count, 1)) : 1;
    const TCampMissionView next = SessionHooks.next_mission
                                      ? SessionHooks.next_mission(save->fname, current_answer)
                                      : TCampMissionView{};
    // Campaign "01" and map "abc" give "__01\abc", which also becomes mission_name.
    const std::string mission = "__" + akt_camp + "\\" + next.map;
    mission_subcampaign = next.subcamp;
    read_mission(mission);
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_Initializing_Game);
    start_loaded_mission();
}

void DoOpenCampaignFile(const std::string& name, int32_t answer) {
    // The extension is added into a new string, so name may refer to current_camp_save, which the
    // load clears.
    LoadSavedCampaign(name + ".txt", answer, false);
}

void DoRestart() {
    // A copy, since the load writes mission_name and the old value is compared below.
    const std::string name = mission_name;
    if (!current_camp_save.empty())
        DoOpenCampaignFile(current_camp_save, current_answer);
    else
        LoadGame(name);
    // The hint is given only when the restart led back to the same mission.
    if (mission_name == name && SessionHooks.CommonHint) SessionHooks.CommonHint(14);
}

void DoQuickRestart() {
    // Without a quick save nothing is loaded and only the hint appears.
    if (was_quicksaved) LoadSavedGame("___tmp");
    if (SessionHooks.CommonHint) SessionHooks.CommonHint(14);
}

// Needs Multiplayer already set, as StartMultiplayerEngine does, and a session prepared by the
// caller.
void StartMultiplayerGame() {
    chybnymultiplayercrc = nullptr;
    mcrc.reset();
    SyncLostCount = SyncLostChance = 0;
    DebugLogsDumped = false;
    SyncLostTick = -1;
    if (!Multiplayer) throw Exception("Tak se rozhodni, jestli to je nebo neni multiplayer");
    std::string name = MultiDef.MapName;
    // The added backslash makes a bare name a folder: "Foo" and "Foo\bar" both give "Foo", and
    // "A\B\c" gives "A\B".
    if (name.find('\\') == std::string::npos) name += '\\';
    const std::string folder = name.substr(0, name.rfind('\\'));
    LoadGame("_Multiplayer\\" + folder);
    DumpMultiDef();
    // Seeded after the load, so that however many random numbers the load drew, the game begins at
    // the start of the sequence.
    init_rand(static_cast<int32_t>(static_cast<uint32_t>(MultiDef.RndSeed)));
    ktery_hrac = MultiDef.YourColor;
}

void StartMultiplayerSession() {
    prepare_session(static_cast<int32_t>(static_cast<uint32_t>(MultiDef.RndSeed)));
    StartMultiplayerGame();
}

// Lists the definition as text, one string per line of the log. Colours and teams are counted from
// 1, so entry 0 of each isn't shown.
std::vector<std::string> MultiDefDump() {
    auto num = [](int32_t v) {
        // The longest value, -2147483648, takes 11 characters; with two spaces and the end mark it
        // needs 14.
        char text[16];
        std::snprintf(text, sizeof text, " %3d ", v);
        return std::string(text);
    };
    std::vector<std::string> lines;
    for (int32_t n = 1; n <= 9; ++n) {
        const TMultiDef::TColor& c = MultiDef.Colors[static_cast<size_t>(n)];
        std::string line = "MultiDef.Colors[" + num(n) + "]" + num(c.Nation) + num(c.Team) +
                           num(c.Position) + num(c.Handicap) + num(c.PlayerCount) + " Players: ";
        for (const int32_t p : c.Players)
            line += num(p);
        lines.push_back(std::move(line));
    }
    for (int32_t n = 1; n <= 9; ++n) {
        const TMultiDef::TTeam& t = MultiDef.Teams[static_cast<size_t>(n)];
        lines.push_back("SideCount: " + num(t.SideCount));
        std::string sides, colors;
        for (const int32_t v : t.Sides)
            sides += num(v);
        for (const int32_t v : t.Colors)
            colors += num(v);
        lines.push_back(std::move(sides));
        lines.push_back(std::move(colors));
    }
    lines.emplace_back("END OF DumpMultiDef");
    lines.emplace_back();
    lines.emplace_back("MultiMap.MapParams");
    std::string params;
    for (const int32_t v : MultiDef.MapParams)
        params += num(v);
    lines.push_back(std::move(params));
    return lines;
}

void DumpMultiDef() {
    // Returns before the lines are built, so the dump costs nothing with logs off.
    if (!LogsEnabled) return;
    for (const std::string& line : MultiDefDump())
        DebugLog(LOG_MULTI2, line);
}

void LoadGameOptions() {
    // The value used without GameOpt equals the default for a missing key, so both cases give the
    // same options; the two must be changed together.
    GameOptions.AutoMissionObjectives =
        GameOpt ? GameOpt->ReadBool("GO_AutoMissionObjectives", true) : true;
    GameOptions.PermanentStandGround =
        GameOpt ? GameOpt->ReadBool("GO_PermanentStandGround", true) : true;
    GameOptions.RunAwayWounded = GameOpt ? GameOpt->ReadBool("GO_RunAwayWounded", false) : false;
    GameOptions.RunAwayNonCombat = GameOpt ? GameOpt->ReadBool("GO_RunAwayNonCombat", true) : true;
    GameOptions.RunAwayVehicles = GameOpt ? GameOpt->ReadBool("GO_RunAwayVehicles", false) : false;
    LoadHintOptions();
}

void SaveGameOptions() {
    if (!GameOpt) return;
    GameOpt->WriteBool("GO_AutoMissionObjectives", GameOptions.AutoMissionObjectives);
    GameOpt->WriteBool("GO_PermanentStandGround", GameOptions.PermanentStandGround);
    GameOpt->WriteBool("GO_RunAwayWounded", GameOptions.RunAwayWounded);
    GameOpt->WriteBool("GO_RunAwayNonCombat", GameOptions.RunAwayNonCombat);
    GameOpt->WriteBool("GO_RunAwayVehicles", GameOptions.RunAwayVehicles);
}

void SetGameOptions() {
    // Called too early it has no effect, which is why LoadSavedGame calls it after InitGame.
    if (!GameRunning) return;
    if (!Multiplayer) {
        const TGameOptions& o = GameOptions;
        // With the hook set, the change goes through it and the arrays aren't written here;
        // without it, only the local player's side changes, if it is a valid one.
        if (SessionHooks.SetLocalModes)
            SessionHooks.SetLocalModes(o.PermanentStandGround, o.RunAwayWounded, o.RunAwayNonCombat,
                                       o.RunAwayVehicles);
        else if (ktery_hrac >= 0 && ktery_hrac <= 9)
            set_side_modes(ktery_hrac, o.PermanentStandGround, o.RunAwayWounded, o.RunAwayNonCombat,
                           o.RunAwayVehicles);
        return;
    }
    // In multiplayer the modes come from the shared definition instead of the local options. The
    // first listed player of a colour decides for its side: if players 0 and 3 both have colour 2,
    // the settings of player 0 count.
    for (int32_t side = 1; side <= 9; ++side) {
        const TMultiDef::TPlayer* first = nullptr;
        // The count is limited to 0 to 12 before it bounds the index into Players.
        for (int32_t p = 0; p < std::clamp(MultiDef.PlayerCount, 0, 12) && !first; ++p)
            if (MultiDef.Players[static_cast<size_t>(p)].Color == side)
                first = &MultiDef.Players[static_cast<size_t>(p)];
        // A side that nobody plays gets the same modes as InitSideModes gives.
        if (!first) {
            set_side_modes(side, true, false, false, false);
            continue;
        }
        set_side_modes(side, first->Settings[0] != 0, first->Settings[1] != 0,
                       first->Settings[2] != 0, first->Settings[3] != 0);
    }
}

void standard_SpawnUnit_parametres(thumancreate& r, int32_t side, int32_t nation, int32_t cls,
                                   int32_t level) {
    // Clears whatever the caller's record held, so that fields not named below have their
    // defaults.
    r = thumancreate{};
    r.unitcr.ncislo = 0; // the next free number
    r.unitcr.nplaced = true;
    // Takes one number from the creation stream; create_standard_SpawnUnit draws the place after
    // it, so changing the order changes where units appear.
    r.unitcr.sm = static_cast<uint8_t>(rand_create(6));
    r.unitcr.side = side;
    r.unitcr.nnat = static_cast<uint8_t>(nation);
    r.unitcr.nhp = 1000;
    r.nrandomseed = 0;
    r.njmeno.clear();
    r.npoh = 1;
    r.npov = static_cast<uint8_t>(cls);
    r.nattr = {0, 10, 10};
    // The spawn level is the human's level in every skill.
    for (size_t skill = 1; skill < r.nbsk.size(); ++skill)
        r.nbsk[skill] = level;
    r.herec = '@';
}

// Tries up to 100 places and returns null if none will do or no map is loaded. A negative radius
// means anywhere on the map.
TQVHuman* create_standard_SpawnUnit(int32_t x, int32_t y, int32_t radius, int32_t nation,
                                    int32_t side, int32_t level, int32_t cls) {
    if (!map) return nullptr;
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        thumancreate r;
        standard_SpawnUnit_parametres(r, side, nation, cls, level);
        if (radius < 0) {
            // The columns are those of row 0, whichever row is drawn; a place that doesn't suit is
            // refused by can_create_human below. The limit of 1 keeps the range from being empty.
            r.unitcr.x =
                map->hminx[0] + rand_create(std::max(1, map->hmaxx[0] - map->hminx[0] + 1));
            r.unitcr.y = map->hminy + rand_create(std::max(1, map->hmaxy - map->hminy + 1));
        } else {
            // With x 10 and radius 3 the column falls within 7 to 13; radius 0 gives exactly x.
            r.unitcr.x = x - radius + rand_create(2 * radius + 1);
            r.unitcr.y = y - radius + rand_create(2 * radius + 1);
        }
        // A refused place costs one attempt, and the next one draws a fresh record.
        if (!can_create_human(r)) continue;
        TQVHuman* h = create_human(r, false);
        if (!h) continue;
        // The hooks get a human that has already been created, ground first and parameters second.
        if (CreationHooks.slapni_na_travu) CreationHooks.slapni_na_travu(*h);
        if (UnitStateHooks.update_unit_parameters) UnitStateHooks.update_unit_parameters(*h);
        return h;
    }
    return nullptr;
}

// Mind the order of the arguments: nation and side stand between x and y. Each unit is of level 1
// and lands within 3 of the point on each axis; one that finds no place is left out, so fewer than
// count may appear.
void SpawnUnit(int32_t cls, int32_t count, int32_t x, int32_t nation, int32_t side, int32_t y) {
    for (int32_t i = 0; i < count; ++i)
        create_standard_SpawnUnit(x, y, 3, nation, side, 1, cls);
}

} // namespace kelm
