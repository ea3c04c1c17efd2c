// The SAIL editor's hover hint: the current value of the script constant or variable whose name
// the mouse rests on while a mission runs ("name = *5*" for a constant, "name = value" for a
// built-in, global, export or module variable).
#pragma once

#include <string>
#include <string_view>

namespace kelm {

struct tvalue;

// A value as the hint shows it: "---" for none, numbers in decimal ("." before the fraction),
// addresses as their kind and number, strings in double quotes, lists in brackets.
std::string hint_value_text(const tvalue& v);
// The hint for a word (compared and shown in lower case); empty when it names no constant or
// variable.
std::string hover_hint(std::string_view word);

} // namespace kelm
