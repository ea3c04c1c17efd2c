// What the game connects, grouped by area in start-up order: the only place in kelmfull and
// kelm_debug that sets hooks or calls the areas' installers. Its census test
// (tests/wiring_census_test.cpp) requires every hook of the libraries the game links to be set
// here or listed there as deliberately absent.
#include "programs/kelmfull/wiring.h"

#include "core/sound/sound_paks.h"
#include "front/startup_steps.h"
#include "map/map_hooks.h"
#include "net/startup_net.h"
#include "session/control/game_session.h"
#include "units/path_search.h"

namespace kelm {

void WireKelmfull() {
    // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
    InstallMapStateHooks();
    // units: the path search.
    InstallPathSearchHooks();
    // session/control: the sessions' ground, campaign and tick services, with the order executor
    // and the task-list operations.
    InstallSessionHooks();
    // core/sound: the global start's sound system and the core's end of it.
    SoundModuleInitialization();
    // front: the interface's Lua, the GUI library, the window's procedures, the game screen's
    // session hooks (mission load, game loop, input, orders, sounds, script modes), the start
    // objects (custom animations, particles, object drawing, the ground decoder, unit faces,
    // screenshots) and the front end's start-up steps.
    FrontModuleInitialization();
    // net: the start-up and closing steps, joining, diplomacy orders and the lockstep.
    NetModuleInitialization();
}

} // namespace kelm
