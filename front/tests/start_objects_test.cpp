// The front end's start objects: a mod's extra archives, the dialogs' answer lists, the particle
// effects' Lua state and the hooks the global initialisation calls.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_fixture.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/language_choice.h"
#include "core/startup/mod_qvps.h"
#include "core/text/lang_texts.h"
#include "front/comm_panel.h"
#include "front/dialogs_init.h"
#include "front/particle_lua.h"
#include "front/start_objects.h"
#include "pictures/screenshot.h"
#include "platform/dialog.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/gameinit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <map>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty game folder of its own and points ExeDir at it. The tests fill the
// program's global archives, mod links and dialog lists, and TearDown releases these, so a test
// may stop at a failed ASSERT without leaving them to the next one.
class StartObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        fs::create_directories(dir_ / "game");
        game_ = (dir_ / "game").string() + "/";
        // Kept before SetExeDir overwrites it, for TearDown to put back.
        oldExeDir_ = ExeDir;
        SetExeDir(game_);
    }
    void TearDown() override {
        FreeCustomParticleLUA();
        // The extra archives are linked into the game archives, so the links go before the
        // archives are freed.
        UnloadModQVPs();
        FreeGamePaks();
        FreeDialogs();
        UseMod = false;
        SetExeDir(oldExeDir_);
    }
    // The path is relative to the game folder and has no extension; the map goes from names inside
    // the archive to their contents.
    void MakeArchive(const std::string& path, const std::map<std::string, std::string>& files) {
        test::PackArchive(dir_, game_, path, files);
    }
    std::string Read(const std::string& name) {
        int32_t size = 0;
        auto bytes = GamePakGetMemAndReadFile_RS(name, size);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    test::TempFolder folder_;
    fs::path dir_;
    std::string game_, oldExeDir_;
};

TEST_F(StartObjectsTest, AModsExtraArchivesAreLinkedAndDroppedAgain) {
    MakeArchive("mods/M/mod", {{"a.txt", "mod"}});
    // b.txt exists only here and shows that the archive is linked; a.txt is also in the mod's own
    // archive and shows which of the two wins.
    MakeArchive("mods/M/extra", {{"b.txt", "extra"}, {"a.txt", "extra"}});
    // Packed with a capital S: the list expected below holds neither this archive nor the mod's
    // own.
    MakeArchive("mods/M/Sound", {{"s.txt", "sound"}});
    GamePak_Dir = std::make_unique<TPak>("GamePak", "", "\\mods\\M\\mod");
    UseMod = true;
    AddModQVPs("M");
    EXPECT_EQ(ModQVPList, std::vector<std::string>{"mods\\M\\extra"});
    EXPECT_EQ(Read("b.txt"), "extra");
    EXPECT_EQ(Read("a.txt"), "extra") << "linked over the mod's own archive";
    EXPECT_FALSE(DoesGamePakFileExist("s.txt")) << "sound.qvp is the sound system's";
    AddModQVPs("M"); // again: the old links are dropped first, not counted twice
    EXPECT_EQ(ModQVPList.size(), 1u);
    EXPECT_EQ(GamePak_Dir->SubPakRefCount("mods\\M\\extra"), 1);
    // Dropping the link uncovers the mod's own a.txt again, so linking hides files and does not
    // replace them.
    UnloadModQVPs();
    EXPECT_TRUE(ModQVPList.empty());
    EXPECT_EQ(Read("a.txt"), "mod");
    // The list is already empty here, so this checks that a name climbing out of the mods folder
    // adds nothing.
    AddModQVPs("..\\..\\M");
    EXPECT_TRUE(ModQVPList.empty());
}

TEST_F(StartObjectsTest, DialogAnswerListsFollowTheTexts) {
    std::vector<std::u16string> texts(600, u"");
    // Text numbers count from 1 and the vector from 0, hence the - 1.
    texts[TID_msg_Yes - 1] = u"Ano";
    texts[TID_msg_No - 1] = u"Ne";
    texts[TID_msg_Ok - 1] = u"OK";
    texts[TID_msg_Cancel - 1] = u"Zrusit";
    texts[TID_msg_Locate - 1] = u"Najit";
    // The table has to be in place first, as InitDialogs takes the answers' words from it.
    ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, texts)));
    InitDialogs();
    ASSERT_EQ(AnswerYesNo->Count(), 2);
    EXPECT_EQ(AnswerYesNo->Strings(0), u"Ano");
    EXPECT_EQ(AnswerYesNo->Strings(1), u"Ne");
    EXPECT_EQ(AnswerOkGo->Strings(1), u"Najit");
    EXPECT_EQ(AnswerCancel->Strings(0), u"Zrusit");
    EXPECT_EQ(AnswerOkCancel->Count(), 2);
    EXPECT_EQ(AnswerOk->Count(), 1);
}

TEST_F(StartObjectsTest, TheParticleStateRunsItsScriptFromTheStacks) {
    // LOADED is set by the last line, so it proves that the whole script ran. The constant must be
    // there beforehand: it is 5, giving 6, while a missing one would be nil and the addition an
    // error.
    MakeArchive("Data1", {{"lua\\particles\\main.lua", "smoke = {}\r\nfunction smoke.add(id) end\n"
                                                       "LOADED = PARTICLE_SET_TEX + 1"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    CreateCustomParticleLUA();
    ASSERT_TRUE(QV_CPSLUA && QV_CPSLUA->IsOpen());
    lua_getglobal(QV_CPSLUA->Lua(), "LOADED");
    EXPECT_EQ(lua_tointeger(QV_CPSLUA->Lua(), -1), 6);
    lua_pop(QV_CPSLUA->Lua(), 1);
}

TEST_F(StartObjectsTest, AParticleScriptErrorAtStartIsShownInABox) {
    MakeArchive("Data1", {{"lua\\particles\\main.lua", "this is not lua"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    // Has to exist before the state is created, to catch the box; its list keeps growing until the
    // test ends.
    platform::ScopedDialogScript boxes;
    CreateCustomParticleLUA();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Custom Particle LUA Error");
    // Without the script the state still opens with its constants.
    FreeCustomParticleLUA();
    // The old archive is let go before Data1 is packed again under the same name.
    GamePak.reset();
    MakeArchive("Data1", {{"x.txt", "x"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    CreateCustomParticleLUA();
    // Still the one box from the broken script: a missing script is no error.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(StartObjectsTest, FontAndCommandPanel) {
    JapMode = true;
    ChooseTextLayerFont();
    EXPECT_EQ(TextLayerFontName, "fonts\\Arial Unicode MS 12,0");
    // Tested second, which also leaves JapMode off; TearDown does not reset it.
    JapMode = false;
    ChooseTextLayerFont();
    EXPECT_EQ(TextLayerFontName, "fonts\\ADMUI3Lg10x10");

    MakeArchive("Data1", {{"interface\\CommButtons.dat", "buttons"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    CommPanelInit();
    ASSERT_TRUE(ButtonMenu);
    EXPECT_TRUE(ButtonMenu->Pages.empty() && ButtonMenu->Buttons.empty())
        << "a file too short for its counts is refused whole";
    GamePak.reset();
    // Runs with no GamePak at all and over the panel of the first call.
    CommPanelInit();
    EXPECT_TRUE(ButtonMenu && ButtonMenu->Pages.empty()) << "no file: an empty panel, no error";
    // TearDown does not free the panel, so the test does.
    CommPanelFree();
}

} // namespace
} // namespace kelm
