// TLUAHighlighter: the colouring of Lua text in the Lua developer window's editors. A C-family
// lexer with Lua's keywords and Lua's comment forms, driven line by line: each line is scanned
// from the range state the previous line left (normal, or inside a block comment) into tokens of
// one kind each. The scanner knows no Qt; TLUAHighlighter lays its tokens on a Qt text
// document with one format per attribute.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// The attributes in the order the highlighter lists them; Asm is never produced.
enum class TLuaAttribute {
    Asm,
    Comment,
    Direc,
    Identifier,
    Invalid,
    Key,
    Number,
    Space,
    String,
    Symbol,
};
constexpr int kLuaAttributeCount = 10;

// The attribute's name as the edit control lists it ("comment", "reserved word", ...).
const char* LuaAttributeName(TLuaAttribute attribute);

enum class TLuaRange { Normal, BlockComment };

struct TLuaToken {
    TLuaAttribute Kind;
    size_t Start;
    size_t Length;
    bool operator==(const TLuaToken&) const = default;
};

// Whether the word is one of the 21 keywords (exactly in lower case).
bool IsLuaKeyword(std::u16string_view word);

// The tokens of one line, starting in range; range is left as the next line starts. The line
// ends at its end or at a character of code 0.
std::vector<TLuaToken> ScanLuaLine(std::u16string_view line, TLuaRange& range);

// The attributes' formats and the Qt adapter: one instance may serve several documents only
// through Qt's one-document-per-highlighter rule, so the window shares the formats instead.
struct TLuaAttributes {
    std::array<QTextCharFormat, kLuaAttributeCount> Format;
    // The class's defaults: comments italic, keywords bold, space in the window colour.
    TLuaAttributes();
    // The Lua window's colours: green italic comments, blue bold keywords, orange numbers, grey
    // strings, navy symbols, all on white.
    static TLuaAttributes LuaWindowColours();
};

class TLUAHighlighter : public QSyntaxHighlighter {
public:
    TLUAHighlighter(QTextDocument* document, const TLuaAttributes& attributes);

protected:
    void highlightBlock(const QString& text) override;

private:
    TLuaAttributes FAttributes;
};

} // namespace kelm
