// The Lua scanner and its Qt adapter; see lua_highlighter.h.
#include "luawindow/lua_highlighter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace kelm {

namespace {

// Splits Lua text into coloured tokens one line at a time and lays them on a Qt document.
// TLUAHighlighter::highlightBlock turns the state of the previous block into a range, hands the
// line to ScanLuaLine, formats each returned token by its kind, then stores the range for the next
// block. That range is all that passes from line to line, so lines must be scanned in order from
// the top. The formats are fixed when the highlighter is built, and the scanner itself keeps
// nothing between calls.
constexpr std::array<std::u16string_view, 21> kKeywords = {
    u"and", u"break",    u"do",     u"else", u"elseif", u"end",   u"false",
    u"for", u"function", u"if",     u"in",   u"local",  u"nil",   u"not",
    u"or",  u"repeat",   u"return", u"then", u"true",   u"until", u"while"};

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
// Covers the characters after a leading digit: hex digits, the x prefix and the suffixes l and u.
// A sign is not among them, so 1e+5 becomes the number 1e, the symbol + and the number 5.
bool IsNumberChar(char16_t c) {
    return IsDigit(c) || c == u'.' || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
           c == u'l' || c == u'L' || c == u'u' || c == u'U' || c == u'x' || c == u'X';
}
// Everything from code 127 up counts, so an accented letter outside a string or comment is marked,
// one token per UTF-16 unit.
bool IsInvalid(char16_t c) {
    return c == u'$' || c == u'\\' || c == u'`' || c == u'@' || c >= 127;
}

// The compound operators of the C family, longest first.
constexpr std::array<std::u16string_view, 3> kThreeCharSymbols = {u"...", u"<<=", u">>="};
// The pairs -=, -> and /= are absent because the branches for - and / in ScanLuaLine take those
// characters first.
constexpr std::array<std::u16string_view, 16> kTwoCharSymbols = {
    u"==", u"!=", u"<=", u">=", u"&&", u"||", u"++", u"+=",
    u"*=", u"%=", u"&=", u"|=", u"^=", u"<<", u">>", u"::"};

// The position just past the first "*/" or Lua block closer at or after from, or npos.
size_t BlockCommentEnd(std::u16string_view line, size_t from) {
    const size_t star = line.find(u"*/", from);
    const size_t lua = line.find(u"--]]", from);
    if (star == std::u16string_view::npos && lua == std::u16string_view::npos)
        return std::u16string_view::npos;
    if (lua == std::u16string_view::npos || (star != std::u16string_view::npos && star < lua))
        return star + 2;
    return lua + 4;
}

} // namespace

const char* LuaAttributeName(TLuaAttribute attribute) {
    switch (attribute) {
    case TLuaAttribute::Asm:
        return "assembler";
    case TLuaAttribute::Comment:
        return "comment";
    case TLuaAttribute::Direc:
        return "preprocessor";
    case TLuaAttribute::Identifier:
        return "identifier";
    case TLuaAttribute::Invalid:
        return "illegal char";
    case TLuaAttribute::Key:
        return "reserved word";
    case TLuaAttribute::Number:
        return "number";
    case TLuaAttribute::Space:
        return "space";
    case TLuaAttribute::String:
        return "String";
    case TLuaAttribute::Symbol:
        return "symbol";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "";
}

bool IsLuaKeyword(std::u16string_view word) {
    for (const auto keyword : kKeywords)
        if (word == keyword) return true;
    return false;
}

// Each pass of the main loop consumes at least one character and adds one token from start to the
// new i, so the tokens cover the line up to its end or first NUL, in order and without gaps.
// Branch order matters: the later branches rely on the earlier ones having taken their characters.
std::vector<TLuaToken> ScanLuaLine(std::u16string_view line, TLuaRange& range) {
    if (const size_t nul = line.find(u'\0'); nul != std::u16string_view::npos)
        line = line.substr(0, nul);
    std::vector<TLuaToken> tokens;
    const size_t n = line.size();
    size_t i = 0;
    const auto add = [&tokens](TLuaAttribute kind, size_t start, size_t end) {
        tokens.push_back({kind, start, end - start});
    };
    // Looking past the end gives code 0, which no test can mistake for text because the line was
    // cut at its first NUL.
    const auto at = [&line, n](size_t k) -> char16_t { return k < n ? line[k] : u'\0'; };
    if (range == TLuaRange::BlockComment) {
        const size_t end = BlockCommentEnd(line, 0);
        // No closer: the whole line is comment and range stays BlockComment for the next line. An
        // empty line yields no token.
        if (end == std::u16string_view::npos) {
            if (n > 0) add(TLuaAttribute::Comment, 0, n);
            return tokens;
        }
        add(TLuaAttribute::Comment, 0, end);
        range = TLuaRange::Normal;
        i = end;
    }
    while (i < n) {
        const size_t start = i;
        const char16_t c = line[i];
        if (IsLetter(c)) {
            while (i < n && (IsLetter(line[i]) || IsDigit(line[i])))
                ++i;
            add(IsLuaKeyword(line.substr(start, i - start)) ? TLuaAttribute::Key
                                                            : TLuaAttribute::Identifier,
                start, i);
        } else if (IsDigit(c)) {
            // A dot followed by another dot ends the number, so the concatenation in 1..2 is not
            // swallowed: the tokens are 1, two dots and 2.
            while (i < n && IsNumberChar(line[i]) && !(line[i] == u'.' && at(i + 1) == u'.'))
                ++i;
            add(TLuaAttribute::Number, start, i);
        } else if (c == u'-') {
            if (at(i + 1) == u'-') {
                // The rest of the line is comment; the block form, unclosed on its line by the
                // short closer, carries on into the next lines.
                if (line.substr(i).starts_with(u"--[[") &&
                    line.find(u"-]]", i + 4) == std::u16string_view::npos)
                    range = TLuaRange::BlockComment;
                add(TLuaAttribute::Comment, start, n);
                i = n;
            } else {
                i += (at(i + 1) == u'=' || at(i + 1) == u'>') ? 2 : 1;
                add(TLuaAttribute::Symbol, start, i);
            }
        } else if (c == u'/') {
            if (at(i + 1) == u'*') {
                const size_t close = line.find(u"*/", i + 2);
                if (close == std::u16string_view::npos) {
                    range = TLuaRange::BlockComment;
                    i = n;
                } else {
                    i = close + 2;
                }
                add(TLuaAttribute::Comment, start, i);
            } else if (at(i + 1) == u'/') {
                add(TLuaAttribute::Comment, start, n);
                i = n;
            } else {
                i += at(i + 1) == u'=' ? 2 : 1;
                add(TLuaAttribute::Symbol, start, i);
            }
        } else if (c == u'"' || c == u'\'') {
            ++i;
            // An unclosed string stops at the end of the line and leaves range alone, so the next
            // line starts as normal text.
            while (i < n && line[i] != c) {
                if (line[i] == u'\\' && at(i + 1) == c) ++i;
                ++i;
            }
            if (i < n) ++i; // the closing quote
            add(TLuaAttribute::String, start, i);
        } else if (c == u'#') {
            add(TLuaAttribute::Direc, start, n);
            i = n;
        } else if (c == u'\r') {
            i += at(i + 1) == u'\n' ? 2 : 1;
            add(TLuaAttribute::Space, start, i);
        } else if (c == u'\n') {
            ++i;
            add(TLuaAttribute::Space, start, i);
        } else if (c <= 32) {
            // Carriage returns and line feeds end the run because they get space tokens of their
            // own.
            while (i < n && line[i] >= 1 && line[i] <= 32 && line[i] != u'\r' && line[i] != u'\n')
                ++i;
            add(TLuaAttribute::Space, start, i);
        } else if (IsInvalid(c)) {
            ++i;
            add(TLuaAttribute::Invalid, start, i);
        } else {
            const std::u16string_view rest = line.substr(i);
            size_t length = 1;
            for (const auto symbol : kThreeCharSymbols)
                if (rest.starts_with(symbol)) length = 3;
            // Tried only when no three-character symbol matched; otherwise <<= would be shortened
            // to <<.
            if (length == 1)
                for (const auto symbol : kTwoCharSymbols)
                    if (rest.starts_with(symbol)) length = 2;
            i += length;
            add(TLuaAttribute::Symbol, start, i);
        }
    }
    return tokens;
}

TLuaAttributes::TLuaAttributes() {
    Format[static_cast<int>(TLuaAttribute::Comment)].setFontItalic(true);
    Format[static_cast<int>(TLuaAttribute::Key)].setFontWeight(QFont::Bold);
    // Read once from the application's palette, so a later palette change does not reach formats
    // already built.
    const QColor window = QPalette().color(QPalette::Window);
    Format[static_cast<int>(TLuaAttribute::Space)].setForeground(window);
}

TLuaAttributes TLuaAttributes::LuaWindowColours() {
    TLuaAttributes a;
    const auto set = [&a](TLuaAttribute kind, QColor colour) {
        // Changes the default format in place, which keeps the italic of comments and the bold of
        // keywords.
        QTextCharFormat& f = a.Format[static_cast<int>(kind)];
        f.setForeground(colour);
        f.setBackground(Qt::white);
    };
    set(TLuaAttribute::Comment, Qt::darkGreen);
    set(TLuaAttribute::Key, Qt::blue);
    set(TLuaAttribute::Number, QColor(255, 128, 0));
    set(TLuaAttribute::String, Qt::gray);
    set(TLuaAttribute::Symbol, QColor(0, 0, 128));
    return a;
}

// The document becomes the highlighter's QObject parent and deletes it with itself. The attributes
// are copied, so the caller's object need not outlive the call.
TLUAHighlighter::TLUAHighlighter(QTextDocument* document, const TLuaAttributes& attributes)
    : QSyntaxHighlighter(document), FAttributes(attributes) {}

void TLUAHighlighter::highlightBlock(const QString& text) {
    // Qt reports -1 for the first block or one with no state yet, and that counts as normal.
    TLuaRange range = previousBlockState() == 1 ? TLuaRange::BlockComment : TLuaRange::Normal;
    // Both QString and the scanner count UTF-16 units, so token offsets go to setFormat unchanged.
    const std::u16string line(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<size_t>(text.size()));
    for (const TLuaToken& token : ScanLuaLine(line, range))
        setFormat(static_cast<int>(token.Start), static_cast<int>(token.Length),
                  FAttributes.Format[static_cast<int>(token.Kind)]);
    // Must follow the scan, which updates range. When the stored state changes, Qt highlights the
    // next block too, so opening or closing a comment recolours the lines below.
    setCurrentBlockState(range == TLuaRange::BlockComment ? 1 : 0);
}

} // namespace kelm
