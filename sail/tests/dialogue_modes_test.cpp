// The dialogue mode and the in-game sequence as scripts use them: what each built-in changes in
// the script library and what it asks of the game through its hooks, in order, and the script
// tick that reads again at the end of a mode what it read at its beginning.
#include "compiler_fixture.h"
#include "rules/unit_state_hooks.h"
#include "sail/builtins/dialogue_modes.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

namespace kelm::test {
namespace {

class DialogueModesTest : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        // The hooks write into the script log, so it shows their order among the script's lines.
        SailModeHooks.ClearMouseDown = [this] { log.push_back("clear"); };
        SailModeHooks.LockGameSpeed = [this](int32_t type) {
            log.push_back("lock " + std::to_string(type) +
                          (exclusive_thread ? " exclusive" : " shared"));
        };
        SailModeHooks.UnlockGameSpeed = [this](int32_t type) {
            log.push_back("unlock " + std::to_string(type) +
                          (exclusive_thread ? " exclusive" : " shared"));
        };
        SailModeHooks.SetInGameVideo = [this](bool on) {
            log.push_back(on ? "video on" : "video off");
        };
        SailModeHooks.SetInterfaceHidden = [this](bool hidden) {
            log.push_back(hidden ? "hide" : "show");
        };
        UnitStateHooks.DialogLog = [this](const TQVUnit* unit, const std::u16string& text,
                                          int32_t type, int32_t action) {
            EXPECT_EQ(unit, nullptr);
            EXPECT_EQ(text, std::u16string(46, u'-'));
            log.push_back("log " + std::to_string(type) + " " + std::to_string(action));
        };
    }
    void TearDown() override {
        SailModeHooks = {};
        UnitStateHooks.DialogLog = nullptr;
        stop_action = false;
        CompilerTest::TearDown();
    }
};

TEST_F(DialogueModesTest, DialogueAndInGameSequence) {
    const Log out = RunText("starting\nbegin\n"
                            "  DialogueOn;\n  DebugLog(stop_action);\n  DebugLog(stored_tick);\n"
                            "  Wait(3);\n  DialogueOff;\n  DebugLog(stop_action);\n"
                            "  DebugLog(tick);\n  Wait(2);\n  InGameOn;\n  DebugLog(stored_tick);\n"
                            "  Wait(4);\n  InGameOff;\n  DebugLog(tick);\n"
                            "  hide_interface_automaticaly := false;\n  InGameOn;\n"
                            "  InGameOff;\nend;\n",
                            12);
    // InitSailFunctions first shows the interface and ends any sequence of an earlier mission.
    EXPECT_EQ(out, (Log{"video off",
                        "show",
                        "clear",
                        "log 0 4",
                        "lock 1 exclusive",
                        "1",
                        "0",
                        "log 0 4",
                        "unlock 1 shared",
                        "0",
                        "0",
                        "log 0 4",
                        "video on",
                        "hide",
                        "lock 2 exclusive",
                        "2",
                        "log 0 4",
                        "video off",
                        "show",
                        "unlock 2 shared",
                        "2",
                        "log 0 4",
                        "video on",
                        "lock 2 exclusive",
                        "log 0 4",
                        "video off",
                        "unlock 2 shared"}));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(stop_action);
}

// The sequence flag and the hidden interface as script variables: they read what the game shows
// (which the game or the player may change between the script's own changes), a write reaches
// the game as the built-ins' changes do, and InGameOn hides the interface only while
// hide_interface_automaticaly is on.
TEST_F(DialogueModesTest, SequenceAndInterfaceVariables) {
    bool video = false;
    bool hidden = false;
    SailModeHooks.SetInGameVideo = [&video](bool on) { video = on; };
    SailModeHooks.SetInterfaceHidden = [&hidden](bool h) { hidden = h; };
    SailModeHooks.InGameVideo = [&video] { return video; };
    SailModeHooks.InterfaceHidden = [&hidden] { return hidden; };
    SailModeHooks.LockGameSpeed = nullptr;
    SailModeHooks.UnlockGameSpeed = nullptr;
    UnitStateHooks.DialogLog = nullptr;
    ASSERT_TRUE(Compile({{"+m", "function show; begin DebugLog([ingame_video, interface_hidden]);"
                                " end;\nstarting\nbegin\n  show;\n  InGameOn;\n  show;\n"
                                "  Wait(1);\n  show;\n  InGameOff;\n  show;\n"
                                "  hide_interface_automaticaly := false;\n  InGameOn;\n  show;\n"
                                "  interface_hidden := 5;\n  ingame_video := 0;\n  show;\n"
                                "  Wait(1);\n  show;\n  InGameOff;\n  show;\nend;\n"}}));
    tick = 0;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"[0,0]", "[1,1]"}));
    EXPECT_TRUE(video && hidden);
    // The player shows the interface during the sequence.
    hidden = false;
    tick = 1;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"[0,0]", "[1,1]", "[1,0]", "[0,0]", "[1,0]", "[0,1]"}));
    EXPECT_FALSE(video);
    EXPECT_TRUE(hidden);
    // The game starts a sequence of its own; the script's InGameOff ends it and leaves the
    // interface alone.
    video = true;
    tick = 2;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"[0,0]", "[1,1]", "[1,0]", "[0,0]", "[1,0]", "[0,1]", "[1,1]", "[0,1]"}));
    EXPECT_FALSE(video);
    EXPECT_TRUE(errors.empty());
}

// Where the game gives no way to read its state (the script tool), the variables read back
// what the script library set last.
TEST_F(DialogueModesTest, SequenceAndInterfaceVariablesWithoutTheGame) {
    SailModeHooks = {};
    UnitStateHooks.DialogLog = nullptr;
    const Log out = RunText("starting\nbegin\n  InGameOn;\n  DebugLog([ingame_video, "
                            "interface_hidden]);\n  interface_hidden := false;\n"
                            "  DebugLog(interface_hidden);\n  InGameOff;\n"
                            "  DebugLog([ingame_video, interface_hidden]);\n"
                            "  ingame_video := 'x';\n  DebugLog(ingame_video);\nend;\n");
    EXPECT_EQ(out, (Log{"[1,1]", "0", "[0,0]", "1"}));
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace kelm::test
