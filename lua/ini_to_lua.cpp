// Ini files as Lua table constructors of data (see ini_to_lua.h).
#include "lua/ini_to_lua.h"

#include "lua/lua_strings.h"

#include <array>
#include <string>

namespace kelm {

namespace {

// Turns ini text into one Lua table constructor, line by line, and decides whether a value may be
// copied as Lua or must become a string literal. ModINIToLua trims each line, splits it at the
// first equals sign, cleans key and value, and asks IsPlainLuaTable about a value that begins with
// a brace. That check is a parser over one shared cursor: its steps move the cursor past what they
// accept, and the text passes only if the cursor finishes exactly at its end.
std::string_view Trim(std::string_view S) {
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
        S.remove_prefix(1);
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
        S.remove_suffix(1);
    return S;
}

std::string TrimRightBlanks(std::string S) {
    while (!S.empty() && S.back() == ' ')
        S.pop_back();
    return S;
}

void EraseFirst(std::string& S, std::string_view Part) {
    if (const size_t At = S.find(Part); At != std::string::npos) S.erase(At, Part.size());
}

// A recursive-descent check of a table constructor of plain data.
class TPlainTable {
public:
    explicit TPlainTable(std::string_view Text) : T(Text) {}
    bool Check() {
        Blanks();
        if (!Table(0)) return false;
        Blanks();
        return P == T.size();
    }

private:
    // The outermost table has depth 0, so 17 nested levels pass and an 18th is refused, which
    // bounds the recursion for long input.
    static constexpr int MaxDepth = 16;
    std::string_view T;
    size_t P = 0;

    static bool IsNameStart(char C) {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
    }
    static bool IsDigit(char C) { return C >= '0' && C <= '9'; }
    void Blanks() {
        // Line breaks are not blanks here, so a table spanning several lines fails the check.
        while (P < T.size() && (T[P] == ' ' || T[P] == '\t'))
            ++P;
    }
    bool Take(char C) {
        Blanks();
        if (P < T.size() && T[P] == C) {
            ++P;
            return true;
        }
        return false;
    }
    std::string_view Name() {
        Blanks();
        const size_t Start = P;
        if (P < T.size() && IsNameStart(T[P]))
            while (P < T.size() && (IsNameStart(T[P]) || IsDigit(T[P])))
                ++P;
        return T.substr(Start, P - Start);
    }
    bool Digits() {
        const size_t Start = P;
        while (P < T.size() && IsDigit(T[P]))
            ++P;
        return P > Start;
    }
    bool Number() {
        Blanks();
        // A number must begin with a digit: ".5" is refused, "5." passes, and "0x10" fails at the
        // end of this method because "x" follows the "0".
        if (!Digits()) return false;
        if (P < T.size() && T[P] == '.') {
            ++P;
            Digits();
        }
        if (P < T.size() && (T[P] == 'e' || T[P] == 'E')) {
            ++P;
            if (P < T.size() && (T[P] == '+' || T[P] == '-')) ++P;
            if (!Digits()) return false;
        }
        // A name glued to a number would not be one token.
        return P == T.size() || !(IsNameStart(T[P]) || T[P] == '.');
    }
    bool String() {
        Blanks();
        if (P >= T.size() || (T[P] != '"' && T[P] != '\'')) return false;
        const char Quote = T[P];
        for (++P; P < T.size(); ++P) {
            const auto C = static_cast<unsigned char>(T[P]);
            if (C == static_cast<unsigned char>(Quote)) {
                ++P;
                return true;
            }
            // With backslashes refused, the first matching quote is certain to be the closing one.
            // Bytes from 128 up, such as UTF-8 text, pass.
            if (C == '\\' || C < ' ' || C == 127) return false;
        }
        return false;
    }
    static bool IsReserved(std::string_view N) {
        static constexpr std::array<std::string_view, 22> Words = {
            "and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
            "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
            "repeat",   "return", "then", "true", "until",  "while"};
        for (auto W : Words)
            if (N == W) return true;
        return false;
    }
    bool Value(int Depth) {
        Blanks();
        if (P >= T.size()) return false;
        if (T[P] == '{') return Table(Depth + 1);
        if (T[P] == '"' || T[P] == '\'') return String();
        if (T[P] == '-') {
            // Number demands a digit next, so "--", which would start a Lua comment, is refused.
            ++P;
            return Number();
        }
        if (IsDigit(T[P])) return Number();
        const std::string_view N = Name();
        return N == "true" || N == "false" || N == "nil";
    }
    bool Field(int Depth) {
        Blanks();
        const size_t Start = P;
        // A name may be a key or a literal, which shows only after looking for "=". If it is no
        // key, the cursor goes back and the same characters are read as a value: {a=true} takes
        // the first way, {true} the second, and {a} fails because a would read a variable.
        const std::string_view N = Name();
        if (!N.empty() && !IsReserved(N) && Take('=')) return Value(Depth);
        P = Start;
        return Value(Depth);
    }
    bool Table(int Depth) {
        if (Depth > MaxDepth || !Take('{')) return false;
        if (Take('}')) return true;
        for (;;) {
            if (!Field(Depth)) return false;
            if (Take('}')) return true;
            if (!Take(',') && !Take(';')) return false;
            // A separator may stand before the closing brace, as in {1,}, but {,} fails because
            // Field finds no value.
            if (Take('}')) return true;
        }
    }
};

} // namespace

bool IsPlainLuaTable(std::string_view Text) {
    return TPlainTable(Text).Check();
}

std::string ModINIToLua(std::string_view IniText) {
    std::string Out = "{";
    bool First = true;
    size_t Start = 0;
    while (Start < IniText.size()) {
        size_t End = IniText.find_first_of("\r\n", Start);
        if (End == std::string_view::npos) End = IniText.size();
        const std::string_view Line = Trim(IniText.substr(Start, End - Start));
        // Must advance before the skips below, or the loop would stay on the same line. A CR LF
        // pair yields an empty line, which is skipped.
        Start = End + 1;
        if (Line.empty() || (Line.front() == '[' && Line.back() == ']')) continue;
        const size_t Eq = Line.find('=');
        if (Eq == std::string_view::npos) continue;
        std::string Key = TrimRightBlanks(std::string(Line.substr(0, Eq)));
        for (char& C : Key)
            if (C == ' ') C = '_';
        std::string Value(Line.substr(Eq + 1));
        Value.erase(0, Value.find_first_not_of(' ') == std::string::npos
                           ? Value.size()
                           : Value.find_first_not_of(' '));
        for (char& C : Value)
            if (C == '\'') C = '`';
        // Reduces a version to its bare text: "r7000_OGL (beta)" becomes "r7000 (beta)", is cut at
        // the parenthesis and trimmed to "r7000".
        if (Key == "Req_Ver") {
            EraseFirst(Value, "_OGL");
            EraseFirst(Value, "_DD");
            if (const size_t Paren = Value.find('('); Paren != std::string::npos) {
                Value.erase(Paren);
                Value = TrimRightBlanks(Value);
            }
        }
        std::string Lua;
        if (!Value.empty() && Value.front() == '{' && IsPlainLuaTable(Value)) {
            Lua = Value;
        } else {
            // Anything that failed the check becomes text, so {print()} reaches the scripts as a
            // string and is not run.
            std::erase(Value, '"');
            Lua = SafeString_UTF8(Value);
        }
        if (!First) Out += ',';
        First = false;
        Out += LUASTR_Key(Key) + "=" + Lua;
    }
    return Out + "}";
}

} // namespace kelm
