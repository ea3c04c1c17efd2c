// Lua's pattern matching runs in C, where the instruction budget of a state never looks: a
// pattern like ".-.-.-.-.-b" against 120 characters backtracks about n^5 times and would hold
// the main thread for minutes. Every state of the game therefore gets string.find, match,
// gmatch and gsub replaced by the same matcher with a step count: a call that takes more than
// kPatternStepLimit steps fails with the Lua error "pattern too complex", reported like any
// other. The matcher follows the Lua 5.2 string library's rules exactly (the tests run both on
// the same cases); a plain search of string.find is handed to the library itself.
#pragma once

#include <cstdint>

struct lua_State;

namespace kelm {

// Matching steps (items tried at a subject position) one library call may take: a few tenths
// of a second at worst.
constexpr int64_t kPatternStepLimit = 50'000'000;

// Replaces the matching functions of the state's "string" table (which must be open) by the
// bounded ones; the library's own versions stay reachable only to them.
void BoundPatternMatching(lua_State* L);

} // namespace kelm
