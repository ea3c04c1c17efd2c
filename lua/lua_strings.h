// Building Lua text for the interface scripts: texts as Lua string literals, and table
// constructors entry by entry. Everything that puts a text from outside (a player's name, a
// profile's data, a mod's text) into a Lua statement goes through SafeString_UTF8, so that no
// text can end its literal and run as code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The text as a quoted UTF-8 Lua string literal: quotes, backslashes and control characters
// (line breaks included) are escaped, so the script receives exactly the text given.
std::string SafeString_UTF8(const std::u16string& Text);
std::string SafeString_UTF8(const std::string& Utf8Text);

// A table key as written in a constructor: the name itself when it is a plain Lua name (not a
// reserved word), else ["key"] with the key as a string literal.
std::string LUASTR_Key(const std::string& Key);

// Appends one entry, key "=" value ",", to a Lua table constructor text. With Safe the value is
// a string literal (SafeString_UTF8); without, it is Lua text as given (a number, a table).
// A key that is not a plain Lua name is written as ["key"].
void LUASTR_Add(std::string& Table, const std::string& Key, const std::u16string& Value, bool Safe);
// The same with a number or a truth value: its decimal text, or "true"/"false", unquoted.
void LUASTR_Add(std::string& Table, const std::string& Key, int32_t Value);
void LUASTR_Add(std::string& Table, const std::string& Key, int64_t Value);
void LUASTR_Add(std::string& Table, const std::string& Key, bool Value);

// "true" or "false".
std::string LUASTR_BOOLTOSTR(bool Value);

// Appends "[" Index + 1 "]=" Value "," (Value is Lua text as given); Index 0 first empties the
// text, so that a loop from 0 builds a fresh array.
void LUASTR_ARRAY_ADD(std::string& Array, int32_t Index, const std::string& Value);
// Appends Key "={" Value "},": a nested table whose entries Value holds.
void LUASTR_TABLE_ADD(std::string& Table, const std::string& Key, const std::string& Value);

// A whole Lua array of the numbers, "{[1]=a,[2]=b,}" ("{}" for none).
std::string LUASTR_INTARRAY(const std::vector<int32_t>& Values);
std::string LUASTR_BYTEARRAY(const std::vector<uint8_t>& Values);

} // namespace kelm
