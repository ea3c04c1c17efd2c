// The launcher's Lua functions; see launcher_lua.h.
#include "tools/launcher/launcher_lua.h"

#include "core/startup/version_block.h"
#include "core/text/ini_file.h"
#include "platform/display/window.h"
#include "platform/path.h"
#include "platform/process.h"
#include "tools/launcher/launcher_bridge.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/launcher_settings.h"
#include "tools/launcher/workshop_sync.h"

#include <filesystem>
#include <lua5.2/lua.hpp>

namespace kelm {

std::string LauncherSupportSite = "https://support.kelmfront.example";

namespace {

int L_KELM_VERSION(lua_State* L) {
    const std::string file = platform::ResolvePath(Launcher.LauncherDir + kGameProgram);
    const std::string version = platform::FileExists(file) ? ReadVersionFromFile(file) : "";
    lua_pushstring(L, version.empty() ? "?.?.?.?" : version.c_str());
    return 1;
}

int L_KELM_LANG(lua_State* L) {
    lua_pushstring(L, LauncherSettings().Text(LuaArgInt(L, 1)).c_str());
    return 1;
}

int L_KELM_SETLANG(lua_State* L) {
    LauncherSettings().SetLanguage(LuaArgInt(L, 1));
    return 0;
}

int L_KELM_GETLANG(lua_State* L) {
    lua_pushnumber(L, LauncherSettings().Language());
    return 1;
}

int L_KELM_GETLANGLIST(lua_State*) {
    BridgeRunLua(LauncherSettings().LanguageListText());
    return 0;
}

int L_KELM_GETRESOLUTIONLIST(lua_State*) {
    BridgeRunLua(LauncherSettings().ResolutionListText());
    return 0;
}

int L_KELM_SET_SETTING(lua_State* L) {
    LauncherSettings().Set(LuaArgInt(L, 1), LuaArgInt(L, 2), lua_toboolean(L, 2) != 0);
    return 0;
}

int L_KELM_GET_SETTING(lua_State* L) {
    const TSettingValue v = LauncherSettings().Get(LuaArgInt(L, 1));
    if (v.IsNumber)
        lua_pushnumber(L, v.Number);
    else
        lua_pushboolean(L, v.Truth);
    return 1;
}

int L_KELM_OPEN_WEBSITE(lua_State*) {
    platform::OpenDocument(LauncherSupportSite);
    return 0;
}

int L_KELM_OPEN_APP(lua_State* L) {
    const std::string program = ToolProgram(LuaArgInt(L, 1));
    if (!program.empty()) StartProgramQuoted(Launcher.LauncherDir + program);
    return 0;
}

int L_KELM_GET_MODLIST(lua_State*) {
    BridgeRunLua(ModListText(Launcher.LauncherDir));
    return 0;
}

int L_KELM_SET_MODTOLAUNCH(lua_State* L) {
    const std::string name = LuaArgString(L, 1);
    // Anything but a mod of the list starts the game without a mod.
    Launcher.ModToLaunch = IsListedMod(Launcher.LauncherDir, name) ? name : "";
    return 0;
}

int L_KELM_LAUNCHQV(lua_State*) {
    LaunchSelectedGame();
    return 0;
}

bool EndsWithIni(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".ini";
}

// A folder name and nothing more: no separator, no "." or "..", no control character.
bool PlainModName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127 || platform::IsPathSeparator(c)) return false;
    }
    return true;
}

// A mod's description file larger than this is no description: its folder name shows instead.
constexpr uintmax_t kMaxModIniBytes = 64 * 1024;

std::string ModDisplayName(const std::string& iniPath, const std::string& folder) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(iniPath, ec);
    if (ec || size > kMaxModIniBytes) return folder;
    return TIniFile(iniPath).ReadString("Main", "Mod", folder);
}

std::vector<std::pair<int32_t, int32_t>> DisplayModeSizes() {
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const platform::Point& p : platform::DisplayModes())
        sizes.emplace_back(p.x, p.y);
    return sizes;
}

} // namespace

std::string ModListText(const std::string& launcherDir) {
    const std::string mods = platform::ResolvePath(launcherDir + "mods");
    std::string entries;
    int32_t count = 0;
    for (const platform::DirEntry& e : platform::ListDirectory(mods)) {
        if (e.IsDirectory || !EndsWithIni(e.Name)) continue;
        const std::string name = e.Name.substr(0, e.Name.size() - 4);
        if (!PlainModName(name) || !platform::DirectoryExists(mods + "/" + name)) continue;
        const std::string display = ModDisplayName(mods + "/" + e.Name, name);
        ++count;
        entries += "[" + std::to_string(count) + "]={DIR=" + BridgeQuote(name) +
                   ",NAME=" + BridgeQuote(display) + ",},";
    }
    return "FROMDLL_MODLIST({MODS={" + entries + "},COUNT=" + std::to_string(count) + "});";
}

bool IsListedMod(const std::string& launcherDir, const std::string& name) {
    if (!PlainModName(name)) return false;
    const std::string mods = platform::ResolvePath(launcherDir + "mods");
    return platform::DirectoryExists(mods + "/" + name) &&
           platform::FileExists(mods + "/" + name + ".ini");
}

void LauncherLibraryStart(const std::string& launcherDir) {
    Launcher = TLauncherState{};
    Launcher.LauncherDir = launcherDir;
    TLuaFuncRegistry& r = LuaFuncRegistry();
    r.Clear();
    AddWorkshopFunctions(r);
    r.Add("KELM_VERSION", L_KELM_VERSION);
    r.Add("KELM_LANG", L_KELM_LANG);
    r.Add("KELM_SETLANG", L_KELM_SETLANG);
    r.Add("KELM_GETLANG", L_KELM_GETLANG);
    r.Add("KELM_GETLANGLIST", L_KELM_GETLANGLIST);
    r.Add("KELM_GETRESOLUTIONLIST", L_KELM_GETRESOLUTIONLIST);
    r.Add("KELM_SET_SETTING", L_KELM_SET_SETTING);
    r.Add("KELM_GET_SETTING", L_KELM_GET_SETTING);
    r.Add("KELM_OPEN_WEBSITE", L_KELM_OPEN_WEBSITE);
    r.Add("KELM_OPEN_APP", L_KELM_OPEN_APP);
    r.Add("KELM_GET_MODLIST", L_KELM_GET_MODLIST);
    r.Add("KELM_SET_MODTOLAUNCH", L_KELM_SET_MODTOLAUNCH);
    r.Add("KELM_LAUNCHQV", L_KELM_LAUNCHQV);
    LauncherSettings().Load(launcherDir, DisplayModeSizes());
}

void LauncherLibraryStop() {
    LuaFuncRegistry().Clear();
    Launcher = TLauncherState{};
    LauncherBridge = TLauncherBridge{};
}

} // namespace kelm
