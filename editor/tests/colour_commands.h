// Colour profile commands for the editor's tests, field by field.
#pragma once

#include "pictures/color_profile.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kelm::test {

inline tcolorcom colour_command(uint8_t typ, int32_t p1, int32_t p2 = 0, int32_t p3 = 0,
                                std::string text = {}, bool neg = false) {
    tcolorcom c;
    c.typ = typ;
    c.param1 = p1;
    c.param2 = p2;
    c.param3 = p3;
    c.params1 = std::move(text);
    c.neg = neg;
    return c;
}

} // namespace kelm::test
