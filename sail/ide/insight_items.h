// The entries of the code insight list, read from "Insight.dat": one entry per line that starts
// with a keyword (FUNCTION, PROCEDURE, CONST, TYPE, VAR, EVENT), split into the keyword, the name
// that is inserted, the parameters in parentheses and the comment after "//".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

enum class TInsightKind : uint8_t { Function, Procedure, Variable, Constant, Type, Event };

struct TInsightItem {
    TInsightKind kind = TInsightKind::Function;
    std::string keyword;
    std::string name;
    std::string parameters;
    std::string comment;
    std::string line;
};

// One line of the file as an entry; false for a line that is not one.
bool parse_insight_line(std::string_view raw, TInsightItem& item);
// Every entry of the text, sorted by name without regard to case (stable for equal names).
std::vector<TInsightItem> parse_insight_text(std::string_view text);
// The file's entries; none when it is missing.
std::vector<TInsightItem> load_insight_file(const std::string& path);
// The entry the word matches best: the first with the most common leading characters (without
// regard to case, at most the word's length); 0 when nothing matches; -1 for an empty list.
int best_insight_match(const std::vector<TInsightItem>& items, std::string_view word);

} // namespace kelm
