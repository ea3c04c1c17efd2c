// The menu's options through Lua (the speed's bounds and lock, which options write eset.ini),
// the credits lines and skirmish descriptions as statements (data from files never runs as
// code), and the skirmish list from the archives.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "front/options_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/menu_data.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder as the program folder and a freshly opened Lua state.
// Script errors are gathered instead of being checked call by call, so a test whose values all
// match still fails if any script raised an error on the way.
class OptionsLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedExe = ExeDir;
        ExeDir = folder.Str();
        InstallGameLuaApi();
        BindOptionsLua();
        LUAScript = std::make_unique<TLUA>();
        // Set before Open, so that an error raised while the state opens is gathered too.
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
    }
    void TearDown() override {
        // The state goes first because its error callback holds this fixture. The registration
        // hook and the archive are globals, so they are cleared here or the next test would
        // inherit them.
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        GamePak.reset();
        ExeDir = savedExe;
        // The message is built just when the check fails, so errors[0] is not read from an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }

    // Lives until the fixture is destroyed, which is after TearDown has released the archive
    // opened from it.
    test::TempFolder folder;
    std::string savedExe;
    std::vector<std::string> errors;
};

TEST_F(OptionsLuaTest, TheSpeedStaysInItsRangeAndOnlySomeOptionsAreStoredAtOnce) {
    const bool SavedMulti = Multiplayer;
    const int32_t SavedSpeed = current_speed, SavedLock = GameSpeedLocked;
    Multiplayer = false;
    GameSpeedLocked = 0;
    // The fraction is cut off, not rounded (3.9 gives 3), and the result is held to 1..7: 12
    // becomes 7, 0 and -4 become 1. The last case leaves the speed at 1, which the two refusals
    // below start from.
    const std::pair<const char*, int32_t> speeds[] = {{"3.9", 3}, {"12", 7}, {"0", 1}, {"-4", 1}};
    for (const auto& [value, level] : speeds) {
        LUAScript->ToLua(std::string("QV_set(SETTING_SPEED, ") + value + ")");
        EXPECT_EQ(current_speed, level) << value;
        EXPECT_EQ(Eval("QV_get(SETTING_SPEED)"), std::to_string(level));
    }
    GameSpeedLocked = 1;
    LUAScript->ToLua("QV_set(SETTING_SPEED, 5)");
    EXPECT_EQ(current_speed, 1);
    // Another member of a multiplayer game changes nothing.
    GameSpeedLocked = 0;
    // The lock is off again by now, so the multiplayer flag alone must keep the speed at 1.
    Multiplayer = true;
    LUAScript->ToLua("QV_set(SETTING_SPEED, 5)");
    EXPECT_EQ(current_speed, 1);
    Multiplayer = SavedMulti;
    current_speed = SavedSpeed;
    GameSpeedLocked = SavedLock;

    EXPECT_EQ(Eval("QV_get(SETTING_SPEEDMAX)"), "7");
    // select('#') counts returned values: an unknown option returns nothing at all, whereas a nil
    // would count as 1.
    EXPECT_EQ(Eval("select('#', QV_get(12))"), "0");
    const fs::path Eset = fs::path(folder.Str()) / "eset.ini";
    const TGameOptions SavedGame = GameOptions;
    const TEngineOptions SavedEngine = EngineOptions;
    LUAScript->ToLua("QV_set(SETTING_AUTOMISSION, true)");
    EXPECT_TRUE(GameOptions.AutoMissionObjectives);
    EXPECT_EQ(Eval("tostring(QV_get(SETTING_AUTOMISSION))"), "true");
    // Has to be checked before the subtitles are set, since that call creates the file.
    EXPECT_FALSE(fs::exists(Eset));
    LUAScript->ToLua("QV_set(SETTING_SUBTITLES, false)");
    EXPECT_FALSE(EngineOptions.Subtitles);
    const std::string Text = test::ReadFile(Eset);
    // Changing one stored option writes its whole group. The value is compared for the subtitles
    // alone; the other keys carry whatever the options held when the test began.
    for (const char* Key : {"Subtitles=0", "SubtitlesAudio=", "UseGameSpeedLock=", "UseClassicGUI=",
                            "CenterCameraForSibExplosion="})
        EXPECT_NE(Text.find(Key), std::string::npos) << Key << " in " << Text;
    GameOptions = SavedGame;
    EngineOptions = SavedEngine;
}

TEST_F(OptionsLuaTest, CreditsLinesAndSkirmishDescriptionsAreData) {
    // An empty statement means the line is dropped, as when a part is missing (":I>logo.png:10")
    // or the letter is unknown. An unreadable x becomes 100, and just the exact word RIGHT gives
    // true.
    struct Case {
        const char* line;
        const char* statement;
    } credits[] = {
        {"", "AddCreditSpace();"},
        {"Lead: Anna", "AddCredit(\"Lead: Anna\");"},
        {":I>logo.png:10:20", "AddCreditImage(\"logo.png\",10,20);"},
        {":I>logo.png:x:20", "AddCreditImage(\"logo.png\",100,20);"},
        {":I>logo.png:10", ""},
        {":O>a.png:1:2:RIGHT:3:4", "AddCreditImageOffset(\"a.png\",1,2,true,3,4);"},
        {":O>a.png:1:2:right:3:4", "AddCreditImageOffset(\"a.png\",1,2,false,3,4);"},
        {":O>a.png:1:2:LEFT:3", ""},
        {":C>custom", "AddCreditCustom(\"custom\");"},
        {":X>skipped", ""},
        {":", "AddCredit(\":\");"},
        // A file name cannot close its quotes.
        {":I>a');os.exit();('.png:1:2", "AddCreditImage(\"a');os.exit();('.png\",1,2);"},
    };
    for (const Case& c : credits)
        EXPECT_EQ(CreditsStatement(c.line), c.statement) << c.line;

    // Without an information file the folder name serves as both title and map.
    EXPECT_EQ(SkirmishInfo("hill", nullptr), "{title=\"hill\",map=\"hill\",options={},}");
    const std::vector<std::string> Info = {" title = Hill of \"Two\" ",
                                           "players=4",
                                           "OPTION = {1, 2}",
                                           "option=os.exit()",
                                           "x=os.exit()",
                                           "a b=1",
                                           "no equals",
                                           "t={rawset(_G,'P',1)}",
                                           "end=1"};
    // Blanks around keys and values are trimmed, and "option" in either case adds to the options
    // list. "a b=1" and the line without an equals sign are dropped. A table of plain values stays
    // a table, but one containing a call becomes a string, and the reserved word "end" needs the
    // bracketed key.
    const std::string Table = SkirmishInfo("h'ill", &Info);
    EXPECT_EQ(
        Table,
        "{title=\"Hill of \\\"Two\\\"\",players=4,x=\"os.exit()\","
        "t=\"{rawset(_G,'P',1)}\",[\"end\"]=1,map=\"h'ill\",options={{1, 2},\"os.exit()\"},}");
    // Running the result proves it parses. Had os.exit() been kept as code, it would have ended
    // the test program here.
    LUAScript->ToLua("T = " + Table);
    EXPECT_EQ(Eval("T.options[2] .. T.players .. T.map"), "os.exit()4h'ill");

    // Plain string literals in either quotes are data: their text, without the quotes.
    const std::vector<std::string> Quoted = {"title='Alpha Map'", "sub=\"Beta\"",    "option='one'",
                                             "mixed='it\"s'",     "escaped='a\\'b'", "open='x",
                                             "list={'a', \"b\"}"};
    // Accepted literals are written again in double quotes, so the quote inside 'it"s' gains a
    // backslash. A value with an escape or an unclosed quote is not taken as a literal: its quotes
    // stay part of the text.
    const std::string Literals = SkirmishInfo("m", &Quoted);
    EXPECT_EQ(Literals, "{title=\"Alpha Map\",sub=\"Beta\",mixed=\"it\\\"s\","
                        "escaped=\"'a\\\\'b'\",open=\"'x\",list={'a', \"b\"},map=\"m\","
                        "options={\"one\"},}");
    LUAScript->ToLua("T = " + Literals);
    EXPECT_EQ(Eval("T.title .. '|' .. T.sub .. '|' .. T.options[1] .. '|' .. T.list[1] .. "
                   "T.list[2] .. '|' .. T.open"),
              "Alpha Map|Beta|one|ab|'x");
}

TEST_F(OptionsLuaTest, TheSkirmishListComesFromTheArchives) {
    // "hill" holds two files yet counts as one map, "vale" has no information file, and the folder
    // starting with ^ must stay out of count and list.
    test::WriteArchive(
        fs::path(folder.Str()) / "Data1.qvp",
        {{"Missions\\_Skirmish\\hill\\skirmishinfo.txt", "title=Hill\r\noption=1\r\n"},
         {"Missions\\_Skirmish\\hill\\map.bin", "m"},
         {"Missions\\_Skirmish\\vale\\map.bin", "m"},
         {"Missions\\_Skirmish\\^hidden\\map.bin", "m"},
         {"Missions\\_Coop\\one\\map.bin", "m"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    // Stands in for the menu's list box. The index arrives counted from 0, so one is added to suit
    // Lua's tables.
    LUAScript->ToLua("L = {} function FROMQV_SKIRMISH_LISTBOX_ADD(t, i) L[i + 1] = t end");
    EXPECT_EQ(Eval("QV_skirmishcount()"), "2");
    EXPECT_EQ(Eval("QV_MAPCOUNT('Coop')"), "1");
    // A name that climbs out of the folder yields 0 and raises no script error, which TearDown
    // would report.
    EXPECT_EQ(Eval("QV_MAPCOUNT('../x')"), "0");
    EXPECT_EQ(Eval("QV_skirmishlist(0)"), "2");
    // "Hill" comes from the information file, "hill" is the folder, and "vale" falls back to its
    // folder name as title.
    EXPECT_EQ(Eval("L[1].title .. L[1].map .. L[1].options[1] .. L[2].title"), "Hillhill1vale");
}

} // namespace
} // namespace kelm
