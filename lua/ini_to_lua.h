// An ini file's keys and values as a Lua table constructor for the interface scripts (a mod's
// description file, for one). The file comes from strangers, so it reaches the scripts as data
// only: a value is a string literal, unless it is a table constructor of plain data (numbers,
// strings without escapes, true, false, nil and nested tables of those), which is copied as it
// stands. Nothing in the file can call a function or read a variable.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// The description text (an ini file's bytes) as a Lua table constructor: every key of every
// section, later keys overriding earlier ones when the scripts build the table.
std::string ModINIToLua(std::string_view IniText);
// Whether the text is a table constructor of plain data (see above).
bool IsPlainLuaTable(std::string_view Text);

} // namespace kelm
