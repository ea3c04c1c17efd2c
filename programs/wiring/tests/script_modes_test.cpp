// The scripts' dialogue mode and in-game sequence in the game, with the hooks the game sets:
// a dialogue halts the world and locks the speed; an in-game sequence sets the flag the screen
// reads, hides the interface and locks the speed; their ends undo it and restore the speed. The
// speech and music variables are the sound's.
#include "core/startup/settings_files.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "front/script_modes.h"
#include "programs/wiring/front_wiring.h"
#include "programs/wiring/game_session_wiring.h"
#include "rules/unit_state_hooks.h"
#include "sail/builtins/dialogue_modes.h"
#include "sail/tests/compiler_fixture.h"
#include "session/mission/game_speed_lock.h"
#include "session/mission/mission_load.h"
#include "session/tick/game_tick.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"

namespace kelm::test {
namespace {

class ScriptModesInTheGame : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, 800, 600);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, 800, 600);
        WireGameSession();
        // The mode hooks as the game's wiring binds them.
        WireScriptModes();
        UseGameSpeedLock = true;
        GameSpeedLocked = 0;
        ingame_video = false;
        UnitStateHooks.DialogLog = [this](const TQVUnit*, const std::u16string& text, int32_t,
                                          int32_t) { dialogLog.push_back(text); };
    }
    void TearDown() override {
        UnitStateHooks.DialogLog = nullptr;
        SailModeHooks = {};
        GameScreen.reset();
        Desktop.reset();
        GameSpeedLocked = 0;
        ingame_video = false;
        stop_action = false;
        CompilerTest::TearDown();
    }
    std::vector<std::u16string> dialogLog;
};

TEST_F(ScriptModesInTheGame, DialogueAndInGameSequenceChangeTheGame) {
    ASSERT_TRUE(Compile({{"+m", "starting\nbegin\n  game_speed := 6;\n  DialogueOn;\n"
                                "  Wait(2);\n  DialogueOff;\n  InGameOn;\n  Wait(2);\n"
                                "  InGameOff;\nend;\n"}}));
    struct State {
        bool halted, video, hudVisible;
        int32_t speed, locked;
        bool operator==(const State&) const = default;
    };
    auto now = [] {
        return State{stop_action, ingame_video, GameScreen->HudVisible(), current_speed,
                     GameSpeedLocked};
    };
    std::vector<State> states;
    for (int32_t t = 0; t <= 8; ++t) {
        tick = t;
        SAIL_tick();
        states.push_back(now());
    }
    // Tick 0: the dialogue; the next ticks: still in it; then the sequence; then neither.
    const State dialogue{true, false, true, 4, 1};
    const State sequence{false, true, false, 4, 2};
    const State neither{false, false, true, 6, 0};
    EXPECT_EQ(states.front(), dialogue);
    EXPECT_NE(std::find(states.begin(), states.end(), sequence), states.end());
    EXPECT_EQ(states.back(), neither);
    EXPECT_TRUE(errors.empty());
    // A separator line for each of the four built-ins.
    EXPECT_EQ(dialogLog, std::vector<std::u16string>(4, kDialogSeparator));
}

// The script variables of the sequence flag and the interface read the game's own state, changed
// by the player or the game between the script's changes, and writing them changes the game.
TEST_F(ScriptModesInTheGame, SequenceAndInterfaceVariablesReadAndWriteTheGame) {
    ASSERT_TRUE(Compile({{"+m", "function show; begin DebugLog([ingame_video, interface_hidden]);"
                                " end;\nstarting\nbegin\n  InGameOn;\n  show;\n  Wait(1);\n"
                                "  show;\n  InGameOff;\n  Wait(1);\n  show;\n"
                                "  interface_hidden := 1;\n  ingame_video := 0;\nend;\n"}}));
    tick = 0;
    SAIL_tick();
    // The player shows the interface during the sequence.
    GameScreen->ToggleHud();
    tick = 1;
    SAIL_tick();
    // The game runs a sequence of its own.
    EXPECT_TRUE(GameScreen->HudVisible());
    ingame_video = true;
    tick = 2;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"[1,1]", "[1,0]", "[1,0]"}));
    EXPECT_FALSE(ingame_video);
    EXPECT_FALSE(GameScreen->HudVisible());
    EXPECT_TRUE(errors.empty());
}

// The script variables of the speech and the music are the sound's own switches: the sound's
// state reads through them, and writing them changes what the sound does.
TEST_F(ScriptModesInTheGame, SpeechAndMusicVariablesAreTheSoundsState) {
    stop_talking = PauseMusic = false;
    music_nat = 2;
    music_class = 0;
    ASSERT_TRUE(Compile({{"+m", "starting\nbegin\n"
                                "  DebugLog([stop_talking, music_nat, music_class, PauseMusic]);\n"
                                "  stop_talking := 1;\n  music_nat := 3;\n  music_class := 4;\n"
                                "  PauseMusic := 1;\nend;\n"}}));
    tick = 0;
    SAIL_tick();
    EXPECT_EQ(log, (Log{"[0,2,0,0]"}));
    EXPECT_TRUE(stop_talking);
    EXPECT_EQ(music_nat, 3);
    EXPECT_EQ(music_class, 4);
    EXPECT_TRUE(PauseMusic);
    EXPECT_TRUE(errors.empty());
    stop_talking = PauseMusic = false;
    music_nat = music_class = 0;
}

} // namespace
} // namespace kelm::test
