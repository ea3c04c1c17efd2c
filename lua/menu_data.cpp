// The menu's data files as Lua statements (see menu_data.h).
#include "lua/menu_data.h"

#include "core/text/ascii_text.h"
#include "lua/ini_to_lua.h"
#include "lua/lua_strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace kelm {

namespace {

int32_t IntOr(const std::string& S, int32_t Default) {
    int32_t V = 0;
    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    return Ec == std::errc() && End == S.data() + S.size() && !S.empty() ? V : Default;
}

std::vector<std::string> Split(const std::string& S, char Sep) {
    std::vector<std::string> Out{""};
    for (char C : S) {
        if (C == Sep)
            Out.emplace_back();
        else
            Out.back() += C;
    }
    return Out;
}

// A plain string literal in single or double quotes (no escapes, no control characters): the
// text between the quotes.
std::optional<std::string> PlainStringLiteral(const std::string& Value) {
    if (Value.size() < 2 || (Value.front() != '\'' && Value.front() != '"') ||
        Value.back() != Value.front())
        return std::nullopt;
    const std::string Inner = Value.substr(1, Value.size() - 2);
    for (const char C : Inner) {
        const auto U = static_cast<unsigned char>(C);
        if (C == Value.front() || C == '\\' || U < ' ' || U == 127) return std::nullopt;
    }
    return Inner;
}

// A value of a data file as Lua: a literal or a table of plain data as it stands (a string
// literal as the text it stands for), anything else as a text.
std::string DataValue(const std::string& Value) {
    if (Value == "true" || Value == "false" || IsPlainLuaTable(Value)) return Value;
    if (const auto Text = PlainStringLiteral(Value)) return SafeString_UTF8(*Text);
    double Number = 0;
    const auto [End, Ec] = std::from_chars(Value.data(), Value.data() + Value.size(), Number);
    if (Ec == std::errc() && End == Value.data() + Value.size() && !Value.empty()) return Value;
    return SafeString_UTF8(Value);
}

bool IsIdentifier(const std::string& S) {
    if (S.empty() || std::isdigit(static_cast<unsigned char>(S[0]))) return false;
    return std::all_of(S.begin(), S.end(), [](char C) {
        return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
    });
}

// A key of a description line as a field name: a name as it stands, a reserved word of Lua in
// brackets (nil=... would not load).
std::string FieldName(const std::string& Key) {
    static const char* const Reserved[] = {"and",   "break", "do",       "else", "elseif", "end",
                                           "false", "for",   "function", "goto", "if",     "in",
                                           "local", "nil",   "not",      "or",   "repeat", "return",
                                           "then",  "true",  "until",    "while"};
    for (const char* Word : Reserved)
        if (Key == Word) return "[" + SafeString_UTF8(Key) + "]";
    return Key;
}

} // namespace

std::string CreditsStatement(const std::string& Line) {
    if (Line.empty()) return "AddCreditSpace();";
    const std::string Prefix = Line.substr(0, 3);
    const std::string Rest = Line.size() > 3 ? Line.substr(3) : std::string();
    if (Prefix == ":I>") {
        const std::vector<std::string> P = Split(Rest, ':');
        if (P.size() < 3) return {};
        return "AddCreditImage(" + SafeString_UTF8(P[0]) + "," + std::to_string(IntOr(P[1], 100)) +
               "," + std::to_string(IntOr(P[2], 100)) + ");";
    }
    if (Prefix == ":O>") {
        const std::vector<std::string> P = Split(Rest, ':');
        if (P.size() < 6) return {};
        return "AddCreditImageOffset(" + SafeString_UTF8(P[0]) + "," +
               std::to_string(IntOr(P[1], 100)) + "," + std::to_string(IntOr(P[2], 100)) + "," +
               (P[3] == "RIGHT" ? "true" : "false") + "," + std::to_string(IntOr(P[4], 0)) + "," +
               std::to_string(IntOr(P[5], 0)) + ");";
    }
    if (Prefix == ":C>") return "AddCreditCustom(" + SafeString_UTF8(Rest) + ");";
    if (Line.size() >= 3 && Line[0] == ':') return {};
    return "AddCredit(" + SafeString_UTF8(Line) + ");";
}

std::string SkirmishInfo(const std::string& Map, const std::vector<std::string>* Lines) {
    const std::string Name = SafeString_UTF8(Map);
    if (!Lines) return "{title=" + Name + ",map=" + Name + ",options={},}";
    std::string Rest, Options;
    for (const std::string& Raw : *Lines) {
        const std::string Line = TrimBlanks(Raw);
        const size_t Eq = Line.find('=');
        if (Eq == std::string::npos) continue;
        // The line is trimmed already: trimming the key trims its right end.
        const std::string Key = TrimBlanks(Line.substr(0, Eq));
        const std::string Value = platform::TrimBlanksLeft(Line.substr(Eq + 1));
        if (AsciiLower(Key) == "option") {
            Options += (Options.empty() ? "" : ",") + DataValue(Value);
        } else if (IsIdentifier(Key)) {
            Rest += (Rest.empty() ? "" : ",") + FieldName(Key) + "=" + DataValue(Value);
        }
    }
    return "{" + Rest + (Rest.empty() ? "" : ",") + "map=" + Name + ",options={" + Options + "},}";
}

} // namespace kelm
