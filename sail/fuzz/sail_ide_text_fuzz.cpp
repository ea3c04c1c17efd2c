// Fuzzes the SAIL editor's readers of outside text: any bytes as source lines give tokens that
// cover each line exactly, with the comment state across the lines; as "Insight.dat" they give
// entries; as a search they find a match within the line or none.
#include "sail/ide/insight_items.h"
#include "sail/ide/syntax_scan.h"
#include "sail/ide/text_search.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TLineComment> comments;
    TLineScan scan;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        ScanLine(line, default_syntax_colours(), scan);
        // The tokens follow each other from column 1 to the line's end.
        int32_t column = 1;
        for (const TToken& t : scan.tokens) {
            if (t.start != column || t.length <= 0) std::abort();
            column += t.length;
        }
        if (!line.empty() && column != int32_t(line.size()) + 1) std::abort();
        comments.push_back({scan.first_closing_brace, scan.open_comment_at_end, false});
        at = end + 1;
    }
    propagate_comments(comments, 0, comments.size() - 1);
    const auto items = parse_insight_text(text);
    (void)best_insight_match(items, text.substr(0, 8));
    TFindReplaceOptions o;
    o.find_text = std::string(text.substr(0, 3));
    o.whole_words = size % 2 == 0;
    const int32_t found = match_in_line(text, o, 1);
    if (found < 0 || size_t(found) > text.size()) std::abort();
    return 0;
}
