// Find and replace over the lines of a SAIL source.
#include "sail/ide/text_search.h"

#include <algorithm>

namespace kelm {

// Searches text line by line for the string in an options record that also carries the search
// position between calls. prepare_search chooses the starting point and sets the prepared flag;
// next_occurrence uses up that flag, or else starts from the caret, then walks lines through
// match_in_line. in_scope both limits the walk and moves a position lying ahead of the marked
// block onto its near edge.
TFindReplaceOptions find_replace_options;

namespace {

void upper_latin(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

// A word boundary: outside the line, or no letter, digit or character of code 129 and above.
bool boundary(std::string_view line, int64_t i) {
    if (i < 0 || i >= int64_t(line.size())) return true;
    const auto c = static_cast<unsigned char>(line[size_t(i)]);
    return !(std::isalnum(c) || c >= 129);
}

bool in_scope(const TFindReplaceOptions& o, const TSearchText& text, int32_t& column,
              int32_t& line) {
    if (line < 1 || line > text.LineCount()) return false;
    int32_t sc = 0, sl = 0, ec = 0, el = 0;
    if (o.global || o.find_in_files || !text.Block(sc, sl, ec, el)) return true;
    if (o.forward) {
        if (line > el || (line == el && column >= ec)) return false;
        if (line < sl || (line == sl && column < sc)) {
            column = sc;
            line = sl;
        }
    } else {
        if (line < sl || (line == sl && column < sc)) return false;
        if (line > el || (line == el && column > ec)) {
            column = ec;
            line = el;
        }
    }
    return true;
}

} // namespace

// Works on copies, folding only a to z, so accented letters must match exactly even when case is
// ignored. A start below 1 counts as 1, and one past the end finds nothing.
int32_t match_in_line(std::string_view text, const TFindReplaceOptions& o, int32_t from) {
    if (o.find_text.empty()) return 0;
    std::string hay(text), needle(o.find_text);
    if (!o.case_sensitive) {
        upper_latin(hay);
        upper_latin(needle);
    }
    size_t at = size_t(std::max(from, 1) - 1);
    while (at <= hay.size()) {
        const size_t found = hay.find(needle, at);
        if (found == std::string::npos) return 0;
        if (!o.whole_words ||
            (boundary(hay, int64_t(found) - 1) && boundary(hay, int64_t(found + needle.size()))))
            return int32_t(found + 1);
        // A hit that is no whole word moves the search on by one character: for "cat" in "concat
        // cat" the hit at offset 3 fails, the one at offset 7 passes and column 8 is returned.
        at = found + 1;
    }
    return 0;
}

TSearchStart prepare_search(TFindReplaceOptions& o, const TSearchText& text) {
    int32_t sc = 0, sl = 0, ec = 0, el = 0;
    const bool block = text.Block(sc, sl, ec, el);
    if (o.find_in_files) {
        o.search_column = 1;
        o.search_line = 1;
    } else if (o.from_cursor) {
        int32_t column = 0, caret_line = 0;
        text.Caret(column, caret_line);
        if (!o.global) {
            const bool inside = block && caret_line >= sl && caret_line <= el &&
                                (caret_line > sl || column > sc) &&
                                (caret_line < el || column < ec);
            // Leaves before the position or the prepared flag is touched; having no block at all
            // also ends here.
            if (!inside) return TSearchStart::CaretOutsideBlock;
        }
        o.search_column = column;
        o.search_line = caret_line;
    } else if (o.global || !block) {
        if (o.forward) {
            o.search_column = 1;
            o.search_line = 1;
        } else {
            o.search_line = std::max(text.LineCount(), 1);
            o.search_column = int32_t(text.LineText(o.search_line).size());
        }
    } else if (o.forward) {
        o.search_column = sc;
        o.search_line = sl;
    } else {
        o.search_column = ec;
        o.search_line = el;
    }
    o.prepared = true;
    return TSearchStart::Ready;
}

int32_t next_occurrence(TFindReplaceOptions& o, const TSearchText& text) {
    if (o.prepared) {
        o.prepared = false;
    } else {
        // Without preparation the stored search position is overwritten, so repeated calls advance
        // only if the caller moves the caret.
        text.Caret(o.search_column, o.search_line);
    }
    if (!in_scope(o, text, o.search_column, o.search_line)) return 0;
    const bool down = o.forward || o.find_in_files;
    for (;;) {
        const int32_t column = match_in_line(text.LineText(o.search_line), o, o.search_column);
        if (column > 0) {
            // A selected-text scope ends at the block's end (forward) or start (backward).
            int32_t c = column, l = o.search_line;
            // The test runs on copies because in_scope may move them; a moved copy means the match
            // lies outside the block.
            if (in_scope(o, text, c, l) && c == column && l == o.search_line) {
                o.found_column = column;
                o.found_line = o.search_line;
                o.search_column = column + 1;
                return column;
            }
            if (down) return 0;
        }
        o.search_line += down ? 1 : -1;
        o.search_column = 1;
        if (!in_scope(o, text, o.search_column, o.search_line)) return 0;
    }
}

} // namespace kelm
