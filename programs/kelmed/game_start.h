// The game inside the editor: the command line's switches for it, its own window (made hidden; test
// play shows it), the GUI and the game screen on that window, the loading screen around the
// engine's start, and the game's end when the editor's main window closes.
//
// Every step is a replaceable call in one table (EditorGameSteps()), bound to the game's own
// procedures on first use; tests replace steps with recorders to see the order.
#pragma once

#include "front/loading_screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// The words of the command line the main window's start-up reads: a word starting with "-" is a
// row of switches ("1" game screen 800 x 600, "2" 1024 x 768, "F"/"f" full screen, "W"/"w"
// windowed, "S"/"s" no sound), "enablefpscounter" shows the game screen's frame-rate counter.
// Other words are the game's own and are passed over. Sets ScrWidth, ScrHeight, windowed,
// nosound and DisableFpsCounter.
void read_editor_switches(const std::vector<std::string>& words);

// The game's front end initialised once per process (its hooks, including those a mod choice runs,
// and its start-up steps), as the game's program does before its start.
void init_editor_game_modules();

struct TEditorGameSteps {
    // The game's window and renderer, made with ScrWidth x ScrHeight.
    std::function<void()> InitDirectDraw;
    std::function<void(bool visible)> ShowGameWindow;
    std::function<void(bool visible)> ShowGameCursor;
    std::function<void(int32_t, int32_t, bool)> KGUIStart;
    std::function<void()> TESTBUILD_KGUI;
    std::function<void()> RefreshFrameTimers;
    std::function<void(int32_t, int32_t)> CreateGameScreen;
    std::function<void()> ShowLoadingScreen, HideLoadingScreen;
    std::function<void()> InitGameEngine;
    // Closing.
    std::function<void()> CloseGame;
    std::function<void()> PostCloseToGameWindow;
    std::function<void(bool)> Uklid;
    std::function<void()> SetBPPEnd;
    // What the game's own shutdown frees after the loop, in its order.
    std::function<void()> FreeGameScreen, CloseGameEngine, KGUIClose, CloseMainLua, KillWindow;
};

// The table the editor runs; bound to the game's procedures on first use.
TEditorGameSteps& EditorGameSteps();
// A table bound to the game's procedures.
TEditorGameSteps DefaultEditorGameSteps();

// The game's life inside one editor run.
class TEditorGame {
public:
    TEditorGame() = default;
    // Frees what the game made (its screen, engine, GUI, Lua and window), once.
    ~TEditorGame();
    TEditorGame(const TEditorGame&) = delete;
    TEditorGame& operator=(const TEditorGame&) = delete;

    // The engine's start inside the editor: the game's window made and hidden, the GUI started,
    // the game screen made on its desktop, the loading screen shown, the engine started.
    void start();
    // The end of the start-up: the loading screen hidden again.
    void start_done();
    // The main window's closing: the game closed, its window told to close, the clean-up.
    void form_close();
    // The main window's destruction: the clean-up, unless closing ran it.
    void form_destroy();

    bool started() const { return started_; }
    bool loading_screen_shown() const { return loading_shown_; }
    bool close_ran() const { return close_ran_; }

private:
    void free_game();

    bool started_ = false;
    bool loading_shown_ = false;
    bool close_ran_ = false;
    bool destroyed_ = false;
    bool freed_ = false;
};

} // namespace kelm
