// The entries of the code insight list.
#include "sail/ide/insight_items.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kelm {

namespace {

// Splits the lines of the insight text into entries, sorts them by name and finds the entry
// closest to a typed word. A file is read whole and cut at line ends, and each line goes through
// the line parser, which drops what starts with no keyword. Sorting and matching both fold case
// through this helper, so they agree on which letters are equal.
char upper(char c) {
    return char(std::toupper(static_cast<unsigned char>(c)));
}

std::string_view trim(std::string_view s) {
    // Control characters count as blanks too, such as tabs.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// Only the line is folded to upper case; the keyword has to be given in upper case.
bool starts_upper(std::string_view line, std::string_view keyword) {
    if (line.size() < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (upper(line[i]) != keyword[i]) return false;
    return true;
}

struct TKeyword {
    std::string_view text;
    TInsightKind kind;
};
// In the order they are tried.
constexpr TKeyword kKeywords[] = {
    {"FUNCTION", TInsightKind::Function}, {"PROCEDURE", TInsightKind::Procedure},
    {"CONST", TInsightKind::Constant},    {"TYPE", TInsightKind::Type},
    {"VAR", TInsightKind::Variable},      {"EVENT", TInsightKind::Event},
};

} // namespace

// "function Foo(a: Integer): Boolean // text" gives the keyword "function", the parameters "(a:
// Integer)", the comment " text" and the name "Foo: Boolean". A refused line leaves `item` as it
// was.
bool parse_insight_line(std::string_view raw, TInsightItem& item) {
    const std::string_view line = trim(raw);
    if (line.empty()) return false;
    const TKeyword* found = nullptr;
    for (const TKeyword& k : kKeywords)
        if (starts_upper(line, k.text)) {
            found = &k;
            break;
        }
    if (!found) return false;
    item = {};
    item.kind = found->kind;
    item.line = std::string(line);
    item.keyword = std::string(line.substr(0, found->text.size()));
    std::string rest(trim(line.substr(found->text.size())));
    const size_t open = rest.find('(');
    if (open != std::string::npos) {
        // A "(" without a later ")" takes the rest of the line as its parameters.
        const size_t close = rest.find(')', open);
        const size_t end = close == std::string::npos ? rest.size() : close + 1;
        item.parameters = rest.substr(open, end - open);
        // What stood before and after the parentheses is joined, so text behind the parameters
        // stays in the name.
        rest = std::string(trim(rest.substr(0, open) + rest.substr(end)));
    }
    const size_t slashes = rest.find("//");
    if (slashes != std::string::npos) {
        item.comment = rest.substr(slashes + 2);
        rest = std::string(trim(std::string_view(rest).substr(0, slashes)));
    }
    item.name = std::move(rest);
    return true;
}

std::vector<TInsightItem> parse_insight_text(std::string_view text) {
    std::vector<TInsightItem> items;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        TInsightItem item;
        if (parse_insight_line(text.substr(at, end - at), item)) items.push_back(std::move(item));
        // Steps over one line end character; the empty piece between "\r" and "\n" is refused by
        // the parser.
        at = end + 1;
    }
    auto key = [](const std::string& s) {
        std::string k(s);
        std::transform(k.begin(), k.end(), k.begin(), upper);
        return k;
    };
    std::stable_sort(items.begin(), items.end(), [&](const TInsightItem& a, const TInsightItem& b) {
        return key(a.name) < key(b.name);
    });
    return items;
}

std::vector<TInsightItem> load_insight_file(const std::string& path) {
    // Binary mode leaves the line ends as they are, since the parser cuts at both kinds.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse_insight_text(text.str());
}

int best_insight_match(const std::vector<TInsightItem>& items, std::string_view word) {
    if (items.empty()) return -1;
    int best = 0;
    size_t best_count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& name = items[i].name;
        size_t n = 0;
        while (n < word.size() && n < name.size() && upper(word[n]) == upper(name[n]))
            ++n;
        // Only a longer match replaces the best one, so among "Abs", "AddUnit" and "AddUnits" the
        // word "addu" picks "AddUnit".
        if (n > best_count) {
            best_count = n;
            best = int(i);
        }
    }
    return best;
}

} // namespace kelm
