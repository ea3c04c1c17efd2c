// ASCII-only case folding and blank trimming for names, keywords and command words. Bytes above 127
// pass through untouched, whatever the C locale says, so results never depend on the machine. It
// sits at the bottom so that path resolution and the diagnostics, which everything else stands on,
// share it.
#pragma once

#include <string>

namespace kelm::platform {

inline char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
inline char AsciiUpperChar(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string AsciiLower(std::string text);
std::string AsciiUpper(std::string text);

// Strips every byte <= ' ' (blanks, tabs, line ends, other controls) from both ends.
std::string TrimBlanks(const std::string& text);
// The same at the start only.
std::string TrimBlanksLeft(const std::string& text);

} // namespace kelm::platform
