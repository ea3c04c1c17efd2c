// Building Lua text for the interface scripts: texts as Lua string literals, and table
// constructors entry by entry. Everything that puts a text from outside (a player's name, a
// profile's data, a mod's text) into a Lua statement goes through SafeString_UTF8, so that no
// text can end its literal and run as code.
#pragma once

#include <string>

namespace kelm {

// The text as a quoted UTF-8 Lua string literal: quotes, backslashes and control characters
// (line breaks included) are escaped, so the script receives exactly the text given.
std::string SafeString_UTF8(const std::u16string& Text);
std::string SafeString_UTF8(const std::string& Utf8Text);

// Appends one entry, key "=" value ",", to a Lua table constructor text. With Safe the value is
// a string literal (SafeString_UTF8); without, it is Lua text as given (a number, a table).
// A key that is not a plain Lua name is written as ["key"].
void LUASTR_Add(std::string& Table, const std::string& Key, const std::u16string& Value, bool Safe);

} // namespace kelm
