// Find and replace over the lines of a SAIL source: the one options record every page shares,
// the match in one line, the start of a new search and the walk to the next occurrence within
// the scope (the whole text or the marked block, forward or backward).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

enum class TSearchMode : uint8_t { Find, Replace };

struct TFindReplaceOptions {
    TSearchMode mode = TSearchMode::Find;
    std::string find_text, replace_text;
    bool replace_all = false;
    int32_t search_column = 1, search_line = 1;
    bool prepared = false;
    int32_t found_column = 0, found_line = 0;
    bool find_in_files = false;
    bool case_sensitive = false;
    bool whole_words = false;
    bool forward = true;
    // false: the marked block only.
    bool global = true;
    // false: the entire scope.
    bool from_cursor = true;
    bool all_files_in_project = true;
    bool prompt_on_replace = true;
};
extern TFindReplaceOptions find_replace_options;

// The text a search walks, with its caret and marked block (1-based; the block normalised, its
// end column exclusive).
class TSearchText {
public:
    virtual ~TSearchText() = default;
    virtual int32_t LineCount() const = 0;
    // Line n (1..LineCount()).
    virtual std::string LineText(int32_t n) const = 0;
    virtual void Caret(int32_t& column, int32_t& line) const = 0;
    // False when there is no block.
    virtual bool Block(int32_t& start_column, int32_t& start_line, int32_t& end_column,
                       int32_t& end_line) const = 0;
};

// The column of the first match in the line from `from` on; 0 when none (an empty find text
// never matches).
int32_t match_in_line(std::string_view text, const TFindReplaceOptions& o, int32_t from);

enum class TSearchStart : uint8_t { Ready, CaretOutsideBlock };
// Sets the search position for a new search and marks it prepared.
TSearchStart prepare_search(TFindReplaceOptions& o, const TSearchText& text);
// The next occurrence from the prepared position or else from the caret; its column (found
// column and line set, the search column behind it), or 0 when the scope holds none.
int32_t next_occurrence(TFindReplaceOptions& o, const TSearchText& text);

inline constexpr std::string_view kSearchOutsideBlock =
    "Tried to search selected text from cursor but cursor is outside selected text";

} // namespace kelm
