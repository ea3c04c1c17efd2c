// Lua string literals and table constructor texts.
#include "lua/lua_strings.h"

#include "platform/utf.h"

#include <array>
#include <string_view>

namespace kelm {

namespace {

// Turns C++ texts, numbers and truth values into Lua source, as literals and table entries.
// SafeString_UTF8 does the escaping, LUASTR_Key uses it for keys that are not plain names, and the
// LUASTR_Add overloads append whole entries to a text the caller owns. Each entry ends in a comma,
// which Lua allows before the closing brace, so no call needs to know whether it is the last.
constexpr std::array<std::string_view, 22> LuaReservedWords = {
    "and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
    "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
    "repeat",   "return", "then", "true", "until",  "while"};

// Compares ASCII ranges only, independent of locale, so a key with UTF-8 letters is refused and
// ends up in brackets, as do "", "2x" and "end".
bool IsLuaName(const std::string& S) {
    if (S.empty() || (S[0] >= '0' && S[0] <= '9')) return false;
    for (char C : S) {
        const bool Ok =
            (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
        if (!Ok) return false;
    }
    for (auto W : LuaReservedWords)
        if (S == W) return false;
    return true;
}

} // namespace

std::string SafeString_UTF8(const std::string& Utf8Text) {
    std::string Out = "\"";
    for (char Ch : Utf8Text) {
        // Where char is signed, bytes from 128 up would be negative and pass the test for control
        // characters; as unsigned they are copied unchanged, which keeps UTF-8 sequences whole. A
        // line break, 10, becomes \010.
        const auto C = static_cast<unsigned char>(Ch);
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += Ch;
        } else if (C < 32 || C == 127) {
            // Three digits always, so a digit after the escape cannot join it.
            const char Digits[] = {'\\', static_cast<char>('0' + C / 100),
                                   static_cast<char>('0' + C / 10 % 10),
                                   static_cast<char>('0' + C % 10)};
            // The length is given because Digits has no terminating zero.
            Out.append(Digits, sizeof Digits);
        } else {
            Out += Ch;
        }
    }
    Out += '"';
    return Out;
}

std::string SafeString_UTF8(const std::u16string& Text) {
    return SafeString_UTF8(platform::Utf16ToUtf8(Text));
}

std::string LUASTR_Key(const std::string& Key) {
    return IsLuaName(Key) ? Key : "[" + SafeString_UTF8(Key) + "]";
}

void LUASTR_Add(std::string& Table, const std::string& Key, const std::u16string& Value,
                bool Safe) {
    Table += LUASTR_Key(Key);
    Table += '=';
    Table += Safe ? SafeString_UTF8(Value) : platform::Utf16ToUtf8(Value);
    Table += ',';
}

namespace {

// Key "=" text ",", with the key written as LUASTR_Add writes it.
void AddPlain(std::string& Table, const std::string& Key, const std::string& Text) {
    Table += LUASTR_Key(Key);
    Table += '=';
    Table += Text;
    Table += ',';
}

template <typename T> std::string NumberArray(const std::vector<T>& Values) {
    std::string Body;
    // The cast to int64_t makes a byte print as its number, not as a character. Values 7 and 9
    // give "{[1]=7,[2]=9,}".
    for (size_t i = 0; i < Values.size(); ++i)
        LUASTR_ARRAY_ADD(Body, int32_t(i), std::to_string(int64_t(Values[i])));
    return "{" + Body + "}";
}

} // namespace

void LUASTR_Add(std::string& Table, const std::string& Key, int32_t Value) {
    AddPlain(Table, Key, std::to_string(Value));
}

void LUASTR_Add(std::string& Table, const std::string& Key, int64_t Value) {
    AddPlain(Table, Key, std::to_string(Value));
}

void LUASTR_Add(std::string& Table, const std::string& Key, bool Value) {
    AddPlain(Table, Key, LUASTR_BOOLTOSTR(Value));
}

std::string LUASTR_BOOLTOSTR(bool Value) {
    return Value ? "true" : "false";
}

void LUASTR_ARRAY_ADD(std::string& Array, int32_t Index, const std::string& Value) {
    if (Index == 0) Array.clear();
    // Widened before adding 1, so the largest int32_t index does not overflow.
    Array += "[" + std::to_string(int64_t(Index) + 1) + "]=" + Value + ",";
}

void LUASTR_TABLE_ADD(std::string& Table, const std::string& Key, const std::string& Value) {
    // Key goes in as given, unlike in LUASTR_Add; one that is not a plain Lua name has to pass
    // through LUASTR_Key first.
    Table += Key + "={" + Value + "},";
}

std::string LUASTR_INTARRAY(const std::vector<int32_t>& Values) {
    return NumberArray(Values);
}

std::string LUASTR_BYTEARRAY(const std::vector<uint8_t>& Values) {
    return NumberArray(Values);
}

} // namespace kelm
