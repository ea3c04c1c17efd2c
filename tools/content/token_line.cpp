/*
 * Joins the words, each passed through quote_word, behind an indent that is clamped to 0 because a
 * negative count would turn into a huge string size.
 */
#include "tools/content/token_line.h"

#include "core/text/soubor.h"

#include <algorithm>

namespace kelm::content {

std::string token_line(int32_t indent, std::initializer_list<std::string_view> words) {
    std::string line(size_t(std::max(indent, 0)), ' ');
    bool first = true;
    for (std::string_view w : words) {
        if (!first) line += ' ';
        line += quote_word(w);
        first = false;
    }
    return line + "\r\n";
}

} // namespace kelm::content
