// The SAIL source colouring.
#include "sail/ide/syntax_scan.h"

#include "core/text/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace kelm {

namespace {

// Cuts SAIL source lines into coloured tokens and manages the colour tables those tokens draw on.
// ScanLine sorts characters with char_class, lets the previous state decide whether a token goes
// on, and gets its colour through class_of_kind. It knows nothing of the lines above, so its two
// brace results must be handed to propagate_comments, which finds the lines lying wholly inside a
// comment. Names, defaults and tables share the order of TColourClass, so an index found by name
// fits them all. Tokens hold copies of their colours, so a changed table shows only after a new
// scan.
constexpr std::array<std::string_view, kColourClasses> kNames = {
    "WhiteSpace", "Comment",  "ReservedWord", "Identifier",     "Symbol",
    "Strings",    "Number",   "Marked",       "PlainText",      "SearchMatch",
    "ErrorLine",  "Bookmark", "BreakPoint",   "ExecutionPoint", "Gutter"};

// Rows go by position, text colour first, then background, with red in the low byte: the ErrorLine
// row is white on 0x000080, a dark red, and the ExecutionPoint row is black on 0xFFFF00, which is
// cyan. A new class needs its row here at the same place as in the enum and in kNames.
constexpr TColourTable kDefaults = {{
    {0x000000, 0xF7F7F7},
    {0xDEA887, 0xF7F7F7},
    {0x000000, 0xF7F7F7},
    {0x1D1D1D, 0xF7F7F7},
    {0x464600, 0xF7F7F7},
    {0xFB4F4A, 0xF7F7F7},
    {0xFB4F4A, 0xF7F7F7},
    {0x000000, 0xC0C0C0},
    {0x000000, 0xF7F7F7},
    {0x000000, 0xC0C0C0},
    {0xFFFFFF, 0x000080},
    {0x808000, 0xD8D8D8},
    {0xFFFFFF, 0x0000FF},
    {0x000000, 0xFFFF00},
    {0x000000, kButtonFaceColour},
}};

// Entries must be in upper case, because IsReservedWord looks up an upper-cased copy of the word.
// The order is free, and "ON", which stands here twice, is held once by the set built from the
// list.
constexpr std::string_view kReservedWords[] = {"AND",
                                               "ARRAY",
                                               "AS",
                                               "ASM",
                                               "AUTOMATED",
                                               "BEGIN",
                                               "CASE",
                                               "CLASS",
                                               "CONST",
                                               "CONSTRUCTOR",
                                               "DESTRUCTOR",
                                               "DISPINTERFACE",
                                               "DIV",
                                               "DO",
                                               "DOWNTO",
                                               "ELSE",
                                               "END",
                                               "EXCEPT",
                                               "EXPORT",
                                               "EXPORTS",
                                               "FILE",
                                               "FINALIZATION",
                                               "FINALLY",
                                               "FOR",
                                               "FUNCTION",
                                               "GOTO",
                                               "IF",
                                               "IMPLEMENTATION",
                                               "IN",
                                               "INHERITED",
                                               "INITIALIZATION",
                                               "INLINE",
                                               "INTERFACE",
                                               "IS",
                                               "LABEL",
                                               "LIBRARY",
                                               "MOD",
                                               "NIL",
                                               "NOT",
                                               "OBJECT",
                                               "OF",
                                               "ON",
                                               "OR",
                                               "OUT",
                                               "PACKED",
                                               "PRIVATE",
                                               "PROCEDURE",
                                               "PROGRAM",
                                               "PROTECTED",
                                               "PUBLIC",
                                               "PUBLISHED",
                                               "PROPERTY",
                                               "RAISE",
                                               "RECORD",
                                               "REPEAT",
                                               "RESOURCESTRING",
                                               "SET",
                                               "SHL",
                                               "SHR",
                                               "STRING",
                                               "THEN",
                                               "THREADVAR",
                                               "TO",
                                               "TRY",
                                               "TYPE",
                                               "UNIT",
                                               "UNTIL",
                                               "USES",
                                               "VAR",
                                               "WHILE",
                                               "WITH",
                                               "XOR",
                                               "BREAK",
                                               "CAMPAIGN",
                                               "CONTINUE",
                                               "EVERY",
                                               "EXIT",
                                               "FINAL",
                                               "GLOBAL",
                                               "NEXT",
                                               "ONTIME",
                                               "STARTING",
                                               "TRIGGER",
                                               "_AND",
                                               "_OR",
                                               "_XOR",
                                               "_NOT",
                                               "ON",
                                               "MARKED",
                                               "UNION",
                                               "DIFF",
                                               "ISECT"};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep bytes from 128 up from reaching toupper as negative values, for which it is
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Callers must test for -1 before indexing, since as a size_t it would lie far beyond the table.
int find_class(std::string_view name) {
    for (size_t i = 0; i < kColourClasses; ++i)
        if (same_ignoring_case(kNames[i], name)) return int(i);
    return -1;
}

// Scanner states beyond the character classes.
constexpr uint8_t st_initial = 10;
// Both values lie above what char_class can return. The first character therefore always differs
// from st_initial and opens a token, and the end of the line differs from whatever class came
// before it.
constexpr uint8_t st_end_of_line = 11;

uint8_t char_class(unsigned char c) {
    // Bytes of a multi-byte character count as letters, so a word containing them is not cut
    // apart.
    if (c >= 128) return sk_identifier;
    if (c == ' ') return sk_blank;
    if (c == '\'') return sk_quote;
    if (c == '/') return sk_slash;
    if (c >= '0' && c <= '9') return sk_digit;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return sk_identifier;
    if (c == '{') return sk_brace_comment;
    if (c == '}') return sk_close_brace;
    // Everything left lands here, including tabs, double quotes and control characters; only the
    // space itself is blank.
    return sk_symbol;
}

// The class given here is provisional for three kinds: ScanLine turns an identifier into a
// reserved word once its end is known, a slash into a comment when a second one follows, and a
// stray "}" from a comment into a symbol.
TColourClass class_of_kind(uint8_t kind) {
    switch (kind) {
    case sk_blank:
        return TColourClass::WhiteSpace;
    case sk_reserved:
        return TColourClass::ReservedWord;
    case sk_identifier:
        return TColourClass::Identifier;
    case sk_symbol:
        return TColourClass::Symbol;
    case sk_quote:
        return TColourClass::Strings;
    case sk_digit:
        return TColourClass::Number;
    case sk_slash:
        return TColourClass::Symbol;
    case sk_brace_comment:
    case sk_close_brace:
        return TColourClass::Comment;
    default:
        return TColourClass::PlainText;
    }
}

} // namespace

// A changeable copy: loading or setting colours here leaves kDefaults intact for later fallbacks.
TColourTable syntax_colours = kDefaults;

const std::array<std::string_view, kColourClasses>& colour_class_names() {
    return kNames;
}

const TColourTable& default_syntax_colours() {
    return kDefaults;
}

void GetSyntaxColour(std::string_view name, const TColourTable& table, TColourPair& pair) {
    const int i = find_class(name);
    if (i >= 0) pair = table[size_t(i)];
}

void SetSyntaxColour(std::string_view name, TColourTable& table, const TColourPair& pair) {
    const int i = find_class(name);
    if (i >= 0) table[size_t(i)] = pair;
}

void LoadSyntaxColours(const std::string& path, TColourTable& table) {
    // Opening the file is only a test that it can be read. Without this early return the loop
    // would overwrite the caller's table with the built-in defaults.
    if (FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        return;
    const TIniFile ini(path);
    for (size_t i = 0; i < kColourClasses; ++i) {
        const std::string key(kNames[i]);
        // The casts carry system colours through signed text: 0x8000000F stands in the file as
        // -2147483633 and comes back with the same bits. A missing key falls back to kDefaults,
        // not to what the table held before.
        table[i].bg = uint32_t(ini.ReadInteger("BG", key, int32_t(kDefaults[i].bg)));
        table[i].fg = uint32_t(ini.ReadInteger("FG", key, int32_t(kDefaults[i].fg)));
    }
}

bool SaveSyntaxColours(const std::string& path, const TColourTable& table) {
    // The result is ignored, since on a first save there is no file to delete.
    std::remove(path.c_str());
    TIniFile ini(path);
    bool ok = true;
    for (size_t i = 0; i < kColourClasses; ++i) {
        const std::string key(kNames[i]);
        // The write stands left of "&& ok" so that it still runs after an earlier one has failed;
        // swapped round, the first failure would skip all later keys.
        ok = ini.WriteInteger("BG", key, int32_t(table[i].bg)) && ok;
        ok = ini.WriteInteger("FG", key, int32_t(table[i].fg)) && ok;
    }
    return ok;
}

bool IsReservedWord(std::string_view text) {
    static const std::set<std::string, std::less<>> words(std::begin(kReservedWords),
                                                          std::end(kReservedWords));
    // The limit matches the longest entries, such as IMPLEMENTATION, and spares long identifiers
    // the copy and the look-up. A longer word added to the list would never be found unless this
    // number grows with it.
    if (text.size() > 14) return false; // no reserved word is longer
    std::string upper(text);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return words.count(upper) > 0;
}

// Columns are 1-based, so column p is text[p - 1]. For "x1:=5" the tokens are "x1" (start 1,
// length 2), ":=" (start 3, length 2) and "5" (start 5, length 1). An empty line leaves no tokens
// and both brace values 0, whatever `out` held before.
void ScanLine(std::string_view text, const TColourTable& table, TLineScan& out) {
    out.tokens.clear();
    out.first_closing_brace = 0;
    out.open_comment_at_end = 0;
    const auto length = int32_t(std::min<size_t>(text.size(), INT32_MAX - 1));
    if (length == 0) return;
    uint8_t state = st_initial;
    TToken* current = nullptr;
    auto colour = [&](TToken& t, TColourClass c) {
        t.colour = c;
        t.colours = colour_of(table, c);
    };
    // Closes the running token just before column p and opens one of the current state. At the end
    // of the line it only closes. `current` points into the vector, so the old length is set
    // before push_back, which may move the tokens, and the pointer is taken anew after it.
    auto new_token = [&](int32_t p) {
        if (current) current->length = p - current->start;
        if (state == st_end_of_line) return;
        TToken t;
        t.start = p;
        t.kind = state;
        colour(t, class_of_kind(state));
        out.tokens.push_back(t);
        current = &out.tokens.back();
    };
    // One step past the last column lets the cases below see the end of the line; without it a
    // reserved word or a lone "}" at the very end would keep its provisional colour.
    for (int32_t p = 1; p <= length + 1; ++p) {
        const uint8_t previous = state;
        state = p > length ? st_end_of_line
                           : char_class(static_cast<unsigned char>(text[size_t(p - 1)]));
        switch (previous) {
        case sk_quote:
            if (state == sk_quote) {
                // The closing quote belongs to the token, and st_initial makes the next character
                // start a new one. A doubled quote is not special: 'a''b' becomes two string
                // tokens side by side.
                current->length = p - current->start + 1;
                state = st_initial;
            } else {
                // Noted even within quotes, because a comment open from a line above would end at
                // this brace, and the scanner cannot tell whether there is one.
                if (state == sk_close_brace && out.first_closing_brace == 0)
                    out.first_closing_brace = p;
                state = sk_quote;
            }
            break;
        case sk_slash:
            if (state == sk_slash) {
                // The second slash turns the token opened by the first into a comment up to the
                // end of the line. Its kind stays sk_slash, so only the colour tells it from a
                // single slash.
                colour(*current, TColourClass::Comment);
                current->length = length - current->start + 1;
                return;
            }
            // A single slash always stands alone, even before another symbol: "/+" gives two
            // tokens.
            new_token(p);
            break;
        case sk_brace_comment:
            if (state == sk_close_brace) {
                current->length = p - current->start + 1;
                state = st_initial;
            } else {
                // Keeping the state makes quotes, slashes and further "{" plain comment text, so
                // brace comments do not nest. It also replaces st_end_of_line, which is how an
                // unclosed comment is recognised after the loop.
                state = sk_brace_comment;
            }
            break;
        case sk_close_brace:
            // The brace stood one column back, as this case runs on the character after it. Only
            // the first one counts, since it is the one that would end a comment from above.
            if (out.first_closing_brace == 0) out.first_closing_brace = p - 1;
            colour(*current, TColourClass::Symbol);
            // Symbols directly after the brace join its token, so "}+" is one token of kind
            // sk_close_brace.
            if (state != sk_symbol) new_token(p);
            break;
        default:
            if (state == previous) break;
            if (previous == sk_identifier) {
                // Digits continue a word but do not begin one: "x1" is one identifier, while "1x"
                // is a number followed by an identifier.
                if (state == sk_digit) {
                    state = sk_identifier;
                    break;
                }
                current->length = p - current->start;
                if (IsReservedWord(
                        text.substr(size_t(current->start - 1), size_t(current->length)))) {
                    colour(*current, TColourClass::ReservedWord);
                    current->kind = sk_reserved;
                }
            }
            new_token(p);
            break;
        }
    }
    if (state != st_initial && current) {
        current->length = length - current->start + 1;
        // Only a "{" without its "}" leaves this state behind: "a {b" gives 4, the line's length.
        // The length is never 0 here, so 0 can mean that no comment is open.
        if (state == sk_brace_comment) out.open_comment_at_end = length;
    }
}

size_t propagate_comments(std::vector<TLineComment>& lines, size_t first, size_t last) {
    if (lines.empty()) return 0;
    last = std::min(last, lines.size() - 1);
    auto flag_of = [&](size_t i) {
        const bool above = i > 0 && lines[i - 1].carries();
        // A line with a "}" is not wholly inside even when its beginning is. It then carries a
        // comment downwards only if it opens one of its own.
        return above && lines[i].first_closing_brace == 0;
    };
    for (size_t i = first; i <= last; ++i)
        lines[i].inside = flag_of(i);
    size_t i = last + 1;
    for (; i < lines.size(); ++i) {
        const bool inside = flag_of(i);
        // Lines below depend on this one only through carries(), so once its flag is unchanged
        // nothing further down can change.
        if (inside == lines[i].inside) break;
        lines[i].inside = inside;
    }
    // When the loop runs off the end, i equals the number of lines and is brought back to the last
    // index.
    return std::min(i, lines.size() - 1);
}

} // namespace kelm
