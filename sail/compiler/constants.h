// The 410 script constants (unit kinds, nations, classes, technologies, macro options, ...):
// the lexer turns each name into its integer.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t kSailConsts = 410;

struct TSailConst {
    const char* name;
    int32_t value;
};
extern const TSailConst sail_consts[kSailConsts];

// Case-blind lookup.
bool is_sail_const(const std::string& text, int32_t& value);

} // namespace kelm
