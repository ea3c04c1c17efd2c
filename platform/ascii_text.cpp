// ASCII-only case folding.
#include "platform/ascii_text.h"

namespace kelm::platform {

std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = AsciiLowerChar(c);
    return text;
}

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        c = AsciiUpperChar(c);
    return text;
}

} // namespace kelm::platform
