// The game engine's start and close; see game_engine.h.
#include "front/game_engine.h"

#include "drawing/sprite_tables.h"
#include "front/game_session_hooks.h"
#include "pictures/screenshot.h"

namespace kelm {

// Opens the window before the graphics and closes them in reverse order, with one flag letting the
// close run once per start.
bool WasGameInit = false;

void InitGameEngine() {
    OpenPlaceholderWindow();
    InitGameSessionHooks();
    init_gr();
    WasGameInit = true;
}

void CloseGameEngine() {
    if (!WasGameInit) return;
    // Cleared before the teardown, so a repeated call returns at the check above.
    WasGameInit = false;
    close_gr();
    ClosePlaceholderWindow();
}

void RestartGameEngine() {
    CloseGameEngine();
    InitGameEngine();
}

} // namespace kelm
