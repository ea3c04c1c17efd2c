#include "sail/runtime/qv_variables.h"

#include "sail/runtime/interpreter.h"

#include <string>

namespace kelm {

std::function<void(int32_t n, tvalue& out)> SailReadVariable;
std::function<void(int32_t n, const tvalue& value)> SailWriteVariable;

void read_sail_variable(int32_t n, tvalue& out) {
    if (SailReadVariable) return SailReadVariable(n, out);
    runtime_error(this_thread, "built-in variable " + std::to_string(n) + " is not available");
    set_int(out, 0);
}

void write_sail_variable(int32_t n, const tvalue& value) {
    if (SailWriteVariable) return SailWriteVariable(n, value);
    runtime_error(this_thread, "built-in variable " + std::to_string(n) + " is not available");
}

} // namespace kelm
