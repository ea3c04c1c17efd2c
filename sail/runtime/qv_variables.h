// The 85 built-in variables ("tick", "SAIL_randseed", ...): names, read-only marks, and access
// by number for the interpreter. What each one reads and writes belongs to the subsystem that
// owns the state behind it, which registers its reader and writer; a variable whose owner has
// not registered yet answers with a run-time error that names it.
#pragma once

#include "sail/runtime/values.h"

#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t kSailVariables = 85;

// Indexed 1..85.
extern const char* const svar_names[kSailVariables + 1];
extern const bool svar_readonly[kSailVariables + 1];

bool is_sail_var(const std::string& name, int32_t& number);

using TSailVarReader = void (*)(tvalue& out);
using TSailVarWriter = void (*)(const tvalue& value);
void register_sail_variable(int32_t n, TSailVarReader reader, TSailVarWriter writer);

// A number outside 1..85 (and number 10) reads as undefined; writing a read-only variable or a
// number outside 1..85 does nothing.
void read_sail_variable(int32_t n, tvalue& out);
void write_sail_variable(int32_t n, const tvalue& value);

} // namespace kelm
