// The SAIL IDE's text services: the line scanner's tokens and comment state, the colour settings
// file, the code insight entries and the search over lines.
#include "platform/tests/support/temp_folder.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/constants.h"
#include "sail/ide/insight_items.h"
#include "sail/ide/syntax_scan.h"
#include "sail/ide/text_search.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/triggers.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace kelm {
namespace {

using C = TColourClass;

// Columns count from 1. Kind and colour are held apart because neither gives the other: kind 7 is
// both a "//" comment and a lone "/", while kinds 4, 7 and 9 can all carry the Symbol colour.
struct TExpectToken {
    int32_t start, length;
    uint8_t kind;
    TColourClass colour;
};

// Both brace fields are 0 when there is nothing to report. first_closing_brace is a column counted
// from 1 and skips a brace that closes a comment opened on the same line, so "a {b} c" expects 0
// but "end}; x" expects 4.
struct TScanCase {
    const char* line;
    std::vector<TExpectToken> tokens;
    int32_t first_closing_brace, open_comment_at_end;
};

// The expected tokens tile the line without gaps: a token starts where the one before it ends. In
// the first case "abc" takes columns 1 to 3, the blank 4, ":=" 5 and 6, and so on up to the
// comment at 12 to 18. Blanks are therefore tokens too, and an empty line has none.
TEST(SyntaxScan, TokensOfSnippets) {
    const std::vector<TScanCase> cases = {
        // word, blank, ":=", blank, digits, ";", blank, "//" comment
        {"abc := 12; // note",
         {{1, 3, 3, C::Identifier},
          {4, 1, 0, C::WhiteSpace},
          {5, 2, 4, C::Symbol},
          {7, 1, 0, C::WhiteSpace},
          {8, 2, 6, C::Number},
          {10, 1, 4, C::Symbol},
          {11, 1, 0, C::WhiteSpace},
          {12, 7, 7, C::Comment}},
         0,
         0},
        // Reserved words in any case; a digit ends none; a digit before one is a number.
        {"BeGiN", {{1, 5, 2, C::ReservedWord}}, 0, 0},
        {"end1", {{1, 4, 3, C::Identifier}}, 0, 0},
        {"1end", {{1, 1, 6, C::Number}, {2, 3, 2, C::ReservedWord}}, 0, 0},
        {"_and x",
         {{1, 4, 2, C::ReservedWord}, {5, 1, 0, C::WhiteSpace}, {6, 1, 3, C::Identifier}},
         0,
         0},
        // An apostrophe without its pair runs to the line end.
        {"s := 'open",
         {{1, 1, 3, C::Identifier},
          {2, 1, 0, C::WhiteSpace},
          {3, 2, 4, C::Symbol},
          {5, 1, 0, C::WhiteSpace},
          {6, 5, 5, C::Strings}},
         0,
         0},
        {"'a''b'", {{1, 3, 5, C::Strings}, {4, 3, 5, C::Strings}}, 0, 0},
        // A "}" inside quoted text still counts as the first closing brace.
        {"'}'", {{1, 3, 5, C::Strings}}, 2, 0},
        // A brace comment closed on the line, and one left open.
        {"a {b} c",
         {{1, 1, 3, C::Identifier},
          {2, 1, 0, C::WhiteSpace},
          {3, 3, 8, C::Comment},
          {6, 1, 0, C::WhiteSpace},
          {7, 1, 3, C::Identifier}},
         0,
         0},
        {"x { open",
         {{1, 1, 3, C::Identifier}, {2, 1, 0, C::WhiteSpace}, {3, 6, 8, C::Comment}},
         0,
         8},
        // A stray "}" with the symbols after it, in the Symbol colours.
        {"end}; x",
         {{1, 3, 2, C::ReservedWord},
          {4, 2, 9, C::Symbol},
          {6, 1, 0, C::WhiteSpace},
          {7, 1, 3, C::Identifier}},
         4,
         0},
        {"}", {{1, 1, 9, C::Symbol}}, 1, 0},
        // A lone "/" is a symbol of its own.
        {"a/b", {{1, 1, 3, C::Identifier}, {2, 1, 7, C::Symbol}, {3, 1, 3, C::Identifier}}, 0, 0},
        {"\xe9t\xe9", {{1, 3, 3, C::Identifier}}, 0, 0},
        {"", {}, 0, 0},
    };
    // The line is streamed into the messages because the cases share one loop, and a failure could
    // not otherwise be told from its neighbours.
    for (const TScanCase& c : cases) {
        TLineScan scan;
        ScanLine(c.line, default_syntax_colours(), scan);
        // The size must be asserted, not just expected, since the loop below indexes scan.tokens
        // by the expected count and would read past its end on a shorter result.
        ASSERT_EQ(scan.tokens.size(), c.tokens.size()) << c.line;
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            const TToken& t = scan.tokens[i];
            const TExpectToken& e = c.tokens[i];
            EXPECT_EQ(t.start, e.start) << c.line << " #" << i;
            EXPECT_EQ(t.length, e.length) << c.line << " #" << i;
            EXPECT_EQ(t.kind, e.kind) << c.line << " #" << i;
            EXPECT_EQ(t.colour, e.colour) << c.line << " #" << i;
            // A token also carries the colour pair itself, which has to match the table entry of
            // its class in the table given to ScanLine.
            EXPECT_EQ(t.colours, colour_of(default_syntax_colours(), e.colour)) << c.line;
        }
        EXPECT_EQ(scan.first_closing_brace, c.first_closing_brace) << c.line;
        EXPECT_EQ(scan.open_comment_at_end, c.open_comment_at_end) << c.line;
    }
}

TEST(SyntaxScan, CommentsRunOnUntilAClosingBrace) {
    const std::vector<std::string> text = {"a := 1; { open", "inside", "'still", "closed } b", "c"};
    std::vector<TLineComment> lines(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        TLineScan scan;
        ScanLine(text[i], default_syntax_colours(), scan);
        // The inside flag starts as false on all lines; the scan cannot know it, and
        // propagate_comments fills it in.
        lines[i] = {scan.first_closing_brace, scan.open_comment_at_end, false};
    }
    // The range is given by zero-based first and last line, both included, so the last index is
    // size() - 1.
    propagate_comments(lines, 0, lines.size() - 1);
    std::vector<bool> inside;
    for (const TLineComment& l : lines)
        inside.push_back(l.inside);
    EXPECT_EQ(inside, (std::vector<bool>{false, true, true, false, false}));
    // The opening line loses its brace: the lines below follow, up to the first that stays.
    lines[0] = {0, 0, false};
    EXPECT_EQ(propagate_comments(lines, 0, 0), 3u);
    for (const TLineComment& l : lines)
        EXPECT_FALSE(l.inside);
}

TEST(SyntaxScan, ColourSettingsFile) {
    test::TempFolder folder;
    const std::string path = folder.Str() + "/mine.SyntaxColours";
    TColourTable table = default_syntax_colours();
    // A pair is foreground first and background second, the reverse of the section order in the
    // file, so 0x654321 is the background.
    table[size_t(C::Comment)] = {0x123456, 0x654321};
    ASSERT_TRUE(SaveSyntaxColours(path, table));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    // "BG" first, then "FG"; the button face as a signed number.
    EXPECT_LT(written.find("[BG]"), written.find("[FG]"));
    EXPECT_NE(written.find("Gutter=-2147483633"), std::string::npos) << written;
    // Colours are written in decimal: 0x654321 appears as 6636321.
    EXPECT_NE(written.find("Comment=" + std::to_string(0x654321)), std::string::npos);

    // A key missing from "FG" gives the built-in default, not the colour held before.
    std::ofstream(path) << "[BG]\nComment=255\n[FG]\nWhiteSpace=7\n";
    TColourTable loaded = default_syntax_colours();
    // A colour that differs from the default is planted here, so the check below can tell a reset
    // to the default from a value merely left alone.
    loaded[size_t(C::Strings)] = {1, 2};
    // The temporary stream that wrote the file was destroyed at the end of its statement, which
    // closed it, so the text is complete before this read.
    LoadSyntaxColours(path, loaded);
    // The background 255 comes from the file. "FG" has no Comment key, so the foreground is the
    // default 0xDEA887.
    EXPECT_EQ(loaded[size_t(C::Comment)], (TColourPair{0xDEA887, 255}));
    EXPECT_EQ(loaded[size_t(C::WhiteSpace)].fg, 7u);
    EXPECT_EQ(loaded[size_t(C::Strings)], colour_of(default_syntax_colours(), C::Strings));
    // A missing file changes nothing.
    LoadSyntaxColours(folder.Str() + "/none", loaded);
    EXPECT_EQ(loaded[size_t(C::WhiteSpace)].fg, 7u);

    // The pair starts with values that are not the expected ones, so a lookup that wrote nothing
    // would show.
    TColourPair pair{9, 9};
    GetSyntaxColour("breakpoint", default_syntax_colours(), pair);
    EXPECT_EQ(pair, (TColourPair{0xFFFFFF, 0x0000FF}));
    // An unknown name leaves the pair as it was, which is why the breakpoint colours are expected
    // again.
    GetSyntaxColour("nothing", default_syntax_colours(), pair);
    EXPECT_EQ(pair, (TColourPair{0xFFFFFF, 0x0000FF}));
    // Names are matched without regard to case, both here and in the lookup of "breakpoint" above.
    SetSyntaxColour("GUTTER", loaded, {5, 6});
    EXPECT_EQ(loaded[size_t(C::Gutter)], (TColourPair{5, 6}));
}

// Parsing trims the line, takes the keyword off the front, and cuts out the comment and the
// bracketed parameters; what remains is the name.
TEST(CodeInsight, LinesBecomeEntries) {
    TInsightItem item;
    ASSERT_TRUE(parse_insight_line("  function  Distance (a, b) : integer // hexes apart ", item));
    EXPECT_EQ(item.kind, TInsightKind::Function);
    EXPECT_EQ(item.keyword, "function");
    // The two blanks are the ones on either side of the removed "(a, b)". Inner blanks are not
    // collapsed, so a result type stays part of the name with this gap before it.
    EXPECT_EQ(item.name, "Distance  : integer");
    EXPECT_EQ(item.parameters, "(a, b)");
    // The blank after "//" is kept, while the one at the line's end is gone.
    EXPECT_EQ(item.comment, " hexes apart");
    EXPECT_EQ(item.line, "function  Distance (a, b) : integer // hexes apart");
    // A longer word that begins with a keyword counts as that kind.
    ASSERT_TRUE(parse_insight_line("Variable", item));
    EXPECT_EQ(item.kind, TInsightKind::Variable);
    // Three letters are taken as the keyword and the rest becomes the name, with no blank needed
    // between them.
    EXPECT_EQ(item.name, "iable");
    // A line that begins with a comment or holds only blanks gives no entry, even if a keyword
    // follows the "//".
    EXPECT_FALSE(parse_insight_line("// FUNCTION x", item));
    EXPECT_FALSE(parse_insight_line("   ", item));

    // Five lines give four entries, as "rubbish" has no keyword. The "\r" of the line ends must
    // not stay in the names.
    const auto items = parse_insight_text(
        "EVENT UnitDestroyed(un)\r\nCONST sex_male\r\nrubbish\r\nPROCEDURE ComMoveXY(u, x, y)\r\n"
        "FUNCTION CreateHuman\r\n");
    std::vector<std::string> names;
    for (const TInsightItem& i : items)
        names.push_back(i.name);
    // The entries are sorted by name without regard to case: by byte value "UnitDestroyed" would
    // come before "sex_male". Kinds are mixed in the one order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ComMoveXY", "CreateHuman", "sex_male", "UnitDestroyed"}));
    EXPECT_EQ(best_insight_match(items, ""), 0);
    EXPECT_EQ(best_insight_match(items, "cre"), 1);
    // No entry starts with "SEXY", but "sex_male" shares its first three letters and is chosen.
    // With nothing in common the result falls back to index 0, and an empty list gives -1, so a
    // caller must check for -1 before indexing.
    EXPECT_EQ(best_insight_match(items, "SEXY"), 2);
    EXPECT_EQ(best_insight_match(items, "zzz"), 0);
    EXPECT_EQ(best_insight_match({}, "a"), -1);
    // A file that cannot be opened gives an empty list rather than an error.
    EXPECT_TRUE(load_insight_file("/nonexistent/Insight.dat").empty());
}

// A text held in memory for the search to read. Lines and columns count from 1 in this interface,
// while the vector counts from 0.
class TLines : public TSearchText {
public:
    std::vector<std::string> lines;
    int32_t caret_column = 1, caret_line = 1;
    bool block = false;
    int32_t sc = 0, sl = 0, ec = 0, el = 0;
    int32_t LineCount() const override { return int32_t(lines.size()); }
    // The index is not checked, so n has to stay within 1 and LineCount(); 0 would turn into a
    // huge size_t.
    std::string LineText(int32_t n) const override { return lines[size_t(n - 1)]; }
    void Caret(int32_t& column, int32_t& line) const override {
        column = caret_column;
        line = caret_line;
    }
    bool Block(int32_t& a, int32_t& b, int32_t& c, int32_t& d) const override {
        // The four bounds are filled in even when there is no block, so the caller has to go by
        // the returned flag. They go out as start column, start line, end column, end line.
        a = sc, b = sl, c = ec, d = el;
        return block;
    }
};

// Columns count from 1 and 0 means no match; from is the first column at which a match may begin.
TEST(TextSearch, MatchInOneLine) {
    struct TCase {
        const char* line;
        const char* find;
        bool case_sensitive, whole_words;
        int32_t from, column;
    };
    // In "scouts scout" the hit at column 1 is refused because an "s" follows it, and the search
    // goes on to column 8 instead of giving up on the line. In "aXa" the start at 2 skips the
    // first "a", so 3 is found. An empty search text matches nothing.
    const TCase cases[] = {
        {"scouts scout", "scout", false, true, 1, 8},
        {"my_scout", "scout", false, true, 1, 4}, // "_" is a boundary
        {"Scout", "scout", true, false, 1, 0},
        {"Scout", "scout", false, false, 1, 1},
        {"aXa", "a", false, false, 2, 3},
        {"abc", "", false, false, 1, 0},
        {"x\xe9scout", "scout", false, true, 1, 0}, // a character above 128 is no boundary
    };
    for (const TCase& c : cases) {
        TFindReplaceOptions o;
        o.find_text = c.find;
        o.case_sensitive = c.case_sensitive;
        o.whole_words = c.whole_words;
        EXPECT_EQ(match_in_line(c.line, o, c.from), c.column) << c.line << " " << c.find;
    }
}

// prepare_search sets the starting point from the options and the text; next_occurrence then
// returns a column and leaves the line in found_line.
TEST(TextSearch, ScopesAndDirections) {
    TLines text;
    text.lines = {"x x", "a x x", "x", "x"};
    TFindReplaceOptions o;
    o.find_text = "x";
    // Backward from the caret: on the caret's line left to right from the caret, then up.
    o.forward = false;
    text.caret_column = 2;
    text.caret_line = 2;
    ASSERT_EQ(prepare_search(o, text), TSearchStart::Ready);
    EXPECT_EQ(next_occurrence(o, text), 3);
    EXPECT_EQ(o.found_line, 2);
    o.prepared = true;
    EXPECT_EQ(next_occurrence(o, text), 5);
    o.prepared = true;
    EXPECT_EQ(next_occurrence(o, text), 1);
    EXPECT_EQ(o.found_line, 1);

    // The selected text from line 2 column 3 to line 3 column 1: nothing after its end.
    o = {};
    o.find_text = "x";
    // With global off the search stays within the block, and with from_cursor off it starts at the
    // block's edge instead of the caret.
    o.global = false;
    o.from_cursor = false;
    text.block = true;
    text.sc = 3, text.sl = 2, text.ec = 1, text.el = 3;
    ASSERT_EQ(prepare_search(o, text), TSearchStart::Ready);
    EXPECT_EQ(next_occurrence(o, text), 3);
    o.prepared = true;
    EXPECT_EQ(next_occurrence(o, text), 5);
    o.prepared = true;
    EXPECT_EQ(next_occurrence(o, text), 0);
    // From a caret outside the block: no search.
    o.from_cursor = true;
    text.caret_line = 4;
    EXPECT_EQ(prepare_search(o, text), TSearchStart::CaretOutsideBlock);
    // Entire scope backward, global: from the last line's end.
    o = {};
    o.find_text = "x";
    o.forward = false;
    o.from_cursor = false;
    prepare_search(o, text);
    EXPECT_EQ(o.search_line, 4);
    EXPECT_EQ(o.search_column, 1);
}

// Compares the insight file with the language's own tables in both directions, so adding a name to
// one side alone makes this test fail.
TEST(CodeInsight, TheShippedListNamesTheLanguagesIdentifiers) {
    const auto items = load_insight_file(KELM_INSIGHT_FILE);
    std::set<std::string> functions, events, variables, constants;
    // The function, event and variable tables are numbered from 1, so these loops include the
    // upper bound. The sets merge equal names, and the counts below are of distinct names.
    for (int32_t n = 1; n <= kSailFunctions; ++n)
        functions.insert(sail_function(n).name);
    for (int32_t n = 1; n <= kSailEvents; ++n)
        events.insert(sail_events[n].name);
    for (int32_t n = 1; n <= kSailVariables; ++n)
        variables.insert(svar_names[n]);
    for (const TSailConst& c : sail_consts)
        constants.insert(c.name);
    std::map<TInsightKind, size_t> counts;
    for (const TInsightItem& item : items) {
        ++counts[item.kind];
        // Any kind other than event, variable or constant is looked up among the functions. The
        // comparison is exact, so a name in the file must also match in case.
        const std::set<std::string>& known = item.kind == TInsightKind::Event      ? events
                                             : item.kind == TInsightKind::Variable ? variables
                                             : item.kind == TInsightKind::Constant ? constants
                                                                                   : functions;
        EXPECT_TRUE(known.count(item.name)) << item.line;
    }
    // Every identifier of the language has its entry.
    EXPECT_EQ(counts[TInsightKind::Function], functions.size());
    EXPECT_EQ(counts[TInsightKind::Event], events.size());
    EXPECT_EQ(counts[TInsightKind::Variable], variables.size());
    EXPECT_EQ(counts[TInsightKind::Constant], constants.size());
}

} // namespace
} // namespace kelm
