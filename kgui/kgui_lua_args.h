// Reading the Lua API's arguments and building its results without ever raising a Lua error
// from C++ (no luaL_check*: a Lua error's long jump must not cross C++ frames), and the property
// table that kgui_set and kgui_get walk.
#pragma once

#include "kgui/kgui_element.h"

#include <cstdint>
#include <lua.hpp>
#include <string>

namespace kelm::kgui_lua {

bool IsNumber(lua_State* L, int i);
// A Lua number truncated to 32 bits (out of range: clamped; not a number: 0).
int32_t Int(lua_State* L, int i);
double Num(lua_State* L, int i);
bool Bool(lua_State* L, int i);
// The bytes of a string (or number); empty for nil and anything else.
std::string Text(lua_State* L, int i);
std::u16string WideText(lua_State* L, int i);
// Four integers 0..255 from position i on, divided by 255.
TKGUI_Colour Colour(lua_State* L, int i);

void PushText(lua_State* L, const std::string& s);
void PushWide(lua_State* L, const std::u16string& s);
void PushColour(lua_State* L, const TKGUI_Colour& c);
void PushKeyNumber(lua_State* L, const char* key, double v);
void PushKeyBool(lua_State* L, const char* key, bool v);
void PushIntArray(lua_State* L, const int32_t* values, int32_t n);

// Reports an error through SError under the name.
void Report(const std::string& name, const std::string& message);

// A property: set from the arguments at 3.., get pushing its results (their count). A null set
// or get is "not settable" / "not readable".
struct PropEntry {
    void (*set)(lua_State* L, TKGUI_Element* e);
    int (*get)(lua_State* L, TKGUI_Element* e);
};
const PropEntry* FindProp(int32_t prop);

} // namespace kelm::kgui_lua
