// The game engine's start and close; see game_engine.h.
#include "front/game_engine.h"

#include "front/game_session_hooks.h"
#include "pictures/screenshot.h"

namespace kelm {

bool WasGameInit = false;

void InitGameEngine() {
    OpenPlaceholderWindow();
    InitGameSessionHooks();
    WasGameInit = true;
}

void CloseGameEngine() {
    if (!WasGameInit) return;
    WasGameInit = false;
    ClosePlaceholderWindow();
}

void RestartGameEngine() {
    CloseGameEngine();
    InitGameEngine();
}

} // namespace kelm
