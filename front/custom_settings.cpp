// The interface scripts' settings files and their Lua functions.
#include "front/custom_settings.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/profile.h"
#include "core/text/ini_file.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "platform/path.h"
#include "platform/utf.h"

#include <charconv>
#include <filesystem>
#include <lua.hpp>
#include <system_error>

namespace kelm {

namespace {

// Keeps two ini files open as the store behind the scripts' settings: one replaced at each profile
// load, one tied to the game folder. The Lua functions are templates over the file they serve;
// they turn stack arguments into plain values and hand them to the CustomSetting functions, which
// ask FileOf for the file on each call. A file that is not open ends in the caller's default or a
// dropped write, not in an error.
std::optional<TIniFile> ProfileSettings;
std::optional<TIniFile> GlobalSettings;

// The global file follows the game folder, which the start-up may still move after the unit
// starts (and tests set).
TIniFile* FileOf(TCustomSettingsFile which) {
    // Null means not open, and callers must test for it. The pointer leads into the optional, so
    // it must not be kept across LoadCustomSettings, DoneCustomSettings or the replacement below.
    if (which == TCustomSettingsFile::Profile) return ProfileSettings ? &*ProfileSettings : nullptr;
    if (!GlobalSettings) return nullptr;
    const std::string path = platform::ResolvePath(ExeDir + "gs.ini");
    // Compared on each access, so a changed ExeDir takes effect at the next read or write, while
    // an unchanged path keeps the same object.
    if (GlobalSettings->FileName() != path) GlobalSettings.emplace(path);
    return &*GlobalSettings;
}

template <TCustomSettingsFile Which> int L_ReadString(lua_State* L) {
    const std::string v =
        CustomSettingReadString(Which, LuaText(L, 1), LuaText(L, 2), LuaText(L, 3));
    lua_pushlstring(L, v.data(), v.size());
    return 1;
}

template <TCustomSettingsFile Which> int L_ReadNumber(lua_State* L) {
    // lua_isnumber also accepts numeric strings, so a default of "5" counts as 5; a missing or
    // other default becomes 0.
    const double def = lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 0.0;
    lua_pushnumber(L, CustomSettingReadNumber(Which, LuaText(L, 1), LuaText(L, 2), def));
    return 1;
}

template <TCustomSettingsFile Which> int L_ReadBoolean(lua_State* L) {
    // By Lua's rule only nil, false and a missing argument are a false default; the number 0 is a
    // true one.
    lua_pushboolean(
        L, CustomSettingReadBoolean(Which, LuaText(L, 1), LuaText(L, 2), lua_toboolean(L, 3) != 0));
    return 1;
}

template <TCustomSettingsFile Which> int L_Write(lua_State* L) {
    std::string value;
    // lua_type tells the real type without conversion, so the string "1.50" is stored as it stands
    // and is not reformatted as a number.
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        value = lua_toboolean(L, 3) ? "1" : "0";
        break;
    case LUA_TNUMBER:
        value = CustomSettingNumberText(lua_tonumber(L, 3));
        break;
    case LUA_TSTRING:
        value = LuaText(L, 3);
        break;
    default:
        // Tables, nil and the rest have no stored form.
        return 0;
    }
    CustomSettingWrite(Which, LuaText(L, 1), LuaText(L, 2), value);
    return 0;
}

} // namespace

void InitCustomSettings() {
    GlobalSettings.emplace(platform::ResolvePath(ExeDir + "gs.ini"));
}

void DoneCustomSettings() {
    GlobalSettings.reset();
    ProfileSettings.reset();
}

void LoadCustomSettings(bool NotifyLUA) {
    ProfileSettings.reset();
    std::string sub = platform::Utf16ToUtf8(Profile());
    // Forward slashes let the profile's levels count as folders on every platform: "a\b" becomes
    // "a/b".
    for (char& c : sub)
        if (c == '\\') c = '/';
    const std::string folder = ProfilesRootFolder() + sub + (sub.empty() ? "" : "/");
    std::error_code ec;
    // With the error_code overload a failed creation does not throw; the file object is made
    // either way.
    std::filesystem::create_directories(folder, ec);
    ProfileSettings.emplace(folder + "customsettings.ini");
    if (NotifyLUA) {
        // Told only after the new file is in place, so a handler that reads settings at once gets
        // the new profile's values.
        if (TLUA* lua = GameLua(); lua && lua->IsOpen())
            lua->ToLua("FROMQV_CUSTOMSETTINGSLOADED();");
    }
}

std::string CustomSettingsPath(TCustomSettingsFile which) {
    const TIniFile* ini = FileOf(which);
    return ini ? ini->FileName() : std::string();
}

std::string CustomSettingReadString(TCustomSettingsFile which, const std::string& section,
                                    const std::string& key, const std::string& def) {
    const TIniFile* ini = FileOf(which);
    return ini ? ini->ReadString(section, key, def) : def;
}

double CustomSettingReadNumber(TCustomSettingsFile which, const std::string& section,
                               const std::string& key, double def) {
    const TIniFile* ini = FileOf(which);
    if (!ini || !ini->ValueExists(section, key)) return def;
    const std::string text = ini->ReadString(section, key, "");
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12px" stops at the p and gives the default, as do an empty
    // text and a leading space. from_chars ignores the locale, so the decimal sign is always a
    // point.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : def;
}

bool CustomSettingReadBoolean(TCustomSettingsFile which, const std::string& section,
                              const std::string& key, bool def) {
    const TIniFile* ini = FileOf(which);
    int32_t value = 0;
    // A missing key and a text that IniStrToInt refuses both give the default; any integer other
    // than 0 is true, so "2" reads as true.
    if (!ini || !ini->ValueExists(section, key) ||
        !IniStrToInt(ini->ReadString(section, key, ""), value))
        return def;
    return value != 0;
}

void CustomSettingWrite(TCustomSettingsFile which, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (TIniFile* ini = FileOf(which)) ini->WriteString(section, key, value);
}

std::string CustomSettingNumberText(double value) {
    char buffer[64];
    // Without a precision to_chars writes the shortest text that reads back exactly, 0.1 as "0.1",
    // which fits easily into 64 characters.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void LUA_Register_CustomSettingsAPI() {
    using enum TCustomSettingsFile;
    // Profile is here the enumerator brought in by the using line above; within this function it
    // hides the Profile() that LoadCustomSettings calls.
    SetLuaApiFunction("QV_SETTING_READ_STRING", L_ReadString<Profile>);
    SetLuaApiFunction("QV_SETTING_READ_NUMBER", L_ReadNumber<Profile>);
    SetLuaApiFunction("QV_SETTING_READ_BOOLEAN", L_ReadBoolean<Profile>);
    SetLuaApiFunction("QV_SETTING_WRITE", L_Write<Profile>);
    SetLuaApiFunction("QV_GSETTING_READ_STRING", L_ReadString<Global>);
    SetLuaApiFunction("QV_GSETTING_READ_NUMBER", L_ReadNumber<Global>);
    SetLuaApiFunction("QV_GSETTING_READ_BOOLEAN", L_ReadBoolean<Global>);
    SetLuaApiFunction("QV_GSETTING_WRITE", L_Write<Global>);
}

} // namespace kelm
