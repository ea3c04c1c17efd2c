// The profile switch as the interface scripts receive it: through the main Lua state, every
// text unchanged, no text able to run as code.
#include "core/startup/game_folders.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "lua/lua_instance.h"
#include "lua/profile_script.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Runs profile switches against a real main Lua state whose FROMQV_SWITCHPROFILE is a stub that
// keeps the received table in GOT and counts calls in SWITCHES. SetUp points the writable folder
// and the registry at a temporary folder, supplies the default profile name, opens the state and
// only then installs the switch hook. Each test switches a profile, ticks the state where needed
// and reads the globals back as text. TearDown undoes the process-wide settings so that nothing
// leaks into the next test.
class ProfileScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Root = folder_.Str();
        SavedWritable = WritableFolder;
        WritableFolder = Root;
        platform::SetRegistryFile(Root + "registry.ini");
        InitCommonOpt();
        // Text ids count from 1 and the vector from 0, so a size equal to the id makes the wanted
        // text the last element.
        std::vector<std::u16string> Texts(TID_profile_default);
        Texts[TID_profile_default - 1] = u"Commander";
        ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, Texts)));
        LUAScript = std::make_unique<TLuaInstance>();
        LUAScript->Open();
        LUAScript->ToLua("SWITCHES = 0 function FROMQV_SWITCHPROFILE(t) GOT = t "
                         "SWITCHES = SWITCHES + 1 end");
        InstallProfileScripts();
    }
    void TearDown() override {
        // The hook is cleared before the state goes, so no later switch can call into it from
        // another test.
        ProfileSwitchedHook = nullptr;
        LUAScript.reset();
        DoneRegTrees();
        LangSetTable({});
        WritableFolder = SavedWritable;
    }
    // Runs the queued statements as the next Lua tick does.
    void Tick() { LUAScript->DoTick(60, 60, 1.0); }
    std::string Global(const std::string& Expression) {
        return test::LuaExpressionText(LUAScript->Lua(), Expression);
    }

    test::TempFolder folder_;

    std::string Root, SavedWritable;
};

TEST_F(ProfileScriptTest, FirstStartHandsTheScriptsTheProfile) {
    SwitchToStoredProfile();
    EXPECT_EQ(Global("SWITCHES"), "1"); // at once, not at the next tick
    // The count must stay at 1 after the tick: the statement ran directly and was not queued a
    // second time.
    Tick();
    EXPECT_EQ(Global("SWITCHES"), "1");
    EXPECT_EQ(Global("GOT.DIR"), Utf16ToUtf8(Profile2()));
    EXPECT_EQ(Global("GOT.NAME"), "Commander");
    EXPECT_EQ(Global("GOT.DATA.NAME"), "Commander");
    const std::string Statement = SwitchProfileStatement(Profile2(), u"Commander");
    EXPECT_EQ(Statement, "FROMQV_SWITCHPROFILE({DIR=\"" + Utf16ToUtf8(Profile2()) +
                             "\",NAME=\"Commander\",DATA={NAME=\"Commander\",}})");
}

TEST_F(ProfileScriptTest, TextsArriveUnchangedAndNeverRunAsCode) {
    const std::u16string Evil = u"]=====] PWNED=1 --[=====[ \" PWNED=2 -- \\";
    SwitchProfile(u"Hero", Evil + u"\nsecond line");
    const std::string Folder = Root + "UserProfiles/normal/" + Utf16ToUtf8(Profile2());
    {
        std::ofstream Out(Folder + "/profile.dat", std::ios::binary | std::ios::app);
        Out << "NOTE=]=====] PWNED=3 --\r\nodd key]]=x\r\nend=reserved\r\nAVATAR=12\r\n";
    }
    // The lines were appended to the profile's data on disk after the first switch, so a second
    // switch is needed to read them. Both switches reach the stub, hence the count of 2 below.
    SwitchProfile(Profile2(), Evil + u"\nsecond line");
    Tick();
    EXPECT_EQ(Global("SWITCHES"), "2");
    EXPECT_EQ(Global("PWNED"), "nil");
    EXPECT_EQ(Global("GOT.NAME"), "]=====] PWNED=1 --[=====[ \" PWNED=2 -- \\\nsecond line");
    EXPECT_EQ(Global("GOT.DATA.NAME"), "Hero");
    // The line was written with a carriage return before its line feed, and neither may be part of
    // the value.
    EXPECT_EQ(Global("GOT.DATA.NOTE"), "]=====] PWNED=3 --");
    EXPECT_EQ(Global("GOT.DATA[\"odd key]]\"]"), "x");
    EXPECT_EQ(Global("GOT.DATA[\"end\"]"), "reserved");
    EXPECT_EQ(Global("GOT.DATA.AVATAR"), "12");
}

TEST_F(ProfileScriptTest, NothingIsSentWithoutTheMainState) {
    // With no state to receive it the switch must still take effect in the profile itself, which
    // the name shows.
    LUAScript.reset();
    SwitchProfile(u"Quiet", u"");
    EXPECT_EQ(GetProfileName(), u"Quiet");
}

} // namespace
} // namespace kelm
