// The game engine's start and close, once per game screen: the rules database and the name lists
// read, the services of the engine started in their order (minimap, sound, graphics, movement
// data, the order queue, the mouse, the view, the placeholder drawing window, the script engine,
// drawing, explosions) and the sides' behaviour modes reset; closed again in reverse. The services
// that live above the session (the screen, its pictures, its sounds) plug in through EngineHooks;
// a service without a hook has nothing to start.
#pragma once

#include <functional>

namespace kelm {

// One service of the engine: started by InitGameEngine, closed by CloseGameEngine.
struct TEngineService {
    std::function<void()> init, close;
};

struct TEngineHooks {
    TEngineService minimap;    // the 32-bit minimap
    TEngineService sound;      // the sound system
    TEngineService graphics;   // the game's pictures
    TEngineService movement;   // the movement data
    TEngineService mouse;      // the mouse and its cursors
    TEngineService drawing;    // the drawing options and the drawing of the map
    TEngineService explosions; // the explosions' tables
    // Frees the multiplayer map descriptions when they were read.
    std::function<void()> free_multi_descriptions;
};
inline TEngineHooks EngineHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_ENGINE_HOOKS_FIELDS(X)                                                                \
    X(TEngineHooks, minimap.init)                                                                  \
    X(TEngineHooks, minimap.close)                                                                 \
    X(TEngineHooks, sound.init)                                                                    \
    X(TEngineHooks, sound.close)                                                                   \
    X(TEngineHooks, graphics.init)                                                                 \
    X(TEngineHooks, graphics.close)                                                                \
    X(TEngineHooks, movement.init)                                                                 \
    X(TEngineHooks, movement.close)                                                                \
    X(TEngineHooks, mouse.init)                                                                    \
    X(TEngineHooks, mouse.close)                                                                   \
    X(TEngineHooks, drawing.init)                                                                  \
    X(TEngineHooks, drawing.close)                                                                 \
    X(TEngineHooks, explosions.init)                                                               \
    X(TEngineHooks, explosions.close)                                                              \
    X(TEngineHooks, free_multi_descriptions)

// The rules are loaded: the engine has been started and not closed since.
extern bool WasGameInit;

// Starts the engine (a running one is closed first). Raises the rules' errors.
void InitGameEngine();
// Starts the engine in its multiplayer form: the rules of the multiplayer folder, as every machine
// of a multiplayer game reads them.
void StartMultiplayerEngine();
// Nothing happens when the engine is not started.
void CloseGameEngine();
// Before a load: closes the engine when it runs, then starts it.
void RestartGameEngine();

// The name lists of the engine (counter texts, building and character names, the ostrite pairs,
// the Japanese first names and surnames), each from the language folder first.
void LoadNameLists();
void FreeNameLists();

} // namespace kelm
