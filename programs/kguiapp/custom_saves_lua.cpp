// The host's custom save functions; see custom_saves_lua.h.
#include "programs/kguiapp/custom_saves_lua.h"

#include "core/diag/error_system.h"
#include "core/text/custom_save.h"
#include "lua/game_lua.h"
#include "platform/path.h"
#include "programs/kguiapp/dll_bridge.h"
#include "tools/launcher/launcher_bridge.h"

#include <algorithm>
#include <lua5.2/lua.hpp>
#include <memory>

namespace kelm {

// Backs the CUSTOMSAVE_* script functions with one lazily made manager that owns the open saves,
// and one folder text that decides where their files lie. A script gets a handle from
// CUSTOMSAVE_NEW or CUSTOMSAVE_LOAD, and SaveOf checks it against the manager before a save is
// read, written, stored or closed. Both the folder and the manager are shared by all Lua states
// that register the functions. File paths are built from the folder anew in each call, so a save
// opened before CUSTOMSAVE_SETDIR is stored in the new folder afterwards.
std::string CustomSaveFolder = "saves\\";

namespace {

std::unique_ptr<TCustomSaveManager> saves;

// The manager is made on first use, so the functions work again after ResetCustomSaves has dropped
// the old one.
TCustomSaveManager& Saves() {
    if (!saves) saves = std::make_unique<TCustomSaveManager>();
    return *saves;
}

std::string FolderPath() {
    return ProgramFolder + "/" + CustomSaveFolder;
}

void MakeFolder() {
    platform::CreateDirectories(platform::ResolvePath(FolderPath()));
}

// Gives null for a text that names no save the manager holds, for instance the handle of a save
// already closed. Callers must test for null before using the save.
TCustomSave* SaveOf(lua_State* L, int index) {
    TCustomSave* save = lua_stringtoClass<TCustomSave>(L, index);
    return save && Saves().Contains(save) ? save : nullptr;
}

int CUSTOMSAVE_SETDIR(lua_State* L) {
    SetCustomSaveFolder(LuaArgString(L, 1));
    MakeFolder();
    return 0;
}

int CUSTOMSAVE_NEW(lua_State* L) {
    MakeFolder();
    auto save = std::make_unique<TCustomSave>();
    TCustomSave* handle = save.get();
    Saves().AddSave(std::move(save));
    lua_pushClassAsString(L, handle);
    return 1;
}

int CUSTOMSAVE_CLOSE(lua_State* L) {
    MakeFolder();
    if (TCustomSave* save = SaveOf(L, 1)) {
        // The handle is forgotten before the save leaves the manager, so its text cannot lead to a
        // removed save.
        ForgetLuaHandle(save);
        Saves().RemoveSave(save);
    }
    return 0;
}

int CUSTOMSAVE_LOAD(lua_State* L) {
    MakeFolder();
    const std::string file = HostSaveFileName(LuaArgString(L, 1));
    TCustomSave* save = nullptr;
    // A name with nothing left after the clean-up, such as "..", gives a new empty save instead of
    // an error, just as CUSTOMSAVE_NEW does.
    if (file.empty()) {
        auto fresh = std::make_unique<TCustomSave>();
        save = fresh.get();
        Saves().AddSave(std::move(fresh));
    } else {
        save = Saves().LoadSave(file);
    }
    lua_pushClassAsString(L, save);
    return 1;
}

int CUSTOMSAVE_SAVE(lua_State* L) {
    MakeFolder();
    TCustomSave* save = SaveOf(L, 1);
    const std::string file = HostSaveFileName(LuaArgString(L, 2));
    // An unknown handle or an empty name is passed over silently; only a failure while writing
    // raises a script error.
    if (!save || file.empty()) return 0;
    try {
        // A folder that cannot be written is the script's error, not the host's end.
        TIgnoreErrorsScope handledHere;
        save->SaveToFile(file);
    } catch (const std::exception& e) {
        return luaL_error(L, "CUSTOMSAVE_SAVE: %s", e.what());
    }
    return 0;
}

int CUSTOMSAVE_READ(lua_State* L) {
    const TCustomSave* save = SaveOf(L, 1);
    const int32_t n = LuaArgInt(L, 2);
    // Positions count from 0: with three entries 0 to 2 are read, while 3, a negative number or an
    // unknown handle gives nil.
    if (!save || n < 0 || n >= save->FIndexCount()) {
        lua_pushnil(L);
        return 1;
    }
    const TIndexTable entry = save->Entry(uint32_t(n));
    switch (static_cast<TCustomVarType>(entry.TYP)) {
    case TCustomVarType::Number:
        lua_pushnumber(L, save->readNumber(entry.ID));
        break;
    case TCustomVarType::Boolean:
        lua_pushboolean(L, save->readBoolean(entry.ID));
        break;
    case TCustomVarType::Text: {
        const std::string text = save->readString(entry.ID);
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    default:
        lua_pushnil(L);
        break;
    }
    return 1;
}

int CUSTOMSAVE_WRITE(lua_State* L) {
    TCustomSave* save = SaveOf(L, 1);
    const int32_t n = LuaArgInt(L, 2);
    if (!save || n < 0) return 0;
    // The Lua type picks the stored type without conversion, so the string "5" is kept as text.
    // Nil, tables and other types change nothing.
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        save->setVariable(uint32_t(n), lua_toboolean(L, 3) != 0);
        break;
    case LUA_TNUMBER:
        // Numbers are stored as float, so whole numbers above 16777216 may be rounded: 16777217
        // reads back as 16777216.
        save->setVariable(uint32_t(n), static_cast<float>(lua_tonumber(L, 3)));
        break;
    case LUA_TSTRING:
        save->setVariable(uint32_t(n), std::string_view(LuaArgString(L, 3)));
        break;
    default:
        break;
    }
    return 0;
}

int CUSTOMSAVE_SAVELIST(lua_State* L) {
    MakeFolder();
    lua_newtable(L);
    int k = 0;
    for (const platform::DirEntry& e :
         platform::ListDirectory(platform::ResolvePath(FolderPath()))) {
        // Only names longer than the extension itself count: "a.csav" is listed as "a", but a file
        // called just ".csav" is skipped. The extension must be in lower case.
        if (e.IsDirectory || e.Name.size() <= 5 ||
            e.Name.compare(e.Name.size() - 5, 5, ".csav") != 0)
            continue;
        const std::string name = e.Name.substr(0, e.Name.size() - 5);
        lua_pushlstring(L, name.data(), name.size());
        // The name lies on top of the table, hence index -2; the pre-increment makes the list
        // start at 1, as Lua expects.
        lua_rawseti(L, -2, ++k);
    }
    return 1;
}

int CUSTOMSAVE_DELETE(lua_State* L) {
    const std::string file = HostSaveFileName(LuaArgString(L, 1));
    // Only the file goes; a save already open stays in the manager and its handle keeps working.
    if (!file.empty() && platform::FileExists(file)) platform::DeleteFile(file);
    return 0;
}

} // namespace

std::string HostSaveFileName(const std::string& name) {
    std::string plain;
    for (const char c : name)
        if (c != '.' && c != '\\' && c != '/') plain += c;
    // "../a.b" becomes "ab", so different script names can stand for the same file.
    if (plain.empty()) return "";
    return platform::ResolvePath(FolderPath() + plain + ".csav");
}

void SetCustomSaveFolder(const std::string& folder) {
    std::string text;
    for (const char c : folder)
        if (c != '.') text += c == '/' ? '\\' : c;
    // A leading separator would name the file system's root.
    while (!text.empty() && text.front() == '\\')
        text.erase(0, 1);
    // The length is taken before the closing separator is added: "../mods/x" has become "mods\x"
    // and ends as "mods\x\", whereas "ab" is too short and selects "saves\".
    if (text.size() > 2) {
        if (text.back() != '\\') text += '\\';
        CustomSaveFolder = text;
    } else {
        CustomSaveFolder = "saves\\";
    }
}

void RegisterCustomSaveLua(lua_State* L) {
    const std::pair<const char*, lua_CFunction> functions[] = {
        {"CUSTOMSAVE_SETDIR", CUSTOMSAVE_SETDIR}, {"CUSTOMSAVE_NEW", CUSTOMSAVE_NEW},
        {"CUSTOMSAVE_CLOSE", CUSTOMSAVE_CLOSE},   {"CUSTOMSAVE_LOAD", CUSTOMSAVE_LOAD},
        {"CUSTOMSAVE_SAVE", CUSTOMSAVE_SAVE},     {"CUSTOMSAVE_READ", CUSTOMSAVE_READ},
        {"CUSTOMSAVE_WRITE", CUSTOMSAVE_WRITE},   {"CUSTOMSAVE_SAVELIST", CUSTOMSAVE_SAVELIST},
        {"CUSTOMSAVE_DELETE", CUSTOMSAVE_DELETE},
    };
    for (const auto& [name, function] : functions) {
        lua_pushcfunction(L, function);
        lua_setglobal(L, name);
    }
}

void ResetCustomSaves() {
    saves.reset();
    CustomSaveFolder = "saves\\";
}

} // namespace kelm
