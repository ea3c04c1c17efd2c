// The mod switch as the menu scripts drive it: mods listed, chosen by index, their archives over
// the base data (texts read from the mod first), the checksum, the filter lists, the profile
// group, and the way back to the game itself; the list box form of the mod choice; names from
// the scripts that must not reach outside the mods' folder.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/mod_qvps.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/custom_save.h"
#include "core/text/lang_texts.h"
#include "core/text/string_list.h"
#include "core/text/text_ids.h"
#include "front/custom_settings.h"
#include "front/legacy_mod.h"
#include "front/main_window.h"
#include "front/mod_switch.h"
#include "front/mods.h"
#include "front/profile_mod_lua.h"
#include "front/profiles.h"
#include "front/start_objects.h"
#include "front/tests/support/front_wiring.h"
#include "front/tests/test_game_folder.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// CRC-32 (reflected, polynomial 0xEDB88320, start all ones, result inverted), bit by bit.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string TextTable(const std::u16string& ProfileName) {
    std::vector<std::u16string> Texts(TextIdHighest);
    Texts[TID_profile_default - 1] = ProfileName;
    return LangBuildTable(VersionOfThisFile, Texts);
}

std::vector<std::string> Lines(const std::unique_ptr<TStringList>& List) {
    std::vector<std::string> Out;
    if (List)
        for (int32_t i = 0; i < List->Count(); ++i)
            Out.push_back((*List)[i]);
    return Out;
}

class FakeListBox : public TModsListBox {
public:
    void SetRows(const std::string& Text) override { Rows = Text; }
    void SetSelectedRow(int32_t Row) override { Selected = Row; }
    int32_t SelectedRow() const override { return Selected; }
    std::string RowText(int32_t Row) const override {
        std::vector<std::string> Parts{""};
        for (char C : Rows) {
            if (C == '\r')
                Parts.emplace_back();
            else
                Parts.back().push_back(C);
        }
        return Row >= 0 && Row < int32_t(Parts.size()) ? Parts[size_t(Row)] : "";
    }
    std::string Rows;
    int32_t Selected = -1;
};

FakeListBox* TheListBox = nullptr;

class ModSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseMod = false;
        ModDir.clear();
        platform::SetRegistryFile(folder.Str() + "registry.ini");
        InitCommonOpt();
        const fs::path Root(folder.Str());
        test::WriteArchive(Root / "Data1.qvp", {{"Texts\\texts.bin", TextTable(u"Commander")},
                                                {"allowlist.txt", "base1\r\nbase2\r\n"}});
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        // A mod with its archive: texts and a filter list replaced, a sound archive beside it
        // that the mod archive makes unused, an extra archive linked in.
        modQvp = test::WriteArchive(
            Root / "mods/alpha/mod.qvp",
            {{"Texts\\texts.bin", TextTable(u"Alpha General")}, {"allowlist.txt", "alpha1\r\n"}});
        test::WriteArchive(Root / "mods/alpha/sound.qvp", {{"x.wav", "RIFF"}});
        test::WriteArchive(Root / "mods/alpha/extra.qvp", {{"extra.txt", "more"}});
        test::WriteFile(Root / "mods/alpha.ini", "[Main]\r\nMod=Alpha Mod\r\nMod_Ver=2.5\r\n");
        // A mod of loose files only.
        test::WriteFile(Root / "mods/loose/disallowlist.txt", "bad1\r\nbad2\r\n");
        fs::create_directories(Root / "mods/loose/sound");
        test::WriteFile(Root / "mods/loose.ini", "[Main]\r\nMod=Loose Mod\r\n");
        InstallFrontStartHooks();
        DoneCustomSettings();
        InitCustomSettings();
        InstallGameLuaApi();
        BindProfileModLua();
        FindModsListBoxHook = FindKGUIListBox;
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        LUAScript->ToLua("loaded = 0 function FROMQV_CUSTOMSETTINGSLOADED() loaded = loaded + 1 "
                         "end ADDED = {} function FROMQV_MODS_ADD(t) ADDED[#ADDED + 1] = t end "
                         "function FROMQV_MODS_GETINI(t) INI = t end");
        InitProfileForm();
        InitModsForm();
        KGUIRestartRequested = false;
        FindModsListBoxHook = [](int32_t Id) -> TModsListBox* {
            return Id == 7 ? TheListBox : nullptr;
        };
        TheListBox = &listBox;
        SError_Allowed = true;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            Reported.push_back(type + ": " + message);
        };
        Reported.clear();
        FindAndLoadMod("Default");
    }
    void TearDown() override {
        UseMod = false;
        ModDir.clear();
        UnloadModQVPs();
        GamePak_Dir.reset();
        GamePak.reset();
        SoundPak_Dir.reset();
        SoundPak_Dir2.reset();
        // The filter lists the mods loaded go with them.
        AllowList.reset();
        DisallowList.reset();
        AllowList_CB.reset();
        DisallowList_CB.reset();
        FindModsListBoxHook = nullptr;
        SError_Callback = nullptr;
        DoneModsForm();
        DoneProfileForm();
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        DoneCustomSettings();
        DoneRegTrees();
        LangSetTable({});
        KGUIRestartRequested = false;
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }

    test::TestGameFolder folder;
    std::vector<std::string> errors;
    std::string modQvp;
    FakeListBox listBox;
    static inline std::vector<std::string> Reported;
};

TEST_F(ModSwitchTest, ScriptsSwitchBetweenModsAndBackToTheGame) {
    // The game itself: base texts and lists, the default profile of the "normal" group.
    EXPECT_FALSE(UseMod);
    EXPECT_EQ(LangGetString(TID_profile_default), u"Commander");
    EXPECT_EQ(Lines(AllowList), (std::vector<std::string>{"base1", "base2"}));
    EXPECT_EQ(ProfileModDir(), u"normal\\");
    ASSERT_EQ(Eval("QV_mods_initex()"), "2");
    EXPECT_EQ(Eval("ADDED[2].dir .. ADDED[3].dir"), "alphaloose");

    // The mod with its archive, chosen by index.
    LUAScript->ToLua("QV_mods_switchex(0)");
    EXPECT_TRUE(KGUIRestartRequested);
    EXPECT_TRUE(UseMod);
    EXPECT_EQ(ModDir, "alpha");
    EXPECT_EQ(ModName, "Alpha Mod");
    EXPECT_EQ(ModVerS, "2.5");
    EXPECT_EQ(uint32_t(ModCRC), Crc32(modQvp));
    ASSERT_TRUE(GamePak_Dir);
    EXPECT_TRUE(GamePak_Dir->ReadOnly); // the archive, not the folder
    EXPECT_EQ(ModQVPList, (std::vector<std::string>{"mods\\alpha\\extra"}));
    EXPECT_TRUE(DoesGamePakFileExist("extra.txt"));
    EXPECT_EQ(LangGetString(TID_profile_default), u"Alpha General");
    EXPECT_EQ(Lines(AllowList), (std::vector<std::string>{"alpha1"}));
    EXPECT_FALSE(DisallowList);
    // The sound stacks are the mod archive too (its sound.qvp beside it is not used).
    ASSERT_TRUE(SoundPak_Dir && SoundPak_Dir2);
    EXPECT_TRUE(SoundPak_Dir->ReadOnly);
    TPakItem* Sounds = SoundPak_Dir->FindFile("allowlist.txt");
    EXPECT_TRUE(Sounds);
    if (Sounds) SoundPak_Dir->UnFindFile(Sounds);
    // The profile group follows the mod; the new profile has the mod's default name.
    EXPECT_EQ(ProfileModDir(), u"alpha\\");
    EXPECT_EQ(RealProfileName, u"Alpha General");
    EXPECT_EQ(Eval("loaded"), "1");

    // The loose mod: the folder is the game stack, its "sound" folder the sound stacks.
    KGUIRestartRequested = false;
    LUAScript->ToLua("QV_mods_initex() QV_mods_switchex(1)");
    EXPECT_TRUE(KGUIRestartRequested);
    EXPECT_EQ(ModDir, "loose");
    EXPECT_EQ(ModCRC, 0);
    ASSERT_TRUE(GamePak_Dir);
    EXPECT_FALSE(GamePak_Dir->ReadOnly);
    EXPECT_TRUE(ModQVPList.empty());
    EXPECT_EQ(LangGetString(TID_profile_default), u"Commander");
    EXPECT_EQ(Lines(AllowList), (std::vector<std::string>{"base1", "base2"}));
    EXPECT_EQ(Lines(DisallowList), (std::vector<std::string>{"bad1", "bad2"}));
    EXPECT_EQ(ProfileModDir(), u"loose\\");

    // An index past the list changes nothing but still asks for the restart.
    KGUIRestartRequested = false;
    LUAScript->ToLua("QV_mods_switchex(5)");
    EXPECT_TRUE(KGUIRestartRequested);
    EXPECT_EQ(ModDir, "loose");

    // -1 is the game itself.
    LUAScript->ToLua("QV_mods_switchex(-1)");
    EXPECT_FALSE(UseMod);
    EXPECT_EQ(ModDir, "");
    EXPECT_EQ(ModCRC, 0);
    EXPECT_FALSE(GamePak_Dir);
    EXPECT_FALSE(DisallowList);
    EXPECT_EQ(ProfileModDir(), u"normal\\");
    EXPECT_TRUE(Reported.empty()) << Reported[0];
}

// The GUI restart reads the texts again (a language chosen meanwhile shows at once), closes the
// scripts' custom save files and hands the scripts the current profile again.
TEST_F(ModSwitchTest, TheGuiRestartReloadsTheTextsClosesTheSavesAndSwitchesTheProfile) {
    LangSetTable({});
    ASSERT_NE(LangGetString(TID_profile_default), u"Commander");
    CustomSaveManager().LoadSave(folder.Str() + "script.sav");
    ASSERT_EQ(CustomSaveManager().Count(), 1u);
    GuiRestartStopMusic();
    GuiRestartReload();
    EXPECT_EQ(LangGetString(TID_profile_default), u"Commander");
    EXPECT_EQ(CustomSaveManager().Count(), 0u);
    static std::vector<std::u16string> switched;
    switched.clear();
    ProfileSwitchedHook = [](const std::u16string& Dir, const std::u16string&) {
        switched.push_back(Dir);
    };
    const std::u16string current = Profile2();
    GuiRestartSwitchProfile();
    ProfileSwitchedHook = nullptr;
    EXPECT_EQ(switched, std::vector<std::u16string>{current});
}

TEST_F(ModSwitchTest, TheListBoxShowsTheModsAndSwitchesToTheSelectedOne) {
    EXPECT_EQ(Eval("QV_mods_init(3)"), "3");
    EXPECT_EQ(Reported,
              (std::vector<std::string>{"Mods_Init: Unable to find ListBox with ID <3>"}));
    EXPECT_EQ(Eval("QV_mods_init(7)"), "2");
    EXPECT_EQ(listBox.Rows, "Default\rAlpha Mod\rLoose Mod");
    EXPECT_EQ(listBox.Selected, 0);
    listBox.Selected = 2;
    LUAScript->ToLua("QV_mods_switch()");
    EXPECT_EQ(ModDir, "loose");
    EXPECT_TRUE(KGUIRestartRequested);
    LUAScript->ToLua("QV_mods_init(7)");
    EXPECT_EQ(listBox.Selected, 2);
    listBox.Selected = 0;
    LUAScript->ToLua("QV_mods_switch()");
    EXPECT_FALSE(UseMod);
}

TEST_F(ModSwitchTest, NamesFromOutsideStayInTheModsFolder) {
    // The description by name: every ".", "/" and "\" is dropped first.
    LUAScript->ToLua("QV_MODS_GETINI('../al.pha')");
    EXPECT_EQ(Eval("INI.Mod"), "Alpha Mod");
    LUAScript->ToLua("QV_MODS_GETINI('..')");
    EXPECT_EQ(Eval("next(INI)"), "nil");
    // A display name of no mod and folder names that are not plain names change nothing.
    EXPECT_FALSE(FindAndLoadMod("alpha"));
    for (const char* Folder : {"..", "../alpha", "alpha/..", "/tmp", "nothere", "a\\b"}) {
        EXPECT_FALSE(StartModN(Folder)) << Folder;
        EXPECT_FALSE(UseMod) << Folder;
    }
    // A join that finds the host on another mod: the mod by folder, settings and restart.
    const int32_t Loaded = std::stoi(Eval("loaded"));
    StartModNJoin("alpha");
    EXPECT_EQ(ModDir, "alpha");
    EXPECT_TRUE(KGUIRestartRequested);
    EXPECT_EQ(std::stoi(Eval("loaded")), Loaded + 1);
    // A mod whose archive is damaged leaves the game itself running and says why.
    test::WriteFile(fs::path(folder.Str()) / "mods/broken/mod.qvp", "not an archive at all");
    test::WriteFile(fs::path(folder.Str()) / "mods/broken.ini", "[Main]\r\nMod=Broken\r\n");
    Reported.clear();
    EXPECT_TRUE(FindAndLoadMod("Broken"));
    EXPECT_FALSE(UseMod);
    EXPECT_EQ(ModDir, "");
    EXPECT_EQ(ModCRC, 0);
    EXPECT_FALSE(GamePak_Dir);
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0].rfind("StartMod: The mod \"broken\" cannot be started: ", 0), 0u)
        << Reported[0];
    EXPECT_EQ(LangGetString(TID_profile_default), u"Commander");
    // Back by the empty folder name; the face backgrounds keep the mod's values.
    XichtBacks[0] = "mine";
    EXPECT_TRUE(StartModN(""));
    EXPECT_FALSE(UseMod);
    EXPECT_EQ(XichtBacks[0], "mine");
    XichtBacks[0] = "us-pozadi";
}

TEST_F(ModSwitchTest, TheModsContentsForOlderLayouts) {
    EXPECT_EQ(Eval("tostring(QV_ISLEGACYMOD().ISMOD) .. tostring(QV_ISLEGACYMOD().HASLUA)"),
              "falsenil");
    const fs::path Root(folder.Str());
    const std::string Dialog = "[Button amer]\r\n10 20\r\nnotvisible\r\n[end]\r\n"
                               "[Button arab]\r\n0 600\r\nenabled\r\n"
                               "[Button rus]\r\n801 5\r\nenabled\r\n"
                               "[ButtonFlow campaign]\r\nenabled\r\nx\r\n";
    test::WriteArchive(Root / "mods/legacy/mod.qvp", {{"interface\\UIDlgAlien.txt", Dialog},
                                                      {"Missions\\__Ar\\one\\map.bin", "m"},
                                                      {"Missions\\__X1\\", ""},
                                                      {"Missions\\_Skirmish\\hill\\map.bin", "m"},
                                                      {"campaigns\\Ru\\missions.dat", "d"}});
    fs::create_directories(Root / "mods/legacy/lua");
    test::WriteFile(Root / "mods/legacy.ini", "[Main]\r\nMod=Legacy\r\n");
    ASSERT_TRUE(StartModN("legacy"));
    LUAScript->ToLua("M = QV_ISLEGACYMOD()");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"ISMOD", "true"},        {"HASLUA", "true"},
        {"HASMIREL", "true"},     {"HASMIRELMENUIMG", "false"},
        {"AMBUTTON", "false"},    // "notvisible"
        {"ARBUTTON", "true"},     // at the edge of the screen
        {"RUBUTTON", "false"},    // a position off the screen
        {"MULTIBUTTON", "false"}, // no header
        {"CAMPBUTTON", "false"},  // "enabled" where the position belongs
        {"HASSKIRMISH", "true"},  {"HASAR", "true"},
        {"HASRU", "true"},        {"HASAM", "false"},
        {"HASAp", "false"},       {"HASX1", "false"},
        {"HASX2", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(std::string("tostring(M.") + c.key + ")"), c.value) << c.key;

    // The last line after a header needs no position; the file's end is "enabled".
    EXPECT_TRUE(LegacyButtonState({"[Button rus]", "enabled"}, " rus"));
    EXPECT_TRUE(LegacyButtonState({"[Button rus]", "5 5", "other"}, " rus"));
    EXPECT_FALSE(LegacyButtonState({"[Button rus]", "5 5", "NotEnabled", "enabled"}, " rus"));
    EXPECT_FALSE(LegacyButtonState({" [Button rus]", "enabled"}, " rus"));
    EXPECT_FALSE(LegacyButtonState({"[Button rus]", "5  5", "enabled"}, " rus"));
}

} // namespace
} // namespace kelm
