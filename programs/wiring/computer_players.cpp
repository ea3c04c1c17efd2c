// The computer players' wiring; see computer_players.h. One line binds each hook.
#include "programs/wiring/computer_players.h"

#include "ai/macros.h"
#include "rules/task_lists.h"
#include "rules/unit_state_hooks.h"
#include "sail/runtime/threads.h"
#include "session/control/game_session.h"
#include "session/mission/map_stream.h"
#include "session/tick/game_tick_hooks.h"
#include "units/unit_sim_hooks.h"

namespace kelm {

void WireComputerPlayers() {
    // session/tick: every live macro once a tick, after the scripts.
    GameTickHooks.Mc_tick = Mc_tick;
    // session/mission: the macro table in the "MC_COMMANDS" section.
    StateSectionHooks.macros = {save_macros, load_macros};
    // units and rules: the unit code's calls into the macros.
    UnitSimHooks.Mc_expire = Mc_expire;
    UnitSimHooks.macro_kind = macro_kind;
    UnitSimHooks.macro_mczavazi = macro_mczavazi;
    UnitSimHooks.macro_attack_murder = macro_attack_murder;
    UnitSimHooks.mc_move_reaguj_na_zavazeni = mc_move_blocked;
    UnitSimHooks.Mc_goesfromred = Mc_goesfromred;
    UnitStateHooks.Mc_capture = Mc_capture;
    UnitSimHooks.McSkirmish_zaeviduj_vozidlo = McSkirmish_zaeviduj_vozidlo;
    AIReassignEnemy = reassign_regenemy;
    // sail: the macro built-ins, and WaitForMc's test whether its macro still lives.
    register_macro_sail_functions();
    SailMacroExists = exist_mc;
}

namespace {

// Adds `extra` after what a hook already does.
void then(std::function<void()>& hook, std::function<void()> extra) {
    hook = [previous = hook, extra = std::move(extra)] {
        if (previous) previous();
        extra();
    };
}

} // namespace

void WireComputerPlayersSession() {
    // No script runs while a game is closed, so its macros are dropped without events. The
    // registries' job lists point at units: a new game starts them empty (and the neutral side's
    // attitudes at 0, before the mission's own attitudes are read), and a closed game keeps none.
    then(SessionHooks.reset_for_load, init_mc);
    then(SessionHooks.reset_for_load, init_regjobs);
    then(SessionHooks.free_game, init_mc);
    then(SessionHooks.free_game, init_regjobs);
}

} // namespace kelm
