// ASCII-only case folding (the platform's, under the names the rest of the game uses) and blank
// trimming for names, keywords and command words.
#pragma once

#include "platform/ascii_text.h"

#include <string>

namespace kelm {

using platform::AsciiLower;
using platform::AsciiLowerChar;
using platform::AsciiUpper;
using platform::AsciiUpperChar;
using platform::TrimBlanks;

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace kelm
