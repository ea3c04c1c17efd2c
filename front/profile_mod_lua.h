// The interface scripts' functions for profiles and mods: list, switch, make, rename and delete
// profiles and store their entries (QV_profile_*, QV_PROFILE_SETDATA); list mods, describe one
// and switch to one (QV_MODS_GETINI, QV_mods_*), each switch followed by a GUI restart request.
//
// Every name from a script reaches the profile manager and the mod list, which take it only as a
// plain folder name or as a display name to look up: none becomes a path as it stands. A failure
// goes to the script error channel under the function's name and never through the Lua state.
#pragma once

#include "front/mods.h"

#include <cstdint>

namespace kelm {

// Binds the functions to their names; the registration puts them into every new Lua state.
void BindProfileModLua();
// The mods screen's list box among the GUI's elements (FindModsListBoxHook); null when the id
// names no list box.
TModsListBox* FindKGUIListBox(int32_t Id);

} // namespace kelm
