// The main menu's Lua functions; see menu_lua.h.
#include "front/menu_lua.h"

#include "core/startup/reg_tree.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "session/control/game_engine.h"
#include "sound/game_music.h"

#include <algorithm>
#include <lua5.2/lua.h>

namespace kelm {

// Gives the menu scripts their way to start a single game and to read or change the volumes. The
// Lua wrappers unpack arguments and hand on to RunMapSingleHook, SetVolume or GetVolume. A changed
// volume goes to its global, then to GameOpt, and the resulting gain goes to the sound hook last.
std::function<bool(const std::string& missionPath)> RunMapSingleHook;

namespace {

int L_runmap_single(lua_State* L) {
    std::string path = LuaText(L, 1);
    // The menu is hidden before the start is tried, so a failed start has to show it again below.
    if (LUAScript) LUAScript->ToLua("setVisible(menu,false);");
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!RunMapSingleHook) {
        StartGameScreen();
        return 0;
    }
    if (!RunMapSingleHook(path) && LUAScript) LUAScript->ToLua("setVisible(menu,true);");
    return 0;
}

int L_setvolume(lua_State* L) {
    SetVolume(LuaInt(L, 1), LuaInt(L, 2));
    return 0;
}

int L_getvolume(lua_State* L) {
    lua_pushinteger(L, GetVolume(LuaInt(L, 1)));
    return 1;
}

} // namespace

// A volume of 4000 is stored as -1000 and gives a gain of 0.8; 6000 is first cut to 5000, stored
// as 0 with gain 1.
void SetVolume(int32_t channel, int32_t volume) {
    const int32_t v = std::clamp(volume, 0, 5000);
    const int32_t stored = v - 5000;
    auto store = [&](int32_t& field, const char* name) {
        // An unchanged value is not written to the settings again.
        if (field == stored) return;
        field = stored;
        if (GameOpt) GameOpt->WriteInt(name, stored);
    };
    switch (channel) {
    case 0:
        // The playing track takes the new volume at once, not only the next one.
        if (VolumeMusic != stored) {
            store(VolumeMusic, "VolumeMusic");
            SetMusicVolume();
        }
        break;
    case 1:
        store(VolumeEffects, "VolumeEffects");
        break;
    case 2:
        store(VolumeSpeech, "VolumeSpeech");
        break;
    default:
        break;
    }
    // Runs even when the stored value did not change, and for channels outside 0..2 too, which
    // have no stored setting here.
    if (OALUpdateVolumeHook) OALUpdateVolumeHook(channel, static_cast<float>(v) / 5000.0f);
}

int32_t GetVolume(int32_t channel) {
    switch (channel) {
    case 0:
        return VolumeMusic;
    case 1:
        return VolumeEffects;
    case 2:
        return VolumeSpeech;
    default:
        return channel;
    }
}

void BindMenuLuaFunctions() {
    SetLuaApiFunction("QV_runmap_single", L_runmap_single);
    SetLuaApiFunction("QV_settings_setvolume", L_setvolume);
    SetLuaApiFunction("QV_settings_getvolume", L_getvolume);
}

} // namespace kelm
