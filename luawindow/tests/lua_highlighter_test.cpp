// The Lua highlighter's tokens for a table of snippets, line by line with the range state carried
// over, and its colours laid on a Qt document.
#include "luawindow/lua_highlighter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using A = TLuaAttribute;

// One expected or scanned token. It holds the text itself instead of a start and length, so a
// table row can be read without counting columns; Scan checks the positions separately.
struct TExpected {
    A Kind;
    std::u16string Text;
};

// One row of the table. Tokens needs one inner list for each entry of Lines, since Show brackets
// each line and a missing or extra list makes the strings differ.
struct TCase {
    const char* Name;
    std::vector<std::u16string> Lines;
    // The tokens of every line, blanks left out, with the range after the last line.
    std::vector<std::vector<TExpected>> Tokens;
    // Rows that leave no block comment open can omit this; a row that does must name the range it
    // ends in.
    TLuaRange EndRange = TLuaRange::Normal;
};

// The range goes in and out by reference: ScanLuaLine gets the state the previous line left, and
// after the loop the caller's variable holds the state after the last line.
std::vector<std::vector<TExpected>> Scan(const std::vector<std::u16string>& lines,
                                         TLuaRange& range) {
    std::vector<std::vector<TExpected>> out;
    for (const std::u16string& line : lines) {
        std::vector<TExpected> tokens;
        size_t next = 0;
        for (const TLuaToken& t : ScanLuaLine(line, range)) {
            // Checked for blanks too, before they are dropped below. Blanks never reach the
            // result, so a wrong start or length of a Space token would show up only here.
            EXPECT_EQ(t.Start, next) << "tokens must cover the line without gaps";
            next = t.Start + t.Length;
            if (t.Kind != A::Space) tokens.push_back({t.Kind, line.substr(t.Start, t.Length)});
        }
        // The last token must reach the end of the line. A row therefore can't contain code 0,
        // which stops the scan early.
        EXPECT_EQ(next, line.size());
        out.push_back(tokens);
    }
    return out;
}

// Turns the token lists into one string, so that a failed comparison prints both sides in readable
// form and TExpected needs no comparison of its own. A line without tokens gives "[]".
std::string Show(const std::vector<std::vector<TExpected>>& lines) {
    std::string s;
    for (const auto& line : lines) {
        s += "[";
        for (const TExpected& t : line) {
            s += std::string(LuaAttributeName(t.Kind)) + ":";
            // Code units from 128 up print as '?', so two different ones look the same in the
            // comparison; their kind and their number still count.
            for (char16_t c : t.Text)
                s += c < 128 ? static_cast<char>(c) : '?';
            s += " ";
        }
        s += "]";
    }
    return s;
}

TEST(LuaHighlighter, TokenClassesOfSnippets) {
    // Several rows pin down where the scanner departs from the Lua language: [[long]] is brackets
    // around an identifier, ~= is two symbols, and C comments and operators such as -= are
    // accepted. Two dots are two symbols while three are one, so "1..2" gives Number 1, two single
    // dots and Number 2.
    const std::vector<TCase> cases = {
        {"keywords only in lower case",
         {u"Local END local end"},
         {{{A::Identifier, u"Local"},
           {A::Identifier, u"END"},
           {A::Key, u"local"},
           {A::Key, u"end"}}}},
        {"all 21 keywords",
         {u"and break do else elseif end false for function if in local nil not or repeat "
          u"return then true until while"},
         {std::vector<TExpected>(21, {A::Key, u""})}},
        {"identifiers with digits and underscores",
         {u"_x1 while_ y2"},
         {{{A::Identifier, u"_x1"}, {A::Identifier, u"while_"}, {A::Identifier, u"y2"}}}},
        {"numbers stop before two dots",
         {u"1..2"},
         {{{A::Number, u"1"}, {A::Symbol, u"."}, {A::Symbol, u"."}, {A::Number, u"2"}}}},
        {"number forms of the C family",
         {u"0x1F 3.14 10L 7u"},
         {{{A::Number, u"0x1F"}, {A::Number, u"3.14"}, {A::Number, u"10L"}, {A::Number, u"7u"}}}},
        {"a number takes hex letters but not other letters",
         {u"12abz"},
         {{{A::Number, u"12ab"}, {A::Identifier, u"z"}}}},
        {"double and single quoted strings with escaped quotes",
         {u"s = \"a\\\"b\" .. 'c\\'d'"},
         {{{A::Identifier, u"s"},
           {A::Symbol, u"="},
           {A::String, u"\"a\\\"b\""},
           {A::Symbol, u"."},
           {A::Symbol, u"."},
           {A::String, u"'c\\'d'"}}}},
        {"an unterminated string ends at the line end; the next line starts normal",
         {u"x = \"open", u"y"},
         {{{A::Identifier, u"x"}, {A::Symbol, u"="}, {A::String, u"\"open"}},
          {{A::Identifier, u"y"}}}},
        {"long brackets are no strings: two symbols each side",
         {u"t = [[long]]"},
         {{{A::Identifier, u"t"},
           {A::Symbol, u"="},
           {A::Symbol, u"["},
           {A::Symbol, u"["},
           {A::Identifier, u"long"},
           {A::Symbol, u"]"},
           {A::Symbol, u"]"}}}},
        {"a line comment",
         {u"x = 1 -- note"},
         {{{A::Identifier, u"x"}, {A::Symbol, u"="}, {A::Number, u"1"}, {A::Comment, u"-- note"}}}},
        {"the block opener closed by the short closer: the rest of the line is still comment",
         {u"--[[ a -]] b = 1", u"c"},
         {{{A::Comment, u"--[[ a -]] b = 1"}}, {{A::Identifier, u"c"}}}},
        {"a block comment over lines ends at the Lua block closer; the rest is scanned",
         {u"a --[[ start", u"middle", u"stop --]] b"},
         {{{A::Identifier, u"a"}, {A::Comment, u"--[[ start"}},
          {{A::Comment, u"middle"}},
          {{A::Comment, u"stop --]]"}, {A::Identifier, u"b"}}}},
        {"a Lua block comment may end at */",
         {u"--[[", u"x */ y"},
         {{{A::Comment, u"--[["}}, {{A::Comment, u"x */"}, {A::Identifier, u"y"}}}},
        {"]] alone does not close a block comment",
         {u"--[[ x ]]", u"y"},
         {{{A::Comment, u"--[[ x ]]"}}, {{A::Comment, u"y"}}},
         TLuaRange::BlockComment},
        {"C comments",
         {u"a /* b */ c // d", u"/* open", u"close */ e"},
         {{{A::Identifier, u"a"},
           {A::Comment, u"/* b */"},
           {A::Identifier, u"c"},
           {A::Comment, u"// d"}},
          {{A::Comment, u"/* open"}},
          {{A::Comment, u"close */"}, {A::Identifier, u"e"}}}},
        {"a directive to the line end", {u"#t + 1"}, {{{A::Direc, u"#t + 1"}}}},
        {"minus and slash forms",
         {u"a-b -= c -> d / e /= f"},
         {{{A::Identifier, u"a"},
           {A::Symbol, u"-"},
           {A::Identifier, u"b"},
           {A::Symbol, u"-="},
           {A::Identifier, u"c"},
           {A::Symbol, u"->"},
           {A::Identifier, u"d"},
           {A::Symbol, u"/"},
           {A::Identifier, u"e"},
           {A::Symbol, u"/="},
           {A::Identifier, u"f"}}}},
        {"compound symbols and three dots",
         {u"a==b<=c ... d~=e"},
         {{{A::Identifier, u"a"},
           {A::Symbol, u"=="},
           {A::Identifier, u"b"},
           {A::Symbol, u"<="},
           {A::Identifier, u"c"},
           {A::Symbol, u"..."},
           {A::Identifier, u"d"},
           {A::Symbol, u"~"},
           {A::Symbol, u"="},
           {A::Identifier, u"e"}}}},
        {"characters that start no token",
         {u"$\\`@\u00e9\u007f"},
         {{{A::Invalid, u"$"},
           {A::Invalid, u"\\"},
           {A::Invalid, u"`"},
           {A::Invalid, u"@"},
           {A::Invalid, u"\u00e9"},
           {A::Invalid, u"\u007f"}}}},
    };
    for (const TCase& c : cases) {
        // A fresh range for each row, so a row that ends inside a block comment can't colour the
        // next one.
        TLuaRange range = TLuaRange::Normal;
        auto got = Scan(c.Lines, range);
        auto expected = c.Tokens;
        // The keyword row checks kinds only.
        if (std::string(c.Name) == "all 21 keywords")
            for (auto& t : got[0])
                t.Text.clear();
        // The keyword row still checks the count: 21 tokens with empty texts must match 21
        // expected ones.
        EXPECT_EQ(Show(got), Show(expected)) << c.Name;
        EXPECT_EQ(range, c.EndRange) << c.Name;
    }
}

TEST(LuaHighlighter, BlanksControlCharactersAndLineEndsAreSpace) {
    TLuaRange range = TLuaRange::Normal;
    // Eight characters: blank, tab and code 1 at 0 to 2, x at 3, CR and LF at 4 and 5, y at 6, LF
    // at 7. Neighbouring blanks of different sorts merge into one Space token, which makes five
    // tokens.
    const std::u16string line = u" \t\x01x\r\ny\n";
    const auto tokens = ScanLuaLine(line, range);
    // ASSERT rather than EXPECT, because the lines below index the tokens and must not run with
    // fewer.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0], (TLuaToken{A::Space, 0, 3}));
    EXPECT_EQ(tokens[1], (TLuaToken{A::Identifier, 3, 1}));
    EXPECT_EQ(tokens[2], (TLuaToken{A::Space, 4, 2}));
    EXPECT_EQ(tokens[3], (TLuaToken{A::Identifier, 6, 1}));
    EXPECT_EQ(tokens[4], (TLuaToken{A::Space, 7, 1}));
    // Code 0 ends the scan.
    const std::u16string withNul(u"a\0b", 3);
    // The explicit length 3 keeps the code 0 and the b in the string; without it the string would
    // end after the a. Only the a becomes a token.
    EXPECT_EQ(ScanLuaLine(withNul, range).size(), 1u);
}

TEST(LuaHighlighter, AttributeNamesInTheirOrder) {
    // The index is the numeric value of the attribute, so a new attribute needs its name here at
    // the matching place, and kLuaAttributeCount must agree with the length of this list.
    const char* names[] = {"assembler",     "comment", "preprocessor", "identifier", "illegal char",
                           "reserved word", "number",  "space",        "String",     "symbol"};
    for (int i = 0; i < kLuaAttributeCount; ++i)
        EXPECT_STREQ(LuaAttributeName(static_cast<TLuaAttribute>(i)), names[i]);
}

TEST(LuaHighlighter, ColoursADocumentAndCarriesTheBlockCommentOverBlocks) {
    // The test creates no application object itself; it has to exist before the test runs.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    QTextDocument document;
    // The columns used below, counted from 0: in block 0 "local" starts at 0, the number at 10 and
    // the comment opener at 13. Block 1 is comment throughout.
    document.setPlainText(QStringLiteral("local x = 10 --[[ open\nstill\nend --]] y"));
    TLUAHighlighter highlighter(&document, TLuaAttributes::LuaWindowColours());
    // No event loop runs in this test and the formats are read straight away, so the colouring is
    // asked for directly.
    highlighter.rehighlight();
    // Reads the formats from the block's layout, not from the characters of the document, because
    // the highlighter's colours lie there as ranges over the text.
    const auto formatAt = [&document](int block, int column) {
        const QTextBlock b = document.findBlockByNumber(block);
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (column >= r.start && column < r.start + r.length) return r.format;
        // A column outside the ranges gives a default format, so a stretch left uncoloured fails
        // the colour, weight and italic checks below.
        return QTextCharFormat();
    };
    EXPECT_EQ(formatAt(0, 0).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(0, 10).foreground().color(), QColor(255, 128, 0));
    EXPECT_TRUE(formatAt(0, 14).fontItalic());
    // "still" holds no comment marker, so only the state carried over from block 0 can make it
    // italic.
    EXPECT_TRUE(formatAt(1, 0).fontItalic());
    EXPECT_EQ(formatAt(1, 0).foreground().color(), QColor(Qt::darkGreen));
    // "y" after the closer is an identifier again: window text, not the comment's green.
    EXPECT_NE(formatAt(2, 8).foreground().color(), QColor(Qt::darkGreen));
    // The state kept with a block is the range at its end: 1 with the comment still open, 0 once
    // it is closed. Qt reports -1 for a block whose state was never set, so 0 also shows that
    // block 2 was scanned.
    EXPECT_EQ(document.findBlockByNumber(1).userState(), 1);
    EXPECT_EQ(document.findBlockByNumber(2).userState(), 0);
}

} // namespace
} // namespace kelm
