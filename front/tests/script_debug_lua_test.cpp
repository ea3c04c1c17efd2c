// The scripts' file list of a mod's folder and the debugging view of the mission script's state:
// the folder rules (no dots, so no way out of the folder; the game folder's marker in any case;
// nothing without a mod), the value texts and trigger lines, and the view as a Lua table.
#include "core/archive/active_folders.h"
#include "front/multi_room.h"
#include "front/tests/test_game_folder.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/path.h"
#include "rules/game_data.h"
#include "sail/compiler/idents.h"
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/triggers.h"
#include "sail/runtime/values.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

using Names = std::optional<std::vector<std::string>>;

// Checks the mod file listing, the text form of single script values and triggers, and the
// complete debugging table as Lua receives it. No mission runs: the tests fill the interpreter's
// global variables, triggers and identifier ranges by hand and then call the functions that read
// them. Those globals outlive a test, so each test restores or empties what it filled before it
// ends. The table test expects the same value texts and trigger lines that the test before it
// checks one by one.
TEST(ScriptFileList, ListsTheModsFilesAndNeverLeavesItsFolder) {
    TestGameFolder game;
    const bool savedUse = UseMod;
    const std::string savedDir = ModDir;
    // A folder whose name ends in .lua fits the extension, so only the check for real files keeps
    // it out of the list.
    platform::CreateDirectories(game.Str() + "Mods/m/scripts/sub.lua");
    WriteFile(game.Str() + "Mods/m/scripts/a.lua", "a");
    WriteFile(game.Str() + "Mods/m/scripts/b.txt", "b");
    WriteFile(game.Str() + "Mods/m/a.lua", "outside the folder");
    WriteFile(game.Str() + "data/x.lua", "x");
    UseMod = true;
    ModDir = "m";
    const std::vector<std::string> scriptsLua{"a.lua"}, all{"a.lua", "b.txt"}, none{};
    const struct {
        const char* folder;
        const char* extension;
        // An empty vector and nullopt are different answers: a folder that does not exist gives a
        // list without files, while a refused name gives no list, which is nil to a script.
        Names expected;
    } cases[] = {
        {"scripts", "lua", scriptsLua},
        {"scripts/", "*", all}, // folders are no files
        {"SCRIPTS\\\\", "LUA", scriptsLua},
        {"../scripts", "lua", scriptsLua}, // the dots go: still the mod's own folder
        {"%QV%\\data", "lua", std::vector<std::string>{"x.lua"}},
        {"%qv%/data/", "*", std::vector<std::string>{"x.lua"}},
        {"nothing", "lua", none},
        {"sc.", "lua", std::nullopt}, // two characters once the dot is gone
    };
    // The upper-case row shows that folder and extension match in any case and that trailing
    // backslashes do no harm.
    for (const auto& c : cases)
        EXPECT_EQ(ScriptFileList(c.folder, c.extension), c.expected) << c.folder;
    // ModDir still names the mod here, so the switch alone is enough to stop the listing.
    UseMod = false;
    EXPECT_EQ(ScriptFileList("scripts", "lua"), std::nullopt) << "no mod: nil";
    UseMod = savedUse;
    ModDir = savedDir;
}

TEST(ScriptDebugView, ValueTextsAndTriggerLines) {
    // undef is never given a value, which is what the text "---" stands for.
    tvalue undef, i, r, whole, qv, frame, s, list;
    set_int(i, 5);
    set_real(r, 2.5);
    // A whole real loses its decimal part, so 3.0 reads just like the integer 3.
    set_real(whole, 3.0);
    set_address(qv, addr_qvvar, 12);
    // The first number picks the form of an address: addr_qvvar gives "QV 12", while 3 is printed
    // in the brackets of "VAR[3] 5".
    set_address(frame, 3, 5);
    set_string(s, std::string("abc"));
    empty_list(list);
    add_int_at_end(list, 1);
    add_int_at_end(list, 2);
    const std::pair<const tvalue*, const char*> values[] = {
        {&undef, "---"},      {&i, "5"},       {&r, "2.5"},     {&whole, "3"}, {&qv, "QV 12"},
        {&frame, "VAR[3] 5"}, {&s, "\"abc\""}, {&list, "[1,2]"}};
    for (const auto& [v, text] : values)
        EXPECT_EQ(SailValueText(*v), text);

    // This trigger is default-built just like unmarked below, yet its line starts with S, so it is
    // known by being the starting block and not by its fields.
    startingblock = std::make_unique<ttrigger>();
    ttrigger marked, unmarked, long_mark;
    marked.enabled = true;
    marked.mark = 7;
    long_mark.enabled = true;
    long_mark.mark = 123456;
    EXPECT_EQ(SailTriggerLine(*startingblock), "S       ");
    // The state takes one column, the bracketed mark is right-aligned in five, and two spaces
    // follow: eight in all. [123456] needs eight columns by itself, so that line grows to eleven.
    EXPECT_EQ(SailTriggerLine(marked), "+  [7]  ");
    EXPECT_EQ(SailTriggerLine(unmarked), "-       ");
    EXPECT_EQ(SailTriggerLine(long_mark), "+[123456]  ") << "a long mark is not cut";
    startingblock.reset();
}

TEST(ScriptDebugView, ReachesTheScriptsAsOneTable) {
    // The ranges must exist before identifiers are defined in them; destroy_ranges at the end is
    // the counterpart.
    init_ranges();
    define_ident("Count", id_var, export_range);
    define_ident("Helper", id_fce, export_range); // no variable: skipped
    define_ident("Name", id_var, export_range);
    define_ident("Here", id_var, local_range);
    // Three exported names but two values: the function Helper takes no slot, so Name belongs to
    // expvars[1].
    nexp = 2;
    expvars.resize(2);
    set_int(expvars[0], 42);
    set_string(expvars[1], std::string("Ann"));
    nloc = 1;
    // The local slot exists but is left unset, so Here shows "---".
    locvars.resize(1);
    triggers.clear();
    triggers.push_back(std::make_unique<ttrigger>());
    triggers[0]->enabled = true;
    triggers[0]->mark = 7;
    triggers.push_back(std::make_unique<ttrigger>());
    event_triggers[3] = std::make_unique<ttrigger>();
    // Indexes differ by table: triggers[0] becomes ITEMS[1] and event_triggers[3] stays ITEMS[3].
    // Here the first index moves up by one and the second stays, so [2][4] is read as ITEMS[3][4],
    // with state 3 and lab 1.
    artifact_use[2][4] = {3, 1};

    InstallGameLuaApi();
    BindMultiInfoLuaFunctions();
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    // The view arrives as an argument to this script function; the global D keeps it for the
    // expressions below.
    LUAScript->ToLua("function FROMQV_DEBUG_SAIL(t) D = t end");
    LUAScript->ToLua("QV_DEBUG_SAIL()");
    const auto eval = [](const std::string& e) { return LuaEvalText(*LUAScript, e); };
    const std::pair<const char*, const char*> expected[] = {
        {"D.EXPORTS.COUNT", "2"},
        {"D.EXPORTS.ITEMS[1].NAME", "Count"},
        {"D.EXPORTS.ITEMS[1].VALUE", "42"},
        {"D.EXPORTS.ITEMS[2].NAME", "Name"},
        {"D.EXPORTS.ITEMS[2].VALUE", "\"Ann\""},
        {"D.LOCAL.COUNT", "1"},
        {"D.LOCAL.ITEMS[1].NAME", "Here"},
        {"D.LOCAL.ITEMS[1].VALUE", "---"},
        {"D.VARS.COUNT", "85"},
        {"D.VARS.ITEMS[1].NAME", "tick"},
        {"#D.VARS.ITEMS", "85"},
        {"D.TRIGGERS.COUNT", "2"},
        {"D.TRIGGERS.ITEMS[1]", "+  [7]  "},
        {"D.TRIGGERS.ITEMS[2]", "-       "},
        {"D.EVENT.COUNT", "75"},
        {"D.EVENT.ITEMS[3]", "-       "},
        {"tostring(D.EVENT.ITEMS[1])", "nil"},
        {"D.ARTIFACT.MAXSIDES", "10"},
        {"D.ARTIFACT.MAXARTICONS", "15"},
        {"D.ARTIFACT.ITEMS[3][4].STATE", "3"},
        {"D.ARTIFACT.ITEMS[3][4].LAB", "1"},
        {"next(D.ARTIFACT.ITEMS[1]) == nil", "true"}, // no used slot: "{}"
    };
    for (const auto& [expression, value] : expected)
        EXPECT_EQ(eval(expression), value) << expression;
    LUAScript.reset();

    // Back to an unused slot, so that the entry does not show up in a later view.
    artifact_use[2][4] = {};
    event_triggers[3].reset();
    triggers.clear();
    expvars.clear();
    locvars.clear();
    nexp = nloc = 0;
    destroy_ranges();
}

} // namespace
} // namespace kelm::test
