// The profile manager as the interface scripts use it: profiles made, listed, switched and
// deleted; names that would leave the profiles' folder; damaged profile.dat files.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/text/errors.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "front/custom_settings.h"
#include "front/profile_mod_lua.h"
#include "front/profiles.h"
#include "front/tests/support/front_wiring.h"
#include "front/tests/test_game_folder.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/dialog.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Drives the profile manager against a real folder on disk and a live Lua state, then checks the
// files it leaves, the tables it sends to Lua and the folders it switches to. The fixture replaces
// the outside world with recorders: the switch hook fills this list, the question hook answers
// from a field, and script callbacks keep their last table in Lua globals. The tests call the form
// directly or through the QV_ functions, then read back bytes from disk or values from Lua. Global
// state is shared between tests, so the set-up and tear-down must stay paired.
std::vector<std::u16string> Switches;

class ProfilesTest : public ::testing::Test {
protected:
    // The order matters: the registry is redirected into the test's folder before any options are
    // set up, the error callback is in place before Lua opens, and the form is created last, when
    // texts, script and hooks are all there.
    void SetUp() override {
        UseMod = false;
        ModDir.clear();
        platform::SetRegistryFile(folder.Str() + "registry.ini");
        InitCommonOpt();
        // Text numbers start at 1, so text N sits at index N - 1. The table is sized by the erase
        // question's number, which puts that question in the last element; a text with a higher
        // number would need a larger table.
        std::vector<std::u16string> Texts(TID_Main_Menu_Current_User_Erase_profile_Conf);
        Texts[TID_profile_default - 1] = u"Commander";
        Texts[TID_msg_Yes - 1] = u"Yes";
        Texts[TID_msg_No - 1] = u"No";
        Texts[TID_Main_Menu_Current_User_Erase_profile_Conf - 1] = u"Delete this profile?";
        ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, Texts)));
        DoneCustomSettings();
        InitCustomSettings();
        InstallGameLuaApi();
        LUA_Register_CustomSettingsAPI();
        BindProfileModLua();
        FindModsListBoxHook = FindKGUIListBox;
        LUAScript = std::make_unique<TLUA>();
        // Script errors are only collected here. The tear-down fails the test if some are left, so
        // a test that expects an error has to clear the list itself.
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        // These globals are what Eval reads later: loaded counts the custom settings callbacks,
        // and LIST holds the latest profile table, replaced as a whole by each new one.
        LUAScript->ToLua("loaded = 0 function FROMQV_CUSTOMSETTINGSLOADED() loaded = loaded + 1 "
                         "end function FROMQV_PROFILES(t) LIST = t end");
        Switches.clear();
        ProfileSwitchedHook = [](const std::u16string& Dir, const std::u16string&) {
            Switches.push_back(Dir);
        };
        Asked.clear();
        // Stands in for the question box. The result is an index into the offered answers: 0 is
        // Yes, 1 is No, and -1 is a box closed without an answer.
        ProfileQuestion = [this](const std::u16string& Q, const std::vector<std::u16string>& A) {
            Asked.push_back(Q);
            EXPECT_EQ(A, (std::vector<std::u16string>{u"Yes", u"No"}));
            return Answer;
        };
        InitProfileForm();
    }
    // The question hook and Lua's error callback capture the fixture, and both live in globals, so
    // they must go before the fixture does.
    void TearDown() override {
        DoneProfileForm();
        ProfileQuestion = nullptr;
        ProfileSwitchedHook = nullptr;
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        DoneCustomSettings();
        DoneRegTrees();
        LangSetTable({});
        UseMod = false;
        ModDir.clear();
        // The message after << is evaluated only when the check fails, so errors[0] is not touched
        // on an empty list.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    fs::path Root() { return fs::path(folder.Str()); }
    // The profiles' folder while no mod is on; with a mod, its ModDir takes the place of "normal".
    fs::path Group() { return Root() / "UserProfiles/normal"; }
    // Valid only between InitProfileForm and DoneProfileForm.
    TSProfile& P() { return *ProfileForm; }

    test::TestGameFolder folder;
    std::vector<std::string> errors;
    std::vector<std::u16string> Asked;
    int32_t Answer = 0;
};

TEST_F(ProfilesTest, ProfilesAreMadeListedSwitchedAndDeleted) {
    EXPECT_EQ(ProfilesStatement({}, u""), "FROMQV_PROFILES({COUNT=0,PROFILE={}});");
    EXPECT_EQ(P().LoadProfiles(), 0);
    EXPECT_EQ(Eval("LIST.COUNT"), "0");

    // A blank name makes nothing and counts as taken.
    EXPECT_EQ(P().New(u"  \t"), "");
    // Neither listing nor a refused name creates the group folder.
    EXPECT_FALSE(fs::exists(Group()));
    EXPECT_TRUE(P().Exists(u" "));

    const std::string Anna = P().New(u"Anna ");
    EXPECT_TRUE(std::regex_match(Anna, std::regex("0[0-9]{4}"))) << Anna;
    EXPECT_EQ(test::ReadFile(Group() / Anna / "profile.dat"), "NAME=Anna \r\n"); // not trimmed
    const std::string Twin = P().New(u"Anna ");                                  // names may repeat
    ASSERT_NE(Twin, Anna);
    EXPECT_TRUE(RealProfile.empty());   // making a profile switches nothing
    EXPECT_FALSE(P().Exists(u"Anna ")); // known only after a listing

    // The file's lines are read trimmed, so the display name is "Anna".
    EXPECT_EQ(P().LoadProfiles(), 2);
    EXPECT_TRUE(P().Exists(u"Anna"));
    EXPECT_FALSE(P().Exists(u"anna"));
    EXPECT_FALSE(P().Exists(u"Anna "));
    // Which of the two folder numbers is lower is not known beforehand, while the list comes in
    // folder order. Both names have five characters, so comparing them as text sorts them as
    // numbers. The pair refers to Anna and Twin, which outlive it.
    const auto [First, Second] = std::minmax(Anna, Twin);
    // The list is flat: folder, display name, folder, display name.
    EXPECT_EQ(P().Profiles(), (std::vector<std::string>{First, "Anna", Second, "Anna"}));
    EXPECT_EQ(Eval("LIST.COUNT"), "2");
    EXPECT_EQ(Eval("LIST.PROFILE[2].NAME"), Second);
    EXPECT_EQ(Eval("LIST.PROFILE[2].DATA.NAME"), "Anna");
    EXPECT_EQ(Eval("tostring(LIST.PROFILE[1].SELECTED)"), "false");

    // Switching goes by folder name, as two profiles may share a display name.
    P().SwitchProfile(Utf8ToUtf16(Anna));
    EXPECT_EQ(RealProfile, Utf8ToUtf16(Anna));
    EXPECT_EQ(GetProfileName(), u"Anna");
    EXPECT_EQ(Eval("loaded"), "1");
    EXPECT_EQ(fs::path(CustomSettingsPath(TCustomSettingsFile::Profile)),
              Group() / Anna / "customsettings.ini");
    // SELECTED is part of the table sent to Lua, so a new listing is needed to see the switch.
    P().LoadProfiles();
    EXPECT_EQ(
        Eval("tostring(LIST.PROFILE[" + std::string(Anna == First ? "1" : "2") + "].SELECTED)"),
        "true");

    // Refused or escaped: nothing is deleted.
    for (int32_t No : {1, -1}) {
        Answer = No;
        EXPECT_FALSE(P().Delete(Utf8ToUtf16(Twin)));
        EXPECT_TRUE(fs::is_directory(Group() / Twin));
    }
    EXPECT_EQ(Asked, std::vector<std::u16string>(2, u"Delete this profile?"));

    // Deleting a profile that is not current: it becomes current, goes, and the default takes
    // over with its own custom settings.
    Answer = 0;
    // Forgets the earlier switch to Anna, so that the two entries counted below come from the
    // deletion alone.
    Switches.clear();
    // A file two levels down makes sure the deletion takes whole trees, not just an empty folder.
    test::WriteFile(Group() / Twin / "GameSaves/deep/save.sav", "x");
    EXPECT_TRUE(P().Delete(Utf8ToUtf16(Twin)));
    EXPECT_FALSE(fs::exists(Group() / Twin));
    ASSERT_EQ(Switches.size(), 2u);
    EXPECT_EQ(Switches[0], Utf8ToUtf16(Twin));
    EXPECT_EQ(GetProfileName(), u"Commander");
    EXPECT_EQ(Switches[1], RealProfile);
    EXPECT_EQ(fs::path(CustomSettingsPath(TCustomSettingsFile::Profile)),
              Group() / Utf16ToUtf8(RealProfile) / "customsettings.ini");
    EXPECT_EQ(Eval("LIST.COUNT"), "2"); // Anna and the default profile
    EXPECT_TRUE(fs::is_directory(Group() / Anna));

    // A mod's profiles are its own.
    UseMod = true;
    ModDir = "redmod";
    // The group is worked out from UseMod and ModDir at the time of the call, so the same form
    // sees the mod's folder without being made again.
    EXPECT_EQ(P().LoadProfiles(), 0);
    const std::string Modded = P().New(u"Modder");
    EXPECT_TRUE(fs::is_directory(Root() / "UserProfiles/redmod" / Modded));
    EXPECT_EQ(P().LoadProfiles(), 1);
    UseMod = false;
    ModDir.clear();
    EXPECT_EQ(P().LoadProfiles(), 2);
    EXPECT_FALSE(P().Exists(u"Modder"));
}

TEST_F(ProfilesTest, EntriesAreSetLineByLine) {
    struct Case {
        const char* before; // nullptr: no file
        // Matched in any letter case and written in capitals. Equals signs and line breaks are
        // dropped, so "a=b\nc" becomes ABC. "AVATAR =3" does not match AVATAR because of the space
        // before the sign, and a new line is added.
        const char* key;
        // Each line break character becomes a space, so "one\r\nNAME=evil" stays one line with two
        // spaces and cannot add a second NAME entry.
        const char* value;
        // Only the first matching line is replaced, lines are trimmed, and a bare \n comes back as
        // \r\n.
        const char* after;
    } cases[] = {
        {"NAME=A\r\nAVATAR=3\r\n", "avatar", "5", "NAME=A\r\nAVATAR=5\r\n"},
        {"AVATAR =3\r\n", "avatar", "5", "AVATAR =3\r\nAVATAR=5\r\n"},
        {"  AVATAR=3  \r\nAVATAR=4\r\n", "Avatar", "5", "AVATAR=5\r\nAVATAR=4\r\n"},
        {"note without equals\nX=1", "y", "2", "note without equals\r\nX=1\r\nY=2\r\n"},
        {nullptr, "color", "red", "COLOR=red\r\n"},
        {"", "k", "one\r\nNAME=evil", "K=one  NAME=evil\r\n"},
        {"", "a=b\nc", "v", "ABC=v\r\n"},
    };
    const std::string Folder = "00077";
    for (const Case& C : cases) {
        // Each case starts without the folder, so the nullptr case also checks that SetData makes
        // it.
        fs::remove_all(Group() / Folder);
        if (C.before) test::WriteFile(Group() / Folder / "profile.dat", C.before);
        P().SetData(Folder, C.key, C.value);
        EXPECT_EQ(test::ReadFile(Group() / Folder / "profile.dat"), C.after) << C.key;
    }
    // Renaming a folder that was never listed still writes its NAME, making the folder.
    P().UpdateName("00123", "Zo\xC3\xAB");
    EXPECT_EQ(test::ReadFile(Group() / "00123/profile.dat"), "NAME=Zo\xC3\xAB\r\n");
    // The file holds UTF-8, the name comes back as UTF-16: the bytes C3 AB are the single
    // character U+00EB.
    EXPECT_EQ(GetRealProfileName(u"00123"), u"Zo\u00EB");
}

TEST_F(ProfilesTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // These two files are what "../keep" and "../../outside" would reach from the group folder, so
    // a name that slipped through would show as a changed file.
    test::WriteFile(Root() / "UserProfiles/keep/profile.dat", "NAME=Keep\r\n");
    test::WriteFile(Root() / "outside/profile.dat", "NAME=Out\r\n");
    const std::string Outside = (Root() / "outside").string();
    // The list mixes literals with Outside.c_str() because its elements must share one type, const
    // char*.
    for (const std::string Bad : {"", ".", "..", "../keep", "../../outside", "a/b", "a\\b",
                                  Outside.c_str(), "c:x", "tab\tname", "\xFF\xFE"}) {
        EXPECT_THROW(P().SetData(Bad, "NAME", "x"), EProfileException) << Bad;
        EXPECT_THROW(P().UpdateName(Bad, "x"), EProfileException) << Bad;
        // Setting and renaming throw, while deleting just answers false, and does so before the
        // player is asked.
        EXPECT_FALSE(P().Delete(Utf8ToUtf16(Bad))) << Bad;
    }
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(test::ReadFile(Root() / "UserProfiles/keep/profile.dat"), "NAME=Keep\r\n");
    EXPECT_EQ(test::ReadFile(Root() / "outside/profile.dat"), "NAME=Out\r\n");
    // A link inside a profile is removed as a link: what it points to stays.
    const std::string Doomed = P().New(u"Doomed");
    fs::create_directory_symlink(Root() / "outside", Group() / Doomed / "escape");
    EXPECT_TRUE(P().Delete(Utf8ToUtf16(Doomed)));
    EXPECT_FALSE(fs::exists(Group() / Doomed));
    EXPECT_EQ(test::ReadFile(Root() / "outside/profile.dat"), "NAME=Out\r\n");
    // A folder that does not exist is not deleted, even when a profile is called so.
    const std::string Named = P().New(u"Ghost");
    // Delete expects a folder name; "Ghost" is only the display name of a numbered folder.
    EXPECT_FALSE(P().Delete(u"Ghost"));
    EXPECT_TRUE(fs::is_directory(Group() / Named));
}

TEST_F(ProfilesTest, DamagedProfileDataLosesNothing) {
    // The NAME line adds 10 bytes to a filler that already has the maximum size, so the file is
    // over the limit.
    const std::string Huge = "NAME=Big\r\n" + std::string(ProfileDataMaxBytes, 'x');
    // The length is given because the first byte is zero and would otherwise end the string at
    // once. The tail would close a Lua long string and run code if it were pasted unescaped into
    // the statement that carries the list.
    const std::string Garbage("\x00\xFF=\x01\r\x80NAME=\xC3(\r\n]] os.exit() --[[", 31);
    test::WriteFile(Group() / "00001/profile.dat", Huge);
    test::WriteFile(Group() / "00002/profile.dat", Garbage);
    fs::create_directories(Group() / "00003/profile.dat"); // a folder where the file belongs
    EXPECT_EQ(P().LoadProfiles(), 3);
    EXPECT_EQ(P().Profiles()[1], "00001"); // unreadable: the folder name stands in
    // Also shows that the statement with the garbage in it ran as Lua, since LIST now has its
    // third entry.
    EXPECT_EQ(Eval("LIST.PROFILE[3].NAME"), "00003");
    for (const char* Folder : {"00001", "00003"}) {
        // An unreadable file must raise an error rather than count as empty, or writing the entry
        // would replace the player's data.
        EXPECT_THROW(P().SetData(Folder, "AVATAR", "1"), EInOutError) << Folder;
        EXPECT_THROW(P().UpdateName(Folder, "New"), EInOutError) << Folder;
    }
    EXPECT_EQ(test::ReadFile(Group() / "00001/profile.dat"), Huge);
    EXPECT_EQ(test::ReadFile(Group() / "00002/profile.dat"), Garbage);
    EXPECT_TRUE(fs::is_directory(Group() / "00003/profile.dat"));
    // The garbage is read as text: its lines stay when an entry is set.
    P().SetData("00002", "AVATAR", "1");
    const std::string After = test::ReadFile(Group() / "00002/profile.dat");
    EXPECT_NE(After.find(std::string("\x00\xFF=\x01", 4)), std::string::npos);
    // "AVATAR=1" and its line end are 10 characters, so this compares exactly the last line.
    EXPECT_EQ(After.substr(After.size() - 10), "AVATAR=1\r\n");
}

// Where the profiles' folder cannot be made, "New profile" makes nothing and tells the player why.
TEST_F(ProfilesTest, AProfileThatCannotBeMadeIsExplained) {
    fs::create_directories(Root() / "UserProfiles");
    // A plain file takes the group folder's path, so the folder cannot be created.
    test::WriteFile(Group(), "a file where the folder should be");
    platform::ScopedDialogScript boxes;
    EXPECT_EQ(Eval("QV_profile_new('Anna')"), "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Cannot create folder"), std::string::npos)
        << boxes.Boxes()[0].text;
    EXPECT_TRUE(fs::is_regular_file(Group()));
    errors.clear(); // the error channel has it too
}

TEST_F(ProfilesTest, ScriptsMakeListSwitchRenameAndDeleteProfiles) {
    LUAScript->ToLua("A = QV_profile_new('Anna') B = QV_profile_new('\xC5\xBD"
                     "ofie')");
    const std::string Anna = Eval("A"), Zofie = Eval("B");
    EXPECT_TRUE(std::regex_match(Anna, std::regex("0[0-9]{4}"))) << Anna;
    EXPECT_EQ(Eval("QV_profile_new('   ')"), "");
    // Lists the profiles and returns their number; the blank name above added none.
    EXPECT_EQ(Eval("QV_profile_init()"), "2");
    EXPECT_EQ(Eval("tostring(QV_profile_exists('\xC5\xBD"
                   "ofie'))"),
              "true");
    EXPECT_EQ(Eval("tostring(QV_profile_exists('Nobody'))"), "false");

    LUAScript->ToLua("QV_profile_switch(A)");
    EXPECT_EQ(RealProfile, Utf8ToUtf16(Anna));
    EXPECT_EQ(Eval("loaded"), "1");
    // No folder is passed: the entry goes to the current profile, here Anna's.
    LUAScript->ToLua("QV_PROFILE_SETDATA('avatar', '3')");
    EXPECT_EQ(test::ReadFile(Group() / Anna / "profile.dat"), "NAME=Anna\r\nAVATAR=3\r\n");

    EXPECT_EQ(Eval("tostring(QV_profile_rename(B, 'Zofie B'))"), "true");
    EXPECT_EQ(test::ReadFile(Group() / Zofie / "profile.dat"), "NAME=Zofie B\r\n");
    // Folder names that leave the group are refused and reported; the answer stays true.
    EXPECT_EQ(Eval("tostring(QV_profile_rename('../x', 'y'))"), "true");
    EXPECT_FALSE(fs::exists(Root() / "UserProfiles/x"));

    Answer = 0;
    EXPECT_EQ(Eval("tostring(QV_profile_delete(B))"), "true");
    EXPECT_FALSE(fs::exists(Group() / Zofie));
    EXPECT_TRUE(fs::is_directory(Group() / Anna));
    EXPECT_EQ(Eval("tostring(QV_profile_delete('..'))"), "false");
    EXPECT_EQ(Eval("tostring(QV_profile_delete('/'))"), "false");
    EXPECT_TRUE(fs::is_directory(Group() / Anna));
    // Anna was current before B was deleted, yet the default profile is current afterwards,
    // because deleting goes through a switch to the doomed profile.
    EXPECT_EQ(RealProfileName, u"Commander");
}

} // namespace
} // namespace kelm
