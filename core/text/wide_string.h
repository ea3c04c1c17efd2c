// UTF-16 texts ("wide strings", std::u16string) and the helpers the game uses on them: UTF-8
// conversion, trimming, paths with "\" delimiters, folder creation and listing, case and
// character classes, replacing, and copies into separately allocated zero-terminated buffers.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace kelm
