// What the editor connects, grouped by area in start-up order: the only place in kelmed that
// calls the areas' installers. The windows' own procedures are bound where the windows live.
#include "programs/kelmed/wiring.h"

#include "front/game_screen.h"
#include "front/game_session_hooks.h"
#include "front/startup_steps.h"
#include "programs/wiring/world_wiring.h"
#include "rules/unit_state_hooks.h"
#include "session/control/game_session.h"
#include "session/mission/headless.h"
#include "session/panel/panel_lua.h"
#include "units/unit_sim_state.h"

namespace kelm {

void WireKelmed() {
    static const bool wired = [] {
        // map: the unit state reaches power, bases, unit statistics, sight, faces and names.
        WireMapState();
        // map, units and session/mission: terrain, move tests, the path search's information and
        // the scripts' unit identifiers, as the editor's game and its mission loads need them.
        WireMissionWorld();
        // session/control: the sessions' ground, campaign and tick services, with the order
        // executor and the task-list operations.
        InstallSessionHooks();
        // session/mission: a logging run's tick digests carry the path-search credit, as the
        // game's and the headless runner's do.
        SimulationHooks.credit_pool = credit_pool;
        // session/panel: the class changes the panel script allows, as in the game.
        UnitStateHooks.canChangeProfession = ClassChangeAnswer;
        // front: the game's own front end, whose display, GUI and game-screen steps the editor's
        // game runs in its own order.
        FrontModuleInitialization();
        // front: the game's unit lists, info panel and hints follow the units on every pass of
        // its game loop.
        GameLoopHooks.RefreshInterface = RefreshGameInterface;
        return true;
    }();
    (void)wired;
}

} // namespace kelm
