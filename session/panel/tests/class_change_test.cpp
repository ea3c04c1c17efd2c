// The simulation's class-change question, answered by the panel script read from the archives in
// a state of its own for each question: the script's answers and their codes, the fields it is
// given, a failing or missing script leaving the game's own rules, and a script that keeps
// globals answering the same every time, as every peer of a lockstep game must.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/text/file_hooks.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/unit_classes.h"
#include "session/panel/comm_buttons_file.h"
#include "session/panel/panel_lua.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

class ClassChangeTest : public ::testing::Test {
protected:
    void SetUp() override { exe = EXEDir; }
    void TearDown() override {
        FreeGamePaks();
        SetExeDir(exe);
        ClassChangeLastError.clear();
    }
    // The game's archive with the panel script (and the panel's definition file when given).
    void Archive(const std::string& script, const std::string& buttons = {}) {
        FreeGamePaks();
        const std::string dir = test::FreshFolder().string() + "/";
        SetExeDir(dir);
        test::ArchiveComposer game;
        if (!script.empty()) game.Add("lua\\CommPanel\\commpanel.lua", script);
        if (!buttons.empty()) game.Add("interface\\CommButtons.dat", buttons);
        test::WriteFile(dir + "game.QVP", game.Build());
        GamePak = std::make_unique<TPak>("game", "", "game");
    }
    std::string exe;
};

TEST_F(ClassChangeTest, TheScriptsAnswerWithTheFieldsItWasGiven) {
    Archive("function canChangeProfession(u, b, c)\n"
            "  if b.KIND == 0 and b.BUILDINGTYPE == 0 and c == 5 then return -1 end\n"
            "  if u.SIDE == 3 and u.NATION == 2 and u.CLASS == 1 and c == 4 then return -2 end\n"
            "  if c == 7 then return 12 end\n"
            "  return -3\n"
            "end\n");
    TQVHuman h;
    h.strana = 3;
    h.narod = 2;
    h.povolani = 1;
    struct Case {
        int32_t cls, answer;
    } cases[] = {{5, -1}, {4, -2}, {7, 12}, {2, -3}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassChangeAnswer(h, nullptr, c.cls), c.answer) << c.cls;
    EXPECT_TRUE(ClassChangeLastError.empty());
}

TEST_F(ClassChangeTest, AScriptsGlobalsNeverCarryOverToTheNextQuestion) {
    // A script that counted its calls would answer differently on a peer whose interface had
    // asked its own panel state more often; here every question starts afresh.
    Archive("calls = 0\n"
            "function canChangeProfession(u, b, c) calls = calls + 1; return calls end\n");
    TQVHuman h;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ClassChangeAnswer(h, nullptr, 2), 1);
}

TEST_F(ClassChangeTest, AFailingOrMissingScriptLeavesTheGamesRules) {
    TQVHuman h;
    Archive("function canChangeProfession(u, b, c) error('no answer') end\n");
    EXPECT_EQ(ClassChangeAnswer(h, nullptr, 2), -3);
    EXPECT_NE(ClassChangeLastError.find("LUAError ("), std::string::npos) << ClassChangeLastError;
    EXPECT_NE(ClassChangeLastError.find("no answer"), std::string::npos);
    EXPECT_NE(ClassChangeLastError.find("Task: <TCommPanelLUA.canChangeProfession>"),
              std::string::npos);
    ClassChangeLastError.clear();
    Archive("");
    EXPECT_EQ(ClassChangeAnswer(h, nullptr, 2), -3);
    Archive("while true do end\n");
    EXPECT_EQ(ClassChangeAnswer(h, nullptr, 2), -3) << "a script that never ends is stopped";
}

TEST_F(ClassChangeTest, TheScriptReadsThePanelsButtonsAndTheTechnologies) {
    TCommButton b;
    b.Name = "b";
    b.Command = 42;
    b.CommandStr = "x";
    Archive("function canChangeProfession(u, b, c)\n"
            "  local btn, none = GET_BUTTON(0), GET_BUTTON(5)\n"
            "  if btn.COMMAND == 42 and btn.COMMANDSTR == 'x' and none.COMMAND == 0 and\n"
            "     next(GET_TECH(0, 1)) == nil then return -2 end\n"
            "  return -1\n"
            "end\n",
            WriteCommButtons({}, {b}));
    TQVHuman h;
    EXPECT_EQ(ClassChangeAnswer(h, nullptr, 2), -2);
}

} // namespace
} // namespace kelm
