// The game's start flows and the loading screen; see start_flows.h.
#include "front/start_flows.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/sound/sound_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/global_init.h"
#include "core/startup/kelm_init.h"
#include "core/text/lang_texts.h"
#include "core/text/unicode_string_list.h"
#include "core/text/wide_string.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/minimap.h"
#include "front/campaign_screen.h"
#include "front/fake_forms.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "front/mission_result.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "net/diplomacy.h"
#include "pictures/change_list.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "sail/world/objectives.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/sync_log.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "session/multi_def.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/game_music.h"

#include <algorithm>
#include <exception>

namespace kelm {

// Starts every kind of game, from a single mission to a restart, through one sequence of steps.
// RunMap and ChangeMap pass the kind to GenericLoad, whose flows each give run_flow a loading
// screen and a loader; between the two the old engine is closed and a new one set up. The loading
// screen has no drawing of its own here: TLoadingForm sends picture, texts and progress to the
// interface's Lua. Much passes through globals such as mission_name, akt_camp and
// VideoCurrentAnswer, so their values at the start of a flow matter. An exception in any step ends
// up in report_failed_load, which returns to the menus.
std::unique_ptr<TLoadingForm> LoadingForm;
std::array<std::u16string, 3> MissionBriefing;
// A folder with its closing backslash, where Show looks for the mission's own picture. GenericLoad
// fills it, and Show does when it is empty.
std::string next_mission_name;

int32_t GetSideID();

namespace {

// Relative to "Interface\", which LoadImageName adds only for its search in the archives.
constexpr const char* kDefaultLoadImage = "LoadImgs\\1024\\Am01_cont.tga";
constexpr int32_t kTextMissionName = 417, kTextCoordinates = 418;
constexpr int32_t kPhaseStart = 0, kPhaseEngine = 420;
#ifndef KELM_EDITOR_BUILD
constexpr int32_t kPhaseGround = 436;
#endif

// Made at first use and kept for later loads.
TLoadingForm& loading() {
    if (!LoadingForm) LoadingForm = std::make_unique<TLoadingForm>();
    return *LoadingForm;
}

// Paths go into Lua calls with forward slashes.
std::string slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Finds the mission number from the save's next mission, else from the mission's name, else takes
// "01". A given file overrides the picture and header key made from that number.
void set_start_campaign_loading_screen(const tcampsave* save, int32_t answer,
                                       const std::string* file, const std::string* mission,
                                       bool continuation) {
    Multiplayer = false;
    std::string number = "01";
    if (save) {
        // An answer of 0 counts as 1. If the next mission is outside the campaign's list, the
        // number stays "01".
        const int32_t next = GetNextMissionNum(*save, answer == 0 ? 1 : answer);
        if (next >= 0 && next < static_cast<int32_t>(campaign.missions.size()))
            number = campaign.missions[static_cast<size_t>(next)].map;
    } else if (mission) {
        number = ExtractMissionNumber(*mission);
    }
    // With akt_camp "Am" and number "01", a continuation gives the picture "Am01_cont" and the
    // header key "__Am\01_cont".
    std::string picture = akt_camp + number;
    std::string key = "__" + akt_camp + "\\" + number;
    if (continuation) {
        picture += "_cont";
        key += "_cont";
    }
    if (file) {
        key = *file;
        std::string p = *file;
        // The same picture name taken from a path: "__Am\01_cont" loses its backslash and then its
        // first two characters, which leaves "Am01_cont". A name of two characters or fewer gives
        // no picture.
        p.erase(std::remove(p.begin(), p.end(), '\\'), p.end());
        picture = p.size() > 2 ? p.substr(2) : std::string();
    }
    const TMissionHeader h = GetMissionHeader(key);
    loading().LStr = picture;
    // A side set by the campaign wins over the one read from the picture's name. It is set before
    // SetTexty and Show, which both pass GetSideID() to the interface.
    InterfSide = campaign.side >= 0 ? campaign.side : InterfaceSideOfPicture(picture);
    loading().SetTexty(h.name, h.coordinates, h.briefing);
    CurrentMissionName = h.name;
    loading().Show();
}

void set_load_campaign_loading_screen(const std::string& name) {
    const std::optional<std::vector<std::string>> words = read_save_description(name);
    // A save without a description gives an empty header, and the screen falls back to the first
    // mission. A description without its end word throws here, before run_flow closes the old
    // session.
    const TSaveHeader h = words ? ReadSaveHeader(*words) : TSaveHeader{};
    // The campaign name comes from the save, so it has to pass safe_mission_path before it is used
    // to read a campaign; one that is already current is not read again.
    if (!h.campaign.empty() && h.campaign != akt_camp && safe_mission_path(h.campaign))
        read_campaign(h.campaign);
    // Saves name the campaign file with or without its extension; the name with ".txt" is tried
    // first.
    const tcampsave* save =
        h.camp_save.empty() ? nullptr : get_camp_save_by_fname(h.camp_save + ".txt");
    if (!save && !h.camp_save.empty()) save = get_camp_save_by_fname(h.camp_save);
    const bool continuation = contains(h.mission, "_cont");
    set_start_campaign_loading_screen(save, h.answer, h.mission.empty() ? nullptr : &h.mission,
                                      h.mission.empty() ? nullptr : &h.mission, continuation);
}

void set_generic_loading_screen(const std::string& file) {
    Multiplayer = false;
    // The empty picture name makes LoadImageName use the default picture, unless the mission
    // folder has its own.
    loading().LStr.clear();
    loading().SetTexty(u"", u"", u"");
    CurrentMissionName = GetCurrentMissionName(file);
    loading().Show();
}

void set_multiplayer_loading_screen(const std::string& mapPath) {
    Multiplayer = true;
    std::string folder = mapPath;
    // Without its closing backslashes the folder can serve as a file name: "Map\" gives
    // "multiplayer\Map", to which LoadImageName adds ".tga".
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    loading().LStr = "multiplayer\\" + folder;
    loading().SetTexty(u"", u"", u"");
    CurrentMissionName = GetCurrentMissionName(mapPath);
    loading().Show();
}

// Takes down the previous game and leaves a fresh engine and session for the loader. Steps that
// need globals of the old game must run before it or keep copies, as Restart does.
void BeforeGenericLoad() {
    ClearSAILLog();
    // A muted music does not keep a track a script started by name.
    if (VolumeMusic <= -5000 && music_class == 5) music_class = 0;
    LoadingPhase(kPhaseStart);
    // The units of a previous game refer to the rules' tables: they go before the rules do.
    close_session();
    if (WasGameInit) {
        CloseGameEngine();
        // Cleared right after the close and set only after InitGameEngine returns, so if that
        // throws, the next load does not close an engine that was never ready.
        WasGameInit = false;
    }
    LoadingPhase(kPhaseEngine);
    chlist_init(mvr.dx, mvr.dy);
    InitGameEngine();
    WasGameInit = true;
    // The mask keeps 31 bits, so the seed is never negative: 0x80000005 becomes 5.
    const int32_t seed = static_cast<int32_t>(platform::GetTickCount() & 0x7fffffff);
    DebugLog(LOG_ENGINE, "Single game seed " + std::to_string(seed));
    prepare_session(seed);
    InitDebriefing();
    if (GameScreen) {
        // The screen outlives a game, so its first-tick and first-draw marks have to be set again
        // for each one.
        GameScreen->FirstGameTick = true;
        GameScreen->FirstDrawTick = true;
    }
    Multiplayer = false;
}

// Needs the loaded session: the side comes from the player's nation or the mission, and the map
// decides whether the ground must be drawn.
void AfterGenericLoad() {
    int32_t side = 1;
    if (Multiplayer) {
        // Clamped to 0 to 9 before it indexes the colours.
        const int32_t own = std::clamp(MultiDef.YourColor, 0, 9);
        side = InterfaceSideOfNation(MultiDef.Colors[static_cast<size_t>(own)].Nation);
    } else {
        side = InterfaceSideOfNation(mission_campaign);
        // As on the loading screen, a side set by the campaign goes before the nation's.
        if (campaign.side >= 0) side = campaign.side;
    }
    if (GameScreen) GameScreen->SetSide(side);
    reset_minimap32();
#ifndef KELM_EDITOR_BUILD
    // The editor draws the ground in its own views.
    if (ground_need_render()) {
        LoadingPhase(kPhaseGround);
        ground_create_image256();
        ground_set_image_mode(true);
        draw_repaint();
    }
#endif
    // A mission_name of "__Am\01" is passed as "/__Am/01/", quoted as a Lua string.
    RunInInterfaceLua("FROMQV_MAP_START(" +
                      TLUA::SafeAnsiString(slashes("\\" + mission_name + "\\")) + ");");
    Diplomacy.Clear();
    // The debriefing's first interval starts with the game (a saved game's lists included).
    LogDebriefing(true);
    loading().Hide();
}

// One flow: the loading screen, the engine afresh, the session's load, the finish.
template <class Screen, class Load> void run_flow(Screen&& screen, Load&& load) {
    // Comes first because it still reads the old game's globals, and because the phases that
    // follow report to it.
    screen();
    BeforeGenericLoad();
    load();
    AfterGenericLoad();
}

void StartSingleGame(const std::string& file) {
    // Nine characters, the length of "_skirmish"; the case of the folder's name does not matter.
    std::string prefix = file.substr(0, 9);
    skirmish = platform::AsciiLower(prefix) == "_skirmish";
    run_flow(
        [&] {
            // Campaign data carried over from the mission before means this map continues a
            // campaign, so it gets the campaign screen, with its picture and header taken from the
            // file.
            if (tmp_global_data_saved && !carried_campaign_save.empty()) {
                const tcampsave* save = get_camp_save_by_fname(carried_campaign_save + ".txt");
                set_start_campaign_loading_screen(save, current_answer, &file, nullptr, true);
            } else {
                set_generic_loading_screen(file);
            }
        },
        [&] { LoadGame(file); });
}

void StartMultiGame() {
    run_flow([] { set_multiplayer_loading_screen(MultiDef.MapName); },
             [] {
                 // Set again because BeforeGenericLoad has cleared it; AfterGenericLoad and Hide
                 // depend on it.
                 Multiplayer = true;
                 StartMultiplayerGame();
             });
}

void StartSavedGame(const std::string& name) {
    run_flow([&] { set_load_campaign_loading_screen(name); }, [&] { LoadSavedGame(name); });
}

// The screen and the loader both go by VideoCurrentAnswer, so it must hold the answer before the
// flow starts and stay the same until the load.
void StartSavedCampaign(const std::string& name, bool forced) {
    run_flow(
        [&] {
            set_start_campaign_loading_screen(get_camp_save_by_fname(name), VideoCurrentAnswer,
                                              nullptr, nullptr, false);
        },
        [&] { LoadSavedCampaign(name, VideoCurrentAnswer, forced); });
}

void Restart() {
    // The engine's restart must not lose what the restart starts again.
    const std::string mission = mission_name, save = current_camp_save;
    const int32_t answer = current_answer;
    run_flow(
        [&] {
            // A mission without a campaign save, or whose save is not found, gets the plain screen
            // under its own name.
            const tcampsave* s = save.empty() ? nullptr : get_camp_save_by_fname(save + ".txt");
            if (s)
                set_start_campaign_loading_screen(s, answer, nullptr, nullptr, false);
            else
                set_generic_loading_screen(mission);
        },
        [&] {
            // Put back after BeforeGenericLoad and just before DoRestart, which takes no
            // arguments.
            mission_name = mission;
            current_camp_save = save;
            current_answer = answer;
            DoRestart();
        });
}

void QuickRestart() {
    const std::string mission = mission_name;
    // The save "___tmp" supplies the loading screen's campaign and mission, as for a saved game.
    run_flow([] { set_load_campaign_loading_screen("___tmp"); },
             [&] {
                 mission_name = mission;
                 DoQuickRestart();
             });
}

void GenericLoad(TChangeMap kind, const std::string& file) {
    next_mission_name = "Missions\\" + file + "\\";
    // A restart gets no file to build the folder from; left empty, the name is built by Show from
    // mission_name.
    if (kind == TChangeMap::cm_restart || kind == TChangeMap::cm_quick_restart)
        next_mission_name.clear();
    switch (kind) {
    case TChangeMap::cm_start_single:
        StartSingleGame(file);
        break;
    case TChangeMap::cm_start_multi:
        StartMultiGame();
        break;
    case TChangeMap::cm_load_campaign:
        StartSavedCampaign(file, false);
        break;
    case TChangeMap::cm_load_saved:
        StartSavedGame(file);
        break;
    case TChangeMap::cm_restart:
        Restart();
        break;
    case TChangeMap::cm_quick_restart:
        QuickRestart();
        break;
    }
}

// A failed load: reported in its words, the loading screen gone, the menus back.
bool report_failed_load(const std::string& file, const std::exception& e) {
    DebugLog(LOG_DX, "Cannot start " + file + ": " + e.what());
    // The loading screen ends before the message appears, and the menu comes back only after the
    // game is closed and its screen hidden.
    RunInInterfaceLua("FROMQV_LOADINGEND();");
    platform::MessageBox(e.what(), "Kelmfront", platform::MB_OK);
    // The load may have failed before there was a map, or ChangeMap may have closed the game
    // already.
    if (map) CloseGame();
    GameRunning = false;
    if (GameScreen) GameScreen->Hide();
    LeaveGameHook_4();
    return false;
}

} // namespace

void TLoadingForm::Show() {
    // The menu music is barred and playing sounds are stopped before the interface changes, so
    // nothing from the menus sounds on through the load.
    DisableMenuMusic = true;
    if (Sound) Sound->StopAll();
    RunInInterfaceLua("FROMQV_CHANGEINTERFACE(" + std::to_string(GetSideID()) + ")");
    if (next_mission_name.empty()) next_mission_name = "Missions\\" + mission_name + "\\";
    const std::string image = LoadImageName(LStr, next_mission_name);
    // The name comes from a mission or a save: quoted, never Lua code.
    RunInInterfaceLua("FROMQV_SETLOADIMAGE(" + TLUA::SafeAnsiString(slashes(image)) + ")");
}

void TLoadingForm::Hide() {
    // A multiplayer game skips the key-press form and goes straight on.
    if (!Multiplayer)
        RunScriptForm(true, [](int32_t id) {
            return "FROMQV_LOADING_PRESSKEY(" + std::to_string(id) + ");";
        });
    RunInInterfaceLua("FROMQV_SETSPEED(7," + std::to_string(current_speed) + ")");
    RunInInterfaceLua("FROMQV_LOADINGEND();");
}

void TLoadingForm::SetTexty(const std::u16string& name, const std::u16string& coordinates,
                            const std::u16string& briefing) {
    RunInInterfaceLua("FROMQV_SETLOADINGTEXT(" + std::to_string(GetSideID()) + "," +
                      SafeString_UTF8(name) + "," + SafeString_UTF8(coordinates) + "," +
                      SafeString_UTF8(briefing) + ")");
    SingleDebriefCampCaption = name;
    // Without a name only the first entry is cleared; the other two keep their texts, so an empty
    // first entry is the sign that there is no briefing.
    if (name.empty()) {
        MissionBriefing[0].clear();
        return;
    }
    MissionBriefing[0] = LangGetString(kTextMissionName) + u": " + name;
    MissionBriefing[1] = LangGetString(kTextCoordinates) + u": " + coordinates;
    MissionBriefing[2] = briefing;
}

// The load goes on in the same call, so the screen is updated here for the new phase to show.
void LoadingPhase(int32_t phase) {
    RunInInterfaceLua("FROMQV_SETLOADINGPHASE(" + std::to_string(phase) + ")");
    UpdateStaticScreen();
}

// The mission's own "LoadImg.tga" wins, then the named picture, then the default; with none of
// them in the archives the result is empty. The custom picture carries the mark "%custom%" and its
// full path, the others a path below "Interface\".
std::string LoadImageName(const std::string& picture, const std::string& missionFolder) {
    const std::string file =
        picture.empty() ? std::string(kDefaultLoadImage) : "LoadImgs\\1024\\" + picture + ".tga";
    std::string image;
    if (DoesGamePakFileExist("Interface\\" + file))
        image = file;
    else if (DoesGamePakFileExist(std::string("Interface\\") + kDefaultLoadImage))
        image = kDefaultLoadImage;
    if (!missionFolder.empty() && DoesGamePakFileExist(missionFolder + "LoadImg.tga"))
        image = "%custom%" + missionFolder + "LoadImg.tga";
    return image;
}

TMissionHeader GetMissionHeader(const std::vector<std::u16string>& headers,
                                const std::string& key) {
    const std::u16string k = AnsiToWide(key);
    for (size_t i = 0; i < headers.size(); ++i) {
        if (headers[i] != k) continue;
        auto line = [&](size_t d) { return i + d < headers.size() ? headers[i + d] : u""; };
        return {line(1), line(5), line(3)};
    }
    return {};
}

TMissionHeader GetMissionHeader(const std::string& key) {
    TUnicodeStringList list;
    list.LoadFromFile(GamePakLocalize("Campaigns\\Headers.wri"));
    std::vector<std::u16string> lines;
    // A negative count would turn into a huge size, hence the lower bound of 0.
    lines.reserve(static_cast<size_t>(std::max(list.Count(), 0)));
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Strings(i));
    return GetMissionHeader(lines, key);
}

// Maps without a header entry are looked up by the part after the first backslash, or by the whole
// name if it has none.
std::u16string GetCurrentMissionName(const std::string& file) {
    std::u16string name = GetMissionHeader(file).name;
    if (!name.empty()) return name;
    const size_t slash = file.find('\\');
    return Get_MultiDesc(slash == std::string::npos ? file : file.substr(slash + 1));
}

// "__Am\03_cont" gives "03_cont", and cutting the 5 characters of "_cont" leaves "03". A name
// without a backslash counts as the first mission.
std::string ExtractMissionNumber(const std::string& mission) {
    const size_t slash = mission.find('\\');
    if (slash == std::string::npos) return "01";
    std::string rest = mission.substr(slash + 1);
    if (contains(mission, "_cont") && rest.size() >= 5) rest.resize(rest.size() - 5);
    return rest;
}

// The numbers 2 and 3 change places between nations and interface sides; every other nation gets
// side 1.
int32_t InterfaceSideOfNation(int32_t nation) {
    return nation == 2 ? 3 : nation == 3 ? 2 : 1;
}

// Goes by the first two letters in either case; an unknown code or an empty name gives side 1.
int32_t InterfaceSideOfPicture(const std::string& picture) {
    const std::string code = platform::AsciiUpper(picture.substr(0, 2));
    if (code == "RU" || code == "X1") return 2;
    if (code == "AR" || code == "X2") return 3;
    return 1;
}

// The words CAMPAIGN, Am, s1, ANSWER, 2, END_OF_SAVE give campaign "Am", camp_save "s1" and answer
// 2. Other words are passed over, and reaching the end of the list without END_OF_SAVE is an
// error.
TSaveHeader ReadSaveHeader(const std::vector<std::string>& words) {
    TSaveHeader h;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "END_OF_SAVE") return h;
        // Moves the loop on past the value, so a value spelled like a keyword is not read as one.
        auto next = [&]() -> std::string { return i + 1 < words.size() ? words[++i] : ""; };
        if (w == "CAMPAIGN") {
            h.campaign = next();
            h.camp_save = next();
        } else if (w == "ANSWER") {
            const std::string a = next();
            char* end = nullptr;
            const long v = std::strtol(a.c_str(), &end, 10);
            // Only 1 to 4 are accepted: "3" gives 3, while "7", "0" and text that is not a number
            // give 1.
            h.answer = end != a.c_str() && v > 0 && v <= 4 ? static_cast<int32_t>(v) : 1;
        } else if (w == "MISSION") {
            h.mission = next();
        }
    }
    throw Exception("Save corrupted!");
}

bool RunMap(TChangeMap kind, const std::string& file) {
    try {
        GenericLoad(kind, file);
    } catch (const std::exception& e) {
        return report_failed_load(file, e);
    }
    // Reached only after a complete load, and outside the try, so an error of the game screen is
    // not reported as a failed load.
    StartGameScreen();
    return true;
}

void LeaveGameHook_4() {
    RunInInterfaceLua("FROMQV_BACKTOMENU();");
}

bool ChangeMap(TChangeMap kind, const std::string& file) {
    // The running game is stopped and then closed before the new load begins, so a load that fails
    // leads to the menus and not back to the old map.
    if (GameTickHooks.stop_game) GameTickHooks.stop_game();
    CloseGame();
    try {
        GenericLoad(kind, file);
    } catch (const std::exception& e) {
        return report_failed_load(file, e);
    }
    // A game timer the stop held (the editor's test play) runs again for the new map.
    if (GameTickHooks.run_game) GameTickHooks.run_game();
    StartGameScreen();
    return true;
}

bool StartCampaignMission(const std::string& file, int32_t answer) {
    // Must be set before RunMap, since StartSavedCampaign takes the answer from this global.
    VideoCurrentAnswer = answer;
    return RunMap(TChangeMap::cm_load_campaign, file);
}

} // namespace kelm
