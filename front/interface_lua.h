// The in-game interface's Lua functions that turn script events into game actions: the toolbar
// buttons and pause (game screen commands), custom and Lua-text orders of the local side through
// the order stream, the keyboard switch and the face hover.
#pragma once

struct lua_State;

namespace kelm {

int QV_TOOLBARBUTTON(lua_State* L);
int QV_PAUSE(lua_State* L);
int QV_CLEAR_LASTFACEMOUSEOVER(lua_State* L);
int QV_CUSTOM_COMMAND(lua_State* L);
int QV_CUSTOM_COMMAND_KGUI(lua_State* L);
int QV_TEXT_COMMAND_KGUI(lua_State* L);
int QV_SET_QV_IGNORE_KEYBOARD(lua_State* L);
void BindInterfaceLuaFunctions();

} // namespace kelm
