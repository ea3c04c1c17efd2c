// The mod list and the mods' description files as the interface scripts receive them: the
// description as a Lua table of data only, the list of mods and the selected one.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "front/mod_switch.h"
#include "front/mods.h"
#include "lua/game_lua.h"
#include "lua/ini_to_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Each test gets a real Lua state and a temporary game folder. Script errors are collected rather
// than thrown, and TearDown fails on any of them, so every test here also checks that its scripts
// ran without error.
class ModsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive the test, so they are saved before being overwritten. TearDown
        // ties them back in this same order.
        saved = {ExeDir, ModDir, UseMod};
        ExeDir = folder.Str();
        ModDir.clear();
        UseMod = false;
        InstallGameLuaApi();
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        LUAScript->ToLua("ADDED = {} function FROMQV_MODS_ADD(t) ADDED[#ADDED + 1] = t end");
        InitModsForm();
    }
    void TearDown() override {
        DoneModsForm();
        LUAScript.reset();
        std::tie(ExeDir, ModDir, UseMod) = saved;
        // The message is evaluated only when the check fails, so errors[0] is never read from an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    void Write(const std::string& Name, const std::string& Text) {
        test::WriteFile(fs::path(folder.Str()) / "mods" / Name, Text);
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }

    test::TempFolder folder;
    std::tuple<std::string, std::string, bool> saved;
    std::vector<std::string> errors;
};

TEST_F(ModsTest, DescriptionsReachTheScriptsAsDataOnly) {
    struct Case {
        const char* ini;
        // The exact Lua source expected. Sections are flattened into one table, so X from [A] and
        // from [B] both appear. Req_Ver ends at the first space or underscore: "2.0_OGL_DD (beta)"
        // gives "2.0". In values written as text, double quotes are dropped and backslashes
        // doubled, so a value cannot close its own string.
        const char* lua;
    } cases[] = {
        {"[Main]\r\nMod=Test Mod\r\nReq_Ver=1.10 (OGL)\r\n", "{Mod=\"Test Mod\",Req_Ver=\"1.10\"}"},
        {"[A]\nX=1\n[B]\nX=2\n\n  \nno equals\n", "{X=\"1\",X=\"2\"}"},
        {"Desc=  It's mine", "{Desc=\"It`s mine\"}"},
        {"Say=he said \"hi\"", "{Say=\"he said hi\"}"},
        {"My Key =v", "{My_Key=\"v\"}"},
        {"Req_Ver=2.0_OGL_DD (beta)", "{Req_Ver=\"2.0\"}"},
        {"=x\nend=1", "{[\"\"]=\"x\",[\"end\"]=\"1\"}"},
        // Tables of plain data stay tables.
        {"T={1, -2.5e3, x=\"a\"; {true, nil}}", "{T={1, -2.5e3, x=\"a\"; {true, nil}}}"},
        {"T={}", "{T={}}"},
        // Anything that could run or read something is a text.
        {"T={rawset(_G,\"PWNED\",1)}", "{T=\"{rawset(_G,PWNED,1)}\"}"},
        {"T={PWNED}", "{T=\"{PWNED}\"}"},
        {"T={a=os}", "{T=\"{a=os}\"}"},
        {"T={[1]=2}", "{T=\"{[1]=2}\"}"},
        {"T={print\"x\"}", "{T=\"{printx}\"}"},
        {"T={\"a\\\"}..PWNED..{\"}", "{T=\"{a\\\\}..PWNED..{}\"}"},
        {"T={1}x", "{T=\"{1}x\"}"},
        {"T={1e}", "{T=\"{1e}\"}"},
        {"P=C:\\mods\\x\\", "{P=\"C:\\\\mods\\\\x\\\\\"}"},
        {"P=\\\"..PWNED..\\", "{P=\"\\\\..PWNED..\\\\\"}"},
    };
    for (const Case& C : cases) {
        const std::string Lua = ModINIToLua(C.ini);
        EXPECT_EQ(Lua, C.lua) << C.ini;
        // Running the source shows that it parses, which the text comparison alone would not.
        LUAScript->ToLua("GOT = " + Lua);
        EXPECT_EQ(Eval("type(GOT)"), "table") << C.ini;
    }
    // Checked after the loop, so it covers all the cases: had the rawset text run as code, PWNED
    // would be 1.
    EXPECT_EQ(Eval("tostring(PWNED)"), "nil");
    // Nesting is bounded.
    EXPECT_TRUE(IsPlainLuaTable(std::string(16, '{') + std::string(16, '}')));
    // The limit itself is not fixed here, only that 16 levels pass and 5000 do not.
    EXPECT_FALSE(IsPlainLuaTable(std::string(5000, '{') + std::string(5000, '}')));
}

TEST_F(ModsTest, ModsAreListedWithTheCurrentOneSelected) {
    Write("zeta.ini", "[Main]\r\nMod=Zeta Wars\r\nMod_Ver=2\r\n");
    Write("Alpha.ini", "[Main]\r\nMod=Alpha\r\n[Editor]\r\nNote=x\r\n");
    Write("nameless.ini", "[Other]\r\nMod=ignored\r\n");
    Write("readme.txt", "Mod=not a mod");
    // A folder with a matching name must not be listed, nor the .txt file: five entries on disk
    // give three mods.
    fs::create_directories(fs::path(folder.Str()) / "mods/folder.ini");
    // Differs in case from zeta.ini, yet that entry must come out selected.
    ModDir = "ZETA";
    UseMod = true;

    ASSERT_EQ(ModsForm->InitEx(), 3);
    // nameless.ini has its Mod outside [Main], so the list shows the fallback name, while the
    // flattened Lua table still carries "ignored".
    EXPECT_EQ(ModsForm->List(), (std::vector<std::string>{"Alpha", "Unknown Name", "Zeta Wars"}));
    // One more than InitEx returned: the game itself comes first, with id -1.
    EXPECT_EQ(Eval("#ADDED"), "4");
    EXPECT_EQ(Eval("ADDED[1].id"), "-1");
    EXPECT_EQ(Eval("tostring(ADDED[1].selected)"), "false");
    EXPECT_EQ(Eval("ADDED[1].ini.Mod"), "Default");
    EXPECT_EQ(Eval("ADDED[2].id .. ADDED[2].dir .. ADDED[2].ini.Mod .. ADDED[2].ini.Note"),
              "0AlphaAlphax");
    EXPECT_EQ(Eval("ADDED[3].dir .. tostring(ADDED[3].ini.Mod)"), "namelessignored");
    // The id is the mod's place in the list from 0, so ADDED[4] has id 2.
    EXPECT_EQ(Eval("ADDED[4].id .. ADDED[4].dir .. tostring(ADDED[4].selected)"), "2zetatrue");
    EXPECT_EQ(Eval("ADDED[4].ini.Mod_Ver"), "2");

    ModDir.clear();
    UseMod = false;
    // InitEx only appends through the stub; without emptying ADDED, the checks would read the
    // previous run's entries.
    LUAScript->ToLua("ADDED = {}");
    ModsForm->InitEx();
    EXPECT_EQ(Eval("tostring(ADDED[1].selected) .. tostring(ADDED[4].selected)"), "truefalse");

    // A name from the scripts loses every ".", "/" and "\" before it names a file.
    EXPECT_EQ(ModsForm->GetModINIForLua("../ze.ta"), "{Mod=\"Zeta Wars\",Mod_Ver=\"2\"}");
    EXPECT_EQ(ModsForm->GetModINIForLua("..\\zeta"), "{Mod=\"Zeta Wars\",Mod_Ver=\"2\"}");
    EXPECT_EQ(ModsForm->GetModINIForLua("missing"), "{}");
    // Nothing is left of this name once the dots are gone, and the answer is an empty table, as
    // for a missing mod.
    EXPECT_EQ(ModsForm->GetModINIForLua(".."), "{}");
}

// The list offers only names the command line takes: no longer than kMaxModNameLength.
TEST_F(ModsTest, ModNamesLongerThanTheCommandLineTakesAreNotListed) {
    const std::string Longest(kMaxModNameLength, 'l'), TooLong(kMaxModNameLength + 1, 't');
    Write(Longest + ".ini", "[Main]\r\nMod=Longest\r\n");
    Write(TooLong + ".ini", "[Main]\r\nMod=Too long\r\n");
    // With ".ini" this makes 255 characters, the longest file name common file systems accept.
    Write(std::string(251, 'x') + ".ini", "[Main]\r\nMod=Longer still\r\n");
    ASSERT_EQ(ModsForm->InitEx(), 1);
    EXPECT_EQ(ModsForm->List(), (std::vector<std::string>{"Longest"}));
    // The folder exists, so the refusal below cannot come from a missing one.
    fs::create_directories(fs::path(folder.Str()) / "mods" / TooLong);
    EXPECT_FALSE(StartModN(TooLong));
    EXPECT_NE(ModDir, TooLong);
}

} // namespace
} // namespace kelm
