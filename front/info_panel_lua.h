// The info panel's Lua functions: the swap button (the driver of a shown vehicle, or the
// vehicle or building a shown human is in) and a click on a building's occupant.
#pragma once

struct lua_State;

namespace kelm {

int QV_INFO_SWAPUNIT(lua_State* L);
int QV_INFO_SELUNITINSIDE(lua_State* L);
// Installs them in the game's Lua API.
void BindInfoPanelLuaFunctions();

} // namespace kelm
