// The game engine's start and close. The game screen closes the engine (when it runs) and starts
// it afresh before every mission or saved game it loads, so every game begins from a fresh
// engine; the program's shutdown closes it once. From its start to its close the engine keeps
// the placeholder drawing window (100 x 100, pictures/screenshot.h).
#pragma once

namespace kelm {

// The engine has been started and not closed since.
extern bool WasGameInit;

void InitGameEngine();
// Nothing happens when the engine is not started.
void CloseGameEngine();
// Before a load: closes the engine when it runs, then starts it.
void RestartGameEngine();

} // namespace kelm
