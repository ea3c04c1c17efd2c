// The saved-game list's Lua functions: the listing the interface receives, the campaign prefix,
// deleting with the question, previews queued into elements, saving without a running game,
// and the replay switches.
#include "core/archive/active_folders.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "front/saved_game_list.h"
#include "front/tests/test_game_folder.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/dialog.h"
#include "rules/game_data.h"
#include "session/control/saved_game.h"
#include "session/mission/mission_load.h"
#include "session/orders/replay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Calls the saved-game and replay functions through a live Lua state, then checks the values
// returned, the files on disk, the dialogs shown and the errors reported. Setup points the profile
// path into a temporary game folder and binds the functions before the state opens; teardown
// resets the globals the tests change and fails the test if a script raised an error. Lua errors
// collect in one list and game error reports in another, so a test can expect a report while still
// requiring its scripts to run cleanly.
class SavedGameList : public ::testing::Test {
protected:
    void SetUp() override {
        RealProfile = u"00007";
        saved_profiles = ProfilesPath;
        ProfilesPath = folder.Str() + "/UserProfiles/";
        InstallGameLuaApi();
        BindSavedGameListLua();
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        // QV_SAVEGAME_GET hands its table to this script function. Keeping it in the global LIST
        // lets later Eval calls look into it.
        LUAScript->ToLua("function FROMQV_SAVEGAME_LIST(t) LIST = t end");
        SError_Allowed = true;
        reported.clear();
        // The lambda captures nothing, so it writes to the static list. That list outlives each
        // fixture and is therefore emptied first.
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            reported.push_back(type + ": " + message);
        };
        fs::create_directories(Saves());
    }
    void TearDown() override {
        // The elements a test made go with their tree and its registry entries.
        KGUI_FreeTree();
        SError_Callback = nullptr;
        // The state's error callback holds this fixture's pointer, so the state has to go before
        // the fixture does.
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        ProfilesPath = saved_profiles;
        // The prefix test begins by expecting an empty prefix, which numbers left over from
        // another test would spoil.
        mission_campaign = mission_number = 0;
        ReplayEnabled = false;
        ReplayFilename.clear();
        // The message is built only when the check fails, so errors[0] is not read from an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    std::string Saves() { return GameSavesFolder(); }
    void File(const std::string& name) { std::ofstream(Saves() + name) << "x"; }

    test::TestGameFolder folder;
    std::string saved_profiles;
    std::vector<std::string> errors;
    static inline std::vector<std::string> reported;
};

TEST_F(SavedGameList, TheListLeavesOutTheGamesOwnSaves) {
    File("Base.qvp");
    File("___tmp.qvp");
    File("___interrupt.qvp");
    File("notes.txt");
    fs::create_directories(Saves() + "plain folder");
    fs::create_directories(Saves() + "Old.qvp");
    fs::create_directories(Saves() + "___interrupt");
    // A folder whose extension is another, with ".qvp" earlier in its name.
    fs::create_directories(Saves() + "Older.qvp.bak");
    LUAScript->ToLua("QV_SAVEGAME_GET()");
    // Eight entries were made and three qualify: a folder needs the .qvp extension just as a file
    // does, and of the two .qvp names with leading underscores only ___tmp.qvp is held back.
    ASSERT_EQ(Eval("#LIST"), "3");
    // Folders first, then files, each in name order.
    EXPECT_EQ(Eval("LIST[1].SAVENAME"), "Old.qvp");
    EXPECT_EQ(Eval("LIST[2].SAVENAME"), "Base.qvp");
    // 'B' is 0x42 and '_' is 0x5F, so Base comes first; comparing lower-cased names would swap the
    // two, as 'b' is 0x62.
    EXPECT_EQ(Eval("LIST[3].SAVENAME"), "___interrupt.qvp");
    EXPECT_EQ(Eval("LIST[2].NAME"), "Base");
    // The file holds one byte and no mission data, so the number is 0 and both texts are empty.
    // They must still be set, since joining a nil with .. is a Lua error.
    EXPECT_EQ(Eval("LIST[2].MAPNUMBER .. '|' .. LIST[2].MAP .. '|' .. LIST[2].CAMP"), "0||");
    EXPECT_EQ(Eval("string.len(LIST[2].TIMESORT)"), "19");
    EXPECT_NE(Eval("LIST[2].TIME"), "");
}

TEST_F(SavedGameList, ThePrefixOfACampaignMission) {
    EXPECT_EQ(Eval("QV_SAVEGAME_PREFIX()"), "");
    // Campaign number, mission number, prefix: the missions after 15 are the branches 12a to
    // 12b; a number past the campaigns' missions names none.
    const struct {
        int32_t campaign, mission;
        // Each non-empty prefix is five characters long: a plain mission ends in a space, a branch
        // in its letter. Missions 16 and 19 give 12a and 15a, four less than their number, while
        // 20 starts the b branches at 12b.
        const char* prefix;
    } cases[] = {{1, 1, "Am01 "},  {3, 15, "Ru15 "}, {2, 16, "Ar12a"}, {6, 19, "X215a"},
                 {4, 20, "Ap12b"}, {1, 21, ""},      {0, 5, ""},       {5, 0, ""}};
    for (const auto& c : cases) {
        mission_campaign = c.campaign;
        mission_number = c.mission;
        EXPECT_EQ(Eval("QV_SAVEGAME_PREFIX()"), c.prefix) << c.campaign << " " << c.mission;
    }
}

TEST_F(SavedGameList, DeletingAsksFirstAndPrefersTheArchive) {
    File("Both.qvp");
    // The folder shares the archive's bare name, so 'Both' fits either of them and the order of
    // deletion shows which is preferred.
    fs::create_directories(Saves() + "Both");
    {
        platform::ScopedDialogScript no({platform::IDNO});
        EXPECT_EQ(Eval("tostring(QV_SAVEGAME_DELETE('Both'))"), "false");
        EXPECT_TRUE(fs::exists(Saves() + "Both.qvp"));
    }
    {
        platform::ScopedDialogScript yes({platform::IDYES, platform::IDOK});
        EXPECT_EQ(Eval("tostring(QV_SAVEGAME_DELETE('Both'))"), "true");
        EXPECT_FALSE(fs::exists(Saves() + "Both.qvp"));
        EXPECT_TRUE(fs::is_directory(Saves() + "Both"));
        // One deletion shows two boxes, the first answered with IDYES and the second with IDOK.
        EXPECT_EQ(yes.Boxes().size(), 2u);
    }
    {
        platform::ScopedDialogScript yes({platform::IDYES, platform::IDYES, platform::IDYES});
        EXPECT_EQ(Eval("tostring(QV_SAVEGAME_DELETE('Both'))"), "true");
        EXPECT_FALSE(fs::exists(Saves() + "Both"));
        // The archive and the folder are both gone by now, so the same call finds nothing and
        // answers false.
        EXPECT_EQ(Eval("tostring(QV_SAVEGAME_DELETE('Both'))"), "false");
        EXPECT_EQ(Eval("tostring(QV_SAVEGAME_DELETE('../UserProfiles'))"), "false");
    }
}

TEST_F(SavedGameList, PreviewsWaitInTheirElementsUntilTheirTurn) {
    fs::create_directories(Saves() + "Folder");
    std::ofstream(Saves() + "Folder/preview.tga") << "x";
    KGUI_MakeDesktop(800, 600);
    TKGUI_Element* a = KGUI_Registry.CreateElement(0, -1);
    TKGUI_Element* b = KGUI_Registry.CreateElement(0, -1);
    ASSERT_TRUE(a && b);
    // Without a renderer a load fails over to the fallback, which shows that one was tried.
    a->FFallbackTexture = b->FFallbackTexture = "tried";
    LUAScript->ToLua("QV_SAVEGAME_PREVIEW_GET(" + std::to_string(a->FID) +
                     ", 'Folder.qvp') QV_SAVEGAME_PREVIEW_GET(" + std::to_string(b->FID) +
                     ", 'Missing')");
    // Queuing alone loads nothing: the element shows the placeholder until the load call below,
    // which works off both entries at once.
    EXPECT_EQ(a->FTextures[0].Filename, "empty.png");
    EXPECT_EQ(SSaveGames.FLoadTextures.size(), 2u);
    LUAScript->ToLua("QV_SAVEGAME_PREVIEW_INIT_LOAD()");
    EXPECT_TRUE(SSaveGames.FLoadTextures.empty());
    EXPECT_EQ(a->FTextures[0].Filename, "tried");
    // 'Missing' has no preview, so no load is tried and the fallback does not appear. 'Folder.qvp'
    // did find the folder named without the extension.
    EXPECT_EQ(b->FTextures[0].Filename, "");
    // An element the scripts free before its turn gets nothing, and the queue goes on.
    LUAScript->ToLua("QV_SAVEGAME_PREVIEW_GET(" + std::to_string(a->FID) +
                     ", 'Folder.qvp') QV_SAVEGAME_PREVIEW_GET(" + std::to_string(b->FID) +
                     ", 'Folder.qvp')");
    a->Destroy();
    LUAScript->ToLua("QV_SAVEGAME_PREVIEW_INIT_LOAD()");
    EXPECT_TRUE(SSaveGames.FLoadTextures.empty());
    // This name was empty after the first round, so "tried" proves that b's entry was handled
    // after the destroyed a.
    EXPECT_EQ(b->FTextures[0].Filename, "tried");
    LUAScript->ToLua("QV_SAVEGAME_PREVIEW_GET(987654, 'x')");
    // The single report also shows that the missing preview and the destroyed element were passed
    // over silently.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "QV_SAVEGAME_PREVIEW_GET: Unable to find ELEMENT with ID <987654>");
}

TEST_F(SavedGameList, SavingWithoutAGameFailsAndSaysSo) {
    platform::ScopedDialogScript ok;
    EXPECT_EQ(Eval("tostring(QV_SAVEGAME_SAVE('First.qvp'))"), "false");
    // Counted before the next call, so the one box belongs to this failed save.
    EXPECT_EQ(ok.Boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(Saves() + "First.qvp"));
    EXPECT_EQ(Eval("tostring(QV_SAVEGAME_SAVE('../x'))"), "false");
}

TEST_F(SavedGameList, TheReplaySwitches) {
    LUAScript->ToLua("QV_ENABLE_REPLAY(true) QV_SET_REPLAY_FN('demo/26 01 02 03 04 05 - 0')");
    EXPECT_TRUE(ReplayEnabled);
    EXPECT_EQ(ReplayFilename, "demo/26 01 02 03 04 05 - 0");
    LUAScript->ToLua("QV_SET_REPLAY_FN('../../etc/passwd')");
    // The refused name leaves the earlier one in place and adds the only report; the accepted
    // name, with its subfolder, caused none.
    EXPECT_EQ(ReplayFilename, "demo/26 01 02 03 04 05 - 0");
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
} // namespace kelm
