// The scripts' own files and small services (see script_files_lua.h).
#include "front/script_files_lua.h"

#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/profile.h"
#include "core/text/custom_save.h"
#include "core/text/errors.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "front/main_window.h"
#include "front/vehicle_part_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "net/steam.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "video/ascii_video.h"

#include <algorithm>
#include <filesystem>
#include <lua5.2/lua.h>
#include <memory>
#include <vector>

namespace kelm {

// Empty until a program binds its functions, so the code here tests each hook before calling it
// and otherwise takes the answer given in the header for an unset hook.
TScriptFilesHooks ScriptFilesHooks;

const char* const kCommunityChatAddress = "https://chat.kelmfront.example/invite";
const char* const kCommunitySiteAddress = "https://community.kelmfront.example";
const char* const kPatchSiteAddress = "https://patches.kelmfront.example";
const char* const kUpdateSiteAddress = "https://www.kelmfront.example/update";

namespace {

// Longest text file a script may build, in lines and in bytes.
constexpr size_t kMaxTextLines = 100000;
// 16 shifted left by 20 gives 16777216 bytes. QV_TXT_ADD checks both limits before it stores a
// line.
constexpr size_t kMaxTextBytes = 16u << 20;

struct TScriptTextList {
    std::vector<std::string> Lines;
    // Running size of the text as QV_TXT_SAVE will write it: each line plus two bytes for its
    // "\r\n", so "ab" counts as 4. Keep it in step with Lines.
    size_t Bytes = 0;
};
// Owns the open lists. Each sits behind its own pointer because the script's handle stands for the
// object's address, which must not move when the vector grows.
std::vector<std::unique_ptr<TScriptTextList>> TextLists;

// Turns a script's handle into a list. The pointer is only compared with the owned ones, never
// followed, so a stale or invented handle gives null. A null pointer matches nothing, as no entry
// is null.
TScriptTextList* TextListOf(lua_State* L, int Index) {
    TScriptTextList* List = lua_stringtoClass<TScriptTextList>(L, Index);
    const bool Open = std::any_of(TextLists.begin(), TextLists.end(),
                                  [&](const auto& Own) { return Own.get() == List; });
    return Open ? List : nullptr;
}

// The same check for custom saves, asked of the manager that owns them. Callers must handle null,
// which also stands for a save already closed.
TCustomSave* SaveOf(lua_State* L, int Index) {
    TCustomSave* Save = lua_stringtoClass<TCustomSave>(L, Index);
    return Save && CustomSaveManager().Contains(Save) ? Save : nullptr;
}

// Ends in "/", so callers append names directly. Without a current profile it throws, so it has to
// run inside GuardedSave or under a caller that catches.
std::string ProfileFolder() {
    if (RealProfile.empty()) throw EInOutError("No profile is current");
    return ProfileGroupFolder() + Utf16ToUtf8(RealProfile) + "/";
}

std::string SavesFolder() {
    return ProfileFolder() + "CustomSaves/";
}

// SetupCustSaveMangager: the manager exists from its first use on; the folder is made here.
void SetupCustomSaves() {
    const std::string Folder = SavesFolder();
    if (!platform::CreateDirectories(Folder))
        throw EInOutError("Cannot create folder \"" + Folder + "\"");
}

// Runs the body; a failure is reported under the function's name.
template <class Body> int GuardedSave(lua_State* L, const char* Name, Body body) {
    // No exception derived from std::exception may pass through Lua's C frames, so the body's
    // failures end here. The script then gets no result, which it reads as nil.
    try {
        TIgnoreErrorsScope HandledHere;
        return body();
    } catch (const std::exception& e) {
        SError(Name, e.what(), L);
    }
    return 0;
}

// The handle is read before the move, because Save is empty afterwards. From AddSave on the
// manager owns the object, and the script holds only its text handle until QV_CUSTOMSAVE_CLOSE.
int L_customsave_new(lua_State* L) {
    return GuardedSave(L, "QV_CUSTOMSAVE_NEW", [&] {
        SetupCustomSaves();
        auto Save = std::make_unique<TCustomSave>();
        TCustomSave* Handle = Save.get();
        CustomSaveManager().AddSave(std::move(Save));
        lua_pushClassAsString(L, Handle);
        return 1;
    });
}

int L_customsave_close(lua_State* L) {
    if (TCustomSave* Save = SaveOf(L, 1)) {
        // The handle is forgotten while the object still exists, then the manager drops it. A
        // second close with the same handle finds no save in SaveOf and does nothing.
        ForgetLuaHandle(Save);
        CustomSaveManager().RemoveSave(Save);
    }
    return 0;
}

int L_customsave_load(lua_State* L) {
    return GuardedSave(L, "QV_CUSTOMSAVE_LOAD", [&] {
        SetupCustomSaves();
        // ScriptSaveFileName throws on an unusable name before LoadSave is reached, so nothing is
        // pushed and the script gets nil.
        lua_pushClassAsString(L, CustomSaveManager().LoadSave(ScriptSaveFileName(LuaText(L, 1))));
        return 1;
    });
}

int L_customsave_save(lua_State* L) {
    return GuardedSave(L, "QV_CUSTOMSAVE_SAVE", [&] {
        SetupCustomSaves();
        // A handle that names no open save is passed over silently, without an error. Saving does
        // not close the save, so the script can go on writing to it.
        if (TCustomSave* Save = SaveOf(L, 1)) Save->SaveToFile(ScriptSaveFileName(LuaText(L, 2)));
        return 0;
    });
}

int L_customsave_read(lua_State* L) {
    const TCustomSave* Save = SaveOf(L, 1);
    const int32_t Id = LuaInt(L, 2);
    // With three entries, ids 0 to 2 pass. A negative id is refused here, before the cast to
    // unsigned below could turn it into a huge one.
    if (!Save || Id < 0 || Id >= Save->FIndexCount()) {
        lua_pushnil(L);
        return 1;
    }
    const TIndexTable Entry = Save->Entry(uint32_t(Id));
    // The stored type decides which reader is called and which Lua type comes back. A type outside
    // these three gives nil, so the script gets one result on every path.
    switch (static_cast<TCustomVarType>(Entry.TYP)) {
    case TCustomVarType::Number:
        lua_pushnumber(L, Save->readNumber(Entry.ID));
        return 1;
    case TCustomVarType::Boolean:
        lua_pushboolean(L, Save->readBoolean(Entry.ID));
        return 1;
    case TCustomVarType::Text: {
        const std::string Text = Save->readString(Entry.ID);
        // Pushed with its length, so a zero byte inside the text does not cut it short.
        lua_pushlstring(L, Text.data(), Text.size());
        return 1;
    }
    default:
        lua_pushnil(L);
        return 1;
    }
}

int L_customsave_write(lua_State* L) {
    TCustomSave* Save = SaveOf(L, 1);
    const int32_t Id = LuaInt(L, 2);
    if (!Save || Id < 0) return 0;
    // lua_type looks at the value's real type without converting it: the string "5" is stored as
    // text and the number 5 as a number. Nil, tables and other types change nothing.
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        Save->setVariable(uint32_t(Id), lua_toboolean(L, 3) != 0);
        break;
    case LUA_TNUMBER:
        // Numbers are kept in single precision, so whole numbers above 16777216 may be rounded:
        // 16777217 reads back as 16777216.
        Save->setVariable(uint32_t(Id), static_cast<float>(lua_tonumber(L, 3)));
        break;
    case LUA_TSTRING:
        Save->setVariable(uint32_t(Id), std::string_view(LuaText(L, 3)));
        break;
    default:
        break;
    }
    return 0;
}

int L_customsave_savelist(lua_State* L) {
    std::vector<std::string> Names;
    // The guard's return value is ignored on purpose of the result below: after a failure the
    // script still receives a table, holding the names gathered so far.
    GuardedSave(L, "QV_CUSTOMSAVE_SAVELIST", [&] {
        SetupCustomSaves();
        for (const platform::DirEntry& E : platform::ListDirectory(SavesFolder())) {
            // The extension is five characters long, so a name must have at least six. This also
            // keeps the subtraction below from wrapping, and leaves out a file called just
            // ".csav".
            if (E.IsDirectory || E.Name.size() <= 5) continue;
            if (E.Name.compare(E.Name.size() - 5, 5, ".csav") != 0) continue;
            Names.push_back(E.Name.substr(0, E.Name.size() - 5));
        }
        return 0;
    });
    // Sorted by byte value, so the order does not depend on the folder listing; capitals come
    // before small letters.
    std::sort(Names.begin(), Names.end());
    // The size is only a hint for preallocation. Capping it at 1048576 keeps the conversion to int
    // in range, and the table still grows beyond it if needed.
    lua_createtable(L, int(std::min<size_t>(Names.size(), 1u << 20)), 0);
    for (size_t i = 0; i < Names.size(); ++i) {
        lua_pushlstring(L, Names[i].data(), Names[i].size());
        // Lua arrays count from 1, so Names[0] goes to index 1. The call pops the text and leaves
        // the table on top for the next round.
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

int L_customsave_delete(lua_State* L) {
    return GuardedSave(L, "QV_CUSTOMSAVE_DELETE", [&] {
        const std::string File = ScriptSaveFileName(LuaText(L, 1));
        std::error_code Ec;
        // Only a regular file is removed, never a folder of that name. The error code form does
        // not throw on file system errors, so a missing file or a failed removal passes silently.
        if (std::filesystem::is_regular_file(File, Ec)) std::filesystem::remove(File, Ec);
        return 0;
    });
}

// The list stays in TextLists until QV_TXT_FREE, whether or not it is saved in between.
int L_txt_create(lua_State* L) {
    TextLists.push_back(std::make_unique<TScriptTextList>());
    lua_pushClassAsString(L, TextLists.back().get());
    return 1;
}

int L_txt_free(lua_State* L) {
    TScriptTextList* List = TextListOf(L, 1);
    if (!List) return 0;
    // Must come before the erase, which destroys the list; after it the pointer may only be
    // compared.
    ForgetLuaHandle(List);
    std::erase_if(TextLists, [&](const auto& Own) { return Own.get() == List; });
    return 0;
}

int L_txt_add(lua_State* L) {
    TScriptTextList* List = TextListOf(L, 1);
    if (!List) return 0;
    std::string Line = LuaText(L, 2);
    // A line over either limit is reported and left out, while the list keeps its earlier lines
    // and can still be saved.
    if (List->Lines.size() >= kMaxTextLines || List->Bytes + Line.size() > kMaxTextBytes) {
        SError("QV_TXT_ADD", "the text list is full", L);
        return 0;
    }
    List->Bytes += Line.size() + 2;
    List->Lines.push_back(std::move(Line));
    return 0;
}

int L_txt_save(lua_State* L) {
    return GuardedSave(L, "QV_TXT_SAVE", [&] {
        const TScriptTextList* List = TextListOf(L, 1);
        if (!List) return 0;
        const std::string File = ScriptTextFileName(LuaText(L, 2));
        // An empty result means the name was refused; throwing lets GuardedSave report it under
        // the function's name.
        if (File.empty()) throw EInOutError("\"" + LuaText(L, 2) + "\" is not a usable file name");
        // A name may contain folders, so they are made first: for ".../logs/run.txt" this is
        // ".../logs".
        const std::string Folder = File.substr(0, File.rfind('/'));
        if (!platform::CreateDirectories(Folder))
            throw EInOutError("Cannot create folder \"" + Folder + "\"");
        std::string Text;
        for (const std::string& Line : List->Lines)
            Text += Line + "\r\n";
        platform::WriteFileAtomically(File, Text);
        return 0;
    });
}

// The conversion works on UTF-16 while Lua holds UTF-8, hence the way there and back.
int L_kelm2ostr(lua_State* L) {
    const std::string Out = Utf16ToUtf8(Kelm2Ostr(Utf8ToUtf16(LuaText(L, 1))));
    lua_pushlstring(L, Out.data(), Out.size());
    return 1;
}

int L_use_ostrite(lua_State* L) {
    ForceKelm2Ostr = LuaBool(L, 1);
    return 0;
}

int L_discord(lua_State*) {
    Steam_OpenURL(kCommunityChatAddress);
    return 0;
}

int L_sos(lua_State* L) {
    std::string Path = LuaText(L, 1);
    // The search starts over after each removal, because taking out one pair can bring two other
    // dots together: ".a" stays, while "a/../b" becomes "a//b".
    for (size_t At; (At = Path.find("..")) != std::string::npos;)
        Path.erase(At, 2);
    // The path stays part of the address: no blanks or control characters reach the shell.
    std::erase_if(Path, [](char C) { return static_cast<unsigned char>(C) <= ' ' || C == 0x7F; });
    Steam_OpenURL(std::string(kCommunitySiteAddress) + (Path.empty() ? "" : "/" + Path));
    return 0;
}

// An unset hook counts as up to date, so without it neither patch function does anything.
bool UpToDate() {
    return !ScriptFilesHooks.WeAreUpdated || ScriptFilesHooks.WeAreUpdated();
}

int L_update_dl_patch(lua_State*) {
    if (UpToDate()) return 0;
    const std::string Latest =
        ScriptFilesHooks.LatestVersion ? ScriptFilesHooks.LatestVersion() : std::string();
    platform::OpenDocument(std::string(kPatchSiteAddress) + "/files/beta/QVPatch_2.0.6.132_TO_" +
                           Latest + ".rar");
    return 0;
}

int L_update_auto_patch(lua_State*) {
    if (UpToDate()) return 0;
    const std::string Updater = ExeDir + "kelmupdate";
    // Checked before the window is hidden and the quit is requested, so a missing updater leaves
    // the game running as it was.
    if (!platform::FileExists(platform::ResolvePath(Updater))) return 0;
    if (ScriptFilesHooks.QuitForUpdater) ScriptFilesHooks.QuitForUpdater();
    // The updater is a program of the game folder: started as itself, never through a shell or
    // the desktop's viewer.
    platform::StartProcess({platform::ResolvePath(Updater)}, false);
    // Asks the main loop to end, once the updater has been started.
    KGUI_Do_Quit = true;
    return 0;
}

int L_update_website(lua_State*) {
    platform::OpenDocument(kUpdateSiteAddress);
    return 0;
}

int L_ascii_export(lua_State* L) {
    // An unset hook short-circuits to false, so the script gets a boolean either way.
    const bool Done = ScriptFilesHooks.AsciiExport &&
                      ScriptFilesHooks.AsciiExport(LuaText(L, 1), LuaText(L, 2), LuaBool(L, 3));
    lua_pushboolean(L, Done);
    return 1;
}

int L_comm_button_press(lua_State* L) {
    const int32_t Button = LuaInt(L, 1);
    // The command text is argument 2, so the six values are arguments 3 to 8 and the flag is
    // argument 9.
    const int32_t Values[6] = {LuaInt(L, 3), LuaInt(L, 4), LuaInt(L, 5),
                               LuaInt(L, 6), LuaInt(L, 7), LuaInt(L, 8)};
    // In a multiplayer game only the buttons from 239 on (those that send no order) work.
    const bool Allowed = Button >= 0 && Button <= 255 && !(Multiplayer && Button < 239);
    // A refused button never reaches the hook: in a multiplayer game 238 answers false, while 239
    // is passed on.
    const bool Pressed =
        Allowed && ScriptFilesHooks.CommButtonPress &&
        ScriptFilesHooks.CommButtonPress(Button, LuaText(L, 2), Values, LuaBool(L, 9));
    lua_pushboolean(L, Pressed);
    return 1;
}

int L_vehicle_part_info(lua_State* L) {
    const int32_t Kind = LuaInt(L, 1), Number = LuaInt(L, 2);
    // The table is pushed before it is filled, and FillVehiclePartInfo must leave it on top of the
    // stack, as it is the one result.
    lua_newtable(L);
    FillVehiclePartInfo(L, Kind, Number);
    return 1;
}

// Bound to LUA_TO_DEBUGLOG, so scripts can call that name without an error and nothing is written.
int L_nothing(lua_State*) {
    return 0;
}

} // namespace

std::string ScriptSaveFileName(const std::string& Name) {
    std::string Clean = Name;
    // Dots and backslashes are dropped, not refused: "my.save\1" becomes "mysave1". A "/" stays in
    // and is left to CustomSaveFileName's check.
    std::erase_if(Clean, [](char C) { return C == '.' || C == '\\'; });
    return CustomSaveFileName(ProfileFolder(), Clean);
}

std::string ScriptFolderName(const std::string& Name) {
    std::string Clean = Name;
    // Dots go first, so ".." cannot survive as a part: "a/../b" becomes "a//b", whose empty middle
    // part refuses the name.
    std::erase_if(Clean, [](char C) { return C == '.'; });
    std::replace(Clean.begin(), Clean.end(), '\\', '/');
    std::string Path = WritableFolder;
    if (!Path.empty() && Path.back() != '/') Path += '/';
    size_t Parts = 0;
    // The bound is "<=" so that the empty part after a final separator is seen too: "a/" is
    // refused, while "\a\b" gives the parts "a" and "b".
    for (size_t Start = 0; Start <= Clean.size();) {
        size_t End = Clean.find('/', Start);
        if (End == std::string::npos) End = Clean.size();
        const std::string Part = Clean.substr(Start, End - Start);
        // A leading separator adds nothing; any other empty part, or a part that is not a plain
        // name, refuses the whole name.
        if (!(Part.empty() && Start == 0)) {
            // At most 16 parts are accepted; the 17th refuses the whole name.
            if (!IsPlainFileName(Part) || ++Parts > 16) return {};
            Path += Part + "/";
        }
        Start = End + 1;
    }
    // A name of nothing but dots, or one single separator, leaves no part. Without this test it
    // would name the writable folder itself.
    if (Parts == 0) return {};
    Path.pop_back();
    return Path;
}

bool ExportAsciiFilm(const std::string& File, const std::string& Folder, bool Glow) {
    std::unique_ptr<TStream> Stream = QV_FileLoader(File, false);
    // The film is looked for before the folder name is checked, so a missing film answers false
    // even when the folder is unusable too.
    if (!Stream) return false;
    const std::string Target = ScriptFolderName(Folder);
    if (Target.empty()) {
        DebugLog(LOG_ENGINE, "QV_ASCII_EXPORT: \"" + Folder + "\" is not a folder of the game");
        return true;
    }
    // The film reads from the stream by reference. Declared after it, it is destroyed first, so
    // the stream outlives it.
    TASCII Film(*Stream);
    if (!Film.DoExport(Target, Glow))
        DebugLog(LOG_ENGINE, "QV_ASCII_EXPORT: " + File + " not written to " + Target +
                                 (Film.Error().empty() ? "" : ": " + Film.Error()));
    return true;
}

std::string ScriptTextFileName(const std::string& Name) {
    const std::string Path = ScriptFolderName(Name);
    // The extension is added after the cleaning, which would otherwise take out its dot:
    // "notes.txt" becomes "notestxt.txt".
    return Path.empty() ? Path : Path + ".txt";
}

// Ties the functions above to the names the scripts call. A renamed string here breaks each script
// that uses the old name.
void BindScriptFilesLua() {
    SetLuaApiFunction("QV_CUSTOMSAVE_NEW", L_customsave_new);
    SetLuaApiFunction("QV_CUSTOMSAVE_CLOSE", L_customsave_close);
    SetLuaApiFunction("QV_CUSTOMSAVE_LOAD", L_customsave_load);
    SetLuaApiFunction("QV_CUSTOMSAVE_SAVE", L_customsave_save);
    SetLuaApiFunction("QV_CUSTOMSAVE_READ", L_customsave_read);
    SetLuaApiFunction("QV_CUSTOMSAVE_WRITE", L_customsave_write);
    SetLuaApiFunction("QV_CUSTOMSAVE_SAVELIST", L_customsave_savelist);
    SetLuaApiFunction("QV_CUSTOMSAVE_DELETE", L_customsave_delete);
    SetLuaApiFunction("QV_TXT_CREATE", L_txt_create);
    SetLuaApiFunction("QV_TXT_FREE", L_txt_free);
    SetLuaApiFunction("QV_TXT_ADD", L_txt_add);
    SetLuaApiFunction("QV_TXT_SAVE", L_txt_save);
    SetLuaApiFunction("QV_KELM2OSTR", L_kelm2ostr);
    SetLuaApiFunction("QV_USE_OSTRITE", L_use_ostrite);
    SetLuaApiFunction("QV_DISCORD_CLICKED", L_discord);
    SetLuaApiFunction("QV_SOS_CLICKED", L_sos);
    SetLuaApiFunction("QV_UPDATE_DL_PATCH", L_update_dl_patch);
    SetLuaApiFunction("QV_UPDATE_AUTO_PATCH", L_update_auto_patch);
    SetLuaApiFunction("QV_UPDATE_WEBSITE", L_update_website);
    SetLuaApiFunction("QV_ASCII_EXPORT", L_ascii_export);
    SetLuaApiFunction("QV_COMM_BUTTON_PRESS", L_comm_button_press);
    SetLuaApiFunction("QV_GET_VEHICLE_PART_INFO", L_vehicle_part_info);
    SetLuaApiFunction("LUA_TO_DEBUGLOG", L_nothing);
}

} // namespace kelm
