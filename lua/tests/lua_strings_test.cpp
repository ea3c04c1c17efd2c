// Lua text building: every literal must come back from a real Lua state exactly as given, and
// no text may end its literal and run as code.
#include "lua/lua_strings.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace kelm {
using namespace std::string_literals;

namespace {

// Builds Lua source text with the SafeString and LUASTR helpers, runs it in a real Lua state and
// compares what comes back with the input. LuaState is the shared tool: it owns one state for its
// lifetime, Eval turns an expression into a returned string, and GlobalSet shows whether some text
// broke out of its literal and ran. Copying is deleted because two owners would close the same
// state twice. Exact-text comparisons stand beside the evaluated ones where the written form
// itself matters.
class LuaState {
public:
    LuaState() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaState() { lua_close(L); }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Runs "return <expression>" and gives the string result; fails the test on a Lua error.
    std::string Eval(const std::string& Expression) {
        const std::string Chunk = "return " + Expression;
        if (luaL_dostring(L, Chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1) << " in: " << Chunk;
            lua_settop(L, 0);
            return {};
        }
        size_t Len = 0;
        // The length is taken along with the pointer because a Lua string may hold zero bytes;
        // without it "nul\0inside" would come back as "nul". The copy is made before the stack is
        // cleared, since the pointer belongs to the value on the stack.
        const char* S = lua_tolstring(L, -1, &Len);
        std::string Out = S ? std::string(S, Len) : "<not a string>";
        lua_settop(L, 0);
        return Out;
    }
    // True when the global was set (by a text that escaped its literal).
    bool GlobalSet(const char* Name) {
        lua_getglobal(L, Name);
        const bool Set = !lua_isnil(L, -1);
        lua_pop(L, 1);
        return Set;
    }
    lua_State* L;
};

// Several entries try to close a quoted or long-bracket literal and then set pwned. In "\0011" the
// C++ escape takes three octal digits, giving byte 1 followed by the digit 1; a Lua escape written
// as \1 would swallow that digit and read as \11.
const std::vector<std::string> NastyTexts = {
    "",
    "plain",
    "quote \" and 'single'",
    "back\\slash\\",
    "line\nbreak\r\nand\ttab",
    "\nleading newline",
    "]=====] pwned=1 --[=====[",
    "\" pwned=1 --",
    "]] pwned=1 --[[",
    "nul\0inside"s,
    "digits after escape \0011"s,
    "\x7f delete",
    "\xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88 \xf0\x9f\x98\x80",
};

TEST(LuaStringsTest, SafeStringComesBackUnchanged) {
    LuaState Lua;
    for (const auto& Text : NastyTexts) {
        EXPECT_EQ(Lua.Eval(SafeString_UTF8(Text)), Text);
        EXPECT_FALSE(Lua.GlobalSet("pwned")) << Text;
    }
    EXPECT_EQ(SafeString_UTF8(u"a\"b"), "\"a\\\"b\"");
    EXPECT_EQ(Lua.Eval(SafeString_UTF8(u"\u017dlu\u0165 \U0001F600")),
              "\xc5\xbdlu\xc5\xa5 \xf0\x9f\x98\x80");
    // A lone surrogate still gives valid UTF-8.
    EXPECT_EQ(Lua.Eval(SafeString_UTF8(std::u16string(1, char16_t(0xD800)))), "\xef\xbf\xbd");
}

TEST(LuaStringsTest, TableEntries) {
    LuaState Lua;
    std::string Table;
    LUASTR_Add(Table, "NAME", u"Bob \"the\" ]=====] builder\nsecond line", true);
    LUASTR_Add(Table, "AVATAR", u"12", false);
    LUASTR_Add(Table, "odd key\"]", u"v", true);
    LUASTR_Add(Table, "end", u"reserved", true);
    EXPECT_EQ(Table.substr(0, 5), "NAME=");
    // The last argument false writes the value without quotes. This check proves it, because the
    // sum below would give 13 for the string "12" as well: Lua converts numeric strings in
    // arithmetic.
    EXPECT_NE(Table.find(",AVATAR=12,"), std::string::npos);
    const std::string T = "({" + Table + "})";
    EXPECT_EQ(Lua.Eval(T + ".NAME"), "Bob \"the\" ]=====] builder\nsecond line");
    EXPECT_EQ(Lua.Eval("tostring(" + T + ".AVATAR + 1)"), "13");
    // Neither this key nor the reserved word end can stand as a bare name in a table constructor,
    // so both must have been written in the bracketed form to be found here.
    EXPECT_EQ(Lua.Eval(T + "[\"odd key\\\"]\"]"), "v");
    EXPECT_EQ(Lua.Eval(T + "[\"end\"]"), "reserved");
}

// Numbers, truth values, arrays and nested tables, read back by a real Lua state.
TEST(LuaStringsTest, NumberBooleanArrayAndTableBuilders) {
    LuaState Lua;
    std::string Table;
    LUASTR_Add(Table, "COUNT", int32_t(-7));
    LUASTR_Add(Table, "BIG", int64_t(1) << 40);
    LUASTR_Add(Table, "ON", true);
    LUASTR_Add(Table, "OFF", false);
    EXPECT_EQ(Table, "COUNT=-7,BIG=1099511627776,ON=true,OFF=false,");
    EXPECT_EQ(LUASTR_BOOLTOSTR(true), "true");
    EXPECT_EQ(LUASTR_BOOLTOSTR(false), "false");

    // Index 0 starts the array afresh, so the old content must vanish. Indexes count from 0 here
    // and from 1 in Lua: index 1 becomes [2].
    std::string Array = "left over";
    LUASTR_ARRAY_ADD(Array, 0, SafeString_UTF8(u"first"));
    LUASTR_ARRAY_ADD(Array, 1, "42");
    EXPECT_EQ(Array, "[1]=\"first\",[2]=42,");
    LUASTR_TABLE_ADD(Table, "ITEMS", Array);
    EXPECT_TRUE(Table.ends_with(",ITEMS={[1]=\"first\",[2]=42,},")) << Table;

    const std::string T = "({" + Table + "})";
    EXPECT_EQ(Lua.Eval("tostring(" + T + ".COUNT)"), "-7");
    EXPECT_EQ(Lua.Eval("tostring(" + T + ".BIG)"), "1099511627776");
    EXPECT_EQ(Lua.Eval("tostring(" + T + ".ON) .. tostring(" + T + ".OFF)"), "truefalse");
    EXPECT_EQ(Lua.Eval(T + ".ITEMS[1]"), "first");
    EXPECT_EQ(Lua.Eval("tostring(#" + T + ".ITEMS)"), "2");

    EXPECT_EQ(LUASTR_INTARRAY({}), "{}");
    EXPECT_EQ(LUASTR_INTARRAY({5, -3, 2147483647}), "{[1]=5,[2]=-3,[3]=2147483647,}");
    EXPECT_EQ(LUASTR_BYTEARRAY({0, 255}), "{[1]=0,[2]=255,}");
    EXPECT_EQ(Lua.Eval("tostring((" + LUASTR_INTARRAY({5, -3}) + ")[2])"), "-3");
}

} // namespace
} // namespace kelm
