// The scripts' own files through Lua: custom saves written, read back and listed in the
// profile's folder, text lists written as text files, names that try to leave their folders,
// handles that name nothing; the command panel press and its multiplayer limit; a character-cell
// film exported as pictures into a folder a script names.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/text/custom_save.h"
#include "front/main_window.h"
#include "front/script_files_lua.h"
#include "front/tests/test_game_folder.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/vehicle_rules.h"
#include "video/ascii_video.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Reported;

class ScriptFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RealProfile = u"00007";
        UseMod = false;
        InstallGameLuaApi();
        BindScriptFilesLua();
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        SError_Allowed = true;
        SError_Callback = [](const std::string& type, const std::string& message, void*) {
            Reported.push_back(type + ": " + message);
        };
        Reported.clear();
    }
    void TearDown() override {
        CustomSaveManager().Clear();
        SError_Callback = nullptr;
        ScriptFilesHooks = {};
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    fs::path Saves() { return fs::path(folder.Str()) / "UserProfiles/normal/00007/CustomSaves"; }

    test::TestGameFolder folder;
    std::vector<std::string> errors;
};

TEST_F(ScriptFilesTest, CustomSavesAreWrittenReadAndListed) {
    LUAScript->ToLua("S = QV_CUSTOMSAVE_NEW() QV_CUSTOMSAVE_WRITE(S, 0, 2.5) "
                     "QV_CUSTOMSAVE_WRITE(S, 2, 'hello') QV_CUSTOMSAVE_WRITE(S, 3, true) "
                     "QV_CUSTOMSAVE_WRITE(S, 4, {1}) QV_CUSTOMSAVE_SAVE(S, 'slot.1')");
    // "." and "\" leave the name; the file is the save's bytes as laid out.
    const std::string Bytes = test::ReadFile(Saves() / "slot1.csav");
    ASSERT_EQ(Bytes.size(), 14u + 101 + 4 + 1 + 4 * 4);
    EXPECT_EQ(Bytes.substr(0, 14), std::string("CSAV\1\0\1\0\1\0\1\0\4\0", 14));

    LUAScript->ToLua("L = QV_CUSTOMSAVE_LOAD('slot1')");
    EXPECT_NE(Eval("L"), Eval("S"));
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"QV_CUSTOMSAVE_READ(L, 0)", "2.5"},
        {"QV_CUSTOMSAVE_READ(L, 1)", "nil"}, // an unset entry
        {"QV_CUSTOMSAVE_READ(L, 2)", "hello"},
        {"QV_CUSTOMSAVE_READ(L, 3)", "true"},
        {"QV_CUSTOMSAVE_READ(L, 4)", "nil"}, // the table was not stored
        {"QV_CUSTOMSAVE_READ(L, 5)", "nil"}, // past the index table
        {"QV_CUSTOMSAVE_READ(L, -1)", "nil"},
        {"QV_CUSTOMSAVE_READ('12345', 0)", "nil"}, // names no save
        {"QV_CUSTOMSAVE_READ(nil, 0)", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval("tostring(" + std::string(c.expression) + ")"), c.value) << c.expression;

    // A closed save's handle names nothing any more.
    LUAScript->ToLua("QV_CUSTOMSAVE_CLOSE(L) QV_CUSTOMSAVE_CLOSE(L) QV_CUSTOMSAVE_WRITE(L, 0, 1)");
    EXPECT_EQ(Eval("tostring(QV_CUSTOMSAVE_READ(L, 0))"), "nil");
    EXPECT_EQ(CustomSaveManager().Count(), 1u);

    // A missing file loads as an empty save.
    EXPECT_EQ(Eval("tostring(QV_CUSTOMSAVE_READ(QV_CUSTOMSAVE_LOAD('none'), 0))"), "nil");

    LUAScript->ToLua("QV_CUSTOMSAVE_SAVE(S, 'b')");
    EXPECT_EQ(Eval("#QV_CUSTOMSAVE_SAVELIST() .. QV_CUSTOMSAVE_SAVELIST()[1] .. "
                   "QV_CUSTOMSAVE_SAVELIST()[2]"),
              "2bslot1");
    LUAScript->ToLua("QV_CUSTOMSAVE_DELETE('slot1') QV_CUSTOMSAVE_DELETE('nothing')");
    EXPECT_FALSE(fs::exists(Saves() / "slot1.csav"));
    EXPECT_EQ(Eval("#QV_CUSTOMSAVE_SAVELIST()"), "1");
    EXPECT_TRUE(Reported.empty()) << Reported[0];
}

TEST_F(ScriptFilesTest, NamesStayInsideTheirFolders) {
    LUAScript->ToLua("S = QV_CUSTOMSAVE_NEW() QV_CUSTOMSAVE_WRITE(S, 0, 1)");
    // Dots and backslashes are dropped, so these land inside the saves folder.
    LUAScript->ToLua("QV_CUSTOMSAVE_SAVE(S, '..\\\\..\\\\up')");
    EXPECT_TRUE(fs::exists(Saves() / "up.csav"));
    // What is still not one plain name is refused, reported and writes nothing.
    for (const char* Name : {"a/b", "/abs", "", "..", "c:x"}) {
        Reported.clear();
        LUAScript->ToLua(std::string("QV_CUSTOMSAVE_SAVE(S, '") + Name + "')");
        EXPECT_EQ(Reported.size(), 1u) << Name;
    }
    LUAScript->ToLua("QV_CUSTOMSAVE_DELETE('../../../registry')");
    EXPECT_EQ(fs::directory_iterator(Saves())->path().filename(), "up.csav");

    struct Case {
        const char* name;
        const char* file; // below the writable folder, "" when refused
    } cases[] = {
        {"log", "log.txt"},
        {"logs/run.1", "logs/run1.txt"},
        {"logs\\deep\\run", "logs/deep/run.txt"},
        {"\\lead", "lead.txt"},
        {"../up", "/up.txt"},
        {"a//b", ""},
        {"a/", ""},
        {"", ""},
        {"c:/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptTextFileName(c.name),
                  *c.file ? folder.Str() + (c.file[0] == '/' ? c.file + 1 : c.file) : "")
            << c.name;
}

TEST_F(ScriptFilesTest, TextListsAreWrittenWhole) {
    LUAScript->ToLua("T = QV_TXT_CREATE() QV_TXT_ADD(T, 'one') QV_TXT_ADD(T, '') "
                     "QV_TXT_ADD(T, 'three') QV_TXT_SAVE(T, 'out/list.x')");
    EXPECT_EQ(test::ReadFile(fs::path(folder.Str()) / "out/listx.txt"), "one\r\n\r\nthree\r\n");
    Reported.clear();
    LUAScript->ToLua("QV_TXT_SAVE(T, 'out//bad')");
    EXPECT_EQ(Reported.size(), 1u);
    // A freed list's handle names nothing: adding and saving do nothing.
    LUAScript->ToLua("QV_TXT_FREE(T) QV_TXT_ADD(T, 'four') QV_TXT_SAVE(T, 'out/other') "
                     "QV_TXT_FREE('1')");
    EXPECT_FALSE(fs::exists(fs::path(folder.Str()) / "out/other.txt"));
}

TEST_F(ScriptFilesTest, CommandButtonsInMultiplayerOnlyFromTheirOwnRange) {
    std::vector<int32_t> Pressed;
    ScriptFilesHooks.CommButtonPress = [&](int32_t B, const std::string& Cmd, const int32_t(&V)[6],
                                           bool Flag) {
        EXPECT_EQ(Cmd, "12");
        EXPECT_EQ(V[5], 6);
        EXPECT_TRUE(Flag);
        Pressed.push_back(B);
        return true;
    };
    const bool SavedMultiplayer = Multiplayer;
    struct Case {
        bool multiplayer;
        int32_t button;
        const char* result;
    } cases[] = {{false, 100, "true"}, {true, 100, "false"},  {true, 238, "false"},
                 {true, 240, "true"},  {false, 256, "false"}, {false, -1, "false"}};
    for (const Case& c : cases) {
        Multiplayer = c.multiplayer;
        EXPECT_EQ(Eval("tostring(QV_COMM_BUTTON_PRESS(" + std::to_string(c.button) +
                       ", '12', 1, 2, 3, 4, 5, 6, true))"),
                  c.result)
            << c.button;
    }
    Multiplayer = SavedMultiplayer;
    EXPECT_EQ(Pressed, (std::vector<int32_t>{100, 240}));
    // Without the subsystems behind them the functions answer as having done nothing.
    ScriptFilesHooks = {};
    EXPECT_EQ(Eval("tostring(QV_COMM_BUTTON_PRESS(1, 'x'))"), "false");
    EXPECT_EQ(Eval("tostring(QV_ASCII_EXPORT('a.asc', 'out', false))"), "false");
}

TEST_F(ScriptFilesTest, AFilmIsExportedFrameByFrameInsideTheGameFolder) {
    // A font of blank glyphs but one, code 65, fully lit.
    TASCIIFont Font;
    Font.Loaded = true;
    Font.Glyphs.resize(ASCII_Font_CharCount);
    Font.Glyphs[65 - 32].fill(255);
    Font.Brightness.resize(ASCII_Font_CharCount);
    InstallASCIIFont(Font);
    const std::vector<uint8_t> Film = WriteFrm(2, 1, {{65, 32}, {32, 65}});
    test::WriteArchive(fs::path(folder.Str()) / "Data1.qvp",
                       {{"Films\\film.frm", std::string(Film.begin(), Film.end())}});
    // The stack another test set up comes back afterwards.
    std::unique_ptr<TPak> SavedPak = std::move(GamePak);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    const fs::path Out = fs::path(folder.Str()) / "Export" / "frames";
    EXPECT_TRUE(ExportAsciiFilm("Films\\film.frm", "Export/frames", false));
    EXPECT_TRUE(fs::exists(Out / "output0000.png"));
    EXPECT_TRUE(fs::exists(Out / "output0001.png"));
    EXPECT_FALSE(fs::exists(Out / "output0002.png"));
    // A missing film answers false and makes no folder. A name that climbs out loses its dots
    // and stays inside the game's folder; one that names no folder is refused, nothing written.
    EXPECT_FALSE(ExportAsciiFilm("Films\\none.frm", "Export/none", false));
    EXPECT_FALSE(fs::exists(fs::path(folder.Str()) / "Export" / "none"));
    EXPECT_TRUE(ExportAsciiFilm("Films\\film.frm", "../outside", false));
    EXPECT_FALSE(fs::exists(fs::path(folder.Str()).parent_path().parent_path() / "outside"));
    EXPECT_TRUE(fs::exists(fs::path(folder.Str()) / "outside" / "output0000.png"));
    EXPECT_TRUE(ExportAsciiFilm("Films\\film.frm", "Export//twice", false));
    EXPECT_FALSE(fs::exists(fs::path(folder.Str()) / "Export" / "twice"));
    // The scripts reach it through their function once the hook names it.
    ScriptFilesHooks.AsciiExport = ExportAsciiFilm;
    EXPECT_EQ(Eval("tostring(QV_ASCII_EXPORT('Films\\\\film.frm', 'Export/lua', true))"), "true");
    EXPECT_TRUE(fs::exists(fs::path(folder.Str()) / "Export" / "lua" / "output0001.png"));
    GamePak = std::move(SavedPak);
    ResetASCIIFont();
}

TEST_F(ScriptFilesTest, VehiclePartsAsTablesWithArraysFromZero) {
    const tdefweapon SavedWeapon = defvehicles.weapons[7];
    tdefweapon& W = defvehicles.weapons[7];
    W.name = "Cannon";
    W.attack.damage = {0, 11, 12, 13};
    W.attack.attackGround = true;
    W.material = {0, 5, 6, 7};
    W.candestroyenv = true;
    const bool SavedFit = defvehicles.controls[2].chassis[100];
    defvehicles.controls[2].chassis[100] = true;
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"W.NAME", "Cannon"},
        {"W.ATTACK.DAMAGE[0] .. W.ATTACK.DAMAGE[1] .. W.ATTACK.DAMAGE[2]", "111213"},
        {"tostring(W.ATTACK.DAMAGE[3])", "nil"},
        {"tostring(W.ATTACK.ATTACKGROUND)", "true"},
        {"W.MATERIAL[0] .. W.MATERIAL[2]", "57"},
        {"tostring(W.CANTARGETENV)", "true"},
        {"tostring(C.CHASSIS[99]) .. tostring(C.CHASSIS[0]) .. tostring(C.CHASSIS[100])",
         "truefalsenil"},
        {"tostring(next(QV_GET_VEHICLE_PART_INFO(2, 6)))", "nil"},
        {"tostring(next(QV_GET_VEHICLE_PART_INFO(0, 0)))", "nil"},
        {"tostring(next(QV_GET_VEHICLE_PART_INFO(0, 201)))", "nil"},
        {"tostring(next(QV_GET_VEHICLE_PART_INFO(4, 1)))", "nil"},
        {"type(QV_GET_VEHICLE_PART_INFO(1, 100).WHEELS)", "table"},
        {"type(QV_GET_VEHICLE_PART_INFO(3, 5).CHASSIS)", "table"},
    };
    LUAScript->ToLua("W = QV_GET_VEHICLE_PART_INFO(0, 7) C = QV_GET_VEHICLE_PART_INFO(2, 2)");
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
    W = SavedWeapon;
    defvehicles.controls[2].chassis[100] = SavedFit;
}

TEST_F(ScriptFilesTest, TheAutomaticPatchStartsTheUpdaterItself) {
    // The updater beside the game: a program that notes it was started, and with what.
    const fs::path updater = fs::path(folder.Str()) / "kelmupdate";
    const fs::path started = fs::path(folder.Str()) / "started.txt";
    {
        std::ofstream out(updater);
        out << "#!/bin/sh\necho \"$0 $#\" > '" << started.string() << ".tmp'\nmv '"
            << started.string() << ".tmp' '" << started.string() << "'\n";
    }
    fs::permissions(updater, fs::perms::owner_all);
    bool asked = false;
    ScriptFilesHooks.WeAreUpdated = [] { return true; };
    LUAScript->ToLua("QV_UPDATE_AUTO_PATCH()");
    EXPECT_FALSE(KGUI_Do_Quit) << "an installation that is up to date starts nothing";
    ScriptFilesHooks.WeAreUpdated = [] { return false; };
    ScriptFilesHooks.QuitForUpdater = [&] { asked = true; };
    LUAScript->ToLua("QV_UPDATE_AUTO_PATCH()");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(KGUI_Do_Quit);
    KGUI_Do_Quit = false;
    for (int i = 0; i < 500 && !fs::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(started);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, updater.string() + " 0") << "the program itself, with no arguments";
}

} // namespace
} // namespace kelm
