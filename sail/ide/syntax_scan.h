// The SAIL source colouring: the fifteen colour classes with their built-in defaults, the
// program-wide colour table and its settings file, the reserved words, and the line scanner that
// cuts one source line into coloured tokens and records how brace comments run on. The scanner
// sees one line at a time; the editor joins the lines' results into the comment state across
// lines (propagate_comments).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// A colour number holds red in the low byte, then green, then blue; the top bit set names a
// system colour (0x8000000F is the button face).
struct TColourPair {
    uint32_t fg = 0;
    uint32_t bg = 0;
    bool operator==(const TColourPair&) const = default;
};

enum class TColourClass : uint8_t {
    WhiteSpace,
    Comment,
    ReservedWord,
    Identifier,
    Symbol,
    Strings,
    Number,
    Marked,
    PlainText,
    SearchMatch,
    ErrorLine,
    Bookmark,
    BreakPoint,
    ExecutionPoint,
    Gutter,
};
inline constexpr size_t kColourClasses = 15;
using TColourTable = std::array<TColourPair, kColourClasses>;

inline constexpr uint32_t kButtonFaceColour = 0x8000000F;

// The class names, in table order: the keys of the settings files and the dialog's list.
const std::array<std::string_view, kColourClasses>& colour_class_names();
const TColourTable& default_syntax_colours();
// The program's current table (the defaults at start).
extern TColourTable syntax_colours;

inline const TColourPair& colour_of(const TColourTable& table, TColourClass c) {
    return table[size_t(c)];
}

// The pair of the class named so (without regard to case); an unknown name leaves `pair` as it
// was. SetSyntaxColour stores under such a name and ignores an unknown one.
void GetSyntaxColour(std::string_view name, const TColourTable& table, TColourPair& pair);
void SetSyntaxColour(std::string_view name, TColourTable& table, const TColourPair& pair);
// The settings file: sections "BG" and "FG", one key per class, values as signed decimal text.
// A missing file changes nothing; a missing key gives the class's built-in default.
void LoadSyntaxColours(const std::string& path, TColourTable& table = syntax_colours);
// Writes the file anew (the old one deleted first); false when it cannot be written.
bool SaveSyntaxColours(const std::string& path, const TColourTable& table = syntax_colours);

// Token kinds; the character classes of the scanner share the numbers.
enum TTokenKind : uint8_t {
    sk_blank = 0,
    sk_reserved = 2,
    sk_identifier = 3,
    sk_symbol = 4,
    sk_quote = 5,
    sk_digit = 6,
    sk_slash = 7,
    sk_brace_comment = 8,
    sk_close_brace = 9,
};

struct TToken {
    int32_t start = 0; // 1-based column
    int32_t length = 0;
    uint8_t kind = 0;
    TColourClass colour = TColourClass::PlainText;
    TColourPair colours;
    bool operator==(const TToken&) const = default;
};

// What the scanner learns of one line.
struct TLineScan {
    std::vector<TToken> tokens;
    // Column of the first "}" outside a brace comment opened on the line (also inside quoted
    // text); 0 when none.
    int32_t first_closing_brace = 0;
    // The line length when the line ends inside a brace comment opened on it, else 0.
    int32_t open_comment_at_end = 0;
};

// One of the 92 reserved words, compared upper-cased.
bool IsReservedWord(std::string_view text);
// Cuts the line (bytes, one character each) into tokens coloured from the table.
void ScanLine(std::string_view text, const TColourTable& table, TLineScan& out);

// The comment state of a line: the scan's two values and whether the whole line lies inside a
// brace comment opened above.
struct TLineComment {
    int32_t first_closing_brace = 0;
    int32_t open_comment_at_end = 0;
    bool inside = false;
    // The line leaves a comment open for the line below.
    bool carries() const { return inside || open_comment_at_end != 0; }
};
// After lines [first, last] (0-based) were scanned: sets their inside flags from the line above,
// then goes on below `last` until a line's flag stays as it was. Answers the last line whose
// flag was looked at.
size_t propagate_comments(std::vector<TLineComment>& lines, size_t first, size_t last);

} // namespace kelm
