// The front end's Lua functions of the main menu: starting a map as a single game, and the
// volume settings. Starting a map goes to the session through RunMapSingleHook, which starts the
// game engine afresh and loads the mission; the game screen then shows and ticks it.
#pragma once

#include <functional>
#include <string>

namespace kelm {

// Starts the engine, loads the mission (path with "\" separators) for a single game and shows
// the game screen; false when it cannot be loaded (the menu shows again). Without the hook the
// game screen starts on an empty map.
extern std::function<bool(const std::string& missionPath)> RunMapSingleHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_MENU_LUA_SINGLE_HOOKS(X) X(kelm, RunMapSingleHook)

// Binds QV_runmap_single, QV_settings_setvolume and QV_settings_getvolume.
void BindMenuLuaFunctions();
// The volume step: v clamped to 0..5000 is stored as v - 5000 for channels 0..2 and every
// channel's sound gain becomes v / 5000.
void SetVolume(int32_t channel, int32_t volume);
int32_t GetVolume(int32_t channel);

} // namespace kelm
