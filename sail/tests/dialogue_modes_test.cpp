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

} // namespace
} // namespace kelm::test
