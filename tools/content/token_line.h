// One line of a token text file (the word files the game's rules loader reads) made in memory,
// for the tools that write such files whole and put them on disk at once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kelm::content {

// `indent` blanks, the words separated by blanks (a word holding a blank quoted as the token
// writer quotes it), then CR LF.
std::string token_line(int32_t indent, std::initializer_list<std::string_view> words);

} // namespace kelm::content
