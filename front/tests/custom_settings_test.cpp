// The scripts' settings files through their Lua functions: what each type is stored as and
// reads back as, reads and writes before a profile is loaded, profile switches, the global file,
// and the end of the front end, which closes both.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "core/text/ini_file.h"
#include "front/custom_settings.h"
#include "front/mods.h"
#include "front/profiles.h"
#include "front/startup_steps.h"
#include "front/tests/test_game_folder.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

class CustomSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile name is the folder used under UserProfiles/normal. Changing it has no effect
        // on the open file until LoadCustomSettings is called.
        RealProfile = u"00001";
        // Closes whatever an earlier test left open before starting afresh, as the settings files
        // are global state.
        DoneCustomSettings();
        InitCustomSettings();
        // The script functions are registered before the script object is created and opened.
        // TearDown clears LUA_CustomRegister again, so the registration does not reach later
        // tests.
        InstallGameLuaApi();
        LUA_Register_CustomSettingsAPI();
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        // The script counts how often it is told that settings were loaded, which lets tests tell
        // a notifying load from a silent one.
        Run("loaded = 0 function FROMQV_CUSTOMSETTINGSLOADED() loaded = loaded + 1 end");
    }
    void TearDown() override {
        // The script goes first because its error callback captures this fixture.
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        DoneCustomSettings();
        // Every test thus also checks that no Lua error was reported. The message reads errors[0]
        // only on failure, when the list has an entry.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    void Run(const std::string& chunk) { LUAScript->ToLua(chunk); }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    std::string Profile1File() { return folder / "UserProfiles/normal/00001/customsettings.ini"; }

    test::TestGameFolder folder;
    std::vector<std::string> errors;
};

// Without an open profile file a write is dropped silently and each read returns its default. The
// last check shows that not even the folder is created.
TEST_F(CustomSettingsTest, NothingIsReadOrWrittenBeforeAProfileIsLoaded) {
    Run("QV_SETTING_WRITE('A', 'k', 'v')");
    EXPECT_EQ(Eval("QV_SETTING_READ_STRING('A', 'k', 'def')"), "def");
    EXPECT_EQ(Eval("QV_SETTING_READ_NUMBER('A', 'k', 4)"), "4");
    EXPECT_EQ(Eval("QV_SETTING_READ_BOOLEAN('A', 'k', true)"), "true");
    EXPECT_FALSE(std::filesystem::exists(folder / "UserProfiles"));
}

TEST_F(CustomSettingsTest, ValuesAreStoredAsTextAndReadBackByType) {
    // Passing false loads the profile without calling the script's function, so the counter stays
    // at 0. Loading alone creates the profile's folder.
    LoadCustomSettings(false);
    EXPECT_EQ(Eval("loaded"), "0");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "UserProfiles/normal/00001"));
    struct Case {
        const char* value;   // Lua expression written
        const char* stored;  // the text in the file; nullptr: nothing written
        const char* text;    // READ_STRING with default 'd'
        const char* number;  // READ_NUMBER with default 7
        const char* boolean; // READ_BOOLEAN with default false
    } cases[] = {
        {"true", "1", "1", "1", "true"},
        {"false", "0", "0", "0", "false"},
        {"1.5", "1.5", "1.5", "1.5", "false"},
        {"-3", "-3", "-3", "-3", "true"},
        {"'abc'", "abc", "abc", "7", "false"},
        {"'{os.exit()}\\\\'", "{os.exit()}\\", "{os.exit()}\\", "7", "false"},
        {"{1, 2}", nullptr, "d", "7", "false"},
        {"nil", nullptr, "d", "7", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The key is removed before each row, so the rows that store nothing cannot pass or fail
        // on the value of the row before.
        TIniFile(Profile1File()).DeleteKey("S", "k");
        // The value is pasted in as Lua source, so the four backslashes in the table become two in
        // the chunk and one in the stored text.
        Run(std::string("QV_SETTING_WRITE('S', 'k', ") + c.value + ")");
        // A separate reader opens the file from disk, which shows that the write has already
        // reached it while the settings are still open.
        EXPECT_EQ(TIniFile(Profile1File()).ReadString("S", "k", "<none>"),
                  c.stored ? c.stored : "<none>");
        EXPECT_EQ(Eval("QV_SETTING_READ_STRING('S', 'k', 'd')"), c.text);
        EXPECT_EQ(Eval("QV_SETTING_READ_NUMBER('S', 'k', 7)"), c.number);
        EXPECT_EQ(Eval("QV_SETTING_READ_BOOLEAN('S', 'k', false)"), c.boolean);
    }
    // A number keeps every bit through its text.
    Run("QV_SETTING_WRITE('S', 'n', 0.1 + 0.2)");
    // The sum is not exactly 0.3 but about 0.30000000000000004, so text with too few digits would
    // read back as another number. The comparison is done in Lua to avoid rounding in the printed
    // result.
    EXPECT_EQ(Eval("QV_SETTING_READ_NUMBER('S', 'n', 0) == 0.1 + 0.2"), "true");
}

TEST_F(CustomSettingsTest, ProfilesHaveTheirOwnFileAndTheGlobalOneStays) {
    LoadCustomSettings(true);
    EXPECT_EQ(Eval("loaded"), "1");
    Run("QV_SETTING_WRITE('OPTIONS', 'AVATAR', 3)");
    Run("QV_GSETTING_WRITE('G', 'seen', true)");
    EXPECT_EQ(TIniFile(folder / "gs.ini").ReadString("G", "seen", ""), "1");

    RealProfile = u"00002";
    LoadCustomSettings(true);
    EXPECT_EQ(Eval("loaded"), "2");
    // The 3 written for the first profile must not show here, so the default 0 comes back.
    EXPECT_EQ(Eval("QV_SETTING_READ_NUMBER('OPTIONS', 'AVATAR', 0)"), "0");
    Run("QV_SETTING_WRITE('OPTIONS', 'AVATAR', 5)");
    EXPECT_EQ(Eval("QV_GSETTING_READ_BOOLEAN('G', 'seen', false)"), "true");

    RealProfile = u"00001";
    LoadCustomSettings(false);
    // The silent load leaves the counter at 2, yet the value read next shows that the file was
    // switched.
    EXPECT_EQ(Eval("loaded"), "2");
    EXPECT_EQ(Eval("QV_SETTING_READ_NUMBER('OPTIONS', 'AVATAR', 0)"), "3");
    EXPECT_EQ(TIniFile(folder / "UserProfiles/normal/00002/customsettings.ini")
                  .ReadString("OPTIONS", "AVATAR", ""),
              "5");
}

TEST_F(CustomSettingsTest, TheFrontEndsEndClosesBothFilesAndFreesItsScreenObjects) {
    LoadCustomSettings(false);
    // The two forms are created so that the null checks after the shutdown have something to
    // prove.
    InitProfileForm();
    InitModsForm();
    Run("QV_GSETTING_WRITE('G', 'kept', 1) QV_SETTING_WRITE('P', 'kept', 2)");

    FrontModuleFinalization();
    EXPECT_EQ(ProfileForm, nullptr);
    EXPECT_EQ(ModsForm, nullptr);
    // An empty path is how a closed settings file shows itself.
    EXPECT_EQ(CustomSettingsPath(TCustomSettingsFile::Global), "");
    EXPECT_EQ(CustomSettingsPath(TCustomSettingsFile::Profile), "");
    // What was written stays on the disk; nothing is read or written once they are closed.
    EXPECT_EQ(TIniFile(folder / "gs.ini").ReadString("G", "kept", ""), "1");
    EXPECT_EQ(TIniFile(Profile1File()).ReadString("P", "kept", ""), "2");
    Run("QV_GSETTING_WRITE('G', 'late', 1)");
    // The file on disk still holds 1 for this key, so getting the default proves that the closed
    // file is not consulted.
    EXPECT_EQ(Eval("QV_GSETTING_READ_STRING('G', 'kept', 'd')"), "d");
    EXPECT_EQ(TIniFile(folder / "gs.ini").ReadString("G", "late", "<none>"), "<none>");
}

} // namespace
} // namespace kelm
