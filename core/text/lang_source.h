// The readable source of a language table: one text per line, "NAME=TEXT" in UTF-8, where NAME
// is a TID_ identifier or a text number. Lines that are empty or begin with "#" are comments.
// The texts.bin builder turns it into the table file of core/text/lang_texts.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct LangSource {
    // Texts[0] is text 1; numbers without a text stay empty.
    std::vector<std::u16string> Texts;
    // The numbers given a text, in source order.
    std::vector<int32_t> GivenIds;
    // One message per fault: "<line>: <what>".
    std::vector<std::string> Errors;
};

// Reads a source. Unknown names, numbers out of range, a text given twice and a named
// identifier without a text are errors; the table always reaches the highest named number.
// A source that is not Complete (the replacements a mod makes) may leave identifiers out.
LangSource ParseLangSource(std::string_view Source, bool Complete = true);

} // namespace kelm
