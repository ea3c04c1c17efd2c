// UTF-8 and UTF-16, the one codec every layer shares: the game's wide strings, typed text from
// the window and the registry file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelm::platform {

void AppendUtf8(std::string& out, char32_t cp);
// A code point above U+FFFF becomes a surrogate pair.
void AppendUtf16(std::u16string& out, char32_t cp);

// Decodes the sequence starting at text[at] into cp and its length in bytes (at least 1). False
// for a malformed sequence (stray or missing continuation bytes, overlong forms, encoded
// surrogates, values above U+10FFFF); cp is then U+FFFD.
bool DecodeUtf8(std::string_view text, size_t at, char32_t& cp, size_t& length);

// Malformed input becomes U+FFFD; so does a lone surrogate on the way to UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace kelm::platform
