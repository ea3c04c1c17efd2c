// The menu scripts' options, music, cursor, credits and skirmish lists (see options_lua.h).
#include "front/options_lua.h"

#include "core/archive/file_loader.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/serr.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"
#include "core/text/string_list.h"
#include "drawing/frame_prepare.h"
#include "front/value_lua.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/ini_to_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "lua/menu_data.h"
#include "net/multi.h"
#include "platform/path.h"
#include "render/renderer.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "sound/game_music.h"

#include <algorithm>
#include <charconv>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Gives the menu scripts numbered access to the game options and fills their credits and skirmish
// lists from the game's archives. L_get and L_set share one numbering, 0 to 11, over global option
// variables, so a change shows at once in the next read. Some options go to eset.ini as soon as
// they are set, while L_settings_save saves the engine and game options on request. The list
// functions find their files through the archive layer and send the script one call per entry
// through RunInGameLua.
constexpr int32_t kSettingCount = 12;

std::vector<std::string> Lines(const std::vector<uint8_t>& Bytes) {
    return SplitTextLines(std::string(Bytes.begin(), Bytes.end()));
}

// Writes the five settings together, whichever of them changed, so the file matches the variables
// after each call. An option added here also needs its number in the condition at the end of
// L_set, or changing it won't be written.
void WriteEsetIni() {
    TIniFile Ini(platform::ResolvePath(ExeDir + "eset.ini"));
    Ini.WriteBool("General", "Subtitles", EngineOptions.Subtitles);
    Ini.WriteBool("General", "SubtitlesAudio", EngineOptions.SubtitlesAudio);
    Ini.WriteBool("General", "UseGameSpeedLock", UseGameSpeedLock);
    Ini.WriteInteger("Interface", "UseClassicGUI", UseClassicGUI);
    Ini.WriteBool("General", "CenterCameraForSibExplosion", CenterCameraForSibExplosion);
}

// The numbers must stay in step with L_set. An unknown number returns no value at all, which a
// script sees as nil when it assigns the result.
int L_get(lua_State* L) {
    switch (LuaInt(L, 1)) {
    case 0:
        lua_pushinteger(L, current_speed);
        return 1;
    case 1:
        lua_pushboolean(L, EngineOptions.Subtitles);
        return 1;
    case 2:
        lua_pushboolean(L, GameOptions.AutoMissionObjectives);
        return 1;
    case 3:
        lua_pushboolean(L, GameOptions.RunAwayWounded);
        return 1;
    case 4:
        lua_pushboolean(L, GameOptions.RunAwayNonCombat);
        return 1;
    case 5:
        lua_pushboolean(L, GameOptions.RunAwayVehicles);
        return 1;
    case 6:
        // Equal to the highest speed level L_set accepts, so the two should change together. The
        // option can't be set: 6 has no case in L_set and ends in its default branch.
        lua_pushinteger(L, 7);
        return 1;
    case 7:
        lua_pushboolean(L, EngineOptions.SubtitlesAudio);
        return 1;
    case 8:
        lua_pushboolean(L, GameOptions.PermanentStandGround);
        return 1;
    case 9:
        lua_pushboolean(L, UseGameSpeedLock);
        return 1;
    case 10:
        lua_pushinteger(L, UseClassicGUI);
        return 1;
    case 11:
        lua_pushboolean(L, CenterCameraForSibExplosion);
        return 1;
    default:
        return 0;
    }
}

int L_set(lua_State* L) {
    const int32_t Option = LuaInt(L, 1);
    if (Option < 0 || Option >= kSettingCount) return 0;
    // Read as a yes or no for most options; 0 and 10 read the same argument again as a number.
    const bool Flag = LuaBool(L, 2);
    switch (Option) {
    case 0: {
        // The level becomes an index into game_speeds, so it is limited first: 12 becomes 7 and 0
        // becomes 1.
        const int32_t Level = std::clamp(LuaInt(L, 2), 1, 7);
        if (!Multiplayer) {
            // Alone, the level changes at once unless the speed is locked. In multiplayer nothing
            // changes locally: the server asks the client for the new speed, a value from
            // game_speeds and not the level, and the other players' calls have no effect.
            if (!GameSpeedLocked) current_speed = Level;
        } else if (ValueLuaHooks.IAMServer && ValueLuaHooks.IAMServer() && Multi &&
                   Level != current_speed) {
            Multi->ChangeGameSpeed(game_speeds[Level]);
        }
        return 0;
    }
    case 1:
        EngineOptions.Subtitles = Flag;
        break;
    case 2:
        GameOptions.AutoMissionObjectives = Flag;
        break;
    case 3:
        GameOptions.RunAwayWounded = Flag;
        break;
    case 4:
        GameOptions.RunAwayNonCombat = Flag;
        break;
    case 5:
        GameOptions.RunAwayVehicles = Flag;
        break;
    case 7:
        EngineOptions.SubtitlesAudio = Flag;
        break;
    case 8:
        GameOptions.PermanentStandGround = Flag;
        break;
    case 9:
        UseGameSpeedLock = Flag;
        break;
    case 10:
        UseClassicGUI = LuaInt(L, 2);
        break;
    case 11:
        CenterCameraForSibExplosion = Flag;
        break;
    default:
        return 0;
    }
    // These are the options that WriteEsetIni stores; the remaining ones stay in memory until
    // L_settings_save. Option 0 has returned before this point.
    if (Option == 1 || Option == 7 || Option == 9 || Option == 10 || Option == 11) WriteEsetIni();
    return 0;
}

int L_settings_save(lua_State*) {
    draw_save_engineoptions();
    SaveGameOptions();
    return 0;
}

int L_loadgameoptions(lua_State*) {
    LoadGameOptions();
    return 0;
}

int L_vsync_videomode(lua_State* L) {
    // True always turns the sync on. False turns it off only where EnableNOVSYNC is set, and
    // otherwise it stays on.
    if (Renderer) Renderer->SetVSync(LuaBool(L, 1) ? true : !EnableNOVSYNC);
    return 0;
}

int L_menumusic(lua_State* L) {
    // The flag is set before MusicTick runs, so that the forced tick already works with the new
    // choice, after the old sound has been stopped.
    DisableMenuMusic = !LuaBool(L, 1);
    if (Sound) Sound->StopAll();
    MusicTick(true);
    return 0;
}

int L_hidemouse(lua_State* L) {
    KGUI_HideMouse = LuaBool(L, 1);
    return 0;
}

std::string ElementMessage(int32_t Id, const char* Kind) {
    return std::string("Unable to find ") + Kind + " with ID <" + std::to_string(Id) + ">";
}

int L_loadcredits(lua_State* L) {
    const int32_t Id = LuaInt(L, 1);
    TKGUI_Element* Element = KGUI_Registry.GetElement(Id);
    if (!Element) {
        SError("QV_LoadCredits", ElementMessage(Id, "Element"), L);
        return 0;
    }
    std::string Path = LuaText(L, 2);
    // Removing every dot keeps a script's path from climbing with ".." and from choosing its own
    // ending: "credits/main.txt" becomes "credits\maintxt.txt". Scripts therefore pass the name
    // without an extension.
    std::erase(Path, '.');
    std::replace(Path.begin(), Path.end(), '/', '\\');
    Path += ".txt";
    // Checked before anything is cleared, so a wrong name leaves the credits on show as they were.
    if (!DoesGamePakFileExist(Path)) {
        SError("QV_LoadCredits", "Credits file does not exist <" + Path + ">", L);
        return 0;
    }
    Element->DeleteChildren();
    RunInGameLua("ClearCredits();");
    std::unique_ptr<TMemoryStream> Data = GetFileData(Path);
    if (!Data) return 0;
    std::vector<std::string> All = Lines(Data->Memory());
    // A UTF-8 byte order mark can stand only at the start of the file, so the first line alone is
    // stripped; left in, it would become part of that line's text.
    if (!All.empty() && All[0].compare(0, 3, "\xEF\xBB\xBF") == 0) All[0].erase(0, 3);
    for (const std::string& Line : All) {
        const std::string Statement = CreditsStatement(Line);
        // A line that yields no statement is skipped instead of being run as empty code.
        if (!Statement.empty()) RunInGameLua(Statement);
    }
    return 0;
}

// Lists the entries of one archive folder, leaving out unnamed ones and those whose name begins
// with '^'. A null list gives an empty result, so callers count 0 instead of failing. The count
// and the list of skirmish maps both come from here and therefore agree.
std::vector<std::string> MapFolders(const std::string& Folder) {
    std::unique_ptr<TFileList> List;
    GamePakMakeDirList(Folder, "*", "*", nullptr, nullptr, List);
    std::vector<std::string> Names;
    if (List)
        for (const TFileInfo& Info : List->Items)
            if (!Info.Name.empty() && Info.Name[0] != '^') Names.push_back(Info.Name);
    return Names;
}

int L_skirmishcount(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(MapFolders("missions\\_skirmish").size()));
    return 1;
}

int L_mapcount(lua_State* L) {
    std::string Suffix = LuaText(L, 1);
    // The suffix names one folder beside the others.
    if (Suffix.find_first_of("\\/.:") != std::string::npos) {
        lua_pushinteger(L, 0);
        return 1;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(MapFolders("missions\\_" + Suffix).size()));
    return 1;
}

int L_skirmishlist(lua_State* L) {
    const int32_t Id = LuaInt(L, 1);
    // An id of 0 or below skips the clearing, and the maps are still sent; a positive id must name
    // an existing element, whose old rows are removed first.
    if (Id > 0) {
        TKGUI_Element* Element = KGUI_Registry.GetElement(Id);
        if (!Element) {
            SError("QV_SkirmishList", ElementMessage(Id, "ListBox"), L);
            lua_pushinteger(L, Id);
            return 1;
        }
        Element->DeleteChildren();
    }
    int32_t Sent = 0;
    for (const std::string& Map : MapFolders("missions\\_skirmish")) {
        std::unique_ptr<TMemoryStream> Data =
            GetFileData("missions\\_skirmish\\" + Map + "\\skirmishinfo.txt");
        std::vector<std::string> Info;
        if (Data) Info = Lines(Data->Memory());
        // A map without a description file is still listed. The null pointer tells SkirmishInfo
        // that the file is missing, which differs from a file with no lines. The number after it
        // is the row, counted from 0.
        RunInGameLua("FROMQV_SKIRMISH_LISTBOX_ADD(" + SkirmishInfo(Map, Data ? &Info : nullptr) +
                     "," + std::to_string(Sent) + ");");
        ++Sent;
    }
    // After the loop the last row number plus one is also the count of maps sent.
    lua_pushinteger(L, Sent);
    return 1;
}

} // namespace

// Scripts find the functions by these exact names, whose case is mixed; changing one breaks the
// scripts that call it.
void BindOptionsLua() {
    SetLuaApiFunction("QV_get", L_get);
    SetLuaApiFunction("QV_set", L_set);
    SetLuaApiFunction("QV_settings_save", L_settings_save);
    SetLuaApiFunction("QV_loadgameoptions", L_loadgameoptions);
    SetLuaApiFunction("QV_SET_VSYNC_VIDEOMODE", L_vsync_videomode);
    SetLuaApiFunction("QV_menumusic", L_menumusic);
    SetLuaApiFunction("QV_hidemouse", L_hidemouse);
    SetLuaApiFunction("QV_loadcredits", L_loadcredits);
    SetLuaApiFunction("QV_skirmishlist", L_skirmishlist);
    SetLuaApiFunction("QV_skirmishcount", L_skirmishcount);
    SetLuaApiFunction("QV_MAPCOUNT", L_mapcount);
}

} // namespace kelm
