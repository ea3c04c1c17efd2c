// The saved-game list and its Lua functions (see saved_game_list.h).
#include "front/saved_game_list.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/serr.h"
#include "core/text/lang_texts.h"
#include "front/game_dialogs.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "front/start_flows.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "rules/game_data.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "session/orders/replay.h"
#include "session/tick/game_tick_hooks.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <lua5.2/lua.h>

namespace kelm {

// Lists, previews, writes, loads and deletes saved games on behalf of the interface scripts, which
// call in through the QV_ functions bound at the end. A list request empties the preview queue,
// rescans the saves folder and sends the result back to Lua as a table in source form. The scripts
// then ask for previews per element; these requests wait in SSaveGames and are worked off by a
// frame hook, a little at a time, or in a batch when the scripts ask. Names are built from a
// campaign and mission prefix plus the player's text, and the list takes them apart again, so both
// sides must agree on the prefix's width.
TSSaveGame SSaveGames;
bool SaveGamePause = false;

namespace {

namespace fs = std::filesystem;

// Texts of the language table: "Saved game exists. Overwrite?", "Game saved.", "Game NOT
// saved!", "Delete saved game?", "Saved game deleted.".
constexpr int32_t kTextOverwrite = 619, kTextSaved = 607, kTextNotSaved = 623, kTextDelete = 618,
                  kTextDeleted = 620;

// Callers append a name directly to this result, so it has to end with a path separator.
std::string saves_folder() {
    return GameSavesFolder();
}

// Accepts a name only if it stays one entry directly inside the saves folder: no separators, no
// drive colon, neither "." nor "..". An embedded zero is refused because it would cut the path
// short in C file calls. Dots inside a name are fine, so "a..b" passes.
bool plain_name(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:") == std::string::npos &&
           n.find('\0') == std::string::npos;
}

// Cuts at the last dot, so "a.b.qvp" gives "a.b"; a name with no dot comes back whole.
std::string without_extension(const std::string& n) {
    const size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

// The file clock may count finer than the system clock, so the time is cast to the system clock's
// duration before to_time_t can take it. A file whose time can't be read gets date 0.
std::time_t file_date(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return 0;
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(t)));
}

// The result is the index of the chosen answer, counted from 0: with yes_no, 0 is Yes and 1 is No.
// Changing the order there would reverse the callers' tests.
int32_t ask(int32_t text, const std::vector<std::u16string>& answers) {
    return GameDialog(LangGetString(text), answers);
}

std::vector<std::u16string> yes_no() {
    return {LangGetString(TID_msg_Yes), LangGetString(TID_msg_No)};
}

std::vector<std::u16string> ok() {
    return {LangGetString(TID_msg_Ok)};
}

// Copies the text out with its length, so embedded zeros survive and the result doesn't depend on
// the Lua stack. An argument that is neither a string nor a number gives an empty string.
std::string lua_string_arg(lua_State* L, int n) {
    size_t len = 0;
    const char* s = lua_tolstring(L, n, &len);
    return s ? std::string(s, len) : std::string();
}

int L_savegame_get(lua_State*) {
    // Waiting previews belong to the elements of the previous list, so they are dropped before the
    // new scan.
    SSaveGames.FLoadTextures.clear();
    SSaveGames.GetSaves();
    if (LUAScript) LUAScript->ToLua("FROMQV_SAVEGAME_LIST(" + SaveListTable() + ")");
    return 0;
}

int L_savegame_preview_get(lua_State* L) {
    const int32_t id = static_cast<int32_t>(lua_tointeger(L, 1));
    TKGUI_Element* e = KGUI_Registry.GetElement(id);
    if (!e) {
        SError("QV_SAVEGAME_PREVIEW_GET",
               "Unable to find ELEMENT with ID <" + std::to_string(id) + ">", nullptr);
        return 0;
    }
    SSaveGames.LoadPreview(e, lua_string_arg(L, 2));
    return 0;
}

int L_savegame_preview_init_load(lua_State*) {
    SSaveGames.LoadPreview_InitLoad();
    return 0;
}

int L_savegame_save(lua_State* L) {
    lua_pushboolean(L, SSaveGames.Save(without_extension(lua_string_arg(L, 1))));
    return 1;
}

int L_savegame_prefix(lua_State* L) {
    const std::string p = SavePrefix();
    lua_pushlstring(L, p.data(), p.size());
    return 1;
}

int L_savegame_load(lua_State* L) {
    SSaveGames.Load(without_extension(lua_string_arg(L, 1)));
    return 0;
}

int L_savegame_delete(lua_State* L) {
    const std::string name = lua_string_arg(L, 1);
    bool deleted = false;
    if (ask(kTextDelete, yes_no()) == 0) {
        deleted = SSaveGames.Delete(name);
        if (deleted) ask(kTextDeleted, ok());
    }
    lua_pushboolean(L, deleted);
    return 1;
}

// Follows Lua truth: nil, false or a missing argument turns it off, while the number 0 turns it
// on.
int L_enable_replay(lua_State* L) {
    ReplayEnabled = lua_toboolean(L, 1) != 0;
    return 0;
}

int L_set_replay_fn(lua_State* L) {
    const std::string name = lua_string_arg(L, 1);
    // A replay's name stays below the replays folder.
    if (!safe_mission_path(name)) {
        SError("QV_SET_REPLAY_FN", "Replay name refused: " + name, nullptr);
        return 0;
    }
    ReplayFilename = name;
    return 0;
}

} // namespace

// Each mission text is exactly three characters, a space filling the place of the letter, because
// SaveNameParts cuts by fixed positions. Mission 16 takes entry 15, "12a". Outside missions 1 to
// 20 or campaigns 1 to 6 there is no prefix.
std::string SavePrefix() {
    // The campaigns' missions by number from 1: the branching missions after 15 carry the
    // number they branch from and a letter.
    static const char* const mission_names[20] = {"01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ",
                                                  "08 ", "09 ", "10 ", "11 ", "12 ", "13 ", "14 ",
                                                  "15 ", "12a", "13a", "14a", "15a", "12b"};
    if (mission_number <= 0 || mission_number > 20 || mission_campaign <= 0 ||
        mission_campaign >= 7)
        return "";
    return std::string(camp_names[mission_campaign]) + mission_names[mission_number - 1];
}

void TSSaveGame::GetSaves() {
    FSaves.clear();
    std::vector<fs::path> folders, files;
    std::error_code ec;
    // With the error code given, a folder that can't be opened yields no entries instead of
    // throwing, and the list stays empty.
    for (const auto& e : fs::directory_iterator(saves_folder(), ec))
        (e.is_directory() ? folders : files).push_back(e.path());
    // Directory order is unspecified, so folders and files are each sorted; the folders come first
    // in the listing.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    std::vector<fs::path> listing = folders;
    for (const fs::path& f : files)
        if (platform::AsciiUpper(f.extension().string()) == ".QVP") listing.push_back(f);
    // The quick-restart save in both forms and the exit save's folder are the game's own.
    for (const char* own : {"___tmp", "___tmp.qvp", "___interrupt"}) {
        const auto it = std::find_if(listing.begin(), listing.end(), [&](const fs::path& p) {
            return p.filename().string() == own;
        });
        if (it != listing.end()) listing.erase(it);
    }
    for (const fs::path& p : listing) {
        const std::string n = p.filename().string();
        // The extension names a save, not a ".qvp" elsewhere in the name.
        if (platform::AsciiUpper(p.extension().string()).find(".QVP") == std::string::npos)
            continue;
        FSaves.push_back({n, file_date(p)});
    }
    // Zero means no preview has been loaded yet, which lets the next tick start without waiting.
    FLTTime = 0;
}

// Queues the element's ID rather than its pointer, since the element may be gone by the time its
// turn comes. Until then it shows empty.png.
void TSSaveGame::LoadPreview(TKGUI_Element* E, const std::string& Save) {
    if (!E) return;
    E->SetTexture("empty.png");
    FLoadTextures.emplace_back(without_extension(Save), E->FID);
}

// Loads at most one preview per call and spaces them by more than 10 milliseconds, so a long list
// doesn't stall a frame. After a load at 1000, a call at 1010 still waits and one at 1011 goes
// ahead.
void TSSaveGame::LoadPreviewTick() {
    if (FLoadTextures.empty()) return;
    const auto now = static_cast<int64_t>(platform::GetTickCount64());
    if (FLTTime != 0 && now - FLTTime <= 10) return;
    DoLoadPreview();
    // A clock reading of 0 is stored as 1, because 0 is kept for "not loaded yet".
    FLTTime = now == 0 ? 1 : now;
}

// Takes up to ten previews at once, bypassing the tick's spacing and leaving its timer alone. With
// fewer waiting, the remaining calls return at once.
void TSSaveGame::LoadPreview_InitLoad() {
    for (int i = 0; i < 10; ++i)
        DoLoadPreview();
}

void TSSaveGame::DoLoadPreview() {
    if (FLoadTextures.empty()) return;
    // The entry leaves the queue before anything can fail, so a vanished element or a bad name
    // costs one turn and can't block those behind it.
    const auto [name, id] = FLoadTextures.front();
    FLoadTextures.pop_front();
    TKGUI_Element* e = KGUI_Registry.GetElement(id);
    if (!e) return;
    if (!plain_name(name)) {
        e->SetTexture("");
        return;
    }
    const std::string archive = saves_folder() + name + ".qvp";
    const std::string folder_picture = saves_folder() + name + "/preview.tga";
    if (platform::FileExists(archive) && GamePak) {
        // The last four characters, ".qvp", are cut off because the pak calls here work with the
        // path without its extension.
        const std::string stem = platform::ResolvePath(archive.substr(0, archive.size() - 4));
        // True only if this call attached the archive. One that was already attached is left in
        // place afterwards.
        const bool linked = !GamePak->IsSubPakFile(stem) &&
                            GamePak->AddPakFile(stem, false, TAddRule::Previews, false);
        e->SetTexture("|%custom%preview.tga");
        // The picture's path leads into the attached archive, so this has to come before the
        // archive is removed again.
        e->ForceTextures();
        if (linked) GamePak->RemovePakFile(stem);
    } else if (platform::FileExists(folder_picture)) {
        e->SetTexture("%qv%\\UserProfiles\\" + platform::Utf16ToUtf8(Profile()) + "\\GameSaves\\" +
                      name + "\\preview.tga");
        e->ForceTextures();
    } else {
        e->SetTexture("");
    }
}

bool TSSaveGame::Save(const std::string& Save) {
    // The prefix goes on before the check, so an empty text is accepted during a numbered campaign
    // mission and refused when there is no prefix.
    const std::string name = SavePrefix() + Save;
    if (!plain_name(name)) {
        ask(kTextNotSaved, ok());
        return false;
    }
    if (fs::exists(saves_folder() + name + ".qvp") || fs::is_directory(saves_folder() + name))
        if (ask(kTextOverwrite, yes_no()) == 1) return false;
    const bool saved = save_game(name, GameScreen ? GameScreen->SaveIm : std::string());
    ask(saved ? kTextSaved : kTextNotSaved, ok());
    return saved;
}

// The running game is stopped and closed before the map change starts. The pause flag is copied
// last, so it holds the state as RunMap leaves it.
void TSSaveGame::Load(const std::string& Save) {
    if (!plain_name(Save)) return;
    if (GameTickHooks.stop_game) GameTickHooks.stop_game();
    CloseGame();
    RunMap(TChangeMap::cm_load_saved, Save);
    SaveGamePause = GamePaused;
}

// Looks for the archive first and returns once it is handled, so a folder of the same name is left
// for another call.
bool TSSaveGame::Delete(const std::string& Save) {
    if (!plain_name(Save)) return false;
    const std::string dir = saves_folder() + Save;
    std::error_code ec;
    if (fs::is_regular_file(dir + ".qvp")) {
        fs::remove(dir + ".qvp", ec);
        return true;
    }
    if (fs::is_directory(dir)) {
        fs::remove_all(dir, ec);
        return true;
    }
    return false;
}

// Splits a name by position: two characters of campaign, two digits, then a space, digit or
// letter, then the player's text. If "XX" is a known campaign, "XX12aFort" gives name "Fort", map
// "12a", number "12" and campaign "XX". A name that doesn't fit, or has four characters or fewer,
// stays whole with map number "0".
TSaveNameParts SaveNameParts(const std::string& name) {
    TSaveNameParts p{name, "", "0", ""};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.size() <= 4 || !digit(name[2]) || !digit(name[3])) return p;
    if (name[4] != ' ' && !digit(name[4]) && !letter(name[4])) return p;
    for (int32_t c = 0; c < 7; ++c)
        if (name.compare(0, 2, camp_names[c]) == 0) {
            p = {name.substr(5), name.substr(2, 3), name.substr(2, 2), name.substr(0, 2)};
            break;
        }
    return p;
}

// The table is run as Lua source, so the texts go through SafeString_UTF8. Indexes start at 1 as
// Lua arrays do, and the comma after the last entry is legal there. TIMESORT puts the year first,
// so comparing it as text gives date order, which the locale's own date form can't promise.
std::string SaveListTable() {
    std::string table = "{";
    int32_t i = 0;
    for (const TSSaveGame::TSave& s : SSaveGames.FSaves) {
        std::tm t{};
        localtime_r(&s.date, &t);
        char date[64], clock[16], sort[32];
        std::strftime(date, sizeof date, "%x", &t);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &t);
        std::strftime(sort, sizeof sort, "%Y %m %d %H:%M:%S", &t);
        const auto q = [](const std::string& v) { return SafeString_UTF8(v); };
        const TSaveNameParts parts = SaveNameParts(without_extension(s.name));
        table += "[" + std::to_string(++i) + "]={SAVENAME=" + q(s.name) +
                 ",TIME=" + q(std::string(date) + "\r" + clock) + ",TIMESORT=" + q(sort) +
                 ",NAME=" + q(parts.name) + ",MAP=" + q(parts.map) +
                 ",MAPNUMBER=" + q(parts.mapnumber) + ",CAMP=" + q(parts.camp) + "},";
    }
    return table + "}";
}

void BindSavedGameListLua() {
    SetLuaApiFunction("QV_SAVEGAME_GET", L_savegame_get);
    SetLuaApiFunction("QV_SAVEGAME_PREVIEW_GET", L_savegame_preview_get);
    SetLuaApiFunction("QV_SAVEGAME_PREVIEW_INIT_LOAD", L_savegame_preview_init_load);
    SetLuaApiFunction("QV_SAVEGAME_SAVE", L_savegame_save);
    SetLuaApiFunction("QV_SAVEGAME_PREFIX", L_savegame_prefix);
    SetLuaApiFunction("QV_SAVEGAME_LOAD", L_savegame_load);
    SetLuaApiFunction("QV_SAVEGAME_DELETE", L_savegame_delete);
    SetLuaApiFunction("QV_ENABLE_REPLAY", L_enable_replay);
    SetLuaApiFunction("QV_SET_REPLAY_FN", L_set_replay_fn);
    // Every call of this function adds another hook, so it should run once.
    FrameServiceHooks.push_back([](double) { SSaveGames.LoadPreviewTick(); });
}

} // namespace kelm
