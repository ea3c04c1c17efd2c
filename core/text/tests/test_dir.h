// The text tests' fixtures: a fresh folder per test (the shared one) and ".wri" bytes.
#pragma once

#include "platform/tests/support/temp_folder.h"

#include <string>

namespace kelm::test {

// The bytes of a ".wri" file: UTF-16LE behind the byte-order mark.
inline std::string Wri(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

} // namespace kelm::test
