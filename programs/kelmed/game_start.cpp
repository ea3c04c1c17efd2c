// The game inside the editor; see game_start.h.
#include "programs/kelmed/game_start.h"

#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "editor/editor_state.h"
#include "front/app_quit.h"
#include "front/game_sound.h"
#include "front/startup_steps.h"
#include "platform/display/window.h"
#include "programs/kelmed/wiring.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"

namespace kelm {

namespace {

// Calling an empty std::function throws, so a step that was left unbound is skipped instead.
void call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

// Letters are read from left to right and the last one on a subject wins: "-2Fs" gives 1024 x 768,
// full screen and no sound, while "-12" ends at 1024 x 768. A lone "-" changes nothing, and
// unknown letters are ignored. The counter's word is matched exactly, without a dash.
void read_editor_switches(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        if (w == "enablefpscounter") {
            DisableFpsCounter = false;
            continue;
        }
        if (w.empty() || w[0] != '-') continue;
        for (const char c : w.substr(1)) {
            switch (c) {
            case '1':
                ScrWidth = 800;
                ScrHeight = 600;
                break;
            case '2':
                ScrWidth = 1024;
                ScrHeight = 768;
                break;
            case 'F':
            case 'f':
                windowed = false;
                break;
            case 'W':
            case 'w':
                windowed = true;
                break;
            case 'S':
            case 's':
                nosound = true;
                break;
            default:
                break;
            }
        }
    }
}

void init_editor_game_modules() {
    WireKelmed();
}

// Steps taken from the game's table are copied, so it has to be bound before the copying starts,
// and a later change to it doesn't reach this one. The lambdas look up HlavniOknoHW and the
// loading hooks when they run, because the window doesn't exist yet at this point.
TEditorGameSteps DefaultEditorGameSteps() {
    // The game's own start-up table holds the display, GUI and game screen steps the front end
    // bound; the editor runs the same procedures in its own order.
    init_editor_game_modules();
    const TKelmInitSteps& game = KelmInitSteps();
    TEditorGameSteps s;
    s.InitDirectDraw = game.InitDirectDraw;
    s.ShowGameWindow = [](bool visible) {
        if (HlavniOknoHW) HlavniOknoHW->SetVisible(visible);
    };
    s.ShowGameCursor = [](bool visible) {
        if (HlavniOknoHW) HlavniOknoHW->ShowCursor(visible);
    };
    s.KGUIStart = game.KGUIStart;
    s.TESTBUILD_KGUI = game.TESTBUILD_KGUI;
    s.RefreshFrameTimers = game.RefreshFrameTimers;
    s.CreateGameScreen = game.CreateGameScreen;
    s.ShowLoadingScreen = [] { call(LoadingScreenHooks.show); };
    s.HideLoadingScreen = [] { call(LoadingScreenHooks.hide); };
    s.InitGameEngine = InitGameEngine;
    s.CloseGame = CloseGame;
    s.PostCloseToGameWindow = [] {
        if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_CLOSE);
    };
    s.Uklid = game.Uklid;
    s.SetBPPEnd = game.SetBPPEnd;
    s.FreeGameScreen = game.FreeGameScreen;
    s.CloseGameEngine = game.CloseGameEngine;
    s.KGUIClose = game.KGUIClose;
    s.CloseMainLua = game.CloseMainLua;
    s.KillWindow = game.KillWindow;
    return s;
}

// Built on the first call and returned by reference, so a step replaced here stays replaced for
// every later user of the table.
TEditorGameSteps& EditorGameSteps() {
    static TEditorGameSteps steps = DefaultEditorGameSteps();
    return steps;
}

TEditorGame::~TEditorGame() {
    free_game();
}

// The order matters: the window comes first, the GUI next, and the game screen is made on that GUI
// before the loading screen is shown over the engine's start. ScrWidth and ScrHeight must be final
// by now, since the GUI and the game screen are both made with them.
void TEditorGame::start() {
    const TEditorGameSteps& s = EditorGameSteps();
    // Set before the first step, so that if a later step throws, the closing methods still clean
    // up what was made.
    started_ = true;
    call(s.InitDirectDraw);
    // The game's window waits hidden until test play shows it.
    if (s.ShowGameWindow) s.ShowGameWindow(false);
    if (s.ShowGameCursor) s.ShowGameCursor(false);
    if (s.KGUIStart) s.KGUIStart(ScrWidth, ScrHeight, JapMode);
    call(s.TESTBUILD_KGUI);
    call(s.RefreshFrameTimers);
    if (s.CreateGameScreen) s.CreateGameScreen(ScrWidth, ScrHeight);
    call(s.ShowLoadingScreen);
    loading_shown_ = true;
    // Repeated so that the window is hidden during the engine's start whatever the steps in
    // between did to it.
    if (s.ShowGameWindow) s.ShowGameWindow(false);
    call(s.InitGameEngine);
}

void TEditorGame::start_done() {
    call(EditorGameSteps().HideLoadingScreen);
    loading_shown_ = false;
}

// Does nothing before start or on a second call. close_ran_ is set after CloseGame returns, so if
// that throws, form_destroy still runs the clean-up.
void TEditorGame::form_close() {
    if (close_ran_ || !started_) return;
    const TEditorGameSteps& s = EditorGameSteps();
    call(s.CloseGame);
    close_ran_ = true;
    call(s.PostCloseToGameWindow);
    if (s.Uklid) s.Uklid(true);
    call(s.SetBPPEnd);
}

// Covers a window destroyed without having been closed; after form_close the clean-up isn't run a
// second time.
void TEditorGame::form_destroy() {
    if (destroyed_ || !started_) return;
    destroyed_ = true;
    if (!close_ran_ && EditorGameSteps().Uklid) EditorGameSteps().Uklid(true);
}

// Frees in the reverse sense of the start, with the window last because the screen and GUI stand
// on it. It is skipped if start was never called.
void TEditorGame::free_game() {
    if (freed_ || !started_) return;
    freed_ = true;
    const TEditorGameSteps& s = EditorGameSteps();
    call(s.FreeGameScreen);
    call(s.CloseGameEngine);
    call(s.KGUIClose);
    call(s.CloseMainLua);
    call(s.KillWindow);
}

} // namespace kelm
