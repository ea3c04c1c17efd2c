// Quoting of 8-bit texts for Lua statements the game builds.
#pragma once

#include <string>

namespace kelm {

// A long-bracket string literal of level five: "[=====[" + text + "]=====]", with every
// "[=====[" and "]=====" inside the text lowered to level four so that it cannot close early.
std::string SafeAnsiString(const std::string& text);

} // namespace kelm
