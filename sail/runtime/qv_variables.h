// Access to the built-in variables ("tick", "SAIL_randseed", ...) by number, as the
// interpreter needs it. The table of names and what each one reads and writes belongs to the
// built-in variables' own code, which sets the two hooks; until then every access is a run-time
// error naming the variable.
#pragma once

#include "sail/runtime/values.h"

#include <cstdint>
#include <functional>

namespace kelm {

constexpr int32_t kSailVariables = 85;

extern std::function<void(int32_t n, tvalue& out)> SailReadVariable;
extern std::function<void(int32_t n, const tvalue& value)> SailWriteVariable;

void read_sail_variable(int32_t n, tvalue& out);
void write_sail_variable(int32_t n, const tvalue& value);

} // namespace kelm
