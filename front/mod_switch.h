// The mod switch while the program runs: a mod chosen by its display name (or "Default", the
// game itself) or by its folder name, and StartMod, which rebuilds everything that follows the
// mod: the game and sound archive stacks with the mod's archives over the base data, the filter
// lists, the languages and texts, the profile stored for the mod's profile group, the sound
// effects, the multiplayer map descriptions, the cursors, the game engine, the command panel and
// the particle effects' Lua state.
//
// A folder name from outside (a join request, a script) is taken only as a plain folder name
// below "mods\": anything else leaves the mod unchanged.
#pragma once

#include <functional>
#include <string>

namespace kelm {

// Steps of a mod switch that belong to other subsystems; each does nothing while unset.
struct TModSwitchHooks {
    // The league's map list is marked as not fetched, so it is asked for again for the new mod.
    std::function<void()> LeagueMapListStale;
    // The command icon definitions (their places in the button pictures) are read from the
    // archives: when the game screen is created and again when a mod starts.
    std::function<void()> CommandIconsInit;
    // The multiplayer join goes on after the GUI restart (JOINROOM_AFTER_KGUI_RESTART).
    std::function<void()> JoinAfterRestart;
    // Told once everything follows the new mod (the Lua developer window reopens its files).
    std::function<void()> ModLoaded;
};
extern TModSwitchHooks ModSwitchHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MOD_SWITCH_HOOKS_FIELDS(X)                                                            \
    X(TModSwitchHooks, LeagueMapListStale)                                                         \
    X(TModSwitchHooks, CommandIconsInit)                                                           \
    X(TModSwitchHooks, JoinAfterRestart)                                                           \
    X(TModSwitchHooks, ModLoaded)

// "Default" makes the game itself current; any other text the first mod (in listing order)
// whose display name is exactly that text; a name that matches no mod changes nothing. False
// when nothing changed.
bool FindAndLoadMod(const std::string& Name);
// The mod of that folder ("mods\<folder>.ini"), none for an empty name. False (and nothing
// changed) for a name that is not a plain folder name or whose folder does not exist.
bool StartModN(const std::string& Folder);
// StartModN, then the custom settings with the scripts' notification, a GUI restart request and
// the join continued after it.
void StartModNJoin(const std::string& Folder);
// Rebuilds everything that depends on the mod (UseMod, ModDir) as it stands now.
void StartMod();

} // namespace kelm
